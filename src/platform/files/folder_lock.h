#pragma once

#include <QString>

#include <memory>

namespace murav::files {

// A lock on a folder that one holder at a time has: a hidden file in the folder, held with
// the system's lock on an open file, which the system lets go however its holder ends (its
// end, a failure, a kill, a crash). Two holders exclude each other whether they are in one
// process or in two, of one user or of two, and on two machines through a network folder
// that passes locks on. The file is removed when the lock is let go; a file left by a
// holder that was killed holds nothing and is taken over by the next holder.
class FolderLock {
 public:
  // The lock named `name` (the file's name in the folder) of `folder`, taken now; null when
  // another holder has it. Raises murav::Error, naming the file and the reason, when the
  // file cannot be made (a folder that takes no new files).
  static std::unique_ptr<FolderLock> tryLock(const QString& folder, const QString& name);
  // Removes the file and lets the lock go.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  FolderLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}

  QString path_;
  int fd_;
};

}  // namespace murav::files
