/*
 * Tests the annex-3 net current revenue report. This covers how a bimester's fourteen slots map to
 * months, the XML work file that keeps typed monthly amounts per revenue row, and Tdm_RCL's
 * computed slots and printed page. Helpers read, rewrite and edit work files by field name: digita
 * types an amount and semCampo drops a field. NetCurrentRevenueTest seeds revenue fichas and
 * receipts, creates the 2024 and 2023 work files, and types amounts into them before each report
 * run. The error tests check that a bad file or month stops the run with the files' bytes
 * unchanged.
 */
#include "platform/db/dataset/data_packet_xml.h"
#include "reports/lc101/net_current_revenue.h"
#include "reports_fixture.h"

#include <QDir>
#include <QFile>

namespace murav::reports::lc101 {
namespace {

using testing::ReportsTest;
using namespace Qt::Literals::StringLiterals;

QByteArray bytesDe(const QString& arquivo) {
  QFile f(arquivo);
  // A file that cannot be opened reads as an empty array rather than raising.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& arquivo, const QByteArray& bytes) {
  QFile f(arquivo);
  // A fatal assertion inside a void helper returns from grava only; the calling test goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// Types an amount into a month of a row of a work file, as the peer program does.
void digita(const QString& arquivo, const QString& receita, const QString& mes, const char* valor) {
  // The whole packet is read and written back, so every other row and field is kept as it was.
  db::XmlPacket p = db::readXmlPacket(bytesDe(arquivo));
  // Columns are found by name, so work files with extra or reordered fields can still be edited.
  qsizetype cR = -1, cM = -1;
  for (qsizetype i = 0; i < p.fields.size(); ++i) {
    if (p.fields[i].name == QStringLiteral("RECEITA")) cR = i;
    if (p.fields[i].name == mes) cM = i;
  }
  ASSERT_GE(cM, 0);
  for (QList<Value>& r : p.rows)
    if (r[cR].asString() == receita) r[cM] = Value(Decimal::parse(QString::fromLatin1(valor)));
  grava(arquivo, db::writeXmlPacket(p.fields, p.rows));
}

TEST(NetCurrentRevenueSlots, FourteenMonthsEndWithTheBimester) {
  struct Caso {
    int bimestre, faixa;
    bool anoAnterior;
    int mes;
  };
  // The cases follow month = 2 × bimester − slot, adding twelve and moving to the prior year when
  // that is zero or less. For example, bimester 2, slot 4 gives 0, which becomes December of the
  // prior year.
  const Caso casos[] = {
      {1, 0, false, 2},  {1, 1, false, 1},  {1, 2, true, 12}, {1, 13, true, 1},
      {2, 3, false, 1},  {2, 4, true, 12},  {2, 13, true, 3},
      {6, 0, false, 12}, {6, 11, false, 1}, {6, 12, true, 12}, {6, 13, true, 11},
  };
  for (const Caso& c : casos) {
    const MesDaFaixa f = mesDaFaixa(c.bimestre, c.faixa);
    EXPECT_EQ(f.anoAnterior, c.anoAnterior) << c.bimestre << "/" << c.faixa;
    EXPECT_EQ(f.mes, c.mes) << c.bimestre << "/" << c.faixa;
  }
  // A month entry is read as the bimester it falls in.
  const std::pair<int, int> bimestres[] = {{1, 1}, {2, 1}, {3, 2}, {7, 4}, {11, 6}, {12, 6}};
  for (const auto& [mes, bim] : bimestres) EXPECT_EQ(bimestreDoMes(mes), bim) << mes;
}

// Takes a field out of a work file, as a file written by an older or a foreign program may
// lack it.
void semCampo(const QString& arquivo, const QString& campo) {
  db::XmlPacket p = db::readXmlPacket(bytesDe(arquivo));
  // Removes the field definition and the value at the same index in every row, keeping rows
  // aligned with fields. Only the first match is removed. If the field is absent, the file is
  // still rewritten unchanged.
  for (qsizetype i = 0; i < p.fields.size(); ++i) {
    if (p.fields[i].name != campo) continue;
    p.fields.removeAt(i);
    for (QList<Value>& r : p.rows) r.removeAt(i);
    break;
  }
  grava(arquivo, db::writeXmlPacket(p.fields, p.rows));
}

class WorkFileTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder, removed when the fixture is destroyed.
  QTemporaryDir pasta;
  // The 2024 work file's path in that folder.
  QString arquivo() const { return arquivoAnexo3(pasta.path(), 2024); }
};

TEST_F(WorkFileTest, ANewFileHoldsTheFifteenRowsInThePeerProgramsForm) {
  atualizaAnexo3(pasta.path(), 2024);
  const QByteArray b = bytesDe(arquivo());
  // Compared as raw bytes, so the header, field order and attribute layout must match exactly.
  EXPECT_TRUE(b.startsWith(
      "<?xml version=\"1.0\" standalone=\"yes\"?>"
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"RECEITA\" fieldtype=\"string\" WIDTH=\"10\"/>"
      "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"45\"/>"
      "<FIELD attrname=\"TIPO\" fieldtype=\"string\" WIDTH=\"2\"/>"
      "<FIELD attrname=\"JANEIRO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
      "<FIELD attrname=\"FEVEREIRO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
      "<FIELD attrname=\"MARCO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"))
      << b.left(600).constData();
  EXPECT_TRUE(b.contains("<FIELD attrname=\"DEZEMBRO\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
                         "<FIELD attrname=\"TITULO\" fieldtype=\"string\" WIDTH=\"2\"/>"
                         "<FIELD attrname=\"ID\" fieldtype=\"string\" WIDTH=\"5\"/>"
                         "<FIELD attrname=\"FILTRO\" fieldtype=\"string\" WIDTH=\"150\"/>"));
  // Month cells stay empty; texts outside ASCII are character references; blanks that
  // indent a caption are kept.
  EXPECT_TRUE(b.contains("<ROW RECEITA=\"0400.00.00\" NOME=\"  Funda&#231;&#245;es P&#250;blicas\" TITULO=\"VA\" "
                         "ID=\"00040\"/>"))
      << b.constData();
  // Null month cells are left out of a row. The fund row also carries TIPO, and the 0400.00.00 row
  // above has none.
  EXPECT_TRUE(b.contains("<ROW RECEITA=\"1724.00.00\" NOME=\"  FUNDEF\" TIPO=\"FU\" TITULO=\"VA\" ID=\"00110\"/>"));
  EXPECT_TRUE(b.contains("<ROW RECEITA=\"3000.00.00\" NOME=\"RECEITA CORRENTE L&#205;QUIDA\" TITULO=\"TI\" "
                         "ID=\"00300\" FILTRO=\"00060+00140-\"/>"));
  // Any of the three line endings after the closing tag is accepted.
  EXPECT_TRUE(b.endsWith("</ROWDATA></DATAPACKET>") || b.endsWith("</ROWDATA></DATAPACKET>\r\n") ||
              b.endsWith("</ROWDATA></DATAPACKET>\n"));
  // The fifteen rows of a new file.
  EXPECT_EQ(b.count("<ROW "), 15);
  // A second refresh of an untouched file writes the same bytes.
  atualizaAnexo3(pasta.path(), 2024);
  // Byte equality shows the refresh changes nothing in an untouched file.
  EXPECT_EQ(bytesDe(arquivo()), b);
}

TEST_F(WorkFileTest, ARefreshKeepsTypedAmountsAndRepairsTheRows) {
  atualizaAnexo3(pasta.path(), 2024);
  digita(arquivo(), QStringLiteral("0100.00.00"), QStringLiteral("MARCO"), "1234.56");
  // A caption spoiled elsewhere, a row and a field of the peer program's own.
  db::XmlPacket p = db::readXmlPacket(bytesDe(arquivo()));
  // A foreign field is appended to the definitions, and every row gets a null for it so rows stay
  // as wide as the fields.
  p.fields << db::FieldDefinition::data(QStringLiteral("OBS"), FieldType::String, 20);
  for (QList<Value>& r : p.rows) {
    r << Value();
    if (r[0].asString() == QStringLiteral("0300.00.00")) r[1] = Value(QStringLiteral("ERRADO"));
  }
  // Sized to the field count, with every value null except the code and the foreign note.
  QList<Value> extra(p.fields.size());
  extra[0] = Value(QStringLiteral("9999.00.00"));
  extra[p.fields.size() - 1] = Value(QStringLiteral("nota"));
  p.rows << extra;
  grava(arquivo(), db::writeXmlPacket(p.fields, p.rows));

  atualizaAnexo3(pasta.path(), 2024);
  const Digitados d = leDigitados(arquivo());
  // Digitados indexes months from 0 for January, so MARCO is index 2.
  EXPECT_EQ(d.value(QStringLiteral("0100.00.00"))[2], Decimal::parse(u"1234.56"));
  const QByteArray b = bytesDe(arquivo());
  EXPECT_TRUE(b.contains("NOME=\"  Autarquias\"")) << b.constData();
  EXPECT_FALSE(b.contains("ERRADO"));
  EXPECT_TRUE(b.contains("RECEITA=\"9999.00.00\""));
  EXPECT_TRUE(b.contains("OBS=\"nota\""));
  // The fifteen own rows plus the foreign one.
  EXPECT_EQ(b.count("<ROW "), 16);
}

TEST_F(WorkFileTest, AFileInAnotherLetterCaseIsRefreshedInPlace) {
  // The same name in upper case. The refresh must find it and not add a lower-case file beside it.
  const QString outro = QDir(pasta.path()).filePath(QStringLiteral("LC101_ANEXO3_2024.XML"));
  atualizaAnexo3(pasta.path(), 2024);
  ASSERT_TRUE(QFile::rename(arquivo(), outro));
  digita(outro, QStringLiteral("0100.00.00"), QStringLiteral("JANEIRO"), "5");
  atualizaAnexo3(pasta.path(), 2024);
  // A single file remains, under its upper-case name.
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("LC101_ANEXO3_2024.XML")});
  // The typed January amount survived the refresh of the renamed file.
  EXPECT_EQ(leDigitados(outro).value(QStringLiteral("0100.00.00"))[0], Decimal::parse(u"5"));
}

