/*
 * Tests three revenue annexes on small books written with SQL: the revenue trial balance
 * (TdmAnexo_II), the comparison of forecast and collected revenue (TdmAnexo_VIII), and the balance
 * of collection goals by bimester (TdmAnexo_III). RevenueAnnexTest's SetUp names each revenue code
 * at every level and sets the signers; fichas() then writes each ficha's forecast, budget updates
 * and receipts. Each test sets the period or the bimester, prints through the fixture and compares
 * whole printed lines; for the comparison it also reads the module's own rows. GoalsAnnexTest adds
 * monthly goals and receipts spread over the year.
 */
#include "reports/annexes/revenue_annexes.h"
#include "reports_fixture.h"

#include <QRegularExpression>

#include <QHash>

namespace murav::reports {
namespace {

using testing::ReportsTest;

// Revenue books of hand-sized amounts: each ficha with its initial forecast, its budget
// updates and its receipts.
class RevenueAnnexTest : public ReportsTest {
 public:
  // One ficha of entity 1: its number, its revenue code and its initial forecast. Amounts are
  // decimal texts with a point and dates are year-month-day, both written into the SQL as they
  // stand.
  struct Ficha {
    int ficha;
    const char* codigo;
    const char* previsao;
    QList<std::pair<const char*, const char*>> atualizacoes;  // date, amount
    QList<std::pair<const char*, const char*>> receitas;      // date, amount
  };

 protected:

  void SetUp() override {
    ReportsTest::SetUp();
    // The signers, so tests can find the signature line or check that it is absent.
    sql(QStringLiteral("UPDATE CADCLI SET CONN = 'ANA PREFEITA', PREN = 'BRUNO CONTADOR', TESN = 'CARLA TESOUREIRA'"));
    // Each code the fichas use, with every upper level, from the category down. Levels with no
    // ficha beneath them, such as the 9000 deductions in most tests, still get a name.
    const QList<std::pair<const char*, const char*>> nomes{
        {"1000.00.0.0.00", "RECEITAS CORRENTES"},
        {"1100.00.0.0.00", "IMPOSTOS, TAXAS E CONTRIBUIÇÕES"},
        {"1110.00.0.0.00", "IMPOSTOS"},
        {"1112.00.0.0.00", "IMPOSTOS SOBRE O PATRIMÔNIO"},
        {"1112.50.0.0.00", "IPTU"},
        {"1112.50.1.0.00", "IPTU - PRINCIPAL"},
        {"1112.50.1.1.00", "IPTU - PRINCIPAL CORRENTE"},
        {"1700.00.0.0.00", "TRANSFERÊNCIAS CORRENTES"},
        {"1710.00.0.0.00", "TRANSFERÊNCIAS DA UNIÃO"},
        {"1718.00.0.0.00", "TRANSFERÊNCIAS CONSTITUCIONAIS"},
        {"1718.01.0.0.00", "PARTICIPAÇÃO NA RECEITA DA UNIÃO"},
        {"1718.01.2.0.00", "COTA-PARTE DO FPM"},
        {"1718.01.2.1.00", "COTA-PARTE DO FPM - COTA MENSAL"},
        {"9000.00.0.0.00", "DEDUÇÕES DA RECEITA"},
        {"9500.00.0.0.00", "DEDUÇÕES PARA O FUNDEB"},
        {"9510.00.0.0.00", "DEDUÇÕES DE TRANSFERÊNCIAS"},
        {"9511.00.0.0.00", "DEDUÇÕES DA UNIÃO"},
        {"9511.12.0.0.00", "DEDUÇÕES DO FPM"},
        {"9511.12.5.0.00", "DEDUÇÃO DO FPM"},
        {"9511.12.5.1.00", "DEDUÇÃO DO FPM PARA O FUNDEB"},
    };
    for (const auto& [codigo, nome] : nomes)
      sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('%1', '%2')")
              .arg(QString::fromLatin1(codigo), QString::fromUtf8(nome)));
  }

