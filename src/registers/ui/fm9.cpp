/*
 * Builds the dialog that relates accounting fichas and works commitments to the court's codes, one
 * tab per kind, and leaves all data work to registers::FichasTce. montaAba gives each tab a grid
 * on a shared or new dataset model, painted by FichaDelegate except on the works tab. The first
 * show loads the entity list and the visible tabs' data. Filtrar reloads them for the chosen
 * entity, Salvar passes open cells on and saves, and F2 opens the code picker. Closing calls volta
 * first, and criaTFM9 picks the single tab a caller sees.
 */
#include "registers/ui/fm9.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/grid_editing.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/lista.h"
#include "registers/ui/register_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

using registers::AbaFicha;

// Row backgrounds by row number counted from zero: rows 0, 2 and 4 get kImpar, rows 1, 3 and 5 get
// kPar.
const QColor kImpar(218, 218, 197);
const QColor kPar(249, 249, 247);
// Light red marks an invalid court code; on a highlighted cell, kSelecionada or, for an invalid
// code, kSelecionadaInvalida replaces either colour.
const QColor kCodigoInvalido(255, 128, 128);
const QColor kSelecionada(255, 182, 108);
const QColor kSelecionadaInvalida(255, 0, 0);

// Only the revenue and expense tabs have an EXP_TCE mark to draw and toggle.
bool temMarcaExportacao(AbaFicha aba) { return aba == AbaFicha::Receita || aba == AbaFicha::Despesa; }

// The court-code grids: alternating rows, the court code cell in light red when the code is
// not one of the court's (or the court's table is missing), the whole selected row in red
// then, and the export flag as a mark. Only the court code is typed in.
class FichaDelegate : public CelulaColoridaDelegate {
 public:
  FichaDelegate(registers::FichasTce& dados, AbaFicha aba, db::DataSetTableModel* modelo, QObject* parent)
      : CelulaColoridaDelegate(parent), dados_(dados), aba_(aba), modelo_(modelo) {}

  // The background is chosen in steps, each later one overriding the earlier: the stripe by row,
  // then light red on an invalid COD_TCE cell, then the highlight colour. Row 3 with a valid code
  // and not highlighted gets kPar; the same cell selected gets kSelecionada.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const db::Field& campo = modelo_->columnField(index.column());
    db::ClientDataSet& cds = *modelo_->dataSet();
    const db::Field& cod = cds.fieldByName(u"COD_TCE");
    // Validity is judged from the row's COD_TCE whatever column is being painted, so every
    // highlighted cell of a row with an invalid code turns red.
    const bool valido = dados_.codigoValido(aba_, cds.valueAt(index.row(), cod.index()).asString());
    const bool destacada = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    QColor fundo = index.row() % 2 == 0 ? kImpar : kPar;
    if (&campo == &cod && !valido) fundo = kCodigoInvalido;
    if (destacada) fundo = valido ? kSelecionada : kSelecionadaInvalida;
    // On the mark tabs the EXP_TCE cell shows only the drawn box, never its text; "S" draws the
    // tick.
    if (temMarcaExportacao(aba_) && campo.name() == u"EXP_TCE") {
      painter->fillRect(option.rect, fundo);
      const bool exporta = cds.valueAt(index.row(), campo.index()).asString() == u"S";
      desenhaMarca(painter, option.rect, exporta);
      return;
    }
    pintaCelula(painter, option, index, fundo);
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // A null editor makes every other column read-only, whatever the grid's edit triggers.
    if (modelo_->columnField(index.column()).name() != u"COD_TCE") return nullptr;
    return CelulaColoridaDelegate::createEditor(parent, option, index);
  }

 private:
  // A ticked box for an exported ficha, an empty one otherwise, 15 pixels in from the left.
  static void desenhaMarca(QPainter* painter, const QRect& celula, bool exporta) {
    // A 20-pixel row gives a 12-pixel box and a 14-pixel row a 10-pixel one, centred vertically in
    // the cell.
    const int lado = qMin(12, celula.height() - 4);
    const QRect caixa(celula.left() + 15, celula.center().y() - lado / 2, lado, lado);
    // save and restore keep this pen, brush and antialiasing from carrying over into the next
    // cell's painting.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(60, 60, 60), 1));
    painter->setBrush(Qt::white);
    painter->drawRect(caixa);
    if (exporta) {
      painter->setPen(QPen(QColor(0, 128, 0), 2));
      // Two strokes draw the tick: down from the box's left middle to near its bottom centre, then
      // up to near its top right.
      painter->drawLine(caixa.left() + 2, caixa.center().y(), caixa.center().x() - 1, caixa.bottom() - 2);
      painter->drawLine(caixa.center().x() - 1, caixa.bottom() - 2, caixa.right() - 2, caixa.top() + 2);
    }
    painter->restore();
  }

  registers::FichasTce& dados_;
  AbaFicha aba_;
  db::DataSetTableModel* modelo_;
};

