/*
 * TelaPlanilhaAnual lays out the period, path and buttons shared by the three annual screens and
 * runs a workbook. geraPlanilha blocks a second run, has the screen hand its options to the
 * workbook through preparaPlanilha, then calls geraPlanilhaAnual with a progress object that
 * drives the wait notice. A failed check puts the focus on its field, a cancellation leaves the
 * screen open, and a written workbook is recorded in ultimaPlanilha and closes the screen through
 * accept. Each screen adds to faixa and corpo in its constructor and finishes its setup in
 * aoMostrar, which runs once on first show, after the tag-99 period preset. TFRMANEXO_ANUAIS adds
 * a category and a commitment type, TFRMANEXO_ANUAIS_II adds nothing, and TFRMANEXO_ANUAIS_III
 * adds a grid of retention flags per ficha.
 */
#include "reports/regional/annual/ui/frm_anexo_anuais.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/aguarde_vista.h"
#include "core/dialogs/focus_keys.h"
#include "core/dialogs/period_group.h"
#include "core/program/person.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"
#include "reports/regional/annual/ui/annual_screens.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace murav::reports::regional {

namespace {

// A date edit: "dd/mm/yyyy", each unfilled position shown as "_" (a typed zero must not
// read as a blank).
QLineEdit* editDeData(QWidget* pai, const char* nome) {
  auto* e = nomeado(new QLineEdit(pai), nome);
  e->setInputMask(QStringLiteral("99/99/9999;_"));
  e->setMaximumWidth(110);
  return e;
}

// Wraps one widget in a titled frame, with the widget as the only child of a horizontal layout.
QGroupBox* grupo(QWidget* pai, const QString& titulo, QWidget* conteudo) {
  auto* g = new QGroupBox(titulo, pai);
  auto* l = new QHBoxLayout(g);
  l->addWidget(conteudo);
  return g;
}

// Trimmed so the year joins the fixed day and month with no spaces in between.
QString exercicio() { return ExercicioDaEmpresa().trimmed(); }

}  // namespace

TelaPlanilhaAnual::TelaPlanilhaAnual(const QString& titulo, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("MURAV"));
  auto* raiz = new QVBoxLayout(this);
  PnTitulo = nomeado(new QLabel(titulo, this), "PnTitulo");
  QFont f = PnTitulo->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 3);
  PnTitulo->setFont(f);
  PnTitulo->setAlignment(Qt::AlignCenter);
  raiz->addWidget(PnTitulo);

  // The period strip is kept in a member so a screen's constructor can add its own groups to the
  // right of the dates after this constructor has run.
  faixa = new QHBoxLayout;
  EvIni = editDeData(this, "EvIni");
  EvFim = editDeData(this, "EvFim");
  faixa->addWidget(grupo(this, QStringLiteral("Data Inicial:"), EvIni));
  faixa->addWidget(grupo(this, QStringLiteral("Data Final:"), EvFim));
  raiz->addLayout(faixa);
  corpo = new QVBoxLayout;
  raiz->addLayout(corpo);

  pArquivo = nomeado(new QGroupBox(QStringLiteral(" Salvar o Arquivo em: "), this), "pArquivo");
  auto* lArquivo = new QHBoxLayout(pArquivo);
  edCaminho = nomeado(new QLineEdit(pArquivo), "edCaminho");
  btnAbrir = nomeado(new QPushButton(QStringLiteral("..."), pArquivo), "btnAbrir");
  lArquivo->addWidget(edCaminho, 1);
  lArquivo->addWidget(btnAbrir);
  raiz->addWidget(pArquivo);

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  btnGerar = nomeado(new QPushButton(QStringLiteral("Gerar Planilha"), this), "btnGerar");
  btnFechar = nomeado(new QPushButton(QStringLiteral("Fechar"), this), "btnFechar");
  botoes->addWidget(btnGerar);
  botoes->addWidget(btnFechar);
  raiz->addLayout(botoes);

  // The default chooser opens the save dialog at the path already typed; an empty answer, as a
  // cancelled dialog gives, leaves the path unchanged.
  escolheArquivo = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Salvar a Planilha"), edCaminho->text(),
                                        QStringLiteral("Planilhas do Excel (*.xlsx)"));
  };
  // The filter lets eventFilter see the focus keys and the end date's loss of focus.
  for (QLineEdit* e : {EvIni, EvFim}) e->installEventFilter(this);
  connect(btnAbrir, &QPushButton::clicked, this, &TelaPlanilhaAnual::btnAbrirClick);
  connect(btnGerar, &QPushButton::clicked, this, &TelaPlanilhaAnual::geraPlanilha);
  connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TelaPlanilhaAnual::~TelaPlanilhaAnual() = default;

