/*
 * Builds the annex printing chooser: month, period and entity at the top and the list of annexes
 * below, with EscolhaAnexos in escolha_ holding the rules and state. Each handler first copies the
 * edits' texts and the entity index into escolha_, calls one of its methods, then mostraEstado
 * writes the state back into the widgets and marks produced rows. A Parada from escolha_ moves the
 * focus and shows a message; a PedidoAnexo goes to imprime, which opens one of four option forms
 * or prints the module criaModuloAnexo builds. Option forms, preview and entity filter are called
 * through replaceable functions.
 */
#include "reports/annexes/ui/frm_pe_anexos.h"

#include "reports/annexes/ui/chooser_parts.h"
#include "reports/annexes/ui/frm_anexo_i.h"
#include "reports/annexes/ui/frm_anexo_oficio.h"
#include "reports/annexes/ui/frm_anexo_xvii.h"
#include "reports/annexes/ui/frm_extrato.h"
#include "reports/annexes/ui/frm_filtro_entidade.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "platform/report/ui/print_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace murav::reports {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// The company's exercise year as a number; toInt gives 0 for text that isn't a number.
int exercicio() { return ExercicioDaEmpresa().trimmed().toInt(); }

QString nomeConsolidado() { return dm->Cadcli->CLNT1(); }

}  // namespace

TFrmAguardeAnexo::TFrmAguardeAnexo(const QString& legenda, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FrmAguardeAnexo"));
  // A fixed 400 by 100 borderless window with an icon and the caption, shown while a slow annex is
  // being built.
  setFixedSize(400, 100);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(236, 242, 250));
  setPalette(p);
  auto* icone = new QLabel(this);
  icone->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(96, 96));
  icone->setFixedSize(96, 96);
  lblCaption_ = new QLabel(legenda, this);
  lblCaption_->setObjectName(QStringLiteral("lblCaption"));
  lblCaption_->setAlignment(Qt::AlignCenter);
  QFont f(QStringLiteral("Tahoma"), 12);
  f.setBold(true);
  lblCaption_->setFont(f);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(2, 2, 8, 2);
  l->addWidget(icone);
  l->addWidget(lblCaption_, 1);
  // Centred on the primary screen; with no primary screen no move is made.
  if (const QScreen* tela = QGuiApplication::primaryScreen()) move(tela->geometry().center() - rect().center());
}

QString TFrmAguardeAnexo::legenda() const { return lblCaption_->text(); }

