#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/writer_frame.h"
#include "submission_fixture.h"
#include "support/full_disk.h"

#include <QSet>

#include <atomic>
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
    EXPECT_EQ(a.statusFornecedor, a.numero == 32);
  }

  // The record widths the court's layout gives each file.
  const QHash<int, int> larguras = {{1, 67}, {2, 78}, {3, 236}, {4, 89}};
  int descritos = 0;
  for (const ArquivoSagres& a : arquivos) {
    if (!a.descricao) continue;
    ++descritos;
    const DescricaoArquivo& d = a.descricao();
    EXPECT_EQ(d.numero, a.numero);
    EXPECT_EQ(d.nome, a.nome);
    EXPECT_EQ(problemaDeLeiaute(d), QString()) << a.nome.toStdString();
    ASSERT_TRUE(larguras.contains(a.numero)) << "no stated width for file " << a.numero;
    EXPECT_EQ(d.largura, larguras.value(a.numero)) << a.nome.toStdString();
    // A file whose rules record errors must be handed the log.
    if (!d.regras.empty() || d.semLinhas) {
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
// could pass for a written one, and lets the cancellation through for the run to stop on.
TEST_F(SubmissionTest, AWriterWhoseStatementIsCancelledRemovesItsFile) {
  // The first row comes at once; the second only after counting 10^10 rows.
  const DescricaoArquivo a = arquivoDeTeste(QStringLiteral(
      "SELECT EMPRESA FROM TABEMPRESA UNION ALL SELECT (SELECT COUNT(*) FROM RDB$FIELDS A, RDB$FIELDS B, "
      "RDB$FIELDS C, RDB$FIELDS D) FROM RDB$DATABASE"));
  std::atomic<bool> terminou{false};
  std::thread cancela([&] {
    while (!terminou) {
      db::cancelRunningStatements();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  try {
    D().escreveArquivo(a, &log);
    ADD_FAILURE() << "the statement was not cancelled";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(db::isCancellation(e)) << e.what();
  }
  terminou = true;
  cancela.join();
  EXPECT_FALSE(QFile::exists(caminho(QStringLiteral("Teste.txt"))));
}
