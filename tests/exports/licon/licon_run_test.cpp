#include "licon_fixture.h"
#include "core/program/program.h"
#include "support/session_end.h"

#include "platform/value/errors.h"

#include "platform/workbook/template_workbook.h"

#include <QFile>
#include <QFileInfo>

using namespace murav;
using namespace murav::licon;
using murav::licon::testing::LiconTest;

namespace {

const QString kItens = QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000010_AnoNro_2024_5.xls");
const QString kLotes = QStringLiteral("Licitacao_por_lotes_Modalidade_TOMADA-PREÇOS_Proc_000020_AnoNro_2024_6.xls");
const QString kObras = QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000030_AnoNro_2024_7.xls");
const QString kContratoLotes = QStringLiteral("Contrato_por_lotes_2024_5.xls");
const QString kContratoLotes2 = QStringLiteral("Contrato_por_lotes_2024_5_002-24.xls");
const QString kContratoItens = QStringLiteral("Contrato_por_itens_2024_5.xls");
const QString kContratoItens2 = QStringLiteral("Contrato_por_itens_2024_5_002-24.xls");

// A number cell's value as a number, so that "5.50" and "5.5" read alike; a text as is.
QString normal(const murav::testing::StoredCell& c) {
  if (!c.present) return QStringLiteral("<absent>");
  if (c.type.isEmpty() || c.type == QLatin1String("n")) return QString::number(c.value.toDouble(), 'g', 15);
  return c.value;
}

}  // namespace

