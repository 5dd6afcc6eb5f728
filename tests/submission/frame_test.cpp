#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/writer_frame.h"
#include "submission_fixture.h"
#include "support/full_disk.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::SubmissionTest;

TEST(FileRegistry, AllFilesInTheRunsOrderWithTheirRecordWidths) {
  const auto& arquivos = arquivosSagres();
  ASSERT_EQ(arquivos.size(), 43);
  EXPECT_EQ(arquivos.first().nome, QStringLiteral("Orcamento.txt"));
  EXPECT_EQ(arquivos.last().rotulo, QStringLiteral("52. CONTRIBUIÇÃO PREVIDÊNCIARIA SEGURADO"));
  QSet<QString> nomes;
  int anterior = 0;
  for (const ArquivoSagres& a : arquivos) {
    EXPECT_GT(a.numero, anterior) << a.nome.toStdString();
    anterior = a.numero;
    EXPECT_TRUE(a.rotulo.startsWith(QString::number(a.numero) + QStringLiteral(". "))) << a.rotulo.toStdString();
    EXPECT_FALSE(nomes.contains(a.nome.toLower())) << a.nome.toStdString();
    nomes.insert(a.nome.toLower());
    // A file is a description or a writer of its own, never both.
    EXPECT_FALSE(a.descricao && a.escritor) << a.nome.toStdString();
    // Every file of the run is written; the supplier file alone reports its outcome in a
    // field of its own.
    ASSERT_TRUE(a.gerado()) << a.nome.toStdString();
    EXPECT_EQ(a.status() == &TdmGeraArquivoTxt::STATUS_TXT_FORNECEDOR, a.numero == 32) << a.nome.toStdString();
  }

  // A file that no run writes is none of the run's.
  for (const ArquivoSagres& a : arquivosForaDaExecucao()) {
    EXPECT_TRUE(a.gerado()) << a.nome.toStdString();
    EXPECT_FALSE(nomes.contains(a.nome.toLower())) << a.nome.toStdString();
    EXPECT_TRUE(std::none_of(arquivos.begin(), arquivos.end(), [&](const ArquivoSagres& r) { return r.numero == a.numero; }))
        << a.nome.toStdString();
  }

  // The record widths the court's layout gives each file.
  const QHash<int, int> larguras = {
      {1, 67},   {2, 78},   {3, 236},  {4, 89},   {5, 108},  {6, 472},  {7, 100},  {8, 114},  {11, 49},
      {12, 88},  {13, 43},  {14, 643}, {15, 214}, {16, 214}, {17, 625}, {18, 48},  {19, 203}, {20, 59},
      {21, 52},  {22, 43},  {23, 43},  {24, 686}, {25, 188}, {26, 51},  {27, 206}, {28, 62},  {29, 220},
      {30, 41},  {31, 41},  {32, 169}, {33, 214}, {34, 214}, {35, 217}, {36, 217}, {37, 42},  {38, 42},
      {39, 521}, {40, 47},  {41, 47},  {42, 106}, {43, 628}, {44, 217}, {51, 126}, {52, 94},
      // the files no run writes
      {45, 130}, {47, 171}, {48, 171}, {49, 139}, {50, 171}};
  int descritos = 0;
  for (const ArquivoSagres& a : arquivos + arquivosForaDaExecucao()) {
    if (!a.descricao) continue;
    ++descritos;
    const DescricaoArquivo& d = a.descricao();
    EXPECT_EQ(d.numero, a.numero);
    EXPECT_EQ(d.nome, a.nome);
    EXPECT_EQ(problemaDeLeiaute(d), QString()) << a.nome.toStdString();
    ASSERT_TRUE(larguras.contains(a.numero)) << "no stated width for file " << a.numero;
    EXPECT_EQ(d.largura, larguras.value(a.numero)) << a.nome.toStdString();
    // A file whose rules record errors must be handed the log.
    bool regras = !d.regras.empty();
    for (const Passagem& p : d.seguintes) regras = regras || !p.regras.empty();
    if (regras) {
      EXPECT_TRUE(a.log) << a.nome.toStdString();
    }
  }
  EXPECT_EQ(descritos, larguras.size());
}

TEST(FileRegistry, ALayoutWithAGapOrAWrongSumIsReported) {
  const auto campo = [](int pos, int largura) { return Campo{pos, largura, fonte::constante(QString())}; };
  // Fields from 7 to 16 between the frame's leading and trailing zeros: 22 in all.
  DescricaoArquivo a{99, QStringLiteral("X.txt"), 22, {}, {campo(7, 4), campo(11, 6)}};
  EXPECT_EQ(problemaDeLeiaute(a), QString());
  a.campos = {campo(7, 4), campo(12, 5)};
  EXPECT_FALSE(problemaDeLeiaute(a).isEmpty());
  a.campos = {campo(7, 4), campo(11, 5)};
  EXPECT_FALSE(problemaDeLeiaute(a).isEmpty());
  a.campos = {campo(1, 4), campo(5, 12)};  // a field over the leading zeros
  EXPECT_FALSE(problemaDeLeiaute(a).isEmpty());
  // A record that ends in a field of its own instead of the trailing zeros.
  a.zerosNoFim = false;
  a.campos = {campo(7, 4), campo(11, 12)};
  EXPECT_EQ(problemaDeLeiaute(a), QString());
  // A total record is held to the same width.
  a.seguintes = {Passagem{{}, {}, {}, false, {campo(7, 16)}}};
  EXPECT_EQ(problemaDeLeiaute(a), QString());
  a.seguintes = {Passagem{{}, {}, {}, false, {campo(7, 10)}}};
  EXPECT_FALSE(problemaDeLeiaute(a).isEmpty());
}

