#include "platform/db/dataset/data_packet_xml.h"
#include "reports/lc101/personnel_expense.h"
#include "reports_fixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace murav::reports::lc101 {
namespace {

using testing::ReportsTest;
using namespace Qt::Literals::StringLiterals;

TEST(PersonnelExpensePeriod, TheWindowNamesEachMonthWithItsOwnYear) {
  struct Caso {
    const char* entidade;
    int mes;
    const char* texto;
  };
  const Caso casos[] = {
      {"PREFEITURA MUNICIPAL", 5, "PODER EXECUTIVO MUNICIPAL - Junho/2023 a Maio/2024"},
      {"PREFEITURA MUNICIPAL", 1, "PODER EXECUTIVO MUNICIPAL - Fevereiro/2023 a Janeiro/2024"},
      {"PREFEITURA MUNICIPAL", 12, "PODER EXECUTIVO MUNICIPAL - Janeiro/2024 a Dezembro/2024"},
      {"Câmara Municipal", 3, "PODER LEGISLATIVO MUNICIPAL - Abril/2023 a Março/2024"},
      {"CAMARA DE VEREADORES", 3, "PODER LEGISLATIVO MUNICIPAL - Abril/2023 a Março/2024"},
  };
  for (const Caso& c : casos)
    EXPECT_EQ(periodoAnexo10(QString::fromUtf8(c.entidade), c.mes, 2024), QString::fromUtf8(c.texto)) << c.mes;
}

// Commitments and receipts of hand-sized amounts in 2024:
//   ficha 1 (executive): active staff 3.1.90.11, May 1.000,00 and June 700,00
//   ficha 2 (the legislative power, "01"): active staff, May 500,00
//   ficha 3 (pension fund, "PR"): retirees 3.1.90.01, March 300,00
//   ficha 4: a PASEP contribution, element 47 outside 3.1, February 40,00
//   revenue ficha 10: insured members' contributions, May 80,00
// Reference May (window June 2023 to May 2024) for a town hall:
//   SubTotal (SEQ 2-9): May 1.000, Mar 300, Feb 40; deductions: Mar 300;
//   TOTAL: May 1.000, Feb 40 (1.040,00 in twelve months);
//   inactive SubTotal: Mar 300; net: May -80, Mar 300 (220,00 in twelve months).
class PersonnelExpenseTest : public ReportsTest {
 protected:
  void SetUp() override {
    ReportsTest::SetUp();
    const char* fichas[] = {"1, '02', '3.1.90.11', NULL", "2, '01', '3.1.90.11', NULL", "3, '02', '3.1.90.01', 'PR'",
                            "4, '02', '3.3.90.47', NULL"};
    for (const char* f : fichas)
      sql(QStringLiteral("INSERT INTO DESDIS (FICHA, PODER, CATEC, TIPO, EMPRESA) VALUES (%1, 1)").arg(QString::fromLatin1(f)));
    const char* empenhos[] = {"1, 1, '2024-05-10', 1000, '3.1.90.11', '11', 'Folha'",
                              "2, 1, '2024-06-10', 700, '3.1.90.11', '11', 'Folha'",
                              "3, 2, '2024-05-11', 500, '3.1.90.11', '11', 'Folha'",
                              "4, 3, '2024-03-01', 300, '3.1.90.01', '01', 'Aposentadorias'",
                              "5, 4, '2024-02-01', 40, '3.3.90.47', '47', 'Contribuição ao Pasep do mês'"};
    for (const char* e : empenhos)
      sql(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC, ELEMENTO, PRODU) VALUES (%1)")
              .arg(QString::fromUtf8(e)));
    sql(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, TIPO, EXTRA, TOTOR) VALUES (10, 1, '1210.29.07.01', 'CS', 'N', 0)"));
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 10, '2024-05-20', 80)"));
  }

  QString arquivo(const QString& nome) const { return QDir(CaminhoSistema(QStringLiteral("D"))).filePath(nome); }

  // A month of a row of the computed table.
  static Decimal valor(const Tdm_Anexo10& m, const char* id, int coluna) {
    for (const QList<Value>& r : m.cdsAnx10.rows)
      if (r[0].asString() == QLatin1String(id)) return r[m.cdsAnx10.indexOf(QStringLiteral("VALOR%1").arg(coluna))].asDecimal();
    return Decimal(-999, 0);
  }
  static Decimal d(const char* s) { return Decimal::parse(QString::fromLatin1(s)); }
};

TEST_F(PersonnelExpenseTest, RowsTotalsAndTheLabelOfMay) {
  Tdm_Anexo10 m;
  m.COMBOMES = QStringLiteral("05 - Maio");
  imprime(m);
  // This year's months are VALOR13 to VALOR24.
  EXPECT_EQ(valor(m, "00020", 17), d("1000"));
  EXPECT_EQ(valor(m, "00020", 18), d("700"));
  EXPECT_EQ(valor(m, "00090", 14), d("40"));
  EXPECT_EQ(valor(m, "00100", 17), d("1000"));
  EXPECT_EQ(valor(m, "00100", 15), d("300"));
  EXPECT_EQ(valor(m, "00160", 15), d("300"));
  EXPECT_EQ(valor(m, "00170", 15), d("0"));
  EXPECT_EQ(valor(m, "00170", 14), d("40"));
  EXPECT_EQ(valor(m, "00044", 15), d("300"));
  for (int c = 1; c <= 24; ++c)
    EXPECT_EQ(valor(m, "00250", c), valor(m, "00044", c) - valor(m, "00240", c)) << c;
  EXPECT_EQ(valor(m, "00250", 17), d("-80"));

  EXPECT_NE(linhaCom(u"PODER EXECUTIVO MUNICIPAL - Junho/2023 a Maio/2024"_s), QString());
  const QString total = linhas().filter(QRegularExpression(u"^TOTAL "_s)).value(1);
  EXPECT_TRUE(total.endsWith(u"1.000,00 1.040,00"_s)) << total.toStdString();
  const QString liquida = linhas().filter(u"TOTAL DAS DESPESAS LÍQUIDAS"_s).value(1);
  EXPECT_TRUE(liquida.endsWith(u"-80,00 220,00"_s)) << liquida.toStdString();

  // After the preview: the empty table stays, the computed one is gone, May keeps no copy.
  EXPECT_TRUE(QFile::exists(arquivo(u"LC101_ANX10.XML"_s)));
  EXPECT_FALSE(QFile::exists(arquivo(u"LC101_ANX10C.XML"_s)));
  EXPECT_TRUE(QDir(CaminhoSistema(QStringLiteral("D"))).entryList({u"LC101_DP*"_s}).isEmpty());
  const db::XmlPacket base = db::readXmlPacket([&] {
    QFile f(arquivo(u"LC101_ANX10.XML"_s));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }());
  EXPECT_EQ(base.rows.size(), 25);
}

