#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/cash_annexes.h"
#include "reports_fixture.h"

#include <QRegularExpression>

namespace murav::reports {
namespace {

using testing::ReportsTest;

// March 2024. Three balance codes of extra-budget fichas and one of a budget ficha:
// - 211001 INSS RETIDO: 1.000,00 credited and 300,00 debited before March, 500,00 and
//   200,00 in March, 9.999,00 credited in April: 1.000 - 300 + 500 - 200 = 1.000,00 credit;
// - 211002 ISS RETIDO: 100,00 credited before, 400,00 debited in March: 300,00 debit;
// - 211003 PENSÃO ALIMENTÍCIA: 250,00 in and out in March: no balance;
// - 311001, of a budget ficha: not listed.
class ExtraBudgetBalanceTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', "
                       "PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    int ficha = 0;
    for (const auto& [balco, extra] : {std::pair{"211001", "S"}, std::pair{"211002", "S"}, std::pair{"211003", "S"},
                                       std::pair{"311001", "N"}})
      sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA, DOTAC) VALUES (%1, 1, '%2', '%3', 0)")
              .arg(++ficha)
              .arg(QLatin1String(balco), QLatin1String(extra)));
    int n = 0;
    const auto lanca = [&](const char* data, const char* balco, const char* titulo, const char* debito,
                           const char* credito) {
      sql(QStringLiteral("INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (%1, 1, '%2', "
                         "'%3', '%4', %5, %6)")
              .arg(++n)
              .arg(QLatin1String(data), QLatin1String(balco), QString::fromUtf8(titulo), QLatin1String(debito),
                   QLatin1String(credito)));
    };
    lanca("2024-01-10", "211001", "INSS RETIDO", "0", "1000");
    lanca("2024-02-29", "211001", "INSS RETIDO", "300", "0");
    lanca("2024-03-01", "211001", "INSS RETIDO", "0", "500");
    lanca("2024-03-31", "211001", "INSS RETIDO", "200", "0");
    lanca("2024-04-01", "211001", "INSS RETIDO", "0", "9999");
    lanca("2024-02-15", "211002", "ISS RETIDO", "0", "100");
    lanca("2024-03-15", "211002", "ISS RETIDO", "400", "0");
    lanca("2024-03-10", "211003", "PENSÃO ALIMENTÍCIA", "0", "250");
    lanca("2024-03-20", "211003", "PENSÃO ALIMENTÍCIA", "250", "0");
    lanca("2024-03-20", "311001", "MATERIAL DE CONSUMO", "700", "0");
  }

  // The amounts of the line that starts with `inicio`, each under the column whose caption
  // ends where it ends (the captions' third line), as "column:amount".
  QStringList colunas(const QString& inicio) const {
    const QString pagina = paginas.value(0);
    const QStringList linhas = pagina.split(u'\n');
    QList<qsizetype> fins;
    for (const QString& l : linhas) {
      if (!l.contains(QStringLiteral("Passivo Financ."))) continue;
      static const QRegularExpression titulo(QStringLiteral("Ativo Realizado|Passivo Financ\\.|Receita|Despesa"));
      for (auto it = titulo.globalMatch(l); it.hasNext();) fins << it.next().capturedEnd();
      break;
    }
    QStringList r;
    for (const QString& l : linhas) {
      if (!l.trimmed().startsWith(inicio)) continue;
      static const QRegularExpression valor(QStringLiteral("-?[\\d.]+,\\d\\d"));
      for (auto it = valor.globalMatch(l); it.hasNext();) {
        const auto m = it.next();
        qsizetype melhor = 0;
        for (qsizetype i = 1; i < fins.size(); ++i) {
          if (std::abs(fins[i] - m.capturedEnd()) < std::abs(fins[melhor] - m.capturedEnd())) melhor = i;
        }
        r << QStringLiteral("%1:%2").arg(melhor + 1).arg(m.captured());
      }
    }
    return r;
  }
};

TEST_F(ExtraBudgetBalanceTest, EachCodesBalanceLandsUnderDebitOrCreditOrNeither) {
  PedidoAnexo p;
  p.linha = 3;
  p.DTAINICIO = QStringLiteral("01.03.2024");
  p.DTAFIM = QStringLiteral("31.03.2024");
  const std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(p);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->nomeModelo(), QStringLiteral("MURAV_FrmAnexo_IV.RTM"));
  imprime(*m);
  ASSERT_EQ(paginas.size(), 1) << paginas.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("BALANCETE EXTRA ORÇAMENTARIO")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("01/03/2024 até 31/03/2024")).isEmpty());
  // Columns: 1-2 earlier credits and debits, 3-4 the period's, 5 a debit balance, 6 a credit one.
  EXPECT_EQ(colunas(QStringLiteral("INSS RETIDO")),
            (QStringList{"1:1.000,00", "2:300,00", "3:500,00", "4:200,00", "6:1.000,00"}))
      << paginas[0].toStdString();
  EXPECT_EQ(colunas(QStringLiteral("ISS RETIDO")), (QStringList{"1:100,00", "4:400,00", "5:300,00"}));
  EXPECT_EQ(colunas(QStringLiteral("PENSÃO ALIMENTÍCIA")), (QStringList{"3:250,00", "4:250,00"}));
  EXPECT_TRUE(linhaCom(QStringLiteral("MATERIAL DE CONSUMO")).isEmpty());
  EXPECT_EQ(colunas(QStringLiteral("Total Geral")),
            (QStringList{"1:1.100,00", "2:300,00", "3:750,00", "4:850,00", "5:300,00", "6:1.000,00"}));
  EXPECT_FALSE(linhaCom(QStringLiteral("BRUNO CONTADOR")).isEmpty());
  // The codes in order.
  const QStringList l = linhas();
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("INSS RETIDO"))), l.indexOf(linhaCom(QStringLiteral("ISS RETIDO"))));
  EXPECT_LT(l.indexOf(linhaCom(QStringLiteral("ISS RETIDO"))), l.indexOf(linhaCom(QStringLiteral("PENSÃO"))));
}

}  // namespace
}  // namespace murav::reports
