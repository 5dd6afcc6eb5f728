/*
 * Provides a base dialog, TfrmListaReferencia, for lists whose rows get a SAGRES export reference,
 * and three screens built on it: bank accounts, suppliers and chart accounts. The base owns an
 * AcertoLista of the given kind, its grid and model, and the footer. Each subclass hands the base
 * its own reference widget and adds filters above the grid. Each subclass opens the list on its
 * first programmatic show, filters through lista(), and implements alteraTodasComReferencia for
 * "Alterar Todas". Saving goes through lista_->salva, and leaving through Voltar, Escape or close
 * calls lista_->volta.
 */
#include "registers/ui/frm_lista_referencia.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/grid_editing.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/help_file.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/acerto.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/register_widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// Alternate rows, a row without a reference in light red until one is set, the selected
// row in orange; black text.
class ReferenciaDelegate : public CelulaColoridaDelegate {
 public:
  // Holds a reference to the list, which the dialog owns and which outlives the grid's delegate.
  ReferenciaDelegate(registers::AcertoLista& lista, QObject* parent) : CelulaColoridaDelegate(parent), lista_(lista) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The checks are applied in order and later ones win: row shade first, then light red for a
    // row without a reference, then orange when selected or focused. For example, an even row
    // without a reference that is selected paints orange.
    QColor fundo = index.row() % 2 == 0 ? QColor(218, 218, 197) : QColor(249, 249, 247);
    if (lista_.semReferencia(index.row())) fundo = QColor(255, 128, 128);
    if (option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) fundo = QColor(255, 182, 108);
    pintaCelula(painter, option, index, fundo);
  }

 private:
  registers::AcertoLista& lista_;
};

// The date field is created without a parent; the base constructor reparents it into the footer.
QLineEdit* campoData(const char* nome, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
  e->setMaximumWidth(110);
  return e;
}

QStringList referenciasDoExercicio() {
  // Without dm, the reference combo is left with no items.
  if (!dm) return {};
  return registers::referenciasDoAno(ExercicioDaEmpresa());
}

}  // namespace

// Blank text or text that does not match dd/MM/yyyy gives an invalid QDate; "05/03/2024" gives 5
// March 2024.
QDate dataDigitada(const QLineEdit* campo) {
  return QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

TfrmListaReferencia::TfrmListaReferencia(registers::ListaReferencia tipo, const QString& titulo, const QString& nota,
                                         QWidget* referencia, QWidget* parent)
    : QDialog(parent),
      DBGrid1(new QTableView(this)),
      lblNota(new QLabel(nota, this)),
      btnAlterarTodas(botaoRegistro("btnAlterarTodas", QStringLiteral("Alterar Todas"), this)),
      btnSalvar(botaoRegistro("btnSalvar", QStringLiteral("&Salvar"), this)),
      btnVoltar(botaoRegistro("btnVoltar", QStringLiteral("&Voltar"), this)),
      btnAjuda(botaoRegistro("btnAjuda", QStringLiteral("Ajuda"), this)),
      filtros_(new QHBoxLayout) {
  setWindowTitle(titulo);
  // The list reconnects on its first read, with the connection's before-connect steps.
  if (dm) dm->Conexao.disconnect();
  // The list is built on the connection just closed above, so its first read reconnects.
  lista_ = std::make_unique<registers::AcertoLista>(tipo, dm->Conexao);
  model_ = new db::DataSetTableModel(&lista_->cds, this);
  btnAjuda->setVisible(false);

  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setModel(model_);
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGrid1->verticalHeader()->hide();
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  // The delegate is parented to the grid, and the grid to the dialog; lista_ is destroyed after
  // the widgets that paint from it.
  DBGrid1->setItemDelegate(new ReferenciaDelegate(*lista_, DBGrid1));
  DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
  ligaCursorGrade(DBGrid1, model_);
  avisaValoresRecusados(model_);
  // The subclass's reference widget becomes a child here, which is what lets the subclass
  // constructors find it with findChild or findChildren.
  referencia->setParent(this);

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), this));
  rodape->addWidget(referencia);
  rodape->addWidget(lblNota, 1);
  rodape->addWidget(btnAlterarTodas);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(btnAjuda);
  botoes->addStretch();
  botoes->addWidget(btnSalvar);
  botoes->addWidget(btnVoltar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filtros_);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(rodape);
  layout->addLayout(botoes);

  connect(btnAlterarTodas, &QPushButton::clicked, this, &TfrmListaReferencia::alterarTodas);
  connect(btnSalvar, &QPushButton::clicked, this, &TfrmListaReferencia::salvar);
  connect(btnVoltar, &QPushButton::clicked, this, &TfrmListaReferencia::voltar);
  resize(900, 560);
}

TfrmListaReferencia::~TfrmListaReferencia() = default;

