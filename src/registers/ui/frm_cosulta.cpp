/*
 * A lookup dialog that runs a statement built from the caller's filtro and campo and the typed
 * text on its own dataset cds. It lists the rows and accepts on OK or on a double-click. pesquisa
 * rebuilds and reopens cds on each search. dimensionarGrid spreads the grid's width over the
 * columns by title width and text field size, and runs again after every resize and every search.
 */
#include "registers/ui/frm_cosulta.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/widgets/column_fit.h"
#include "registers/acerto.h"
#include "registers/ui/register_widgets.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {

TfrmCosulta::TfrmCosulta(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      cds(QStringLiteral("cds")),
      ED(new QLineEdit(this)),
      btnPesquisar(new QPushButton(QStringLiteral("Pesquisar"), this)),
      DBGrid1(new QTableView(this)),
      btnOK(new QPushButton(QStringLiteral("&OK"), this)),
      btnVoltar(new QPushButton(QStringLiteral("&Voltar"), this)),
      model_(new db::DataSetTableModel(&cds, this)) {
  ED->setObjectName(QStringLiteral("ED"));
  btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
  // With autoDefault off, no button becomes the dialog's default, so Enter in ED only searches and
  // does not also press OK.
  for (QPushButton* b : {btnPesquisar, btnOK, btnVoltar}) b->setAutoDefault(false);
  // Without dm, no runner is set for cds.
  if (dm) cds.setRunner(&dm->Conexao);

  preparaGradeLista(DBGrid1, model_, coresRegistro());
  // The last column is not stretched, so the widths from dimensionarGrid are kept as computed.
  DBGrid1->horizontalHeader()->setStretchLastSection(false);
  // This list shares its width out by the fields' sizes (dimensionarGrid), not by its rows.
  widgets::keepColumnWidths(DBGrid1);

  auto* topo = new QHBoxLayout;
  topo->addWidget(ED, 1);
  topo->addWidget(btnPesquisar);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnOK);
  botoes->addWidget(btnVoltar);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(topo);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(botoes);

  connect(btnPesquisar, &QPushButton::clicked, this, &TfrmCosulta::pesquisa);
  connect(ED, &QLineEdit::returnPressed, this, &TfrmCosulta::pesquisa);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
  // A double-click acts like clicking OK, so the caller reads cds's current row.
  connect(DBGrid1, &QTableView::doubleClicked, btnOK, &QPushButton::click);
  resize(640, 420);
}

TfrmCosulta::~TfrmCosulta() { cds.close(); }

void TfrmCosulta::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a programmatic show runs the first search, which uses ED's current text.
  if (!event->spontaneous()) pesquisa();
}

void TfrmCosulta::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  dimensionarGrid();
}

void TfrmCosulta::pesquisa() {
  // The dataset is closed and its fields cleared before the new statement, so a different result
  // shape does not keep the old columns.
  cds.close();
  // The fields follow whatever the statement returns.
  cds.clearFields();
  const registers::ConsultaSql consulta = registers::consultaComPesquisa(filtro, campo, ED->text());
  cds.setCommandText(consulta.sql);
  cds.params() = consulta.params;
  cds.open();
  model_->refreshColumns();
  dimensionarGrid();
}

void TfrmCosulta::dimensionarGrid() {
  // Before the first search, or after one that failed to open, there are no fields to size.
  if (!cds.active()) return;
  const QFontMetrics fm(DBGrid1->font());
  QList<registers::ColunaDimensionada> colunas;
  for (int c = 0; c < model_->columnCount(); ++c) {
    const db::Field& f = model_->columnField(c);
    const QString titulo = model_->headerData(c, Qt::Horizontal).toString();
    const bool texto = f.type() == FieldType::String;
    // Each column's title width gets one extra "A" of margin. Only string fields pass their
    // declared size: a 40-character string column passes 40, and a numeric column passes 0.
    colunas.append({fm.horizontalAdvance(titulo + QStringLiteral("A")), texto ? f.size() : 0});
  }
  const QList<int> larguras = registers::DimensionarGrid(
      colunas, {DBGrid1->viewport()->width(), DBGrid1->width(), fm.horizontalAdvance(QStringLiteral("AAAAAA")),
                DBGrid1->showGrid(), false});
  // Every computed width is raised to at least 8 pixels, so no column collapses out of reach.
  for (int c = 0; c < larguras.size(); ++c) DBGrid1->setColumnWidth(c, std::max(larguras[c], 8));
}

}  // namespace murav
