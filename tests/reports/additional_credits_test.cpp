#include "reports/annexes/additional_credits.h"
#include "reports/annexes/annex_chooser.h"
#include "reports_fixture.h"

namespace murav::reports {
namespace {

using testing::ReportsTest;

// Credits up to March 2024 under the budget law 123/2023; ficha 1 has an initial
// appropriation (supplementary), fichas 2 (zero) and 3 (none) do not (special).
// - January: by annulment 1.000,00 (ficha 1, decree 10), 500,00 (ficha 2, decree 11) and,
//   after a financial surplus of 2.000,00 (decree 12), 300,00 more (ficha 1, decree 13):
//   one annulment line of 1.800,00 = 1.300,00 + 500,00 under decree 13 of 28/01;
// - February: a financial surplus of 60,00 (decree 20), right after January's, and 80,00
//   of a kind the annex does not name, without decree;
// - March: an excess of 700,00 on ficha 3, a credit operation of 400,00, a forecast surplus
//   of 250,00 on ficha 2; a negative and a zero change and April's are left out.
class AdditionalCreditsTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', CID = 'VILA EXEMPLO'"));
    sql(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('123/2023', '2023-12-15')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA) VALUES (1, 1, 10000, 'N')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA) VALUES (2, 1, 0, 'N')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, DOTAC, EXTRA) VALUES (3, 1, NULL, 'N')"));
    struct Alteracao {
      int ficha, decreto, ie;
      const char* valor;
      const char* data;
    };
    int n = 0;
    for (const Alteracao& a : {Alteracao{1, 10, 1, "1000", "2024-01-15"}, Alteracao{2, 11, 1, "500", "2024-01-20"},
                               Alteracao{1, 12, 3, "2000", "2024-01-25"}, Alteracao{1, 13, 1, "300", "2024-01-28"},
                               Alteracao{1, 20, 3, "60", "2024-02-06"}, Alteracao{1, 0, 9, "80", "2024-02-05"},
                               Alteracao{3, 14, 2, "700", "2024-03-10"}, Alteracao{1, 15, 4, "400", "2024-03-11"},
                               Alteracao{2, 16, 5, "250", "2024-03-12"}, Alteracao{1, 17, 1, "-600", "2024-03-13"},
                               Alteracao{1, 18, 2, "0", "2024-03-14"}, Alteracao{1, 19, 2, "999", "2024-04-01"}})
      sql(QStringLiteral("INSERT INTO DESALD (NLANC, FICHA, DECRETO, IE, VALOR, DTLAN) VALUES (%1, %2, %3, %4, %5, "
                         "'%6')")
              .arg(++n)
              .arg(a.ficha)
              .arg(a.decreto)
              .arg(a.ie)
              .arg(QLatin1String(a.valor), QLatin1String(a.data)));
  }
};

TEST_F(AdditionalCreditsTest, OneLinePerMonthAndKindSplitIntoSupplementaryAndSpecial) {
  PedidoAnexo p;
  p.linha = 15;
  p.FormTag = 3;
  p.mes = QStringLiteral("Março");
  const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->nomeModelo(), QStringLiteral("MURAV_FrmAnexo_XVI.RTM"));
  imprime(*m);
  const QStringList l = linhas();
  ASSERT_EQ(paginas.size(), 1) << l.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("QUADRO DE DETALHAMENTO DE CRÉDITOS ADICIONAIS")).isEmpty());
  EXPECT_TRUE(l.contains(QStringLiteral("Março/2024")));
  // Each line: law, decree, the run's last date, the kind, the sum, the supplementary and
  // the special part (a side without credits sums to 0,00).
  const QStringList esperado{
      QStringLiteral("123/2023 15/12/2023 13 28/01/2024 Anulação 1.800,00 1.300,00 500,00"),
      QStringLiteral("123/2023 15/12/2023 12 25/01/2024 Superávit Financeiro 2.000,00 2.000,00 0,00"),
      QStringLiteral("123/2023 15/12/2023 20 06/02/2024 Superávit Financeiro 60,00 60,00 0,00"),
      QStringLiteral("123/2023 15/12/2023 05/02/2024 80,00 80,00 0,00"),
      QStringLiteral("123/2023 15/12/2023 14 10/03/2024 Excesso 700,00 0,00 700,00"),
      QStringLiteral("123/2023 15/12/2023 15 11/03/2024 Operação Crédito 400,00 400,00 0,00"),
      QStringLiteral("123/2023 15/12/2023 16 12/03/2024 Superávit de Previsão 250,00 0,00 250,00"),
  };
  const qsizetype i = l.indexOf(esperado[0]);
  ASSERT_GE(i, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(i, esperado.size()), esperado) << l.join('\n').toStdString();
  EXPECT_TRUE(linhaCom(QStringLiteral("999,00")).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("600,00")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("VILA EXEMPLO")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("BRUNO CONTADOR")).isEmpty());
}

TEST(AdditionalCreditsKinds, TheFiveKindsOfSourceByName) {
  EXPECT_EQ((QStringList{especieDaFonte(1), especieDaFonte(2), especieDaFonte(3), especieDaFonte(4),
                         especieDaFonte(5)}),
            (QStringList{"Anulação", "Excesso", "Superávit Financeiro", "Operação Crédito", "Superávit de Previsão"}));
  // A kind the annex does not name prints nothing, not the name of the line before.
  EXPECT_EQ(especieDaFonte(8), QString());
  EXPECT_EQ(especieDaFonte(0), QString());
}

TEST_F(AdditionalCreditsTest, WithoutAMonthNothingPrints) {
  TdmAnexo_XVI m;
  EXPECT_THROW(imprime(m), Error);
  EXPECT_TRUE(paginas.isEmpty());
}

}  // namespace
}  // namespace murav::reports
