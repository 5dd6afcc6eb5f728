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

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Whether the user `user` is a member of the group `group`, by the user database.
bool member(uid_t user, gid_t group) {
  passwd account {};
  passwd* found = nullptr;
  std::vector<char> text(16384);
  if (::getpwuid_r(user, &account, text.data(), text.size(), &found) != 0 || !found) return false;
  if (account.pw_gid == group) return true;
  std::vector<gid_t> groups(32);
  int count = int(groups.size());
  while (::getgrouplist(account.pw_name, account.pw_gid, groups.data(), &count) < 0) {
    if (count <= int(groups.size())) return false;
    groups.resize(size_t(count));
  }
  return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
}

// Whether the user `user` may write the open folder `fd` (`folder` its stat) themselves,
// moving and removing what others put there: the administrator and the folder's owner (who
// may change its mode) always, a member of its group where the group may write it, anybody
// where others may; the person running this also where the system lets this process write
// it (an access list may). In a folder with the sticky bit (as /tmp), writing it lets one
// move or remove one's own entries only, never the person's: there nobody else counts.
bool mayWrite(uid_t user, int fd, const struct stat& folder) {
  if (user == 0 || user == folder.st_uid) return true;
  if (user == ::geteuid() && ::faccessat(fd, ".", W_OK, AT_EACCESS) == 0) return true;
  if (folder.st_mode & S_ISVTX) return false;
  return (folder.st_mode & S_IWOTH) || ((folder.st_mode & S_IWGRP) && member(user, folder.st_gid));
}

// The write permissions of `entry` that open it to people beyond those who may write
// `folder`: to others where they may not write the folder, to a group where that is not the
// folder's group with the right to write it; in a folder with the sticky bit, where those who
// may write it change only their own entries, to anybody but its owner.
mode_t beyondWriters(const struct stat& entry, const struct stat& folder) {
  if (folder.st_mode & S_ISVTX) return entry.st_mode & (S_IWGRP | S_IWOTH);
  if (folder.st_mode & S_IWOTH) return 0;
  mode_t beyond = S_IWOTH;
  if (!(folder.st_mode & S_IWGRP) || entry.st_gid != folder.st_gid) beyond |= S_IWGRP;
  return entry.st_mode & beyond;
}

// Whether what a dead run left (its staging folder, its journal, its earlier files' folder)
// may be acted on for `folder`: only as far as whoever made it could act on the folder
// themselves. Its owner may write the open folder `fd` (`folder` its stat), and nobody else
// could have changed it since.
bool trusted(const struct stat& entry, int fd, const struct stat& folder) {
  return mayWrite(entry.st_uid, fd, folder) && !beyondWriters(entry, folder);
}

// The open entry `fd` of this placing made writable by nobody beyond those who may write
// `folder`, so that recover() trusts it. A file system that keeps no modes of its own (a
// network folder) may refuse; the entry is then as trusted as its mount makes it.
void narrow(int fd, const struct stat& folder) {
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return;
  if (const mode_t beyond = beyondWriters(st, folder)) ::fchmod(fd, (st.st_mode & 07777) & ~beyond);
}

// The permissions the person's file mode (umask) gives a new folder.
mode_t newFolderMode() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return mode_t(0777 & ~mask);
      }
  return 0755;
}

// Makes the folder `name` in the open folder `at`, for a placing into `folder`: as the
// person's file mode makes a folder, but writable by nobody beyond those who may write
// `folder`, from the moment it exists (made closed to all but its owner, then opened as far
// as that). Its stat in `made`; the errno of a failure, or 0.
int makeFolderIn(int at, const QByteArray& name, const struct stat& folder, struct stat& made) {
  if (::mkdirat(at, name.constData(), 0700) != 0) return errno;
  const detail::Descriptor fd(::openat(at, name.constData(), kFolder | O_NOFOLLOW));
  if (fd.get() < 0 || ::fstat(fd.get(), &made) != 0) return errno;
  // The set-group bit a shared parent hands on stays: what is made inside goes to its group.
  struct stat wanted = made;
  wanted.st_mode = (made.st_mode & ~mode_t(0777)) | newFolderMode();
  const mode_t mode = (wanted.st_mode & 07777) & ~beyondWriters(wanted, folder);
  if (mode != (made.st_mode & 07777) && ::fchmod(fd.get(), mode) == 0) ::fstat(fd.get(), &made);
  return 0;
}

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

