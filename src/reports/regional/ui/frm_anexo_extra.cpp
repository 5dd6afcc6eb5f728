/*
 * Shows a fixed-size dialog that picks which kind of commitments the list of commitment events
 * covers, then prints it. The three radio buttons share one group box, so only one can be checked,
 * and tipo() turns that choice into a TipoEmpenho. "Imprimir" fills a TdmAnexoExtra with Tag, the
 * chosen kind and the text of cbMesRef, prints it behind the wait notice and closes the dialog.
 * Whoever opens the dialog sets Tag, cbMesRef and mostraRelatorio before the click.
 */
#include "reports/regional/ui/frm_anexo_extra.h"

#include "reports/regional/ui/tabelas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>


namespace murav::reports::regional {

TFRMANEXO_EXTRA::TFRMANEXO_EXTRA(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName(QStringLiteral("FRMANEXO_EXTRA"));
  setWindowTitle(QStringLiteral("FRMANEXO_EXTRA"));
  PnTitulo = new QLabel(QStringLiteral("Escolha o Tipo dos Empenhos"), this);
  PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
  PnTitulo->setAlignment(Qt::AlignCenter);
  QFont f = PnTitulo->font();
  f.setBold(true);
  PnTitulo->setFont(f);
  auto* rd = new QGroupBox(this);
  rd->setObjectName(QStringLiteral("rd"));
  rdOrcamentarios = new QRadioButton(QStringLiteral("Orçamentários"), rd);
  rdExtraOrcamentarios = new QRadioButton(QStringLiteral("Extra-Orçamentários"), rd);
  rdRestosAPagar = new QRadioButton(QStringLiteral("Restos a Pagar"), rd);
  // Starting with Orçamentários checked means tipo() always finds a choice; it is also what tipo()
  // returns when neither of the other buttons is checked.
  rdOrcamentarios->setChecked(true);
  auto* r = new QVBoxLayout(rd);
  r->addWidget(rdOrcamentarios);
  r->addWidget(rdExtraOrcamentarios);
  r->addWidget(rdRestosAPagar);
  BTNIMPRIME = new QPushButton(QStringLiteral("Imprimir"), this);
  BTNIMPRIME->setObjectName(QStringLiteral("BTNIMPRIME"));
  btncancelar = new QPushButton(QStringLiteral("Fechar"), this);
  btncancelar->setObjectName(QStringLiteral("btncancelar"));
  auto* l = new QVBoxLayout(this);
  l->addWidget(PnTitulo);
  l->addWidget(rd);
  auto* b = new QHBoxLayout;
  b->addStretch(1);
  b->addWidget(BTNIMPRIME);
  b->addWidget(btncancelar);
  l->addLayout(b);
  // layout() is the vertical layout set on the dialog above; SetFixedSize keeps the dialog at its
  // layout's size.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  connect(BTNIMPRIME, &QPushButton::clicked, this, [this] { BTNIMPRIMEClick(); });
  connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TipoEmpenho TFRMANEXO_EXTRA::tipo() const {
  if (rdExtraOrcamentarios->isChecked()) return TipoEmpenho::ExtraOrcamentario;
  if (rdRestosAPagar->isChecked()) return TipoEmpenho::RestosAPagar;
  return TipoEmpenho::Orcamentario;
}

void TFRMANEXO_EXTRA::BTNIMPRIMEClick() {
  TdmAnexoExtra modulo;
  modulo.Tag = Tag;
  modulo.tipo = tipo();
  // cbMesRef is a QPointer, so a combo box that was never set or is already destroyed gives an
  // empty month text.
  modulo.mesDoEscolhedor = cbMesRef ? cbMesRef->currentText() : QString();
  imprimeComAviso(modulo, mostraRelatorio);
  close();
}

}  // namespace murav::reports::regional
