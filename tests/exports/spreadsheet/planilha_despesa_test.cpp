#include "exports/spreadsheet/planilha_despesa.h"

#include "platform/db/connection.h"
#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "core/program/program.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/session_end.h"
#include "support/workbook_cells.h"
#include "testing/testdb.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace murav::exports::spreadsheet {
namespace {

// Two entities; in March 2024 entity 1 commits, liquidates (a whole commitment and a
// sub-commitment), pays with a discount and annuls, entity 2 commits once. Around them:
// movements outside March, a carried-over commitment of an extra-budget ficha of account
// 3211.. (shown only on request) and one of another account (never shown).
const char* const kFixture[] = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CÂMARA MUNICIPAL DE EXEMPLO', 2)",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, CEPCI, UF) VALUES (7, 'PAPELARIA ÁGUA CLARA LTDA', "
    "'11.222.333/0001-81', 'RUA DAS FLORES', '120', 'CENTRO', 'CIDADE EXEMPLO', 'PB')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, CFPRO, CATEC, EXTRA) VALUES (10, 1, '0201', '04', "
    "'122', '04.122.0005.2001', '3.3.90.30.00', 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, FUNCAO, SUBFUNCAO, CFPRO, CATEC, EXTRA) VALUES (12, 2, '0101', '01', "
    "'031', '01.031.0001.2001', '3.3.90.39.00', 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (20, 1, '321101', 'S')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (21, 1, '111101', 'S')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROCLIC, PRODU) VALUES (100, 15, 10, 7, "
    "'2024-03-05', 1000.50, 'GL', '001/2024', 'Material de' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'expediente')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES (101, 16, 10, 7, '2024-03-10', -100, 'OR')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, DTLIQ, TPEM) VALUES (102, 14, 10, '2024-02-28', 300, "
    "'2024-03-03', 'ES')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (104, 3, 12, '2024-03-07', 900, '0999')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (105, 4, 12, '2024-04-01', 77)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (200, 50, 20, 7, '2023-11-07', 5000)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (201, 51, 21, '2023-11-07', 80)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 1, '2024-03-15', 600)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, DTLAN, VALOR, DESCO, ANULA) VALUES (1, 100, 1, 77, "
    "'0012345', '2024-03-20', 600, 50, 0)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (2, 200, 0, '2024-03-12', 1234.56)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (3, 201, 0, '2024-03-12', 10)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR) VALUES (4, 100, 1, '2024-04-02', 10)",
};

const QString kEntidade1 = QStringLiteral("PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO");

class PlanilhaDespesaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db::ConnectionParams p;
    p.database = testdb::freshAccounting(dir.path());
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("wenk");
    conexao = std::make_unique<db::Connection>(p);
    for (const char* sql : kFixture) conexao->execute(QString::fromUtf8(sql));
  }
  static FiltroPlanilha marco() { return {std::nullopt, QDate(2024, 3, 1), QDate(2024, 3, 31)}; }
  QString caminho() const { return dir.filePath(QStringLiteral("despesas.xlsx")); }
  // The workbook's rows as "EMPENHO/SUB/kind" keys (entity lines as they read), through
  // the program's own writer and statement.
  QStringList linhas(const FiltroPlanilha& f) {
    QFile::remove(caminho());
    if (geraPlanilhaDespesa(*conexao, f, caminho()) == 0) return {};
    const QByteArray pacote = testing::readBytes(caminho());
    QStringList r;
    for (int linha = 2;; ++linha) {
      const auto a = testing::storedCell(pacote, QStringLiteral("Plan1"), QStringLiteral("A%1").arg(linha));
      if (!a.present) break;
      if (a.value.startsWith(QLatin1String("ENTIDADE: "))) {
        r << a.value;
        continue;
      }
      QString tipo;
      for (const char* col : {"C", "D", "E", "F"})
        if (testing::storedCell(pacote, QStringLiteral("Plan1"), QString::fromLatin1(col) + QString::number(linha)).present)
          tipo += QString::fromLatin1(col);
      r << a.value + u'/' + testing::storedCell(pacote, QStringLiteral("Plan1"), QStringLiteral("B%1").arg(linha)).value +
               u'/' + tipo;
    }
    return r;
  }

  QTemporaryDir dir;
  std::unique_ptr<db::Connection> conexao;
};

