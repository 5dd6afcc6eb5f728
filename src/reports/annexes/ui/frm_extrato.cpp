/*
 * Builds the bank statement screen and prints statements from it. The constructor lays out the
 * period, two radio choices whose panels take an account or a bank code, the order and three check
 * boxes, then selects the account choice. Leaving either code edit checks the code against the
 * database through dm->Conexao and, when it is unknown, runs the replaceable lookup. BitBtn1Click
 * validates the period on a fresh Tdm_Extrato, fills it from the widgets and calls IMPRIMIR; the
 * screen never closes after a print, so several statements can come from one opening.
 */
#include "reports/annexes/ui/frm_extrato.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/dialogs/lookups/bancos.h"
#include "core/dialogs/lookups/pesquisa_conta.h"
#include "core/program/person.h"
#include "platform/report/ui/print_preview.h"
#include "reports/annexes/annex_chooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace murav::reports {

namespace {

const QString kAtencao = QStringLiteral("Atenção");

}  // namespace

TFrmextrato::TFrmextrato(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Frmextrato"));
  setWindowTitle(QStringLiteral("Extrato Bancário"));
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };
  // Returns the CONTA field of the row chosen in the account lookup, or an empty string when the
  // lookup isn't accepted; editcontaExit keeps the typed text on empty.
  pesquisaConta = [this] {
    TFrmpesqconta f(this);
    return f.exec() == QDialog::Accepted ? f.cdsLocDescon.fieldByName(u"CONTA").asString() : QString();
  };
  // Same contract for banks, reading BANCO; editbancoExit writes the result back even when it is
  // empty.
  pesquisaBanco = [this] {
    TFRMBancos f(this);
    return f.exec() == QDialog::Accepted ? f.cdsBancos.fieldByName(u"BANCO").asString() : QString();
  };
  const auto data = [this](const char* nome) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(nome));
    // Both period edits share this mask, and their text goes unchanged into the module's
    // datainicial and datafinal.
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
  };
  DataInicial = data("DataInicial");
  DataFinal = data("DataFinal");
  auto* periodo = new QGroupBox(QStringLiteral("PERIODO"), this);
  auto* lp = new QHBoxLayout(periodo);
  lp->addWidget(new QLabel(QStringLiteral("De:"), periodo));
  lp->addWidget(DataInicial);
  lp->addWidget(new QLabel(QStringLiteral("Até:"), periodo));
  lp->addWidget(DataFinal);

  auto* tipo = new QGroupBox(QStringLiteral("TIPO DE EXTRATO"), this);
  auto* lt = new QGridLayout(tipo);
  checkconta = new QRadioButton(QStringLiteral("Conta Numero..."), tipo);
  checkbanco = new QRadioButton(QStringLiteral("Contas do Banco..."), tipo);
  painelconta = new QWidget(tipo);
  auto* lc = new QHBoxLayout(painelconta);
  lc->addWidget(new QLabel(QStringLiteral("Conta"), painelconta));
  editconta = new QLineEdit(painelconta);
  editconta->setObjectName(QStringLiteral("editconta"));
  lc->addWidget(editconta);
  painelbanco = new QWidget(tipo);
  auto* lb = new QHBoxLayout(painelbanco);
  lb->addWidget(new QLabel(QStringLiteral("Banco"), painelbanco));
  editbanco = new QLineEdit(painelbanco);
  editbanco->setObjectName(QStringLiteral("editbanco"));
  lb->addWidget(editbanco);
  lt->addWidget(checkconta, 0, 0);
  lt->addWidget(painelconta, 0, 1);
  lt->addWidget(checkbanco, 1, 0);
  lt->addWidget(painelbanco, 1, 1);
  chordem = new QComboBox(this);
  // The combo's visible text, not its index, goes to the module as chordem, so renaming an item
  // changes what the module receives.
  chordem->addItems({QStringLiteral("Cheque"), QStringLiteral("Valor")});
  chpage = new QCheckBox(QStringLiteral("Mudar de Pagina na mudança  de conta"), this);
  CHCAIXA = new QCheckBox(QStringLiteral("Não Mostrar Tesouraria/Caixa"), this);
  checkdesconto = new QCheckBox(QStringLiteral("Não Mostrar Lançamentos de Descontos (Conta caixa)"), this);
  BitBtn1 = new QPushButton(QStringLiteral("&Imprimir"), this);
  btnCancelar = new QPushButton(QStringLiteral("Fechar"), this);
  auto* ordem = new QHBoxLayout;
  ordem->addWidget(new QLabel(QStringLiteral("Ordem"), this));
  ordem->addWidget(chordem);
  ordem->addStretch(1);
  auto* botoes = new QHBoxLayout;
  botoes->addStretch(1);
  botoes->addWidget(BitBtn1);
  botoes->addWidget(btnCancelar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(periodo);
  layout->addWidget(tipo);
  layout->addLayout(ordem);
  layout->addWidget(chpage);
  layout->addWidget(CHCAIXA);
  layout->addWidget(checkdesconto);
  layout->addLayout(botoes);

  connect(checkconta, &QRadioButton::clicked, this, [this] { escolheTipo(true); });
  connect(checkbanco, &QRadioButton::clicked, this, [this] { escolheTipo(false); });
  connect(editconta, &QLineEdit::editingFinished, this, &TFrmextrato::editcontaExit);
  connect(editbanco, &QLineEdit::editingFinished, this, &TFrmextrato::editbancoExit);
  connect(BitBtn1, &QPushButton::clicked, this, &TFrmextrato::BitBtn1Click);
  connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // setChecked doesn't emit clicked, so escolheTipo is called by hand to enable the account panel
  // and disable the bank one from the start.
  checkconta->setChecked(true);
  escolheTipo(true);
  // Focus ends on the start date because escolheTipo has just moved it to the account edit.
  DataInicial->setFocus();
}

