#include "platform/db/dataset/data_packet_xml.h"
#include "platform/files/file_writing.h"
#include "reports/regional/commitment_events.h"
#include "reports/regional/procurement_table.h"
#include "reports/regional/regional_choice.h"
#include "reports/regional/regional_tables.h"
#include "reports_fixture.h"

#include <QDir>

#include <cerrno>

namespace murav::reports::regional {
namespace {

using testing::ReportsTest;

// Each case feeds cliqueRegional a clicked row and a chosen month and checks the mark flag, the
// month message, the row opened and its tag together.
TEST(RegionalChoice, AClickOpensItsRowWithTheMonthOrAsksForOne) {
  // linha is the row under the click (-1 for none), mes is the month with 0 meaning none chosen,
  // abre is the row expected to open (-1 for none) and tag is the expected tag when one does.
  struct Caso {
    int linha, mes;
    bool marca;
    bool pedeMes;
    int abre, tag;
  };
  // Rows 4, 5 and 6 open with tag 99 whatever the month. The other rows take the month as their
  // tag, or with month 0 are marked and open nothing.
  const Caso casos[] = {
      {0, 1, false, false, 0, 1},    // January: tag 1
      {2, 12, false, false, 2, 12},  // December: tag 12
      {3, 5, false, false, 3, 5},
      {6, 3, false, false, 6, 99},   // an annual workbook ignores the month
      {1, 0, true, true, -1, 0},     // no month: checked, asked, nothing opens
      {3, 0, true, true, -1, 0},
      {4, 0, true, false, 4, 99},    // the annual rows need no month
      {5, 0, true, false, 5, 99},
      {-1, 4, false, false, -1, 0},  // no row under the click: nothing
      {-1, 0, false, true, -1, 0},   // ... but without a month the message still shows
  };
  for (const Caso& c : casos) {
    // The loop shares one set of assertions, so the trace names the failing case by its row and
    // month.
    SCOPED_TRACE(::testing::Message() << "linha " << c.linha << " mes " << c.mes);
    const CliqueRegional r = cliqueRegional(c.linha, c.mes);
    EXPECT_EQ(r.marca, c.marca);
    EXPECT_EQ(r.mensagem, c.pedeMes ? QStringLiteral("Escolha o Mês de Referência !") : QString());
    EXPECT_EQ(r.abre, c.abre);
    // The tag is compared only when a row opens; cases that open nothing leave tag 0 with no
    // meaning.
    if (c.abre >= 0) EXPECT_EQ(r.tag, c.tag);
  }
}

// The result is the last day of the month in the year given as text. February gives 29 in 2024 and
// 28 in 2023, spaces around the year are ignored, and month 0 or an empty year throws Error.
TEST(RegionalTables, TheReferenceDateIsTheMonthsLastDayOfTheFiscalYear) {
  EXPECT_EQ(ultimoDiaDoMesDeReferencia(2, QStringLiteral("2024")), QDate(2024, 2, 29));
  EXPECT_EQ(ultimoDiaDoMesDeReferencia(2, QStringLiteral("2023")), QDate(2023, 2, 28));
  EXPECT_EQ(ultimoDiaDoMesDeReferencia(12, QStringLiteral("2024")), QDate(2024, 12, 31));
  EXPECT_EQ(ultimoDiaDoMesDeReferencia(4, QStringLiteral(" 2024 ")), QDate(2024, 4, 30));
  EXPECT_THROW(ultimoDiaDoMesDeReferencia(0, QStringLiteral("2024")), Error);
  EXPECT_THROW(ultimoDiaDoMesDeReferencia(3, QString()), Error);
}

// Street, complement and district are joined by " - ", the state follows after "/", and the postal
// code after " - ". Empty parts drop out with their separators, as in "AV CENTRAL/PB".
TEST(RegionalTables, AddressBidAndCommitmentListTexts) {
  EXPECT_EQ(enderecoCompleto(QStringLiteral("RUA A, 1"), QStringLiteral("SALA 2"), QStringLiteral("VILA EXEMPLO"),
                             QStringLiteral("PB"), QStringLiteral("58000-000")),
            QStringLiteral("RUA A, 1 - SALA 2 - VILA EXEMPLO/PB - 58000-000"));
  EXPECT_EQ(enderecoCompleto(QStringLiteral("AV CENTRAL"), {}, {}, QStringLiteral("PB"), {}),
            QStringLiteral("AV CENTRAL/PB"));
  // A waiver gives "não há". Any other modality is followed by a space and the number, so an empty
  // modality still leaves the leading space, as in " 3".
  EXPECT_EQ(licitacaoDeOrigem(QStringLiteral("DISPENSA"), QStringLiteral("7/2024")), QStringLiteral("não há"));
  EXPECT_EQ(licitacaoDeOrigem(QStringLiteral("CONVITE"), QStringLiteral("12/2024")), QStringLiteral("CONVITE 12/2024"));
  EXPECT_EQ(licitacaoDeOrigem(QString(), QStringLiteral("3")), QStringLiteral(" 3"));
  EXPECT_EQ(listaDeEmpenhos({5, 8, 13}), QStringLiteral("5, 8, 13"));
  // One hundred six-digit numbers joined by ", " make 100 × 6 + 99 × 2 = 798 characters, well over
  // the 256 the list is cut to.
  QList<qint64> muitos;
  for (int i = 100000; i < 100100; ++i) muitos << i;
  const QString cortada = listaDeEmpenhos(muitos);
  EXPECT_EQ(cortada.size(), 256);
  EXPECT_TRUE(cortada.startsWith(QStringLiteral("100000, 100001, ")));
}

// January's period starts on the 2nd and every other month's on the 1st; both end on the month's
// last day, and month 13 throws Error.
TEST(CommitmentEvents, JanuaryStartsOnTheSecondAndEveryKindHasItsCondition) {
  EXPECT_EQ(periodoDoMes(1, QStringLiteral("2024")).inicio, QDate(2024, 1, 2));
  EXPECT_EQ(periodoDoMes(1, QStringLiteral("2024")).fim, QDate(2024, 1, 31));
  EXPECT_EQ(periodoDoMes(2, QStringLiteral("2024")).inicio, QDate(2024, 2, 1));
  EXPECT_EQ(periodoDoMes(2, QStringLiteral("2024")).fim, QDate(2024, 2, 29));
  EXPECT_THROW(periodoDoMes(13, QStringLiteral("2024")), Error);
}

// Fiscal year 2024. Fichas: 1 budget, 2 extra-budget, 3 earlier years' commitments (3211).
// Suppliers: ALFA (full address), BETA (street and state only), GAMA (a commitment annulled
// whole). Commitments:
// - 5 ALFA ficha 1, element 30, 01/01, 1.000,00 by "CONVITE 12/2024"; liquidated and paid
//   600,00 on 10/01;
// - 8 ALFA ficha 1, element 39, 15/01, 500,00 by waiver; liquidated 05/02, paid 20/02;
// - 9 BETA ficha 2, element 39, 29/02, 300,00;
// - 12 BETA ficha 3, element 31, 20/01, 200,00; liquidated 25/01;
// - 15 ALFA ficha 1, element 39, 01/03, 50,00 (after February);
// - 20 GAMA ficha 1, element 44, 10/02, 999,00 (not an element "3");
// - 21 GAMA ficha 1, element 30, 100,00 on 05/01, annulled on 06/01.
class RegionalReportsTest : public ReportsTest {
 protected:
  // Names the municipality, its state and the three signing officials, whose names and roles the
  // reports print, then inserts the fixture described above.
  void SetUp() override {
    ReportsTest::SetUp();
    sql(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'MUNICIPIO DE VILA EXEMPLO', EST = 'PB', CONN = 'ANA PREFEITA', "
                       "CON = 'PREFEITA', PREN = 'BRUNO CONTADOR', PRE = 'CONTADOR', TESN = 'CARLA TESOUREIRA', "
                       "TES = 'TESOUREIRA'"));
    // DESPES row 8 points at row 7 through PKEMPA with -100, which annuls commitment 21 whole.
    // DESSUB rows are liquidations keyed by PKEMP, and those with VAPAG and DTPAG are also paid.
    for (const char* s : {
             "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, COMPL, CEPCI, UF, CEP) VALUES (10, 'ALFA OBRAS LTDA', "
             "'11.444.777/0001-61', 'RUA DAS FLORES 10', 'SALA 2', 'VILA EXEMPLO', 'PB', '58000-000')",
             "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, UF) VALUES (20, 'BETA SERVIÇOS ME', '529.982.247-25', "
             "'AV CENTRAL', 'PB')",
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (30, 'GAMA COMERCIO')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, EXTRA, "
             "BALCO) VALUES (1, 1, '01', '02', '03', '04', '122', '0004', '2001', 'N', NULL)",
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 1, 'S', '211100')",
             "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 1, 'S', '321100')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, "
             "TPEM, LICIT, PROCLIC, PRODU) VALUES (1, 5, 1, 10, '2024-01-01', 1000, '30', '01', '100', '001', 'OR', "
             "'CONVITE', '12/2024', 'REFORMA DA ESCOLA MUNICIPAL')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM, LICIT, PRODU) VALUES (2, 8, 1, "
             "10, '2024-01-15', 500, '39', 'GL', 'DISPENSA', 'MANUTENCAO DE VEICULOS')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES (3, 9, 2, 20, "
             "'2024-02-29', 300, '39', 'OR')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM, PRODU) VALUES (4, 12, 3, 20, "
             "'2024-01-20', 200, '31', 'OR', 'RESTO DE OBRA')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES (5, 15, 1, 10, "
             "'2024-03-01', 50, '39', 'OR')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES (6, 20, 1, 30, "
             "'2024-02-10', 999, '44', 'OR')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES (7, 21, 1, 30, "
             "'2024-01-05', 100, '30', 'OR')",
             "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, ELEMENTO, TPEM) VALUES (8, 7, 21, 1, "
             "30, '2024-01-06', -100, '30', 'OR')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (1, 1, '2024-01-10', 600, 600, "
             "'2024-01-10')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (2, 1, '2024-02-05', 500, 500, "
             "'2024-02-20')",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (4, 1, '2024-01-25', 200)",
         })
      sql(QString::fromUtf8(s));
  }
  // Returns every printed line containing texto, in printed order, for the checks where the number
  // of matching lines matters.
  QStringList linhasCom(const QString& texto) const {
    QStringList l;
    for (const QString& s : linhas())
      if (s.contains(texto)) l << s;
    return l;
  }
};