// A field of the tab's dataset and the title its column shows.
struct Coluna {
  const char16_t* campo;
  const char* titulo;
};

// The list's order is the order of the columns shown; the works tab has no court-code column, and
// the deduction tab has no mark column.
QList<Coluna> colunasDe(AbaFicha aba) {
  switch (aba) {
    case AbaFicha::Receita:
      return {{u"EXP_TCE", "TCE"}, {u"COD_TCE", "PLANO TCE [F2]"}, {u"BALCOEMP", "CONTA"},
              {u"FICHA", "FICHA"}, {u"NOMRE", "NOME RECEITA"},     {u"CODRE", "COD RECEITA"}};
    case AbaFicha::Despesa:
      return {{u"EXP_TCE", "TCE"}, {u"COD_TCE", "PLANO TCE [F2]"}, {u"BALCOEMP", "CONTA"},
              {u"FICHA", "FICHA"}, {u"NOME", "NOME"},              {u"CODLO", "COD DESPESA"}};
    case AbaFicha::Orcamentaria:
      return {{u"EXP_TCE", "TCE"}, {u"COD_TCE", "PLANO TCE [F2]"}, {u"CODRE", "COD RECEITA"},
              {u"FICHA", "FICHA"}, {u"NOMRE", "NOME RECEITA"}};
    case AbaFicha::Deducao:
      return {{u"COD_TCE", "PLANO TCE [F2]"}, {u"CODRE", "REFERÊNCIA"}, {u"FICHA", "FICHA"}, {u"NOMRE", "NOME RECEITA"}};
    case AbaFicha::Obras:
      return {{u"CODOBRA", "COD. OBRA"}, {u"NEMPG", "EMPENHO"},    {u"DATAE", "DATA"},
              {u"VADEM", "VALOR"},       {u"NOME", "FORNECEDOR"}, {u"PRODU", "HISTORICO"}};
  }
  // Reached only with a value outside the enumerators; no columns are then listed.
  return {};
}

}  // namespace