TEST_F(WorkFileTest, AnUnreadableFileIsReportedAndLeftAsItWas) {
  // A truncated packet, which the reader cannot parse.
  grava(arquivo(), "<DATAPACKET Version=\"2.0\"><METADATA>");
  try {
    atualizaAnexo3(pasta.path(), 2024);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // The message names the file's path.
    EXPECT_TRUE(e.message().contains(arquivo())) << e.message().toStdString();
  }
  EXPECT_EQ(bytesDe(arquivo()), QByteArray("<DATAPACKET Version=\"2.0\"><METADATA>"));
}

TEST_F(WorkFileTest, AFileWithoutAFieldOfOursIsRefusedNamingItAndLeftAsItWas) {
  // Each field is tried alone against a freshly created file.
  for (const QString& campo : {u"RECEITA"_s, u"DEZEMBRO"_s, u"ID"_s}) {
    SCOPED_TRACE(campo.toStdString());
    atualizaAnexo3(pasta.path(), 2024);
    digita(arquivo(), QStringLiteral("0100.00.00"), QStringLiteral("MARCO"), "1234.56");
    semCampo(arquivo(), campo);
    const QByteArray antes = bytesDe(arquivo());
    try {
      atualizaAnexo3(pasta.path(), 2024);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // The message quotes the native path and names the missing field, followed by a comma.
      EXPECT_TRUE(e.message().startsWith(u"O arquivo de trabalho \""_s + QDir::toNativeSeparators(arquivo()) +
                                         u"\" não tem o campo "_s + campo + u","_s))
          << e.message().toStdString();
    }
    EXPECT_EQ(bytesDe(arquivo()), antes);
    // Removed so the next field starts from a new file.
    QFile::remove(arquivo());
  }
}

