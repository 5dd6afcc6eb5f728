/*
 * Tests CamposInformacaoMSC(type, mode), which returns SQL pieces as a QVariant: "S" for select
 * columns, "L" for joins and "G" for grouping. Types 0 to 9 give text and type 0 gives empty text.
 * Type 10, or a mode other than these three upper-case letters, gives an invalid QVariant. The
 * pieces change by bands of years: 2017 matches 2022, and 2018 has no type 9.
 * CamposInformacaoMSC2022 is valid only from 2022 and adds mode "A", a list of column names.
 * Engines come from motor(uf, year).
 */
#include "fake_pcasp_data.h"
#include "pcasp/pcasp.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

// An invalid QVariant converts to an empty string, so tests that must tell invalid from empty call
// isValid directly.
QString texto(TPCASP& e, int tipo, const char* modo) { return e.CamposInformacaoMSC(tipo, QString::fromUtf8(modo)).toString(); }

}  // namespace

TEST(InformacaoMSC, ThePiecesOfATypeInTheCurrentBand) {
  TPCASP e = motor("GO", "2024");
  // Type 1's select column ends in ", ", like the type 3 and type 9 selects checked below.
  EXPECT_EQ(texto(e, 1, "S"), QStringLiteral(" C.CONTA_MATRIZ AS PO, "));
  EXPECT_EQ(texto(e, 1, "L"), QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "));
  EXPECT_EQ(texto(e, 1, "G"), QStringLiteral(" ,C.CONTA_MATRIZ "));
  for (const char* modo : {"S", "L", "G"}) {
    const QVariant v = e.CamposInformacaoMSC(0, QString::fromUtf8(modo));
    EXPECT_TRUE(v.isValid() && v.toString().isEmpty()) << modo;
  }
  // Mode letters are case-sensitive: "s" is as invalid as "X".
  for (const char* modo : {"A", "X", "s"}) EXPECT_FALSE(e.CamposInformacaoMSC(1, QString::fromUtf8(modo)).isValid()) << modo;
  EXPECT_FALSE(e.CamposInformacaoMSC(10, QStringLiteral("S")).isValid());
  // The financial indicator's grouping ends in upper case; the type 7 joins add the
  // function table.
  EXPECT_TRUE(texto(e, 2, "G").trimmed().endsWith(QStringLiteral("else null END")));
  // The type 2 select takes a.isf, falling back to the X table's indicator.
  EXPECT_TRUE(texto(e, 2, "S").contains(QStringLiteral("coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN)")));
  // Type 7's joins are type 1's company join followed by the function table join, with two blanks
  // where they meet.
  EXPECT_EQ(texto(e, 7, "L"), QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG  LEFT JOIN TABFUNCAOSUBFUNCAO E ON "
                                             "E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO "));
  EXPECT_TRUE(texto(e, 9, "S").endsWith(QStringLiteral("A.CDCATEC_STN AS ND, A.ANO_DOC AS AI, ")));
}