// February's Table I. ALFA appears once per bid: commitment 5 under "CONVITE 12/2024" and
// commitment 8 under the waiver's "não há".
TEST_F(RegionalReportsTest, TableOneListsEachSupplierOncePerBidWithItsAddress) {
  TdmTabela_I m;
  m.Tag = 2;
  EXPECT_EQ(m.nomeModelo(), QStringLiteral("MURAV_Tabela_I.RTM"));
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_FALSE(linhaCom(QStringLiteral("TABELA 1 - INFORMAÇÕES GERAIS")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("02/2024")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("ESTADO DA PARAÍBA")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("MUNICIPIO DE VILA EXEMPLO")).isEmpty());
  const QStringList alfa = linhasCom(QStringLiteral("ALFA OBRAS LTDA"));
  // On failure the whole printout is dumped, so the stray or missing line can be seen.
  ASSERT_EQ(alfa.size(), 2) << linhas().join('\n').toStdString();
  for (const QString& l : alfa) {
    EXPECT_TRUE(l.contains(QStringLiteral("RUA DAS FLORES 10 - SALA 2 - VILA EXEMPLO/PB - 58000-000"))) << l.toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("11.444.777/0001-61")));
  }
  EXPECT_EQ(linhasCom(QStringLiteral("CONVITE 12/2024")).size(), 1);
  EXPECT_EQ(linhasCom(QStringLiteral("não há")).size(), 1);
  // BETA has no complement, district or postal code, so its address collapses to "AV CENTRAL/PB"
  // with its tax number right after.
  EXPECT_TRUE(linhaCom(QStringLiteral("BETA")).contains(QStringLiteral("AV CENTRAL/PB 529.982.247-25")));
  // Element 44 and March's commitment stay out; GAMA is there through its element 30.
  EXPECT_EQ(linhasCom(QStringLiteral("GAMA")).size(), 1);
}

