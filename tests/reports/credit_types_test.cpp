/*
 * Checks TdmAnexo_TC17, the table of credit kinds. It has the rows Inicial, Suplementares,
 * Especiais, Extraordinários and TOTAL, each with six amount columns. FormTag chooses the month
 * and FILTRO adds an optional entity condition. The fixture writes fichas, DESALD adjustments and
 * DESPES commitments for entities 1 and 4. imprimeMes prints one month, and tabela pulls the five
 * rows in a fixed order. The tests trace the amounts by month and filter, the dating of
 * sub-commitments, and the refusal of filters and months outside the accepted forms.
 */
#include "reports/annexes/credit_types.h"
#include "reports/annexes/entity_filter.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// Fichas of each kind for entities 1 and 4: an initial appropriation each, a supplementary
// credit, an extraordinary one whose balance code is of the excluded kind, an extra-budget
// ficha (never counted); no special credit. Entries of April are after the month.
class CreditTypesTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    // Ficha 2 has a NULL EXTRA and is still expected under Suplementares. Ficha 4 is extra-budget,
    // so its 500, 999 and 777 must appear nowhere. Entity 4 is added here so that a filter can
    // select it.
    for (const char* s : {
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (4, 'FUNDO DE TESTE', 4)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (1, 1, 1000, 'N', 'OR', '331900')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (2, 1, 0, NULL, 'OR', '331900')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (3, 1, 0, 'N', 'EX', '321100')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (4, 1, 500, 'S', 'OR', '331900')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA, CREDITO, BALCO) VALUES (5, 4, 200, 'N', 'OR', '331900')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 1, 100, '2024-02-10')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 1, 50, '2024-04-10')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (3, 2, 300, '2024-03-01')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (4, 3, 80, '2024-01-20')",
             "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (5, 4, 999, '2024-01-20')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA, SUBEM, DTLIQ, VAPAG, DTPAG) VALUES "
             "(1, 1, 1, '2024-02-10', 400, 20, 0, '2024-02-15', 380, '2024-02-20')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA) VALUES (2, 2, 2, '2024-03-05', 250, 0)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA, SUBEM, DTLIQ, VAPAG, DTPAG) VALUES "
             "(3, 3, 3, '2024-01-10', 60, 0, 0, '2024-01-11', 60, '2024-01-12')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA) VALUES (4, 4, 5, '2024-03-01', 100, 0)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA) VALUES (5, 5, 1, '2024-04-10', 70, 0)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, ANULA) VALUES (6, 6, 4, '2024-02-10', 777, 0)",
         })
      sql(QString::fromUtf8(s));
  }
  // mes is the month's name from nomeDoMes, and the January case expects it in the heading line.
  QStringList imprimeMes(int mes, const QString& filtro) {
    TdmAnexo_TC17 m;
    m.FormTag = mes;
    m.mes = text::nomeDoMes(mes);
    m.FILTRO = filtro;
    imprime(m);
    return linhas();
  }
  // The rows are gathered in the order of this list, not the order on the page, so the comparison
  // also pins the kinds to that order. The trailing space keeps each prefix from matching a longer
  // word.
  QStringList tabela() const {
    QStringList t;
    for (const char* tipo : {"Inicial", "Suplementares", "Especiais", "Extraordinários", "TOTAL"}) {
      for (const QString& l : linhas()) {
        if (l.startsWith(QString::fromUtf8(tipo) + u' ')) t << l;
      }
    }
    return t;
  }
};

