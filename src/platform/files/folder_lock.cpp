#include "platform/files/folder_lock.h"

#include "platform/files/file_writing.h"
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

// Locks the whole file for this open file alone: another open of the same file, in this
// process or another, is refused until this one is closed. 1 taken, 0 held by another, -1
// the system's errno. A system without open-file record locks takes the whole-file lock of
// the same kind.
int lockExclusive(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return 1;
  if (errno == EAGAIN || errno == EACCES) return 0;
  if (errno != EINVAL) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 1;
  return errno == EWOULDBLOCK ? 0 : -1;
}

// Whether the open file is still the one the path names: a holder that let go removed it,
// and a new holder locks the file made after that.
bool stillNamed(int fd, const QByteArray& path) {
  struct stat open {}, named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::tryLock(const QString& folder, const QString& name) {
  const QString path = joinPath(folder, name);
  const QByteArray native = QFile::encodeName(path);
  // Another holder may let go and remove the file between the open and the lock, again and
  // again only in theory; after that many turns the lock counts as held.
  for (int turn = 0; turn < 100; ++turn) {
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EINTR) continue;
      throw Error(writeFailure(path, errno));
    }
    // Every user who shares the folder must be able to open the file to lock it: one made
    // under its maker's file mode (which lets others only read it) would refuse another
    // user's run, for good once its holder was killed. Only the file's owner can widen it,
    // and the holder that made the file did.
    ::fchmod(fd, 0666);
    const int taken = lockExclusive(fd);
    const int error = errno;
    if (taken == 1 && stillNamed(fd, native)) return std::unique_ptr<FolderLock>(new FolderLock(path, fd));
    ::close(fd);
    if (taken == 0) return nullptr;
    if (taken < 0) throw Error(writeFailure(path, error));
  }
  return nullptr;
}

FolderLock::~FolderLock() {
  // Removed while still held: whoever opens it after this makes a new file.
  ::unlink(QFile::encodeName(path_).constData());
  ::close(fd_);
}

}  // namespace murav::files