TEST(InformacaoMSC, BandsAreYearTexts) {
  // Before 2018 the current band's texts, as from 2022.
  TPCASP antes = motor("GO", "2017"), depois = motor("GO", "2022");
  // Compares the QVariants whole for every type and mode, so the two years must match even in
  // validity.
  for (int tipo = 0; tipo <= 9; ++tipo)
    for (const char* modo : {"S", "L", "G"})
      EXPECT_EQ(antes.CamposInformacaoMSC(tipo, QString::fromUtf8(modo)), depois.CamposInformacaoMSC(tipo, QString::fromUtf8(modo)))
          << tipo << modo;
  TPCASP e2018 = motor("GO", "2018"), e2019 = motor("GO", "2019"), e2021 = motor("GO", "2021");
  // Type 9 is missing in 2018 and present from 2019.
  EXPECT_FALSE(e2018.CamposInformacaoMSC(9, QStringLiteral("S")).isValid());
  EXPECT_TRUE(e2019.CamposInformacaoMSC(9, QStringLiteral("S")).isValid());
  // Exactly three " AS " columns in 2018's type 4 select.
  EXPECT_EQ(texto(e2018, 4, "S").count(QStringLiteral(" AS ")), 3);  // no complement before the current band
  // In 2021 type 4 groups by the source but not yet by its complement.
  EXPECT_TRUE(texto(e2021, 4, "G").contains(QStringLiteral("A.FONTE_STN")));
  EXPECT_FALSE(texto(e2021, 4, "G").contains(QStringLiteral("COMPFR_STN")));
  EXPECT_TRUE(texto(e2021, 7, "S").contains(QStringLiteral("AS ES")));
  // The 2018 type 7 pieces join TABCATEC as D, and take the first 8 characters of its CONTA_MATRIZ
  // as ND.
  EXPECT_TRUE(texto(e2018, 7, "L").contains(QStringLiteral(" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ")));
  EXPECT_TRUE(texto(e2018, 7, "S").contains(QStringLiteral("SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8) AS ND")));
  // Type 8 in 2018 carries the debt indicator as a constant, which is not grouped.
  EXPECT_TRUE(texto(e2018, 8, "S").contains(QStringLiteral("'0' AS DC, A.FONTE_STN AS FR")));
  // From 2019, type 8 groups on a test of B.CONTA_MATRIZ starting with 21.
  EXPECT_TRUE(texto(e2019, 8, "G").contains(QStringLiteral("B.CONTA_MATRIZ like '21%'")));
}

TEST(InformacaoMSC, TheConstantDebtIndicatorOfType3IsNeverGrouped) {
  // Each year picks a band: the current one, 2018, 2019 and 2020. In every band type 3 selects the
  // same grouping as type 2, plus the constant column.
  for (const char* ano : {"2017", "2018", "2019", "2020", "2024"}) {
    TPCASP e = motor("GO", ano);
    EXPECT_TRUE(texto(e, 3, "S").endsWith(QStringLiteral("'0' AS DC, "))) << ano;
    EXPECT_FALSE(texto(e, 3, "G").contains(QStringLiteral("'0'"))) << ano;
    EXPECT_EQ(texto(e, 3, "G"), texto(e, 2, "G")) << ano;
  }
  TPCASP e = motor("GO", "2023");
  // The 2022 method keeps the same rule for type 3's grouping.
  EXPECT_FALSE(e.CamposInformacaoMSC2022(3, QStringLiteral("G")).toString().contains(QStringLiteral("'0'")));
}

