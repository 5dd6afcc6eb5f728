/*
 * Checks the education and health annex in two ways: the row store alone, which merges and orders
 * rows fed through inclui and read back with linhas, and the printed report built from a small
 * database of revenue and expense fichas, read back page by page. A last test shows that a
 * malformed period is refused.
 */
#include "reports/annexes/education_health.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// Parses the text into an exact Decimal, so expected amounts compare without floating-point
// rounding.
Decimal reais(const char* texto) { return Decimal::parse(QString::fromLatin1(texto)); }

TEST(EducationHealthRows, MergeWithinTheGroupKindAndNameOnlyAndNeverBelowZero) {
  RegistrosAnexoXVIII r;
  // Builds one row; each row commits a fixed 10, so a merged row's commitment shows how many rows
  // it absorbed, as in 10 + 10 = 20 below.
  const auto linha = [](const char* tipo, int id, int fonte, const char* nome, const char* receita) {
    LinhaAnexoXVIII l;
    l.tipo = QString::fromUtf8(tipo);
    l.id = id;
    l.fonte = fonte;
    l.fonteNome = QString::fromUtf8(nome);
    l.receita = reais(receita);
    l.empenhado = reais("10");
    return l;
  };
  r.inclui(QStringLiteral("EDUCAÇÃO"), linha("CONVÊNIOS", 5, 11250000, "Transf. de Convênios", "700"));
  r.inclui(QStringLiteral("SAÚDE"), linha("CONVÊNIOS", 3, 12200000, "Transf. de Convênios", "300"));
  r.inclui(QStringLiteral("SAÚDE"), linha("CONVÊNIOS", 3, 12200000, "Transf. de Convênios", "-50"));
  r.inclui(QStringLiteral("SAÚDE"), linha("OUTROS RECURSOS VINCULADOS", 4, 12300000, "Operações de crédito", "5"));
  r.inclui(QStringLiteral("SAÚDE"), linha("OUTROS RECURSOS VINCULADOS", 4, 12300000, "Operações de Crédito", "6"));
  const QList<LinhaAnexoXVIII> l = r.linhas();
  // Five inclusions give four rows: only the two health agreement rows share group, kind and name,
  // while the two credit rows differ in the case of one letter.
  ASSERT_EQ(l.size(), 4);
  // Health first, by kind id; the education agreement keeps its own row.
  EXPECT_EQ(l[0].grupo, QStringLiteral("SAÚDE"));
  // idGrupo comes from the store: education gets 2 even though it was included first.
  EXPECT_EQ(l[0].idGrupo, 1);
  EXPECT_EQ(l[0].receita, reais("300"));  // the negative amount counted as zero
  EXPECT_EQ(l[0].empenhado, reais("20"));
  // Names compare exactly, so both spellings keep their own rows, here in the order they were
  // included.
  EXPECT_EQ(l[1].fonteNome, QStringLiteral("Operações de crédito"));
  EXPECT_EQ(l[2].fonteNome, QStringLiteral("Operações de Crédito"));
  EXPECT_EQ(l[3].grupo, QStringLiteral("EDUCAÇÃO"));
  EXPECT_EQ(l[3].idGrupo, 2);
  EXPECT_EQ(l[3].receita, reais("700"));
}

// Health sources of the municipality (12120000) and of the Union (12140000, a deduction
// larger than its revenue), agreements of both groups, credit operations of both; one
// health expense ficha without the EXTRA mark in a block that requires it.
class EducationHealthTest : public ReportsTest {
 protected:
  // Sources are upserted, so a code already present is updated rather than rejected; the revenue,
  // ficha and commitment rows are plain inserts, run in order.
  void SetUp() override {
    ReportsTest::SetUp();
    for (const char* s : {
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('12120000', 'SUS MUNICIPAL')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('12140000', 'SUS CUSTEIO')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('12200000', 'CONVENIOS SAUDE')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('12300000', 'CREDITO SAUDE')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('11200000', 'SALARIO EDUCACAO')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('11250000', 'CONVENIOS EDUCACAO')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('11300000', 'CREDITO EDUCACAO')",
             "INSERT INTO RECDIS (FICHA, CODRE, FONRO, EXTRA) VALUES (1, '1.7.1.8.03.1.1', '12120000', 'N')",
             "INSERT INTO RECDIS (FICHA, CODRE, FONRO, EXTRA) VALUES (2, '1.7.1.8.03.9.9', '12140000', 'N')",
             "INSERT INTO RECDIS (FICHA, CODRE, FONRO, EXTRA) VALUES (3, '1.7.1.8.10.1.0', '12200000', NULL)",
             "INSERT INTO RECDIS (FICHA, CODRE, FONRO, EXTRA) VALUES (4, '1.7.1.8.10.2.1', '11250000', 'N')",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2024-03-10', 1000)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 2, '2024-03-10', -1500)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 3, '2024-03-11', 300)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (4, 4, '2024-03-12', 700)",
             "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (5, 1, '2024-04-10', 9999)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, FONRO, EXTRA, DOTAC) VALUES (1, 1, '12120000', NULL, 0)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, FONRO, EXTRA, DOTAC) VALUES (2, 1, '12300000', NULL, 0)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, FONRO, EXTRA, DOTAC) VALUES (3, 1, '11300000', 'N', 0)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, DTLIQ, VAPAG, DTPAG) VALUES "
             "(1, 1, 1, '2024-03-05', 400, 0, '2024-03-06', 150, '2024-03-07')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (2, 2, 2, '2024-03-05', 55)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (3, 3, 3, '2024-03-05', 80)",
         })
      sql(QString::fromUtf8(s));
  }
};