TEST_F(CreditTypesTest, FourKindsInOrderWithZerosAndTotalsFromTheRows) {
  struct Caso {
    const char* nome;
    int mes;
    QString filtro;
    QStringList linhas;
  };
  const QString zeros = QStringLiteral(" 0,00 0,00 0,00 0,00 0,00 0,00");
  // The extraordinary row's appropriation and balance keep the excluded fichas, its
  // commitment does not: its balance is not (e) - (f).
  const QStringList todas{"Inicial 1.200,00 1.300,00 480,00 380,00 380,00 820,00",
                          "Suplementares 0,00 300,00 250,00 0,00 0,00 50,00", "Especiais" + zeros,
                          "Extraordinários 0,00 80,00 0,00 0,00 0,00 20,00",
                          "TOTAL 1.200,00 1.680,00 730,00 380,00 380,00 890,00"};
  FiltroEntidade entidade;
  entidade.TABELA_ENT = QStringLiteral("d");
  entidade.modo = ModoEntidade::Entidade;
  entidade.empresa = QStringLiteral("4");
  // confirma builds FILTRO_RETORNO for entity 4 on alias d. The result of condicaoAdicional must
  // be accepted and must narrow the table to ficha 5: 200 appropriated, 100 committed, 100 left.
  entidade.confirma();
  // Only entities 1 and 4 have fichas, so the group filter is expected to match the unfiltered
  // table.
  const Caso casos[] = {
      {"all entities", 3, {}, todas},
      {"entity 4", 3, condicaoAdicional(entidade.FILTRO_RETORNO),
       {"Inicial 200,00 200,00 100,00 0,00 0,00 100,00", "Suplementares" + zeros, "Especiais" + zeros,
        "Extraordinários" + zeros, "TOTAL 200,00 200,00 100,00 0,00 0,00 100,00"}},
      {"group of 1 and 4", 3, QStringLiteral(" and   (d.EMPRESA=1 OR d.EMPRESA=4) "), todas},
      {"January", 1, {},
       {"Inicial 1.200,00 1.200,00 0,00 0,00 0,00 1.200,00", "Suplementares" + zeros, "Especiais" + zeros,
        "Extraordinários 0,00 80,00 0,00 0,00 0,00 20,00", "TOTAL 1.200,00 1.280,00 0,00 0,00 0,00 1.220,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const QStringList l = imprimeMes(c.mes, c.filtro);
    ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
    EXPECT_EQ(tabela(), c.linhas) << l.join('\n').toStdString();
  }
  EXPECT_TRUE(linhas().contains(QStringLiteral("TIPOS DE CRÉDITOS")));
  EXPECT_TRUE(linhas().contains(QStringLiteral("Janeiro/2024")));
}

// Liquidations and payments of sub-commitments (by their own dates), a commitment paid whole
// whose sub-commitment mark is null, and one with sub-commitments whose own payment columns
// are not a payment; a sub-commitment of an excluded extraordinary ficha counts only in its
// row's balance.
TEST_F(CreditTypesTest, SubCommitmentsLiquidateAndPayByTheirOwnDates) {
  // Commitment 7 is committed whole in March (300). Its own 999 paid is not counted, and its
  // sub-commitments count by their own dates. Commitment 8 is on the excluded extraordinary ficha.
  // Commitment 9, with SUBEM null, is paid whole in March.
  for (const char* s : {
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM, VAPAG, DTPAG) VALUES "
           "(7, 7, 1, '2024-03-01', 300, 3, 999, '2024-03-02')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, ANULA, VAPAG, DTPAG) VALUES "
           "(7, 1, '2024-03-31', 100, 10, 90, '2024-03-31')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (7, 2, '2024-04-01', 200, 200, '2024-04-02')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (7, 3, '2024-03-10', 50)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, SUBEM) VALUES (8, 8, 3, '2024-01-15', 10, 1)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (8, 1, '2024-02-01', 10, 10, '2024-02-01')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, DTLIQ, VAPAG, DTPAG) VALUES "
           "(9, 9, 2, '2024-03-05', 40, '2024-03-06', 40, '2024-03-31')",
       })
    sql(QString::fromUtf8(s));
  struct Caso {
    int mes;
    QStringList linhas;
  };
  const Caso casos[] = {
      {3,
       {"Inicial 1.200,00 1.300,00 780,00 520,00 470,00 520,00", "Suplementares 0,00 300,00 290,00 40,00 40,00 10,00",
        "Especiais 0,00 0,00 0,00 0,00 0,00 0,00", "Extraordinários 0,00 80,00 0,00 0,00 0,00 10,00",
        "TOTAL 1.200,00 1.680,00 1.070,00 560,00 510,00 540,00"}},
      {4,
       {"Inicial 1.200,00 1.350,00 850,00 720,00 670,00 500,00", "Suplementares 0,00 300,00 290,00 40,00 40,00 10,00",
        "Especiais 0,00 0,00 0,00 0,00 0,00 0,00", "Extraordinários 0,00 80,00 0,00 0,00 0,00 10,00",
        "TOTAL 1.200,00 1.730,00 1.140,00 760,00 710,00 520,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.mes);
    const QStringList l = imprimeMes(c.mes, {});
    EXPECT_EQ(tabela(), c.linhas) << l.join('\n').toStdString();
  }
}

TEST_F(CreditTypesTest, AFilterOrMonthNotOfTheFilterFormsIsRefusedBeforeSql) {
  struct Caso {
    int mes;
    const char* filtro;
  };
  // The first two filters add text after an accepted condition, the third lacks the leading "
  // and", and months 0 and 13 are out of range. Each case must throw Error with no page printed.
  const Caso casos[] = {
      {3, " and d.EMPRESA = 1 or 1=1"},
      {3, " and (d.EMPRESA=1 OR d.EMPRESA=4); delete from DESDIS"},
      {3, "d.EMPRESA = 1"},
      {0, ""},
      {13, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtro);
    TdmAnexo_TC17 m;
    m.FormTag = c.mes;
    m.FILTRO = QString::fromUtf8(c.filtro);
    EXPECT_THROW(imprime(m), Error);
    EXPECT_TRUE(paginas.isEmpty());
  }
}

}  // namespace
}  // namespace murav::reports
