#pragma once

#include "platform/files/file_writing.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace murav::testing {

// How a test's disk runs out of space.
enum class DiskFault {
  // A file system of its own, 64 KB of memory (tmpfs), filled to its last byte: the
  // system itself refuses the writes. Mounting needs the right to mount (root, in the test
  // container); without it the test skips.
  FullFileSystem,
  // An ordinary folder where the program's file writers are told to fail as on a full
  // disk, in it and beside it: runs anywhere.
  InjectedFailure,
};

// A folder whose disk a test fills up: from fill() on, every write of the program into it
// fails for want of space. The small file system is unmounted when it goes.
class FullDisk {
 public:
  explicit FullDisk(DiskFault fault = DiskFault::FullFileSystem);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  // False when the small file system could not be mounted.
  bool ready() const { return ready_; }
  QString path() const { return folder_; }
  QString file(const QString& name) const { return folder_ + u'/' + name; }

  // A file as it was before the disk filled up.
  void put(const QString& name, const QByteArray& bytes) const;
  // Takes every byte left.
  void fill();
  // The files in the folder, hidden ones too, the filler left out.
  QStringList files() const;

 private:
  DiskFault fault_;
  QTemporaryDir base_;
  QString folder_;
  bool ready_ = false;
  bool mounted_ = false;
  std::optional<files::testing::WriteFailure> failure_;
};

inline void PrintTo(DiskFault fault, std::ostream* os) {
  *os << (fault == DiskFault::FullFileSystem ? "a full file system" : "an injected failure");
}

// Both kinds, for a test written once for each.
inline const auto kDiskFaults = ::testing::Values(DiskFault::FullFileSystem, DiskFault::InjectedFailure);
inline std::string diskFaultName(const ::testing::TestParamInfo<DiskFault>& info) {
  return info.param == DiskFault::FullFileSystem ? "FullFileSystem" : "InjectedFailure";
}

}  // namespace murav::testing
