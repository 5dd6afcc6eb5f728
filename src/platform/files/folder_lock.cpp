#include "platform/files/folder_lock.h"

#include "platform/files/descriptors.h"
#include "platform/files/file_writing.h"
#include "platform/files/injected_failure.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murav::files {

namespace {

// The lock failure a test has asked for, if any.
detail::InjectedFailure& injected() {
  static detail::InjectedFailure failure;
  return failure;
}

using detail::Descriptor;

enum class Lock {
  Taken,
  Held,     // another open file has a lock that excludes this one
  None,     // the file system keeps no locks (a network folder without a lock service)
  Failed,   // the system's reason in `error`
};

// Locks the whole file for this open file alone, for writing (F_WRLCK: no other lock of any
// kind) or for reading (F_RDLCK: no write lock), whether the other open is in this process
// or another. A system without open-file record locks takes the whole-file lock of the same
// kind.
Lock lockWhole(int fd, short type, const QString& path, int& error) {
  error = injected().errorFor(path);
  if (!error) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Lock::Taken;
    error = errno;
    if (error == EINVAL) {
      if (::flock(fd, (type == F_WRLCK ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return Lock::Taken;
      error = errno;
      if (error == EWOULDBLOCK) return Lock::Held;
      if (error == EINVAL) return Lock::None;
    }
  }
  if (error == EAGAIN || error == EACCES) return Lock::Held;
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS ? Lock::None : Lock::Failed;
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
  for (int turn = 0; turn < 100; ++turn) {
    bool made = false;
    bool writable = true;
    int fd = ::openat(dir.get(), file.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      made = true;
      share(fd, dir.get());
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
      throw Error(openFailure(dir.get(), file, path, errno));
    }
    Descriptor opened(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw Error(writeFailure(path, errno));
    if (const QString why = notPlain(st); !why.isEmpty()) throw Error(refusal(path, why));
    int error = 0;
    switch (lockWhole(fd, writable ? F_WRLCK : F_RDLCK, path, error)) {
      case Lock::Held:
        return nullptr;
      case Lock::Failed:
        throw Error(writeFailure(path, error));
      case Lock::None:
        // As where there was never a lock: nothing is held and nothing is left.
        if (made && named(dir.get(), file, st)) ::unlinkat(dir.get(), file.constData(), 0);
        return std::unique_ptr<FolderLock>(new FolderLock(-1, name, -1));
      case Lock::Taken:
        break;
    }
    if (!named(dir.get(), file, st)) continue;
    if (writable) return std::unique_ptr<FolderLock>(new FolderLock(dir.release(), name, opened.release()));
    // A file this user may only read, whose holder was killed (a live one would have refused
    // the read lock). While the read lock is held nobody can take the file, so it is removed
    // here and the next turn makes this user's own.
    if (::unlinkat(dir.get(), file.constData(), 0) != 0 && errno != ENOENT) throw Error(writeFailure(path, errno));
  }
  return nullptr;
}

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

}  // namespace testing

}  // namespace murav::files
