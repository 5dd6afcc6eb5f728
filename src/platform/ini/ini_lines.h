#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The lines of an INI file as reading and writing both see them, so that a key is read
// from the very line that writing replaces.
namespace murav::ini::detail {

enum class LineKind {
  Blank,    // nothing but blanks
  Comment,  // first non-blank ';' or '#'
  Section,  // "[name]", anything after the "]" ignored
  Key,      // "name=value"
  Other     // an open "[", no "=", an empty name: skipped
};

struct Line {
  LineKind kind = LineKind::Blank;
  qsizetype start = 0;       // first byte of the line
  qsizetype next = 0;        // first byte of the next line (after the line break)
  bool hasBreak = false;     // false only for a last line without a line break
  QString name;              // section or key name without surrounding blanks
  qsizetype valueStart = 0;  // Key: the value's bytes without surrounding blanks
  qsizetype valueEnd = 0;
};

// How the file's text is encoded: UTF-8 when the file starts with the UTF-8 byte-order
// mark, or when its bytes are valid UTF-8 with some character outside ASCII (what a Linux
// editor writes); Windows-1252 otherwise, for a new or pure-ASCII file too. Bytes that are
// not valid UTF-8 are Windows-1252 text, whatever else the file holds.
struct Encoding {
  bool utf8 = false;
  static Encoding of(QByteArrayView bytes);
  QString decode(QByteArrayView bytes) const;
  QByteArray encode(const QString& text) const;
};

struct ParsedFile {
  Encoding encoding;
  QByteArray lineBreak;  // the file's first line break; CR LF for a file without one
  QList<Line> lines;
};

// CR LF, LF and a lone CR all end a line.
ParsedFile parse(const QByteArray& bytes);

bool sameName(const QString& a, const QString& b);

// Index of the first line `key` under any "[section]" header of that name, or -1.
qsizetype findKey(const ParsedFile& file, const QString& section, const QString& key);

}  // namespace murav::ini::detail