TEST_F(LiconTest, EachWriterFillsItsCellsForTheBidsAndContractsItExports) {
  ASSERT_TRUE(run());
  EXPECT_EQ(written(), (QStringList{kContratoItens, kContratoItens2, kContratoLotes, kContratoLotes2, kObras, kItens, kLotes}))
      << written().join(u'\n').toStdString()
      << "one workbook per record and writer, no template copy left";
  // Names the court fixes as ".xls" hold the binary format.
  for (const QString& name : written()) EXPECT_EQ(workbook::formatOfFile(out(name)), workbook::FileFormat::Binary) << name.toStdString();

  const QString id = QStringLiteral("Identificação");
  const QString basic = QStringLiteral("Dados Básicos");
  const QString eng = QStringLiteral("Dados da Licitação");
  const QString budget = QStringLiteral("Orçamento");
  const QString lots = QStringLiteral("Lotes");
  const QString lotItems = QStringLiteral("Itens dos Lotes");
  const QString items = QStringLiteral("Itens");
  const struct {
    QString file, sheet;
    const char* address;
    QString value;  // numbers as QString::number gives them; "<absent>" for an untouched cell
    bool text;
  } cases[] = {
      // items: header, then one row per item from row 6 with the item's winner
      {kItens, id, "B4", QStringLiteral("000010"), true},
      {kItens, id, "B5", QStringLiteral("2024"), true},
      {kItens, id, "B6", QStringLiteral("5"), false},
      {kItens, id, "B7", QStringLiteral("PREGÃO PRESENCIAL"), true},
      {kItens, id, "B8", QStringLiteral("2024"), false},
      {kItens, id, "B9", QStringLiteral("Outros Serviços"), true},
      {kItens, id, "B10", QStringLiteral("Por Itens"), true},
      {kItens, basic, "B8", QStringLiteral("Gêneros alimentícios"), true},
      {kItens, items, "A6", QStringLiteral("1"), true},
      {kItens, items, "B6", QStringLiteral("ARROZ TIPO 1"), true},
      {kItens, items, "H6", QStringLiteral("100"), false},
      {kItens, items, "I6", QStringLiteral("KG"), true},
      {kItens, items, "J6", QStringLiteral("5.5"), false},
      {kItens, items, "L6", QStringLiteral("11222333000181"), true},
      {kItens, items, "N6", QStringLiteral("100"), false},
      {kItens, items, "O6", QStringLiteral("5.1"), false},
      {kItens, items, "B7", QStringLiteral("FEIJÃO CARIOCA"), true},
      {kItens, items, "J7", QStringLiteral("8.25"), false},
      {kItens, items, "O7", QStringLiteral("7.9"), false},
      {kItens, items, "A8", QStringLiteral("<absent>"), true},
      {kItens, items, "M6", QStringLiteral("0"), false},
      {kItens, items, "L8", QStringLiteral("<absent>"), true},
      // lots: each lot once as a lot and once as its only item, quantity 1, unit "UN"
      {kLotes, id, "B9", QStringLiteral("Compras"), true},
      {kLotes, id, "B10", QStringLiteral("Por Lotes"), true},
      {kLotes, lots, "A6", QStringLiteral("1"), true},
      {kLotes, lots, "B6", QStringLiteral("LOTE"), true},
      {kLotes, lots, "C6", QStringLiteral("1"), false},
      {kLotes, lots, "D6", QStringLiteral("UN"), true},
      {kLotes, lots, "E6", QStringLiteral("7"), false},
      {kLotes, lots, "F6", QStringLiteral("11222333000181"), true},
      {kLotes, lots, "A7", QStringLiteral("2"), true},
      {kLotes, lots, "E7", QStringLiteral("9"), false},
      {kLotes, lots, "H7", QStringLiteral("8.5"), false},
      {kLotes, lotItems, "A5", QStringLiteral("1"), true},
      {kLotes, lotItems, "B5", QStringLiteral("1"), true},
      {kLotes, lotItems, "C5", QStringLiteral("LOTE"), true},
      {kLotes, lotItems, "K5", QStringLiteral("7"), false},
      {kLotes, lotItems, "A6", QStringLiteral("2"), true},
      {kLotes, lotItems, "A7", QStringLiteral("<absent>"), true},
      // engineering: its own header cells, the opening date as a date, the winner with final prices
      {kObras, eng, "B4", QStringLiteral("000030"), true},
      {kObras, eng, "C4", QStringLiteral("2024"), true},
      {kObras, eng, "B5", QStringLiteral("CONCORRÊNCIA"), true},
      {kObras, eng, "C5", QStringLiteral("45352"), false},  // 01/03/2024
      {kObras, eng, "B6", QStringLiteral("7"), false},
      {kObras, eng, "B7", QStringLiteral("Pavimentação de vias"), true},
      {kObras, eng, "A12", QStringLiteral("1"), true},
      {kObras, eng, "B12", QStringLiteral("LOTE"), true},
      {kObras, eng, "C12", QStringLiteral("100"), false},
      {kObras, eng, "E12", QStringLiteral("44555666000172"), true},
      {kObras, budget, "A5", QStringLiteral("1"), true},
      {kObras, budget, "H5", QStringLiteral("LOTE"), true},
      {kObras, budget, "K5", QStringLiteral("100"), false},
      // contracts: by lots and by items, the second contract of the same bid in its own file
      {kContratoLotes, id, "B4", QStringLiteral("5"), false},
      {kContratoLotes, id, "B6", QStringLiteral("Compras"), true},
      {kContratoLotes, id, "B7", QStringLiteral("Por Lotes"), true},
      {kContratoLotes, lots, "B5", QStringLiteral("LOTE"), true},
      {kContratoLotes, lots, "F5", QStringLiteral("KG"), true},
      {kContratoLotes2, lotItems, "C5", QStringLiteral("ARROZ TIPO 1"), true},
      {kContratoLotes2, lotItems, "F5", QStringLiteral("50"), false},
      {kContratoLotes2, lotItems, "A6", QStringLiteral("<absent>"), true},
      {kContratoItens2, id, "B6", QStringLiteral("Outros Serviços"), true},
      {kContratoItens2, id, "B7", QStringLiteral("Por Itens"), true},
      {kContratoItens2, items, "M5", QStringLiteral("002/24"), true},
      {kContratoItens2, items, "A5", QStringLiteral("1"), false},
      {kContratoItens2, items, "B5", QStringLiteral("ARROZ TIPO 1"), true},
      {kContratoItens2, items, "H5", QStringLiteral("5.1"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.file + u' ' + c.sheet + u'!' + QString::fromLatin1(c.address)).toStdString());
    const auto stored = murav::testing::storedCell(bytes(c.file), c.sheet, QString::fromLatin1(c.address));
    EXPECT_EQ(normal(stored), c.value);
    if (stored.present) {
      // Read back by LibreOffice: a number is "n" or no type, a text "s" or inline.
      EXPECT_EQ(!stored.type.isEmpty() && stored.type != QLatin1String("n"), c.text) << stored.type.toStdString();
    }
  }
  // The contract by lots lists both items of contract 001/24, in the database's order.
  QStringList names = {cell(kContratoLotes, lotItems, QStringLiteral("C5")), cell(kContratoLotes, lotItems, QStringLiteral("C6"))};
  names.sort();
  EXPECT_EQ(names, (QStringList{QStringLiteral("ARROZ TIPO 1"), QStringLiteral("FEIJÃO CARIOCA")}));
  // The template's own cells stay.
  EXPECT_EQ(cell(kItens, id, QStringLiteral("A4")), QStringLiteral("Número do processo"));
  EXPECT_EQ(person.texts().last(), QStringLiteral("Arquivos Gerados Com Sucesso."));
}