namespace {

// A small file over the seed's entity rows, to see the frame on its own.
DescricaoArquivo arquivoDeTeste(const QString& sql) {
  DescricaoArquivo a{99, QStringLiteral("Teste.txt"), 22, [sql](TdmGeraArquivoTxt&) { return sql; },
                     {
                         {7, 4, fonte::coluna(QStringLiteral("EMPRESA")), {passo::numeroSemPonto(4)}},
                         {11, 6, fonte::constante(QStringLiteral("Ω€ãçÿ"))},
                     }};
  a.regras = {{99, QStringLiteral("TESTE"), fonte::coluna(QStringLiteral("EMPRESA")),
               QStringLiteral("ERRO"), QStringLiteral("SOLUCAO"),
               [](const Linha& l) { return l.texto(u"EMPRESA") == QLatin1String("2"); }}};
  return a;
}

}  // namespace

TEST_F(SubmissionTest, TheFrameWritesWindows1252RecordsAndReplacesTheOldFile) {
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
  // The last run's file, spelled in another letter case, is replaced, not kept beside.
  {
    QFile velho(D().CaminhoTXT + QStringLiteral("TESTE.TXT"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
  }
  const DescricaoArquivo a = arquivoDeTeste(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(a, &log);
  EXPECT_EQ(bytes(QStringLiteral("Teste.txt")),
            QByteArray("0000000001?\x80\xe3\xe7\xff 000000\r\n"
                       "0000000002?\x80\xe3\xe7\xff 000000\r\n"));
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files).size(), 1);
  // The row with an error is written all the same; the file is marked.
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(erros(), QStringList{QStringLiteral("99|TESTE|2|ERRO")});
}

TEST_F(SubmissionTest, NothingFoundLeavesAnEmptyFile) {
  {
    QFile velho(caminho(QStringLiteral("Teste.txt")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
  }
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(arquivoDeTeste(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA < 0")), &log);
  EXPECT_EQ(bytes(QStringLiteral("Teste.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// A file's reads, its query and the look-ups of each row, share one read-only transaction;
// a write a row makes is committed at once all the same; a file that fails halfway leaves
// no transaction behind.
TEST_F(SubmissionTest, AFileReadsInOneReadOnlyTransactionAndLeavesNoneOpen) {
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"));
  DescricaoArquivo a = arquivoDeTeste(
      QStringLiteral("SELECT EMPRESA, CURRENT_TRANSACTION AS TRANSACAO FROM TABEMPRESA ORDER BY EMPRESA"));
  QSet<qint64> transacoes;
  int somenteLeitura = 0;
  a.derivados = [&](Linha& l) {
    transacoes.insert(l.valor(u"TRANSACAO").asInteger());
    db::Query& q = l.consulta(QStringLiteral(
        "SELECT T.MON$TRANSACTION_ID, T.MON$READ_ONLY FROM MON$TRANSACTIONS T "
        "WHERE T.MON$TRANSACTION_ID = CURRENT_TRANSACTION"));
    q.open();
    transacoes.insert(q.field(0).asInteger());
    somenteLeitura += int(q.field(1).asInteger());
    q.close();
    l.D.conexao().execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'LIDA' WHERE EMPRESA = ") + l.texto(u"EMPRESA"));
  };
  D().escreveArquivo(a, &log);
  EXPECT_EQ(transacoes.size(), 1);
  EXPECT_EQ(somenteLeitura, 3);
  db::Connection outra(dm->Conexao.params());
  const auto contagem = [&](const QString& sql) { return outra.select(sql).rows.at(0).at(0).asInteger(); };
  EXPECT_EQ(contagem(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE NOME = 'LIDA'")), 3);

  D().iniciaExecucao();
  a.campos[1].fonte = [](const Linha& l) -> QString {
    if (l.texto(u"EMPRESA") == QLatin1String("2")) throw Error(QStringLiteral("campo sem valor"));
    return QStringLiteral("ok");
  };
  EXPECT_THROW(D().escreveArquivo(a, &log), Error);
  EXPECT_FALSE(dm->Conexao.inTransaction());
  EXPECT_EQ(dm->Conexao
                .select(QStringLiteral(
                    "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                .rows.at(0)
                .at(0)
                .asInteger(),
            1);  // only the one of that count
  D().iniciaExecucao();
}

TEST_F(SubmissionTest, AFailingWriterEndsWithItsCauseAndKeepsWhatItWrote) {
  D().iniciaExecucao();
  // The second row fails in its field: the first record is on disk.
  DescricaoArquivo a = arquivoDeTeste(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA ORDER BY EMPRESA"));
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"));
  a.campos[1].fonte = [](const Linha& l) -> QString {
    if (l.texto(u"EMPRESA") == QLatin1String("3")) throw Error(QStringLiteral("campo sem valor"));
    return QStringLiteral("ok");
  };
  try {
    D().escreveArquivo(a, &log);
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r(campo sem valor)"));
  }
  EXPECT_EQ(bytes(QStringLiteral("Teste.txt")), QByteArray("0000000001ok    000000\r\n"));

  // A database error is a cause too, and the causes of the run add up.
  try {
    D().escreveArquivo(arquivoDeTeste(QStringLiteral("SELECT NADA FROM TABEMPRESA")), &log);
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r(campo sem valor\r")))
        << e.message().toStdString();
    EXPECT_TRUE(e.message().endsWith(u')'));
  }
  D().iniciaExecucao();
}

TEST_F(SubmissionTest, ADiskThatFillsUpMidFileGivesTheReasonAndKeepsWhatFitted) {
  murav::testing::FullDisk disk;
  if (!disk.ready()) GTEST_SKIP() << "no right to mount a small file system";
  D().iniciaExecucao();
  D().CaminhoTXT = disk.file(D().PREFIXO);
  // 27,000 records, ten times what the 64 KB disk holds.
  const DescricaoArquivo a = arquivoDeTeste(QStringLiteral(
      "WITH RECURSIVE N AS (SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT X + 1 FROM N WHERE X < 29) "
      "SELECT 1 + A.X * 900 + B.X * 30 + C.X AS EMPRESA FROM N A CROSS JOIN N B CROSS JOIN N C"));
  try {
    D().escreveArquivo(a, &log);
    FAIL() << "the file was written whole on a small disk";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r(Não foi possível gravar o arquivo \"%1\": "
                                          "não há espaço livre no disco.)")
                               .arg(caminho(QStringLiteral("Teste.txt"))))
        << e.message().toStdString();
  }
  EXPECT_TRUE(bytes(QStringLiteral("Teste.txt")).startsWith("0000000001?\x80\xe3\xe7\xff 000000\r\n"));
}

// A writer whose statement is cancelled because the program is ending leaves no file that
// could pass for a written one, and lets the cancellation through for the run to stop on;
// a writer of its own as a description.
namespace {

// The first row comes at once; the second only after counting 10^10 rows.
const QString kLonga = QStringLiteral(
    "SELECT EMPRESA FROM TABEMPRESA UNION ALL SELECT (SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, "
    "RDB$FIELDS C, RDB$FIELDS D) FROM RDB$DATABASE");

const DescricaoArquivo& arquivoLongo() {
  static const DescricaoArquivo a = arquivoDeTeste(kLonga);
  return a;
}

}  // namespace

TEST_F(SubmissionTest, AWriterWhoseStatementIsCancelledRemovesItsFile) {
  const ArquivoSagres descrito{99, QStringLiteral("Teste.txt"), QStringLiteral("99. TESTE"), true, arquivoLongo};
  ArquivoSagres proprio{99, QStringLiteral("Teste.txt"), QStringLiteral("99. TESTE"), true};
  proprio.escritor = [](TdmGeraArquivoTxt& D, const ArgumentosEscritor&) {
    QFile f(D.CaminhoTXT + QStringLiteral("Teste.txt"));
    if (!f.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("no file"));
    f.write("000000");
    f.close();
    db::Query q(D.conexao());
    q.setSql(kLonga);
    q.fetchAll();
  };
  for (const ArquivoSagres* arquivo : std::initializer_list<const ArquivoSagres*>{&descrito, &proprio}) {
    std::atomic<bool> terminou{false};
    std::thread cancela([&] {
      while (!terminou) {
        db::cancelRunningStatements();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    });
    try {
      escreveArquivoSagres(D(), *arquivo, log);
      ADD_FAILURE() << "the statement was not cancelled";
    } catch (const DatabaseError& e) {
      EXPECT_TRUE(db::isCancellation(e)) << e.what();
    }
    terminou = true;
    cancela.join();
    EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("Teste.txt"))));
  }
}

// ---- What files beyond the common record need of the frame, each shown on a small file
// over three entities of the fixture.

namespace {

const QString kTodas = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA > 1 ORDER BY EMPRESA");
const QString kNenhuma = QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA < 0");
// A statement no database runs: a file that must not query uses it.
const QString kSemConsulta = QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE");

std::function<QString(TdmGeraArquivoTxt&)> sqlFixo(const QString& sql) {
  return [sql](TdmGeraArquivoTxt&) { return sql; };
}

Condicao empresa(int numero) {
  return [numero](const Linha& l) { return l.valor(u"EMPRESA").asInteger() == numero; };
}

Regra regraTeste(const QString& ERRO, Condicao falha) {
  return {98, QStringLiteral("TESTE"), fonte::coluna(QStringLiteral("EMPRESA")), ERRO, QStringLiteral("CORRIJA"),
          std::move(falha)};
}

// "000000" + the entity in four digits + its name in ten + "000000".
DescricaoArquivo pequeno(const QString& sql) {
  return {98, QStringLiteral("Pequeno.txt"), 26, sqlFixo(sql),
          {
              {7, 4, fonte::coluna(QStringLiteral("EMPRESA")), {passo::numeroSemPonto(4)}},
              {11, 10, fonte::coluna(QStringLiteral("NOME"))},
          }};
}

QByteArray registro(const char* empresa, const char* nome) {
  QByteArray r = QByteArray("000000") + empresa + nome;
  return r + QByteArray(20 - r.size(), ' ') + "000000\r\n";
}

class FrameTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA')"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDO')"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (4, 'INSTITUTO')"));
    D().iniciaExecucao();
  }
  void TearDown() override {
    D().iniciaExecucao();
    SubmissionTest::TearDown();
  }
  QByteArray pequenoTxt() { return bytes(QStringLiteral("Pequeno.txt")); }
  void arquivoVelho() {
    QFile velho(caminho(QStringLiteral("Pequeno.txt")));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("velho");
  }
  // The error log's rows as "ID|ERRO|SOLUCAO".
  QStringList errosCompletos() {
    QStringList linhas;
    for (log.first(); !log.eof(); log.next())
      linhas << log.fieldByName(u"ID").asString() + u'|' + log.fieldByName(u"ERRO").asString() + u'|' +
                    log.fieldByName(u"SOLUCAO").asString();
    return linhas;
  }
};

}  // namespace

TEST_F(FrameTest, ErrorAndSolutionTextsMadeFromTheRow) {
  DescricaoArquivo a = pequeno(kTodas);
  a.regras = {{98, QStringLiteral("TESTE"), fonte::coluna(QStringLiteral("EMPRESA")),
               Texto(QStringLiteral("NOME LONGO"),
                     [](const Linha& l) { return QStringLiteral("NOME LONGO [") + l.texto(u"NOME") + u']'; }),
               Texto(QStringLiteral("ENCURTE"),
                     [](const Linha& l) { return QStringLiteral("ENCURTE O NOME DA ENTIDADE ") + l.texto(u"EMPRESA"); }),
               [](const Linha& l) { return l.texto(u"NOME").size() > 5; }}};
  D().escreveArquivo(a, &log);
  EXPECT_EQ(errosCompletos(), (QStringList{QStringLiteral("2|NOME LONGO [CAMARA]|ENCURTE O NOME DA ENTIDADE 2"),
                                           QStringLiteral("4|NOME LONGO [INSTITUTO]|ENCURTE O NOME DA ENTIDADE 4")}));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
}

// A file that is not sent in some runs is left empty with its own outcome, and its query
// does not run at all.
TEST_F(FrameTest, AFileLeftWithoutAQueryTakesItsOwnOutcome) {
  using Pulo = std::function<std::optional<QString>(const TdmGeraArquivoTxt&)>;
  const struct {
    const char* caso;
    Pulo pulo;
    bool iniciais;
    const char* mes;
    const char* status;  // "" when the file is written
  } casos[] = {
      {"initial file, not exported, nothing found", pulo::iniciaisNaoExportados(QStringLiteral("3")), true, "03", "3"},
      {"initial file, not exported, kept as written", pulo::iniciaisNaoExportados(QStringLiteral("1")), true, "03", "1"},
      {"initial file, exported", pulo::iniciaisNaoExportados(QStringLiteral("3")), false, "03", ""},
      {"a January file in March", pulo::foraDeJaneiro(QStringLiteral("1")), false, "03", "1"},
      {"a January file in January", pulo::foraDeJaneiro(QStringLiteral("1")), false, "01", ""},
  };
  for (const auto& c : casos) {
    const bool pula = *c.status != '\0';
    DescricaoArquivo a = pequeno(pula ? kSemConsulta : kTodas);
    a.pulaArquivo = c.pulo;
    mes(QString::fromLatin1(c.mes));
    D().camposValidacao.CheckInicialAtivado = c.iniciais;
    D().ARQUIVOEXPORTAR = false;
    arquivoVelho();
    D().escreveArquivo(a, &log);
    if (pula) {
      EXPECT_EQ(pequenoTxt(), QByteArray()) << c.caso;
      EXPECT_EQ(D().STATUS_TXT, QString::fromLatin1(c.status)) << c.caso;
      EXPECT_FALSE(D().ARQUIVOEXPORTAR) << c.caso;
    } else {
      EXPECT_EQ(pequenoTxt().count('\n'), 3) << c.caso;
      EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1")) << c.caso;
    }
  }
  D().camposValidacao.CheckInicialAtivado = false;
}

// Some files report an empty month as "nothing found" with an error only in January, and
// as written without lines in any other month.
TEST_F(FrameTest, WhatAnEmptyResultMeansCanDependOnTheRun) {
  DescricaoArquivo a = pequeno(kNenhuma);
  a.semLinhas = [](const TdmGeraArquivoTxt& D) {
    if (!emJaneiro(D)) return Vazio{QStringLiteral("1")};
    return Vazio{QStringLiteral("3"), Regra{98, QStringLiteral("TESTE"), fonte::constante(QStringLiteral("VÁZIO")),
                                            QStringLiteral("NENHUMA ENTIDADE CADASTRADA!"), QStringLiteral("CADASTRE"),
                                            {}}};
  };
  D().ComErro = false;
  D().escreveArquivo(a, &log);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());
  EXPECT_FALSE(D().ComErro);

  mes(QStringLiteral("01"));
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("98|TESTE|VÁZIO|NENHUMA ENTIDADE CADASTRADA!")});
  EXPECT_TRUE(D().ComErro);

  // Without a word of its own, an empty month is nothing found.
  a.semLinhas = {};
  mes(QStringLiteral("03"));
  D().escreveArquivo(a, &log);
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

TEST_F(FrameTest, WhoSetsThatSomethingWasFoundToSend) {
  const struct {
    Exporta exporta;
    bool linhas;
    bool exportar;
  } casos[] = {
      {Exporta::ComLinhas, true, true},  {Exporta::ComLinhas, false, false}, {Exporta::Nunca, true, false},
      {Exporta::Sempre, false, true},
  };
  for (const auto& c : casos) {
    DescricaoArquivo a = pequeno(c.linhas ? kTodas : kNenhuma);
    a.exporta = c.exporta;
    D().ARQUIVOEXPORTAR = false;
    D().escreveArquivo(a, &log);
    EXPECT_EQ(D().ARQUIVOEXPORTAR, c.exportar) << int(c.exporta) << " " << c.linhas;
    EXPECT_EQ(pequenoTxt().count('\n'), c.linhas ? 3 : 0);
  }
}

// A row left out is neither checked nor written, and takes no number; a month whose rows
// are all left out is a file written without lines, not "nothing found".
TEST_F(FrameTest, ARowLeftOutIsNeitherCheckedNorWritten) {
  DescricaoArquivo a = pequeno(kTodas);
  a.campos[1] = {11, 10, fonte::numeroDoRegistro(), {passo::numeroSemPonto(3)}};
  a.pulaLinha = empresa(3);
  a.regras = {regraTeste(QStringLiteral("ENTIDADE 3"), empresa(3))};
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), registro("0002", "001") + registro("0004", "002"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_TRUE(erros().isEmpty());

  a.pulaLinha = [](const Linha&) { return true; };
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// A check over rows of its own after the records: its errors come after those of the
// records, it writes nothing, and it runs when the file's own query found nothing too.
TEST_F(FrameTest, ACheckAfterTheRecordsRunsWithOrWithoutRows) {
  const Passagem verificacao{sqlFixo(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA > 1")),
                             {regraTeste(QStringLiteral("VERIFICADA DEPOIS"), empresa(4))}};
  DescricaoArquivo a = pequeno(kTodas);
  a.regras = {regraTeste(QStringLiteral("NO REGISTRO"), empresa(2))};
  a.seguintes = {verificacao};
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), registro("0002", "CAMARA") + registro("0003", "FUNDO") + registro("0004", "INSTITUTO"));
  EXPECT_EQ(erros(), (QStringList{QStringLiteral("98|TESTE|2|NO REGISTRO"), QStringLiteral("98|TESTE|4|VERIFICADA DEPOIS")}));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));

  log.emptyDataSet();
  a = pequeno(kNenhuma);
  a.seguintes = {verificacao};
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), QByteArray());
  EXPECT_EQ(erros(), QStringList{QStringLiteral("98|TESTE|4|VERIFICADA DEPOIS")});
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));

  // One that belongs to the rows does not run without them.
  log.emptyDataSet();
  a.seguintes[0].somenteComLinhas = true;
  D().escreveArquivo(a, &log);
  EXPECT_TRUE(erros().isEmpty());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
}