// The three amounts read as committed but not liquidated, liquidated but not paid, and paid. ALFA
// has 1.500,00 committed, 600,00 + 500,00 = 1.100,00 liquidated, and all of it paid, which leaves
// 400,00, 0,00 and 1.100,00.
TEST_F(RegionalReportsTest, TableTwoInAFebruaryOfALeapYearCountsTheTwentyNinth) {
  TdmTabela_II m;
  m.Tag = 2;
  EXPECT_EQ(m.nomeModelo(), QStringLiteral("MURAV_Tabela_II.RTM"));
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_FALSE(linhaCom(QStringLiteral("TABELA 2 - RELATÓRIO DE EMPENHOS")).isEmpty());
  // ALFA: 1.500,00 committed, 1.100,00 liquidated and paid; March's 15 not yet.
  EXPECT_EQ(linhaCom(QStringLiteral("ALFA")), QStringLiteral("ALFA OBRAS LTDA 5, 8 400,00 0,00 1.100,00"));
  // BETA: commitment 9 of 29/02 counts.
  EXPECT_EQ(linhaCom(QStringLiteral("BETA")), QStringLiteral("BETA SERVIÇOS ME 9, 12 300,00 200,00 0,00"));
  // GAMA's commitment annulled whole: listed with zeros.
  EXPECT_EQ(linhaCom(QStringLiteral("GAMA")), QStringLiteral("GAMA COMERCIO 21 0,00 0,00 0,00"));

  // In January, BETA's commitment 9 of 29/02 drops out, which leaves only commitment 12 with its
  // 200,00 liquidated and unpaid.
  TdmTabela_II janeiro;
  janeiro.Tag = 1;
  imprime(janeiro);
  EXPECT_EQ(linhaCom(QStringLiteral("BETA")), QStringLiteral("BETA SERVIÇOS ME 12 0,00 200,00 0,00"));
}

