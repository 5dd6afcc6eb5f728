/*
 * Checks Tdm_Anexo_Oficio, the covering letter for the monthly reports. imprimeCarta fills the
 * month tag and its chooser text, the letter number, the date, the addressee memo and the
 * letterhead choice, then prints once and returns the lines. The tests check the order of the
 * opening lines, the body text with the month's name, the signer taken from CADCLI, and whether
 * the letterhead block prints depending on CheckBox1. They also check that a zero month or a bad
 * date throws before anything prints.
 */
#include "reports/annexes/covering_letter.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

class CoveringLetterTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // The letter is expected to be signed with PREN and PRE. The test for plain paper checks that
    // CONN does not appear.
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO PRESIDENTE', "
                       "PRE = 'PRESIDENTE', CID = 'VILA EXEMPLO'"));
  }
  // The letter for March, dated 5 April 2024.
  QStringList imprimeCarta(const QString& numero, bool timbrado) {
    Tdm_Anexo_Oficio m;
    // tag carries the month number, and cbMesRef is the chooser's text for that same month.
    m.tag = 3;
    m.cbMesRef = QStringLiteral("03 - Março");
    m.oficio = numero;
    m.MaskEdit1 = QStringLiteral("05/04/2024");
    // Each memo line is expected to print as a line of its own, as "DO:" and then "AO:".
    m.Memo1 = QStringLiteral("DO: Presidente da Câmara Municipal\nAO: Dr. Inspetor Regional");
    m.CheckBox1 = timbrado;
    imprime(m);
    // EXPECT is used here instead of ASSERT because gtest's ASSERT macros only work in functions
    // that return void.
    EXPECT_EQ(paginas.size(), 1);
    return linhas();
  }
};

TEST_F(CoveringLetterTest, OnPlainPaperTheLetterheadPrintsAboveTheLetter) {
  const QStringList l = imprimeCarta(QStringLiteral("012/2024"), false);
  // The date line is the CID city followed by MaskEdit1 written out in full. 05/04/2024 falls on a
  // Friday, hence "sexta-feira".
  const QStringList esperado{
      QStringLiteral("VILA EXEMPLO, sexta-feira, 5 de abril de 2024"),
      QStringLiteral("Ofício GP Nº 012/2024"),
      QStringLiteral("DO: Presidente da Câmara Municipal"),
      QStringLiteral("AO: Dr. Inspetor Regional"),
      QStringLiteral("ASSUNTO: Encaminha Relatórios,"),
      QStringLiteral("Senhor Inspetor"),
  };
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado) << l.join('\n').toStdString();
  // The body paragraph wraps across several lines, so the lines are joined with spaces before the
  // sentence is searched.
  const QString texto = l.join(' ');
  EXPECT_TRUE(texto.contains(QStringLiteral("Em atenção a resolução TC nº 04/93, estamos encaminhando os Relatórios "
                                            "da Gestão Orçamentária e Financeira referentes ao mês de Março do ano "
                                            "em curso.")))
      << texto.toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("Atenciosamente,")));
  EXPECT_TRUE(l.contains(QStringLiteral("BRUNO PRESIDENTE")));
  EXPECT_TRUE(l.contains(QStringLiteral("PRESIDENTE")));
  EXPECT_FALSE(texto.contains(QStringLiteral("ANA PREFEITA")));
  // The letterhead: the court, the annex, the entity and the month.
  EXPECT_TRUE(texto.contains(QStringLiteral("TRIBUNAL DE CONTAS")));
  EXPECT_TRUE(texto.contains(QStringLiteral("ANEXO TC-18")));
  EXPECT_TRUE(l.contains(QStringLiteral("Março/2024")));
}

TEST_F(CoveringLetterTest, OnLetterheadPaperOnlyTheLetterPrintsAndAnEmptyNumberStaysEmpty) {
  // An empty number leaves "Ofício GP Nº" as a line with nothing after it.
  const QStringList l = imprimeCarta(QString(), true);
  const QString texto = l.join(' ');
  EXPECT_FALSE(texto.contains(QStringLiteral("TRIBUNAL DE CONTAS"))) << texto.toStdString();
  EXPECT_FALSE(texto.contains(QStringLiteral("ANEXO TC-18")));
  EXPECT_FALSE(l.contains(QStringLiteral("Março/2024")));
  EXPECT_TRUE(l.contains(QStringLiteral("Ofício GP Nº"))) << texto.toStdString();
  EXPECT_TRUE(l.contains(QStringLiteral("ASSUNTO: Encaminha Relatórios,")));
}

TEST_F(CoveringLetterTest, WithoutAMonthOrWithABadDateNothingPrints) {
  struct Caso {
    int mes;
    const char* data;
  };
  // The cases are a zero month, an impossible date (31 February) and an unfilled date mask, and
  // each one must throw.
  for (const Caso& c : {Caso{0, "05/04/2024"}, Caso{3, "31/02/2024"}, Caso{3, "  /  /    "}}) {
    Tdm_Anexo_Oficio m;
    m.tag = c.mes;
    m.MaskEdit1 = QString::fromLatin1(c.data);
    EXPECT_THROW(imprime(m), Error) << c.mes << " " << c.data;
  }
  // Across all three cases, no report may reach printing.
  EXPECT_TRUE(impressos.isEmpty());
}

}  // namespace
}  // namespace murav::reports