TFM9::TFM9(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pNome(painelTitulo(QString(), this)),
      cboEnt(new QComboBox(this)),
      btnFiltrar(botaoRegistro("btnFiltrar", QStringLiteral("Filtrar"), this)),
      PageControl1(new QTabWidget(this)),
      btnSalvar(botaoRegistro("btnSalvar", QStringLiteral("&Salvar"), this)),
      btnVoltar(botaoRegistro("btnVoltar", QStringLiteral("&Voltar"), this)) {
  // The screen lets the accounting connection go; the first read connects it again.
  dm->Conexao.disconnect();
  // Created before any tab is built, since montaAba asks it for each tab's dataset and gives it to
  // the delegates.
  dados_ = std::make_unique<registers::FichasTce>(dm->Conexao);

  setWindowTitle(QStringLiteral("Relacionamento das Tabelas"));
  pNome->setObjectName(QStringLiteral("pNome"));
  cboEnt->setObjectName(QStringLiteral("cboEnt"));
  cboEnt->setMinimumWidth(320);

  auto* titulo = new QHBoxLayout;
  titulo->addWidget(pNome, 1);
  titulo->addWidget(new QLabel(QStringLiteral(" Selecione a Entidade "), this));
  titulo->addWidget(cboEnt);
  titulo->addWidget(btnFiltrar);

  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  // Obras is built first; any later tab whose list is QRRECDIS reuses the model that the Receita
  // tab stored.
  tConta = montaAba(AbaFicha::Obras, gridObras, false);
  tReceita = montaAba(AbaFicha::Receita, gridReceita, true);
  tDespesa = montaAba(AbaFicha::Despesa, gridDespesa, true);
  tabOrcamentaria = montaAba(AbaFicha::Orcamentaria, gridOrcamentaria, true);
  tabDeducao = montaAba(AbaFicha::Deducao, gridDeducao, true);
  tConta->setObjectName(QStringLiteral("tConta"));
  tReceita->setObjectName(QStringLiteral("tReceita"));
  tDespesa->setObjectName(QStringLiteral("tDespesa"));
  tabOrcamentaria->setObjectName(QStringLiteral("tabOrcamentaria"));
  tabDeducao->setObjectName(QStringLiteral("tabDeducao"));
  PageControl1->addTab(tConta, QStringLiteral("EMPENHOS RELACIONADOS A OBRAS"));
  PageControl1->addTab(tReceita, QStringLiteral("FICHA DE RECEITA"));
  PageControl1->addTab(tDespesa, QStringLiteral("FICHA DE DESPESA"));
  PageControl1->addTab(tabOrcamentaria, QStringLiteral("RECEITA ORÇAMENTÁRIA"));
  PageControl1->addTab(tabDeducao, QStringLiteral("RECEITA DE DEDUÇÃO"));
  // Found by the name montaAba gives to a mark panel; the deduction tab has one because it is
  // built with comMarcar, and criaTFM9 hides it for the deductions opening.
  Panel1 = tabDeducao->findChild<QWidget*>(QStringLiteral("painelMarcar"));
  Panel1->setObjectName(QStringLiteral("Panel1"));

  // The budget revenue tab: classification and the notice of corrected codes.
  btnClassifica = botaoRegistro("btnClassifica", QStringLiteral("Classificação Automática"), tabOrcamentaria);
  lblCorrigidas = new QLabel(QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, Clique em \"Salvar\""),
                             tabOrcamentaria);
  lblCorrigidas->setObjectName(QStringLiteral("lblCorrigidas"));
  lblCorrigidas->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
  lblCorrigidas->hide();
  auto* rodapeOrc = new QHBoxLayout;
  rodapeOrc->addWidget(btnClassifica);
  rodapeOrc->addWidget(lblCorrigidas, 1);
  // The page's layout is the QVBoxLayout that montaAba created, so this footer goes below the
  // tab's grid and strip.
  static_cast<QVBoxLayout*>(tabOrcamentaria->layout())->addLayout(rodapeOrc);
  connect(btnClassifica, &QPushButton::clicked, this, [this] {
    // The grid repaints only when classificaAutomaticamente returns true, so corrected codes show
    // their new colours.
    if (dados_->classificaAutomaticamente()) gridOrcamentaria->viewport()->update();
  });

  auto* dicas = new QVBoxLayout;
  dicas->addWidget(new QLabel(QStringLiteral("F2 - para Relacionar com o TCE "), this));
  dicas->addWidget(new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));
  auto* rodape = new QHBoxLayout;
  rodape->addLayout(dicas);
  rodape->addStretch();
  rodape->addWidget(btnSalvar);
  rodape->addWidget(btnVoltar);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(titulo);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(rodape);

  connect(btnFiltrar, &QPushButton::clicked, this, &TFM9::filtrar);
  connect(btnSalvar, &QPushButton::clicked, this, &TFM9::salvar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFM9::reject);

  // By default only the revenue tab shows; criaTFM9 replaces this for each of its openings.
  mostraSomente({AbaFicha::Receita});
  resize(960, 620);
}

TFM9::~TFM9() = default;