// The extra annex for January, budget fichas. The period starts on the 2nd, so commitment 5's
// issue on 01/01 never prints.
TEST_F(RegionalReportsTest, TheListPrintsEachEventsDateUnderItsAmountsFromTheSecondOfJanuary) {
  TdmAnexoExtra m;
  m.Tag = 1;
  // The month text from the chooser is printed as given in the heading.
  m.mesDoEscolhedor = QStringLiteral("01 - Janeiro");
  // The annex has no template name, unlike the tables.
  EXPECT_TRUE(m.nomeModelo().isEmpty());
  imprime(m);
  ASSERT_EQ(paginas.size(), 1);
  const QStringList l = linhas();
  EXPECT_TRUE(l.join('\n').contains(QStringLiteral("RELAÇÃO DE EMPENHOS - LIQUIDAÇÕES - PAGAMENTOS")));
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO EXTRA")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("01 - Janeiro")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("MUNICIPIO DE VILA EXEMPLO")).isEmpty());
  // Commitment 5 was issued on the 1st: only its liquidation and payment of the 10th, the
  // date under both columns.
  const QStringList cinco = linhasCom(QStringLiteral("11.444.777/0001-61"));
  ASSERT_EQ(cinco.size(), 2) << l.join('\n').toStdString();
  // The columns are the commitment, 0 on an issue line and 1 on a line from its liquidation
  // record, the kind, then the dates, supplier, dotation codes, element, unfolding and link, and
  // the committed, liquidated and paid amounts.
  EXPECT_TRUE(cinco[0].startsWith(QStringLiteral("5 1 OR 10/01/2024 10/01/2024 11.444.777/0001-61 ALFA OBRAS LTDA 01 02 04 122 0004 2001 30 01 100 001 0,00 600,00 600,00")))
      << cinco[0].toStdString();
  EXPECT_TRUE(cinco[1].startsWith(QStringLiteral("8 0 GL 15/01/2024 11.444.777/0001-61 ALFA OBRAS LTDA")));
  EXPECT_TRUE(cinco[1].endsWith(QStringLiteral(" 39 500,00 0,00 0,00"))) << cinco[1].toStdString();
  // No line anywhere carries 01/01/2024, so commitment 5's issue event is not printed at all.
  EXPECT_FALSE(l.join('\n').contains(QStringLiteral("01/01/2024")));
  EXPECT_FALSE(linhaCom(QStringLiteral("REFORMA DA ESCOLA MUNICIPAL")).isEmpty());
  // The annulled commitment: both events; extra-budget fichas stay out.
  EXPECT_EQ(linhasCom(QStringLiteral("GAMA")).size(), 2);
  EXPECT_TRUE(linhasCom(QStringLiteral("BETA")).isEmpty());
  // Committed is 500,00 + 100,00 − 100,00 = 500,00, because commitment 5 stays out. Liquidated and
  // paid are commitment 5's 600,00 of 10/01.
  EXPECT_FALSE(linhaCom(QStringLiteral("Total Empenhado:")).contains(QStringLiteral("1.500")));
  EXPECT_TRUE(linhaCom(QStringLiteral("Total Empenhado:")).endsWith(QStringLiteral("500,00")));
  EXPECT_TRUE(linhaCom(QStringLiteral("Total Liquidado:")).endsWith(QStringLiteral("600,00")));
  EXPECT_TRUE(linhaCom(QStringLiteral("Total Pago:")).endsWith(QStringLiteral("600,00")));
  EXPECT_FALSE(linhaCom(QStringLiteral("CARLA TESOUREIRA")).isEmpty());
}