// Receipts of hand-sized amounts, worked out for the second bimester of 2024 (slots 0 to 3:
// April back to January 2024; slots 4 to 13: December back to March 2023):
//   ficha 1, a direct-administration link: April 1.000,00, January 300,00    -> 00010
//   ficha 2, an autarchy's link: March 200,00                                 -> 00030
//   ficha 3, an intra-government transfer: February 50,00                     -> 00080
//   ficha 4, the fund's revenue: April 400,00; ficha 5, its deduction: -150,00 -> 00110
// typed: this year's fund row 25,00 in March and 10,00 in April (replaced, the fund has
// revenue in April); last year's direct row 70,00 in December.
class NetCurrentRevenueTest : public ReportsTest {
 protected:
  // Fichas 1 and 2 are linked through group 1 to the codes '001' and '002'. Fichas 3 and 4 are
  // classed by TIPO, and ficha 5 has neither.
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('1', 'GRUPO')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, CLASSE) VALUES ('1', '001', 'R', 'D')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO, CLASSE) VALUES ('1', '002', 'A', 'A')"));
    const char* fichas[] = {
        "1, '1112.50.1.1.00', NULL, '1', '001'", "2, '1112.50.1.1.00', NULL, '1', '002'",
        "3, '1710.01.00.00', 'TI', NULL, NULL",  "4, '1724.01.00.00', 'FU', NULL, NULL",
        "5, '9511.12.5.1.00', NULL, NULL, NULL",
    };
    // Each string fills FICHA, CODRE, TIPO, VINGRUPO and VINCODIGO. The other columns are fixed at
    // company 1, EXTRA 'N' and TOTOR 0.
    for (const char* f : fichas)
      sql(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO, VINGRUPO, VINCODIGO, EMPRESA, EXTRA, TOTOR) "
                         "VALUES (%1, 1, 'N', 0)")
              .arg(QString::fromLatin1(f)));
    // Each string is NLANC, FICHA, DTLAN, VAREC.
    const char* receitas[] = {"1, 1, '2024-04-10', 1000.00", "2, 1, '2024-01-05', 300.00",
                              "3, 2, '2024-03-15', 200.00",  "4, 3, '2024-02-20', 50.00",
                              "5, 4, '2024-04-01', 400.00",  "6, 5, '2024-04-01', -150.00"};
    for (const char* r : receitas)
      sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (%1)").arg(QString::fromLatin1(r)));
    const QString pasta = CaminhoSistema(QStringLiteral("D"));
    // Both years' files must exist before digita reads and rewrites them.
    atualizaAnexo3(pasta, 2024);
    atualizaAnexo3(pasta, 2023);
    digita(arquivoAnexo3(pasta, 2024), QStringLiteral("1724.00.00"), QStringLiteral("MARCO"), "25");
    digita(arquivoAnexo3(pasta, 2024), QStringLiteral("1724.00.00"), QStringLiteral("ABRIL"), "10");
    digita(arquivoAnexo3(pasta, 2023), QStringLiteral("0100.00.00"), QStringLiteral("DEZEMBRO"), "70");
  }

  // The fourteen slots of a row, MES to MES13.
  static QList<Decimal> faixas(const Tdm_RCL& m, const QString& id) {
    // Slot 0 is the field MES and slots 1 to 13 are MES1 to MES13, looked up by name in cdsImp.
    const qsizetype cId = m.cdsImp.indexOf(u"ID");
    for (const QList<Value>& r : m.cdsImp.rows) {
      if (r[cId].asString() != id) continue;
      QList<Decimal> v;
      for (int k = 0; k < 14; ++k)
        v << r[m.cdsImp.indexOf(k ? QStringLiteral("MES%1").arg(k) : QStringLiteral("MES"))].asDecimal();
      return v;
    }
    // An empty list when the ID is absent, which then fails any comparison with a fourteen-slot
    // list.
    return {};
  }
  static QList<Decimal> valores(std::initializer_list<const char*> t) {
    QList<Decimal> v;
    for (const char* s : t) v << Decimal::parse(QString::fromLatin1(s));
    while (v.size() < 14) v << Decimal();
    return v;
  }
};

