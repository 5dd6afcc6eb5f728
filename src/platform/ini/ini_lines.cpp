/*
 * Splits a file's bytes into lines, each with its kind, its trimmed name and the byte range of its
 * value, so that a reader and a writer find the same line at the same offsets. The encoding is
 * settled once for the whole file and decodes every section and key name. Values are not decoded
 * here: callers slice them from the bytes they passed to parse. findKey then scans the lines in
 * order, tracking which section it is in.
 */
#include "ini_lines.h"

#include "platform/text/cp1252.h"

#include <algorithm>

namespace murav::ini::detail {
namespace {

// The UTF-8 byte-order mark: it forces UTF-8, and parse starts the first line after it.
const QByteArray kUtf8Mark("\xEF\xBB\xBF");

bool isBlank(char c) { return c == ' ' || c == '\t'; }

qsizetype skipBlanks(const QByteArray& b, qsizetype from, qsizetype to) {
  while (from < to && isBlank(b[from])) ++from;
  return from;
}

qsizetype trimEnd(const QByteArray& b, qsizetype from, qsizetype to) {
  while (to > from && isBlank(b[to - 1])) --to;
  return to;
}

// Fills kind, name and value of a line whose text is b[from, to).
void classify(const QByteArray& b, qsizetype from, qsizetype to, const Encoding& enc, Line& line) {
  from = skipBlanks(b, from, to);
  to = trimEnd(b, from, to);
  if (from == to) {
    line.kind = LineKind::Blank;
    return;
  }
  const char first = b[from];
  if (first == ';' || first == '#') {
    line.kind = LineKind::Comment;
    return;
  }
  if (first == '[') {
    // The search runs past the line's end, so a "]" found only on a later line (close >= to)
    // leaves this bracket open.
    const qsizetype close = b.indexOf(']', from);
    if (close < 0 || close >= to) {
      line.kind = LineKind::Other;
      return;
    }
    const qsizetype nameStart = skipBlanks(b, from + 1, close);
    line.kind = LineKind::Section;
    line.name = enc.decode(QByteArrayView(b).sliced(nameStart, trimEnd(b, nameStart, close) - nameStart));
    return;
  }
  const qsizetype equals = b.indexOf('=', from);
  // An empty name also counts as no key: for " =x", equals == from, so nameEnd == from.
  const qsizetype nameEnd = equals < 0 || equals >= to ? from : trimEnd(b, from, equals);
  if (nameEnd == from) {
    line.kind = LineKind::Other;
    return;
  }
  line.kind = LineKind::Key;
  line.name = enc.decode(QByteArrayView(b).sliced(from, nameEnd - from));
  // These are byte offsets into the whole file, with the trailing blanks already cut from `to`;
  // for "k=" both offsets equal `to`.
  line.valueStart = skipBlanks(b, equals + 1, to);
  line.valueEnd = to;
}

}  // namespace

Encoding Encoding::of(QByteArrayView bytes) {
  if (bytes.startsWith(kUtf8Mark)) return {true};
  // Pure ASCII stays Windows-1252 even though it is valid UTF-8. A lone byte E9 is not valid UTF-8
  // and so reads as Windows-1252.
  const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
  return {!ascii && bytes.isValidUtf8()};
}

QString Encoding::decode(QByteArrayView bytes) const {
  return utf8 ? QString::fromUtf8(bytes) : text::fromCp1252(bytes);
}

QByteArray Encoding::encode(const QString& text) const { return utf8 ? text.toUtf8() : text::toCp1252Text(text); }

ParsedFile parse(const QByteArray& bytes) {
  ParsedFile file;
  file.encoding = Encoding::of(bytes);
  qsizetype pos = bytes.startsWith(kUtf8Mark) ? kUtf8Mark.size() : 0;
  while (pos < bytes.size()) {
    Line line;
    line.start = pos;
    qsizetype end = pos;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    qsizetype next = end;
    if (next < bytes.size()) {
      // CR LF takes two bytes; a lone CR or LF takes one. For "a\r\nb", end is 1 and next is 3.
      next += (bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n') ? 2 : 1;
      if (file.lineBreak.isEmpty()) file.lineBreak = bytes.mid(end, next - end);
    }
    line.next = next;
    line.hasBreak = next > end;
    classify(bytes, pos, end, file.encoding, line);
    file.lines.append(line);
    pos = next;
  }
  // An empty or one-line file has no break of its own to copy.
  if (file.lineBreak.isEmpty()) file.lineBreak = QByteArrayLiteral("\r\n");
  return file;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

qsizetype findKey(const ParsedFile& file, const QString& section, const QString& key) {
  const QString wantedSection = section.trimmed();
  const QString wantedKey = key.trimmed();
  bool inSection = false;
  for (qsizetype i = 0; i < file.lines.size(); ++i) {
    const Line& line = file.lines[i];
    if (line.kind == LineKind::Section) {
      // Every header resets the flag, so a section name that appears again further down is
      // searched too. The first match in file order wins.
      inSection = sameName(line.name, wantedSection);
    } else if (inSection && line.kind == LineKind::Key && sameName(line.name, wantedKey)) {
      return i;
    }
  }
  return -1;
}

}  // namespace murav::ini::detail