  void fichas(const QList<Ficha>& lista) {
    // One counter numbers the updates and receipts of every ficha in the list, so NLANC differs
    // across RECALP and RECEIT rows of one call; it starts from zero at each call.
    int lanc = 0;
    for (const Ficha& f : lista) {
      // The forecast goes in TOTOR, updates into RECALP and receipts into RECEIT, each tied to the
      // ficha through FICHA.
      sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES (%1, 1, '%2', 'N', %3)")
              .arg(f.ficha)
              .arg(QString::fromLatin1(f.codigo), QString::fromLatin1(f.previsao)));
      for (const auto& [data, valor] : f.atualizacoes)
        sql(QStringLiteral("INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (%1, %2, %3, '%4')")
                .arg(++lanc)
                .arg(f.ficha)
                .arg(QString::fromLatin1(valor), QString::fromLatin1(data)));
      for (const auto& [data, valor] : f.receitas)
        sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, VAREC, DTLAN) VALUES (%1, %2, %3, '%4')")
                .arg(++lanc)
                .arg(f.ficha)
                .arg(QString::fromLatin1(valor), QString::fromLatin1(data)));
    }
  }
};

// IPTU: forecast 1.000,00 raised by 200,00 in February (1.200,00), collected 100,00 in
// January and 50,00 in March. FPM: forecast 3.000,00, collected 600,00 in February and
// 400,00 in March. March: in the month 450,00, up to the month 1.150,00.
const QList<RevenueAnnexTest::Ficha> kLivros{
    {1, "1112.50.1.1.00", "1000.00", {{"2024-02-10", "200.00"}, {"2024-04-02", "999.00"}},
     {{"2024-01-15", "100.00"}, {"2024-03-10", "50.00"}, {"2024-04-01", "7000.00"}}},
    {2, "1718.01.2.1.00", "3000.00", {}, {{"2024-02-20", "600.00"}, {"2024-03-05", "400.00"}}},
};

// The period is March, so the April update of 999,00 and the April receipt of 7.000,00 in kLivros
// must stay out. IPTU: forecast 1.000,00 + 200,00 = 1.200,00, 50,00 in the month, 100,00 + 50,00 =
// 150,00 up to the month, 1.050,00 still to collect. FPM: 3.000,00, 400,00, 1.000,00 and 2.000,00.
TEST_F(RevenueAnnexTest, TheRevenueTrialBalanceListsEachCodeBeforeItsSubcodesWithTotalsCountedOnce) {
  fichas(kLivros);
  TdmAnexo_II m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  m.FormTag = 3;
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  const QStringList l = linhas();
  EXPECT_TRUE(l.contains(QStringLiteral("BALANCETE ORÇAMENTÁRIO DAS RECEITAS")));
  EXPECT_TRUE(l.contains(QStringLiteral("01/03/2024 até 31/03/2024")));
  // The annex number shares its line with the state's name.
  EXPECT_TRUE(linhaCom(QStringLiteral("ANEXO TC-02")).startsWith(QStringLiteral("ESTADO DA PARAÍBA")));

  // Each upper level sums the codes beneath it: RECEITAS CORRENTES holds both fichas. The 9000
  // deduction codes print no row, since no ficha lies under them.
  const QStringList esperadas{
      "1000.00.0.0.00 RECEITAS CORRENTES 4.200,00 450,00 1.150,00 3.050,00",
      "1100.00.0.0.00 IMPOSTOS, TAXAS E CONTRIBUIÇÕES 1.200,00 50,00 150,00 1.050,00",
      "1110.00.0.0.00 IMPOSTOS 1.200,00 50,00 150,00 1.050,00",
      "1112.00.0.0.00 IMPOSTOS SOBRE O PATRIMÔNIO 1.200,00 50,00 150,00 1.050,00",
      "1112.50.0.0.00 IPTU 1.200,00 50,00 150,00 1.050,00",
      "1112.50.1.0.00 IPTU - PRINCIPAL 1.200,00 50,00 150,00 1.050,00",
      "1112.50.1.1.00 IPTU - PRINCIPAL CORRENTE 1.200,00 50,00 150,00 1.050,00",
      "1700.00.0.0.00 TRANSFERÊNCIAS CORRENTES 3.000,00 400,00 1.000,00 2.000,00",
      "1710.00.0.0.00 TRANSFERÊNCIAS DA UNIÃO 3.000,00 400,00 1.000,00 2.000,00",
      "1718.00.0.0.00 TRANSFERÊNCIAS CONSTITUCIONAIS 3.000,00 400,00 1.000,00 2.000,00",
      "1718.01.0.0.00 PARTICIPAÇÃO NA RECEITA DA UNIÃO 3.000,00 400,00 1.000,00 2.000,00",
      "1718.01.2.0.00 COTA-PARTE DO FPM 3.000,00 400,00 1.000,00 2.000,00",
      "1718.01.2.1.00 COTA-PARTE DO FPM - COTA MENSAL 3.000,00 400,00 1.000,00 2.000,00",
  };
  QStringList linhasDeCodigo;
  for (const QString& s : l) {
    // A code line starts with a digit, has points at the fifth and eighth characters, and goes on
    // past the 14-character code to a name. This drops the header and TOTAIS lines.
    if (s.size() > 14 && s[4] == u'.' && s[7] == u'.' && s[0].isDigit()) linhasDeCodigo << s;
  }
  // Exact order: each code comes right before its subcodes.
  EXPECT_EQ(linhasDeCodigo, esperadas) << l.join('\n').toStdString();
  // The totals are the fichas' own amounts, not the sum of every level.
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 4.200,00 450,00 1.150,00 3.050,00"));
  // No signatures on this annex.
  EXPECT_TRUE(linhaCom(QStringLiteral("ANA PREFEITA")).isEmpty());
}