TEST_F(LiconTest, OnlyTheRecordsWhoseWorkbooksWereWrittenAreMarkedSent) {
  ASSERT_TRUE(run());
  const QString bids = QStringLiteral(
      "SELECT LIST(NLICITACAO || ':' || COALESCE(ENVIOU_TCE, '-') || COALESCE(CADLIC, '-') || ':' || "
      "COALESCE(CAST(DTENVIO_TCE AS VARCHAR(10)), '-'), ' ') FROM (SELECT * FROM CADLICITACAO ORDER BY NLICITACAO)");
  EXPECT_EQ(scalar(bids),
            QStringLiteral("110:SS:2024-03-31 120:SS:2024-03-31 130:SS:2024-03-31 140:--:- 150:--:-"));
  const QString contracts = QStringLiteral(
      "SELECT LIST(CODIGO || ':' || COALESCE(ENVIOU_TCE, '-'), ' ') FROM (SELECT * FROM CONTRATOS ORDER BY CODIGO)");
  // 003/24 has no item in a lot: no workbook, so it is not marked although its bid
  // released purchases.
  EXPECT_EQ(scalar(contracts), QStringLiteral("001/24:S 002/24:S 003/24:-"));

  // A second run finds nothing left to send and writes nothing.
  QDir(saida.path()).removeRecursively();
  QDir().mkpath(saida.path());
  ASSERT_TRUE(run());
  EXPECT_TRUE(written().isEmpty());
}

TEST_F(LiconTest, AFailedWorkbookStopsTheRunAndMarksNothing) {
  ASSERT_FALSE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral("1"), {}, 0));
  // A folder stands where the items contract goes: the workbooks before it are put in
  // place, that one cannot be.
  ASSERT_TRUE(QDir(saida.path()).mkdir(kContratoItens));
  const qsizetype told = person.texts().size();
  try {
    D().GERA_LICON(QStringLiteral("31/03/2024"), {}, {}, saida.path() + u'/');
    FAIL() << "the run went through";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(kContratoItens)) << e.what();
  }
  // The error is the screen's to show, once: the run itself told nothing.
  EXPECT_EQ(person.texts().size(), told) << person.texts().join(u'\n').toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONTRATOS WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
}

TEST_F(LiconTest, ADamagedTemplateStopsTheRunBeforeAnythingIsWritten) {
  QTemporaryDir sources;
  writeTemplateSources(sources.path());
  // An Office Open XML template (under the court's name, as a template may come) whose
  // second sheet is cut in half, one cut short, and a binary one cut short.
  const QByteArray source = murav::testing::readBytes(QDir(sources.path()).filePath(sourceName(kLotesContractTemplate)));
  QList<std::pair<QString, QByteArray>> cutSheet;
  for (const auto& [name, content] : murav::testing::zipEntries(source))
    cutSheet.append({name, name == QLatin1String("xl/worksheets/sheet2.xml") ? content.left(content.size() / 2) : content});
  const struct {
    QString name;
    QByteArray bytes;
  } cases[] = {
      {kLotesContractTemplate, murav::testing::makeZip(cutSheet)},
      {kLotesContractTemplate, source.left(source.size() / 2)},
      {kItensBidTemplate, murav::testing::readBytes(QDir(templates).filePath(kItensBidTemplate)).left(1024)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const QString path = QDir(templates).filePath(c.name);
    const QByteArray good = murav::testing::readBytes(path);
    murav::testing::writeBytes(path, c.bytes);
    EXPECT_TRUE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral("1"), {}, 0));
    ASSERT_EQ(D().mErroLista.size(), 3) << D().mErroLista.join(u'\n').toStdString();
    // In our words, by its name, as damaged: never the zip library's English, never as a
    // workbook without the sheets the run fills.
    EXPECT_TRUE(D().mErroLista[0].startsWith(QStringLiteral("ERRO: A planilha modelo \"%1\" está danificada: ").arg(path)))
        << D().mErroLista[0].toStdString();
    EXPECT_EQ(D().mErroLista[1], QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD)."));
    // A run without a sound pre-check opens the templates itself and stops the same way.
    EXPECT_THROW(D().GERA_LICON(QStringLiteral("31/03/2024"), {}, {}, saida.path() + u'/'), Error);
    EXPECT_TRUE(written().isEmpty()) << written().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
    murav::testing::writeBytes(path, good);
  }
}