TEST_F(FrameTest, ARecordCanEndInAFieldOfItsOwn) {
  DescricaoArquivo a = pequeno(kTodas);
  a.largura = 28;
  a.zerosNoFim = false;
  a.campos.push_back({21, 8, fonte::constante(QStringLiteral("0")), {passo::numeroSemPonto(8)}});
  ASSERT_EQ(problemaDeLeiaute(a), QString());
  D().escreveArquivo(a, &log);
  const QByteArray conteudo = pequenoTxt();
  EXPECT_TRUE(conteudo.startsWith("0000000002CAMARA    00000000\r\n0000000003FUNDO     00000000\r\n"))
      << conteudo.toStdString();
  EXPECT_EQ(conteudo.size(), 3 * 30);
}

// An item number that restarts with each group and a sequence of the records: both belong
// to one writing of the file, so the next run numbers from 1 again.
TEST_F(FrameTest, ValuesCarriedFromRowToRowStartAfreshWithEachWriting) {
  DescricaoArquivo a{98, QStringLiteral("Pequeno.txt"), 22,
                     sqlFixo(QStringLiteral("SELECT EMPRESA, CASE WHEN EMPRESA < 4 THEN 'A' ELSE 'B' END AS GRUPO "
                                            "FROM TABEMPRESA WHERE EMPRESA > 1 ORDER BY EMPRESA")),
                     {
                         {7, 4, fonte::coluna(QStringLiteral("EMPRESA")), {passo::numeroSemPonto(4)}},
                         {11, 3, fonte::coluna(QStringLiteral("ITEM")), {passo::numeroSemPonto(3)}},
                         {14, 3, fonte::numeroDoRegistro(), {passo::numeroSemPonto(3)}},
                     }};
  a.derivados = [](Linha& l) {
    const QString grupo = l.texto(u"GRUPO");
    const qint64 item = l.lembrado(u"GRUPO").asString() == grupo ? l.lembrado(u"ITEM").asInteger() + 1 : 1;
    l.define(QStringLiteral("ITEM"), Value(item));
    l.lembra(QStringLiteral("GRUPO"), Value(grupo));
    l.lembra(QStringLiteral("ITEM"), Value(item));
  };
  const QByteArray esperado = "0000000002001001000000\r\n0000000003002002000000\r\n0000000004001003000000\r\n";
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), esperado);
  D().iniciaExecucao();
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), esperado);
}