TfrmPE_ANEXOS::TfrmPE_ANEXOS(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmPE_ANEXOS"));
  // The chooser deletes itself when closed, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Impressão de Anexos"));
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };
  // Each option form is created on the stack, runs modally and is destroyed when the lambda
  // returns; it receives the chooser's preview function so its reports show the same way.
  abreOpcoesDoAnexoI = [this](const PedidoAnexo& p) {
    TFrmAnexo_I opcoes(this);
    opcoes.DTAINICIO = p.DTAINICIO;
    opcoes.DTAFIM = p.DTAFIM;
    // The month reaches the form through its Tag; 0 means no month.
    opcoes.Tag = p.FormTag;
    opcoes.mostraRelatorio = mostraRelatorio;
    opcoes.exec();
  };
  abreOpcoesDoAnexoXVII = [this](const PedidoAnexo& p) {
    TFrmAnexo_XVII opcoes(this);
    opcoes.DTAINICIO = p.DTAINICIO;
    opcoes.DTAFIM = p.DTAFIM;
    opcoes.mostraRelatorio = mostraRelatorio;
    opcoes.exec();
  };
  abreOficio = [this](const PedidoAnexo& p) {
    TFrmAnexo_Oficio oficio(this);
    oficio.Tag = p.FormTag;
    // The letter gets the month as the combo's display text, e.g. "03 - Março".
    oficio.cbMesRef = cbMesRef->currentText();
    oficio.mostraRelatorio = mostraRelatorio;
    oficio.exec();
  };
  abreExtrato = [this](const PedidoAnexo&) {
    TFrmextrato extrato(this);
    // The statement screen starts with the chooser's period texts, which can still be changed
    // there.
    extrato.DataInicial->setText(edtDataInicial->text());
    extrato.DataFinal->setText(edtDataFinal->text());
    extrato.mostraRelatorio = mostraRelatorio;
    extrato.exec();
  };
  pedeFiltroEntidade = [this] {
    TFrmFiltroEntidade filtro(this);
    filtro.TABELA_ENT = QStringLiteral("d");
    filtro.exec();
    // FILTRO_RETORNO is read after exec returns; the filter form only ends through its print
    // button.
    return filtro.FILTRO_RETORNO;
  };
  // The year, the entity list and the consolidated name are read once here; escolha_ must exist
  // before the widgets because cbEntidade is filled from its items.
  escolha_ = std::make_unique<EscolhaAnexos>(exercicio(), itensDeEntidade(), nomeConsolidado());

  cbMesRef = criaMesRef(this);
  cbMesRef->setMaxVisibleItems(10);
  edtDataInicial = new QLineEdit(this);
  edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
  edtDataFinal = new QLineEdit(this);
  edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
  for (QLineEdit* e : {edtDataInicial, edtDataFinal}) {
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setMaximumWidth(110);
    // The chooser watches its own date edits so eventFilter can react when they lose the focus.
    e->installEventFilter(this);
  }
  cbEntidade = new QComboBox(this);
  cbEntidade->setObjectName(QStringLiteral("cbEntidade"));
  for (const ItemEntidade& i : escolha_->itens()) cbEntidade->addItem(i.texto);
  // Row 0 is selected at start; escolha_->entidade follows cbEntidade through its signal and again
  // in ListView1Click.
  cbEntidade->setCurrentIndex(0);

  QList<QStringList> linhas;
  for (const LinhaAnexo& l : linhasDosAnexos()) linhas.append({l.anexo, l.demonstrativo});
  ListView1 = criaListaDeRelatorios(this, QStringLiteral("ListView1"), linhas);
  ListView1->setColumnWidth(0, 180);
  ListView1->setColumnWidth(1, 600);
  pintaLinhasAlternadas(ListView1, QColor(239, 239, 230), QColor(247, 247, 239));

  // The month, the period and the entity, each in its group.
  auto* gbMes = new QGroupBox(QStringLiteral(" Mês de Referência "), this);
  (new QHBoxLayout(gbMes))->addWidget(cbMesRef);
  auto* gbPeriodo = new QGroupBox(QStringLiteral(" Filtra por Período "), this);
  auto* periodo = new QHBoxLayout(gbPeriodo);
  periodo->addWidget(edtDataInicial);
  periodo->addWidget(new QLabel(QStringLiteral("Até"), gbPeriodo));
  periodo->addWidget(edtDataFinal);
  gbEntidade = new QGroupBox(QStringLiteral(" Selecione a Entidade"), this);
  gbEntidade->setObjectName(QStringLiteral("gbEntidade"));
  (new QHBoxLayout(gbEntidade))->addWidget(cbEntidade);
  auto* parametros = new QHBoxLayout;
  parametros->addWidget(gbMes);
  parametros->addWidget(gbPeriodo);
  parametros->addWidget(gbEntidade, 1);
  parametros->addStretch(0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(parametros);
  layout->addWidget(ListView1, 1);

  // escolheMes gets the current edit texts first, since it may keep or replace them, and
  // mostraEstado copies its period back; a non-zero index moves focus to the start date, and a
  // Parada then overrides that focus.
  connect(cbMesRef, &QComboBox::currentIndexChanged, this, [this](int indice) {
    escolha_->inicio = edtDataInicial->text();
    escolha_->fim = edtDataFinal->text();
    const std::optional<Parada> p = escolha_->escolheMes(indice);
    mostraEstado();
    if (indice > 0) edtDataInicial->setFocus();
    if (p) paraCom(*p);
  });
  connect(cbEntidade, &QComboBox::currentIndexChanged, this, [this](int indice) { escolha_->entidade = indice; });
  connect(edtDataInicial, &QLineEdit::returnPressed, this, [this] { edtDataFinal->setFocus(); });
  // Clicks are passed on as the item's row index, which follows the order of linhasDosAnexos.
  connect(ListView1, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ListView1Click(ListView1->indexOfTopLevelItem(item)); });
  // Initial sync: the period from escolha_, the entity box per seletorVisivel, and each row's
  // icon.
  mostraEstado();
}

TfrmPE_ANEXOS::~TfrmPE_ANEXOS() = default;