// A supplier name too long for its column wraps onto the following lines. The dotation columns
// stay on the first line, and the history follows the wrapped rest.
TEST_F(RegionalReportsTest, TheListWrapsALongSupplierNameInItsColumnAndItsHistoryFollows) {
  const QString nome = QStringLiteral("ALFA OBRAS E SERVICOS DE ENGENHARIA CIVIL E URBANISMO LTDA");
  // The supplier is renamed in the database, so every report line for commitments 5 and 8 uses the
  // long name.
  sql(QStringLiteral("UPDATE DESFOR SET NOME = '%1' WHERE NOME = 'ALFA OBRAS LTDA'").arg(nome));
  TdmAnexoExtra m;
  m.Tag = 1;
  m.mesDoEscolhedor = QStringLiteral("01 - Janeiro");
  imprime(m);
  const QStringList l = linhas();
  // The name's first line beside the dotation; its rest on the lines under it, before the
  // history, never over the dotation's columns.
  const QString primeira = linhaCom(QStringLiteral("5 1 OR"));
  EXPECT_TRUE(primeira.contains(QStringLiteral(" ALFA OBRAS E SERVICOS DE ENGENHARIA 01 02 04 122"))) << l.join('\n').toStdString();
  const qsizetype i = l.indexOf(primeira);
  ASSERT_GE(i, 0);
  // The two lines right after the first hold the name's remainder alone, then commitment 5's
  // history from PRODU.
  EXPECT_EQ(l.mid(i + 1, 2), (QStringList{QStringLiteral("CIVIL E URBANISMO LTDA"), QStringLiteral("REFORMA DA ESCOLA MUNICIPAL")}))
      << l.join('\n').toStdString();
}