// A file keeps its rows for a later file of the same run; a month without rows hands on an
// empty set, and a new run forgets what the last one kept.
TEST_F(FrameTest, RowsHandedToALaterFileOfTheSameRun) {
  DescricaoArquivo itens{97, QStringLiteral("Itens.txt"), 16, {},
                         {{7, 4, fonte::coluna(QStringLiteral("ID")), {passo::numeroSemPonto(4)}}}};
  itens.guardaLinhas = &TdmGeraArquivoTxt::cdsValida;
  DescricaoArquivo retencoes = pequeno(kTodas);
  retencoes.campos[1].fonte = [](const Linha& l) {
    return l.D.cdsValida.locate(u"ID", l.valor(u"EMPRESA")) ? QStringLiteral("PAGA") : QStringLiteral("SEM PAGAR");
  };

  itens.sql = sqlFixo(QStringLiteral("SELECT EMPRESA AS ID, NOME FROM TABEMPRESA WHERE EMPRESA IN (4, 2) ORDER BY NOME"));
  D().escreveArquivo(itens, &log);
  ASSERT_TRUE(D().cdsValida.active());
  EXPECT_EQ(D().cdsValida.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("NOME")}));
  ASSERT_EQ(D().cdsValida.recordCount(), 2);
  D().cdsValida.first();
  EXPECT_EQ(D().cdsValida.fieldByName(u"NOME").asString(), QStringLiteral("CAMARA"));
  D().escreveArquivo(retencoes, &log);
  EXPECT_EQ(pequenoTxt(), registro("0002", "PAGA") + registro("0003", "SEM PAGAR") + registro("0004", "PAGA"));

  itens.sql = sqlFixo(QStringLiteral("SELECT EMPRESA AS ID, NOME FROM TABEMPRESA WHERE EMPRESA < 0"));
  D().escreveArquivo(itens, &log);
  ASSERT_TRUE(D().cdsValida.active());
  EXPECT_EQ(D().cdsValida.recordCount(), 0);
  D().escreveArquivo(retencoes, &log);
  EXPECT_EQ(pequenoTxt(), registro("0002", "SEM PAGAR") + registro("0003", "SEM PAGAR") + registro("0004", "SEM PAGAR"));

  D().iniciaExecucao();
  EXPECT_FALSE(D().cdsValida.active());
}