// Builds one tab page, top to bottom: an optional mark panel, the grid and a status strip, which
// is stored under the tab's number.
QWidget* TFM9::montaAba(AbaFicha aba, QTableView*& gradeNova, bool comMarcar) {
  auto* pagina = new QWidget(PageControl1);
  auto* layout = new QVBoxLayout(pagina);
  if (comMarcar) {
    auto* painel = new QWidget(pagina);
    painel->setObjectName(QStringLiteral("painelMarcar"));
    auto* botoes = new QHBoxLayout(painel);
    botoes->setContentsMargins(0, 0, 0, 0);
    auto* marcar = botaoRegistro("btnMarcar", QStringLiteral("Marcar Todos"), painel);
    auto* desmarcar = botaoRegistro("btnDesmarcar", QStringLiteral("Desmarcar Todos"), painel);
    botoes->addWidget(marcar);
    botoes->addWidget(desmarcar);
    botoes->addStretch();
    layout->addWidget(painel);
    // The deduction tab gets the panel but no handlers, so its two buttons are left unconnected.
    if (aba != AbaFicha::Deducao) {
      const auto marca = [this, aba](bool exporta) {
        dados_->marcaTodos(aba, exporta);
        // The viewport repaints so every row's box shows the new state.
        this->grade(aba)->viewport()->update();
      };
      connect(marcar, &QPushButton::clicked, this, [marca] { marca(true); });
      connect(desmarcar, &QPushButton::clicked, this, [marca] { marca(false); });
    }
  }

  db::ClientDataSet& cds = dados_->lista(aba);
  // Models are cached by tab number, and a tab whose list is QRRECDIS is filed under Receita, so
  // tabs on that list share one model and one column setup.
  auto* modelo = modelos_.value(int(&cds == &dados_->QRRECDIS ? AbaFicha::Receita : aba));
  if (!modelo) {
    modelo = new db::DataSetTableModel(&cds, this);
    modelos_.insert(int(&cds == &dados_->QRRECDIS ? AbaFicha::Receita : aba), modelo);
  }
  auto* grade = gradeNova = new QTableView(pagina);
  // Editing starts on a double click or any key, but FichaDelegate lets only COD_TCE open an
  // editor.
  preparaGradeRegistro(grade, modelo, QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
  grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
  // The works grid is drawn as every grid of the program; only its work number is typed in.
  if (aba == AbaFicha::Obras)
    applyGridStyle(grade);
  else
    grade->setItemDelegate(new FichaDelegate(*dados_, aba, modelo, grade));
  // The dialog watches the grid's keys for F2 and the space bar in eventFilter.
  grade->installEventFilter(this);
  ligaCursorGrade(grade, modelo);
  // A click toggles the mark only in the EXP_TCE column of a mark tab; clicouCelula ignores every
  // other click.
  connect(grade, &QTableView::clicked, this, [this, aba](const QModelIndex& i) { clicouCelula(aba, i); });
  ordenaPorTitulo(grade, modelo);
  layout->addWidget(grade, 1);

  auto* faixa = new QLabel(QStringLiteral("MURAV: "), pagina);
  faixa->setStyleSheet(QStringLiteral("QLabel { background: #2f4f6f; color: white; padding: 2px; }"));
  // Kept by tab number, so that faixa can find it later.
  faixas_.insert(int(aba), faixa);
  layout->addWidget(faixa);
  return pagina;
}

QTableView* TFM9::grade(AbaFicha aba) const {
  switch (aba) {
    case AbaFicha::Obras:
      return gridObras;
    case AbaFicha::Receita:
      return gridReceita;
    case AbaFicha::Despesa:
      return gridDespesa;
    case AbaFicha::Orcamentaria:
      return gridOrcamentaria;
    case AbaFicha::Deducao:
      return gridDeducao;
  }
  // Reached only with a value outside the enumerators; callers then get null.
  return nullptr;
}

QLabel* TFM9::faixa(AbaFicha aba) const { return faixas_.value(int(aba)); }

// Shows the listed fields, in that order, with their titles; hides the others.
void TFM9::configuraGrade(AbaFicha aba) {
  // The grid's model is the DataSetTableModel that montaAba set, hence the static cast.
  QTableView* g = grade(aba);
  auto* modelo = static_cast<db::DataSetTableModel*>(g->model());
  QHeaderView* cabecalho = g->horizontalHeader();
  const QList<Coluna> colunas = colunasDe(aba);
  QHash<QString, int> posicao;
  // posicao maps each field name to its model column; a listed field missing from the dataset is
  // skipped below.
  for (int c = 0; c < modelo->columnCount(); ++c) posicao.insert(modelo->columnField(c).name(), c);
  for (int c = 0; c < modelo->columnCount(); ++c) cabecalho->setSectionHidden(c, true);
  for (int i = 0; i < colunas.size(); ++i) {
    const int logica = posicao.value(QString::fromUtf16(colunas[i].campo), -1);
    if (logica < 0) continue;
    cabecalho->setSectionHidden(logica, false);
    // Moving each listed column to visual place i in turn puts them in list order: on the
    // deduction tab COD_TCE comes first, then CODRE, FICHA and NOMRE.
    cabecalho->moveSection(cabecalho->visualIndex(logica), i);
  }
  // The titles are the fields' labels; the two revenue tabs share their list and their titles.
  for (const Coluna& c : colunas)
    modelo->dataSet()->fieldByName(c.campo).setDisplayLabel(QString::fromUtf8(c.titulo));
  // Each column as wide as its title and the rows it shows need, a long name cut (its tool
  // tip shows it whole); the last one takes the room left over.
  for (const Coluna& c : colunas) {
    const int logica = posicao.value(QString::fromUtf16(c.campo), -1);
    if (logica < 0) continue;
    g->resizeColumnToContents(logica);
    // The measured width gets 8 more pixels and is capped at 360: a column measured at 100 gets
    // 108, and one measured at 380 gets 360.
    cabecalho->resizeSection(logica, qMin(cabecalho->sectionSize(logica) + 8, 360));
  }
  // The mark column is fixed at 48, replacing its measured width.
  if (temMarcaExportacao(aba)) cabecalho->resizeSection(posicao.value(QStringLiteral("EXP_TCE")), 48);
}

// Records the visible tabs, which every later step loops over, hides the others and shows the
// first one listed.
void TFM9::mostraSomente(const QList<AbaFicha>& abas) {
  visiveis_ = abas;
  for (const AbaFicha aba : {AbaFicha::Obras, AbaFicha::Receita, AbaFicha::Despesa, AbaFicha::Orcamentaria,
                             AbaFicha::Deducao}) {
    QWidget* pagina = grade(aba)->parentWidget();
    // setTabVisible keeps hidden tabs in the widget, so indexOf still finds their pages.
    PageControl1->setTabVisible(PageControl1->indexOf(pagina), abas.contains(aba));
  }
  if (!abas.isEmpty()) PageControl1->setCurrentWidget(grade(abas.first())->parentWidget());
}

AbaFicha TFM9::abaAtual() const {
  // The current page is matched only among the visible tabs.
  for (const AbaFicha aba : visiveis_)
    if (PageControl1->currentWidget() == grade(aba)->parentWidget()) return aba;
  // With no match, the first visible tab is taken, or Receita when no tab is visible.
  return visiveis_.value(0, AbaFicha::Receita);
}

void TFM9::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Loading happens once, on the first show and not at construction, so the tabs chosen by
  // criaTFM9's mostraSomente are the ones loaded.
  if (mostrada_) return;
  mostrada_ = true;
  cboEnt->clear();
  // Each item keeps the entity number as its data; the text is only for display.
  for (const registers::EntidadeItem& e : dados_->entidades()) cboEnt->addItem(e.texto, e.numero);
  cboEnt->setCurrentIndex(0);
  // The data is loaded before configuraGrade, which lays the columns out from the datasets'
  // fields.
  dados_->mostra(visiveis_);
  for (const AbaFicha aba : visiveis_) configuraGrade(aba);
  lblCorrigidas->setVisible(dados_->receitasCorrigidas());
  setWindowTitle(dados_->titulo());
  if (visiveis_.isEmpty()) return;
  // The window is fitted to the current tab's grid before the focus goes to it.
  ajustaJanelaALista(this, grade(abaAtual()));
  grade(abaAtual())->setFocus();
}