TEST_F(NetCurrentRevenueTest, RowsTotalsAndTheNetRevenueOfASmallYear) {
  Tdm_RCL m;
  m.MesRef = QStringLiteral("04 - Abril");
  m.Exercicio = QStringLiteral("2024");
  imprime(m);
  // April 1.000,00 in slot 0, January 300,00 in slot 3, and last December's typed 70,00 in slot 4.
  EXPECT_EQ(faixas(m, u"00010"_s), valores({"1000", "0", "0", "300", "70"}));
  EXPECT_EQ(faixas(m, u"00020"_s), valores({"0", "200"}));
  // Row 00060 is, slot by slot, row 00010 plus row 00020.
  EXPECT_EQ(faixas(m, u"00060"_s), valores({"1000", "200", "0", "300", "70"}));
  // March's typed 25,00 stays in slot 1. April's typed 10,00 does not appear; slot 0 reads 150,00.
  EXPECT_EQ(faixas(m, u"00110"_s), valores({"150", "25"}));
  // Row 00110 plus the February transfer of 50,00 in slot 2.
  EXPECT_EQ(faixas(m, u"00140"_s), valores({"150", "25", "50"}));
  const QList<Decimal> liquida = faixas(m, u"00300"_s);
  const QList<Decimal> a = faixas(m, u"00060"_s), b = faixas(m, u"00140"_s);
  // The net row is 00060 less 00140, as the FILTRO "00060+00140-" of the 00300 row shows.
  for (int k = 0; k < 14; ++k) EXPECT_EQ(liquida[k], a[k] - b[k]) << k;
  EXPECT_EQ(liquida, valores({"850", "175", "-50", "300", "70"}));

  // Paper: the bimester, the month captions, the two twelve-month totals of the net revenue.
  EXPECT_NE(linhaCom(u"2º BIMESTRE DE 2024"_s), QString());
  EXPECT_NE(linhaCom(u"MUNICIPIO:"_s), QString());
  const QStringList titulos = linhas().filter(u"Receitas Correntes"_s);
  ASSERT_EQ(titulos.size(), 2);
  // Month captions run oldest first. Bimester 2's slot 11 is May and slot 5 is November.
  EXPECT_TRUE(titulos[0].endsWith(u"Maio Junho Julho Agosto Setembro Outubro Novembro"_s)) << titulos[0].toStdString();
  EXPECT_TRUE(titulos[1].contains(u"Dezembro Janeiro Fevereiro Marco"_s)) << titulos[1].toStdString();
  const QString resumo = linhas().filter(u"RECEITA CORRENTE LÍQUIDA"_s).last();
  // 1.345,00 is slots 0 to 11 of the net row (850 + 175 − 50 + 300 + 70). 320,00 is slots 2 to 13
  // (−50 + 300 + 70).
  EXPECT_TRUE(resumo.contains(u"1.345,00 320,00"_s)) << resumo.toStdString();
}