// Beside the books above, a ficha coded at a level of its own (its code is also its second
// level's, where it meets the FPM) and one whose code is not of the levels' form (no level
// but its own). Both annexes count each ficha once in their totals, whatever rows it
// appears in.
TEST_F(RevenueAnnexTest, BothRevenueAnnexesTotalEachFichaOnceWhateverRowsItAppearsIn) {
  // Ficha 4 sits on the 1700 category code itself; ficha 5's code has no points. Totals: forecast
  // 4.200,00 + 500,00 + 10,00 = 4.710,00; in the month 450,00 + 70,00 + 5,00 = 525,00; up to the
  // month 1.150,00 + 75,00 = 1.225,00; left 3.485,00. The April receipt of 1.000,00 stays out.
  QList<Ficha> livros = kLivros;
  livros.append({4, "1700.00.0.0.00", "500.00", {}, {{"2024-03-01", "70.00"}}});
  livros.append({5, "17180121", "10.00", {}, {{"2024-03-31", "5.00"}, {"2024-04-01", "1000.00"}}});
  fichas(livros);
  TdmAnexo_II balancete;
  TdmAnexo_VIII comparativo;
  // Both modules get the same March period and FormTag 3 before either prints.
  for (TdmRelatorio* m : {static_cast<TdmRelatorio*>(&balancete), static_cast<TdmRelatorio*>(&comparativo)}) {
    m->DTAINICIO = QStringLiteral("01.03.2024");
    m->DTAFIM = QStringLiteral("31.03.2024");
    m->FormTag = 3;
  }
  imprime(balancete);
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 4.710,00 525,00 1.225,00 3.485,00"))
      << linhas().join('\n').toStdString();
  // imprime replaces paginas, so linhaCom reads only the comparison's pages. The comparison splits
  // the difference into two columns: the excess side prints 0.00 with a point, and the shortfall
  // side prints 3.485,00.
  imprime(comparativo);
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 4.710,00 525,00 1.225,00 0.00 3.485,00"))
      << linhas().join('\n').toStdString();
}

// One ficha with a forecast of 0 and no movement at all in January.
TEST_F(RevenueAnnexTest, TheRevenueTrialBalanceOfAnEmptyPeriodPrintsZeroTotalsAndBlankAmounts) {
  fichas({{1, "1112.50.1.1.00", "0", {}, {}}});
  TdmAnexo_II m;
  m.DTAINICIO = QStringLiteral("02.01.2024");
  m.DTAFIM = QStringLiteral("31.01.2024");
  imprime(m);
  // The code's row prints its name and no amounts, while the totals print zeros.
  EXPECT_EQ(linhaCom(QStringLiteral("1112.50.1.1.00")), QStringLiteral("1112.50.1.1.00 IPTU - PRINCIPAL CORRENTE"));
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 0,00 0,00 0,00 0,00"));
}

