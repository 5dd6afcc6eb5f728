/*
 * The chooser's window builds the month entry and a two-row report list. A click on a row first
 * checks that a month was chosen, then builds that row's report module, hands it the window's
 * preview function and prints it, and marks the row as printed. While the report is prepared, a
 * wait notice is shown and `aguarde_` points at it. Any exception closes the notice before the
 * error is reported.
 */
#include "reports/lc101/ui/frm_pe_lc101.h"

#include "core/base/app_exception.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "platform/report/ui/print_preview.h"
#include "reports/annexes/ui/chooser_parts.h"
#include "reports/annexes/ui/frm_pe_anexos.h"
#include "reports/lc101/net_current_revenue.h"
#include "reports/lc101/personnel_expense.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QTreeWidget>

#include <memory>

namespace murav::reports::lc101 {

TfrmPE_LC101::TfrmPE_LC101(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmPE_LC101"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Impressão de Relatórios da LC 101"));
  // By default a report is previewed with this window as parent; tests can replace this before a
  // click.
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };

  cbMesRef = criaMesRef(this);
  cbMesRef->setMaxVisibleItems(12);
  ListView2 = criaListaDeRelatorios(this, QStringLiteral("ListView2"),
                                    {{QStringLiteral("ANEXO I"), QStringLiteral("RCL - Receita Corrente Líquida")},
                                     {QStringLiteral("ANEXO II"), QStringLiteral("DTP - Despesa Total com Pessoal")}});
  montaEscolhaDeMes(this, cbMesRef, ListView2);

  connect(ListView2, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { ListView2Click(ListView2->indexOfTopLevelItem(item)); });
  mostraEstado();
}

TfrmPE_LC101::~TfrmPE_LC101() = default;

bool TfrmPE_LC101::produzido(int linha) const { return produzidos_.value(linha, false); }

void TfrmPE_LC101::mostraEstado() {
  const QIcon feito = style()->standardIcon(QStyle::SP_DialogApplyButton);
  // Rows not yet printed get an empty 16x16 icon, so every row carries an icon.
  QPixmap vazio(16, 16);
  vazio.fill(Qt::transparent);
  for (int i = 0; i < ListView2->topLevelItemCount(); ++i)
    ListView2->topLevelItem(i)->setIcon(0, produzido(i) ? feito : QIcon(vazio));
}

void TfrmPE_LC101::ListView2Click(int linha) {
  // Index 0, and -1 for an empty entry, count as no month chosen.
  if (cbMesRef->currentIndex() <= 0) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Escolha o Mês de Referência !"), MessageIcon::Information);
    return;
  }
  // Any other row index only refreshes the icons.
  if (linha == 0 || linha == 1) imprime(linha);
  mostraEstado();
}

void TfrmPE_LC101::imprime(int linha) {
  auto espera = std::make_unique<TFrmAguardeAnexo>(QStringLiteral("Aguarde !!!"), this);
  aguarde_ = espera.get();
  espera->show();
  espera->repaint();
  // Lets the notice paint before the long preparation, while user input stays held back.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  try {
    std::unique_ptr<TdmRelatorio> modulo;
    if (linha == 0) {
      auto rcl = std::make_unique<Tdm_RCL>();
      rcl->MesRef = cbMesRef->currentText();
      rcl->Entidade = entidadeDigitada();
      rcl->Exercicio = ExercicioDaEmpresa();
      modulo = std::move(rcl);
    } else {
      auto pessoal = std::make_unique<Tdm_Anexo10>();
      pessoal->COMBOMES = cbMesRef->currentText();
      modulo = std::move(pessoal);
    }
    // Set before printing, so the module shows its report through the chooser's function.
    modulo->visualiza = mostraRelatorio;
    modulo->imprime();
    // Reached only when printing returned without throwing.
    produzidos_[linha] = true;
  } catch (...) {
    // The notice goes first; the chooser stays usable.
    espera.reset();
    aguarde_ = nullptr;
    AppException(std::current_exception());
    return;
  }
  espera.reset();
  aguarde_ = nullptr;
}

}  // namespace murav::reports::lc101
