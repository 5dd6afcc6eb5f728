/*
 * Edits one accounting entity's month of employer (CPP) and insured (CPS) contributions in two
 * grids. The grids are bound to dm's cdsMURAV_CPP and cdsMURAV_CPS datasets, which contribuicao_
 * also receives. The dialog switches between a choosing state (month, entity and Filtrar enabled)
 * and an editing state (grids and DELETAR enabled) through escolhendo. filtrar asks contribuicao_
 * to open the rows and, by the returned Filtro, either focuses the missing input or enters the
 * editing state. Salvar, Cancelar and a successful delete return to choosing; Voltar, Escape and
 * closing the window cancel.
 */
#include "registers/ui/frm_contr_prev.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/grid_editing.h"
#include "core/dialogs/grid_style.h"
#include "core/dialogs/lookups/pesquisa_empresa.h"
#include "core/program/person.h"
#include "core/util/text_routines.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/value/errors.h"
#include "registers/ui/grid_cursor.h"
#include "registers/ui/register_widgets.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {
namespace {

// Editing starts on any typed key as well as on double-click, F2 or clicking a selected cell. Tab
// moves between cells rather than leaving the grid.
QTableView* grade(const char* nome, db::DataSetTableModel* model, QWidget* parent) {
  auto* g = new QTableView(parent);
  g->setObjectName(QString::fromLatin1(nome));
  g->setModel(model);
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  g->setTabKeyNavigation(true);
  applyGridStyle(g, coresRegistro());
  ligaCursorGrade(g, model);
  avisaValoresRecusados(model);
  return g;
}

// The grid titles of the columns the person sees.
void titulos(db::ClientDataSet& d) {
  const struct {
    const char16_t* campo;
    const char* titulo;
  } t[] = {{u"TPREGIME", "Tipo"},
           {u"DESCREGIME", "Regime"},
           {u"TPFOLHA", "Tipo"},
           {u"DESCFOLHA", "Folha"},
           {u"VLBASECALC", "Base Calc."},
           {u"VLREMUN", "Vl. Remuneratório"},
           {u"VLDEVIDO", "Vl. Devido"},
           {u"VLCONTAB", "Vl. Contabilizado"},
           {u"VLBENEFICIO", "Vl. Benef. Direto"},
           {u"VLRECOLHIDO", "Vl. Recolhido"},
           {u"VLRECOLHIDO_MULTAS", "Valor Recol. Multas/Juros"},
           {u"VLRETIDO", "Vl. Retido"},
           {u"VLRECOPRIN", "Vl. Recol. Principal"},
           {u"VLRECOMTJUROS", "Vl. Recol. Multas/Juros"}};
  for (const auto& x : t)
    if (db::Field* f = d.findField(x.campo)) f->setDisplayLabel(QString::fromUtf8(x.titulo));
}

}  // namespace