// A second statement whose rows add up to one total record after the file's records,
// written only when it found rows, and run only when the file's own query did.
TEST_F(FrameTest, ASecondStatementAddsUpToATotalRecord) {
  const auto caixa = [](const QString& sql) {
    Passagem p{sqlFixo(sql)};
    p.derivados = [](Linha& l) {
      l.lembra(QStringLiteral("TOTAL"), Value(l.lembrado(u"TOTAL").asInteger() + l.valor(u"EMPRESA").asInteger()));
    };
    p.somenteComLinhas = true;
    p.total = {{7, 4, fonte::constante(QStringLiteral("9999"))},
               {11, 10, [](const Linha& l) { return l.lembrado(u"TOTAL").asString(); }}};
    return p;
  };
  const struct {
    const char* caso;
    QString contas, caixas;
    QByteArray esperado;
  } casos[] = {
      {"accounts and cash", kTodas, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA > 2"),
       registro("0002", "CAMARA") + registro("0003", "FUNDO") + registro("0004", "INSTITUTO") + registro("9999", "7")},
      {"accounts without cash", kTodas, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA < 0"),
       registro("0002", "CAMARA") + registro("0003", "FUNDO") + registro("0004", "INSTITUTO")},
      {"cash without accounts", kNenhuma, QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA > 2"),
       QByteArray()},
  };
  for (const auto& c : casos) {
    DescricaoArquivo a = pequeno(c.contas);
    a.seguintes = {caixa(c.caixas)};
    ASSERT_EQ(problemaDeLeiaute(a), QString());
    D().escreveArquivo(a, &log);
    EXPECT_EQ(pequenoTxt(), c.esperado) << c.caso;
  }
}