TEST_F(NetCurrentRevenueTest, AnEntityOfTypedAmountsStillTakesTheFundRuleForThisYear) {
  // Makes the company one whose amounts are typed, which entidadeDigitada reports.
  sql(QStringLiteral("UPDATE TABEMPRESA SET TIPO = 2"));
  ASSERT_TRUE(entidadeDigitada());
  Tdm_RCL m;
  m.MesRef = QStringLiteral("03 - Março");
  m.Entidade = true;
  m.Exercicio = QStringLiteral("2024");
  imprime(m);
  // This year's receipts of the direct row no longer count. Last December's typed 70,00 in slot 4
  // is still there.
  EXPECT_EQ(faixas(m, u"00010"_s), valores({"0", "0", "0", "0", "70"}));
  // The fund row keeps the same slots as in the receipt-driven run.
  EXPECT_EQ(faixas(m, u"00110"_s), valores({"150", "25"}));
}

TEST_F(NetCurrentRevenueTest, LastYearsDatabaseIsReadWhenItsFileExists) {
  inst.addPreviousYear();
  {
    // A connection copied from the main one and pointed at the 2023 database, to seed last year's
    // receipt there.
    db::Connection anterior(dm->Conexao.params());
    anterior.params().database = inst.accountingDatabase(2023);
    anterior.connect();
    anterior.execute(QStringLiteral("INSERT INTO RECDIS (FICHA, CODRE, TIPO, EMPRESA, EXTRA, TOTOR) "
                                    "VALUES (9, '1710.01.00.00', 'TI', 1, 'N', 0)"));
    anterior.execute(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 9, '2023-11-30', 40)"));
    anterior.disconnect();
  }
  Tdm_RCL m;
  m.MesRef = QStringLiteral("04 - Abril");
  m.Exercicio = QStringLiteral("2024");
  imprime(m);
  EXPECT_TRUE(dm->ConexaoAnt.connected());
  // November 2023 is slot 5.
  EXPECT_EQ(faixas(m, u"00080"_s), valores({"0", "0", "50", "0", "0", "40"}));
}