void TelaPlanilhaAnual::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show presets the period and runs aoMostrar; hiding and showing again keeps what
  // was typed.
  if (mostrado_) return;
  mostrado_ = true;
  // With tag 99 the dates become the first and last day of the company's year: "01/01/" and
  // "31/12/", each followed by the year.
  if (Tag == 99) {
    const QString ano = exercicio();
    EvIni->setText(QStringLiteral("01/01/") + ano);
    EvFim->setText(QStringLiteral("31/12/") + ano);
  }
  // Runs after the preset, so a screen's setup sees the period already filled.
  aoMostrar();
}

bool TelaPlanilhaAnual::eventFilter(QObject* objeto, QEvent* evento) {
  // A nonzero step from passoDoFoco moves the focus, forward when positive and back when negative,
  // and the event is consumed before any other handling.
  if (const int passo = passoDoFoco(evento)) {
    focusNextPrevChild(passo > 0);
    return true;
  }
  // Leaving the end date: a start after the end is told, and the start gets the focus. A
  // date not yet whole is left to the run's own checks.
  if (objeto == EvFim && evento->type() == QEvent::FocusOut && testaOrdemDasDatas) {
    const QDate inicio = dataDigitada(EvIni->text()), fim = dataDigitada(EvFim->text());
    if (inicio.isValid() && fim.isValid() && inicio > fim) {
      person().show(QStringLiteral("MURAV"), QStringLiteral("A Data Inicial não deve ser posterior a Data Final"),
                    MessageIcon::None);
      EvIni->setFocus();
    }
  }
  return QDialog::eventFilter(objeto, evento);
}

void TelaPlanilhaAnual::reject() {
  // While a run works the close request is dropped; the event processing done during the run could
  // otherwise deliver one.
  if (executando_) return;
  QDialog::reject();
}

void TelaPlanilhaAnual::btnAbrirClick() {
  const QString escolhido = escolheArquivo();
  // The chosen name goes through workbook::xlsxPath before it is shown, the same call the run
  // makes on the typed path.
  if (!escolhido.isEmpty()) edCaminho->setText(workbook::xlsxPath(escolhido));
}

void TelaPlanilhaAnual::mostraAguarde(const QString& legenda) {
  // The notice is created at a run's first caption; later captions reuse it and only change its
  // text.
  if (!aguarde_) {
    aguarde_ = std::make_unique<TfrmAguardeVista>(this);
    // The rows are streamed, their number unknown ahead: the gauge shows work going on.
    aguarde_->setMaximum(0);
    aguarde_->showNow();
  }
  aguarde_->setCaption(legenda);
  // Events are processed after each caption change so the new caption can appear before the next
  // long step.
  person().processEvents();
}

void TelaPlanilhaAnual::geraPlanilha() {
  // Forwards the run's progress: captions go to the wait notice, row counts trigger event
  // processing so the screen keeps responding, and the written workbook removes the notice before
  // the closing message.
  struct Acompanha : AcompanhamentoAnual {
    TelaPlanilhaAnual* tela;
    void legenda(const QString& texto) override { tela->mostraAguarde(texto); }
    void linhas(int) override { person().processEvents(); }
    void gravada() override { tela->aguarde_.reset(); }
  } acompanha;
  acompanha.tela = this;
  // Events processed during a run can deliver another click; this guard, together with the
  // disabled button, keeps runs from nesting.
  if (executando_) return;
  executando_ = true;
  btnGerar->setEnabled(false);
  // The notice goes and the button comes back however the run ends.
  const auto termina = [this] {
    aguarde_.reset();
    btnGerar->setEnabled(true);
    executando_ = false;
  };
  ResultadoAnual r;
  // preparaPlanilha is inside the try, so a failure while handing over the options is reported the
  // same way as a failure of the run.
  try {
    preparaPlanilha();
    r = geraPlanilhaAnual(dm->Conexao, planilha(), edCaminho->text(), EvIni->text(), EvFim->text(), &acompanha);
  } catch (...) {
    termina();
    AppException(std::current_exception());
    return;
  }
  termina();
  // A failed check leaves the screen open with the focus on the field its message named.
  switch (r.invalido) {
    case CampoAnual::Caminho:
      edCaminho->setFocus();
      return;
    case CampoAnual::DataInicial:
      EvIni->setFocus();
      return;
    case CampoAnual::DataFinal:
      EvFim->setFocus();
      return;
    case CampoAnual::Nenhum:
      break;
  }
  // A stopped run keeps the screen open and leaves ultimaPlanilha unchanged.
  if (r.cancelada) return;
  ultimaPlanilha = r.arquivo;
  accept();
}