namespace {

const DescricaoArquivo& arquivoDeFornecedores() {
  static const DescricaoArquivo a = [] {
    DescricaoArquivo d = pequeno(kTodas);
    d.status = &TdmGeraArquivoTxt::STATUS_TXT_FORNECEDOR;
    d.preparo = [](EscritaArquivo& arquivo) { arquivo.rotulo(QStringLiteral("32. GRAVANDO ... FORNECEDORES")); };
    d.regras = {regraTeste(QStringLiteral("FORNECEDOR INVALIDO"), empresa(3))};
    return d;
  }();
  return a;
}

}  // namespace

// The supplier file leaves its outcome in a field of its own, and the run reads it there; it
// tells the screen what it does on the way.
TEST_F(FrameTest, TheSupplierFileHasAnOutcomeOfItsOwn) {
  const ArquivoSagres fornecedores{32, QStringLiteral("Pequeno.txt"), QStringLiteral("32. FORNECEDORES"), true,
                                   arquivoDeFornecedores};
  D().STATUS_TXT = QStringLiteral("1");
  QStringList rotulos;
  EXPECT_EQ(escreveArquivoSagres(D(), fornecedores, log, [&](const QString& t) { rotulos << t; }), QStringLiteral("0"));
  EXPECT_EQ(rotulos, QStringList{QStringLiteral("32. GRAVANDO ... FORNECEDORES")});
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("98|TESTE|3|FORNECEDOR INVALIDO")});
}