void TFM9::filtrar() {
  // The entity is the item's number, never read back from its text.
  const QVariant numero = cboEnt->currentData();
  // No item, or an item without a number, filters with no entity (nullopt).
  dados_->filtra(cboEnt->currentIndex() < 0 || !numero.isValid() ? std::nullopt : std::optional<int>(numero.toInt()),
                 visiveis_);
  // As on first show, each visible tab's columns are laid out again once the data has changed.
  for (const AbaFicha aba : visiveis_) configuraGrade(aba);
  setWindowTitle(dados_->titulo());
}

void TFM9::salvar() {
  // Every visible grid goes through confirmaCelulaEmEdicao before the save; all of them are
  // repainted afterwards.
  for (const AbaFicha aba : visiveis_) confirmaCelulaEmEdicao(grade(aba));
  dados_->salva(visiveis_);
  for (const AbaFicha aba : visiveis_) grade(aba)->viewport()->update();
}

void TFM9::pickCodigo() {
  const AbaFicha aba = abaAtual();
  const std::optional<registers::PedidoCodigo> pedido = dados_->pedidoCodigo(aba);
  // When there is no request for this tab, F2 does nothing.
  if (!pedido) return;
  TFLista picker(this);
  picker.LISTA = pedido->lista;
  picker.pNome->setText(pedido->titulo);
  picker.lblStatus->setText(pedido->status);
  if (!pedido->codigoInicial.isEmpty()) picker.edCodigo->setText(pedido->codigoInicial);
  // A fixed code locks the code box, so the person can only confirm it.
  picker.edCodigo->setEnabled(!pedido->codigoFixo);
  if (AbreFormComFundo(&picker) != mrOk) return;
  const QString codigo =
      picker.cdsDados.active() && !picker.cdsDados.isEmpty() ? picker.lista()->codigoAtual() : QString();
  dados_->aplicaCodigo(aba, codigo);
  grade(aba)->viewport()->update();
}