// Type 6's joins differ by state and year, and each always starts with the company join. tem lists
// texts that must appear and naoTem texts that must not.
TEST(InformacaoMSC, TheRevenueNatureJoinByDepthOfTheRevenueCode) {
  struct Caso {
    const char* uf;
    const char* ano;
    std::vector<const char*> tem, naoTem;
  };
  const Caso casos[] = {
      // Depth 8: deductions of PB stand for the revenue their deduction row names.
      {"PB", "2020", {"FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE", "D.CONTA_MATRIZ IS NOT NULL"}, {"LIKE '97%'"}},
      {"GO", "2020", {"LIKE '97%' THEN replace(A.CODRE, '9', '1')||'00'", "substring(A.CODRE from 2 for 8)||'00'"}, {"RECORC_DEDUCOES", "RECTAB RE"}},
      {"GO", "2019", {"D.VALIDO = 'S'"}, {"CONTA_MATRIZ IS NOT NULL"}},
      {"GO", "2024", {"PEGA_NUMERO(Y.CODRE_ORIGEM)", " LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM "}, {}},
      {"GO", "2018", {" LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' "}, {"CASE"}},
      // Depths 9 to 11: the code found is of F, D being its origin.
      {"RS", "2018", {"F.CODRENUMERO = substring(A.CODRE FROM 1 FOR 14)||'00' ", " LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM "}, {}},
      {"AC", "2020", {"substring(A.CODRE from 1 for 8)||'0000'", "F.VALIDO = 'S'", "D.CODRE = F.CODRE_ORIGEM AND D.CONTA_MATRIZ IS NOT NULL"}, {}},
      {"PA", "2020", {"ELSE substring(A.CODRE from 1 for 10)||'00' END"}, {}},
      {"MS", "2021", {"substring(A.CODRE from 2 for 12)||'000000'", "THEN substring(A.CODRE from 2 for 12)||'00' ELSE"}, {}},
      {"MS", "2024", {"THEN substring(A.CODRE from 2 for 12)||'0000' ELSE"}, {}},
      {"BA", "2020", {"substring(A.CODRE from 2 for 12)||'00'"}, {"'000000'"}},
  };
  for (const Caso& c : casos) {
    TPCASP e = motor(c.uf, c.ano);
    const QString j = texto(e, 6, "L");
    EXPECT_TRUE(j.startsWith(QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "))) << c.uf << c.ano;
    // A missing text prints the whole join to show what was built instead.
    for (const char* t : c.tem) EXPECT_TRUE(j.contains(QString::fromUtf8(t))) << c.uf << " " << c.ano << " lacks " << t << "\n" << j.toStdString();
    for (const char* t : c.naoTem) EXPECT_FALSE(j.contains(QString::fromUtf8(t))) << c.uf << " " << c.ano << " has " << t;
  }
}

TEST(InformacaoMSC2022, From2022Only) {
  TPCASP e2021 = motor("GO", "2021"), e = motor("GO", "2022");
  // Before 2022 even mode "A" is invalid.
  EXPECT_FALSE(e2021.CamposInformacaoMSC2022(1, QStringLiteral("A")).isValid());
  // Mode "A" returns a QStringList, not a string. Type 0 lists UG and BALCO while its select and
  // join are empty.
  EXPECT_EQ(e.CamposInformacaoMSC2022(0, QStringLiteral("A")).toStringList(), QStringList({"UG", "BALCO"}));
  EXPECT_EQ(e.CamposInformacaoMSC2022(0, QStringLiteral("S")).toString(), QString());
  EXPECT_EQ(e.CamposInformacaoMSC2022(0, QStringLiteral("L")).toString(), QString());
  EXPECT_EQ(e.CamposInformacaoMSC2022(9, QStringLiteral("A")).toStringList(),
            QStringList({"UG", "BALCO", "CDCATEC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO", "ANO_DOC", "NDOC"}));
  const QString s7 = e.CamposInformacaoMSC2022(7, QStringLiteral("S")).toString();
  EXPECT_TRUE(s7.contains(QStringLiteral("A.CDFUNCAO||A.CDSUBFUNCAO AS FS"))) << s7.toStdString();
  // The 2022 type 7 select starts with a CASE on the company's TIPO and pairs function with
  // subfunction as FS.
  EXPECT_TRUE(s7.startsWith(QStringLiteral(" CASE WHEN C.TIPO = 1 THEN '10131'")));
  const QString g7 = e.CamposInformacaoMSC2022(7, QStringLiteral("G")).toString();
  EXPECT_TRUE(g7.contains(QStringLiteral("A.CDFUNCAO, A.CDSUBFUNCAO"))) << g7.toStdString();
  // In 2022 type 8 tests A.BALCO directly, and type 4 derives the complement from characters 5 to
  // 8 of FONRO.
  EXPECT_TRUE(e.CamposInformacaoMSC2022(8, QStringLiteral("S")).toString().contains(QStringLiteral("A.BALCO like '21%'")));
  EXPECT_TRUE(e.CamposInformacaoMSC2022(4, QStringLiteral("S")).toString().contains(QStringLiteral("ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END AS CO")));
  // Type 5 needs only the company join.
  EXPECT_EQ(e.CamposInformacaoMSC2022(5, QStringLiteral("L")).toString(), QStringLiteral(" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "));
  // Type 10 and unknown modes stay invalid here too.
  EXPECT_FALSE(e.CamposInformacaoMSC2022(10, QStringLiteral("S")).isValid());
  EXPECT_FALSE(e.CamposInformacaoMSC2022(1, QStringLiteral("X")).isValid());
}