TEST_F(LiconTest, LotsGoInNumberOrderAndTextCodesAfterThem) {
  // Bid 20 gains lots "10" and "2A": as texts "10" would come before "2", and "2A" is no
  // number at all.
  item(20, 4, "'10'", "000001", "1", "2", "0");
  item(20, 5, "'2A'", "000002", "1", "3", "0");
  for (const char* lot : {"10", "2A"})
    sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (20, 1, '%1', NULL, 9)")
            .arg(QString::fromLatin1(lot)));
  ASSERT_TRUE(run());
  QStringList lots;
  for (int row = 6; row <= 9; ++row) lots << cell(kLotes, QStringLiteral("Lotes"), QStringLiteral("A%1").arg(row));
  EXPECT_EQ(lots, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("2A")}));
}

// "Cancelar" and the end of the session raise the same stop: the run stops before its next
// workbook, or at the statement the session's end cancels, and marks nothing. The person
// hears of a cancel; the session's end shows nothing, least of all the engine's words.
TEST_F(LiconTest, ACancelOrTheSessionsEndStopsTheRunBeforeItsNextWorkbookAndMarksNothing) {
  for (const bool sessao : {false, true}) {
    SCOPED_TRACE(sessao ? "the session ends" : "Cancelar");
    QDir(saida.path()).removeRecursively();
    QDir().mkpath(saida.path());
    person.clear();
    QStringList told;
    {
      murav::testing::SessionEnd fim;
      D().aoGerar = [&](const QString& arquivo, int feitos, int, int) {
        told << QFileInfo(arquivo).fileName();
        if (feitos == 1) sessao ? fim.now() : program::requestStop();
      };
      EXPECT_FALSE(run());
      D().aoGerar = {};
    }
    EXPECT_EQ(told.first(), kLotes);
    // The workbook filled before the stop is not put in place either: what is in place and
    // what is marked agree.
    EXPECT_TRUE(written().isEmpty()) << written().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CONTRATOS WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
    EXPECT_EQ(person.texts(),
              sessao ? QStringList()
                     : QStringList{QStringLiteral("Operação cancelada. Nenhuma licitação ou contrato foi marcado como enviado.")});
  }
  // The next run starts afresh: a stop of the last run does not stop it.
  ASSERT_TRUE(run());
}

// A stop while the pre-check converts the binary templates (a cancel, the session's end)
// ends the pre-check with no fault reported against the templates; the person hears of a
// cancel, and of the session's end nothing. The next pre-check goes on as usual.
TEST_F(LiconTest, AStopWhileThePreCheckConvertsTheTemplatesReportsNoFault) {
  class Parando : public murav::testing::ScriptedPerson {
   public:
    std::function<void()> aoProcessar;
    void processEvents() override { aoProcessar(); }
  };
  for (const bool sessao : {false, true}) {
    SCOPED_TRACE(sessao ? "the session ends" : "Cancelar");
    Parando pessoa;
    const PersonScope escopo(pessoa);
    murav::testing::SessionEnd fim;
    pessoa.aoProcessar = [&] { sessao ? fim.now() : program::requestStop(); };
    EXPECT_TRUE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral("1"), {}, 0));
    EXPECT_EQ(D().mErroLista, QStringList());
    EXPECT_EQ(pessoa.texts(), sessao ? QStringList() : QStringList{QStringLiteral("Operação cancelada.")});
  }
  EXPECT_FALSE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral("1"), {}, 0)) << D().mErroLista.join(u'\n').toStdString();
}

TEST_F(LiconTest, AWorkbookOfAnEarlierRunIsReplacedWhole) {
  murav::testing::writeBytes(out(kItens), "restos de uma execução anterior");
  ASSERT_TRUE(run());
  EXPECT_EQ(cell(kItens, QStringLiteral("Identificação"), QStringLiteral("B4")), QStringLiteral("000010"));
}