// The month's movements, one per row in entity, commitment, sub-commitment and kind order,
// each with only its own date (C commitment, D liquidation, E payment, F annulment), under
// a line per entity.
TEST_F(PlanilhaDespesaTest, RowsFollowTheOptionsAndTheEntity) {
  const QString e1 = QStringLiteral("ENTIDADE: ") + kEntidade1;
  const QString e2 = QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL DE EXEMPLO");
  FiltroPlanilha todos = marco();
  FiltroPlanilha restos = marco();
  restos.restos = true;
  FiltroPlanilha pagamentos = marco();
  pagamentos.somentePagamentos = true;
  FiltroPlanilha camara = marco();
  camara.empresa = 2;
  FiltroPlanilha abril = {1, QDate(2024, 4, 1), QDate(2024, 4, 30)};
  const struct {
    const char* caso;
    FiltroPlanilha filtro;
    QStringList esperado;
  } casos[] = {
      {"every entity",
       todos,
       {e1, "14/0/D", "15/0/C", "15/1/D", "15/1/E", "15/1/E", "16/0/F", e2, "3/0/C"}},
      {"with carried-over commitments",
       restos,
       {e1, "14/0/D", "15/0/C", "15/1/D", "15/1/E", "15/1/E", "16/0/F", "50/0/E", e2, "3/0/C"}},
      {"payments only", pagamentos, {e1, "15/1/E", "15/1/E"}},
      {"one entity", camara, {e2, "3/0/C"}},
      {"another month, one entity", abril, {e1, "15/1/E"}},
  };
  for (const auto& c : casos) EXPECT_EQ(linhas(c.filtro), c.esperado) << c.caso;
}

// Two payments alike in every column are one movement, as they always were; a third that
// differs only in its amount stays a row of its own. The history counts by what the sheet
// shows of it, its first 200 characters: two annulments whose histories differ only after
// them are one movement, a third that differs within them is a row of its own.
TEST_F(PlanilhaDespesaTest, IdenticalMovementsAreOneRow) {
  for (const char* sql : {
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, DTLAN, VALOR) VALUES (5, 104, 0, 9, '0012345', "
           "'2024-03-25', 40)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, DTLAN, VALOR) VALUES (6, 104, 0, 9, '0012345', "
           "'2024-03-25', 40)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, DTLAN, VALOR) VALUES (7, 104, 0, 9, '0012345', "
           "'2024-03-25', 41)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, PRODU) VALUES (110, 5, 12, '2024-03-26', -7, "
           "RPAD('Historico longo', 200, '.') || ' um')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, PRODU) VALUES (111, 5, 12, '2024-03-26', -7, "
           "RPAD('Historico longo', 200, '.') || ' dois')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, PRODU) VALUES (112, 5, 12, '2024-03-26', -7, "
           "RPAD('Historico longa', 200, '.') || ' um')",
       })
    conexao->execute(QString::fromUtf8(sql));
  FiltroPlanilha camara = marco();
  camara.empresa = 2;
  EXPECT_EQ(linhas(camara), (QStringList{QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL DE EXEMPLO"), QStringLiteral("3/0/C"),
                                         QStringLiteral("3/0/E"), QStringLiteral("3/0/E"), QStringLiteral("5/0/F"),
                                         QStringLiteral("5/0/F")}));
  const QByteArray pacote = testing::readBytes(caminho());
  const auto celula = [&](const char* c) {
    return testing::storedCell(pacote, QStringLiteral("Plan1"), QString::fromLatin1(c)).value;
  };
  EXPECT_EQ(celula("V4"), QStringLiteral("40"));
  EXPECT_EQ(celula("V5"), QStringLiteral("41"));
  QStringList historicos{celula("O6"), celula("O7")};
  historicos.sort();
  EXPECT_EQ(historicos, (QStringList{QStringLiteral("Historico longa").leftJustified(200, u'.'),
                                     QStringLiteral("Historico longo").leftJustified(200, u'.')}));
}

