/*
 * A dialog for editing each entity's SAGRES code. The constructor labels the fields of
 * EntidadesSagres::cdsEntidade, builds an editable grid over it with a delegate that marks
 * entities that have no code, and lays out the panel, grid, note and buttons. The data is opened
 * only on the first show, after which the columns are sized and the window is fitted to the list.
 * OK first commits the cell being edited and then calls salva; Voltar rejects the dialog.
 */
#include "registers/ui/sagre_entidade.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/grid_editing.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/register_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// Alternating rows; an entity without a code has its code cell in light red, or pure red
// on the selected row, so that the entities still to be coded stand out.
class EntidadeDelegate : public CelulaColoridaDelegate {
 public:
  EntidadeDelegate(db::DataSetTableModel* modelo, QObject* parent)
      : CelulaColoridaDelegate(parent), modelo_(modelo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The code column is found by field name rather than position. Emptiness is read from the
    // dataset's raw value: only a null counts, so a code stored as 0 is not highlighted.
    const db::Field& campo = modelo_->columnField(index.column());
    const bool codigo = campo.name() == u"CODAUDESP";
    const bool vazio = codigo && modelo_->dataSet()->valueAt(index.row(), campo.index()).isNull();
    // The focused cell counts as highlighted as well as the selected row.
    const bool destacada = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    // Even rows get the darker colour. These values match coresRegistro's two row colours and its
    // orange for the chosen row.
    QColor fundo = index.row() % 2 == 0 ? QColor(218, 218, 197) : QColor(249, 249, 247);
    if (vazio) fundo = QColor(255, 128, 128);
    // Highlighting overrides the empty-code colour: a selected cell with no code is pure red, and
    // any other selected cell is orange.
    if (destacada) fundo = vazio ? QColor(255, 0, 0) : QColor(255, 182, 108);
    pintaCelula(painter, option, index, fundo);
  }

 private:
  db::DataSetTableModel* modelo_;
};

}  // namespace

TFSagreEntidade::TFSagreEntidade(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pNome(painelTitulo(QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SAGRES"), this)),
      DBGrid1(new QTableView(this)),
      lblObs(new QLabel(this)),
      BitOK(botaoRegistro("BitOK", QStringLiteral("&OK"), this)),
      BitVoltar(botaoRegistro("BitVoltar", QStringLiteral("&Voltar"), this)),
      dados_(std::make_unique<registers::EntidadesSagres>(dm->Conexao)) {
  setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (DORV - SAGRES)"));
  pNome->setObjectName(QStringLiteral("pNome"));

  // These display labels become the grid's column titles through the model.
  db::ClientDataSet& cds = dados_->cdsEntidade;
  cds.fieldByName(u"EMPRESA").setDisplayLabel(QStringLiteral("Empresa"));
  cds.fieldByName(u"NOME").setDisplayLabel(QStringLiteral("Descrição da Unidade"));
  cds.fieldByName(u"CODAUDESP").setDisplayLabel(QStringLiteral("Código SAGRES"));
  auto* modelo = new db::DataSetTableModel(&cds, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // The grid is editable by double-click, by typing, or by the edit key, so preparaGradeRegistro
  // also hooks the warnings for refused values.
  preparaGradeRegistro(DBGrid1, modelo,
                       QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::EditKeyPressed);
  // The last column does not stretch; showEvent stretches column 1 instead, so the description
  // takes the spare width.
  DBGrid1->horizontalHeader()->setStretchLastSection(false);
  DBGrid1->setItemDelegate(new EntidadeDelegate(modelo, DBGrid1));
  ligaCursorGrade(DBGrid1, modelo);
  ordenaPorTitulo(DBGrid1, modelo);

  lblObs->setObjectName(QStringLiteral("lblObs"));
  // The text is written with \r, and each \r is replaced by \n so the QLabel breaks the lines.
  lblObs->setText(QStringLiteral(
      "Ficam obrigados ao envio de remessa de dados e informações individualizados:\r\r    Prefeituras; \r    "
      "Câmaras municipais; \r    Entidades vinculadas ao regime próprio de previdência social – RPPS,\r\rAs "
      "outras entidades devem usar o mesmo Código SAGRES da Prefeitura")
                      .replace(u'\r', u'\n'));

  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(BitOK);
  botoes->addWidget(BitVoltar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pNome);
  layout->addWidget(DBGrid1, 1);
  layout->addWidget(lblObs);
  layout->addLayout(botoes);

  connect(BitOK, &QPushButton::clicked, this, [this] {
    // The open editor's text is committed to the dataset before salva, so the code still being
    // typed is saved with the rest.
    confirmaCelulaEmEdicao(DBGrid1);
    dados_->salva();
  });
  connect(BitVoltar, &QPushButton::clicked, this, &QDialog::reject);
  // The starting size; ajustaJanelaALista later only widens or heightens it, within the screen.
  resize(720, 520);
}

TFSagreEntidade::~TFSagreEntidade() = default;

void TFSagreEntidade::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Because of mostrada_, hiding and showing the dialog again neither reopens the data nor resizes
  // it.
  if (mostrada_) return;
  mostrada_ = true;
  // The data is opened before the sizing below, so column widths and the window size are based on
  // the loaded rows.
  dados_->abre();
  DBGrid1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  DBGrid1->resizeColumnToContents(0);
  DBGrid1->resizeColumnToContents(2);
  // This runs after the data is loaded and the columns are sized, which is the order
  // ajustaJanelaALista needs.
  ajustaJanelaALista(this, DBGrid1);
  DBGrid1->setFocus();
}

}  // namespace murav