// The same annex for each kind of ficha, and for a month with no events at all.
TEST_F(RegionalReportsTest, EachKindListsItsFichasAndAMonthWithoutEventsIsOneBlankPage) {
  // February, budget: commitment 8 issued in January shows its liquidation and payment only.
  TdmAnexoExtra orcamentario;
  orcamentario.Tag = 2;
  imprime(orcamentario);
  const QStringList oito = linhasCom(QStringLiteral("ALFA"));
  ASSERT_EQ(oito.size(), 2);
  // Commitment 8 was liquidated on 05/02 and paid on 20/02. With different dates these are two
  // lines, and its January issue stays out.
  EXPECT_TRUE(oito[0].startsWith(QStringLiteral("8 1 GL 05/02/2024 ")));
  EXPECT_TRUE(oito[1].startsWith(QStringLiteral("8 1 GL 20/02/2024 ")));
  EXPECT_TRUE(linhasCom(QStringLiteral("15/01/2024")).isEmpty());

  TdmAnexoExtra restos;
  restos.Tag = 1;
  // Earlier years' commitments: ficha 3's commitment 12 shows its issue on 20/01 and its
  // liquidation on 25/01, and no budget commitment appears.
  restos.tipo = TipoEmpenho::RestosAPagar;
  imprime(restos);
  const QStringList doze = linhasCom(QStringLiteral("BETA"));
  ASSERT_EQ(doze.size(), 2);
  EXPECT_TRUE(doze[0].startsWith(QStringLiteral("12 0 OR 20/01/2024 ")));
  EXPECT_TRUE(doze[1].startsWith(QStringLiteral("12 1 OR 25/01/2024 ")));
  EXPECT_TRUE(linhasCom(QStringLiteral("ALFA")).isEmpty());

  TdmAnexoExtra extra;
  extra.Tag = 2;
  extra.tipo = TipoEmpenho::ExtraOrcamentario;
  imprime(extra);
  // Extra-budget in February: only commitment 9, issued on 29/02 and never liquidated, gives a
  // single line.
  EXPECT_EQ(linhasCom(QStringLiteral("BETA")).size(), 1);

  // No extra-budget event falls in January, yet one page is still printed, with no lines on it.
  TdmAnexoExtra vazio;
  vazio.Tag = 1;
  vazio.tipo = TipoEmpenho::ExtraOrcamentario;
  imprime(vazio);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(linhas().isEmpty()) << linhas().join('\n').toStdString();
}

// The procurement list's work file.
class ProcurementListTest : public ReportsTest {
 protected:
  // Appends and posts one row with a fixed modality and participants; ADITIVOS is left unset.
  static void linha(ListaDeProcessos& l, const QString& processo, const QString& vencedora, double inicial) {
    l.cdsDados.append();
    l.cdsDados.fieldByName(u"PROCESSO").setAsString(processo);
    l.cdsDados.fieldByName(u"MODALIDADE").setAsString(QStringLiteral("PREGÃO"));
    l.cdsDados.fieldByName(u"PARTICIPANTES").setAsString(QStringLiteral("ALFA OBRAS LTDA, BETA SERVIÇOS ME"));
    l.cdsDados.fieldByName(u"VENCEDORA").setAsString(vencedora);
    l.cdsDados.fieldByName(u"INICIAL").setAsFloat(inicial);
    l.cdsDados.post();
  }
  // The list's path as the program computes it, inside the year's folder.
  QString arquivo() const { return arquivoDeProcessos(); }
};

// The first abre creates the file with no rows and six fields: PROCESSO as a 256-wide string and
// INICIAL as a float.
TEST_F(ProcurementListTest, TheFirstShowingCreatesTheFileEmptyInTheYearsFolder) {
  EXPECT_EQ(QDir::cleanPath(QFileInfo(arquivo()).absolutePath()), QDir::cleanPath(inst.yearFolder()));
  ASSERT_FALSE(QFile::exists(arquivo()));
  ListaDeProcessos l;
  l.abre(arquivo());
  ASSERT_TRUE(QFile::exists(arquivo()));
  QFile f(arquivo());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const db::XmlPacket p = db::readXmlPacket(f.readAll());
  EXPECT_TRUE(p.rows.isEmpty());
  QStringList nomes;
  for (const auto& c : p.fields) nomes << c.name;
  EXPECT_EQ(nomes, (QStringList{"PROCESSO", "MODALIDADE", "PARTICIPANTES", "VENCEDORA", "INICIAL", "ADITIVOS"}));
  EXPECT_EQ(p.fields[0].type, FieldType::String);
  EXPECT_EQ(p.fields[0].size, 256);
  EXPECT_EQ(p.fields[4].type, FieldType::Float);
}