TEST_F(LiconTest, ThePreCheckNamesWhatIsMissing) {
  const QString pasta = templates;
  const auto missing = [&](const QString& nome) {
    return QStringList{QStringLiteral("ERRO: Planilha Ecel [ %1 ] não encontrada no diretório: %2.").arg(nome, pasta),
                       QStringLiteral("SOLUÇÃO: Atualize os Arquivos Auxiliares(AUXTD)."), QString()};
  };
  // Entity mode without an entity: its line and an empty line, the filter with nothing
  // between the quotes.
  EXPECT_TRUE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral(" "), {}, 0));
  EXPECT_EQ(D().mErroLista, (QStringList{QStringLiteral("Entidade Contábil não Informada."), QString()}));
  EXPECT_EQ(D().FILTRO_EMPRESA, QStringLiteral(" AND TABEMPRESA.EMPRESA = '' "));

  const struct {
    const char* fim;
    const char* empresa;
    const char* grupo;
    int modo;
    const char* primeira;
  } cases[] = {
      {"31/03/2024", "1'; DELETE FROM CADLIC; --", "", 0,
       "O Código da Entidade Contábil (1'; DELETE FROM CADLIC; --) deve ser numérico!"},
      {"31/03/2024", "99999999999", "", 0,
       "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
      {"31/03/2024", "77", "", 0, "O Código da Entidade Contábil (77) não está cadastrado!"},
      {"31/03/2024", "", "3x", 1, "O Código do Grupo de Entidade Contábil (3x) deve ser numérico!"},
      {"31/03/2024", "", "2147483648", 1,
       "O Código do Grupo de Entidade Contábil (2147483648) é grande demais: o maior possível é 2147483647!"},
      {"31/03/2024", "", "", 1, "Grupo de Entidade Contábil não Informado."},
      {"31/03/2024", "", "9", 1, "Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\")!"},
      {"31/02/2024", "1", "", 0, "ERRO: Data final [ 31/02/2024 ] inválida."},
      {"", "1", "", 0, "ERRO: Data final [  ] inválida."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.primeira);
    D().FILTRO_EMPRESA = QStringLiteral("<antes>");
    person.clear();
    EXPECT_TRUE(D().TEM_ERRO(QString::fromUtf8(c.fim), QString::fromUtf8(c.empresa), QString::fromUtf8(c.grupo), c.modo));
    // The screen shows the report once; the pre-check shows nothing of its own.
    EXPECT_EQ(person.texts(), QStringList());
    ASSERT_FALSE(D().mErroLista.isEmpty());
    EXPECT_TRUE(D().mErroLista.first().startsWith(QString::fromUtf8(c.primeira))) << D().mErroLista.first().toStdString();
    if (c.modo == 1 || QString::fromUtf8(c.primeira).startsWith(u"O Código")) {
      EXPECT_EQ(D().FILTRO_EMPRESA, QStringLiteral("<antes>"));  // no entity or group, no condition of another
    }
  }
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLIC")), QStringLiteral("5"));

  // A group with members: the condition of its entities.
  sql(QStringLiteral("INSERT INTO TABEMPGRUPO VALUES (3, 'CONSOLIDADO')"));
  sql(QStringLiteral("INSERT INTO TABEMPREL VALUES (3, 1)"));
  sql(QStringLiteral("INSERT INTO TABEMPREL VALUES (3, 2)"));
  EXPECT_FALSE(D().TEM_ERRO(QStringLiteral("31/03/2024"), {}, QStringLiteral("3"), 1));
  EXPECT_EQ(D().FILTRO_EMPRESA, QStringLiteral(" AND (TABEMPRESA.EMPRESA=1 OR TABEMPRESA.EMPRESA=2)"));

  // Every template missing: three lines each, in the templates' order.
  for (const QString& nome : templateNames()) QFile::remove(QDir(templates).filePath(nome));
  EXPECT_TRUE(D().TEM_ERRO(QStringLiteral("31/03/2024"), QStringLiteral("1"), {}, 0));
  QStringList esperado;
  for (const QString& nome : templateNames()) esperado << missing(nome);
  EXPECT_EQ(D().mErroLista, esperado);
}