TEST_F(NetCurrentRevenueTest, AmountsOfACitysBooksPrintWithEveryDigitAndTheirSign) {
  // April: the direct administration's receipts (1.000,00) and what was typed; with January
  // and last December the twelve months make 9.465.075.477,10. The other deductions are
  // typed alone, and negative.
  const QString pasta = CaminhoSistema(QStringLiteral("D"));
  digita(arquivoAnexo3(pasta, 2024), QStringLiteral("0100.00.00"), QStringLiteral("ABRIL"), "9465074107.10");
  digita(arquivoAnexo3(pasta, 2024), QStringLiteral("2000.00.00"), QStringLiteral("ABRIL"), "-776517821.62");
  Tdm_RCL m;
  m.MesRef = QStringLiteral("04 - Abril");
  m.Exercicio = QStringLiteral("2024");
  imprime(m);

  const QStringList direta = linhas().filter(u"ADMINISTRACAO DIRETA"_s);
  ASSERT_EQ(direta.size(), 2);
  EXPECT_TRUE(direta[1].endsWith(u" 70,00 300,00 0,00 0,00 9.465.075.107,10 9.465.075.477,10 370,00"_s)) << direta[1].toStdString();
  const QStringList outras = linhas().filter(u"Outras"_s);
  ASSERT_EQ(outras.size(), 2);
  // The negative amount keeps its sign and every digit in both slot 0 and the twelve-month total.
  EXPECT_TRUE(outras[1].endsWith(u" -776.517.821,62 -776.517.821,62 0,00"_s)) << outras[1].toStdString();
}

TEST_F(NetCurrentRevenueTest, LastYearsFileWithoutAFieldStopsTheReportBeforeEitherFileIsWritten) {
  const QString pasta = CaminhoSistema(QStringLiteral("D"));
  const QString deste = arquivoAnexo3(pasta, 2024), doAnterior = arquivoAnexo3(pasta, 2023);
  // A caption the run would repair in this year's file, had it been written.
  QByteArray desteAntes = bytesDe(deste);
  // A spoiled caption that a refresh would restore. Finding it unchanged afterwards shows this
  // year's file was not written.
  desteAntes.replace("  Autarquias", "ERRADO");
  grava(deste, desteAntes);
  semCampo(doAnterior, u"RECEITA"_s);
  const QByteArray anteriorAntes = bytesDe(doAnterior);

  Tdm_RCL m;
  m.MesRef = QStringLiteral("04 - Abril");
  m.Exercicio = QStringLiteral("2024");
  try {
    imprime(m);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    // The error names last year's file and the missing field.
    EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(doAnterior) + u"\" não tem o campo RECEITA,"_s))
        << e.message().toStdString();
  }
  EXPECT_EQ(bytesDe(deste), desteAntes);
  EXPECT_EQ(bytesDe(doAnterior), anteriorAntes);
  // The run stopped before any page was produced.
  EXPECT_TRUE(paginas.isEmpty());
}

TEST_F(NetCurrentRevenueTest, AMonthEntryThatIsNoMonthStopsBeforeAnyFileIsWritten) {
  const QString pasta = CaminhoSistema(QStringLiteral("D"));
  // Removed so that any write by the report would recreate it.
  QFile::remove(arquivoAnexo3(pasta, 2024));
  Tdm_RCL m;
  m.MesRef = QStringLiteral("xx");
  m.Exercicio = QStringLiteral("2024");
  EXPECT_THROW(imprime(m), Error);
  // The file was not recreated, so the month is checked before the work file is refreshed.
  EXPECT_FALSE(QFile::exists(arquivoAnexo3(pasta, 2024)));
}

}  // namespace
}  // namespace murav::reports::lc101