// The file's name is the program's: a list left under another letter case is the year's
// list, read and saved in place, never a second file beside it.
TEST_F(ProcurementListTest, AListInAnotherLetterCaseIsTheYearsList) {
  // A list saved under a lower-case name before the program's own name is asked for.
  const QString outra = QDir(inst.yearFolder()).filePath(QStringLiteral("muravlicitprocesso.xml"));
  {
    ListaDeProcessos l;
    l.abre(outra);
    linha(l, QStringLiteral("009/2024"), QStringLiteral("GAMA LTDA"), 10);
    l.salva();
  }
  // arquivo resolves to the existing file in its own letter case instead of naming a new one.
  ASSERT_EQ(arquivo(), outra);
  ListaDeProcessos l;
  l.abre(arquivo());
  ASSERT_EQ(l.linhas().rows.size(), 1);
  linha(l, QStringLiteral("010/2024"), QStringLiteral("DELTA LTDA"), 20);
  l.salva();
  // After a second save the folder still holds a single XML file, and on rereading it has both
  // rows.
  EXPECT_EQ(QDir(inst.yearFolder()).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}, QDir::Files),
            QStringList{QStringLiteral("muravlicitprocesso.xml")});
  ListaDeProcessos relida;
  relida.abre(outra);
  EXPECT_EQ(relida.linhas().rows.size(), 2);
}

// Rows saved out of order come back sorted by process number, and the two rows sharing "020/2024"
// are both kept.
TEST_F(ProcurementListTest, SavedRowsComeBackInProcessOrderDuplicatesIncluded) {
  {
    ListaDeProcessos l;
    l.abre(arquivo());
    linha(l, QStringLiteral("020/2024"), QStringLiteral("BETA SERVIÇOS ME"), 1500.5);
    linha(l, QStringLiteral("007/2024"), QStringLiteral("ALFA OBRAS LTDA"), 80000);
    linha(l, QStringLiteral("020/2024"), QStringLiteral("GAMA COMERCIO"), 99.9);
    l.salva();
  }
  const QByteArray xml = [this] {
    QFile f(arquivo());
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  EXPECT_TRUE(xml.contains("<DATAPACKET Version=\"2.0\">")) << xml.constData();
  EXPECT_TRUE(xml.contains("attrname=\"PROCESSO\" fieldtype=\"string\" WIDTH=\"256\""));
  EXPECT_TRUE(xml.contains("attrname=\"INICIAL\" fieldtype=\"r8\""));
  // Either decimal or hexadecimal character references are accepted for the non-ASCII letter.
  EXPECT_TRUE(xml.contains("PREG&#195;O") || xml.contains("PREG&#xC3;O"))
      << "non-ASCII written as character references";

  ListaDeProcessos l;
  l.abre(arquivo());
  const DataPacket p = l.linhas();
  ASSERT_EQ(p.rows.size(), 3);
  EXPECT_EQ(p.rows[0][0].asString(), QStringLiteral("007/2024"));
  EXPECT_EQ(p.rows[1][0].asString(), QStringLiteral("020/2024"));
  EXPECT_EQ(p.rows[2][0].asString(), QStringLiteral("020/2024"));
  EXPECT_EQ(p.rows[0][1].asString(), QStringLiteral("PREGÃO"));
  // The two "020/2024" rows are compared by the sum of their amounts, because their order relative
  // to each other is not asserted.
  EXPECT_DOUBLE_EQ(p.rows[1][4].asFloat() + p.rows[2][4].asFloat(), 1500.5 + 99.9);

  TdmTabela_III m(l);
  m.Tag = 3;
  imprime(m);
  EXPECT_FALSE(linhaCom(QStringLiteral("TABELA 3 - PROCESSO LICITATÓRIO")).isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("03/2024")).isEmpty());
  const QStringList ls = linhas();
  // a is the "007/2024" line, b the first "020/2024" line and c the second; the printed table must
  // keep that order.
  qsizetype a = -1, b = -1, c = -1;
  for (qsizetype i = 0; i < ls.size(); ++i) {
    if (ls[i].startsWith(QStringLiteral("007/2024"))) a = i;
    if (ls[i].startsWith(QStringLiteral("020/2024")) && b < 0) b = i;
    else if (ls[i].startsWith(QStringLiteral("020/2024"))) c = i;
  }
  ASSERT_TRUE(a >= 0 && b > a && c > b) << ls.join('\n').toStdString();
  // 80000 prints with a dot for thousands and a comma for decimals.
  EXPECT_TRUE(ls[a].endsWith(QStringLiteral("80.000,00"))) << ls[a].toStdString();
}