bool TfrmPE_ANEXOS::eventFilter(QObject* objeto, QEvent* evento) {
  // Only focus loss on the two date edits is handled; every event still passes on to
  // QWidget::eventFilter.
  if (evento->type() == QEvent::FocusOut && (objeto == edtDataInicial || objeto == edtDataFinal)) {
    escolha_->inicio = edtDataInicial->text();
    escolha_->fim = edtDataFinal->text();
    const std::optional<Parada> p = objeto == edtDataInicial ? escolha_->saiDoInicio() : escolha_->saiDoFim();
    mostraEstado();
    // After an accepted start date, focus jumps to the end date only when the end's characters 3
    // and 4, the month in dd/MM/yyyy, aren't blank.
    if (p) {
      paraCom(*p);
    } else if (objeto == edtDataInicial && !escolha_->fim.mid(3, 2).trimmed().isEmpty()) {
      edtDataFinal->setFocus();
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TfrmPE_ANEXOS::mostraEstado() {
  // Blocking the edits' signals keeps setText from triggering their handlers while the state is
  // written back.
  const QSignalBlocker b1(edtDataInicial);
  const QSignalBlocker b2(edtDataFinal);
  if (edtDataInicial->text() != escolha_->inicio) edtDataInicial->setText(escolha_->inicio);
  if (edtDataFinal->text() != escolha_->fim) edtDataFinal->setText(escolha_->fim);
  // The entity box is shown only when escolha_ says an entity can be chosen.
  gbEntidade->setVisible(escolha_->seletorVisivel);
  const QIcon feito = style()->standardIcon(QStyle::SP_DialogApplyButton);
  // An empty picture of the same size keeps the rows' texts aligned.
  QPixmap vazio(16, 16);
  vazio.fill(Qt::transparent);
  const QIcon pendente(vazio);
  for (int i = 0; i < ListView1->topLevelItemCount(); ++i)
    ListView1->topLevelItem(i)->setIcon(0, escolha_->produzido(i) ? feito : pendente);
}

void TfrmPE_ANEXOS::paraCom(const Parada& parada) {
  // Foco::Nenhum leaves the focus where it is and still shows the message.
  switch (parada.foco) {
    case Foco::Mes: cbMesRef->setFocus(); break;
    case Foco::Inicio: edtDataInicial->setFocus(); break;
    case Foco::Fim: edtDataFinal->setFocus(); break;
    case Foco::Entidade: cbEntidade->setFocus(); break;
    case Foco::Nenhum: break;
  }
  // The edits check themselves when they lose the focus; the message must not make them
  // check again.
  const QSignalBlocker bloqueio(this);
  edtDataInicial->removeEventFilter(this);
  edtDataFinal->removeEventFilter(this);
  person().show(kAtencao, parada.mensagem, MessageIcon::Information);
  edtDataInicial->installEventFilter(this);
  edtDataFinal->installEventFilter(this);
}

void TfrmPE_ANEXOS::ListView1Click(int linha) {
  escolha_->inicio = edtDataInicial->text();
  escolha_->fim = edtDataFinal->text();
  escolha_->entidade = cbEntidade->currentIndex();
  // clique decides from the state just copied in; a Parada stops here with its message before
  // anything prints.
  const ResultadoClique r = escolha_->clique(linha);
  mostraEstado();
  if (const auto* p = std::get_if<Parada>(&r)) {
    paraCom(*p);
    return;
  }
  if (const auto* pedido = std::get_if<PedidoAnexo>(&r)) imprime(*pedido);
  // mostraEstado runs again after printing so the printed row gets its mark.
  mostraEstado();
}

void TfrmPE_ANEXOS::imprime(const PedidoAnexo& pedido) {
  // Row 0 and the three named rows open their own dialogs and are marked produced once the dialog
  // returns, whatever was done in it.
  if (pedido.linha == 0) {
    // The financial trial balance prints from its own options form.
    abreOpcoesDoAnexoI(pedido);
    escolha_->marcaProduzido(pedido.linha);
    return;
  }
  if (pedido.linha == kLinhaExtrato) {
    // The bank statement prints from its own screen.
    abreExtrato(pedido);
    escolha_->marcaProduzido(pedido.linha);
    return;
  }
  if (pedido.linha == kLinhaOficio) {
    // The covering letter prints from its own form.
    abreOficio(pedido);
    escolha_->marcaProduzido(pedido.linha);
    return;
  }
  if (pedido.linha == kLinhaReceitaExtra) {
    // The extra-budget revenue prints from its own options form.
    abreOpcoesDoAnexoXVII(pedido);
    escolha_->marcaProduzido(pedido.linha);
    return;
  }
  PedidoAnexo comFiltro = pedido;
  // Only the credit types row asks for the entity filter; condicaoAdicional turns its clause into
  // the request's filtroEntidade.
  if (pedido.linha == kLinhaTiposDeCredito) comFiltro.filtroEntidade = condicaoAdicional(pedeFiltroEntidade());
  std::unique_ptr<TdmRelatorio> modulo = criaModuloAnexo(comFiltro);
  // A null module means the row has no printable annex; the user is told and nothing is marked.
  if (!modulo) {
    person().show(kAtencao, mensagemNaoDisponivel(pedido.linha), MessageIcon::Information);
    return;
  }
  modulo->visualiza = mostraRelatorio;
  // value() gives a default row for an index out of range, so its empty espera means no waiting
  // notice.
  const QString legenda = linhasDosAnexos().value(pedido.linha).espera;
  std::unique_ptr<TFrmAguardeAnexo> espera;
  if (!legenda.isEmpty()) {
    espera = std::make_unique<TFrmAguardeAnexo>(legenda, this);
    // aguarde_ points at the notice only while it exists; both exit paths below clear it.
    aguarde_ = espera.get();
    espera->show();
    espera->repaint();
    // Handles pending paint and other events but not user input, so the notice is drawn before the
    // blocking print and no click reaches the chooser meanwhile.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  try {
    modulo->imprime();
    // The row is marked only when imprime returns without throwing.
    escolha_->marcaProduzido(pedido.linha);
  } catch (...) {
    // The module and the notice go first; the chooser stays usable.
    modulo.reset();
    espera.reset();
    aguarde_ = nullptr;
    AppException(std::current_exception());
    return;
  }
  // The module is freed before the notice, the same order as on error.
  modulo.reset();
  espera.reset();
  aguarde_ = nullptr;
}

}  // namespace murav::reports
