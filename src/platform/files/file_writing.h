#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <sys/stat.h>

// Every file the program writes goes through here, so that a failure is never silent: a
// full disk, a missing folder or a refused permission raises murav::Error with a message
// that names the file and says why in the person's words.
//
// Every write to the system is checked, the last one too: a buffer emptied only when the
// file is closed, with nobody looking at the result, is how a small file ends up empty
// with no error at all.
namespace murav::files {

// Why the system refused a file operation, as a short phrase: our own words for the
// reasons a person can do something about (a full disk, a missing folder, no permission,
// ...), the system's own text for any other. `error` is an errno value.
QString systemReason(int error);

// "Não foi possível gravar o arquivo "<path>": <the reason>."
QString writeFailure(const QString& path, int error);

// The hidden name of a new temporary entry of this process beside `name` in `folder`
// (".<name>.murav-<machine>-<process>-<random>"): the name says whose it is, so that a
// later save of the same name can tell a temporary that a crash, a kill or a power cut left
// behind from one still being written.
QString temporaryBeside(const QString& folder, const QString& name);

// Every temporary beside `name` in `folder` (files or folders, as paths), whatever machine
// or process made it and whether or not that process still runs.
QStringList temporaries(const QString& folder, const QString& name);
// The temporaries beside `name` in `folder` that a process of this machine left when it
// ended without removing them (as paths).
QStringList staleTemporaries(const QString& folder, const QString& name);
// Removes the temporaries beside `name` in `folder` that a process of this machine left when
// it ended without removing them, as removeOwnEntry() removes: entries of a process still
// running, of another machine, of another program or of another user stay, and so do those
// `keep` accepts (by path). Never raises.
void removeStaleTemporaries(const QString& folder, const QString& name,
                            const std::function<bool(const QString&)>& keep = {});
// The same for every name that the file-name pattern `pattern` matches ("*" for any
// characters): for files whose names change from one save to the next (a name with the
// time in it).
void removeStaleTemporariesLike(const QString& folder, const QString& pattern);

// Removes the entry at `path` (a file, a link, or a folder with all it holds) when it is the
// effective user's, following no link: in a folder others can write, another user's entry
// stays, and so does one swapped for a link, what another user put inside and another file
// system mounted inside. False when something stayed.
bool removeOwnEntry(const QString& path);
// Removes the folder at `path` that this process made, `made` its stat as made, with all it
// holds whoever owns what was put in it (files it moved there from elsewhere are its to
// remove), following no link and never into another file system mounted inside; nothing
// when what has that name now is not that folder. False when something stayed.
bool removeMadeFolder(const QString& path, const struct stat& made);

// A working folder of this process in the system's temporary folder (TMPDIR), named as
// temporaryBeside() names a temporary: made when constructed, after what ended processes
// left under the same name is removed; removed with all it holds when destroyed. So a
// process that is killed leaves its folder only until the next one of that name.
class TemporaryFolder {
 public:
  // Raises murav::Error when the folder cannot be made.
  explicit TemporaryFolder(const QString& name);
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const QString& path() const { return path_; }
  // `name` inside the folder.
  QString filePath(const QString& name) const;
  // `name` inside the folder, made as a folder (with its parents) when missing; raises
  // murav::Error when it cannot be made.
  QString subfolder(const QString& name) const;

 private:
  QString path_;
};

// A file that replaces the one at `path` in one step, for a writer that takes a device
// (a PDF written page by page): the bytes go beside it under a hidden temporary name, and
// commit() forces them to disk and only then renames them over it. Whatever fails, and
// when commit() is never reached, the old file stays as it was (or there stays no file,
// when there was none) and nothing is left beside it; what a process that ended mid-save
// left beside it is removed by the next save of the same file. A path with a control
// character or a broken UTF-16 pair is refused (checkPath) before anything is written. The new file keeps the old one's
// permissions; through a symbolic link, the file it points to is replaced. The name is
// taken as given: a caller whose file name the program fixes finds the file's own spelling
// first (files::resolve), so a name chosen by a person never replaces a file of another
// spelling.
//
// A writer that opens its file by name (a library given a file name) writes to
// temporaryPath() instead of through the device, and then calls commit() all the same.
class SaveFile : public QIODevice {
 public:
  // Opened for writing; raises when the temporary file cannot be created.
  explicit SaveFile(const QString& path);
  ~SaveFile() override;

  // Raises, keeping the old file, when this or any earlier write failed.
  void commit();

  // The file commit() puts in place.
  const QString& path() const { return path_; }
  // The hidden file beside it that holds the new bytes until commit().
  const QString& temporaryPath() const { return temporary_; }

  bool seek(qint64 pos) override;
  qint64 size() const override;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 length) override;

 private:
  QString path_;
  QString target_;
  QString temporary_;
  int fd_ = -1;
  int error_ = 0;      // of the first failed write
  int mode_ = -1;      // the replaced file's permissions, when there was one
  QByteArray buffer_;  // small writes (a PDF writer's) gathered into one
  bool flush();
};

// Replaces the file at `path` by `bytes` in one step, as SaveFile does.
void saveFile(const QString& path, QByteArrayView bytes);

// A file written from start to end as its parts become ready (a court file streamed from
// the database): created empty at once, or emptied when it exists. What was written stays
// when a later write fails.
class OutputFile {
 public:
  explicit OutputFile(const QString& path);
  // Closes the file; a failure then goes unheard, so call close() to hear of it.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void write(QByteArrayView bytes);
  // Closing may still fail (a network folder reports a full disk here).
  void close();
  const QString& path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

namespace testing {

// While it lives, every write of the writers above into a file under `folder` fails
// with `error` (an errno value), as on a full disk: the way for a test to show what a
// failing disk does without needing one. One at a time.
class WriteFailure {
 public:
  WriteFailure(const QString& folder, int error);
  ~WriteFailure();
  WriteFailure(const WriteFailure&) = delete;
  WriteFailure& operator=(const WriteFailure&) = delete;
};

}  // namespace testing

}  // namespace murav::files
