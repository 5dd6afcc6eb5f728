#include "platform/files/file_set.h"
#include "platform/files/folder_lock.h"
#include "platform/value/errors.h"
#include "failure_message.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <sys/stat.h>
#include <unistd.h>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace murav::files;

using murav::testing::readBytes;
using murav::testing::writeBytes;

namespace {

// A folder's files and their contents, one "name=content" each, in name order.
QStringList contents(const QString& folder) {
  QStringList r;
  for (const QString& name :
       QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
    r << name + u'=' + QString::fromUtf8(readBytes(QDir(folder).filePath(name)));
  return r;
}

QString runHelper(QProcess& helper, const QStringList& args) {
  helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  helper.start(QStringLiteral(MURAV_FILES_HELPER), args);
  if (!helper.waitForStarted(10000)) return QStringLiteral("<not started>");
  if (args.first() == u"lock") {
    if (!helper.waitForReadyRead(10000)) return QStringLiteral("<nothing>");
    return QString::fromUtf8(helper.readLine()).trimmed();
  }
  helper.waitForFinished(30000);
  return helper.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed") : QStringLiteral("ended");
}


mode_t modeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

}  // namespace

// One holder at a time, in this process or in another; the lock goes with its holder however
// that ends, a kill included, and its file goes when it is let go. Another name or another
// folder is another lock.
TEST(FolderLock, OneHolderAtATimeWhicheverProcessAndAKilledOneLetsGo) {
  QTemporaryDir dir;
  QTemporaryDir other;
  const QString name = QStringLiteral(".trava");
  {
    auto first = FolderLock::tryLock(dir.path(), name);
    ASSERT_TRUE(first);
    EXPECT_FALSE(FolderLock::tryLock(dir.path(), name));
    EXPECT_TRUE(FolderLock::tryLock(dir.path(), QStringLiteral(".outra")));
    EXPECT_TRUE(FolderLock::tryLock(other.path(), name));
    QProcess helper;
    EXPECT_EQ(runHelper(helper, {QStringLiteral("lock"), dir.path(), name}), QStringLiteral("held"));
    helper.kill();
    helper.waitForFinished();
  }
  EXPECT_EQ(contents(dir.path()), QStringList());

  QProcess holder;
  ASSERT_EQ(runHelper(holder, {QStringLiteral("lock"), dir.path(), name}), QStringLiteral("locked"));
  EXPECT_FALSE(FolderLock::tryLock(dir.path(), name));
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(10000));
  // The killed holder's file is still there; it holds nothing.
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(name)));
  auto next = FolderLock::tryLock(dir.path(), name);
  EXPECT_TRUE(next);
  next.reset();
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(name)));

  const QString missing = dir.filePath(QStringLiteral("nao-existe"));
  try {
    FolderLock::tryLock(missing, name);
    ADD_FAILURE() << "no error";
  } catch (const murav::Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1/.trava\": a pasta ou o arquivo não "
                                          "existe.")
                               .arg(missing));
  }
}

// Users who share a folder share its lock: the file one user's holder made is readable by
// whoever may read the folder, and a user who cannot write it learns with a read lock that
// it is held. Killed, its holder holds nothing for another user either, who removes its file
// (the folder lets them) and holds the lock with a file of their own.
TEST(FolderLock, AnotherUsersHolderExcludesAndAKilledOneLetsGo) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming another user needs the administrator";
  QTemporaryDir dir;
  for (QString up = dir.path(); up != QFileInfo(up).path(); up = QFileInfo(up).path())
    if (up != dir.path() && !(QFileInfo(up).permissions() & QFileDevice::ExeOther))
      GTEST_SKIP() << "another user cannot reach " << up.toStdString();
  ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
  const QString name = QStringLiteral(".trava");
  const QString ninguem = QStringLiteral("65534");
  const mode_t mascara = ::umask(022);
  QProcess holder;
  const QString tomada = runHelper(holder, {QStringLiteral("lock"), dir.path(), name});
  ::umask(mascara);
  ASSERT_EQ(tomada, QStringLiteral("locked"));
  EXPECT_EQ(modeOf(dir.filePath(name)) & 07777, mode_t(0664));
  {
    QProcess other;
    EXPECT_EQ(runHelper(other, {QStringLiteral("lock"), dir.path(), name, ninguem}), QStringLiteral("held"));
    other.kill();
    other.waitForFinished();
  }
  holder.kill();
  ASSERT_TRUE(holder.waitForFinished(10000));
  QProcess other;
  EXPECT_EQ(runHelper(other, {QStringLiteral("lock"), dir.path(), name, ninguem}), QStringLiteral("locked"));
  EXPECT_EQ(QFileInfo(dir.filePath(name)).ownerId(), 65534u);
  EXPECT_FALSE(FolderLock::tryLock(dir.path(), name));
  other.kill();
  other.waitForFinished();
}

