#pragma once

#include <QString>

#include <memory>

// INI files as the family's Windows programs read and write them, shared with those
// programs: section and key names match without regard to letter case, values lose their
// surrounding blanks (and one pair of enclosing quotes), "\" and "," are plain characters,
// and CR LF or LF line ends are both understood. The text is Windows-1252, except in a file
// that starts with the UTF-8 byte-order mark or whose bytes are valid UTF-8 with accents
// (saved by a Linux editor): that one is read and written as UTF-8.
//
// Nothing is cached: other programs edit these files while MURAV runs, and each reading
// must see their last edit. The file's own name is found without regard to letter case.
//
// Lines that are neither a section, a "key=value" nor a comment (a section bracket left
// open, a line without "=", binary garbage) are skipped by reading and left untouched by
// writing. A file that exists but cannot be read raises murav::Error.
namespace murav::ini {

// One reading of a file, for a caller that needs several keys as they were at the same
// moment. A missing file reads as empty: every key gives its default.
class IniSnapshot {
 public:
  static IniSnapshot load(const QString& path);

  // The value of the first `key` of `section` in the file, or `defaultValue` when the
  // section or the key is missing.
  QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;

 private:
  struct Data;
  explicit IniSnapshot(std::shared_ptr<const Data> data);
  std::shared_ptr<const Data> data_;
};

// Reads one key from the file as it is now.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue = {});

// Sets one key, creating the file (in an existing folder) or the section when missing and
// keeping every other line of the file byte for byte. An existing file is rewritten in
// place whatever the letter case of its name. The new file replaces the old one in one
// step, so a failure leaves the old file intact. Raises murav::Error when the file cannot
// be read or written, and for a name or a value that the file cannot hold (a line break,
// "=" in a key, "]" in a section, an empty name, Windows-1252 bytes that would make the
// file read as UTF-8). The value is written in the file's own encoding (Windows-1252 for a
// new file); a character a Windows-1252 file cannot hold becomes "?".
void writeString(const QString& path, const QString& section, const QString& key, const QString& value);

// writeString for a value that is a folder or file path, which a "?" would make another,
// missing path: a character the file's encoding cannot hold raises murav::Error naming
// it, and the file stays as it was.
void writePath(const QString& path, const QString& section, const QString& key, const QString& value);

}  // namespace murav::ini