// Saves one row and keeps the file's bytes, then saves again while writes into the year folder
// fail with ENOSPC.
TEST_F(ProcurementListTest, AFailedSaveKeepsTheOldFileAndAnUnreadableFileIsNamed) {
  ListaDeProcessos l;
  l.abre(arquivo());
  linha(l, QStringLiteral("001/2024"), QStringLiteral("ALFA OBRAS LTDA"), 10);
  l.salva();
  QFile f(arquivo());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray antes = f.readAll();
  f.close();
  linha(l, QStringLiteral("002/2024"), QStringLiteral("BETA SERVIÇOS ME"), 20);
  {
    // The write failure lasts only while cheio is in scope, so the later reads and writes work.
    const files::testing::WriteFailure cheio(inst.yearFolder(), ENOSPC);
    EXPECT_THROW(l.salva(), Error);
  }
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The failed save threw Error and left the earlier file byte for byte.
  EXPECT_EQ(f.readAll(), antes);
  f.close();

  // A truncated packet, and a complete packet declaring only PROCESSO out of the six fields; both
  // must be refused.
  const struct {
    const char* conteudo;
  } ruins[] = {{"<DATAPACKET Version=\"2.0\"><METADATA>"},
               {"<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"PROCESSO\" fieldtype=\"string\" WIDTH=\"256\"/></FIELDS></METADATA><ROWDATA/>"
                "</DATAPACKET>"}};
  for (const auto& r : ruins) {
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(r.conteudo);
    f.close();
    ListaDeProcessos outra;
    try {
      outra.abre(arquivo());
      ADD_FAILURE() << "opened a bad file";
    } catch (const Error& e) {
      // The message starts with a fixed phrase and names the file's path.
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler a lista de processos licitatórios")))
          << e.message().toStdString();
      EXPECT_TRUE(e.message().contains(arquivo()));
    }
  }
}

// Table III with Tag 5 looks only for "Tabela_II.RTM". Broken files under the Table III names are
// ignored without any message, and the table still prints.
TEST_F(ProcurementListTest, OnlyTheTemplateNamedAfterTableTwoIsRead) {
  ListaDeProcessos l;
  l.abre(arquivo());
  TdmTabela_III m(l);
  m.Tag = 5;
  EXPECT_EQ(m.nomeModelo(), QStringLiteral("Tabela_II.RTM"));
  modelo(QStringLiteral("MURAV_Tabela_III.RTM"), "not a template");
  modelo(QStringLiteral("Tabela_III.RTM"), "not a template");
  imprime(m);
  EXPECT_TRUE(person.shown().isEmpty());
  EXPECT_FALSE(linhaCom(QStringLiteral("TABELA 3 - PROCESSO LICITATÓRIO")).isEmpty());
  // A file under the table's name is looked at (one in another format is refused aloud).
  modelo(QStringLiteral("Tabela_II.RTM"), "not a template");
  imprime(m);
  ASSERT_EQ(person.shown().size(), 1);
  EXPECT_TRUE(person.shown()[0].text.contains(QStringLiteral("Tabela_II.RTM"))) << person.shown()[0].text.toStdString();
}

}  // namespace
}  // namespace murav::reports::regional