// Work before the query, after the file is created: it may record errors, and change what
// the query reads. A month that ends without rows is "nothing found" all the same.
TEST_F(FrameTest, WorkBeforeTheQueryMayRecordErrorsAndFeedTheQuery) {
  for (const bool comLinhas : {true, false}) {
    DescricaoArquivo a = pequeno(comLinhas ? kTodas : kNenhuma);
    a.preparo = [](EscritaArquivo& arquivo) {
      arquivo.D.conexao().execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'LIDA' WHERE EMPRESA = 3"));
      arquivo.percorre({sqlFixo(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = 3")),
                        {regraTeste(QStringLiteral("REVISTA"), empresa(3))}});
    };
    log.emptyDataSet();
    D().escreveArquivo(a, &log);
    EXPECT_EQ(erros(), QStringList{QStringLiteral("98|TESTE|3|REVISTA")});
    if (comLinhas) {
      EXPECT_EQ(pequenoTxt(), registro("0002", "CAMARA") + registro("0003", "LIDA") + registro("0004", "INSTITUTO"));
      EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
    } else {
      EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
    }
  }
}

// A file that handles the failure of one row itself: the row is left out, whole, and the
// file goes on.
TEST_F(FrameTest, AFailingRowCanBeLeftOutByTheFile) {
  DescricaoArquivo a = pequeno(kTodas);
  a.campos[1].fonte = [](const Linha& l) -> QString {
    if (l.valor(u"EMPRESA").asInteger() == 3) throw ConvertError(QStringLiteral("'' is not a valid integer value"));
    return l.texto(u"NOME");
  };
  QStringList falhas;
  a.falhaNaLinha = [&](const Linha& l, const std::exception& e) {
    falhas << l.texto(u"EMPRESA") + u'|' + QString::fromUtf8(e.what());
  };
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), registro("0002", "CAMARA") + registro("0004", "INSTITUTO"));
  EXPECT_EQ(falhas, QStringList{QStringLiteral("3|'' is not a valid integer value")});
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
}

// A file that goes on past a row it cannot write leaves out that row alone: a write the
// disk refuses is told for the row that made it, never for a block of rows that came before
// it and are then missing from the file without a word.
TEST_F(FrameTest, ARowTheDiskRefusesIsTheOnlyRowLeftOut) {
  // Records of a thousand characters, so that the file is larger than any buffer of a few
  // hundred rows.
  DescricaoArquivo a{98, QStringLiteral("Pequeno.txt"), 1016,
                     sqlFixo(QStringLiteral("WITH RECURSIVE N AS (SELECT 1 AS EMPRESA FROM RDB$DATABASE UNION ALL "
                                            "SELECT EMPRESA + 1 FROM N WHERE EMPRESA < 600) "
                                            "SELECT EMPRESA FROM N ORDER BY EMPRESA")),
                     {
                         {7, 4, fonte::coluna(QStringLiteral("EMPRESA")), {passo::numeroSemPonto(4)}},
                         {11, 1000, fonte::constante(QStringLiteral("X"))},
                     }};
  // The disk refuses every write while rows 200 to 399 are written.
  std::optional<files::testing::WriteFailure> cheio;
  a.derivados = [&](Linha& l) {
    const qint64 n = l.valor(u"EMPRESA").asInteger();
    if (n == 200) cheio.emplace(saida.path(), ENOSPC);
    if (n == 400) cheio.reset();
  };
  QList<qint64> recusadas;
  a.falhaNaLinha = [&](const Linha& l, const std::exception&) { recusadas << l.valor(u"EMPRESA").asInteger(); };
  D().escreveArquivo(a, &log);
  cheio.reset();

  QList<qint64> escritas;
  for (const QByteArray& r : submission::testing::registros(pequenoTxt())) escritas << r.mid(6, 4).toLongLong();
  QList<qint64> esperadas, esperadasRecusadas;
  for (qint64 n = 1; n <= 600; ++n) (n >= 200 && n < 400 ? esperadasRecusadas : esperadas) << n;
  EXPECT_EQ(escritas, esperadas);
  EXPECT_EQ(recusadas, esperadasRecusadas);
}

TEST_F(FrameTest, AmountsRoundedWithAndWithoutTheirSign) {
  DescricaoArquivo a{98, QStringLiteral("Pequeno.txt"), 44,
                     sqlFixo(QStringLiteral(
                         "SELECT 1 AS K, CAST(1234.565 AS NUMERIC(15,3)) AS V FROM RDB$DATABASE UNION ALL "
                         "SELECT 2, CAST(-12.3 AS NUMERIC(15,3)) FROM RDB$DATABASE UNION ALL "
                         "SELECT 3, CAST(-0.004 AS NUMERIC(15,3)) FROM RDB$DATABASE UNION ALL "
                         "SELECT 4, CAST(NULL AS NUMERIC(15,3)) FROM RDB$DATABASE ORDER BY 1")),
                     {
                         {7, 16, fonte::valor(QStringLiteral("V"))},
                         {23, 16, fonte::valorComSinal(QStringLiteral("V"))},
                     }};
  D().escreveArquivo(a, &log);
  EXPECT_EQ(pequenoTxt(), QByteArray("0000000000000001234,570000000001234,57000000\r\n"
                                     "0000000000000000012,30-000000000012,30000000\r\n"
                                     "0000000000000000000,000000000000000,00000000\r\n"
                                     "0000000000000000000,000000000000000,00000000\r\n"));
}