// In a folder others can write, what has the lock's name may have been put there to have
// the lock open something else: it is refused by name, and nothing is followed, made or
// changed (a new lock file would be made under a file mode that lets everyone write).
TEST(FolderLock, WhatIsNotAPlainFileOfOneNameIsRefusedAndLeftAsItIs) {
  QTemporaryDir dir;
  const QString lock = dir.filePath(QStringLiteral(".trava"));
  const QByteArray native = QFile::encodeName(lock);
  const QString target = dir.filePath(QStringLiteral("alvo"));
  const QString missing = dir.filePath(QStringLiteral("faltando"));
  writeBytes(target, "segredo");
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
  struct Case {
    const char* what;
    std::function<int()> make;
    QString reason;
  };
  const Case cases[] = {
      {"a link to a file", [&] { return ::symlink(QFile::encodeName(target).constData(), native.constData()); },
       "é um link simbólico"},
      {"a link to no file", [&] { return ::symlink(QFile::encodeName(missing).constData(), native.constData()); },
       "é um link simbólico"},
      {"a folder", [&] { return ::mkdir(native.constData(), 0700); }, "é uma pasta"},
      {"a second name of a file", [&] { return ::link(QFile::encodeName(target).constData(), native.constData()); },
       "é um arquivo com mais de um nome (link físico)"},
      {"a fifo", [&] { return ::mkfifo(native.constData(), 0600); }, "é um fifo (pipe nomeado)"},
  };
  const mode_t mascara = ::umask(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(c.make(), 0);
    const mode_t before = modeOf(lock);
    EXPECT_EQ(failure([&] { FolderLock::tryLock(dir.path(), QStringLiteral(".trava")); }),
              QStringLiteral("O arquivo de trava \"%1\" não pode ser usado: %2. Remova-o ou escolha outra pasta.")
                  .arg(lock, c.reason));
    EXPECT_EQ(modeOf(lock), before);
    EXPECT_EQ(modeOf(target) & 07777, mode_t(0600));
    EXPECT_EQ(readBytes(target), "segredo");
    EXPECT_FALSE(QFileInfo::exists(missing));
    if (::unlink(native.constData()) != 0) ::rmdir(native.constData());
  }
  ::umask(mascara);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("alvo")});
}

// A new lock file is open to the folder's group as the folder is, and readable by whoever
// may read the folder, whatever the maker's file mode; never writable by everyone. Its group
// is the folder's.
TEST(FolderLock, ANewFileIsOpenToTheFoldersGroupAsTheFolderIsNeverToEveryone) {
  QTemporaryDir dir;
  const bool administrator = ::geteuid() == 0;
  // A group this process is not in, which only the administrator can give a folder.
  const gid_t group = administrator ? 4321 : ::getegid();
  if (administrator) {
    ASSERT_EQ(::chown(QFile::encodeName(dir.path()).constData(), uid_t(-1), group), 0);
  }
  const struct {
    mode_t folder, file;
  } cases[] = {{0700, 0600}, {0750, 0640}, {0770, 0660}, {0755, 0644}, {0775, 0664}, {0777, 0664}, {0703, 0600}};
  const mode_t mascara = ::umask(0);
  for (const auto& c : cases) {
    SCOPED_TRACE(QString::number(c.folder, 8).toStdString());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), c.folder), 0);
    auto lock = FolderLock::tryLock(dir.path(), QStringLiteral(".trava"));
    ASSERT_TRUE(lock && lock->holds());
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral(".trava"))) & 07777, c.file);
    EXPECT_EQ(QFileInfo(dir.filePath(QStringLiteral(".trava"))).groupId(), group);
  }
  ::umask(mascara);
  ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
}

// Where the folder's file system keeps no locks, the lock holds nothing and leaves nothing,
// as where there was never a lock, and a file there (a killed holder's, or another machine's
// live one) is left alone. Any other failure of the lock is told.
TEST(FolderLock, WhereTheFileSystemKeepsNoLocksItHoldsNothingAndAnotherFailureIsTold) {
  QTemporaryDir dir;
  const QString name = QStringLiteral(".trava");
  for (const int error : {ENOLCK, EOPNOTSUPP}) {
    SCOPED_TRACE(error);
    const murav::files::testing::LockFailure semTravas(dir.path(), error);
    {
      auto first = FolderLock::tryLock(dir.path(), name);
      ASSERT_TRUE(first);
      EXPECT_FALSE(first->holds());
      auto second = FolderLock::tryLock(dir.path(), name);
      ASSERT_TRUE(second);
      EXPECT_FALSE(second->holds());
      EXPECT_FALSE(QFileInfo::exists(dir.filePath(name)));
    }
    writeBytes(dir.filePath(name), "");
    EXPECT_FALSE(FolderLock::tryLock(dir.path(), name)->holds());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(name)));
    ASSERT_TRUE(QFile::remove(dir.filePath(name)));
  }
  const murav::files::testing::LockFailure falha(dir.path(), EIO);
  EXPECT_EQ(failure([&] { FolderLock::tryLock(dir.path(), name); }),
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": o disco falhou na leitura ou na gravação.")
                .arg(dir.filePath(name)));
}

