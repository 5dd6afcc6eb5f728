/*
 * Builds the options form for the extra-budget revenue report and prints it. The constructor
 * offers two radio choices in one button group, with ids 0 and 1 following their order, and starts
 * on the second. BitImprimirClick hands the period set by the caller, the checked id and the
 * preview function to a fresh TdmAnexo_XVII, then closes the form with accept only when imprime
 * returned without throwing.
 */
#include "reports/annexes/ui/frm_anexo_xvii.h"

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

TFrmAnexo_XVII::TFrmAnexo_XVII(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAnexo_XVII"));
  setWindowTitle(QStringLiteral("Anexo XVII"));
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };
  auto* titulo = new QLabel(QStringLiteral("  Receitas Extra-orçamentárias"), this);
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  auto* caixa = new QGroupBox(QStringLiteral(" Processar: "), this);
  auto* opcoes = new QHBoxLayout(caixa);
  RadioGroup1 = new QButtonGroup(this);
  const QStringList itens{QStringLiteral("Só Inscrição"), QStringLiteral("Inscrição e Baixa")};
  for (int i = 0; i < itens.size(); ++i) {
    auto* b = new QRadioButton(itens[i], caixa);
    // The loop index becomes the button's id, so checkedId gives 0 for the first item and 1 for
    // the second; the module reads that number as radioProcessarIndex.
    RadioGroup1->addButton(b, i);
    opcoes->addWidget(b);
  }
  // Id 1 is the second item, so "Inscrição e Baixa" is checked by default and checkedId is never
  // -1 at the click.
  RadioGroup1->button(1)->setChecked(true);
  BitImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
  BitImprimir->setObjectName(QStringLiteral("BitImprimir"));
  BitFechar = new QPushButton(QStringLiteral("Fechar"), this);
  BitFechar->setObjectName(QStringLiteral("BitFechar"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(BitImprimir);
  botoes->addWidget(BitFechar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addWidget(caixa);
  layout->addLayout(botoes);
  connect(BitImprimir, &QPushButton::clicked, this, &TFrmAnexo_XVII::BitImprimirClick);
  connect(BitFechar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmAnexo_XVII::~TFrmAnexo_XVII() = default;

void TFrmAnexo_XVII::BitImprimirClick() {
  // A module of its own for the print, freed with it.
  TdmAnexo_XVII modulo;
  modulo.DTAINICIO = DTAINICIO;
  modulo.DTAFIM = DTAFIM;
  modulo.radioProcessarIndex = RadioGroup1->checkedId();
  modulo.visualiza = mostraRelatorio;
  try {
    modulo.imprime();
  } catch (...) {
    AppException(std::current_exception());
    // Returning here skips accept, so a failed print leaves the form open for another try.
    return;
  }
  accept();
}

}  // namespace murav::reports