// Prints the annex for one whole month and checks each group's page: its sources per kind, a
// subtotal per kind, then the group total.
TEST_F(EducationHealthTest, HealthThenEducationBySourceWithSubtotalsAndTotals) {
  TdmAnexo_XVIII m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  const QStringList l = linhas();
  ASSERT_EQ(paginas.size(), 2) << l.join('\n').toStdString();  // a page per group, the signatures on the last
  const QStringList saude = report::test::lines(paginas[0]);
  const QStringList educacao = report::test::lines(paginas[1]);
  // Returns the page from its first line equal to the text onward, or an empty list, so a missing
  // heading fails the comparisons below with the page dumped instead of indexing out of range.
  const auto aPartirDe = [](const QStringList& p, const char* texto) {
    for (qsizetype i = 0; i < p.size(); ++i)
      if (p[i] == QString::fromUtf8(texto)) return p.mid(i);
    return QStringList();
  };
  // Revenue of 1.000,00 counts only the entry inside the period. The Union source's deduction of
  // 1.500,00 exceeds its revenue and prints 0,00, not a negative. The 55,00 committed on the
  // unmarked credit ficha is left out, so credit operations stay at 0,00.
  EXPECT_EQ(aPartirDe(saude, "SAÚDE").mid(0, 12),
            (QStringList{"SAÚDE", "SUS", "Transf. SUS Governos Municipais 1.000,00 400,00 400,00 150,00",
                         "Transf. SUS União - Bloco de Custeio 0,00 0,00 0,00 0,00",
                         "Subtotal SUS 1.000,00 400,00 400,00 150,00", "CONVÊNIOS",
                         "Transf. de Convênios 300,00 0,00 0,00 0,00", "Subtotal CONVÊNIOS 300,00 0,00 0,00 0,00",
                         "OUTROS RECURSOS VINCULADOS", "Operações de crédito 0,00 0,00 0,00 0,00",
                         "Subtotal OUTROS RECURSOS VINCULADOS 0,00 0,00 0,00 0,00",
                         "TOTAL DE RECURSOS VINCULADOS À SAÚDE 1.300,00 400,00 400,00 150,00"}))
      << saude.join('\n').toStdString();
  // Only the credit ficha marked 'N' reaches the education page: 80,00 committed and nothing
  // liquidated or paid, carried into the subtotal and the total.
  EXPECT_EQ(aPartirDe(educacao, "EDUCAÇÃO").mid(0, 11),
            (QStringList{"EDUCAÇÃO", "FNDE", "Transf. Salário Educação 0,00 0,00 0,00 0,00",
                         "Subtotal FNDE 0,00 0,00 0,00 0,00", "CONVÊNIOS", "Transf. de Convênios 700,00 0,00 0,00 0,00",
                         "Subtotal CONVÊNIOS 700,00 0,00 0,00 0,00", "OUTROS RECURSOS VINCULADOS",
                         "Operações de Crédito 0,00 80,00 0,00 0,00",
                         "Subtotal OUTROS RECURSOS VINCULADOS 0,00 80,00 0,00 0,00",
                         "TOTAL DE RECURSOS VINCULADOS À EDUCAÇÃO 700,00 80,00 0,00 0,00"}))
      << educacao.join('\n').toStdString();
  // The period prints as its two dates joined by á, exactly as they were given.
  EXPECT_TRUE(l.contains(QStringLiteral("01.03.2024 á 31.03.2024")));
  // The signatures close the education page, under its total.
  const QStringList fecho = aPartirDe(educacao, "TOTAL DE RECURSOS VINCULADOS À EDUCAÇÃO 700,00 80,00 0,00 0,00");
  ASSERT_GE(fecho.size(), 2) << educacao.join('\n').toStdString();
  // The line right after the total opens the signature block with the place.
  EXPECT_TRUE(fecho[1].startsWith(QStringLiteral("SÃO TIBÚRCIO DO SERTÃO ___"))) << educacao.join('\n').toStdString();
}

// A start date carrying SQL text must make imprime throw Error, so the period is checked before it
// can reach a query.
TEST_F(EducationHealthTest, AnInvalidPeriodIsRefusedBeforeSql) {
  TdmAnexo_XVIII m;
  m.DTAINICIO = QStringLiteral("01.03.2024' OR 1=1");
  m.DTAFIM = QStringLiteral("31.03.2024");
  EXPECT_THROW(imprime(m), Error);
}

}  // namespace
}  // namespace murav::reports
