#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "failure_message.h"
#include "support/file_bytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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

// The number of a process that has ended: a fork's that ended at once.
qint64 deadProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

// The name temporaryBeside() gives a temporary of `name` in `folder`, as the process `pid`
// of this machine would have made it.
QString temporaryOf(const QString& folder, const QString& name, qint64 pid) {
  QStringList parts = QFileInfo(temporaryBeside(folder, name)).fileName().split(u'-');
  parts[parts.size() - 2] = QString::number(pid);
  return parts.join(u'-');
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

// Nothing is written under a path that is not what the person sees: the save helper and a
// streamed file refuse it before they create anything, also their temporaries.
TEST(SaveFile, APathWithANulOrABrokenPairIsRefusedBeforeAnythingIsWritten) {
  QTemporaryDir dir;
  const QString nul = dir.filePath("b") + QChar(u'\0') + QStringLiteral("tail.xlsx");
  const QString half = dir.filePath("b") + QChar(char16_t(0xD800)) + QStringLiteral(".txt");
  for (const QString& path : {nul, half}) {
    const QString saved = failure([&] { saveFile(path, "novo"); });
    EXPECT_TRUE(saved.startsWith(QStringLiteral("O caminho tem um caractere"))) << saved.toStdString();
    const QString streamed = failure([&] { OutputFile f(path); });
    EXPECT_EQ(streamed, saved);
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
}

// A process that ended during a save (killed, a power cut) leaves its temporary beside the
// file; the next save of that file removes it. A temporary of a save still going on, of
// another file and another program's file stay.
TEST(SaveFile, TheNextSaveRemovesTheStaleTemporariesOfItsFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("anuais.xlsx");
  writeBytes(path, "antigo");
  const qint64 dead = deadProcess();
  ASSERT_GT(dead, 0);
  const QString stale = temporaryOf(dir.path(), "anuais.xlsx", dead);
  const QString staleFolder = stale + u'0';
  const QString live = temporaryOf(dir.path(), "anuais.xlsx", QCoreApplication::applicationPid());
  const QString otherFile = temporaryOf(dir.path(), "Lei4320.txt", dead);
  const QString otherProgram = QStringLiteral(".anuais.xlsx.cef9056d");
  for (const QString& name : {stale, live, otherFile, otherProgram}) writeBytes(dir.filePath(name), "meio");
  ASSERT_TRUE(QDir(dir.path()).mkdir(staleFolder));
  writeBytes(dir.filePath(staleFolder + "/dentro"), "x");

  saveFile(path, "novo");
  EXPECT_EQ(readBytes(path), "novo");
  QStringList expected{QStringLiteral("anuais.xlsx"), live, otherFile, otherProgram};
  expected.sort();
  EXPECT_EQ(entries(dir), expected);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(staleFolder)));
}

// What a dead process left is removed without following a link: a link that has the name of
// a temporary (put in place of a folder) goes as a link, and so does a link inside a folder;
// what they point to, outside, stays whole.
TEST(TemporaryFolder, WhatADeadProcessLeftIsRemovedWithoutFollowingALink) {
  QTemporaryDir dir;
  QTemporaryDir outside;
  writeBytes(outside.filePath("intacto"), "de fora");
  const qint64 dead = deadProcess();
  const QString folder = dir.filePath(temporaryOf(dir.path(), "murav-planilhas", dead));
  ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
  writeBytes(folder + "/sub/meio.xlsx", "meio");
  ASSERT_TRUE(QFile::link(outside.path(), folder + "/sub/fora"));
  const QString swapped = dir.filePath(temporaryOf(dir.path(), "murav-planilhas", dead) + u'1');
  ASSERT_TRUE(QFile::link(outside.path(), swapped));

  removeStaleTemporaries(dir.path(), "murav-planilhas");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
  EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"intacto"});
  EXPECT_EQ(readBytes(outside.filePath("intacto")), "de fora");
}

