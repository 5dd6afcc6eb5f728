/*
 * Builds a dialog with two tabs, one for bids and one for contracts. Each tab has search fields
 * above a read-only grid, and the grids show the LICON data module's cdsLic and cdsContratos
 * datasets. The constructor opens the module's tables first, wraps both datasets in read-only
 * table models, and sets the columns through titulos; only then does it build the widgets. Each
 * Pesquisar button passes its tab's field texts to the module's search. Each grid's Desbloquear
 * action calls the module's release for that list. A failed release shows the module's MsgErro,
 * and after every attempt the column setup is applied again.
 */
#include "exports/licon/ui/frm_selecao_licit.h"

#include "core/dialogs/focus_keys.h"
#include "core/dialogs/lookups/grid_sort.h"
#include "core/program/person.h"
#include "exports/licon/dm_licon.h"
#include "platform/db/dataset/dataset_table_model.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QIdentityProxyModel>
#include <QStyle>
#include <QVBoxLayout>

namespace murav {

namespace {

// Makes a named line edit. An empty mascara leaves it without an input mask, so it takes free
// text.
QLineEdit* campo(QWidget* pai, const char* nome, const QString& mascara = {}) {
  auto* e = new QLineEdit(pai);
  e->setObjectName(QString::fromLatin1(nome));
  if (!mascara.isEmpty()) e->setInputMask(mascara);
  return e;
}

// The lists' colours: rows alternate two shades; a bid's text tells its situation (black
// while open, navy when closed, red when it ended otherwise), a contract's is navy; the
// "Status" cell of a sent row shows the sent mark instead of its letter.
class Cores : public QIdentityProxyModel {
 public:
  // The proxy shows the model's rows in the same order, so a view row number is also the dataset
  // row used by valor below. Its parent is the grid, so it is deleted with that grid.
  Cores(db::DataSetTableModel* fonte, bool licitacoes, QObject* pai) : QIdentityProxyModel(pai), fonte_(fonte), licitacoes_(licitacoes) {
    setSourceModel(fonte);
  }
  // Only the background, text colour, display and decoration roles are changed; every other role,
  // and the unmatched cases of these, come from the source model.
  QVariant data(const QModelIndex& index, int role) const override {
    // True only in the column bound to ENVIOU_TCE, whatever its letter case.
    const bool status = fonte_->columnField(index.column()).name().compare(QLatin1String("ENVIOU_TCE"), Qt::CaseInsensitive) == 0;
    const auto valor = [&](const char* campo) {
      const db::ClientDataSet* d = fonte_->dataSet();
      // The field is found among the dataset's own fields, not the model's columns. Hidden fields
      // are not model columns, so a field such as COMP can be read even though titulos never shows
      // it. A missing field gives -1, and then an empty string.
      const int coluna = d->findField(QString::fromLatin1(campo)) ? d->fieldNames().indexOf(d->findField(QString::fromLatin1(campo))->name()) : -1;
      return coluna < 0 ? QString() : d->valueAt(index.row(), coluna).asString().trimmed();
    };
    switch (role) {
      case Qt::BackgroundRole:
        // Even rows get the darker shade, so row 0 is (239,239,230) and row 1 is (247,247,239).
        return index.row() % 2 == 0 ? QColor(239, 239, 230) : QColor(247, 247, 239);
      case Qt::ForegroundRole: {
        if (!licitacoes_) return QColor(0, 0, 128);
        const QString comp = valor("COMP");
        // Any other COMP value, including an empty one or a missing field, falls through to red
        // unless it is exactly "3". For example, "4" is red and "3" is navy.
        if (comp == QLatin1String("0") || comp == QLatin1String("1") || comp == QLatin1String("2")) return QColor(Qt::black);
        return comp == QLatin1String("3") ? QColor(0, 0, 128) : QColor(255, 0, 0);
      }
      case Qt::DisplayRole:
        // A sent row's Status cell shows no text, only the icon from the decoration role below.
        // Unsent rows keep their letter.
        if (status && valor("ENVIOU_TCE") == QLatin1String("S")) return QString();
        break;
      case Qt::DecorationRole:
        if (status && valor("ENVIOU_TCE") == QLatin1String("S"))
          return QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        break;
      default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  db::DataSetTableModel* fonte_;
  bool licitacoes_;
};

// Builds a grid over a colouring proxy of modelo, with licitacoes choosing the bid colours over
// the contract ones.
QTableView* grade(QWidget* pai, const char* nome, db::DataSetTableModel* modelo, bool licitacoes) {
  auto* g = new QTableView(pai);
  g->setObjectName(QString::fromLatin1(nome));
  g->setModel(new Cores(modelo, licitacoes, g));
  QPalette cores = g->palette();
  cores.setColor(QPalette::Highlight, QColor(247, 222, 156));
  cores.setColor(QPalette::HighlightedText, Qt::black);
  g->setPalette(cores);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  // The grid's own actions become its pop-up menu, which is how each Desbloquear action is
  // reached.
  g->setContextMenuPolicy(Qt::ActionsContextMenu);
  // The view's own sorting is off; header ordering is set separately by ordenaPorTitulo.
  g->setSortingEnabled(false);
  return g;
}

}  // namespace

TFrmSelecaoLicit::TFrmSelecaoLicit(TdmLicon& licon, QWidget* parent) : QDialog(parent), licon_(licon) {
  setObjectName(QStringLiteral("FrmSelecaoLicit"));
  setWindowTitle(QStringLiteral("Liberar Licitação/Contrato"));
  resize(1000, 640);
  // The tables are opened before the models are built over cdsLic and cdsContratos.
  licon_.AbreTabela_SelecaoLicit();
  modeloLicitacao_ = new db::DataSetTableModel(&licon_.cdsLic, this);
  modeloLicitacao_->setReadOnly(true);
  modeloContrato_ = new db::DataSetTableModel(&licon_.cdsContratos, this);
  modeloContrato_->setReadOnly(true);
  // titulos must run after both models exist, because it ends by refreshing their columns.
  titulos();

  auto* coluna = new QVBoxLayout(this);
  paginas = new QTabWidget(this);
  coluna->addWidget(paginas, 1);

  auto* licitacao = new QWidget(paginas);
  auto* l = new QVBoxLayout(licitacao);
  auto* filtros = new QFormLayout;
  edCodTCE = campo(licitacao, "edCodTCE");
  DtEnvioDe = campo(licitacao, "DtEnvioDe", QStringLiteral("99/99/9999"));
  DtEnvioAte = campo(licitacao, "DtEnvioAte", QStringLiteral("99/99/9999"));
  edtlicitacao = campo(licitacao, "edtlicitacao", QStringLiteral("999999/99"));
  edAno = campo(licitacao, "edAno");
  cboModalidade = new QComboBox(licitacao);
  cboModalidade->setObjectName(QStringLiteral("cboModalidade"));
  cboModalidade->addItems({QStringLiteral("DISPENSA"), QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("MAT / SERV - TOMADA"),
                           QStringLiteral("MAT / SERV - CONCORRENCIA"), QStringLiteral("OBRA DISPENSA"), QStringLiteral("OBRA CONVITE"),
                           QStringLiteral("OBRA TOMADA"), QStringLiteral("OBRA CONCORRENCIA"), QStringLiteral("INEXIGIBILIDADE"),
                           QStringLiteral("LEILÃO"), QStringLiteral("CONCURSO"), QStringLiteral("PREGÃO PRESENCIAL"),
                           QStringLiteral("PREGÃO ELETRÔNICO"), QString()});
  // Both combos start on their blank last item, and currentText then passes an empty string to the
  // search.
  cboModalidade->setCurrentIndex(cboModalidade->count() - 1);
  edModalidade = campo(licitacao, "edModalidade");
  edProcAdm = campo(licitacao, "edProcAdm");
  MaskEdit1 = campo(licitacao, "MaskEdit1");
  edDesc = campo(licitacao, "edDesc");
  cboSituacao = new QComboBox(licitacao);
  cboSituacao->setObjectName(QStringLiteral("cboSituacao"));
  cboSituacao->addItems({QStringLiteral("ENCERRADA"), QStringLiteral("ANULADA"), QStringLiteral("DESERTA"),
                         QStringLiteral("FRACASSADA"), QStringLiteral("REVOGADA"), QString()});
  cboSituacao->setCurrentIndex(cboSituacao->count() - 1);
  filtros->addRow(QStringLiteral("Cód. Licitação (TC)"), edCodTCE);
  filtros->addRow(QStringLiteral("Enviada de"), DtEnvioDe);
  filtros->addRow(QStringLiteral("até"), DtEnvioAte);
  filtros->addRow(QStringLiteral("Proc. Licitatório"), edtlicitacao);
  filtros->addRow(QStringLiteral("Ano"), edAno);
  filtros->addRow(QStringLiteral("Modalidade"), cboModalidade);
  filtros->addRow(QStringLiteral("Nº"), edModalidade);
  filtros->addRow(QStringLiteral("Proc. Administrativo"), edProcAdm);
  filtros->addRow(QStringLiteral("Ano Proc. Adm."), MaskEdit1);
  filtros->addRow(QStringLiteral("Objeto"), edDesc);
  filtros->addRow(QStringLiteral("Situação"), cboSituacao);
  l->addLayout(filtros);
  auto* pesquisa = new QPushButton(QStringLiteral("&Pesquisar"), licitacao);
  l->addWidget(pesquisa, 0, Qt::AlignLeft);
  // The object names are set on the views through grade; the models they show are the proxies, not
  // modeloLicitacao_ directly.
  gridLicitacao = grade(licitacao, "DBGrid1", modeloLicitacao_, true);
  auto* liberaLicitacao = new QAction(QStringLiteral("Desbloquear"), gridLicitacao);
  gridLicitacao->addAction(liberaLicitacao);
  l->addWidget(gridLicitacao, 1);
  paginas->addTab(licitacao, QStringLiteral("Licitação"));

  auto* contrato = new QWidget(paginas);
  auto* c = new QVBoxLayout(contrato);
  auto* filtrosContrato = new QFormLayout;
  edContrato = campo(contrato, "edContrato");
  DtEnvioDe1 = campo(contrato, "DtEnvioDe1", QStringLiteral("99/99/9999"));
  DtEnvioAte1 = campo(contrato, "DtEnvioAte1", QStringLiteral("99/99/9999"));
  MaskEdit4 = campo(contrato, "MaskEdit4", QStringLiteral("999999/99"));
  MaskEdit9 = campo(contrato, "MaskEdit9");
  filtrosContrato->addRow(QStringLiteral("Contrato"), edContrato);
  filtrosContrato->addRow(QStringLiteral("Enviado de"), DtEnvioDe1);
  filtrosContrato->addRow(QStringLiteral("até"), DtEnvioAte1);
  filtrosContrato->addRow(QStringLiteral("Proc. Licitatório"), MaskEdit4);
  filtrosContrato->addRow(QStringLiteral("Descrição"), MaskEdit9);
  c->addLayout(filtrosContrato);
  auto* pesquisaContrato = new QPushButton(QStringLiteral("&Pesquisar"), contrato);
  c->addWidget(pesquisaContrato, 0, Qt::AlignLeft);
  gridContrato = grade(contrato, "DBGrid2", modeloContrato_, false);
  auto* liberaContrato = new QAction(QStringLiteral("Desbloquear"), gridContrato);
  gridContrato->addAction(liberaContrato);
  c->addWidget(gridContrato, 1);
  paginas->addTab(contrato, QStringLiteral("Contrato"));

  ordenaPorTitulo(gridLicitacao, modeloLicitacao_);
  ordenaPorTitulo(gridContrato, modeloContrato_);
  // Enter and the arrows walk the search fields; a combo keeps its arrows for its rows.
  for (QWidget* w : std::initializer_list<QWidget*>{edCodTCE, DtEnvioDe, DtEnvioAte, edtlicitacao, edAno, cboModalidade,
                                                   edModalidade, edProcAdm, MaskEdit1, edDesc, cboSituacao, edContrato,
                                                   DtEnvioDe1, DtEnvioAte1, MaskEdit4, MaskEdit9})
    w->installEventFilter(this);

  auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
  coluna->addWidget(fechar, 0, Qt::AlignRight);

  connect(pesquisa, &QPushButton::clicked, this, &TFrmSelecaoLicit::pesquisaLicitacaoClick);
  connect(pesquisaContrato, &QPushButton::clicked, this, &TFrmSelecaoLicit::pesquisaContratoClick);
  connect(liberaLicitacao, &QAction::triggered, this, &TFrmSelecaoLicit::desbloqueiaLicitacaoClick);
  connect(liberaContrato, &QAction::triggered, this, &TFrmSelecaoLicit::desbloqueiaContratoClick);
  // Fechar closes the dialog as accepted; there is no separate reject button.
  connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
  // Process and contract fields take their full form when left.
  const QString exercicio = TdmLicon::exercicio();
  const auto formataAoSair = [this, exercicio](QLineEdit* campo, QString (*formata)(const QString&, const QString&)) {
    // On leaving the field, its text is replaced by the formatter's result from the current text
    // and the captured exercise.
    connect(campo, &QLineEdit::editingFinished, this, [campo, formata, exercicio] {
      campo->setText(formata(campo->text(), exercicio));
    });
  };
  formataAoSair(edtlicitacao, &TdmLicon::formataProcesso);
  formataAoSair(MaskEdit4, &TdmLicon::formataProcesso);
  formataAoSair(edContrato, &TdmLicon::formataContrato);
}

// Only fields this dialog registered reach here. passoDoFoco gets false for combos, so their arrow
// keys stay with the combo.
bool TFrmSelecaoLicit::eventFilter(QObject* objeto, QEvent* evento) {
  const int passo = passoDoFoco(evento, !qobject_cast<QComboBox*>(objeto));
  // A zero step means the key is not a focus move, so the event goes on normally.
  if (passo == 0) return QDialog::eventFilter(objeto, evento);
  // A positive step moves to the next widget and a negative one to the previous. The event is then
  // consumed, so the field never sees the key.
  focusNextPrevChild(passo > 0);
  return true;
}

void TFrmSelecaoLicit::titulos() {
  // Pairs of a dataset field name and the column title shown for it.
  const QList<std::pair<const char*, const char*>> licitacao = {
      {"ENVIOU_TCE", "Status"}, {"DTENVIO_TCE", "Dt.Envio"}, {"CODTCE", "Cód. Licitação (TC)"},
      {"PROCLIC", "Proc. Licitatório"}, {"EMPRESA", "Ent."}, {"LICIT", "Modalidade"}, {"NUMPRO", "Nº"},
      {"SITUACAO", "Situação"}, {"VALORCOT", "Total Cotado (Valor Previsto)"}, {"VALORLIC", "Total da Licitação"},
      {"DISCR", "Objeto"}, {"DATAE", "Dt. Edital / Ratificação"}, {"HORABE", "Hr. Edital / Ratificação"},
      {"DTREAL", "Dt.Realização"}, {"HORREAL", "Hr.Realiz."}, {"TIPOLIC", "Tipo"}, {"DTENC", "Dt. Encerramento"},
      {"HORENC", "Hr. Encerramento"}, {"REGPRECO", "Reg. Preço"}, {"DTPRAZO", "Prazo de Validade"},
      {"CONTROLE_ATA_RP", "Nº Controle Ata Reg. Preço"}, {"DESC_CHAMADAPUB", "Chamamento Público"},
      {"DESC_CARONA", "Carona"}, {"NOME_ORGAO_CARONA_RP", "Nome do Órgão Detentor (Carona)"},
      {"DTAUTORIZA_CARONA_RP", "Data da Autorização (Carona)"}};
  const QList<std::pair<const char*, const char*>> contrato = {
      {"ENVIOU_TCE", "Status"}, {"DTENVIO_TCE", "Dt.Envio"}, {"CODIGO", "Contrato"}, {"PROCLIC", "Proc. Licitatório"},
      {"VALCON", "Valor Contrato"}, {"ADITADO", "Aditamento"}, {"EMPENHADO", "Empenhado (Exercicio)"},
      {"EMPENHADOANT", "Empenhado (Exercicio Ant)"}, {"LIQUIDADO", "Liquidado (Exercicio)"},
      {"LIQUIDADOANT", "Liquidado (Exercicio Ant)"}, {"SALDOEMPENHAR", "Saldo a Empenhar"},
      {"SALDOLIQUIDAR", "Saldo a Liquidar"}, {"OBJETO", "Descrição"}};
  const auto aplica = [](db::ClientDataSet& lista, const QList<std::pair<const char*, const char*>>& colunas) {
    // Every field is hidden first. Only the listed fields that the dataset actually has become
    // visible, each with its title. A name the dataset lacks is skipped without error.
    for (int i = 0; i < lista.fieldCount(); ++i) lista.field(i).setVisible(false);
    for (const auto& [campo, titulo] : colunas)
      if (db::Field* f = lista.findField(QString::fromLatin1(campo))) {
        f->setVisible(true);
        f->setDisplayLabel(QString::fromUtf8(titulo));
      }
  };
  aplica(licon_.cdsLic, licitacao);
  aplica(licon_.cdsContratos, contrato);
  // The contract amounts get a numeric display format with two decimals and a leading minus for
  // negatives. The bid amounts keep their default format.
  for (const char* valor : {"VALCON", "EMPENHADO", "EMPENHADOANT", "LIQUIDADO", "LIQUIDADOANT", "ADITADO", "SALDOEMPENHAR",
                            "SALDOLIQUIDAR"})
    if (db::Field* f = licon_.cdsContratos.findField(QString::fromLatin1(valor)))
      f->setDisplayFormat(QStringLiteral("#,#0.00;-#,#0.00"));
  // The models rebuild their columns so the new visibility and titles show in the grids.
  modeloLicitacao_->refreshColumns();
  modeloContrato_->refreshColumns();
}

void TFrmSelecaoLicit::pesquisaLicitacaoClick() {
  // Masked fields pass their text as QLineEdit::text() gives it, which keeps the mask's
  // separators. The combos pass their visible text.
  licon_.pesquisa_licitacao(edCodTCE->text(), DtEnvioDe->text(), DtEnvioAte->text(), edtlicitacao->text(), edAno->text(),
                            cboModalidade->currentText(), edModalidade->text(), edProcAdm->text(), MaskEdit1->text(),
                            edDesc->text(), cboSituacao->currentText());
}

void TFrmSelecaoLicit::pesquisaContratoClick() {
  licon_.pesquisa_contrato(edContrato->text(), DtEnvioDe1->text(), DtEnvioAte1->text(), MaskEdit4->text(), MaskEdit9->text());
}

void TFrmSelecaoLicit::desbloqueiaLicitacaoClick() {
  // An empty list does nothing: no release call and no column reset.
  if (licon_.cdsLic.isEmpty()) return;
  // A release that returns false shows the module's MsgErro under the title MURAV.
  if (!licon_.desbloqueiaLicitacao()) person().show(QStringLiteral("MURAV"), licon_.MsgErro, MessageIcon::None);
  // Titles, visibility and formats are set again after every release attempt, whether it succeeded
  // or not, and the columns are rebuilt.
  titulos();
}

void TFrmSelecaoLicit::desbloqueiaContratoClick() {
  // Same as the bid release, but on cdsContratos and the module's contract release.
  if (licon_.cdsContratos.isEmpty()) return;
  if (!licon_.desbloqueiaContrato()) person().show(QStringLiteral("MURAV"), licon_.MsgErro, MessageIcon::None);
  titulos();
}

}  // namespace murav
