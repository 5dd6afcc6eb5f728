/*
 * Tests how ListaStatus builds its rows for files in a folder. The folder is given to inicia()
 * first. A status written for a file adds its row, and a later status fills that row in from the
 * file on disk. The checks cover a file with records, an empty file and a file that does not
 * exist, and confirm that a second inicia() clears the rows.
 */
#include "platform/text/formats.h"
#include "submission/file_registry.h"
#include "submission/status_list.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::submission;

namespace {

void grava(const QString& caminho, const QByteArray& conteudo) {
  QFile f(caminho);
  // An ASSERT inside a void helper only leaves the helper, so the test goes on after a failed
  // open.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(conteudo);
}

}  // namespace

TEST(StatusList, ARowIsAddedWhileWrittenAndCompletedFromTheFile) {
  QTemporaryDir dir;
  grava(dir.filePath(QStringLiteral("P1.txt")), "000000A000000\r\n000000B000000\r\n");
  grava(dir.filePath(QStringLiteral("P2.txt")), "000000A000000\r\n");
  grava(dir.filePath(QStringLiteral("P3.txt")), "");
  ListaStatus lista;
  lista.inicia(dir.path());

  lista.ESCREVE_ESTATUS(QStringLiteral("P1.txt"), QStringLiteral("2"));
  ASSERT_EQ(lista.linhas().size(), 1);
  EXPECT_EQ(lista.linhas()[0].estado, 2);
  EXPECT_EQ(lista.linhas()[0].arquivo, QStringLiteral("P1.txt"));
  // While the status is still 2, the row holds no path or file details yet.
  EXPECT_TRUE(lista.linhas()[0].caminho.isEmpty());
  lista.ESCREVE_ESTATUS(QStringLiteral("P1.txt"), QStringLiteral("1"));

  lista.ESCREVE_ESTATUS(QStringLiteral("P2.txt"), QStringLiteral("2"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P2.txt"), QStringLiteral("0"));
  // An empty file is nothing found, whatever the writer said.
  lista.ESCREVE_ESTATUS(QStringLiteral("P3.txt"), QStringLiteral("2"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P3.txt"), QStringLiteral("1"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P4.txt"), QStringLiteral("2"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P4.txt"), QStringLiteral("3"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P5.txt"), QStringLiteral("2"));
  lista.ESCREVE_ESTATUS(QStringLiteral("P5.txt"), QStringLiteral("3"));

  const auto& l = lista.linhas();
  ASSERT_EQ(l.size(), 5);
  const QString hoje = text::formatDateTime(u"dd/mm/yyyy", QDate::currentDate());
  EXPECT_EQ(l[0].estado, 1);
  EXPECT_EQ(l[0].linhas, QStringLiteral("2"));
  EXPECT_EQ(l[0].data, hoje);
  // Two records of 15 bytes each make 30 bytes, and 30/1024 is shown to two decimals with a comma.
  EXPECT_EQ(l[0].tamanho, QStringLiteral("0,03 Kb"));
  EXPECT_EQ(l[0].caminho, dir.path() + QStringLiteral("/P1.txt"));
  EXPECT_EQ(l[1].estado, 0);
  EXPECT_EQ(l[1].linhas, QStringLiteral("1"));
  // Rows 2 to 4 are the empty P3 and the unwritten P4 and P5.
  for (int i : {2, 3, 4}) {
    EXPECT_EQ(l[i].estado, 3) << i;
    EXPECT_TRUE(l[i].linhas.isEmpty() && l[i].data.isEmpty() && l[i].tamanho.isEmpty() && l[i].caminho.isEmpty())
        << i;
  }

  lista.inicia(dir.path());
  EXPECT_TRUE(lista.linhas().isEmpty());
}
