#include "platform/db/dataset/field.h"
#include "submission/commitment_files.h"
#include "submission_fixture.h"

#include <QDir>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Empenho;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

// Records one a line in file order, as a failure shows them readably.
std::string texto(const QList<QByteArray>& linhas) { return linhas.join('\n').toStdString(); }

// A history long enough for the court (50 characters or more).
const QString kHistorico = QStringLiteral("Aquisição de material de consumo para a secretaria de administração.");
// The same as the files send it: cleaned, upper case without accents.
const QByteArray kHistoricoLimpo = "AQUISICAO DE MATERIAL DE CONSUMO PARA A SECRETARIA DE ADMINISTRACAO.";

// The court's element and sub-element tables; the town hall (entity 1) and an entity outside
// the run's filter; a unit 020101 with an authoriser all year and a unit 020202 without
// one; creditors with and without a tax id.
class CommitmentsTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    D().TipoNEMPG = QStringLiteral("P");
    db::ClientDataSet& elementos = D().cdsElemXML;
    elementos.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
    elementos.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    elementos.createDataSet();
    for (const char* codigo : {"11", "14", "30", "39"}) {
      elementos.append();
      elementos.fieldByName(u"CODIGO").setAsString(QString::fromLatin1(codigo));
      elementos.fieldByName(u"DESCRICAO").setAsString(QStringLiteral("ELEMENTO"));
      elementos.post();
    }
    elementos.first();
    // Element 30 has sub-element 005; element 39 only its catch-all; element 14 neither.
    subelementos({{"30", "005"}, {"39", "999"}, {"11", "001"}});

    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO', 4, 201099)"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS LIVRES')"));
    for (const char* acao : {"1001|1", "2001|2", "5001|5"})
      sql(QStringLiteral("INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('%1', 'ACAO', '%2')")
              .arg(QString::fromLatin1(acao).section(u'|', 0, 0), QString::fromLatin1(acao).section(u'|', 1, 1)));
    sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (1, '990.000.004-83', 'ORDENADOR')"));
    sql(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                       "VALUES (1, 1, '020101', '01.01.2024', '31.12.2024')"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'EMPRESA', '00.000.001/0000-55')"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (20, 'SEM DOCUMENTO', NULL)"));
    // Budget fichas of unit 020101: action 2001 of element 30, action 5001 (a type the court
    // has none for) without an element; one of unit 020202; an extra-budget ficha; one of
    // entity 2.
    ficha(1, 1, QStringLiteral("020101"), QStringLiteral("2001"), QStringLiteral("30"), QStringLiteral("N"));
    ficha(2, 1, QStringLiteral("020101"), QStringLiteral("5001"), QStringLiteral("00"), QStringLiteral("N"));
    ficha(3, 1, QStringLiteral("020202"), QStringLiteral("1001"), QStringLiteral("30"), QStringLiteral("N"));
    ficha(4, 1, QStringLiteral("020101"), QStringLiteral("2001"), QStringLiteral("30"), QStringLiteral("S"));
    ficha(5, 2, QStringLiteral("020101"), QStringLiteral("2001"), QStringLiteral("30"), QStringLiteral("N"));
  }

  void subelementos(const QList<std::pair<const char*, const char*>>& linhas) {
    db::ClientDataSet t;
    t.addField(db::FieldDefinition::data(QStringLiteral("ELEMENTO"), FieldType::String, 10));
    t.addField(db::FieldDefinition::data(QStringLiteral("SUB"), FieldType::String, 10));
    t.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    t.createDataSet();
    for (const auto& [elemento, sub] : linhas) {
      t.append();
      t.fieldByName(u"ELEMENTO").setAsString(QString::fromLatin1(elemento));
      t.fieldByName(u"SUB").setAsString(QString::fromLatin1(sub));
      t.fieldByName(u"DESCRICAO").setAsString(QStringLiteral("SUBELEMENTO"));
      t.post();
    }
    t.saveToFile(QDir(inst.tabdef()).filePath(QStringLiteral("MURAV_SUBELEMDESP_2020.XML")));
  }

  void ficha(int ficha, int empresa, const QString& unidade, const QString& acao, const QString& elemento,
             const QString& extra, const QString& balco = QString()) {
    insere(FichaDespesa{.ficha = ficha, .empresa = empresa, .codlo = unidade, .extra = extra, .balco = balco,
                        .funcao = QStringLiteral("04"), .subfuncao = QStringLiteral("122"),
                        .programa = QStringLiteral("0001"), .projativ = acao, .elemento = elemento,
                        .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"),
                        .vincodigo = QStringLiteral("001")});
  }

  struct EmpenhoDoMes {
    int pkemp;
    int nempg;
    int ficha;
    int codif = 10;
    QString data = QStringLiteral("10.03.2024");
    QString valor = QStringLiteral("100");
    QString catec = QStringLiteral("3.3.90.30");
    QString desdobro = {};
    QString licit = {};
    QString proclic = {};
    QString tpem = QStringLiteral("OR");
    QString produ = kHistorico;
    QString fonro = {};
    int pkempa = 0;
    QString reforco = {};
    // A commitment of an earlier year: its unit, functional programme and classification then.
    QString codloAnt = {};
    QString cfproAnt = {};
    QString catecAnt = {};
  };
  // The commitment as this test reads it, with the defaults above.
  void empenho(const EmpenhoDoMes& e) {
    insere(Empenho{.pkemp = e.pkemp, .nempg = e.nempg, .ficha = e.ficha, .codif = e.codif, .data = e.data,
                   .valor = e.valor, .catec = e.catec, .desdobro = e.desdobro, .licit = e.licit, .proclic = e.proclic,
                   .tpem = e.tpem, .produ = e.produ, .fonro = e.fonro,
                   .pkempa = e.pkempa ? std::optional<qint64>(e.pkempa) : std::nullopt, .reforco = e.reforco,
                   .codloAnt = e.codloAnt, .cfproAnt = e.cfproAnt, .catecAnt = e.catecAnt,
                   .anoResto = e.codloAnt.isNull() ? std::nullopt : std::optional<qint64>(2023)});
  }

};

}  // namespace