// A writer of its own is run as the run runs a description: under the same failure rule,
// with the screen's label, its outcome read where it says.
TEST_F(FrameTest, AWriterOfItsOwnIsRunLikeADescription) {
  QStringList rotulos;
  ArquivoSagres proprio{98, QStringLiteral("Pequeno.txt"), QStringLiteral("98. TESTE"), true};
  proprio.statusEscritor = &TdmGeraArquivoTxt::STATUS_TXT_FORNECEDOR;
  proprio.escritor = [](TdmGeraArquivoTxt& D, const ArgumentosEscritor& args) {
    args.rotulo(QStringLiteral("98. GRAVANDO ... TESTE"));
    DescricaoArquivo a = pequeno(kTodas);
    a.status = &TdmGeraArquivoTxt::STATUS_TXT_FORNECEDOR;
    D.escreveArquivo(a, args.cdsXML_Erros);
  };
  EXPECT_EQ(escreveArquivoSagres(D(), proprio, log, [&](const QString& t) { rotulos << t; }), QStringLiteral("1"));
  EXPECT_EQ(rotulos, QStringList{QStringLiteral("98. GRAVANDO ... TESTE")});
  EXPECT_EQ(pequenoTxt().count('\n'), 3);

  // Its own failure becomes the run's, with its cause.
  proprio.escritor = [](TdmGeraArquivoTxt&, const ArgumentosEscritor&) { throw Error(QStringLiteral("sem contas")); };
  try {
    escreveArquivoSagres(D(), proprio, log);
    FAIL() << "no failure";
  } catch (const FalhaEscrita& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r(sem contas)"));
  }
  // The failure of a description it writes through is told once, not twice.
  D().iniciaExecucao();
  proprio.escritor = [](TdmGeraArquivoTxt& D, const ArgumentosEscritor& args) {
    DescricaoArquivo a = pequeno(kTodas);
    a.campos[1].fonte = [](const Linha&) -> QString { throw Error(QStringLiteral("campo sem valor")); };
    D.escreveArquivo(a, args.cdsXML_Erros);
  };
  try {
    escreveArquivoSagres(D(), proprio, log);
    FAIL() << "no failure";
  } catch (const FalhaEscrita& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r(campo sem valor)"));
  }
}

// The datasets and components the writers share are there, on the run's connection, and
// write back where the tables' keys say.
TEST_F(FrameTest, TheModulesSharedDatasetsWorkOnTheRunsConnection) {
  db::ClientDataSet& f = D().cdsFORNECEDOR;
  f.open();
  EXPECT_EQ(f.recordCount(), 0);
  f.append();
  f.fieldByName(u"CPFCNPJ").setAsString(QStringLiteral("12345678909"));
  f.fieldByName(u"REF").setAsString(QStringLiteral("03.2024"));
  f.fieldByName(u"NOME").setAsString(QStringLiteral("FORNECEDORA FICTICIA"));
  f.post();
  EXPECT_EQ(f.applyUpdates(-1), 0);
  f.edit();
  f.fieldByName(u"REF").setAsString(QStringLiteral("04.2024"));
  f.post();
  EXPECT_EQ(f.applyUpdates(-1), 0);
  EXPECT_EQ(dm->Conexao.select(QStringLiteral("SELECT CPFCNPJ || ' ' || REF FROM SAGRES_FORNECEDOR")).rows,
            (QList<QList<Value>>{{Value(QStringLiteral("12345678909 04.2024"))}}));

  db::ClientDataSet& cc = D().cdsCC;
  dm->Conexao.execute(QStringLiteral(
      "INSERT INTO MURAV_SALDO_CC (EMPRESA, EXERCICIO, MES, BALCO, CONTACORRENTE) VALUES (201001, '2024', '02', '1', '99')"));
  cc.open();
  EXPECT_EQ(cc.recordCount(), 0);  // opened only to insert into
  cc.append();
  cc.fieldByName(u"EMPRESA").setAsInteger(201001);
  cc.fieldByName(u"EXERCICIO").setAsString(QStringLiteral("2024"));
  cc.fieldByName(u"MES").setAsString(QStringLiteral("03"));
  cc.fieldByName(u"BALCO").setAsString(QStringLiteral("111110100"));
  cc.fieldByName(u"CONTACORRENTE").setAsString(QStringLiteral("99"));
  cc.fieldByName(u"SALDO_FINAL").setAsFloat(10.5);
  cc.post();
  EXPECT_EQ(cc.applyUpdates(-1), 0);
  EXPECT_EQ(dm->Conexao.select(QStringLiteral("SELECT COUNT(*) FROM MURAV_SALDO_CC")).rows.at(0).at(0).asInteger(), 2);

  D().cdsSaldo.setCommandText(QStringLiteral(
      "SELECT CAST('1' AS VARCHAR(21)) AS BALCO, CAST('99' AS VARCHAR(23)) AS CONTACORRENTE, "
      "CAST('(99)' AS VARCHAR(50)) AS TIPO, CAST('D' AS VARCHAR(1)) AS D_C, CAST(2.5 AS DOUBLE PRECISION) AS SALDO "
      "FROM RDB$DATABASE"));
  D().cdsSaldo.open();
  EXPECT_EQ(D().cdsSaldo.fieldByName(u"SALDO").asFloat(), 2.5);

  D().EvCheckCPF1.setCPF(QStringLiteral("123.456.789-09"));
  EXPECT_TRUE(D().EvCheckCPF1.Valid());
  D().EvCheckCNPJ1.setCNPJ(QStringLiteral("11.222.333/0001-00"));
  EXPECT_FALSE(D().EvCheckCNPJ1.Valid());
  EXPECT_EQ(TdmGeraArquivoTxt::TipoContabil(QStringLiteral("311101")), QStringLiteral("3"));
  EXPECT_EQ(D().devolvePCASP(), dm->PCASP_OBJ);
}
