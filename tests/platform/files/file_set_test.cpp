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
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <iostream>
#include <memory>
#include <ostream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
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

// Starts the helper (files_helper.cpp). A holder of a lock, and a placing told to hold, say
// what they did and stay: their first line. Any other placing ends: "killed" or "ended", or
// its "error ..." line when it could not begin.
QString runHelper(QProcess& helper, const QStringList& args) {
  helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  helper.start(QStringLiteral(MURAV_FILES_HELPER), args);
  if (!helper.waitForStarted(10000)) return QStringLiteral("<not started>");
  if (args.first() == u"lock" || args.contains(QStringLiteral("--hold"))) {
    if (!helper.canReadLine() && !helper.waitForReadyRead(10000)) return QStringLiteral("<nothing>");
    return QString::fromUtf8(helper.readLine()).trimmed();
  }
  helper.waitForFinished(30000);
  if (const QString line = QString::fromUtf8(helper.readLine()).trimmed(); line.startsWith(u"error")) return line;
  return helper.exitStatus() == QProcess::CrashExit ? QStringLiteral("killed") : QStringLiteral("ended");
}

// The folder `path` (or under it) mounted at `at` as well, or, with no `path`, a new empty
// file system of its own (in memory), for as long as this lives; nothing where the system
// does not let this process mount.
class Mount {
 public:
  Mount(const QString& path, const QString& at) : at_(QFile::encodeName(at)) {
    mounted_ = QDir().mkpath(at) &&
               (path.isEmpty() ? ::mount("tmpfs", at_.constData(), "tmpfs", 0, nullptr)
                               : ::mount(QFile::encodeName(path).constData(), at_.constData(), nullptr, MS_BIND,
                                         nullptr)) == 0;
  }
  ~Mount() {
    if (mounted_) ::umount2(at_.constData(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  QByteArray at_;
  bool mounted_ = false;
};

mode_t modeOf(const QString& path) {
  struct stat st {};
  return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Makes `folder` one that every user may write, for a test that becomes other users; why the
// test cannot become them there, or "" when it can.
std::string openToEveryone(const QString& folder) {
  if (::geteuid() != 0) return "becoming another user needs the administrator";
  for (QString up = QFileInfo(folder).path(); up != QFileInfo(up).path(); up = QFileInfo(up).path())
    if (!(QFileInfo(up).permissions() & QFileDevice::ExeOther)) return "another user cannot reach " + up.toStdString();
  if (::chmod(QFile::encodeName(folder).constData(), 0777) != 0) return "the folder cannot be opened to everyone";
  return {};
}

// The helper's next line, once the test has let it go on.
QString nextLine(QProcess& helper) {
  while (!helper.canReadLine())
    if (!helper.waitForReadyRead(10000)) return QStringLiteral("<nothing>");
  return QString::fromUtf8(helper.readLine()).trimmed();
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
  QTemporaryDir dir;
  if (const std::string why = openToEveryone(dir.path()); !why.empty()) GTEST_SKIP() << why;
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

// Two users who may only read the file a killed holder left take it over at once: whatever
// the order of their steps, one of them holds the lock, and the other is refused. Here the
// first is held just before it removes the file while the second tries.
TEST(FolderLock, TwoUsersTakingOverAKilledHoldersFileAtOnceLeaveOneHolder) {
  QTemporaryDir dir;
  if (const std::string why = openToEveryone(dir.path()); !why.empty()) GTEST_SKIP() << why;
  const QString name = QStringLiteral(".trava");
  {
    QProcess killed;
    ASSERT_EQ(runHelper(killed, {QStringLiteral("lock"), dir.path(), name}), QStringLiteral("locked"));
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(10000));
  }
  QProcess first;
  ASSERT_EQ(runHelper(first, {QStringLiteral("lock"), QStringLiteral("--pause"), dir.path(), name,
                              QStringLiteral("65534")}),
            QStringLiteral("pausing"));
  QProcess second;
  const QString secondSays = runHelper(second, {QStringLiteral("lock"), dir.path(), name, QStringLiteral("65533")});
  first.write("\n");
  const QString firstSays = nextLine(first);
  const QStringList said{firstSays, secondSays};
  EXPECT_EQ(said.count(QStringLiteral("locked")), 1) << said.join(u"; ").toStdString();
  // The other is told that the file is held, or held open.
  EXPECT_EQ(said.filter(QRegularExpression(QStringLiteral("^(locked|held|error O arquivo de trava \".*\" está aberto "
                                                          "em outro programa.*)$")))
                .size(),
            2)
      << said.join(u"; ").toStdString();
  EXPECT_FALSE(FolderLock::tryLock(dir.path(), name));
  for (QProcess* helper : {&first, &second}) {
    helper->kill();
    helper->waitForFinished();
  }
}

// A program that holds the lock's file open with a read lock is no holder (holders lock it
// for writing), yet no holder can lock the file while it does: that is told as what it is,
// naming the file, both to a user who may write the file and to one who may only read it
// (who would otherwise take the file over); the file stays. A holder is told as held.
TEST(FolderLock, AnotherProgramsReadLockIsToldAsSuchAndAHolderAsHeld) {
  QTemporaryDir dir;
  const bool otherUsers = openToEveryone(dir.path()).empty();
  const QString name = QStringLiteral(".trava");
  const QString path = dir.filePath(name);
  const QString heldOpen = QStringLiteral("O arquivo de trava \"%1\" está aberto em outro programa, que o mantém "
                                          "travado para leitura; enquanto ele o mantiver assim, a trava não pode ser "
                                          "tomada. Feche esse programa ou escolha outra pasta.")
                               .arg(path);
  for (const bool reader : {true, false}) {
    SCOPED_TRACE(reader ? "a program's read lock" : "a holder");
    std::unique_ptr<FolderLock> holder;
    int readerFd = -1;
    const auto closeReader = qScopeGuard([&] { ::close(readerFd); });
    if (reader) {
      writeBytes(path, "");
      ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
      readerFd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      ASSERT_EQ(::fcntl(readerFd, F_OFD_SETLK, &lock), 0);
    } else {
      holder = FolderLock::tryLock(dir.path(), name);
      ASSERT_TRUE(holder && holder->holds());
    }
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);

    EXPECT_EQ(failure([&] { EXPECT_FALSE(FolderLock::tryLock(dir.path(), name)); }),
              reader ? heldOpen : QStringLiteral("<no error>"));
    // Another user, where the test can become one.
    if (otherUsers) {
      QProcess other;
      EXPECT_EQ(runHelper(other, {QStringLiteral("lock"), dir.path(), name, QStringLiteral("65534")}),
                reader ? QStringLiteral("error ") + heldOpen : QStringLiteral("held"));
      other.kill();
      other.waitForFinished();
    }
    struct stat after {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (reader) {
      ASSERT_TRUE(QFile::remove(path));
    }
  }
}

// A file of the lock's name that another user may not even read (made by hand, or by another
// program) is refused, naming the file, once it has stayed closed to them longer than a new
// lock file does; it stays as it is.
TEST(FolderLock, AFileAnotherUserMayNotReadIsRefusedNamingIt) {
  QTemporaryDir dir;
  if (const std::string why = openToEveryone(dir.path()); !why.empty()) GTEST_SKIP() << why;
  const QString path = dir.filePath(QStringLiteral(".trava"));
  writeBytes(path, "");
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
  QProcess other;
  EXPECT_EQ(runHelper(other, {QStringLiteral("lock"), dir.path(), QStringLiteral(".trava"), QStringLiteral("65534")}),
            QStringLiteral("error Não foi possível gravar o arquivo \"%1\": não há permissão de acesso.").arg(path));
  other.kill();
  other.waitForFinished();
  EXPECT_EQ(modeOf(path) & 07777, mode_t(0600));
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
  // Both in a folder of their own, which a test may rename or reach another way.
  QString parent() const { return dir.filePath(QStringLiteral("pai")); }
  QString folder() const { return parent() + QStringLiteral("/saida"); }
  QString staging() const { return parent() + QStringLiteral("/.saida.novo"); }
  // A new start, for a test that runs the fixture once per case.
  void again() {
    for (const QString& e : QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
      QFileInfo info(dir.filePath(e));
      if (info.isDir() && !info.isSymLink())
        QDir(info.filePath()).removeRecursively();
      else
        QFile::remove(info.filePath());
    }
    SetUp();
  }
  // The placing of the set by the helper, its options before its arguments, made as far as
  // `moves` (see files_helper.cpp).
  QString placeInAnotherProcess(QProcess& helper, const QStringList& options, const QString& moves) {
    return runHelper(helper, QStringList{QStringLiteral("place")} + options +
                                 QStringList{staging(), folder(), moves} + set);
  }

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
  EXPECT_EQ(FileSetPlacement::recover(staging(), folder(), true).state, FileSetPlacement::Recovery::None);
}

// A process killed after any number of its moves, between the two moves of one file too,
// leaves a journal by which the next one puts the earlier set back, byte for byte and in its
// own spellings, whatever path reaches the folder then: its parent renamed, through a link,
// mounted elsewhere, or copied onto another file system (numbered anew, as a disk plugged in
// again or a network folder mounted anew may be). Killed once the set is committed, it
// leaves the new set whole.
// Recovering twice does nothing more, and the journal of another folder is not this one's.
TEST_F(FileSetTest, AProcessKilledWhilePlacingLeavesTheEarlierSetOrTheWholeNewOneWhateverPathReachesIt) {
  struct Way {
    const char* what;
    // Reaches the fixture's folder another way: the folder its staging and folder are in now.
    std::function<QString()> reach;
  };
  std::unique_ptr<Mount> mount;
  const Way ways[] = {
      {"the same path", [&] { return parent(); }},
      {"its parent renamed",
       [&] {
         const QString renamed = dir.filePath(QStringLiteral("renomeado"));
         return QDir().rename(parent(), renamed) ? renamed : QString();
       }},
      {"a link to its parent",
       [&] {
         const QString link = dir.filePath(QStringLiteral("atalho"));
         return QFile::link(parent(), link) ? link : QString();
       }},
      {"its parent mounted elsewhere",
       [&] {
         mount = std::make_unique<Mount>(parent(), dir.filePath(QStringLiteral("montagem")));
         return mount->mounted() ? dir.filePath(QStringLiteral("montagem")) : QStringLiteral("<no mount>");
       }},
      {"its parent copied onto another file system",
       [&] {
         mount = std::make_unique<Mount>(QString(), dir.filePath(QStringLiteral("disco")));
         if (!mount->mounted()) return QStringLiteral("<no mount>");
         const QString copy = dir.filePath(QStringLiteral("disco/copia"));
         return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), parent(), copy}) == 0 ? copy : QString();
       }},
  };
  // The set's moves: A aside and in, b.TXT aside and B in, C aside, D in.
  const char* const kills[] = {"0", "0+1", "1", "1+1", "2", "3", "4", "all"};
  for (const Way& way : ways) {
    for (const char* moves : kills) {
      SCOPED_TRACE(std::string(way.what) + ", killed after " + moves);
      again();
      QProcess helper;
      ASSERT_EQ(placeInAnotherProcess(helper, {}, QString::fromLatin1(moves)), QStringLiteral("killed"));
      const QString now = way.reach();
      ASSERT_FALSE(now.isEmpty());
      if (now == u"<no mount>") {
        std::cout << "skipped " << way.what << ": the system lets this process mount nothing\n";
        break;
      }
      const QString staging = now + QStringLiteral("/.saida.novo");
      const QString folder = now + QStringLiteral("/saida");
      const bool committed = QByteArray(moves) == "all";
      EXPECT_EQ(FileSetPlacement::pending(staging), !committed);
      EXPECT_EQ(FileSetPlacement::recover(staging, now, true).state, FileSetPlacement::Recovery::None);
      const auto found = FileSetPlacement::recover(staging, folder, true);
      EXPECT_EQ(found.state, committed ? FileSetPlacement::Recovery::None : FileSetPlacement::Recovery::Undone);
      EXPECT_EQ(contents(folder), committed ? whole : earlier);
      EXPECT_EQ(FileSetPlacement::recover(staging, folder, true).state, FileSetPlacement::Recovery::None);
      EXPECT_FALSE(FileSetPlacement::pending(staging));
      mount.reset();
    }
  }
}

// A placing that may still be under way is left as it is, since undoing it would mix two
// sets: one of this machine whose process still runs, unless the caller holds the folder's
// lock (every placing into the folder holds it); one of another machine until it is old. A
// process of this machine that ended, or whose number another process has now, places
// nothing.
TEST_F(FileSetTest, APlacingThatMayStillBeUnderWayIsLeftAsItIs) {
  using R = FileSetPlacement::Recovery;
  const QString here = QSysInfo::machineHostName();
  struct Case {
    const char* who;
    QStringList options;
    bool locked;
    bool old;  // the journal older than the bound for another machine's
    R::State state;
    QString machine;
  };
  const QString outra = QStringLiteral("outra-maquina");
  const QString machine = QStringLiteral("--machine");
  const QString hold = QStringLiteral("--hold");
  const Case cases[] = {
      {"this machine, running, no lock", {hold}, false, false, R::Running, here},
      {"this machine, running, the lock held", {hold}, true, false, R::Undone, here},
      {"this machine, ended", {}, false, false, R::Undone, here},
      {"this machine, its number now another process's", {QStringLiteral("--renumbered")}, false, false, R::Undone,
       here},
      {"another machine, young", {machine, outra}, true, false, R::Running, outra},
      {"another machine, young, no lock", {machine, outra}, false, false, R::Running, outra},
      {"another machine, old", {machine, outra}, false, true, R::Undone, outra},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    again();
    QProcess helper;
    const QString started = placeInAnotherProcess(helper, c.options, QStringLiteral("2"));
    if (started.startsWith(u"error")) {
      std::cout << c.who << ": skipped, " << started.toStdString() << '\n';
      continue;
    }
    ASSERT_EQ(started, c.options.contains(hold) ? QStringLiteral("placing") : QStringLiteral("killed"));
    if (c.old) {
      // Every file of the staging folder as the clock stamped it an hour and a minute ago.
      const timeval before[2] = {{::time(nullptr) - FileSetPlacement::kOtherMachineSeconds - 60, 0},
                                 {::time(nullptr) - FileSetPlacement::kOtherMachineSeconds - 60, 0}};
      QDirIterator it(staging(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) ASSERT_EQ(::utimes(QFile::encodeName(it.next()).constData(), before), 0);
    }
    const QStringList mixed = contents(folder());
    const auto found = FileSetPlacement::recover(staging(), folder(), c.locked);
    EXPECT_EQ(found.state, c.state);
    EXPECT_EQ(found.machine, c.machine);
    EXPECT_EQ(contents(folder()), c.state == R::Undone ? earlier : mixed);
    EXPECT_EQ(FileSetPlacement::pending(staging()), c.state != R::Undone);
    helper.kill();
    helper.waitForFinished();
  }
}

// The staging folder of a placing may sit in a folder others write, where anyone can make
// one under the name a run gives it, or change one a killed run left: what its journal and
// its folders claim is read, but moving files back never reaches outside the folder and the
// staging folder. A name that is not a plain file name is of no placing this program made;
// an earlier files' folder put in place by a link is told as a placing that cannot be undone.
TEST_F(FileSetTest, AJournalMadeOrChangedByAnotherReachesNothingOutsideTheFolder) {
  const QString outside = dir.filePath(QStringLiteral("fora"));
  struct Case {
    const char* what;
    QStringList set;
    // Changes the killed placing's staging folder, or the folder, as another could.
    std::function<bool()> change;
    QString failure;  // what recover() says: "<no error>" when it finds no placing to undo
  };
  const Case cases[] = {
      {"a name through a link that the folder has",
       {QStringLiteral("A.txt"), QStringLiteral("fora/segredo.txt")},
       [&] {
         return QFile::remove(staging() + QStringLiteral("/fora/segredo.txt")) &&
                QFile::link(outside, folder() + QStringLiteral("/fora"));
       },
       QStringLiteral("<no error>")},
      {"the earlier files' folder a link to another",
       set,
       [&] {
         return QDir(staging() + QStringLiteral("/.earlier")).removeRecursively() &&
                QFile::link(outside, staging() + QStringLiteral("/.earlier"));
       },
       QStringLiteral("Não foi possível gravar o arquivo \"%1/.earlier\": parte do caminho não é uma pasta.")
           .arg(staging())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    again();
    ASSERT_TRUE(QDir().mkpath(outside));
    writeBytes(outside + QStringLiteral("/A.txt"), "de fora");
    writeBytes(outside + QStringLiteral("/segredo.txt"), "segredo");
    ASSERT_TRUE(QDir().mkpath(staging() + QStringLiteral("/fora")));
    writeBytes(staging() + QStringLiteral("/fora/segredo.txt"), "novo");
    QProcess helper;
    ASSERT_EQ(runHelper(helper, QStringList{QStringLiteral("place"), staging(), folder(), QStringLiteral("0")} + c.set),
              QStringLiteral("killed"));
    ASSERT_TRUE(c.change());
    const QStringList before = contents(folder());
    EXPECT_EQ(failure([&] { FileSetPlacement::recover(staging(), folder(), true); }), c.failure);
    EXPECT_EQ(contents(outside), (QStringList{QStringLiteral("A.txt=de fora"), QStringLiteral("segredo.txt=segredo")}));
    EXPECT_EQ(contents(folder()), before);
    EXPECT_TRUE(FileSetPlacement::pending(staging()));
  }
}

// A move back that the system refuses (here a folder made where an earlier file goes back)
// is told, naming the file; the journal stays, and once the move can be made the placing is
// undone. This process left it, and may undo it though it still runs: it places nothing now.
TEST_F(FileSetTest, APlacingThatCannotBeUndoneKeepsItsJournalUntilItCan) {
  {
    FileSetPlacement placing(staging(), folder(), set);
    placing.begin();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(placing.step());
    ASSERT_TRUE(QDir().mkpath(folder() + QStringLiteral("/C.txt/dentro")));
  }
  EXPECT_TRUE(FileSetPlacement::pending(staging()));
  EXPECT_EQ(failure([&] { FileSetPlacement::recover(staging(), folder(), false); }),
            QStringLiteral("Não foi possível gravar o arquivo \"%1/C.txt\": o caminho é de uma pasta.").arg(folder()));
  EXPECT_TRUE(FileSetPlacement::pending(staging()));
  ASSERT_TRUE(QDir(folder() + QStringLiteral("/C.txt")).removeRecursively());
  EXPECT_EQ(FileSetPlacement::recover(staging(), folder(), false).state, FileSetPlacement::Recovery::Undone);
  EXPECT_EQ(contents(folder()), earlier);
  EXPECT_FALSE(FileSetPlacement::pending(staging()));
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

// A staging folder is made as the person's file mode makes a folder, but never writable by
// anyone beyond those who may write the output folder; a set-group bit the parent hands on
// stays, so that a colleague of the folder's group can still undo a killed placing.
TEST(StagingFolder, IsOpenAsTheFileModeMakesItButNeverBeyondTheFoldersWriters) {
  const bool administrator = ::geteuid() == 0;
  struct Caso {
    const char* what;
    mode_t umask;
    mode_t parent;  // the staging folder's parent, which is also the output folder's
    mode_t folder;  // the output folder
    bool groupShared;  // the parent and the folder given a group other than the person's
    mode_t expected;
  } casos[] = {
      {"a file mode that opens it to everyone, in a folder everyone may add to", 0, 01777, 0755, false, 0755},
      {"a file mode that opens it to the group, the folder's group may not write", 002, 01777, 0755, false, 0755},
      {"the usual file mode", 022, 01777, 0755, false, 0755},
      {"a folder shared with its group, its set-group bit handed on", 002, 02775, 02775, true, 02775},
      {"a folder shared with its group, a file mode that opens it to everyone", 0, 02775, 02775, true, 02775},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.what);
    if (c.groupShared && !administrator) continue;
    QTemporaryDir dir;
    const QString parent = dir.filePath(QStringLiteral("pai"));
    const QString folder = parent + QStringLiteral("/saida");
    ASSERT_TRUE(QDir().mkpath(folder));
    if (c.groupShared) {
      ASSERT_EQ(::chown(QFile::encodeName(parent).constData(), 0, 65534), 0);
      ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, 65534), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(parent).constData(), c.parent), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
    const mode_t before = ::umask(c.umask);
    struct stat made {};
    const int error = FileSetPlacement::makeStaging(parent + QStringLiteral("/.saida.staging"), folder, made);
    ::umask(before);
    ASSERT_EQ(error, 0);
    struct stat seen {};
    ASSERT_EQ(::lstat(QFile::encodeName(parent + QStringLiteral("/.saida.staging")).constData(), &seen), 0);
    EXPECT_EQ(seen.st_ino, made.st_ino);
    EXPECT_EQ(seen.st_mode & 07777, c.expected) << std::oct << (seen.st_mode & 07777);
  }
}