// The month's commitments on budget fichas, in number order, with what the record derives:
// the element of the ficha ("99" for none), the sub-element of the breakdown, the bidding
// modality and number, the kind, the creditor's document, the history. Each rule logs once
// per ID; a creditor without a tax id once for all its commitments.
TEST_F(CommitmentsTest, CommitmentsOfTheMonthWithTheirDerivedFieldsAndErrors) {
  // Sub-element 005 of element 30; a bid by "pregão", its process numbered in its year.
  empenho({.pkemp = 1, .nempg = 101, .ficha = 1, .valor = QStringLiteral("1500.5"), .desdobro = QStringLiteral("05"),
           .licit = QStringLiteral("PREGAO PRESENCIAL"), .proclic = QStringLiteral("123/21")});
  // A ficha without element and an action of another type; a creditor without a tax id;
  // breakdown 07, which element 39 has only as its catch-all; a waiver has no number; an
  // unknown kind; no history.
  empenho({.pkemp = 2, .nempg = 102, .ficha = 2, .codif = 20, .catec = QStringLiteral("3.3.90.39"),
           .desdobro = QStringLiteral("07"), .licit = QStringLiteral("DISPENSA DE LICITACAO"),
           .proclic = QStringLiteral("45/2021"), .tpem = QStringLiteral("XX"), .produ = QString()});
  // Personnel: breakdown 03 is sub-element 001, no creditor document; a lower-case "pregão"
  // is no modality.
  empenho({.pkemp = 3, .nempg = 103, .ficha = 1, .codif = 20, .catec = QStringLiteral("3.1.90.11"),
           .desdobro = QStringLiteral("03"), .licit = QStringLiteral("pregao"), .proclic = QStringLiteral("77"),
           .tpem = QStringLiteral("GL")});
  // Breakdown 77 of element 14, which the table has neither for; an empty source.
  empenho({.pkemp = 4, .nempg = 104, .ficha = 1, .codif = 20, .catec = QStringLiteral("3.3.90.14"),
           .desdobro = QStringLiteral("77"), .licit = QStringLiteral("CONCORRENCIA"),
           .proclic = QStringLiteral("9/98"), .tpem = QStringLiteral("ES"), .fonro = QStringLiteral("")});
  // An element the court does not know, in a unit without an authoriser.
  empenho({.pkemp = 5, .nempg = 105, .ficha = 3, .catec = QStringLiteral("3.3.90.98"),
           .produ = QStringLiteral("Curto.")});
  // Not commitments of the month: a reinforcement, an annulment, an extra-budget ficha,
  // another entity, another month.
  empenho({.pkemp = 6, .nempg = 106, .ficha = 1, .pkempa = 1, .reforco = QStringLiteral("S")});
  empenho({.pkemp = 7, .nempg = 107, .ficha = 1, .valor = QStringLiteral("-10"), .pkempa = 1});
  empenho({.pkemp = 8, .nempg = 108, .ficha = 4});
  empenho({.pkemp = 9, .nempg = 109, .ficha = 5});
  empenho({.pkemp = 10, .nempg = 110, .ficha = 1, .data = QStringLiteral("01.04.2024")});
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(arquivoEmpenhos(), &log);

  const QByteArray historico = pad(kHistoricoLimpo, 510);
  const QByteArray curto = pad("CURTO.", 510);
  const QByteArray unidade = "000000" "2024" "0000020101" "04" "122" "0001";
  const QByteArray cpf = "99000000483";
  EXPECT_EQ(texto(registros(bytes(QStringLiteral("Empenhos.txt")))),
            texto({
                unidade + "002001" "2" "000000" "3" "3" "90" "30" "005" "00" "0000101" "1" "10032024" "0000000001500,50" +
                    historico + "00000001000055" "001232021" "150000" + cpf + "30" "000000",
                unidade + "005001" "0" "000000" "3" "3" "90" "99" "999" "09" "0000102" " " "10032024" "0000000000100,00" +
                    pad("NADA INFORMADO", 510) + "00000000000020" "         " "150000" + cpf + "39" "000000",
                unidade + "002001" "2" "000000" "3" "1" "90" "30" "001" "09" "0000103" "3" "10032024" "0000000000100,00" +
                    historico + "00000000000000" "         " "150000" + cpf + "11" "000000",
                unidade + "002001" "2" "000000" "3" "3" "90" "30" "999" "01" "0000104" "2" "10032024" "0000000000100,00" +
                    historico + "00000000000020" "000091998" "      " + cpf + "14" "000000",
                "000000" "2024" "0000020202" "04" "122" "0001" "001001" "1" "000000" "3" "3" "90" "30" "999" "09"
                "0000105" "1" "10032024" "0000000000100,00" + curto + "00000001000055" "         " "150000"
                "00000000000" "98" "000000",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(erros(), (QStringList{
                         QStringLiteral("14|EMPENHOS|20|CPF/CNPJ DO CREDOR INVALIDO"),
                         QStringLiteral("14|EMPENHOS|102|HISTÓRIO MENOR QUE 50 CARACTERES"),
                         QStringLiteral("14|EMPENHOS|EMPENHO: 104|FONTE DE RECURSO DE DESPESA INVÁLIDO"),
                         QStringLiteral("14|EMPENHOS|104|SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.14 (077) ] NÃO É "
                                        "VÁLIDO"),
                         QStringLiteral("14|EMPENHOS|EMPENHO: 105|ELEMENTO DE DESPESA INVÁLIDO"),
                         QStringLiteral("14|EMPENHOS|020202|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"),
                         QStringLiteral("14|EMPENHOS|105|HISTÓRIO MENOR QUE 50 CARACTERES"),
                     }));
}

// A commitment whose history is exactly 50 characters is not short; the sub-element table
// missing from the installation checks no sub-element; a month without commitments leaves
// the file empty with "3".
TEST_F(CommitmentsTest, SubElementsUncheckedWithoutTheirTableAndAnEmptyMonth) {
  QFile::remove(QDir(inst.tabdef()).filePath(QStringLiteral("MURAV_SUBELEMDESP_2020.XML")));
  empenho({.pkemp = 1, .nempg = 101, .ficha = 1, .catec = QStringLiteral("3.3.90.14"),
           .desdobro = QStringLiteral("77"), .produ = QString(50, u'X')});
  D().escreveArquivo(arquivoEmpenhos(), &log);
  const QList<QByteArray> linhas = registros(bytes(QStringLiteral("Empenhos.txt")));
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_EQ(linhas[0].size(), 643);
  EXPECT_EQ(linhas[0].mid(48, 3), "077");
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());

  mes(QStringLiteral("05"));
  D().escreveArquivo(arquivoEmpenhos(), &log);
  EXPECT_EQ(bytes(QStringLiteral("Empenhos.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

// Before 2011 the court took a creditor without a tax id as all nines, and logged nothing.
TEST_F(CommitmentsTest, ACreditorWithoutTaxIdBefore2011IsAllNines) {
  sql(QStringLiteral("UPDATE CADCLI SET MEXER = '2010'"));
  empenho({.pkemp = 1, .nempg = 101, .ficha = 1, .codif = 20});
  D().escreveArquivo(arquivoEmpenhos(), &log);
  const QList<QByteArray> linhas = registros(bytes(QStringLiteral("Empenhos.txt")));
  ASSERT_EQ(linhas.size(), 1);
  EXPECT_EQ(linhas[0].mid(595, 14), "99999999999999");
  EXPECT_TRUE(erros().isEmpty());
}

// The month's annulments and reinforcements, summed per unit, number, date, commitment and
// ficha, each with the number of the commitment it belongs to (zeros when it names none or
// one that is gone), the fiscal year and a positive amount.
TEST_F(CommitmentsTest, AnnulmentsAndReinforcementsWithTheCommitmentTheyBelongTo) {
  empenho({.pkemp = 1, .nempg = 101, .ficha = 1});
  empenho({.pkemp = 2, .nempg = 201, .ficha = 1, .data = QStringLiteral("15.03.2024"), .valor = QStringLiteral("-150"),
           .pkempa = 1});
  empenho({.pkemp = 3, .nempg = 201, .ficha = 1, .data = QStringLiteral("15.03.2024"), .valor = QStringLiteral("-50"),
           .produ = QString(), .pkempa = 1});
  empenho({.pkemp = 4, .nempg = 202, .ficha = 1, .data = QStringLiteral("20.03.2024"), .valor = QStringLiteral("-30"),
           .produ = QStringLiteral("Anulação\r\ndo saldo"), .pkempa = 999});
  empenho({.pkemp = 5, .nempg = 203, .ficha = 1, .valor = QStringLiteral("-5"), .produ = QString()});
  empenho({.pkemp = 6, .nempg = 301, .ficha = 1, .valor = QStringLiteral("300"), .produ = QString(), .pkempa = 1,
           .reforco = QStringLiteral("S")});
  // Not of these files: another month, an extra-budget ficha.
  empenho({.pkemp = 7, .nempg = 204, .ficha = 1, .data = QStringLiteral("01.04.2024"), .valor = QStringLiteral("-1"),
           .pkempa = 1});
  empenho({.pkemp = 8, .nempg = 205, .ficha = 4, .valor = QStringLiteral("-1"), .pkempa = 1});

  D().escreveArquivo(arquivoEmpenhoEstorno(), nullptr);
  const QByteArray inicio = "000000" "2024" "0000020101";
  const QByteArray historico = pad(kHistoricoLimpo, 150);
  EXPECT_EQ(texto(linhasOrdenadas(bytes(QStringLiteral("EmpenhoEstorno.txt")))),
            texto({
                // No commitment to belong to, or one that is gone; the line break is dropped.
                inicio + "0000000" "0000202" "20032024" "0000000000030,00" + pad("ANULACAODO SALDO", 150) +
                    "000000\r",
                inicio + "0000000" "0000203" "10032024" "0000000000005,00" + pad("NAO INFORMADO", 150) + "000000\r",
                inicio + "0000101" "0000201" "15032024" "0000000000200,00" + historico + "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));

  D().escreveArquivo(arquivoEmpenhoReforco(), nullptr);
  EXPECT_EQ(texto(registros(bytes(QStringLiteral("EmpenhoReforco.txt")))),
            texto({inicio + "0000101" "0000301" "10032024" "0000000000300,00" + pad("NAO INFORMADO", 150) +
                               "000000"}));

  mes(QStringLiteral("05"));
  D().escreveArquivo(arquivoEmpenhoReforco(), nullptr);
  EXPECT_EQ(bytes(QStringLiteral("EmpenhoReforco.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

namespace {

// Ficha 50 of the town hall carries the commitments of earlier years (balance account
// 3211..); ficha 1, of this year's budget, does not.
class PriorYearCommitmentsTest : public CommitmentsTest {
 protected:
  void SetUp() override {
    CommitmentsTest::SetUp();
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'ORDINARIOS')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '001', 'LIVRES')"));
    ficha(50, 1, QStringLiteral("020101"), QStringLiteral("2001"), QStringLiteral("30"), QStringLiteral("N"),
          QStringLiteral("321101"));
  }
  // A commitment of 2023 carried on ficha 50.
  static EmpenhoDoMes resto(int pkemp, int nempg, const QString& unidade, const QString& programa, const QString& catec) {
    return {.pkemp = pkemp, .nempg = nempg, .ficha = 50, .data = QStringLiteral("20.12.2023"),
            .codloAnt = unidade, .cfproAnt = programa, .catecAnt = catec};
  }
};

}  // namespace

// The January list of the commitments carried into the year, with what is still to be paid,
// processed and not, and what the record derives; a unit "99" logs the unit error alone and
// its record carries its own creditor document and sub-element; the errors that share the
// commitment-and-entity ID are logged once per commitment. Another month sends nothing.
TEST_F(PriorYearCommitmentsTest, CarriedCommitmentsInJanuaryOnly) {
  const QString programa = QStringLiteral("04.122.0001.2001");
  // 600,00 liquidated in 2023 and unpaid: processed; the rest is not.
  EmpenhoDoMes a = resto(11, 501, QStringLiteral("020101"), programa, QStringLiteral("3.3.90.30.05"));
  a.valor = QStringLiteral("1000");
  a.licit = QStringLiteral("DISPENSA DE LICITACAO");
  a.proclic = QStringLiteral("45/2021");
  a.tpem = QStringLiteral("EX");
  empenho(a);
  sql(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG) VALUES (11, 1, '10.12.2023', 600, 0)"));
  // Personnel of a unit "99", its creditor without a tax id.
  EmpenhoDoMes b = resto(12, 502, QStringLiteral("990001"), programa, QStringLiteral("3.1.90.11.03"));
  b.codif = 20;
  b.licit = QStringLiteral("INEXIGIBILIDADE");
  b.proclic = QStringLiteral("7");
  empenho(b);
  // An action that no longer exists and a short history: the action's error alone.
  EmpenhoDoMes c = resto(13, 503, QStringLiteral("020101"), QStringLiteral("04.122.0001.9999"),
                    QStringLiteral("3.3.90.39.07"));
  c.codif = 20;
  c.tpem = QStringLiteral("XX");
  c.produ = QStringLiteral("Curto.");
  empenho(c);
  // No history; a sub-element neither element 14 nor its catch-all has; a process year
  // that begins with "2" is dropped from the bidding number.
  EmpenhoDoMes d = resto(14, 504, QStringLiteral("020101"), programa, QStringLiteral("3.3.90.14.77"));
  d.licit = QStringLiteral("CONVITE");
  d.proclic = QStringLiteral("123/21");
  d.produ = QString();
  empenho(d);
  // Paid in full in 2023, and a commitment of this year: not carried.
  EmpenhoDoMes pago = resto(15, 505, QStringLiteral("020101"), programa, QStringLiteral("3.3.90.30.05"));
  empenho(pago);
  sql(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) "
                     "VALUES (15, 1, '10.12.2023', 100, 100, '20.12.2023')"));
  empenho({.pkemp = 16, .nempg = 506, .ficha = 1, .data = QStringLiteral("10.12.2023")});

  mes(QStringLiteral("01"));
  D().escreveArquivo(arquivoRestosInscritos(), &log);
  const QByteArray inicio = "000000" "2023";
  const QByteArray programaTce = "04" "122" "0001";
  const QByteArray cpf = "99000000483";
  EXPECT_EQ(texto(linhasOrdenadas(bytes(QStringLiteral("RestosInscritos.txt")))),
            texto({
                inicio + "0000020101" + programaTce + "002001" "2" "000000" "3" "3" "90" "14" "077" "03" "0000000504"
                    "1" "20122023" "0000000000100,00" + pad("", 510) + "00000001000055" "150000" "0000000000000,00"
                    "0000000000100,00" + cpf + "000000123" "14" "00000000" "000000\r",
                inicio + "0000020101" + programaTce + "002001" "2" "000000" "3" "3" "90" "30" "005" "06" "0000000501"
                    "1" "20122023" "0000000001000,00" + pad(kHistoricoLimpo, 510) + "00000001000055" "150000"
                    "0000000000600,00" "0000000000400,00" + cpf + "         " "30" "00000000" "000000\r",
                inicio + "0000020101" + programaTce + "009999" "0" "000000" "3" "3" "90" "39" "999" "09" "0000000503"
                    " " "20122023" "0000000000100,00" + pad("CURTO.", 510) + "00000000000020" "150000"
                    "0000000000000,00" "0000000000100,00" + cpf + "         " "39" "00000000" "000000\r",
                inicio + "0000990001" + programaTce + "002001" "2" "000000" "3" "1" "90" "11" "001" "08" "0000000502"
                    "1" "20122023" "0000000000100,00" + pad(kHistoricoLimpo, 510) + "00000000000000" "150000"
                    "0000000000000,00" "0000000000100,00" "           " "000000007" "11" "00000000" "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  QStringList esperados = {
      QStringLiteral("24|RESTOS INSCRITOS|EMPENHO: 502  - ENTIDADE: 1|EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA"),
      QStringLiteral("24|RESTOS INSCRITOS|20|CPF/CNPJ CREDOR INVALIDO"),
      QStringLiteral("24|RESTOS INSCRITOS|EMPENHO: 503  - ENTIDADE: 1|EMPENHO - PROJETO ATIVIDADE INVALIDO(9999)"),
      QStringLiteral("24|RESTOS INSCRITOS|EMPENHO: 504  - ENTIDADE: 1|HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO"),
      QStringLiteral("24|RESTOS INSCRITOS|504|SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.14 (077) ] NÃO É VÁLIDO"),
  };
  QStringList logados = erros();
  esperados.sort();
  logados.sort();
  EXPECT_EQ(logados, esperados);

  // Another month leaves the file empty as written, and sets nothing to send.
  mes(QStringLiteral("02"));
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(arquivoRestosInscritos(), &log);
  EXPECT_EQ(bytes(QStringLiteral("RestosInscritos.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// The month's annulments of carried commitments, each with the number and year of the
// commitment annulled; one that names no commitment writes zeros and the year "0000".
TEST_F(PriorYearCommitmentsTest, AnnulmentsOfCarriedCommitments) {
  const QString programa = QStringLiteral("04.122.0001.2001");
  empenho(resto(11, 501, QStringLiteral("020101"), programa, QStringLiteral("3.3.90.30.05")));
  EmpenhoDoMes anulacao = resto(21, 601, QStringLiteral("020101"), programa, QStringLiteral("3.3.90.30.05"));
  anulacao.data = QStringLiteral("15.03.2024");
  anulacao.valor = QStringLiteral("-80");
  anulacao.pkempa = 11;
  anulacao.produ = QString();
  empenho(anulacao);
  EmpenhoDoMes semEmpenho = anulacao;
  semEmpenho.pkemp = 22;
  semEmpenho.nempg = 602;
  semEmpenho.pkempa = 999;
  semEmpenho.produ = QStringLiteral("Cancelamento por redução do objeto.");
  empenho(semEmpenho);
  // An annulment of this year's budget is not of this file.
  empenho({.pkemp = 23, .nempg = 603, .ficha = 1, .data = QStringLiteral("15.03.2024"), .valor = QStringLiteral("-5"),
           .pkempa = 11});

  D().escreveArquivo(arquivoEstornoRestos(), nullptr);
  EXPECT_EQ(texto(linhasOrdenadas(bytes(QStringLiteral("EstornoRestos.txt")))),
            texto({
                "000000" "0000" "0000020101" "0000000000" "0000602" "15032024" "0000000000080,00" +
                    pad("CANCELAMENTO POR REDUCAO DO OBJETO.", 120) + "0" "000000\r",
                "000000" "2023" "0000020101" "0000000501" "0000601" "15032024" "0000000000080,00" +
                    pad("NAO INFORMADO", 120) + "0" "000000\r",
            }));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// The authoriser is the one in office in the ficha's unit on the commitment's date: a term
// that ends the day before, or starts the day after, is not; a day between two terms has
// none, and its unit's error is logged once.
TEST_F(CommitmentsTest, TheAuthoriserInOfficeOnTheCommitmentsDate) {
  sql(QStringLiteral("UPDATE VELTO_ORDENADOR SET DTFIM = '08.03.2024'"));
  sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (2, '990.527.184-82', 'SUCESSOR')"));
  sql(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                     "VALUES (2, 2, '020101', '11.03.2024', '31.12.2024')"));
  const struct {
    const char* data;
    QByteArray cpf;
  } casos[] = {
      {"08.03.2024", "99000000483"},
      {"09.03.2024", "00000000000"},
      {"10.03.2024", "00000000000"},
      {"11.03.2024", "99052718482"},
  };
  int n = 0;
  for (const auto& c : casos) {
    ++n;
    empenho({.pkemp = n, .nempg = 100 + n, .ficha = 1, .data = QString::fromLatin1(c.data)});
  }
  D().escreveArquivo(arquivoEmpenhos(), &log);
  const QList<QByteArray> linhas = registros(bytes(QStringLiteral("Empenhos.txt")));
  ASSERT_EQ(linhas.size(), int(std::size(casos)));
  for (int i = 0; i < linhas.size(); ++i) EXPECT_EQ(linhas[i].mid(624, 11), casos[i].cpf) << casos[i].data;
  EXPECT_EQ(erros(), QStringList{QStringLiteral("14|EMPENHOS|020101|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")});
}

// The register is compared as the database compares it: a unit typed with a trailing blank is
// the same unit; an agent without a CPF names no one; and two agents in office on one date
// leave no one to name, so the file fails rather than pick one.
TEST_F(CommitmentsTest, TheAuthoriserIsMatchedAsTheDatabaseComparesTheRegister) {
  sql(QStringLiteral("UPDATE VELTO_ORDENADOR SET UNIDADE = '020101 '"));
  sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (3, NULL, 'SEM CPF')"));
  sql(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                     "VALUES (2, 3, '020202', '01.01.2024', '31.12.2024')"));
  empenho({.pkemp = 1, .nempg = 101, .ficha = 1, .data = QStringLiteral("10.03.2024")});
  empenho({.pkemp = 2, .nempg = 102, .ficha = 3, .data = QStringLiteral("10.03.2024")});
  D().escreveArquivo(arquivoEmpenhos(), &log);
  const QList<QByteArray> linhas = registros(bytes(QStringLiteral("Empenhos.txt")));
  ASSERT_EQ(linhas.size(), 2);
  EXPECT_EQ(linhas[0].mid(624, 11), QByteArray("99000000483"));
  EXPECT_EQ(linhas[1].mid(624, 11), QByteArray("00000000000"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("14|EMPENHOS|020202|UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")});

  sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME) VALUES (2, '990.527.184-82', 'OUTRO')"));
  sql(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                     "VALUES (3, 2, '020101', '01.03.2024', '31.03.2024')"));
  try {
    D().escreveArquivo(arquivoEmpenhos(), &log);
    ADD_FAILURE() << "two authorisers on one date were written";
  } catch (const FalhaEscrita& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("020101"))) << e.what();
  }
}