TFrmContrPrev::TFrmContrPrev(QWidget* parent)
    : QDialog(parent),
      cbMes(new QComboBox(this)),
      edEntidade(new QLineEdit(this)),
      btnEntidade(botaoRegistro("btnEntidade", QStringLiteral("..."), this)),
      lblEntidade(new QLabel(this)),
      btnFiltrar(botaoRegistro("btnFiltrar", QStringLiteral("&Filtrar / Editar"), this)),
      btnDeletar(botaoRegistro("btnDeletar", QStringLiteral("&DELETAR"), this)),
      btnSalvar(botaoRegistro("btnSalvar", QStringLiteral("&Salvar"), this)),
      btnCancelar(botaoRegistro("btnCancelar", QStringLiteral("&Cancelar"), this)),
      btnVoltar(botaoRegistro("btnVoltar", QStringLiteral("&Voltar"), this)),
      contribuicao_(dm->cdsMURAV_CPP, dm->cdsMURAV_CPS, dm->Conexao),
      modelCpp_(new db::DataSetTableModel(&dm->cdsMURAV_CPP, this)),
      modelCps_(new db::DataSetTableModel(&dm->cdsMURAV_CPS, this)) {
  setWindowTitle(QStringLiteral("Cadastro de Contribuição Previdenciaria Patronal e  Segurado"));
  gridPatronal = grade("gridPatronal", modelCpp_, this);
  gridSegurado = grade("gridSegurado", modelCps_, this);
  cbMes->setObjectName(QStringLiteral("cbMes"));
  cbMes->addItems(registers::mesesContribuicao());
  // The combo is editable only so the prompt text can be shown. With the line edit read-only, the
  // person can only pick a listed month.
  cbMes->setEditable(true);
  cbMes->setInsertPolicy(QComboBox::NoInsert);  // Enter on " <Escolha o Mês>" adds no item
  // Index -1 with the prompt as edit text means no month is chosen; filtrar reads -1 as an empty
  // month.
  cbMes->setCurrentIndex(-1);
  cbMes->setEditText(QStringLiteral(" <Escolha o Mês>"));
  cbMes->lineEdit()->setReadOnly(true);
  edEntidade->setObjectName(QStringLiteral("edEntidade"));
  lblEntidade->setObjectName(QStringLiteral("lblEntidade"));
  lblEntidade->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
  for (db::ClientDataSet* d : {&dm->cdsMURAV_CPP, &dm->cdsMURAV_CPS}) titulos(*d);

  auto* referencia = new QGroupBox(QStringLiteral(" Selecione a Referência "), this);
  (new QHBoxLayout(referencia))->addWidget(cbMes);
  auto* entidade = new QGroupBox(QStringLiteral(" Selecione a Entidade Contábil: "), this);
  auto* el = new QHBoxLayout(entidade);
  el->addWidget(edEntidade);
  el->addWidget(btnEntidade);
  el->addWidget(lblEntidade, 1);
  auto* barra = new QHBoxLayout;
  barra->addWidget(referencia);
  barra->addWidget(entidade, 1);
  barra->addWidget(btnFiltrar);
  barra->addStretch();
  barra->addWidget(btnDeletar);

  const auto painel = [this](const QString& texto) {
    auto* l = new QLabel(texto, this);
    l->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; background: #2f4f6f; color: white; padding: 3px; }"));
    return l;
  };
  auto* baixo = new QHBoxLayout;
  baixo->addStretch();
  for (QPushButton* b : {btnSalvar, btnCancelar, btnVoltar}) baixo->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(barra);
  layout->addWidget(painel(QStringLiteral("Cadastro de Contribuição Previdenciaria Patronal ")));
  layout->addWidget(gridPatronal, 1);
  layout->addWidget(painel(QStringLiteral("Cadastro de Contribuição Previdenciaria Segurado")));
  layout->addWidget(gridSegurado, 1);
  layout->addLayout(baixo);

  connect(btnFiltrar, &QPushButton::clicked, this, &TFrmContrPrev::filtrar);
  connect(btnSalvar, &QPushButton::clicked, this, &TFrmContrPrev::salvar);
  connect(btnCancelar, &QPushButton::clicked, this, &TFrmContrPrev::cancelar);
  connect(btnDeletar, &QPushButton::clicked, this, &TFrmContrPrev::deletar);
  connect(btnVoltar, &QPushButton::clicked, this, &TFrmContrPrev::reject);
  connect(btnEntidade, &QPushButton::clicked, this, &TFrmContrPrev::pesquisaEntidade);
  connect(edEntidade, &QLineEdit::editingFinished, this, &TFrmContrPrev::saiuEntidade);
  // Starts in the choosing state, with the grids and DELETAR disabled.
  escolhendo(true);
  resize(1000, 620);
}

TFrmContrPrev::~TFrmContrPrev() = default;

void TFrmContrPrev::escolhendo(bool sim) {
  for (QWidget* w : {static_cast<QWidget*>(cbMes), static_cast<QWidget*>(edEntidade),
                     static_cast<QWidget*>(btnEntidade), static_cast<QWidget*>(btnFiltrar)})
    w->setEnabled(sim);
  for (QWidget* w : {static_cast<QWidget*>(btnDeletar), static_cast<QWidget*>(gridPatronal),
                     static_cast<QWidget*>(gridSegurado)})
    w->setEnabled(!sim);
}

