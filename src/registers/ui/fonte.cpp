/*
 * Edits the court code of each funding source in one grid. The constructor labels the fields of
 * FontesRecurso's cdsFonte and wraps it in an editable DataSetTableModel, and the first showEvent
 * opens the data. F2, caught by the dialog's event filter on the grid, runs pickFonte, and its
 * choice goes into the current row through aplicaCodigo. "&OK" pushes any open cell edit into the
 * dataset and then saves, while "&Voltar" only rejects.
 */
#include "registers/ui/fonte.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/grid_editing.h"
#include "core/dialogs/grid_style.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/lfonte.h"
#include "registers/ui/register_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// The program's grid colours, with the source's own code centred.
class FonteDelegate : public GridDelegate {
 public:
  using GridDelegate::GridDelegate;

 protected:
  // Column index 1 is centred by position, so a change in the model's column order changes which
  // column is centred.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    GridDelegate::initStyleOption(option, index);
    if (index.column() == 1) option->displayAlignment = Qt::AlignCenter;
  }
};

}  // namespace

TFFonte::TFFonte(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      pNome(painelTitulo(QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SAGRES"), this)),
      DBGrid1(new QTableView(this)),
      BitOK(botaoRegistro("BitOK", QStringLiteral("&OK"), this)),
      BitVoltar(botaoRegistro("BitVoltar", QStringLiteral("&Voltar"), this)),
      dados_(std::make_unique<registers::FontesRecurso>(dm->Conexao)) {
  setWindowTitle(QStringLiteral("(DORV - SAGRES) Fonte de Recurso"));
  pNome->setObjectName(QStringLiteral("pNome"));

  db::ClientDataSet& cds = dados_->cdsFonte;
  cds.fieldByName(u"FONCODIGOTCE").setDisplayLabel(QStringLiteral("Código do TCE"));
  cds.fieldByName(u"FONCODIGO").setDisplayLabel(QStringLiteral("Código"));
  cds.fieldByName(u"FONCODIGODESC").setDisplayLabel(QStringLiteral("  Descrição"));
  auto* modelo = new db::DataSetTableModel(&cds, this);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  // Double-click or any key starts editing, so typing over a selected cell writes the court code
  // directly.
  preparaGradeRegistro(DBGrid1, modelo, QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
  DBGrid1->setItemDelegate(new FonteDelegate(DBGrid1));
  // The filter sees keys before the grid does, which is how F2 reaches pickFonte.
  DBGrid1->installEventFilter(this);
  ligaCursorGrade(DBGrid1, modelo);
  ordenaPorTitulo(DBGrid1, modelo);

  auto* nota = new QLabel(QStringLiteral("Preencha a Coluna \"Código do TCE\""), this);
  auto* dica = new QLabel(QStringLiteral("F2 - Localizar o Código da Fonte de Recurso"), this);
  auto* rodape = new QHBoxLayout;
  rodape->addWidget(dica);
  rodape->addStretch();
  rodape->addWidget(BitOK);
  rodape->addWidget(BitVoltar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pNome);
  layout->addWidget(nota);
  layout->addWidget(DBGrid1, 1);
  layout->addLayout(rodape);

  // The cell editor is committed first; without it a code still being typed would not reach salva.
  connect(BitOK, &QPushButton::clicked, this, [this] {
    confirmaCelulaEmEdicao(DBGrid1);
    dados_->salva();
  });
  connect(BitVoltar, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 520);
}

TFFonte::~TFFonte() = default;

void TFFonte::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Data is opened and columns sized on the first show only, and later shows leave the grid as the
  // user left it. Sizing comes after abre because it measures the loaded rows.
  if (mostrada_) return;
  mostrada_ = true;
  dados_->abre();
  DBGrid1->resizeColumnToContents(0);
  DBGrid1->resizeColumnToContents(1);
  ajustaJanelaALista(this, DBGrid1);
  DBGrid1->setFocus();
}

void TFFonte::pickFonte() {
  db::ClientDataSet& cds = dados_->cdsFonte;
  TFLFonte picker(this);
  // The picker's caption shows the current row's code and description only when the dataset is
  // open and has rows.
  if (cds.active() && !cds.isEmpty())
    picker.lblFONTE->setText(cds.fieldByName(u"FONCODIGO").asString() + QStringLiteral(" - ") +
                             cds.fieldByName(u"FONCODIGODESC").asString());
  // Cancel, or a closed or empty picker dataset, leaves the row untouched; otherwise the chosen
  // CODIGO, trimmed, is applied.
  if (AbreFormComFundo(&picker) != mrOk || !picker.cdsXML.active() || picker.cdsXML.isEmpty()) return;
  dados_->aplicaCodigo(picker.cdsXML.fieldByName(u"CODIGO").asString().trimmed());
}

bool TFFonte::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    pickFonte();
    // Returning true consumes F2, so the grid never acts on it too.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace murav