TFRMANEXO_ANUAIS::TFRMANEXO_ANUAIS(QWidget* parent)
    : TelaPlanilhaAnual(QStringLiteral("Escolha o Tipo dos Empenhos"), parent) {
  setObjectName(QStringLiteral("FRMANEXO_ANUAIS"));
  setWindowTitle(QStringLiteral("FRMANEXO_ANUAIS"));
  // This screen does not compare the two dates when the end date loses focus.
  testaOrdemDasDatas = false;
  editcategoria = nomeado(new QLineEdit(this), "editcategoria");
  // Unfilled positions read back as blanks, which the category condition turns into
  // one-character wildcards.
  editcategoria->setInputMask(QStringLiteral("9.9.99.99.99;_"));
  faixa->addWidget(grupo(this, QStringLiteral("Categoria:"), editcategoria));

  auto* caixa = new QGroupBox(this);
  auto* lCaixa = new QHBoxLayout(caixa);
  rd = new QButtonGroup(this);
  const char* const itens[] = {"Orçamentários", "Extra-Orçamentários", "Restos a Pagar", "Todos"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(QString::fromUtf8(itens[i]), caixa);
    rd->addButton(b, i);
    lCaixa->addWidget(b);
  }
  corpo->addWidget(caixa);
}

QString TFRMANEXO_ANUAIS::categoria() const {
  QString texto = editcategoria->displayText();
  // displayText keeps every position of the mask, with '_' for unfilled ones, so the points stay
  // in place: "3.1.__.__.__" becomes "3.1.  .  .  ", the same length.
  return texto.replace(u'_', u' ');
}

void TFRMANEXO_ANUAIS::aoMostrar() {
  // Checked before the path is read, so preparaPlanilha has a type to pass even when reading the
  // path fails.
  rd->button(TodosEmpenhos)->setChecked(true);
  try {
    edCaminho->setText(caminhoAnuais());
  } catch (...) {
    AppException(std::current_exception());
  }
  pArquivo->show();
}

// checkedId is the checked radio's id, 0 to 3, in the order the buttons were added.
void TFRMANEXO_ANUAIS::preparaPlanilha() { dm_.preparaDadosPlanilha(categoria(), rd->checkedId()); }

// accept and reject both end in done, so the path is saved whether the screen closes after a run
// or through Fechar, Esc or the window's close.
void TFRMANEXO_ANUAIS::done(int resultado) {
  // The path typed is kept for the next time, also when nothing was generated.
  try {
    gravaCaminhoAnuais(edCaminho->text());
  } catch (...) {
    // A failure to save the path is reported and does not keep the screen from closing.
    AppException(std::current_exception());
  }
  TelaPlanilhaAnual::done(resultado);
}

TFRMANEXO_ANUAIS_II::TFRMANEXO_ANUAIS_II(QWidget* parent)
    : TelaPlanilhaAnual(QStringLiteral("Relação da Receita"), parent) {
  setObjectName(QStringLiteral("FRMANEXO_ANUAIS_II"));
}