namespace {

// A folder that holds an earlier set (one of its files spelled in other letters, one that
// the new set lacks) and a file of no set, and the staging folder of a new set (one file
// without an earlier one).
class FileSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir().mkpath(folder()));
    writeBytes(folder() + "/A.txt", "antigo A");
    writeBytes(folder() + "/b.TXT", "antigo B");
    writeBytes(folder() + "/C.txt", "antigo C");
    writeBytes(folder() + "/outro.txt", "de outro");
    ASSERT_TRUE(QDir().mkpath(staging()));
    writeBytes(staging() + "/A.txt", "novo A");
    writeBytes(staging() + "/B.txt", "novo B");
    writeBytes(staging() + "/D.txt", "novo D");
  }
  QString folder() const { return dir.filePath(QStringLiteral("saida")); }
  QString staging() const { return dir.filePath(QStringLiteral(".saida.novo")); }

  QTemporaryDir dir;
  const QStringList set{QStringLiteral("A.txt"), QStringLiteral("B.txt"), QStringLiteral("C.txt"),
                        QStringLiteral("D.txt")};
  const QStringList earlier{QStringLiteral("A.txt=antigo A"), QStringLiteral("C.txt=antigo C"),
                            QStringLiteral("b.TXT=antigo B"), QStringLiteral("outro.txt=de outro")};
  const QStringList whole{QStringLiteral("A.txt=novo A"), QStringLiteral("B.txt=novo B"),
                          QStringLiteral("D.txt=novo D"), QStringLiteral("outro.txt=de outro")};
};

}  // namespace

// The set in place: each earlier file replaced whatever its spelling, the one the new set
// lacks removed, other files left alone.
TEST_F(FileSetTest, PlacesTheNewSetWhole) {
  FileSetPlacement(staging(), folder(), set).place();
  EXPECT_EQ(contents(folder()), whole);
  EXPECT_FALSE(FileSetPlacement::pending(staging()));
  EXPECT_FALSE(FileSetPlacement::recover(staging(), folder()));
}

// A process killed after any number of its moves leaves a journal by which the next one
// puts the earlier set back, byte for byte and in its own spellings; killed once the set is
// committed, it leaves the new set whole. Recovering twice does nothing more, and the journal
// of another folder is not this one's.
TEST_F(FileSetTest, AProcessKilledWhilePlacingLeavesTheEarlierSetOrTheWholeNewOne) {
  for (const char* moves : {"0", "1", "2", "3", "4", "all"}) {
    SCOPED_TRACE(moves);
    SetUp();
    QProcess helper;
    const QStringList args{QStringLiteral("place"), staging(), folder(), QString::fromLatin1(moves)};
    ASSERT_EQ(runHelper(helper, args + set), QStringLiteral("killed"));
    const bool committed = QByteArray(moves) == "all";
    EXPECT_EQ(FileSetPlacement::pending(staging()), !committed);
    EXPECT_FALSE(FileSetPlacement::recover(staging(), dir.path()));
    EXPECT_EQ(FileSetPlacement::recover(staging(), folder()), !committed);
    EXPECT_EQ(contents(folder()), committed ? whole : earlier);
    EXPECT_FALSE(FileSetPlacement::recover(staging(), folder()));
    EXPECT_FALSE(FileSetPlacement::pending(staging()));
    QDir(staging()).removeRecursively();
    QDir(folder()).removeRecursively();
  }
}

// A move that fails halfway (here a new file gone from the staging folder) puts the earlier
// set back before the failure is raised, and so does a placing left unfinished.
TEST_F(FileSetTest, AFailedOrUnfinishedPlacingPutsTheEarlierSetBack) {
  {
    FileSetPlacement placing(staging(), folder(), set);
    placing.begin();
    ASSERT_TRUE(placing.step());
    ASSERT_TRUE(QFile::remove(staging() + "/B.txt"));
    EXPECT_THROW(placing.step(), murav::Error);
  }
  EXPECT_EQ(contents(folder()), earlier);
  EXPECT_FALSE(FileSetPlacement::pending(staging()));

  // A file of the set under a folder the output folder lacks cannot be moved in, after
  // others have been.
  writeBytes(staging() + "/B.txt", "novo B");
  ASSERT_TRUE(QDir().mkpath(staging() + "/sub"));
  writeBytes(staging() + "/sub/E.txt", "novo E");
  try {
    FileSetPlacement(staging(), folder(), set + QStringList{QStringLiteral("sub/E.txt")}).place();
    ADD_FAILURE() << "no error";
  } catch (const murav::Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1/sub/E.txt\": a pasta ou o arquivo "
                                          "não existe.")
                               .arg(folder()));
  }
  EXPECT_EQ(contents(folder()), earlier);
  EXPECT_FALSE(FileSetPlacement::pending(staging()));
}
