#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace murav::files {

// A set of files written in a staging folder and put in place in their folder as one: the
// folder ends holding the set it held before or the whole new one, never a mix, however the
// placing ends. The staging folder must be on the folder's file system.
//
// Before the first file moves, the staging folder gets a journal that names the folder (by
// what it is, not by the path that reached it), the set, and who places it (the machine,
// the process and when that process started). Then, file by file, the earlier file of the
// name (in whatever letter case it is spelled) moves aside into the staging folder, and the
// new one, when the set has it, moves into its place. Removing the journal is the step that
// makes the new set the folder's; the earlier files go with the staging folder, which the
// caller removes. Until then every move can be undone: in this process when a move fails (or
// the placing is left unfinished), and, after a process was killed halfway, by recover() in
// the next one that places into the folder. The staging folder, its earlier files' folder
// and the journal are made writable by nobody beyond those who may write the folder, as
// recover() asks of a placing it undoes.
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

  // Makes the staging folder `staging` for placings into `folder`, as the person's file mode
  // makes a folder but writable by nobody beyond those who may write `folder`, from the moment
  // it exists: where others write the staging folder's parent, nobody else can put anything
  // in it (a folder of their own for the earlier files, a link) before a placing moves files
  // through it. Its stat as made in `made`; the errno of a failure, or 0.
  static int makeStaging(const QString& staging, const QString& folder, struct stat& made);

  // Whether `staging` still holds an unfinished placing's journal (a placing that could not
  // be undone, which the next one into the folder undoes): the staging folder must then stay.
  static bool pending(const QString& staging);

  // What recover() found in a staging folder.
  struct Recovery {
    enum State {
      None,     // no unfinished placing into the folder
      Undone,   // one, undone: the folder holds its earlier set again
      Running,  // one that may still be under way, left as it is
    } state = None;
    QString machine;  // the machine that began the placing
  };
  // How long a placing begun on another machine is left alone: see recover().
  static constexpr int kOtherMachineSeconds = 3600;

  // Undoes the placing a process began from `staging` into `folder` and never ended (it was
  // killed, or could not undo it): the folder holds its earlier set again. The folder is the
  // one the journal names whatever path reaches it now (a renamed parent, a link, a bind
  // mount): the same device and inode, or, where a remount numbered it anew (a disk plugged
  // in again, a network folder mounted elsewhere), the staging folder in the same place
  // beside it under its name, or inside it. On the journal's device another inode is another
  // folder, made under the same name after the journal's was renamed away: the journal is
  // left for its own folder (None).
  //
  // What another person left is acted on only as far as they could act on the folder
  // themselves: the staging folder, its journal and its earlier files' folder must each be
  // owned by someone who may write the folder (the administrator, its owner, a member of its
  // group where the group may write it, anybody where others may) and writable by nobody
  // beyond the folder's own writers. In a folder with the sticky bit, where writing it lets
  // one move only one's own entries, that is the administrator, its owner and the person
  // running this alone, and an entry writable by anybody but its owner is not trusted.
  // Anything else is no placing of the folder (None): left as it is, nothing moved, whatever
  // its journal says.
  //
  // A placing that may still be under way is left as it is (Running), since undoing it would
  // mix two sets: one of this machine whose process still runs, unless `locked` (the caller
  // holds the folder's lock, which a placing into the folder holds throughout); one of
  // another machine, whose processes cannot be seen from here, until its journal is
  // kOtherMachineSeconds old by the folder's own clock (a placing takes seconds; the bound
  // leaves room for a slow network and for clocks set by hand where each machine stamps its
  // own files, a disk carried between them). A journal that names a file outside the folder
  // was made by no placing of this program's: it is left as it is (None). Files move only
  // between the folder and the staging folder, never through a link put in place of the
  // staging folder or its earlier files' folder. Raises murav::Error when a file cannot be
  // moved back (the journal stays for another try).
  static Recovery recover(const QString& staging, const QString& folder, bool locked);

 private:
  struct Entry {
    QString name;
    bool replaced;  // the set has a new file of the name
  };
  // Moves every file of `entries` back; the first failure's message, or "" when all moved
  // and the journal is gone.
  static QString undo(const QString& staging, const QString& folder, const QList<Entry>& entries);
  // The same between the open staging folder `there`, its earlier files' folder `earlier` and
  // the folder `here`; the paths name them in a failure.
  static QString undo(int there, int earlier, int here, const QString& staging, const QString& folder,
                      const QList<Entry>& entries);

  QString staging_;
  QString folder_;
  QList<Entry> entries_;
  int next_ = 0;       // the entry step() moves next
  bool open_ = false;  // begun, and neither committed nor undone
};

}  // namespace murav::files