namespace {

// Grid column c shows flag kFlagsDaGrade[c], so the second column, titled "RPPS", shows
// FlagRetencao::PREV.
const FlagRetencao kFlagsDaGrade[] = {FlagRetencao::INSS, FlagRetencao::PREV, FlagRetencao::IRRF, FlagRetencao::ISSQN};

// The picture of a flag cell: a frame, with a mark when the flag is set. A picture and not
// a check box, which the keyboard would change without saving.
QIcon imagemDaFlag(bool marcada) {
  // The square is drawn half a pixel in, so its 1-pixel antialiased frame falls on whole pixels of
  // the 14 by 14 picture.
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter pintor(&p);
  pintor.setRenderHint(QPainter::Antialiasing);
  pintor.setPen(QPen(QColor(110, 110, 110), 1));
  pintor.setBrush(Qt::white);
  pintor.drawRect(QRectF(0.5, 0.5, 13, 13));
  if (marcada) {
    pintor.setPen(QPen(QColor(0, 128, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.drawPolyline(QPolygonF{QPointF(3, 7.5), QPointF(6, 10.5), QPointF(11, 3.5)});
  }
  return QIcon(p);
}

}  // namespace

TFRMANEXO_ANUAIS_III::TFRMANEXO_ANUAIS_III(QWidget* parent)
    : TelaPlanilhaAnual(QStringLiteral("Relação da Despesa"), parent) {
  setObjectName(QStringLiteral("FRMANEXO_ANUAIS_III"));
  auto* Panel6 = new QGroupBox(QStringLiteral("Selecione as Fichas correspondentes a retenções de INSS, IRRF, ISSQN e RPPS "), this);
  auto* l = new QVBoxLayout(Panel6);
  DBGrid1 = nomeado(new QTableWidget(0, 6, Panel6), "DBGrid1");
  DBGrid1->setHorizontalHeaderLabels({QStringLiteral("INSS"), QStringLiteral("RPPS"), QStringLiteral("IRRF"),
                                      QStringLiteral("ISSQN"), QStringLiteral("FICHA"),
                                      QStringLiteral("Descrição da Ficha")});
  // Widths of the four flag columns and FICHA, each widened by 12 when set: INSS becomes 41
  // pixels.
  const int larguras[] = {29, 31, 30, 39, 46};
  // The description takes the rest of the width.
  for (int c = 0; c < 5; ++c) DBGrid1->setColumnWidth(c, larguras[c] + 12);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  // Cells are never edited in place; a click on a flag cell toggles it through DBGrid1CellClick.
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->setAlternatingRowColors(true);
  DBGrid1->setStyleSheet(QStringLiteral(
      "QTableWidget { background: rgb(239, 239, 230); alternate-background-color: rgb(247, 247, 239); color: black; }"
      "QTableWidget::item:selected { background: rgb(247, 222, 156); color: black; }"));
  DBGrid1->setMinimumHeight(220);
  l->addWidget(DBGrid1);
  corpo->addWidget(Panel6);
  setMinimumWidth(760);
  connect(DBGrid1, &QTableWidget::cellClicked, this, &TFRMANEXO_ANUAIS_III::DBGrid1CellClick);
}

TFRMANEXO_ANUAIS_III::~TFRMANEXO_ANUAIS_III() = default;

void TFRMANEXO_ANUAIS_III::aoMostrar() {
  // A new FichasRetencao is made on first show; if abre fails the error is reported and the grid
  // shows whatever rows fichas() then holds.
  fichas_ = std::make_unique<FichasRetencao>(dm->Conexao);
  try {
    fichas_->abre();
  } catch (...) {
    AppException(std::current_exception());
  }
  DBGrid1->setRowCount(int(fichas_->fichas().size()));
  // Each row is drawn by mostraFicha, which creates its cells on first use.
  for (int linha = 0; linha < DBGrid1->rowCount(); ++linha) mostraFicha(linha);
}

void TFRMANEXO_ANUAIS_III::mostraFicha(int linha) {
  const FichaRetencao& f = fichas_->fichas().at(linha);
  // Creates the cell on first use and reuses it on later redraws of the row; its flags make it
  // selectable but not editable.
  const auto item = [this, linha](int coluna) {
    QTableWidgetItem* i = DBGrid1->item(linha, coluna);
    if (!i) {
      i = new QTableWidgetItem;
      i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      DBGrid1->setItem(linha, coluna, i);
    }
    return i;
  };
  // The two pictures are painted once, on the first call, and shared by every cell after that.
  static const QIcon marcada = imagemDaFlag(true), livre = imagemDaFlag(false);
  for (int c = 0; c < 4; ++c) {
    const bool m = f.marcada(kFlagsDaGrade[c]);
    item(c)->setIcon(m ? marcada : livre);
    // The flag's value is kept in the cell beside its picture, under Qt::UserRole.
    item(c)->setData(Qt::UserRole, m);
  }
  item(4)->setText(QString::number(f.ficha));
  item(5)->setText(f.nomre);
}

void TFRMANEXO_ANUAIS_III::DBGrid1CellClick(int linha, int coluna) {
  // Only the four flag columns react, and only on a row the list has; a click before the list
  // exists does nothing.
  if (!fichas_ || coluna < 0 || coluna >= 4 || linha < 0 || linha >= fichas_->fichas().size()) return;
  fichas_->alterna(linha, kFlagsDaGrade[coluna]);
  // The row is redrawn from the list after the toggle, so the picture shows the flag as the list
  // now holds it.
  mostraFicha(linha);
}

namespace {

template <class Tela>
QDialog* abre(int tag, QWidget* pai) {
  // Tag is set before the caller shows the screen, so showEvent reads the value given here.
  auto* tela = new Tela(pai);
  tela->Tag = tag;
  return tela;
}

}  // namespace

QDialog* abreAnexoAnuais(int tag, QWidget* pai) { return abre<TFRMANEXO_ANUAIS>(tag, pai); }
QDialog* abreAnexoAnuaisII(int tag, QWidget* pai) { return abre<TFRMANEXO_ANUAIS_II>(tag, pai); }
QDialog* abreAnexoAnuaisIII(int tag, QWidget* pai) { return abre<TFRMANEXO_ANUAIS_III>(tag, pai); }

}  // namespace murav::reports::regional