void TFM9::clicouCelula(AbaFicha aba, const QModelIndex& index) {
  if (!temMarcaExportacao(aba) || !index.isValid()) return;
  auto* modelo = static_cast<db::DataSetTableModel*>(grade(aba)->model());
  if (modelo->columnField(index.column()).name() != u"EXP_TCE") return;
  // Only the tab is passed; FichasTce decides which row toggles.
  dados_->alternaExportacao(aba);
}

bool TFM9::eventFilter(QObject* watched, QEvent* event) {
  // Only key presses are examined; every other event goes to the base handler.
  if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
  const int tecla = static_cast<QKeyEvent*>(event)->key();
  for (const AbaFicha aba : visiveis_) {
    QTableView* g = grade(aba);
    if (watched != g) continue;
    if (tecla == Qt::Key_F2) {
      pickCodigo();
      // Returning true consumes F2, so the grid does not also handle it.
      return true;
    }
    // The space bar on the "TCE" cell does what a click does.
    if (tecla == Qt::Key_Space && g->currentIndex().isValid() && temMarcaExportacao(aba) &&
        static_cast<db::DataSetTableModel*>(g->model())->columnField(g->currentIndex().column()).name() == u"EXP_TCE") {
      clicouCelula(aba, g->currentIndex());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFM9::reject() {
  // volta runs before the dialog closes, also for Esc and the title bar's close button, since both
  // reach reject.
  dados_->volta();
  QDialog::reject();
}

TFM9* criaTFM9(AberturaTFM9 abertura, QWidget* owner) {
  // The screen is returned unshown; when the caller shows it, the first show loads only the tab
  // chosen here.
  auto* tela = new TFM9(owner);
  switch (abertura) {
    case AberturaTFM9::ReceitaExtra:
      tela->pNome->setText(QStringLiteral("   Relacionamento da Receita Extra"));
      tela->mostraSomente({AbaFicha::Receita});
      break;
    case AberturaTFM9::DespesaExtra:
      tela->pNome->setText(QStringLiteral("   Relacionamento da Despesa Extra"));
      tela->mostraSomente({AbaFicha::Despesa});
      break;
    case AberturaTFM9::Deducoes:
      tela->pNome->setText(QStringLiteral("   Relacionamento das Receitas de Deduções"));
      tela->mostraSomente({AbaFicha::Deducao});
      // The deductions opening also hides the deduction tab's mark panel.
      tela->Panel1->hide();
      break;
  }
  return tela;
}

}  // namespace murav
