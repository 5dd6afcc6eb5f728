/*
 * Builds the covering letter's form and prints the letter from it. The constructor lays out the
 * letter number, a masked date that starts at today, the addressee block with a default text and
 * the letterhead check box, then wires Imprimir to BitBtn1Click and Fechar to reject. BitBtn1Click
 * copies the form's fields, the month in Tag and the month text in cbMesRef into a fresh
 * Tdm_Anexo_Oficio and calls its imprime, so Tag and cbMesRef must be set before the click. Print
 * errors go to AppException and the dialog stays open.
 */
#include "reports/annexes/ui/frm_anexo_oficio.h"

#include "core/base/app_exception.h"
#include "platform/report/ui/print_preview.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace murav::reports {

TFrmAnexo_Oficio::TFrmAnexo_Oficio(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmAnexo_Oficio"));
  setWindowTitle(QStringLiteral("Ofício de Encaminhamento"));
  // The default shows the finished letter in a preview parented to this form; BitBtn1Click hands
  // whatever is stored here to the module, so replacing it before the click changes where the
  // letter goes.
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };
  auto* titulo = new QLabel(QStringLiteral("  Ofício de Encaminhamento"), this);
  QFont f = titulo->font();
  f.setBold(true);
  titulo->setFont(f);
  Edit2 = new QLineEdit(this);
  Edit2->setObjectName(QStringLiteral("Edit2"));
  MaskEdit1 = new QLineEdit(this);
  MaskEdit1->setObjectName(QStringLiteral("MaskEdit1"));
  // Only digits fit the day, month and year slots, with blanks shown as underscores; the starting
  // text uses the same dd/MM/yyyy order.
  MaskEdit1->setInputMask(QStringLiteral("99/99/9999;_"));
  MaskEdit1->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setPlainText(QStringLiteral("DO: Presidente da Câmara Municipal\n"
                                     "AO: Dr. Inspetor Regional\n"
                                     "       DD. Auditor de Contas Públicas do T.C.E.\n"
                                     "       Inspetoria Regional de Controle Externo"));
  CheckBox1 = new QCheckBox(QStringLiteral("Imprimir em Papel Timbrado"), this);
  CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
  // Letterhead printing is on by default.
  CheckBox1->setChecked(true);
  BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
  BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
  btnCancelar = new QPushButton(QStringLiteral("Fechar"), this);
  btnCancelar->setObjectName(QStringLiteral("btnCancelar"));

  auto* campos = new QGridLayout;
  campos->addWidget(new QLabel(QStringLiteral("Nº do Ofício"), this), 0, 0);
  campos->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 1);
  campos->addWidget(Edit2, 1, 0);
  campos->addWidget(MaskEdit1, 1, 1);
  auto* botoes = new QHBoxLayout;
  botoes->addWidget(CheckBox1);
  botoes->addStretch(1);
  botoes->addWidget(BitBtn1);
  botoes->addWidget(btnCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addLayout(campos);
  layout->addWidget(new QLabel(QStringLiteral("Exmo. Sr. Presidente do MURAV"), this));
  layout->addWidget(Memo1);
  layout->addLayout(botoes);
  connect(BitBtn1, &QPushButton::clicked, this, &TFrmAnexo_Oficio::BitBtn1Click);
  // Fechar only rejects; printing never closes the form, so several letters can be printed from
  // one opening.
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmAnexo_Oficio::~TFrmAnexo_Oficio() = default;

void TFrmAnexo_Oficio::BitBtn1Click() {
  // A module of its own for each print, freed with it; the form stays open.
  Tdm_Anexo_Oficio modulo;
  // The module gets the values as they are at the click, so edits made afterwards don't reach this
  // print.
  modulo.tag = Tag;
  modulo.oficio = Edit2->text();
  modulo.Memo1 = Memo1->toPlainText();
  modulo.cbMesRef = cbMesRef;
  modulo.MaskEdit1 = MaskEdit1->text();
  modulo.CheckBox1 = CheckBox1->isChecked();
  modulo.visualiza = mostraRelatorio;
  try {
    modulo.imprime();
  } catch (...) {
    // The exception is handed to AppException and goes no further; the form stays open for another
    // try.
    AppException(std::current_exception());
  }
}

}  // namespace murav::reports