// Whether the journal `h` of the open staging folder `staging` is of the open folder
// `folder` (`st` its stat, `path` the path that reached it). On the device the journal names,
// only the folder of its inode is: another one there is another folder, made under the same
// name after the journal's was renamed away. Where the device is no longer the journal's (a
// remount numbered it anew), the folder is the one the staging folder is in, or the one of
// the journal's name beside it.
bool isTheFolder(const Header& h, int staging, int folder, const struct stat& st, const QString& path) {
  if (!h.named) return false;
  if (st.st_dev == h.device) return st.st_ino == h.inode;
  struct stat up {};
  if (::fstatat(staging, "..", &up, 0) != 0) return false;
  if (h.staging == "inside") return same(up, st);
  struct stat parent {};
  return h.staging == "beside" && ::fstatat(folder, "..", &parent, 0) == 0 && same(up, parent) &&
         ownName(path) == h.name;
}

// The journal's age in seconds by the clock that stamps the folder's files: its time against
// that of a file made beside it now, both stamped by the file server on a network folder,
// whatever either machine's clock says; by this machine's clock where nothing can be made.
qint64 age(int staging, const struct stat& journal) {
  qint64 now = ::time(nullptr);
  const QByteArray probe =
      QStringLiteral(".clock-%1-%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 0, 16).toLatin1();
  const int fd = ::openat(staging, probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) {
    struct stat st {};
    if (::write(fd, "\n", 1) == 1 && ::fstat(fd, &st) == 0) now = st.st_mtime;
    ::close(fd);
    ::unlinkat(staging, probe.constData(), 0);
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
  struct stat folder {}, parent {};
  if (::stat(native(folder_).constData(), &folder) != 0) throw Error(writeFailure(folder_, errno));
  // What a later run trusts of this placing, should it have to undo it, is writable by nobody
  // beyond those who may write the folder, whatever the file mode made it.
  const detail::Descriptor there(::open(native(staging_).constData(), kFolder | O_NOFOLLOW));
  if (there.get() < 0) throw Error(writeFailure(staging_, errno));
  struct stat made {};
  if (const int error = makeFolderIn(there.get(), native(kEarlier), folder, made); error && error != EEXIST)
    throw Error(writeFailure(earlier, error));
  const detail::Descriptor aside(::openat(there.get(), native(kEarlier).constData(), kFolder | O_NOFOLLOW));
  if (aside.get() < 0) throw Error(writeFailure(earlier, errno));
  narrow(there.get(), folder);
  narrow(aside.get(), folder);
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
  const detail::Descriptor written(
      ::openat(there.get(), native(kJournal).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  narrow(written.get(), folder);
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

int FileSetPlacement::makeStaging(const QString& staging, const QString& folder, struct stat& made) {
  const QFileInfo info(staging);
  const detail::Descriptor at(::open(native(info.path()).constData(), kFolder));
  if (at.get() < 0) return errno;
  struct stat place {};
  if (::stat(native(folder).constData(), &place) != 0) return errno;
  return makeFolderIn(at.get(), native(info.fileName()), place, made);
}

bool FileSetPlacement::pending(const QString& staging) { return QFileInfo::exists(joinPath(staging, kJournal)); }

QString FileSetPlacement::undo(const QString& staging, const QString& folder, const QList<Entry>& entries) {
  // The staging folder and its earlier files' folder opened without following a link: one of
  // them put in place by a link (where others write) moves nothing anywhere else.
  const detail::Descriptor there(::open(native(staging).constData(), kFolder | O_NOFOLLOW));
  if (there.get() < 0) return writeFailure(staging, errno);
  const detail::Descriptor earlier(::openat(there.get(), native(kEarlier).constData(), kFolder | O_NOFOLLOW));
  if (earlier.get() < 0) return writeFailure(joinPath(staging, kEarlier), errno);
  const detail::Descriptor here(::open(native(folder).constData(), kFolder));
  if (here.get() < 0) return writeFailure(folder, errno);
  return undo(there.get(), earlier.get(), here.get(), staging, folder, entries);
}

QString FileSetPlacement::undo(int there, int earlier, int here, const QString& staging, const QString& folder,
                               const QList<Entry>& entries) {
  // The files move between the folder and the staging folder by their open descriptors.
  const QList<QByteArray> names = detail::namesIn(earlier);
  QString failure;
  // Each file back to where it was, the new one first: a new file that left the staging
  // folder is the one in its place, since its earlier file moved aside before it came. Run
  // again after a kill halfway, every move already made back is seen as made.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    const Entry& e = entries.at(i);
    const QByteArray name = native(e.name);
    if (e.replaced && !holds(there, name) && holds(here, name)) {
      if (const int error = moveAt(here, name, there, name); error && failure.isEmpty())
        failure = writeFailure(joinPath(folder, e.name), error);
    }
    for (const QByteArray& earlierName : names) {
      const QString spelled = QFile::decodeName(earlierName);
      if (spelled.compare(e.name, Qt::CaseInsensitive) != 0) continue;
      if (const int error = moveAt(earlier, earlierName, here, earlierName); error && failure.isEmpty())
        failure = writeFailure(joinPath(folder, spelled), error);
    }
  }
  if (failure.isEmpty() && ::unlinkat(there, native(kJournal).constData(), 0) != 0 && errno != ENOENT)
    failure = writeFailure(joinPath(staging, kJournal), errno);
  return failure;
}

FileSetPlacement::Recovery FileSetPlacement::recover(const QString& staging, const QString& folder, bool locked) {
  // What decides what moves is opened without following a link and judged by what was opened,
  // and the files then move through those same descriptors: nothing put in place of one
  // between the check and the moves is acted on.
  const detail::Descriptor there(::open(native(staging).constData(), kFolder | O_NOFOLLOW));
  const detail::Descriptor here(::open(native(folder).constData(), kFolder));
  if (there.get() < 0 || here.get() < 0) return {};
  const detail::Descriptor journal(
      ::openat(there.get(), native(kJournal).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat place {}, st {}, written {};
  if (journal.get() < 0 || ::fstat(here.get(), &place) != 0 || ::fstat(there.get(), &st) != 0 ||
      ::fstat(journal.get(), &written) != 0 || !S_ISREG(written.st_mode))
    return {};
  // Where others write the folder's parent, anyone may make a folder under a run's name, with
  // a journal that names this folder: what someone who may not write the folder made, or
  // what anyone else could have changed since, is no placing of this folder. Nothing moves
  // between it and the folder, and it stops nothing.
  if (!trusted(st, here.get(), place) || !trusted(written, here.get(), place)) return {};
  const detail::Descriptor earlier(::openat(there.get(), native(kEarlier).constData(), kFolder | O_NOFOLLOW));
  const int unopened = earlier.get() < 0 ? errno : 0;
  struct stat aside {};
  if (!unopened && (::fstat(earlier.get(), &aside) != 0 || !trusted(aside, here.get(), place))) return {};
  QFile text;
  if (!text.open(journal.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
  const QList<QByteArray> lines = text.readAll().split('\n');
  text.close();
  const Header h = header(lines);
  if (!isTheFolder(h, there.get(), here.get(), place, folder)) return {};
  Recovery found{Recovery::Running, h.machine};
  if (h.machine != QSysInfo::machineHostName()) {
    if (age(there.get(), written) < kOtherMachineSeconds) return found;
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
  if (unopened) throw Error(writeFailure(joinPath(staging, kEarlier), unopened));
  if (const QString failure = undo(there.get(), earlier.get(), here.get(), staging, folder, entries);
      !failure.isEmpty())
    throw Error(failure);
  found.state = Recovery::Undone;
  return found;
}

}  // namespace murav::files