TEST_F(RevenueAnnexTest, TheComparisonSplitsDifferencesBySignAndForecastSide) {
  // IPTU forecast 100,00 collected 120,00: 20,00 of excess. The FUNDEB deduction, forecast
  // -100,00 collected -80,00: a shortfall of -20,00. FPM forecast 500,00 collected 200,00:
  // a shortfall of 300,00.
  fichas({{1, "1112.50.1.1.00", "100.00", {}, {{"2024-03-10", "120.00"}}},
          {3, "9511.12.5.1.00", "-100.00", {}, {{"2024-03-10", "-80.00"}}},
          {2, "1718.01.2.1.00", "500.00", {}, {{"2024-02-10", "150.00"}, {"2024-03-10", "50.00"}}}});
  TdmAnexo_VIII m;
  m.DTAINICIO = QStringLiteral("01.03.2024");
  m.DTAFIM = QStringLiteral("31.03.2024");
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(linhas().contains(QStringLiteral("COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA")));
  // Each row's difference, read from the module's own rows, and the printed line.
  QHash<QString, std::pair<Value, Value>> diferencas;
  // The module's query is read after the print and then closed; each row's name maps to its
  // DIFMAIS and DIFMENOS.
  for (m.cdsReceitas.first(); !m.cdsReceitas.eof(); m.cdsReceitas.next())
    diferencas[m.cdsReceitas.value(u"NOME").asString()] = {m.cdsReceitas.value(u"DIFMAIS"),
                                                          m.cdsReceitas.value(u"DIFMENOS")};
  m.cdsReceitas.fecha();
  struct Caso {
    const char* titulo;
    const char* valores;
    const char* mais;
    const char* menos;
  };
  // The printed columns are forecast, in the month, up to the month, then the difference. FPM
  // shows 50,00 in March but 200,00 to date, since its February receipt counts only up to the
  // month.
  for (const Caso& c : {Caso{"IPTU - PRINCIPAL CORRENTE", "100,00 120,00 120,00 20,00", "20.00", nullptr},
                        Caso{"DEDUÇÃO DO FPM PARA O FUNDEB", "-100,00 -80,00 -80,00 -20,00", nullptr, "-20.00"},
                        Caso{"COTA-PARTE DO FPM - COTA MENSAL", "500,00 50,00 200,00 300,00", nullptr, "300.00"}}) {
    SCOPED_TRACE(c.titulo);
    const QString titulo = QString::fromUtf8(c.titulo);
    EXPECT_EQ(linhaCom(titulo), titulo + u' ' + QString::fromUtf8(c.valores));
    ASSERT_TRUE(diferencas.contains(titulo));
    const auto& [mais, menos] = diferencas[titulo];
    // Each row fills exactly one side and leaves the other null. For the deduction, with a
    // forecast below zero, the shortfall is -20,00.
    EXPECT_EQ(mais.isNull(), c.mais == nullptr);
    EXPECT_EQ(menos.isNull(), c.menos == nullptr);
    if (c.mais) EXPECT_EQ(mais.asDecimal(), Decimal::parse(QString::fromLatin1(c.mais)));
    if (c.menos) EXPECT_EQ(menos.asDecimal(), Decimal::parse(QString::fromLatin1(c.menos)));
  }
  // The code itself is not printed.
  EXPECT_TRUE(linhaCom(QStringLiteral("1112.50.1.1.00")).isEmpty());
  // Totals: forecast 500,00 against 240,00 collected: a shortfall; the other side "0.00".
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QStringLiteral("TOTAIS 500,00 90,00 240,00 0.00 260,00"));
  // Unlike the trial balance, the comparison carries the signatures.
  EXPECT_TRUE(linhas().contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
}

// 130,00 collected against 100,00 puts 30,00 on the plus side, with 0.00 on the minus side; an
// equal 100,00 prints 0.00 on both.
TEST_F(RevenueAnnexTest, TheComparisonTotalsPutAnExcessOnThePlusSide) {
  struct Caso {
    const char* arrecadado;
    const char* totais;
  };
  for (const Caso& c : {Caso{"130.00", "TOTAIS 100,00 130,00 130,00 30,00 0.00"},
                        Caso{"100.00", "TOTAIS 100,00 100,00 100,00 0.00 0.00"}}) {
    SCOPED_TRACE(c.arrecadado);
    // Each case starts with no fichas or receipts. No case writes updates, so RECALP needs no
    // clearing.
    sql(QStringLiteral("DELETE FROM RECEIT"));
    sql(QStringLiteral("DELETE FROM RECDIS"));
    fichas({{1, "1112.50.1.1.00", "100.00", {}, {{"2024-03-10", c.arrecadado}}}});
    TdmAnexo_VIII m;
    m.DTAINICIO = QStringLiteral("01.03.2024");
    m.DTAFIM = QStringLiteral("31.03.2024");
    imprime(m);
    EXPECT_EQ(linhaCom(QStringLiteral("TOTAIS")), QString::fromLatin1(c.totais));
  }
}