// Each allocation item gives a discount row when it withholds one and a payment row when it
// pays: a discount alone, or beside a reversal, is a row of its own. A commitment of no
// amount is neither a commitment nor an annulment; movements on the period's first and last
// days are in it; a supplier code without its supplier leaves the supplier's cells empty,
// and a ficha of no entity is never listed.
TEST_F(PlanilhaDespesaTest, EachMovementComesFromItsOwnAmountsUpToThePeriodsEdges) {
  for (const char* sql : {
           "INSERT INTO DESDIS (FICHA, EXTRA) VALUES (31, 'N')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (120, 60, 12, 99, '2024-03-01', 10)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (121, 61, 12, '2024-03-31', -10)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (122, 62, 12, '2024-03-15', 0)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (123, 63, 12, '2024-02-29', 50)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (124, 64, 31, '2024-03-10', 5)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (123, 1, '2024-03-31', 50)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO) VALUES (20, 123, 0, '2024-03-31', 0, 5)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO) VALUES (21, 123, 0, '2024-03-01', -20, 3)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO) VALUES (22, 123, 0, '2024-04-01', 7, 1)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO, ANULA) VALUES (23, 123, 1, "
           "'2024-03-31', 45, 5, 0)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, DTLAN, VALOR, DESCO) VALUES (24, 124, 0, '2024-03-10', 5, 1)",
       })
    conexao->execute(QString::fromUtf8(sql));
  const QString e2 = QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL DE EXEMPLO");
  const QStringList camara{e2,       "3/0/C",  "60/0/C", "61/0/F", "63/0/E",
                           "63/0/E", "63/1/D", "63/1/E", "63/1/E"};
  FiltroPlanilha soCamara = marco();
  soCamara.empresa = 2;
  EXPECT_EQ(linhas(soCamara), camara);
  const QStringList todas = linhas(marco());
  ASSERT_TRUE(todas.contains(e2));
  EXPECT_EQ(todas.mid(todas.indexOf(e2)), camara) << "nothing of the ficha of no entity";

  linhas(soCamara);
  const QByteArray pacote = testing::readBytes(caminho());
  const struct {
    const char* celula;
    const char* valor;
  } celulas[] = {
      {"H4", ""},  {"T4", "10"},  {"W5", "-10"},                  // no supplier; the annulment
      {"E6", "45352"}, {"AB6", "3"}, {"V6", "0"},                 // 1 March: the reversal's discount
      {"E7", "45382"}, {"AB7", "5"}, {"V7", "0"},                 // 31 March: a discount alone
      {"D8", "45382"}, {"U8", "50"},                              // the liquidation on the last day
      {"AB9", "5"},    {"V9", "0"},   {"AB10", "0"}, {"V10", "45"}, {"AC10", "40"},  // one item, both rows
  };
  for (const auto& c : celulas)
    EXPECT_EQ(testing::storedCell(pacote, QStringLiteral("Plan1"), QString::fromLatin1(c.celula)).value,
              QString::fromLatin1(c.valor))
        << c.celula;
}

TEST_F(PlanilhaDespesaTest, NoMovementsWritesNothing) {
  QFile::remove(caminho());
  EXPECT_EQ(geraPlanilhaDespesa(*conexao, {std::nullopt, QDate(2024, 6, 1), QDate(2024, 6, 30)}, caminho()), 0);
  EXPECT_FALSE(QFile::exists(caminho()));
}

