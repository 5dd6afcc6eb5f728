#include "file_writing.h"

#include "platform/files/descriptors.h"
#include "platform/files/injected_failure.h"
#include "platform/files/paths.h"
#include "platform/process/process_state.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace murav::files {

namespace {

// The write failure a test has asked for, if any.
detail::InjectedFailure& injected() {
  static detail::InjectedFailure failure;
  return failure;
}

int injectedError(const QString& path) { return injected().errorFor(path); }

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Writes all of `bytes`, going on after a short write (the disk may take part of a block
// and refuse the rest); the errno of the failure, or 0.
int writeAll(int fd, QByteArrayView bytes, const QString& path) {
  if (bytes.isEmpty()) return 0;
  if (const int error = injectedError(path)) return error;
  const char* next = bytes.data();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, next, size_t(std::min<qsizetype>(left, qsizetype(1) << 30)));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;  // a regular file takes nothing only when there is no room
    next += n;
    left -= n;
  }
  return 0;
}

// Linux closes the descriptor even when close() is interrupted, so that is no failure.
int closeFile(int fd) { return ::close(fd) == 0 || errno == EINTR ? 0 : errno; }

// A file system that cannot force its data to disk (some network and virtual ones) says
// so; that is no failure of the write.
int syncFile(int fd) { return ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP ? 0 : errno; }

// The file a save replaces: through a symbolic link, the file it points to.
QString replacedFile(const QString& path) {
  const QFileInfo info(path);
  if (!info.isSymLink()) return path;
  const QString target = info.canonicalFilePath();
  return target.isEmpty() ? info.symLinkTarget() : target;
}

const QString kOurs = QStringLiteral(".murav-");

// This machine, as a temporary's name carries it: letters, digits, dots and dashes only.
const QString& machine() {
  static const QString name = [] {
    QString n = QSysInfo::machineHostName();
    for (QChar& c : n)
      if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'.' && c != u'-') c = u'_';
    return n.isEmpty() ? QStringLiteral("local") : n;
  }();
  return name;
}

// A new file beside `target` with a hidden name of its own: its descriptor and name, or
// the errno of the failure.
int createBeside(const QString& target, int& fd, QString& name) {
  const QFileInfo info(target);
  removeStaleTemporaries(info.path(), info.fileName());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryBeside(info.path(), info.fileName());
    fd = ::open(native(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    if (errno != EEXIST && errno != EINTR) return errno;
  }
  return EEXIST;
}

}  // namespace

QString temporaryBeside(const QString& folder, const QString& name) {
  return joinPath(folder, u'.' + name + kOurs + machine() + u'-' + QString::number(::getpid()) + u'-' +
                              QString::number(QRandomGenerator::global()->generate(), 16));
}

