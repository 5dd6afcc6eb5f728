#include "platform/files/folder_lock.h"

#include "platform/files/descriptors.h"
#include "platform/files/file_writing.h"
#include "platform/files/injected_failure.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace murav::files {

namespace {

// The lock failure a test has asked for, if any.
detail::InjectedFailure& injected() {
  static detail::InjectedFailure failure;
  return failure;
}

// The pause a test has asked for before a takeover, if any.
std::function<void()>& takeoverPause() {
  static std::function<void()> pause;
  return pause;
}

using detail::Descriptor;

// How long read locks of other open files may stand in the way of the lock before they are
// told as another program's, and another user's file may stay closed to others before that
// is told: far longer than a takeover holds a read lock, or a new file stays closed.
constexpr int kPatienceMs = 1000;

enum class Lock {
  Taken,
  Held,     // another open file has a lock that excludes this one: a holder's write lock
  Readers,  // only read locks of other open files exclude this one: no holder's
  Again,    // what excluded this lock went meanwhile
  None,     // the file system keeps no locks (a network folder without a lock service)
  Failed,   // the system's reason in `error`
};

struct flock whole(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

// What kind of lock of another open file excludes a lock of `type` on `fd`. A system without
// open-file record locks keeps whole-file locks, where only readers let a shared lock be
// taken.
Lock inTheWay(int fd, short type) {
  struct flock lock = whole(type);
  if (::fcntl(fd, F_OFD_GETLK, &lock) == 0)
    return lock.l_type == F_WRLCK ? Lock::Held : lock.l_type == F_RDLCK ? Lock::Readers : Lock::Again;
  if (errno == EINVAL && type == F_WRLCK && ::flock(fd, LOCK_SH | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return Lock::Readers;
  }
  return Lock::Held;
}

// Locks the whole file for this open file alone, for writing (F_WRLCK: no other lock of any
// kind) or for reading (F_RDLCK: no write lock), whether the other open is in this process
// or another. A system without open-file record locks takes the whole-file lock of the same
// kind.
Lock lockWhole(int fd, short type, const QString& path, int& error) {
  error = injected().errorFor(path);
  if (!error) {
    struct flock lock = whole(type);
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Lock::Taken;
    error = errno;
    if (error == EINVAL) {
      if (::flock(fd, (type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Lock::Taken;
      error = errno;
      if (error == EWOULDBLOCK) return inTheWay(fd, type);
      if (error == EINVAL) return Lock::None;
    }
    if (error == EAGAIN || error == EACCES) return inTheWay(fd, type);
  }
  if (error == EAGAIN || error == EACCES) return Lock::Held;
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS ? Lock::None : Lock::Failed;
}

// Whether the read lock `fd` has is the only lock of its file: no other open file has one
// (a write lock cannot be there with it). With whole-file locks, the shared lock becomes an
// exclusive one only where it is.
bool alone(int fd) {
  struct flock lock = whole(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lock) == 0) return lock.l_type == F_UNLCK;
  return errno == EINVAL && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// Why what has the lock's name cannot be the lock's file, or "" for a plain file of one name.
QString notPlain(const struct stat& st) {
  if (S_ISLNK(st.st_mode)) return QStringLiteral("é um link simbólico");
  if (S_ISDIR(st.st_mode)) return QStringLiteral("é uma pasta");
  if (S_ISFIFO(st.st_mode)) return QStringLiteral("é um fifo (pipe nomeado)");
  if (!S_ISREG(st.st_mode)) return QStringLiteral("não é um arquivo comum");
  if (st.st_nlink != 1) return QStringLiteral("é um arquivo com mais de um nome (link físico)");
  return {};
}

QString refusal(const QString& path, const QString& why) {
  return QStringLiteral("O arquivo de trava \"%1\" não pode ser usado: %2. Remova-o ou escolha outra pasta.")
      .arg(path, why);
}

// Why the lock's file could not be opened: what has its name, when that is not a plain file
// (a link, a folder, a socket), else the system's reason.
QString openFailure(int folder, const QByteArray& name, const QString& path, int error) {
  struct stat st {};
  if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    if (const QString why = notPlain(st); !why.isEmpty()) return refusal(path, why);
  return writeFailure(path, error);
}

// Whether `name` in `folder` is still the file `st` describes: a holder that let go removed
// it, and a new holder locks the file made after that.
bool named(int folder, const QByteArray& name, const struct stat& st) {
  struct stat now {};
  return ::fstatat(folder, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
         now.st_ino == st.st_ino;
}

// A new lock file is open to the folder's group as the folder is (written by it only where
// the folder's group may write, and only when the file could be given the folder's group)
// and read by whoever may read the folder, so that another user who cannot write it still
// learns that it is held; never written by everyone. Set here, whatever the maker's file
// mode: one that let nobody else read the file would refuse other users' runs for good once
// its holder was killed.
void share(int fd, int folder) {
  struct stat dir {};
  if (::fstat(folder, &dir) != 0) return;
  struct stat file {};
  const bool ofTheFolder = (::fstat(fd, &file) == 0 && file.st_gid == dir.st_gid) ||
                           ::fchown(fd, uid_t(-1), dir.st_gid) == 0;
  mode_t mode = S_IRUSR | S_IWUSR | (dir.st_mode & (S_IRGRP | S_IROTH));
  if (ofTheFolder) mode |= dir.st_mode & S_IWGRP;
  ::fchmod(fd, mode);
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::tryLock(const QString& folder, const QString& name) {
  const QString path = joinPath(folder, name);
  const QByteArray file = QFile::encodeName(name);
  Descriptor dir(::open(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData(),
                        O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) throw Error(writeFailure(path, errno));
  // Another holder may let go and remove the file between the open and the lock, again and
  // again only in theory; after that many turns the lock counts as held.
  int turns = 0;
  // Read locks of other open files are no holder's: a user who may only read the file holds
  // one for an instant as it takes over a file a killed holder left, and one that stays
  // longer is another program's, which is told. Another user's new file is open to others
  // only once it is locked (below), an instant after it is made. A turn cut short for either
  // is tried again after a while, and is no turn.
  const QDeadlineTimer patience(kPatienceMs);
  enum class Wait { No, Readers, NewFile } wait = Wait::No;
  for (;;) {
    switch (std::exchange(wait, Wait::No)) {
      case Wait::Readers:
        if (patience.hasExpired()) throw LockFileHeldOpen(path);
        // Two users taking over the same file at once each see the other and step back:
        // they come again at different times.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 25));
        break;
      case Wait::NewFile:
        QThread::msleep(1);
        break;
      case Wait::No:
        if (++turns > 100) return nullptr;
        break;
    }
    bool made = false;
    bool writable = true;
    int fd = ::openat(dir.get(), file.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      made = true;
    } else if (errno == EEXIST) {
      // Never blocking: what has the name may be a fifo.
      fd = ::openat(dir.get(), file.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && (errno == EACCES || errno == EPERM)) {
        writable = false;
        fd = ::openat(dir.get(), file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
      }
    }
    if (fd < 0) {
      if (errno == ENOENT || errno == EINTR) continue;  // removed meanwhile by its holder
      if (!writable && (errno == EACCES || errno == EPERM) && !patience.hasExpired()) {
        wait = Wait::NewFile;
        continue;
      }
      throw Error(openFailure(dir.get(), file, path, errno));
    }
    Descriptor opened(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Error(writeFailure(path, errno));
    if (const QString why = notPlain(st); !why.isEmpty()) throw Error(refusal(path, why));
    int error = 0;
    const Lock lock = lockWhole(fd, writable ? F_WRLCK : F_RDLCK, path, error);
    // Shared only now, whoever holds it: another user who could read a new file before its
    // lock would take it for a killed holder's.
    if (made) share(fd, dir.get());
    switch (lock) {
      case Lock::Held:
        return nullptr;
      case Lock::Readers:
        wait = Wait::Readers;
        continue;
      case Lock::Again:
        continue;
      case Lock::Failed:
        throw Error(writeFailure(path, error));
      case Lock::None:
        // As where there was never a lock: nothing is held and nothing is left.
        if (made && named(dir.get(), file, st)) ::unlinkat(dir.get(), file.constData(), 0);
        return std::unique_ptr<FolderLock>(new FolderLock(-1, name, -1));
      case Lock::Taken:
        break;
    }
    if (writable) {
      if (!named(dir.get(), file, st)) continue;
      return std::unique_ptr<FolderLock>(new FolderLock(dir.release(), name, opened.release()));
    }
    // A file this user may only read, whose holder was killed (a live one would have refused
    // the read lock), to be removed so that the next turn makes this user's own. Removed only
    // by a user whose read lock is its only lock, found so before its name is checked: no
    // holder can lock it or make a new file of its name meanwhile, and another user who takes
    // a read lock of it then sees this one's and steps back, as this one does when it sees
    // another's. Its name, once checked, is then the file's until this user removes it (a file
    // that has lost its name never has it again): two users never remove each other's files.
    if (!alone(fd)) {
      wait = Wait::Readers;
      continue;
    }
    if (!named(dir.get(), file, st)) continue;
    if (takeoverPause()) takeoverPause()();
    if (::unlinkat(dir.get(), file.constData(), 0) != 0 && errno != ENOENT) throw Error(writeFailure(path, errno));
  }
}

LockFileHeldOpen::LockFileHeldOpen(const QString& path)
    : Error(QStringLiteral("O arquivo de trava \"%1\" está aberto em outro programa, que o mantém travado para "
                           "leitura; enquanto ele o mantiver assim, a trava não pode ser tomada. Feche esse programa "
                           "ou escolha outra pasta.")
                .arg(path)),
      path_(path) {}

FolderLock::~FolderLock() {
  if (fd_ < 0) return;
  // Removed while still held, and only while the name is still this file's: whoever opens
  // it after this makes a new file.
  const QByteArray file = QFile::encodeName(name_);
  struct stat st {};
  if (::fstat(fd_, &st) == 0 && named(folder_, file, st)) ::unlinkat(folder_, file.constData(), 0);
  ::close(fd_);
  ::close(folder_);
}

namespace testing {

LockFailure::LockFailure(const QString& folder, int error) { injected().set(folder, error); }

LockFailure::~LockFailure() { injected().clear(); }

BeforeTakeover::BeforeTakeover(std::function<void()> pause) { takeoverPause() = std::move(pause); }

BeforeTakeover::~BeforeTakeover() { takeoverPause() = nullptr; }

}  // namespace testing

}  // namespace murav::files