// The goals: each code of the forecast beside its upper levels, as the forecast keeps them.
// IPTU 100,00 a month, FPM 200,00 a month; their level-2 codes the same; the category 300,00.
class GoalsAnnexTest : public RevenueAnnexTest {
 protected:
  void SetUp() override {
    RevenueAnnexTest::SetUp();
    // Each code's goal is the same every month and TOTAL is twelve times it: IPTU 1.200,00 a year,
    // FPM 2.400,00, and category 1000 3.600,00.
    for (const auto& [codigo, mensal] : {std::pair{"1000.00.0.0.00", 300}, {"1100.00.0.0.00", 100},
                                         {"1112.50.1.1.00", 100}, {"1700.00.0.0.00", 200},
                                         {"1718.01.2.1.00", 200}}) {
      QStringList meses;
      // Twelve equal months, January to December, in the column order of the INSERT.
      for (int m = 0; m < 12; ++m) meses << QString::number(mensal);
      sql(QStringLiteral("INSERT INTO PREREC (CODRE, TOTAL, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, "
                         "VJULHO, VAGOSTO, VSETEMBRO, VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES ('%1', %2, %3)")
              .arg(QString::fromLatin1(codigo))
              .arg(mensal * 12)
              .arg(meses.join(QStringLiteral(", "))));
    }
    // The receipt of 1 January belongs to no bimester.
    fichas({{1, "1112.50.1.1.00", "1200.00", {},
             {{"2024-01-01", "50.00"}, {"2024-01-02", "70.00"}, {"2024-02-15", "100.00"}, {"2024-03-10", "250.00"},
              {"2024-08-20", "150.00"}}},
            {2, "1718.01.2.1.00", "2400.00", {},
             {{"2024-02-20", "300.00"}, {"2024-04-10", "500.00"}, {"2024-07-15", "300.00"}}}});
  }
  // FormTag is the bimester; Acumulado is copied after the print, once the module has computed it.
  QStringList imprimeBimestre(int bimestre) {
    TdmAnexo_III m;
    m.FormTag = bimestre;
    imprime(m);
    acumulado = m.Acumulado;
    return linhas();
  }
  Decimal acumulado;
};

// Bimester 1 is January and February, counted from the 2nd of January. IPTU collected 70,00 +
// 100,00 = 170,00 against a goal of 200,00, giving (30,00); parentheses mark negative amounts.
TEST_F(GoalsAnnexTest, TheFirstBimesterCountsFromTheSecondOfJanuaryAndCategoriesPrintNoAmounts) {
  const QStringList l = imprimeBimestre(1);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(l.contains(QStringLiteral("BALANCETE DE METAS DE ARRECADAÇÃO")));
  EXPECT_TRUE(l.contains(QStringLiteral("1º Bimestre de 2024")));
  // The line printed right under a given one, which holds that code's year-to-date figures.
  const auto depois = [&l](const QString& linha) { return l.value(l.indexOf(linha) + 1); };
  EXPECT_TRUE(l.contains(QStringLiteral("1000.00.0.0.00 RECEITAS CORRENTES"))) << l.join('\n').toStdString();
  const QString impostos = QStringLiteral("1100.00.0.0.00 IMPOSTOS, TAXAS E CONTRIBUIÇÕES 1.200,00 200,00 170,00 (30,00)");
  ASSERT_TRUE(l.contains(impostos)) << l.join('\n').toStdString();
  // Year to date: annual goal 1.200,00, collected 50,00 + 70,00 + 100,00 = 220,00, which does
  // count the 1 January receipt, leaving (980,00).
  EXPECT_EQ(depois(impostos), QStringLiteral("1.200,00 220,00 (980,00)"));
  // Codes below the second level have no collection of their own.
  const QString iptu = QStringLiteral("1112.50.1.1.00 IPTU - PRINCIPAL CORRENTE 1.200,00 200,00 (200,00)");
  ASSERT_TRUE(l.contains(iptu));
  // With no collection of its own, the IPTU code shows its goals and the whole difference.
  EXPECT_EQ(depois(iptu), QStringLiteral("1.200,00 (1.200,00)"));
  // FPM's category: a goal of 400,00 for two months, and 300,00 collected in February.
  EXPECT_TRUE(l.contains(QStringLiteral("1700.00.0.0.00 TRANSFERÊNCIAS CORRENTES 2.400,00 400,00 300,00 (100,00)")));
  // Totals count each amount once: the category holds its codes already.
  EXPECT_EQ(linhaCom(QStringLiteral("Total ....")), QStringLiteral("Total .................. 3.600,00 600,00 470,00 (130,00)"));
  EXPECT_EQ(depois(linhaCom(QStringLiteral("Total ....."))), QStringLiteral("3.600,00 520,00 (3.080,00)"));
  // The bimester summary gives the goal, the amount collected, the difference and the running
  // difference.
  EXPECT_TRUE(l.contains(QStringLiteral("1º Bimestre 600,00 470,00 (130,00) (130,00)")));
  EXPECT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
}