void TfrmListaReferencia::refreshGrid() {
  model_->refreshColumns();
  DBGrid1->resizeColumnsToContents();
  // The stretch is set again after resizing to contents, so the last column still takes the
  // remaining width.
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  ajustaJanelaALista(this, DBGrid1);
}

void TfrmListaReferencia::alterarTodas() {
  // The result is ignored. On failure, the subclass has already focused its reference field.
  alteraTodasComReferencia();
  // Repaints the rows so the delegate's light-red marking follows the references just set.
  DBGrid1->viewport()->update();
}

void TfrmListaReferencia::salvar() {
  // The grid's cell in edit is confirmed before the list saves, so the save includes it.
  confirmaCelulaEmEdicao(DBGrid1);
  lista_->salva();
}

void TfrmListaReferencia::voltar() { reject(); }

void TfrmListaReferencia::reject() {
  // Voltar and Escape both end here.
  lista_->volta();
  QDialog::reject();
}

void TfrmListaReferencia::closeEvent(QCloseEvent* event) {
  lista_->volta();
  QDialog::closeEvent(event);
}

// ---- bank accounts

TfrmContaCorrentePI::TfrmContaCorrentePI(QWidget* parent)
    : TfrmListaReferencia(registers::ListaReferencia::ContasCorrentes,
                          QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"),
                          QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\nDeseja que Conta seja "
                                         "Exportada para o SAGRES."),
                          campoData("edData", nullptr), parent),
      cbEntidade(new QComboBox(this)),
      btnAplicar(botaoRegistro("btnAplicar", QStringLiteral("Aplicar"), this)),
      edData(findChild<QLineEdit*>(QStringLiteral("edData"))) {
  // edData was found by object name in the initializer list; this works because the base, which
  // reparented it, is already built.
  cbEntidade->setObjectName(QStringLiteral("cbEntidade"));
  filtros()->addWidget(new QLabel(QStringLiteral("   Relação de Contas Corrente"), this), 1);
  filtros()->addWidget(new QLabel(QStringLiteral(" Selecione a Entidade "), this));
  filtros()->addWidget(cbEntidade);
  filtros()->addWidget(btnAplicar);
  connect(btnAplicar, &QPushButton::clicked, this, &TfrmContaCorrentePI::aplicar);
  // The help button stays hidden by the base constructor, but this connection still gives it a
  // topic.
  connect(btnAjuda, &QPushButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic130.htm")); });
}

void TfrmContaCorrentePI::showEvent(QShowEvent* event) {
  TfrmListaReferencia::showEvent(event);
  // Only a programmatic show fills the entity combo, selects its first item and opens the list, so
  // restoring a minimized window does not reload.
  if (event->spontaneous()) return;
  cbEntidade->clear();
  cbEntidade->addItems(lista().itensEntidade());
  cbEntidade->setCurrentIndex(0);
  lista().abre();
  refreshGrid();
}

void TfrmContaCorrentePI::aplicar() {
  // The grid is refreshed only when aplicaEntidade reports true.
  if (lista().aplicaEntidade(cbEntidade->currentText())) refreshGrid();
}

bool TfrmContaCorrentePI::alteraTodasComReferencia() {
  // An invalid date from dataDigitada is passed on to alteraTodas. On failure, focus returns to
  // the date field.
  if (lista().alteraTodas(dataDigitada(edData))) return true;
  edData->setFocus();
  return false;
}

// ---- suppliers

TfrmAcertaFornecedorPI::TfrmAcertaFornecedorPI(QWidget* parent)
    : TfrmListaReferencia(registers::ListaReferencia::Fornecedores,
                          QStringLiteral("Acerta de Forncedores para o  SAGRES"),
                          QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\nDeseja que o Fornecedor "
                                         "seja Exportada para o SAGRES."),
                          new QComboBox, parent),
      edNome(new QLineEdit(this)),
      edCPFCNPJ(new QLineEdit(this)),
      btnFiltrar(botaoRegistro("btnFiltrar", QStringLiteral("Filtrar"), this)),
      cbReferencia(nullptr) {
  // The combo passed to the base became a child there, and the first combo found is taken as the
  // reference field.
  for (QComboBox* c : findChildren<QComboBox*>())
    if (!cbReferencia) cbReferencia = c;
  cbReferencia->setObjectName(QStringLiteral("cbReferencia"));
  cbReferencia->setEditable(true);
  cbReferencia->setInsertPolicy(QComboBox::NoInsert);  // a typed reference is used, never added
  // Room for a reference ("12.2024") and for the names and tax ids typed to filter, whatever
  // the title beside them takes.
  cbReferencia->setMinimumContentsLength(9);
  cbReferencia->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  edNome->setObjectName(QStringLiteral("edNome"));
  edCPFCNPJ->setObjectName(QStringLiteral("edCPFCNPJ"));
  // Width for about 30 average characters of a supplier name.
  edNome->setMinimumWidth(edNome->fontMetrics().averageCharWidth() * 30);
  // Width for a 14-digit CNPJ plus a 16-pixel margin.
  edCPFCNPJ->setMinimumWidth(edCPFCNPJ->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 16);
  auto* tituloLista =
      new QLabel(QStringLiteral("Relação de Fornecedores e suas Referências de Envio para o SAGRES"), this);
  tituloLista->setWordWrap(true);  // the long title gives way to the fields beside it
  filtros()->addWidget(tituloLista, 1);
  filtros()->addWidget(new QLabel(QStringLiteral(" Nome do Fornecedor "), this));
  filtros()->addWidget(edNome);
  filtros()->addWidget(new QLabel(QStringLiteral(" CPF/CNPJ (só os números) "), this));
  filtros()->addWidget(edCPFCNPJ);
  filtros()->addWidget(btnFiltrar);
  connect(btnFiltrar, &QPushButton::clicked, this, &TfrmAcertaFornecedorPI::filtrar);
  connect(edNome, &QLineEdit::returnPressed, this, &TfrmAcertaFornecedorPI::filtrar);
  connect(edCPFCNPJ, &QLineEdit::returnPressed, this, &TfrmAcertaFornecedorPI::filtrar);
}