// Each commitment in a month of its own (the months the fixture above leaves free), and
// the value rows it counts in: a commitment may count in several, and the ficha's kind, the
// commitment's kind, its element and its description each decide some of them.
TEST_F(PersonnelExpenseTest, EachCommitmentCountsInTheRowsItsValuesMeet) {
  sql(u"INSERT INTO DESDIS (FICHA, PODER, CATEC, TIPO, EMPRESA) VALUES (5, '02', '3.1.90.91', 'DJ', 1)"_s);
  sql(u"INSERT INTO DESDIS (FICHA, PODER, CATEC, TIPO, EMPRESA) VALUES (6, '02', '3.1.90.94', 'ID', 1)"_s);
  struct Caso {
    int mes;
    int ficha;
    const char* catec;
    const char* tipo;  // the commitment's kind, "" for none
    const char* elemento;
    QString descricao;
    QStringList linhas;
  };
  const QString longa = QString(260, u'x') + u"PASEP"_s;
  const Caso casos[] = {
      {1, 1, "3.1.90.91", "PE", "91", u"Sentença"_s, {u"00080"_s}},
      {4, 5, "3.1.90.91", "OR", "91", u"Sentença anterior"_s, {u"00090"_s, u"00140"_s}},
      {7, 6, "3.1.90.94", "", "94", u"Indenização"_s, {u"00090"_s, u"00120"_s}},
      {8, 3, "3.1.90.03", "", "03", u"Pensões"_s, {u"00060"_s, u"00150"_s, u"00200"_s}},
      {9, 4, "3.3.90.47", "", "47", u"Tributos do mês"_s, {}},
      {10, 4, "3.3.90.39", "", "39", u"Serviços do PASEP"_s, {}},
      {11, 4, "3.3.90.47", "", "47", longa, {}},
      {12, 3, "3.1.90.05", "", "05", u"Outros benefícios"_s, {u"00090"_s, u"00210"_s}},
  };
  int pkemp = 100;
  for (const Caso& c : casos)
    sql(u"INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CATEC, TIPO, ELEMENTO, PRODU) VALUES (%1, %2, '2024-%3-15', 100, "
        u"'%4', %5, '%6', '%7')"_s.arg(pkemp++)
            .arg(c.ficha)
            .arg(c.mes, 2, 10, QLatin1Char('0'))
            .arg(QLatin1String(c.catec),
                 *c.tipo ? u"'%1'"_s.arg(QLatin1String(c.tipo)) : u"NULL"_s, QLatin1String(c.elemento), c.descricao));
  Tdm_Anexo10 m;
  m.COMBOMES = QStringLiteral("12 - Dezembro");
  imprime(m);
  for (const Caso& c : casos) {
    QStringList contadas;
    for (const LinhaAnexo10& l : linhasAnexo10())
      if (l.titulo == u"VA"_s && valor(m, l.id.toLatin1().constData(), 12 + c.mes) != Decimal()) contadas << l.id;
    EXPECT_EQ(contadas, c.linhas) << "mês " << c.mes;
    for (const QString& id : c.linhas) EXPECT_EQ(valor(m, id.toLatin1().constData(), 12 + c.mes), d("100")) << c.mes;
  }
}

TEST_F(PersonnelExpenseTest, DecemberKeepsACopyOfItsComputedTable) {
  Tdm_Anexo10 m;
  m.COMBOMES = QStringLiteral("12 - Dezembro");
  imprime(m);
  EXPECT_FALSE(QFile::exists(arquivo(u"LC101_ANX10C.XML"_s)));
  QFile copia(arquivo(u"LC101_DP12.XML"_s));
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  const db::XmlPacket p = db::readXmlPacket(copia.readAll());
  EXPECT_EQ(p.rows.size(), 25);
  EXPECT_TRUE(linhaCom(u"Janeiro/2024 a Dezembro/2024"_s).contains(u"PODER EXECUTIVO"_s));
}

TEST_F(PersonnelExpenseTest, ATownCouncilCountsEveryPower) {
  sql(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'CÂMARA MUNICIPAL DE SÃO TIBÚRCIO'"));
  Tdm_Anexo10 m;
  m.COMBOMES = QStringLiteral("05 - Maio");
  imprime(m);
  EXPECT_EQ(valor(m, "00020", 17), d("1500"));
  EXPECT_NE(linhaCom(u"PODER LEGISLATIVO MUNICIPAL"_s), QString());
}

}  // namespace
}  // namespace murav::reports::lc101
