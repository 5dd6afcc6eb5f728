#include "core/dialogs/period_group.h"
#include "registers/ui/frm_acerto.h"
#include "registers/ui/frm_contr_prev.h"
#include "registers/ui/frm_lista_referencia.h"
#include "register_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The month drop-downs that take typed text (the reference corrections, the supplier
// references, the period of the COP and expense spreadsheet screens) and the contributions'
// month: Enter after a typed text that is no month used to add it to the list as a new
// month. Typing still chooses a month, and a typed text stays for the screen to judge.
namespace murav {
namespace {

using testing::RegisterTest;

// Types into the combo (or, where its text cannot be typed, only presses Enter on it).
void digita(QComboBox* combo, const QString& texto) {
  combo->setFocus();
  if (!combo->lineEdit()->isReadOnly()) {
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, texto);
  }
  QTest::keyClick(combo, Qt::Key_Return);
}

QStringList itens(const QComboBox* combo) {
  QStringList l;
  for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
  return l;
}

TEST(MonthCombos, EnterAddsNoTypedTextAsAMonthAndTypingStillChoosesOne) {
  RegisterTest t;
  const struct {
    const char* tela;
    std::function<QDialog*()> cria;
    std::function<QList<QComboBox*>(QDialog*)> combos;
    QString outro;    // a text that is no month of the list
    QString mes;      // what is typed to choose March
  } casos[] = {
      {"reference corrections", [] { return new TfrmAcerto; },
       [](QDialog* d) { return d->findChildren<QComboBox*>(); }, QStringLiteral("13.2024"),
       QStringLiteral("03.2024")},
      {"supplier references", [] { return new TfrmAcertaFornecedorPI; },
       [](QDialog* d) { return QList<QComboBox*>{static_cast<TfrmAcertaFornecedorPI*>(d)->cbReferencia}; },
       QStringLiteral("3.2024"), QStringLiteral("03.2024")},
      {"COP and expense spreadsheet period",
       [] {
         auto* d = new QDialog;
         criaGrupoPeriodo(d, new QVBoxLayout(d));
         return d;
       },
       [](QDialog* d) { return QList<QComboBox*>{d->findChild<QComboBox*>(QStringLiteral("cbMesRef"))}; },
       QStringLiteral("xx"), QStringLiteral("03")},
      {"contributions", [] { return new TFrmContrPrev; },
       [](QDialog* d) { return QList<QComboBox*>{static_cast<TFrmContrPrev*>(d)->cbMes}; }, QString(), QString()},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.tela);
    std::unique_ptr<QDialog> tela(c.cria());
    tela->show();
    QApplication::setActiveWindow(tela.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    const QList<QComboBox*> combos = c.combos(tela.get());
    ASSERT_FALSE(combos.isEmpty());
    for (QComboBox* combo : combos) {
      ASSERT_TRUE(combo && combo->isEditable());
      const QStringList meses = itens(combo);
      ASSERT_EQ(meses.size(), 12);
      const QString antes = combo->currentText();
      digita(combo, c.outro);
      EXPECT_EQ(itens(combo), meses);
      EXPECT_EQ(combo->currentText(), c.outro.isEmpty() ? antes : c.outro) << "the typed text stays to be judged";
      if (c.mes.isEmpty()) continue;
      digita(combo, c.mes);
      EXPECT_EQ(itens(combo), meses);
      EXPECT_EQ(combo->currentIndex(), 2);
    }
  }
}

}  // namespace
}  // namespace murav