void TFrmContrPrev::saiuEntidade() {
  // editingFinished also fires when focus leaves the field; while editing, the field is disabled
  // and ignored.
  if (!edEntidade->isEnabled()) return;
  // A blank code clears the name. A known code shows its name, and an unknown one opens the entity
  // lookup.
  if (EstaEmBranco(edEntidade->text())) {
    lblEntidade->clear();
    return;
  }
  QString nome;
  if (contribuicao_.nomeEntidade(edEntidade->text(), nome))
    lblEntidade->setText(nome);
  else
    pesquisaEntidade();
}

void TFrmContrPrev::pesquisaEntidade() {
  escolheEntidadeDoBloco({nullptr, edEntidade, btnEntidade, lblEntidade});
}

void TFrmContrPrev::filtrar() {
  // The text of the combo is used only when an item is selected, so the " <Escolha o Mês>" prompt
  // is never passed as a month.
  const QString mes = cbMes->currentIndex() >= 0 ? cbMes->currentText() : QString();
  // Starts as SemLinhas, so if filtra throws, the error is shown and the state is left unchanged.
  registers::ContribuicaoPrevidencia::Filtro f = registers::ContribuicaoPrevidencia::Filtro::SemLinhas;
  try {
    f = contribuicao_.filtra(mes, edEntidade->text(), lblEntidade->text());
  } catch (const Error& e) {
    MostraErro(QStringLiteral("abrir as contribuições do mês"), e);
  }
  // The columns are refreshed in every case, because filtra may have reopened either dataset.
  modelCpp_->refreshColumns();
  modelCps_->refreshColumns();
  gridPatronal->resizeColumnsToContents();
  gridSegurado->resizeColumnsToContents();
  // The two lists share the window's width: the wider one sizes it.
  ajustaJanelaALista(this, gridPatronal);
  ajustaJanelaALista(this, gridSegurado);
  // SemMes and SemEntidade focus the input that is missing. SemLinhas stays in choosing. Only
  // Editando unlocks the grids.
  switch (f) {
    case registers::ContribuicaoPrevidencia::Filtro::SemMes:
      cbMes->setFocus();
      break;
    case registers::ContribuicaoPrevidencia::Filtro::SemEntidade:
      edEntidade->setFocus();
      break;
    case registers::ContribuicaoPrevidencia::Filtro::SemLinhas:
      break;
    case registers::ContribuicaoPrevidencia::Filtro::Editando:
      escolhendo(false);
      gridPatronal->setFocus();
      break;
  }
}

void TFrmContrPrev::salvar() {
  // Both grids' cells in edit are confirmed before salva, so the save sees them.
  for (QAbstractItemView* g : {static_cast<QAbstractItemView*>(gridPatronal), static_cast<QAbstractItemView*>(gridSegurado)})
    confirmaCelulaEmEdicao(g);
  // salva has no try here, so its exceptions leave the slot, and the dialog stays in the editing
  // state.
  contribuicao_.salva();
  escolhendo(true);
}

void TFrmContrPrev::cancelar() {
  contribuicao_.cancela();
  escolhendo(true);
}

void TFrmContrPrev::deletar() {
  try {
    // The dialog returns to choosing only when deleta reports true. An error or a false result
    // keeps the grids open.
    if (contribuicao_.deleta(edEntidade->text(), lblEntidade->text())) escolhendo(true);
  } catch (const Error& e) {
    MostraErro(QStringLiteral("excluir as contribuições do mês"), e);
  }
}

void TFrmContrPrev::reject() {
  // Voltar and Escape both come here, so pending edits are cancelled before the dialog closes.
  contribuicao_.cancela();
  QDialog::reject();
}

void TFrmContrPrev::closeEvent(QCloseEvent* event) {
  // Cancels pending edits when the window is closed from its title bar.
  contribuicao_.cancela();
  QDialog::closeEvent(event);
}

}  // namespace murav
