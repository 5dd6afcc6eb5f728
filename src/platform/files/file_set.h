#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace murav::files {

// A set of files written in a staging folder and put in place in their folder as one: the
// folder ends holding the set it held before or the whole new one, never a mix, however the
// placing ends. The staging folder must be on the folder's file system.
//
// Before the first file moves, the staging folder gets a journal that names the folder and
// the set. Then, file by file, the earlier file of the name (in whatever letter case it is
// spelled) moves aside into the staging folder, and the new one, when the set has it, moves
// into its place. Removing the journal is the step that makes the new set the folder's; the
// earlier files go with the staging folder, which the caller removes. Until then every move
// can be undone: in this process when a move fails (or the placing is left unfinished), and,
// after a process was killed halfway, by recover() in the next one that places into the
// folder.
class FileSetPlacement {
 public:
  // `names`: every file of the set. Those in `staging` replace their earlier ones; for the
  // others the earlier file is removed.
  FileSetPlacement(QString staging, QString folder, QStringList names);
  // A placing begun and not committed is undone.
  ~FileSetPlacement();
  FileSetPlacement(const FileSetPlacement&) = delete;
  FileSetPlacement& operator=(const FileSetPlacement&) = delete;

  // The whole placing: begin(), every step(), commit(). When a step fails, the earlier set
  // is put back before the failure (murav::Error) is raised.
  void place();

  // The placing in its steps, for a caller that does something between them.
  void begin();
  // Moves the next file; false when every file has moved.
  bool step();
  void commit();

  // Whether `staging` still holds an unfinished placing's journal (a placing that could not
  // be undone, which the next one into the folder undoes): the staging folder must then stay.
  static bool pending(const QString& staging);

  // Undoes the placing a process began from `staging` into `folder` and never ended (it was
  // killed, or could not undo it): the folder holds its earlier set again. False when
  // `staging` holds no such placing into `folder`. Raises murav::Error when a file cannot
  // be moved back (the journal stays for another try).
  static bool recover(const QString& staging, const QString& folder);

 private:
  struct Entry {
    QString name;
    bool replaced;  // the set has a new file of the name
  };
  // Moves every file of `entries` back; the first failure's message, or "" when all moved
  // and the journal is gone.
  static QString undo(const QString& staging, const QString& folder, const QList<Entry>& entries);

  QString staging_;
  QString folder_;
  QList<Entry> entries_;
  int next_ = 0;       // the entry step() moves next
  bool open_ = false;  // begun, and neither committed nor undone
};

}  // namespace murav::files
