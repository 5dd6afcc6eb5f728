#pragma once

#include "platform/value/errors.h"

#include <QString>

#include <functional>
#include <memory>

namespace murav::files {

// A lock on a folder that one holder at a time has: a hidden file in the folder, held with
// the system's lock on an open file, which the system lets go however its holder ends (its
// end, a failure, a kill, a crash). Two holders exclude each other whether they are in one
// process or in two, of one user or of two, and on two machines through a network folder
// that passes locks on. The file is removed when the lock is let go; a file left by a
// holder that was killed holds nothing and is taken over by the next holder.
//
// The folder may be one that other people write, so the file is opened without following
// a link and must be a plain file of one name. A new file is open to the folder's group as
// the folder is, and readable by whoever may read the folder, never writable by everyone:
// a user who cannot write it still learns, with a read lock, whether it is held, and takes
// over a file left by a killed holder by removing it (where the folder lets them) and
// making one of their own; two users who take over the same file at once leave one holder.
class FolderLock {
 public:
  // The lock named `name` (the file's name in the folder) of `folder`, taken now; null when
  // another holder has it. Where the folder's file system keeps no locks (a network folder
  // without a lock service), a lock that holds nothing (holds() false) and leaves no file.
  // Raises murav::Error, naming the file and the reason, when the file cannot be made (a
  // folder that takes no new files) or what has its name is not a plain file of one name
  // (a link, a folder, a fifo, a second name of another file): nothing is then followed,
  // made or changed. Raises LockFileHeldOpen when another program holds the file open with a
  // read lock.
  static std::unique_ptr<FolderLock> tryLock(const QString& folder, const QString& name);
  // Removes the file and lets the lock go.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Whether the lock excludes other holders: false on a file system without locks.
  bool holds() const { return fd_ >= 0; }

 private:
  FolderLock(int folder, QString name, int fd) : folder_(folder), name_(std::move(name)), fd_(fd) {}

  int folder_;  // the folder, open, so that the file removed is the one in it
  QString name_;
  int fd_;
};

// The lock's file is held open, with a read lock, by a program that is not a holder of the
// lock (holders lock it for writing): no holder can take the lock while it keeps the file so.
// The message names the file.
class LockFileHeldOpen : public Error {
 public:
  explicit LockFileHeldOpen(const QString& path);
  // The lock's file.
  const QString& path() const { return path_; }

 private:
  QString path_;
};

namespace testing {

// While it lives, taking a lock in `folder` (or under it) fails as the system fails it
// with `error` (an errno value): ENOLCK is a network folder without a lock service. One at
// a time.
class LockFailure {
 public:
  LockFailure(const QString& folder, int error);
  ~LockFailure();
  LockFailure(const LockFailure&) = delete;
  LockFailure& operator=(const LockFailure&) = delete;
};

// While it lives, this process, taking over a file a killed holder left that it may only
// read, calls `pause` once it has found that it may remove the file and just before it does:
// a test holds it there to show what another user does meanwhile. One at a time.
class BeforeTakeover {
 public:
  explicit BeforeTakeover(std::function<void()> pause);
  ~BeforeTakeover();
  BeforeTakeover(const BeforeTakeover&) = delete;
  BeforeTakeover& operator=(const BeforeTakeover&) = delete;
};

}  // namespace testing

}  // namespace murav::files
