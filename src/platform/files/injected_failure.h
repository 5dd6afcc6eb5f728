#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <atomic>

// Inside the files layer: a failure that a test asks for (files::testing::WriteFailure,
// files::testing::LockFailure), so that a test shows what a failing disk or a file system
// without locks does without needing one.
namespace murav::files::detail {

class InjectedFailure {
 public:
  // From now on, an operation of its kind on a file under `folder` fails with `error`.
  void set(const QString& folder, int error) {
    folder_ = QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) + u'/';
    error_ = error;
    active_.store(true, std::memory_order_release);
  }
  void clear() { active_.store(false, std::memory_order_release); }
  // The errno value an operation on `path` fails with, or 0.
  int errorFor(const QString& path) const {
    if (!active_.load(std::memory_order_acquire)) return 0;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).startsWith(folder_) ? error_ : 0;
  }

 private:
  std::atomic<bool> active_{false};
  QString folder_;  // clean, absolute, with a trailing "/"
  int error_ = 0;
};

}  // namespace murav::files::detail