TEST_F(GoalsAnnexTest, NoPageCarriesTheColumnCaptionsWithoutRows) {
  // Enough codes that, one count or another, the signatures fall on a page of their own.
  int codigos = 0;
  bool assinaturasSozinhas = false;
  // Adds two zero-goal codes per round, 32 in all, and reprints the first bimester each time. On
  // every page, the column captions must appear exactly when code rows do.
  for (int n = 0; n < 16; ++n) {
    for (int i = 0; i < 2; ++i, ++codigos) {
      const QString codigo = QStringLiteral("1113.%1.0.0.00").arg(codigos, 2, 10, QLatin1Char('0'));
      sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('%1', 'OUTRA RECEITA')").arg(codigo));
      sql(QStringLiteral("INSERT INTO PREREC (CODRE, TOTAL) VALUES ('%1', 0)").arg(codigo));
    }
    const QStringList l = imprimeBimestre(1);
    for (qsizetype p = 0; p < paginas.size(); ++p) {
      const QStringList linhasDaPagina = report::test::lines(paginas[p]);
      const bool titulos = !linhasDaPagina.filter(QStringLiteral("Descrição da Receita")).isEmpty();
      // Code rows begin with four digits, a point, two digits and a point.
      const bool linhas = !linhasDaPagina.filter(QRegularExpression(QStringLiteral("^\\d{4}\\.\\d{2}\\."))).isEmpty();
      EXPECT_EQ(titulos, linhas) << codigos << " codes, page " << p + 1 << ":\n" << paginas[p].toStdString();
      // Records that some round left the signatures alone on a page, so the check above covered
      // that case.
      if (!linhas && !linhasDaPagina.filter(QStringLiteral("ANA PREFEITA")).isEmpty()) assinaturasSozinhas = true;
    }
    ASSERT_TRUE(l.contains(QStringLiteral("BRUNO CONTADOR CARLA TESOUREIRA ANA PREFEITA")));
  }
  EXPECT_TRUE(assinaturasSozinhas) << "no count put the signatures on a page of their own";
}

// Bimester 2, March and April: 250,00 + 500,00 = 750,00 against 600,00, giving 150,00 and a
// running (130,00) + 150,00 = 20,00. Bimester 3 collects nothing: (600,00), running (580,00).
// Bimester 4, July and August: 300,00 + 150,00 = 450,00, giving (150,00) and a running (730,00).
// The total collected is 1.670,00.
TEST_F(GoalsAnnexTest, TheFourthBimesterSummaryRunsItsDifferenceToTheTotal) {
  const QStringList l = imprimeBimestre(4);
  const QStringList resumo{
      "1º Bimestre 600,00 470,00 (130,00) (130,00)", "2º Bimestre 600,00 750,00 150,00 20,00",
      "3º Bimestre 600,00 0,00 (600,00) (580,00)", "4º Bimestre 600,00 450,00 (150,00) (730,00)",
      "Total ..... 2.400,00 1.670,00 (730,00)"};
  const qsizetype primeira = l.indexOf(resumo[0]);
  ASSERT_GE(primeira, 0) << l.join('\n').toStdString();
  EXPECT_EQ(l.mid(primeira, resumo.size()), resumo);
  // Acumulado holds the last running difference, -730.
  EXPECT_EQ(acumulado, Decimal::parse(u"-730"));
  EXPECT_TRUE(l.contains(QStringLiteral("4º Bimestre de 2024")));
}

}  // namespace
}  // namespace murav::reports
