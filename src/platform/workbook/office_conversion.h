#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The office suite (LibreOffice) run headless, for what no library on this system does:
// reading and writing the old binary ".xls" format, and reading a workbook back as text.
namespace murav::files {
class TemporaryFolder;
}

namespace murav::workbook {

// The suite's program found on the search path ("soffice", then "libreoffice"), or empty.
QString officeProgram();
// The name a person installs to have it, for messages that say what is missing.
QString officePackageName();

// The filters the program converts with.
QString binaryFilter();  // the binary ".xls" (Excel 97)
QString ooxmlFilter();   // Office Open XML (".xlsx")

// The suite as one piece of work uses it: one profile folder of its own, made at the first
// call and reused by every later call, so that the suite's start-up cost is paid once and
// a suite open on the desktop does not get in the way. One call converts many files, but
// not too many: the suite has been seen to stop, without a word, part way through one call
// of some hundreds of files. Each call runs the suite in a session of its own, with its own
// TMPDIR in the session's folder, and ends with nothing of the suite left running: whatever
// it started is ended and reaped when the call is done, cancelled, out of time or left by an
// exception, and within seconds when this process is killed. The suite of a killed run
// that is still at work is ended by the next session, before that run's folder is removed.
// The suite binds a socket in the system's temporary folder (never in TMPDIR), and removes
// it only when it ends by itself: a suite that a session or the next one ends leaves none
// there. The waiting lets the cancel check run every tenth of a second and never spins.
class OfficeSession {
 public:
  // The most files handed to the suite in one call.
  static constexpr qsizetype kFilesPerCall = 100;
  // How far a conversion is: `converted` of `total` files done.
  using Progress = std::function<void(qsizetype converted, qsizetype total)>;

  // `cancelled` is asked while the suite works; when it answers true the suite is ended
  // and convert() returns nothing. `filesPerCall` is the most files of one call.
  explicit OfficeSession(std::function<bool()> cancelled = {}, qsizetype filesPerCall = kFilesPerCall);
  ~OfficeSession();
  OfficeSession(const OfficeSession&) = delete;
  OfficeSession& operator=(const OfficeSession&) = delete;

  // Converts every file of `sources` with the suite's filter (`"xlsx"`, binaryFilter(), a
  // "csv:..." filter) into `outputFolder` (made when missing), in calls of at most
  // `filesPerCall` files that the command line can hold. After each call every file it was
  // given is looked for; the files a call left unconverted are handed over again together
  // while the calls convert some of them, and one at a time after a call that converted
  // none. Returns, for each source in order, the file written for it (the source's base name
  // with the filter's extension), or an empty list when cancelled. A source the suite did
  // not convert in a call of its own raises murav::Error naming `names[i]` (the source's path
  // when `names` is empty) and saying, in Portuguese, what the suite answered. `progress` is
  // told how far the work is as the suite goes, never backwards.
  QStringList convert(const QStringList& sources, const QString& filter, const QString& outputFolder,
                      const QStringList& names = {}, const Progress& progress = {});
  bool wasCancelled() const { return cancelled_; }

 private:
  // One call of the suite; `started` is told each time the suite begins another file.
  QString runOnce(const QStringList& sources, const QString& filter, const QString& outputFolder,
                  const std::function<void(qsizetype)>& started = {});
  std::function<bool()> isCancelled_;
  qsizetype filesPerCall_;
  std::unique_ptr<files::TemporaryFolder> folder_;  // the suite's profile and temporary files
  bool cancelled_ = false;
};

// What the suite printed when it failed, told to a person: the known failures in our
// words, anything else as the suite said it, without what it prints on every run (its
// note that Java is missing, the line announcing each file).
QString officeFailureReason(const QString& output);

// Converts `source` in a session of its own and returns the path of the file written (for
// a filter that writes one file per sheet, the first; see convertedFiles). Raises
// murav::Error saying what failed.
QString convertWithOffice(const QString& source, const QString& filter, const QString& outputFolder);

// Every file of `outputFolder`, sorted by name: what a conversion wrote.
QStringList convertedFiles(const QString& outputFolder);

// The filter that writes every sheet as a UTF-8 CSV file of its own, "<name>-<sheet>.csv",
// comma-separated, texts quoted as needed, each cell as the spreadsheet shows it (a date
// in its date format).
QString csvEverySheetFilter();

}  // namespace murav::workbook
