#include "platform/files/file_set.h"

#include "platform/files/descriptors.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/process/process_state.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace murav::files {

namespace {

// In the staging folder: the journal, and the folder the earlier files move aside into.
const QString kJournal = QStringLiteral(".placing");
const QString kEarlier = QStringLiteral(".earlier");

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// The folder's own name, whatever path reached it.
QString ownName(const QString& folder) {
  const QFileInfo info(folder);
  const QString path = info.canonicalFilePath();
  return QFileInfo(path.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : path).fileName();
}

bool same(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether `path` is the entry `st` describes.
bool is(const QString& path, const struct stat& st) {
  struct stat other {};
  return ::stat(native(path).constData(), &other) == 0 && same(other, st);
}

// rename(2): one step on one file system, replacing what `to` named.
int move(const QString& from, const QString& to) {
  return std::rename(native(from).constData(), native(to).constData()) == 0 ? 0 : errno;
}

// renameat(2) of `from` in the open folder `fromFolder` to `to` in `toFolder`.
int moveAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
  return ::renameat(fromFolder, from.constData(), toFolder, to.constData()) == 0 ? 0 : errno;
}

// Whether the open folder `folder` has an entry `name` (a link counts as one).
bool holds(int folder, const QByteArray& name) {
  struct stat st {};
  return ::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// unlink(2), with its own reason: a file already gone is no failure.
int remove(const QString& path) { return ::unlink(native(path).constData()) == 0 || errno == ENOENT ? 0 : errno; }

// What the journal says before its files.
struct Header {
  dev_t device = 0;
  ino_t inode = 0;
  QString name;        // the folder's own name
  QByteArray staging;  // where the staging folder is: "beside" the folder, "inside" it
  QString machine;
  qint64 process = 0;
  QByteArray start;
  bool named = false;  // the journal names a folder
};

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

Header header(const QList<QByteArray>& lines) {
  Header h;
  for (const QByteArray& line : lines) {
    const QList<QByteArray> w = line.split(' ');
    if (w.first() == "folder" && w.size() == 4) {
      h.device = dev_t(w.at(1).toULongLong());
      h.inode = ino_t(w.at(2).toULongLong());
      h.name = decoded(w.at(3));
      h.named = true;
    } else if (w.first() == "staging" && w.size() == 2) {
      h.staging = w.at(1);
    } else if (w.first() == "machine" && w.size() == 2) {
      h.machine = decoded(w.at(1));
    } else if (w.first() == "process" && w.size() >= 2) {
      h.process = w.at(1).toLongLong();
      h.start = w.value(2);
    }
  }
  return h;
}

// Whether the journal `h` in `staging` is of `folder`.
bool isTheFolder(const Header& h, const QString& staging, const QString& folder) {
  struct stat f {};
  if (!h.named || ::stat(native(folder).constData(), &f) != 0) return false;
  if (f.st_dev == h.device && f.st_ino == h.inode) return true;
  const QString up = joinPath(staging, QStringLiteral(".."));
  if (h.staging == "inside") return is(up, f);
  struct stat parent {};
  return h.staging == "beside" && ::stat(native(joinPath(folder, QStringLiteral(".."))).constData(), &parent) == 0 &&
         is(up, parent) && ownName(folder) == h.name;
}

// The journal's age in seconds by the clock that stamps the folder's files: its time against
// that of a file made beside it now, both stamped by the file server on a network folder,
// whatever either machine's clock says; by this machine's clock where nothing can be made.
qint64 age(const QString& staging, const struct stat& journal) {
  qint64 now = ::time(nullptr);
  const QByteArray probe = native(joinPath(
      staging, QStringLiteral(".clock-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 16)));
  const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    struct stat st {};
    if (::write(fd, "\n", 1) == 1 && ::fstat(fd, &st) == 0) now = st.st_mtime;
    ::close(fd);
    ::unlink(probe.constData());
  }
  return now - qint64(journal.st_mtime);
}

}  // namespace

FileSetPlacement::FileSetPlacement(QString staging, QString folder, QStringList names)
    : staging_(std::move(staging)), folder_(std::move(folder)) {
  for (const QString& name : names) entries_.append({name, false});
}

FileSetPlacement::~FileSetPlacement() {
  if (open_) undo(staging_, folder_, entries_);
}

void FileSetPlacement::place() {
  begin();
  try {
    while (step()) {
    }
    commit();
  } catch (...) {
    // What cannot be undone now stays in the journal for the next placing into the folder.
    open_ = false;
    undo(staging_, folder_, entries_);
    throw;
  }
}

void FileSetPlacement::begin() {
  const QString earlier = joinPath(staging_, kEarlier);
  if (!QDir().mkpath(earlier)) throw Error(writeFailure(earlier, errno));
  struct stat folder {}, parent {};
  if (::stat(native(folder_).constData(), &folder) != 0) throw Error(writeFailure(folder_, errno));
  const QString up = joinPath(staging_, QStringLiteral(".."));
  const bool beside = ::stat(native(joinPath(folder_, QStringLiteral(".."))).constData(), &parent) == 0 && is(up, parent);
  const char* place = is(up, folder) ? "inside" : beside ? "beside" : "apart";
  QByteArray journal = "murav-placing\nfolder " + QByteArray::number(quint64(folder.st_dev)) + ' ' +
                       QByteArray::number(quint64(folder.st_ino)) + ' ' + encoded(ownName(folder_)) + "\nstaging " +
                       place + "\nmachine " + encoded(QSysInfo::machineHostName()) + "\nprocess " +
                       QByteArray::number(::getpid()) + ' ' + process::startOf() + '\n';
  for (Entry& e : entries_) {
    e.replaced = QFileInfo::exists(joinPath(staging_, e.name));
    journal += (e.replaced ? '+' : '-') + e.name.toUtf8() + '\n';
  }
  saveFile(joinPath(staging_, kJournal), journal);
  next_ = 0;
  open_ = true;
}

bool FileSetPlacement::step() {
  if (!open_ || next_ >= entries_.size()) return false;
  const Entry& e = entries_.at(next_);
  const QString before = findEntry(folder_, e.name);
  if (QFileInfo::exists(before) || QFileInfo(before).isSymLink()) {
    if (const int error = move(before, joinPath(joinPath(staging_, kEarlier), QFileInfo(before).fileName())))
      throw Error(writeFailure(before, error));
  }
  if (e.replaced) {
    const QString place = joinPath(folder_, e.name);
    if (const int error = move(joinPath(staging_, e.name), place)) throw Error(writeFailure(place, error));
  }
  ++next_;
  return true;
}

void FileSetPlacement::commit() {
  const QString journal = joinPath(staging_, kJournal);
  if (const int error = remove(journal)) throw Error(writeFailure(journal, error));
  open_ = false;
}

bool FileSetPlacement::pending(const QString& staging) { return QFileInfo::exists(joinPath(staging, kJournal)); }

QString FileSetPlacement::undo(const QString& staging, const QString& folder, const QList<Entry>& entries) {
  // The files move between the folder and the staging folder by their open descriptors, the
  // staging folder and its earlier files' folder opened without following a link: one of
  // them put in place by a link (where others write) moves nothing anywhere else.
  const detail::Descriptor there(::open(native(staging).constData(), kFolder | O_NOFOLLOW));
  if (there.get() < 0) return writeFailure(staging, errno);
  const detail::Descriptor earlier(::openat(there.get(), native(kEarlier).constData(), kFolder | O_NOFOLLOW));
  if (earlier.get() < 0) return writeFailure(joinPath(staging, kEarlier), errno);
  const detail::Descriptor here(::open(native(folder).constData(), kFolder));
  if (here.get() < 0) return writeFailure(folder, errno);
  const QList<QByteArray> names = detail::namesIn(earlier.get());
  QString failure;
  // Each file back to where it was, the new one first: a new file that left the staging
  // folder is the one in its place, since its earlier file moved aside before it came. Run
  // again after a kill halfway, every move already made back is seen as made.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    const Entry& e = entries.at(i);
    const QByteArray name = native(e.name);
    if (e.replaced && !holds(there.get(), name) && holds(here.get(), name)) {
      if (const int error = moveAt(here.get(), name, there.get(), name); error && failure.isEmpty())
        failure = writeFailure(joinPath(folder, e.name), error);
    }
    for (const QByteArray& earlierName : names) {
      const QString spelled = QFile::decodeName(earlierName);
      if (spelled.compare(e.name, Qt::CaseInsensitive) != 0) continue;
      if (const int error = moveAt(earlier.get(), earlierName, here.get(), earlierName); error && failure.isEmpty())
        failure = writeFailure(joinPath(folder, spelled), error);
    }
  }
  if (failure.isEmpty() && ::unlinkat(there.get(), native(kJournal).constData(), 0) != 0 && errno != ENOENT)
    failure = writeFailure(joinPath(staging, kJournal), errno);
  return failure;
}

FileSetPlacement::Recovery FileSetPlacement::recover(const QString& staging, const QString& folder, bool locked) {
  // A folder, never a link put in its place: what it holds decides what moves into the folder.
  struct stat st {};
  if (::lstat(native(staging).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  QFile journal;
  const int fd = ::open(native(joinPath(staging, kJournal)).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || ::fstat(fd, &st) != 0 || !journal.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    if (fd >= 0) ::close(fd);
    return {};
  }
  const QList<QByteArray> lines = journal.readAll().split('\n');
  journal.close();
  const Header h = header(lines);
  if (!isTheFolder(h, staging, folder)) return {};
  Recovery found{Recovery::Running, h.machine};
  if (h.machine != QSysInfo::machineHostName()) {
    if (age(staging, st) < kOtherMachineSeconds) return found;
  } else if (!locked && !(h.process == ::getpid() && h.start == process::startOf()) &&
             process::mayRun(h.process, h.start)) {
    return found;
  }
  QList<Entry> entries;
  for (const QByteArray& line : lines) {
    if (!line.startsWith('+') && !line.startsWith('-')) continue;
    const QString name = QString::fromUtf8(line.mid(1));
    // Every file of a set this program places is named in the folder itself; a journal that
    // names one elsewhere was made by no placing of it.
    if (name.isEmpty() || name.contains(u'/') || name == u"." || name == u"..") return {};
    entries.append({name, line.startsWith('+')});
  }
  if (const QString failure = undo(staging, folder, entries); !failure.isEmpty()) throw Error(failure);
  found.state = Recovery::Undone;
  return found;
}

}  // namespace murav::files