TFrmextrato::~TFrmextrato() = default;

// Only the chosen panel is enabled; the bank edit is also toggled directly, so it stays disabled
// in account mode even if its panel were enabled elsewhere.
void TFrmextrato::escolheTipo(bool porConta) {
  painelconta->setEnabled(porConta);
  painelbanco->setEnabled(!porConta);
  editbanco->setEnabled(!porConta);
  (porConta ? editconta : editbanco)->setFocus();
}

void TFrmextrato::editcontaExit() {
  const QString conta = editconta->text().trimmed();
  // An empty code means no account filter and a known one needs nothing; only an unknown code
  // opens the account lookup.
  if (conta.isEmpty() || contaCadastrada(dm->Conexao, conta)) return;
  const QString escolhida = pesquisaConta();
  // A cancelled lookup leaves the unknown code in the edit.
  if (!escolhida.isEmpty()) editconta->setText(escolhida);
}

void TFrmextrato::editbancoExit() {
  const QString banco = editbanco->text().trimmed();
  if (banco.isEmpty() || bancoCadastrado(dm->Conexao, banco)) return;
  // For an unknown bank the user is asked first; answering No leaves the code as typed.
  if (person().ask(kAtencao, QStringLiteral("Banco não cadastrado! Deseja cadastrar?"), MessageIcon::Question,
                   Buttons::YesNo) == mrYes)
    editbanco->setText(pesquisaBanco());
  // Focus returns to the bank edit in either case, so the code can be corrected or confirmed.
  editbanco->setFocus();
}

void TFrmextrato::BitBtn1Click() {
  // A module of its own for each statement, freed with it; the screen stays open.
  Tdm_Extrato m;
  m.datainicial = DataInicial->text();
  m.datafinal = DataFinal->text();
  // periodoIncompleto returns a non-empty message when the period can't be used; nothing is
  // printed then.
  if (const QString falta = m.periodoIncompleto(); !falta.isEmpty()) {
    // After the message, focus goes to the start date when problemaDaDataDoExtrato finds something
    // wrong with it, otherwise to the end date.
    person().show(kAtencao, falta, MessageIcon::Information);
    (problemaDaDataDoExtrato(m.datainicial, true).isEmpty() ? DataFinal : DataInicial)->setFocus();
    return;
  }
  // An empty code, or the other radio checked, becomes "%"; e.g. with "Contas do Banco..." checked
  // and bank 001 typed, CONTA is "%" and BANCO is "001".
  m.CONTA = checkconta->isChecked() && !editconta->text().trimmed().isEmpty() ? editconta->text().trimmed()
                                                                               : QStringLiteral("%");
  m.BANCO = checkbanco->isChecked() && !editbanco->text().trimmed().isEmpty() ? editbanco->text().trimmed()
                                                                               : QStringLiteral("%");
  m.chordem = chordem->currentText();
  m.CHCAIXA = CHCAIXA->isChecked();
  m.checkdesconto = checkdesconto->isChecked();
  m.chpage = chpage->isChecked();
  m.visualiza = mostraRelatorio;
  try {
    m.IMPRIMIR();
  } catch (...) {
    // Print errors are reported through AppException and the screen stays open.
    AppException(std::current_exception());
  }
}

}  // namespace murav::reports