// In a temporary folder others share, the clean-up of what dead processes left removes the
// person's own entries only: another user's (whose process number may be one this machine
// has seen end), and what another user put inside a folder of ours, stay; and so does a
// folder that `keep` asks to keep. A working folder, once done with, goes the same way.
TEST(TemporaryFolder, TheCleanUpRemovesThePersonsOwnEntriesOnly) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's entries need the administrator";
  QTemporaryDir dir;
  const uid_t other = 65534;
  const auto chownAll = [&](const QString& path) {
    return QProcess::execute("chown", {"-hR", QString::number(other), path}) == 0;
  };
  const qint64 dead = deadProcess();
  const QString name = QStringLiteral("murav-libreoffice");
  const QString theirs = dir.filePath(temporaryOf(dir.path(), name, dead) + u'1');
  ASSERT_TRUE(QDir().mkpath(theirs));
  writeBytes(theirs + "/perfil", "deles");
  const QString theirLink = dir.filePath(temporaryOf(dir.path(), name, dead) + u'2');
  ASSERT_TRUE(QFile::link(dir.path(), theirLink));
  const QString theirFile = dir.filePath(temporaryOf(dir.path(), name, dead) + u'3');
  writeBytes(theirFile, "deles");
  for (const QString& path : {theirs, theirLink, theirFile}) ASSERT_TRUE(chownAll(path)) << path.toStdString();
  const QString mixed = dir.filePath(temporaryOf(dir.path(), name, dead) + u'4');
  ASSERT_TRUE(QDir().mkpath(mixed + "/nosso"));
  writeBytes(mixed + "/nosso/arquivo", "nosso");
  writeBytes(mixed + "/deles", "deles");
  ASSERT_TRUE(chownAll(mixed + "/deles"));
  const QString kept = dir.filePath(temporaryOf(dir.path(), name, dead) + u'5');
  ASSERT_TRUE(QDir().mkpath(kept));

  removeStaleTemporaries(dir.path(), name, [&](const QString& path) { return path == kept; });
  QStringList left{QFileInfo(theirs).fileName(), QFileInfo(theirLink).fileName(), QFileInfo(theirFile).fileName(),
                   QFileInfo(mixed).fileName(), QFileInfo(kept).fileName()};
  left.sort();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                       QDir::Name),
            left);
  EXPECT_EQ(readBytes(theirs + "/perfil"), "deles");
  EXPECT_EQ(QDir(mixed).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"deles"});

  QString inside;
  {
    const TemporaryFolder work(name);
    inside = work.path();
    writeBytes(work.filePath("nosso"), "nosso");
    writeBytes(work.filePath("deles"), "deles");
    ASSERT_TRUE(chownAll(work.filePath("deles")));
  }
  EXPECT_EQ(QDir(inside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"deles"});
  QDir(inside).removeRecursively();
}

// A folder this process made goes whole, whoever owns what was put in it (another user's file,
// where the test can make one), a link inside going as a link; where what has its name now
// is not that folder (it was renamed away, and another folder or a link to it put in its
// place) nothing is removed, neither what has the name nor the folder made.
TEST(RemoveMadeFolder, RemovesTheFolderItMadeWholeAndNothingPutInItsPlace) {
  QTemporaryDir dir;
  QTemporaryDir outside;
  writeBytes(outside.filePath("intacto"), "de fora");
  const QString made = dir.filePath("trabalho");
  const QString away = dir.filePath("renomeada");
  const struct {
    const char* what;
    std::function<bool()> swap;  // what happens to the folder after it is made
    bool removed;
  } cases[] = {
      {"as made", [] { return true; }, true},
      {"another folder in its place",
       [&] {
         return QDir().rename(made, away) && QDir().mkdir(made) && QFile(made + "/outro").open(QIODevice::WriteOnly);
       },
       false},
      {"a link to it in its place", [&] { return QDir().rename(made, away) && QFile::link(away, made); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(QDir().mkpath(made + "/sub"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &st), 0);
    writeBytes(made + "/sub/nosso", "nosso");
    writeBytes(made + "/deles", "deles");
    if (::geteuid() == 0) ASSERT_EQ(::chown(QFile::encodeName(made + "/deles").constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(outside.path(), made + "/sub/fora"));
    ASSERT_TRUE(c.swap());
    const auto left = [&] {
      return QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    };
    const QStringList before = left();

    EXPECT_EQ(removeMadeFolder(made, st), c.removed);
    EXPECT_EQ(left(), c.removed ? QStringList() : before);
    if (!c.removed) EXPECT_EQ(readBytes(away + "/deles"), "deles");
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"intacto"});
    QFile::remove(made);
    QDir(made).removeRecursively();
    QDir(away).removeRecursively();
  }
}
