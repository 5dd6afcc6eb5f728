/*
 * A dialog for choosing the kind of balancete and printing it. The constructor builds three radio
 * buttons whose ids 0 to 2 become TdmAnexo_I::Modo. btnprintClick copies the dialog's DTAINICIO,
 * DTAFIM and Tag into a fresh module and calls imprime, which hands the report to mostraRelatorio.
 * Those three values must be set before the user clicks Imprimir.
 */
#include "reports/annexes/ui/frm_anexo_i.h"

#include "core/base/app_exception.h"
#include "platform/report/ui/print_preview.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace murav::reports {

TFrmAnexo_I::TFrmAnexo_I(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAnexo_I"));
  setWindowTitle(QStringLiteral("Anexo I"));
  // The default viewer opens a preview parented to this dialog; replace it before printing to send
  // the report elsewhere.
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };
  auto* titulo = new QLabel(QStringLiteral("Escolha o Tipo do Balancete"), this);
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  auto* caixa = new QGroupBox(this);
  auto* opcoes = new QVBoxLayout(caixa);
  rd = new QButtonGroup(this);
  const QStringList itens{QStringLiteral("Financeiro - Orçamentário"), QStringLiteral("Financeiro - Função"),
                          QStringLiteral("Financeiro - Grupo Econ.")};
  for (int i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i], caixa);
    // The id is the button's index in `itens`, later cast to Modo, so this order must match the
    // order of Modo's values.
    rd->addButton(b, i);
    opcoes->addWidget(b);
  }
  // Starting with one option checked means checkedId is normally never -1.
  rd->button(0)->setChecked(true);
  btnprint = new QPushButton(QStringLiteral("Imprimir"), this);
  btnprint->setObjectName(QStringLiteral("btnprint"));
  BitBtn2 = new QPushButton(QStringLiteral("Sair"), this);
  BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(btnprint);
  botoes->addWidget(BitBtn2);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addWidget(caixa);
  layout->addLayout(botoes);
  connect(btnprint, &QPushButton::clicked, this, &TFrmAnexo_I::btnprintClick);
  connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmAnexo_I::~TFrmAnexo_I() = default;

void TFrmAnexo_I::btnprintClick() {
  const int item = rd->checkedId();
  if (item < 0) return;
  // A module of its own for each print, freed with it.
  TdmAnexo_I modulo;
  modulo.DTAINICIO = DTAINICIO;
  modulo.DTAFIM = DTAFIM;
  modulo.FormTag = Tag;
  modulo.modo = TdmAnexo_I::Modo(item);
  modulo.visualiza = mostraRelatorio;
  try {
    modulo.imprime();
  } catch (...) {
    AppException(std::current_exception());
  }
}

}  // namespace murav::reports
