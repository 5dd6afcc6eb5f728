#pragma once

#include <QByteArray>
#include <QList>

#include <dirent.h>
#include <unistd.h>
#include <utility>

// Inside the files layer: open folders and files by descriptor, for what works in folders
// other people write, where a name looked up twice may be another entry the second time.
namespace murav::files::detail {

// A descriptor closed when it goes out of scope, unless it was handed on.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The names in the open folder `fd`, but "." and "..".
inline QList<QByteArray> namesIn(int fd) {
  QList<QByteArray> names;
  const int own = ::dup(fd);
  DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
  if (!dir) {
    if (own >= 0) ::close(own);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray name(entry->d_name);
    if (name != "." && name != "..") names << name;
  }
  ::closedir(dir);
  return names;
}

}  // namespace murav::files::detail