void TfrmAcertaFornecedorPI::showEvent(QShowEvent* event) {
  TfrmListaReferencia::showEvent(event);
  if (event->spontaneous()) return;
  cbReferencia->clear();
  cbReferencia->addItems(referenciasDoExercicio());
  // No reference is preselected, so "Alterar Todas" sends the text the person typed or picked.
  cbReferencia->setCurrentIndex(-1);
  lista().abre();
  refreshGrid();
}

void TfrmAcertaFornecedorPI::filtrar() {
  // Both texts are passed as typed; blank values are handled inside filtraFornecedores.
  lista().filtraFornecedores(edCPFCNPJ->text(), edNome->text());
  refreshGrid();
}

bool TfrmAcertaFornecedorPI::alteraTodasComReferencia() {
  // A reference is typed or picked as text, for example "12.2024". On failure, focus returns to
  // the combo.
  if (lista().alteraTodas(cbReferencia->currentText())) return true;
  cbReferencia->setFocus();
  return false;
}

// ---- chart rows

TfrmContaContabilPI::TfrmContaContabilPI(QWidget* parent)
    : TfrmListaReferencia(registers::ListaReferencia::ContasContabeis,
                          QStringLiteral("Acerta Elenco Contábil para Exportar para o  SAGRES"),
                          QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\nDeseja que Conta seja "
                                         "Exportada para o SAGRES."),
                          campoData("edData", nullptr), parent),
      edConta(new QLineEdit(this)),
      edDataMaior(campoData("edDataMaior", this)),
      btnFiltrar(botaoRegistro("btnFiltrar", QStringLiteral("Filtrar"), this)),
      btnCorrigirDatas(botaoRegistro("btnCorrigirDatas", QStringLiteral("Corrigir Datas"), this)),
      edData(findChild<QLineEdit*>(QStringLiteral("edData"))) {
  edConta->setObjectName(QStringLiteral("edConta"));
  filtros()->addWidget(new QLabel(QStringLiteral("Elenco de Conta Contábil "), this));
  filtros()->addWidget(edConta);
  filtros()->addWidget(new QLabel(QStringLiteral("Data Maior que:"), this));
  filtros()->addWidget(edDataMaior);
  filtros()->addWidget(btnFiltrar);
  filtros()->addStretch();
  filtros()->addWidget(btnCorrigirDatas);
  connect(btnFiltrar, &QPushButton::clicked, this, &TfrmContaContabilPI::filtrar);
  connect(edConta, &QLineEdit::returnPressed, this, &TfrmContaContabilPI::filtrar);
  connect(btnCorrigirDatas, &QPushButton::clicked, this, &TfrmContaContabilPI::corrigirDatas);
  connect(btnAjuda, &QPushButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic120.htm")); });
}

void TfrmContaContabilPI::showEvent(QShowEvent* event) {
  TfrmListaReferencia::showEvent(event);
  if (event->spontaneous()) return;
  lista().abre();
  refreshGrid();
}

void TfrmContaContabilPI::filtrar() {
  // A blank or malformed "Data Maior que" gives an invalid QDate, which is passed to filtraContas
  // as is.
  lista().filtraContas(edConta->text(), dataDigitada(edDataMaior));
  refreshGrid();
}

void TfrmContaContabilPI::corrigirDatas() {
  // The grid is refreshed afterwards, so the corrected dates are shown.
  lista().corrigeDatas();
  refreshGrid();
}

bool TfrmContaContabilPI::alteraTodasComReferencia() {
  // This is the same date path as the bank-account screen: an invalid date goes on to alteraTodas,
  // and on failure focus returns to edData.
  if (lista().alteraTodas(dataDigitada(edData))) return true;
  edData->setFocus();
  return false;
}

}  // namespace murav