TEST_F(PlanilhaDespesaTest, ACancelledRunLeavesTheEarlierFile) {
  conexao->execute(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 450) DO BEGIN "
      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1000 + :I, 1000 + :I, 10, '2024-03-08', 1); "
      "I = I + 1; END END"));
  testing::writeBytes(caminho(), "anterior");
  QList<int> avisos;
  EXPECT_THROW(geraPlanilhaDespesa(*conexao, marco(), caminho(),
                                   [&](int linhas) {
                                     avisos << linhas;
                                     return linhas < 2 * kAvisoACada;
                                   }),
               PlanilhaCancelada);
  EXPECT_EQ(avisos, (QList<int>{kAvisoACada, 2 * kAvisoACada}));
  EXPECT_EQ(testing::readBytes(caminho()), QByteArray("anterior"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "the books and the earlier file only";

  // The end of the session, or the screen closed meanwhile, raises the program's stop
  // request: the run stops at the next row just the same.
  for (const bool sessao : {false, true}) {
    SCOPED_TRACE(sessao ? "the session ends" : "the screen is closed");
    murav::testing::SessionEnd fim;
    EXPECT_THROW(geraPlanilhaDespesa(*conexao, marco(), caminho(),
                                     [&](int) {
                                       sessao ? fim.now() : program::requestStop();
                                       return true;
                                     }),
                 PlanilhaCancelada);
    EXPECT_EQ(testing::readBytes(caminho()), QByteArray("anterior"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
  }
}

// A full disk is told as every file the program writes tells it, not in the workbook
// library's English; the earlier spreadsheet stays with nothing beside it.
TEST_F(PlanilhaDespesaTest, AFullDiskIsToldInPortugueseAndKeepsTheEarlierFile) {
  testing::FullDisk disco;
  if (!disco.ready()) GTEST_SKIP() << "a small file system cannot be mounted here";
  const QString caminho = disco.file(QStringLiteral("despesas.xlsx"));
  disco.put(QStringLiteral("despesas.xlsx"), "anterior");
  disco.fill();
  try {
    geraPlanilhaDespesa(*conexao, marco(), caminho);
    FAIL() << "a spreadsheet was written on a full disk";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.").arg(caminho))
        << e.what();
  }
  EXPECT_EQ(testing::readBytes(caminho), QByteArray("anterior"));
  EXPECT_EQ(disco.files(), QStringList{QStringLiteral("despesas.xlsx")});
}

// The cells as the spreadsheet program reads them, and the types they are stored with:
// codes stay text, dates are dates, amounts are numbers.
TEST_F(PlanilhaDespesaTest, TheSpreadsheetProgramReadsHeadersEntitiesAndTypedCells) {
  if (workbook::officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
  ASSERT_EQ(geraPlanilhaDespesa(*conexao, marco(), caminho()), 7);
  const auto folhas = testing::officeSheets(caminho());
  const auto texto = [&](const char* celula) {
    return testing::officeText(folhas, QStringLiteral("Plan1"), QString::fromLatin1(celula));
  };
  ASSERT_EQ(folhas.count(QStringLiteral("Plan1")), 1u);
  const QList<QStringList>& linhas = folhas.at(QStringLiteral("Plan1"));
  ASSERT_EQ(linhas.size(), 10);
  const QStringList cabecalho = linhas[0];
  ASSERT_EQ(cabecalho.size(), kColunasPlanilha);
  for (int c = 0; c < kColunasPlanilha; ++c) EXPECT_EQ(cabecalho[c], QString::fromUtf8(colunasPlanilha()[c].titulo));
  EXPECT_EQ(cabecalho[0], QStringLiteral("EMPENHO"));
  EXPECT_EQ(cabecalho[31], QStringLiteral("CONTA BANCÁRIA"));
  EXPECT_EQ(texto("A2"), QStringLiteral("ENTIDADE: ") + kEntidade1);
  EXPECT_EQ(texto("A9"), QStringLiteral("ENTIDADE: CÂMARA MUNICIPAL DE EXEMPLO"));

  // Row 4: the commitment 15 with its supplier, description and classification.
  EXPECT_EQ(texto("A4"), QStringLiteral("15"));
  EXPECT_EQ(texto("C4"), QStringLiteral("05/03/2024"));
  EXPECT_EQ(texto("D4"), QString());
  EXPECT_EQ(texto("G4"), QStringLiteral("G"));
  EXPECT_EQ(texto("H4"), QStringLiteral("PAPELARIA ÁGUA CLARA LTDA"));
  EXPECT_EQ(texto("I4"), QStringLiteral("11.222.333/0001-81"));
  EXPECT_EQ(texto("O4"), QStringLiteral("Material deexpediente")) << "line breaks are removed";
  EXPECT_EQ(texto("P4"), QStringLiteral("0201"));
  EXPECT_EQ(texto("Q4"), QStringLiteral("04.122"));
  EXPECT_EQ(texto("R4"), QStringLiteral("04.122.0005.2001"));
  EXPECT_EQ(texto("S4"), QStringLiteral("3.3.90.30.00"));
  EXPECT_EQ(texto("T4"), QStringLiteral("1,000.50"));
  EXPECT_EQ(texto("AD4"), QStringLiteral("001/2024"));
  // Rows 6 and 7: the discount, then the payment with its net amount.
  EXPECT_EQ(texto("E6"), QStringLiteral("20/03/2024"));
  EXPECT_EQ(texto("AB6"), QStringLiteral("50.00"));
  EXPECT_EQ(texto("V6"), QStringLiteral("0.00"));
  EXPECT_EQ(texto("V7"), QStringLiteral("600.00"));
  EXPECT_EQ(texto("AC7"), QStringLiteral("550.00"));
  EXPECT_EQ(texto("AE7"), QStringLiteral("77"));
  EXPECT_EQ(texto("AF7"), QStringLiteral("0012345"));
  // The annulment keeps its sign; the other entity's commitment takes its own unit code.
  EXPECT_EQ(texto("W8"), QStringLiteral("-100.00"));
  EXPECT_EQ(texto("P10"), QStringLiteral("0999"));

  const QByteArray pacote = testing::readBytes(caminho());
  const auto celula = [&](const char* c) {
    return testing::storedCell(pacote, QStringLiteral("Plan1"), QString::fromLatin1(c));
  };
  for (const char* codigo : {"A4", "B4", "P4", "Q4", "S4", "AF7"}) EXPECT_EQ(celula(codigo).type, QStringLiteral("inlineStr")) << codigo;
  const auto data = celula("C4");
  EXPECT_EQ(data.type, QString());
  EXPECT_EQ(data.value, QStringLiteral("45356"));  // 5 March 2024 as a serial day
  EXPECT_EQ(testing::numberFormatOfStyle(pacote, data.style), QStringLiteral("dd/mm/yyyy"));
  const auto valor = celula("T4");
  EXPECT_EQ(valor.type, QString());
  EXPECT_EQ(valor.value, QStringLiteral("1000.5"));
  EXPECT_EQ(testing::numberFormatOfStyle(pacote, valor.style), QStringLiteral("#,##0.00"));
  EXPECT_NE(celula("A2").style, 0) << "the entity line is bold";
  EXPECT_NE(celula("A1").style, 0) << "the header is bold";
}

TEST(PlanilhaStatement, TheEntityAndThePeriodAreBoundNeverPasted) {
  FiltroPlanilha f{42, QDate(2024, 3, 1), QDate(2024, 3, 31), true, false};
  const QString sql = preparaDadosPlanilha(f);
  EXPECT_FALSE(sql.contains(QLatin1String("42")));
  EXPECT_FALSE(sql.contains(QLatin1String("2024")));
  EXPECT_TRUE(sql.contains(QLatin1String(":EMPRESA")));
}

}  // namespace
}  // namespace murav::exports::spreadsheet
