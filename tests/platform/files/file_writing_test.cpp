#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace murav::files;

using murav::testing::readBytes;
using murav::testing::writeBytes;

namespace {

QStringList entries(const QTemporaryDir& dir) {
  return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// The message of the murav::Error that `f` raises.
template <class F>
QString failure(F f) {
  try {
    f();
  } catch (const murav::Error& e) {
    return e.message();
  }
  return QStringLiteral("<no error>");
}

}  // namespace

TEST(SaveFile, ReplacesTheFileInOneStepKeepingItsPermissionsAndLinks) {
  QTemporaryDir dir;
  const QString path = dir.filePath("TABELA.XML");
  writeBytes(path, "antigo");
  QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  saveFile(path, "novo");
  EXPECT_EQ(readBytes(path), "novo");
  EXPECT_EQ(QFile::permissions(path) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);

  // Through a link, the file it points to is replaced and the link stays a link.
  ASSERT_TRUE(QFile::link(path, dir.filePath("atalho.xml")));
  saveFile(dir.filePath("atalho.xml"), "pelo atalho");
  EXPECT_EQ(readBytes(path), "pelo atalho");
  EXPECT_TRUE(QFileInfo(dir.filePath("atalho.xml")).isSymLink());

  saveFile(dir.filePath("novo.ini"), "");
  EXPECT_EQ(readBytes(dir.filePath("novo.ini")), "");

  // A writer that stops before commit() (a report that failed halfway) changes nothing.
  {
    SaveFile file(path);
    file.write(QByteArray(200 * 1024, 'x'));
  }
  EXPECT_EQ(readBytes(path), "pelo atalho");
  EXPECT_EQ(entries(dir), (QStringList{"TABELA.XML", "atalho.xml", "novo.ini"})) << "nothing left beside them";
}

// A name a person chose in a save dialog, which warns only about that exact name, must
// never replace a file of another spelling.
TEST(SaveFile, TakesTheNameAsGivenAndLeavesAnotherSpellingAlone) {
  QTemporaryDir dir;
  writeBytes(dir.filePath("Tabela.XML"), "antigo");
  SaveFile file(dir.filePath("TABELA.xml"));
  EXPECT_EQ(file.path(), dir.filePath("TABELA.xml"));
  file.write("novo");
  file.commit();
  EXPECT_EQ(readBytes(dir.filePath("Tabela.XML")), "antigo");
  EXPECT_EQ(readBytes(dir.filePath("TABELA.xml")), "novo");
  EXPECT_EQ(entries(dir), (QStringList{"TABELA.xml", "Tabela.XML"}));
}

TEST(SaveFile, AFailureNamesTheFileAndTheReasonAndChangesNothing) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("pasta.xml"));
  writeBytes(dir.filePath("TABELA.XML"), "antigo");
  struct Case {
    QString path, reason;
  };
  const Case cases[] = {
      {dir.filePath("sem/pasta.xml"), "a pasta ou o arquivo não existe"},
      {dir.filePath("pasta.xml"), "o caminho é de uma pasta"},
      {dir.filePath("TABELA.XML/dentro.xml"), "parte do caminho não é uma pasta"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(failure([&] { saveFile(c.path, "novo"); }),
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(c.path, c.reason));
  }
  {
    const murav::files::testing::WriteFailure full(dir.path(), ENOSPC);
    EXPECT_EQ(failure([&] { saveFile(dir.filePath("TABELA.XML"), "novo"); }),
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.")
                  .arg(dir.filePath("TABELA.XML")));
  }
  EXPECT_EQ(readBytes(dir.filePath("TABELA.XML")), "antigo");
  EXPECT_EQ(entries(dir), QStringList{"TABELA.XML"});
}

TEST(OutputFile, KeepsWhatWasWrittenBeforeAWriteFails) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Programas.txt");
  writeBytes(path, "o arquivo do último mês");
  OutputFile file(path);
  file.write("000000 primeiro\r\n");
  {
    const murav::files::testing::WriteFailure full(dir.path(), EIO);
    EXPECT_EQ(failure([&] { file.write("000000 segundo\r\n"); }),
              QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco falhou na leitura ou na gravação.")
                  .arg(path));
  }
  file.close();
  EXPECT_EQ(readBytes(path), "000000 primeiro\r\n");

  const QString missing = dir.filePath("sem/Programas.txt");
  EXPECT_EQ(failure([&] { OutputFile f(missing); }),
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": a pasta ou o arquivo não existe.").arg(missing));
}

TEST(SystemReason, OurOwnWordsForWhatAPersonCanActOnAndTheSystemsForTheRest) {
  const int ours[] = {ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO, ENOENT, ENOTDIR, EISDIR,
                      EMFILE, ENFILE, EFBIG, ENAMETOOLONG, EBUSY, ETXTBSY};
  QSet<QString> phrases;
  for (const int error : ours) {
    const QString phrase = systemReason(error);
    EXPECT_NE(phrase, qt_error_string(error)) << error;
    EXPECT_FALSE(phrase.isEmpty()) << error;
    phrases.insert(phrase);
  }
  // Kindred reasons share a phrase: no permission, too many open files, a file in use.
  EXPECT_EQ(phrases.size(), int(std::size(ours)) - 3);
  EXPECT_EQ(systemReason(EXDEV), qt_error_string(EXDEV));
}