namespace {

// An entry named as temporaryBeside() names a temporary: whose it is.
struct Temporary {
  QString path;
  QString machine;
  qint64 process;
};

// The entries of `folder` named as temporaryBeside() names them, for a name that `ours`
// accepts, whatever machine or process made them.
QList<Temporary> temporariesIn(const QString& folder, const std::function<bool(QStringView)>& ours) {
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  QList<Temporary> found;
  for (const QString& entry : entries) {
    const qsizetype at = entry.lastIndexOf(kOurs);
    if (!entry.startsWith(u'.') || at < 1 || !ours(QStringView(entry).mid(1, at - 1))) continue;
    // "<machine>-<process>-<random>" after the marker, and nothing else; the machine's
    // name may have dashes of its own.
    const QStringList rest = entry.mid(at + kOurs.size()).split(u'-');
    if (rest.size() < 3) continue;
    bool numero = false, hex = false;
    const qint64 pid = rest.at(rest.size() - 2).toLongLong(&numero);
    rest.last().toULongLong(&hex, 16);
    const QString host = rest.mid(0, rest.size() - 2).join(u'-');
    if (!numero || !hex || host.isEmpty()) continue;
    found.append({dir.filePath(entry), host, pid});
  }
  return found;
}

// Those whose process of this machine has ended.
QStringList stale(const QString& folder, const std::function<bool(QStringView)>& ours) {
  QStringList found;
  for (const Temporary& t : temporariesIn(folder, ours))
    if (t.machine == machine() && !process::mayRun(t.process)) found << t.path;
  return found;
}

void removeStale(const QString& folder, const std::function<bool(QStringView)>& ours,
                 const std::function<bool(const QString&)>& keep = {}) {
  for (const QString& path : stale(folder, ours))
    if (!keep || !keep(path)) removeOwnEntry(path);
}

// Whose entries a removal takes: the effective user's alone, or, inside a folder this
// process made, whatever is there.
enum class Whose { Own, Any };

// Removes `name` in the open folder `at`, of the device `device`, as removeOwnEntry() does,
// but taking the entries `whose` says; with `expected`, only when the entry is still that one
// (device and inode).
bool removeAt(int at, const QByteArray& name, dev_t device, Whose whose, const struct stat* expected = nullptr) {
  struct stat seen {};
  if (::fstatat(at, name.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (whose == Whose::Own && seen.st_uid != ::geteuid()) return false;
  if (expected && (seen.st_dev != expected->st_dev || seen.st_ino != expected->st_ino)) return false;
  if (!S_ISDIR(seen.st_mode)) return ::unlinkat(at, name.constData(), 0) == 0 || errno == ENOENT;
  // Another file system mounted here is not ours to empty.
  if (seen.st_dev != device) return false;
  const int fd = ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  // The folder opened must be the one seen: not one put in its place between the two.
  struct stat opened {};
  bool all = ::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
  if (all)
    for (const QByteArray& inner : detail::namesIn(fd)) all = removeAt(fd, inner, device, whose) && all;
  ::close(fd);
  return all && (::unlinkat(at, name.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// removeAt() for the entry at `path`, on its folder's device.
bool removeEntry(const QString& path, Whose whose, const struct stat* expected = nullptr) {
  const QFileInfo info(path);
  const int at = ::open(native(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (at < 0) return errno == ENOENT;
  struct stat folder {};
  const bool removed =
      ::fstat(at, &folder) == 0 && removeAt(at, native(info.fileName()), folder.st_dev, whose, expected);
  ::close(at);
  return removed;
}

}  // namespace

QStringList temporaries(const QString& folder, const QString& name) {
  QStringList found;
  for (const Temporary& t : temporariesIn(folder, [&name](QStringView entry) { return entry == name; }))
    found << t.path;
  return found;
}

void removeStaleTemporaries(const QString& folder, const QString& name,
                            const std::function<bool(const QString&)>& keep) {
  removeStale(folder, [&name](QStringView entry) { return entry == name; }, keep);
}

void removeStaleTemporariesLike(const QString& folder, const QString& pattern) {
  const QRegularExpression like = QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
  removeStale(folder, [&like](QStringView entry) { return like.match(entry).hasMatch(); });
}

bool removeOwnEntry(const QString& path) { return removeEntry(path, Whose::Own); }

bool removeMadeFolder(const QString& path, const struct stat& made) {
  return S_ISDIR(made.st_mode) && made.st_uid == ::geteuid() && removeEntry(path, Whose::Any, &made);
}

TemporaryFolder::TemporaryFolder(const QString& name) {
  const QString base = QDir::tempPath();
  removeStaleTemporaries(base, name);
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && (error == EEXIST || error == EINTR); ++attempt) {
    const QString path = temporaryBeside(base, name);
    if (::mkdir(native(path).constData(), 0700) == 0) {
      path_ = path;
      return;
    }
    error = errno;
  }
  throw Error(QStringLiteral("Não foi possível criar uma pasta temporária em \"%1\": %2.").arg(base, systemReason(error)));
}

TemporaryFolder::~TemporaryFolder() { removeOwnEntry(path_); }

QString TemporaryFolder::filePath(const QString& name) const { return joinPath(path_, name); }

QString TemporaryFolder::subfolder(const QString& name) const {
  const QString path = filePath(name);
  if (!QDir().mkpath(path))
    throw Error(QStringLiteral("Não foi possível criar a pasta temporária \"%1\".").arg(path));
  return path;
}

QStringList staleTemporaries(const QString& folder, const QString& name) {
  return stale(folder, [&name](QStringView entry) { return entry == name; });
}

QString systemReason(int error) {
  switch (error) {
    case ENOSPC:
      return QStringLiteral("não há espaço livre no disco");
    case EDQUOT:
      return QStringLiteral("a cota de espaço em disco do usuário acabou");
    case EACCES:
    case EPERM:
      return QStringLiteral("não há permissão de acesso");
    case EROFS:
      return QStringLiteral("o disco só permite leitura");
    case EIO:
      return QStringLiteral("o disco falhou na leitura ou na gravação");
    case ENOENT:
      return QStringLiteral("a pasta ou o arquivo não existe");
    case ENOTDIR:
      return QStringLiteral("parte do caminho não é uma pasta");
    case EISDIR:
      return QStringLiteral("o caminho é de uma pasta");
    case EMFILE:
    case ENFILE:
      return QStringLiteral("há arquivos abertos demais");
    case EFBIG:
      return QStringLiteral("o arquivo passou do tamanho máximo");
    case ENAMETOOLONG:
      return QStringLiteral("o nome do arquivo é longo demais");
    case EBUSY:
    case ETXTBSY:
      return QStringLiteral("o arquivo está em uso");
    default:
      return qt_error_string(error);
  }
}

QString writeFailure(const QString& path, int error) {
  return QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2.").arg(path, systemReason(error));
}

SaveFile::SaveFile(const QString& path) : path_(path), target_((checkPath(path), replacedFile(path_))) {
  struct stat old {};
  const bool existed = ::stat(native(target_).constData(), &old) == 0;
  if (existed && S_ISDIR(old.st_mode)) throw Error(writeFailure(path_, EISDIR));
  if (const int error = createBeside(target_, fd_, temporary_)) throw Error(writeFailure(path_, error));
  // The old file's permissions go on the new one as it is put in place, not now: a writer
  // that opens the temporary file by name must still be able to write it when the old file
  // was read-only.
  if (existed) mode_ = int(old.st_mode & 07777);
  QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

SaveFile::~SaveFile() {
  if (fd_ < 0) return;
  closeFile(fd_);
  ::unlink(native(temporary_).constData());
}

bool SaveFile::flush() {
  if (fd_ < 0 && !error_) error_ = EBADF;
  if (!error_) error_ = writeAll(fd_, buffer_, temporary_);
  buffer_.clear();
  if (!error_) return true;
  setErrorString(writeFailure(path_, error_));
  return false;
}

qint64 SaveFile::writeData(const char* data, qint64 length) {
  constexpr qsizetype kBuffer = 64 * 1024;
  if (buffer_.size() + length > kBuffer && !flush()) return -1;
  if (length >= kBuffer) {
    buffer_ = QByteArray::fromRawData(data, length);
    return flush() ? length : -1;
  }
  buffer_.append(data, length);
  return error_ ? -1 : length;
}

bool SaveFile::seek(qint64 pos) {
  return flush() && ::lseek(fd_, off_t(pos), SEEK_SET) == off_t(pos) && QIODevice::seek(pos);
}

qint64 SaveFile::size() const {
  struct stat st {};
  const qint64 onDisk = fd_ >= 0 && ::fstat(fd_, &st) == 0 ? qint64(st.st_size) : 0;
  return std::max(onDisk, pos());
}

void SaveFile::commit() {
  if (fd_ < 0) throw Error(writeFailure(path_, error_ ? error_ : EBADF));
  int error = flush() ? 0 : error_;
  if (!error && mode_ >= 0 && ::fchmod(fd_, mode_t(mode_)) != 0) error = errno;
  if (!error) error = syncFile(fd_);
  const int closing = closeFile(fd_);
  fd_ = -1;
  if (!error) error = closing;
  if (!error && ::rename(native(temporary_).constData(), native(target_).constData()) != 0) error = errno;
  QIODevice::close();
  if (error) {
    ::unlink(native(temporary_).constData());
    throw Error(writeFailure(path_, error));
  }
}

void saveFile(const QString& path, QByteArrayView bytes) {
  SaveFile file(path);
  file.write(bytes.data(), bytes.size());
  file.commit();
}

OutputFile::OutputFile(const QString& path) : path_(path) {
  checkPath(path);
  fd_ = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) throw Error(writeFailure(path, errno));
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) closeFile(fd_);
}

void OutputFile::write(QByteArrayView bytes) {
  if (fd_ < 0) throw Error(writeFailure(path_, EBADF));
  if (const int error = writeAll(fd_, bytes, path_)) throw Error(writeFailure(path_, error));
}

void OutputFile::close() {
  if (fd_ < 0) return;
  const int error = closeFile(fd_);
  fd_ = -1;
  if (error) throw Error(writeFailure(path_, error));
}

namespace testing {

WriteFailure::WriteFailure(const QString& folder, int error) { injected().set(folder, error); }

WriteFailure::~WriteFailure() { injected().clear(); }

}  // namespace testing

}  // namespace murav::files