// Given an end date that is no date, the run refuses it in the pre-check's words before it
// writes or marks anything.
TEST_F(LiconTest, ARunRefusesAnEndDateThatIsNoDateInThePreChecksWords) {
  for (const QString& fim : {QStringLiteral("31/13/2024"), QStringLiteral("  /  /    ")}) {
    SCOPED_TRACE(fim.toStdString());
    try {
      D().GERA_LICON(fim, QStringLiteral("1"), {}, saida.path());
      ADD_FAILURE() << "the run went on";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QStringLiteral("ERRO: Data final [ %1 ] inválida.\nSOLUÇÃO: Informe a data final no formato "
                                            "dd/mm/aaaa.").arg(fim.trimmed()));
    }
  }
  EXPECT_TRUE(written().isEmpty());
  EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CADLICITACAO WHERE ENVIOU_TCE = 'S'")), QStringLiteral("0"));
}

TEST_F(LiconTest, AGroupRunExportsEveryMemberEntity) {
  sql(QStringLiteral("INSERT INTO TABEMPGRUPO VALUES (3, 'CONSOLIDADO')"));
  sql(QStringLiteral("INSERT INTO TABEMPREL VALUES (3, 1)"));
  sql(QStringLiteral("INSERT INTO TABEMPREL VALUES (3, 2)"));
  ASSERT_FALSE(D().TEM_ERRO(QStringLiteral("31/03/2024"), {}, QStringLiteral("3"), 1));
  ASSERT_TRUE(D().GERA_LICON(QStringLiteral("31/03/2024"), {}, {}, saida.path()));
  EXPECT_TRUE(written().contains(QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000050_AnoNro_2024_9.xls")))
      << written().join(u'\n').toStdString();
}

// A works bid awarded as a whole and, in the same last session, by lot: each lot gathers the
// distinct lines of both, the whole bid's and the lot's, each with its own decimals; items
// alike within a lot count once; an earlier session's statuses and prices count for nothing.
TEST_F(LiconTest, AnEngineeringBidAwardedWholeAndByLotSumsEachLineOnceFromItsLastSession) {
  bid(60, 11, "000060/24", 3, "2024-03-10", "MENOR PREÇO GLOBAL", "6", 1, "Reforma de escola");
  sql(QStringLiteral("INSERT INTO CADLIC_SESSAO VALUES (60, 2)"));
  item(60, 1, "'1'", "000003", "10", "40.1234", "0");
  item(60, 2, "'1'", "000003", "10", "40.1234", "0");
  item(60, 3, "'2'", "000003", "5", "10.5", "0");
  //  session 1 (not the last): a status of lot 2 and a whole-bid price that must not count
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 1, '2', NULL, 3)"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 1, NULL, NULL, 4)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 1, 3, 1, 999, 5, 501)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 1, 4, 1, 888, 5, 501)"));
  //  session 2: the whole bid (price 100.555, BDI 20) and lot 1 (price 50.125, BDI 10)
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 2, NULL, NULL, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (60, 2, '1', NULL, 2)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 2, 1, 1, 100.555, 20, 501)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (60, 2, 2, 1, 50.125, 10, 501)"));
  ASSERT_TRUE(run());
  const QString file = QStringLiteral("Licitacao_engenharia_Modalidade_CONCORRÊNCIA_Proc_000060_AnoNro_2024_11.xls");
  ASSERT_TRUE(written().contains(file)) << written().join(u'\n').toStdString();
  const QString eng = QStringLiteral("Dados da Licitação");
  const QString budget = QStringLiteral("Orçamento");
  const struct {
    QString sheet;
    const char* address;
    QString value;
  } cases[] = {
      // The lots of the bid: the whole bid's line cut to two decimals, the lot's with four.
      {eng, "A12", QStringLiteral("1")},
      {eng, "C12", QStringLiteral("80.2434")},  // 40.12 + 40.1234
      {eng, "E12", QStringLiteral("11222333000181")},
      {eng, "F12", QStringLiteral("150.685")},  // 100.56 + 50.125
      {eng, "A13", QStringLiteral("2")},
      {eng, "C13", QStringLiteral("10.5")},
      {eng, "F13", QStringLiteral("100.56")},
      {eng, "A14", QStringLiteral("<absent>")},
      // The budget: the other way round.
      {budget, "A5", QStringLiteral("1")},
      {budget, "K5", QStringLiteral("80.2434")},  // 40.1234 + 40.12
      {budget, "O5", QStringLiteral("150.685")},  // 100.555 + 50.13
      {budget, "P5", QStringLiteral("30")},
      {budget, "A6", QStringLiteral("2")},
      {budget, "K6", QStringLiteral("10.5")},
      {budget, "O6", QStringLiteral("100.555")},
      {budget, "P6", QStringLiteral("20")},
      {budget, "A7", QStringLiteral("<absent>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.sheet + u'!' + QString::fromLatin1(c.address)).toStdString());
    EXPECT_EQ(normal(murav::testing::storedCell(bytes(file), c.sheet, QString::fromLatin1(c.address))), c.value);
  }
}

// The items writer also takes a bid awarded as a whole (one line per lot, or "1" without
// one); without an active bidder the supplier is the item's own winning quotation's, and an
// item with no winning quotation and no price leaves those cells empty.
TEST_F(LiconTest, TheItemsWriterTakesWholeBidsAndLeavesWhatHasNoWinnerOrPriceEmpty) {
  bid(70, 12, "000070/24", 1, "2024-03-11", "MENOR PREÇO POR ITEM", "1", 1, "Sem licitante ativo");
  sql(QStringLiteral("UPDATE PROLICS SET STATUS = 'I' WHERE NUMLIC = 70"));
  item(70, 1, "'1'", "000001", "10", "2", "0");
  item(70, 2, "'1'", "000002", "20", "3", "0");
  // Item 1: 502 wins its own quotation; item 2: nobody's quotation is above zero.
  sql(QStringLiteral("DELETE FROM VCADORC WHERE ID_CADORC = 70"));
  sql(QStringLiteral("INSERT INTO VCADORC VALUES (70, 1, 501, 2.5, 502)"));
  sql(QStringLiteral("INSERT INTO VCADORC VALUES (70, 1, 502, 2.2, 502)"));
  sql(QStringLiteral("INSERT INTO VCADORC VALUES (70, 2, 501, 0, 501)"));
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (70, 1, NULL, 1, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (70, 1, 1, 1, 2.2, 0, 502)"));

  bid(80, 13, "000080/24", 1, "2024-03-12", "MENOR PREÇO GLOBAL", "1", 1, "Inteira");
  item(80, 1, "NULL", "000001", "7", "1.5", "0");
  item(80, 2, "NULL", "000002", "8", "2.5", "0");
  sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (80, 1, NULL, NULL, 1)"));
  sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (80, 1, 1, 1, 3.75, 0, 501)"));
  ASSERT_TRUE(run());
  const QString semLicitante = QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000070_AnoNro_2024_12.xls");
  const QString inteira = QStringLiteral("Licitacao_por_itens_Modalidade_PREGÃO PRESENCIAL_Proc_000080_AnoNro_2024_13.xls");
  ASSERT_TRUE(written().contains(semLicitante) && written().contains(inteira)) << written().join(u'\n').toStdString();
  EXPECT_FALSE(written().contains(QStringLiteral("Licitacao_por_lotes_Modalidade_PREGÃO PRESENCIAL_Proc_000080_AnoNro_2024_13.xls")));
  const QString items = QStringLiteral("Itens");
  const struct {
    QString file;
    const char* address;
    QString value;
  } cases[] = {
      {semLicitante, "A6", QStringLiteral("1")},
      {semLicitante, "L6", QStringLiteral("44555666000172")},
      {semLicitante, "O6", QStringLiteral("2.2")},
      {semLicitante, "A7", QStringLiteral("2")},
      {semLicitante, "B7", QStringLiteral("FEIJÃO CARIOCA")},
      {semLicitante, "J7", QStringLiteral("3")},
      {semLicitante, "L7", QStringLiteral("<absent>")},
      {semLicitante, "O7", QStringLiteral("<absent>")},
      {semLicitante, "A8", QStringLiteral("<absent>")},
      // the whole bid: one line for its items without a lot, their distinct estimates summed
      {inteira, "A6", QStringLiteral("1")},
      {inteira, "B6", QStringLiteral("LOTE")},
      {inteira, "H6", QStringLiteral("1")},
      {inteira, "I6", QStringLiteral("UN")},
      {inteira, "J6", QStringLiteral("4")},
      {inteira, "L6", QStringLiteral("11222333000181")},
      {inteira, "O6", QStringLiteral("7.5")},
      {inteira, "A7", QStringLiteral("<absent>")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE((c.file + u'!' + QString::fromLatin1(c.address)).toStdString());
    EXPECT_EQ(normal(murav::testing::storedCell(bytes(c.file), items, QString::fromLatin1(c.address))), c.value);
  }
}
