#include "platform/files/file_set.h"

#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace murav::files {

namespace {

// In the staging folder: the journal, and the folder the earlier files move aside into.
const QString kJournal = QStringLiteral(".placing");
const QString kEarlier = QStringLiteral(".earlier");

// The folder as the journal names it, so that two spellings of one folder compare equal.
QString canonical(const QString& folder) {
  const QFileInfo info(folder);
  const QString path = info.canonicalFilePath();
  return path.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : path;
}

// rename(2): one step on one file system, replacing what `to` named.
int move(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

// unlink(2), with its own reason: a file already gone is no failure.
int remove(const QString& path) {
  return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT ? 0 : errno;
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
  QString journal = canonical(folder_) + u'\n';
  for (Entry& e : entries_) {
    e.replaced = QFileInfo::exists(joinPath(staging_, e.name));
    journal += (e.replaced ? u'+' : u'-') + e.name + u'\n';
  }
  const QString earlier = joinPath(staging_, kEarlier);
  if (!QDir().mkpath(earlier)) throw Error(writeFailure(earlier, errno));
  saveFile(joinPath(staging_, kJournal), journal.toUtf8());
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
  QString failure;
  const QDir earlier(joinPath(staging, kEarlier));
  const QStringList aside = earlier.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // Each file back to where it was, the new one first: a new file that left the staging
  // folder is the one in its place, since its earlier file moved aside before it came. Run
  // again after a kill halfway, every move already made back is seen as made.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    const Entry& e = entries.at(i);
    const QString staged = joinPath(staging, e.name);
    const QString placed = joinPath(folder, e.name);
    if (e.replaced && !QFileInfo::exists(staged) && QFileInfo::exists(placed)) {
      if (const int error = move(placed, staged); error && failure.isEmpty()) failure = writeFailure(placed, error);
    }
    for (const QString& name : aside) {
      if (name.compare(e.name, Qt::CaseInsensitive) != 0) continue;
      const QString back = joinPath(folder, name);
      if (const int error = move(earlier.filePath(name), back); error && failure.isEmpty())
        failure = writeFailure(back, error);
    }
  }
  if (failure.isEmpty()) {
    const QString journal = joinPath(staging, kJournal);
    if (const int error = remove(journal)) failure = writeFailure(journal, error);
  }
  return failure;
}

bool FileSetPlacement::recover(const QString& staging, const QString& folder) {
  QFile journal(joinPath(staging, kJournal));
  if (!journal.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromUtf8(journal.readAll()).split(u'\n', Qt::SkipEmptyParts);
  journal.close();
  if (lines.isEmpty() || lines.first() != canonical(folder)) return false;
  QList<Entry> entries;
  for (qsizetype i = 1; i < lines.size(); ++i) entries.append({lines.at(i).mid(1), lines.at(i).startsWith(u'+')});
  if (const QString failure = undo(staging, folder, entries); !failure.isEmpty()) throw Error(failure);
  return true;
}

}  // namespace murav::files
