/*
 * Reads and writes single key values in INI files while keeping every other byte of the file as it
 * was. Reading resolves the path case-insensitively, reads the bytes, and parses them into lines
 * that carry byte offsets; IniSnapshot shares that parse so that many reads need only one. Writing
 * re-reads and re-parses, then splices the encoded value between an existing key's offsets,
 * inserts a new key line in its section, or appends a new section. The file is saved only when its
 * bytes change or it does not exist yet. In a Windows-1252 file, a path holding characters the
 * encoding lacks is refused, and so is a result that would read back as UTF-8.
 */
#include "ini_file.h"

#include "ini_lines.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/value/errors.h"

#include <QFile>
#include <QFileInfo>

namespace murav::ini {

using detail::LineKind;
using detail::ParsedFile;

namespace {

// The file's bytes; empty when it does not exist. A file that exists but cannot be read
// is an error: reading it as empty would silently replace every setting by its default.
QByteArray readBytes(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return {};
  QFile file(path);
  // A folder with the file's name is an error and is never read as an empty file.
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
    throw Error(QStringLiteral("Não foi possível ler o arquivo de configuração: %1").arg(path));
  }
  return file.readAll();
}

// Windows hands back a value without one pair of enclosing quotes, so a quoted path
// written by hand reads as the bare path.
QString unquoted(const QString& value) {
  // "\"C:\\a\"" gives C:\a; "'a\"" is kept because the two ends differ, and a lone quote is kept
  // because the size is below 2.
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front()) {
    return value.sliced(1, value.size() - 2);
  }
  return value;
}

bool hasLineBreak(const QString& text) { return text.contains(u'\r') || text.contains(u'\n'); }

void checkNames(const QString& section, const QString& key, const QString& value) {
  const QString s = section.trimmed();
  // The rules apply to the trimmed name, but the message shows the name as given.
  if (s.isEmpty() || s.contains(u']') || hasLineBreak(s)) {
    throw Error(QStringLiteral("Nome de seção inválido para o arquivo de configuração: \"%1\"").arg(section));
  }
  const QString k = key.trimmed();
  // A key may not be empty, contain '=' or a line break, or start with '[', ';' or '#'.
  if (k.isEmpty() || k.contains(u'=') || hasLineBreak(k) || k.front() == u'[' || k.front() == u';' ||
      k.front() == u'#') {
    throw Error(QStringLiteral("Nome de chave inválido para o arquivo de configuração: \"%1\"").arg(key));
  }
  // A line break inside a value would split its line into two.
  if (hasLineBreak(value)) {
    throw Error(QStringLiteral("O valor de %1 não pode conter quebra de linha.").arg(k));
  }
}

// Where a new key goes in an existing section: after its last key, or after its header.
qsizetype insertionLine(const ParsedFile& file, const QString& section) {
  // found moves to each Key line after the matching header, and the next Section line stops the
  // search. For [A], x=1, a blank line and [B], asking for A gives the index of x=1, so a new key
  // goes before the blank line. A section without keys gives its header, and a missing section
  // gives -1. Only the first section of a repeated name is used.
  qsizetype found = -1;
  for (qsizetype i = 0; i < file.lines.size(); ++i) {
    const detail::Line& line = file.lines[i];
    if (line.kind == LineKind::Section) {
      if (found >= 0) return found;
      if (detail::sameName(line.name, section.trimmed())) found = i;
    } else if (found >= 0 && line.kind == LineKind::Key) {
      found = i;
    }
  }
  return found;
}

QByteArray withKey(const QByteArray& bytes, const ParsedFile& file, const QString& section, const QString& key,
                   const QString& value) {
  const QByteArray encoded = file.encoding.encode(value);
  QByteArray result = bytes;

  const qsizetype keyLine = detail::findKey(file, section, key);
  // Only the value's bytes are replaced, so the key's spelling, its spacing and its line break
  // stay.
  if (keyLine >= 0) {
    const detail::Line& line = file.lines[keyLine];
    return result.replace(line.valueStart, line.valueEnd - line.valueStart, encoded);
  }

  const QByteArray entry = file.encoding.encode(key.trimmed()) + '=' + encoded + file.lineBreak;
  const qsizetype after = insertionLine(file, section);
  if (after >= 0) {
    const detail::Line& line = file.lines[after];
    // A last line without a break gets one before the new entry.
    return result.insert(line.next, line.hasBreak ? entry : file.lineBreak + entry);
  }

  // An appended section starts on a new line after one blank line, unless the last line is already
  // blank; an empty file gets only the header and the entry.
  if (!file.lines.isEmpty()) {
    if (!file.lines.back().hasBreak) result += file.lineBreak;
    if (file.lines.back().kind != LineKind::Blank) result += file.lineBreak;
  }
  return result + '[' + file.encoding.encode(section.trimmed()) + ']' + file.lineBreak + entry;
}

}  // namespace

// The parsed lines hold offsets into bytes, so the two are kept together.
struct IniSnapshot::Data {
  ParsedFile file;
  QByteArray bytes;
};

IniSnapshot::IniSnapshot(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

IniSnapshot IniSnapshot::load(const QString& path) {
  auto data = std::make_shared<Data>();
  // A missing file gives empty bytes, so every read of it returns its default.
  data->bytes = readBytes(files::resolve(path));
  data->file = detail::parse(data->bytes);
  return IniSnapshot(std::move(data));
}

QString IniSnapshot::readString(const QString& section, const QString& key, const QString& defaultValue) const {
  const qsizetype index = detail::findKey(data_->file, section, key);
  if (index < 0) return defaultValue;
  const detail::Line& line = data_->file.lines[index];
  // The value is decoded by the encoding the parse detected, then one pair of enclosing quotes is
  // taken off.
  return unquoted(data_->file.encoding.decode(
      QByteArrayView(data_->bytes).sliced(line.valueStart, line.valueEnd - line.valueStart)));
}

QString readString(const QString& path, const QString& section, const QString& key, const QString& defaultValue) {
  return IniSnapshot::load(path).readString(section, key, defaultValue);
}

namespace {

enum class Value { Text, Path };

void writeKey(const QString& path, const QString& section, const QString& key, const QString& value, Value kind) {
  // Names and value are checked before the file is read, so a bad call touches nothing.
  checkNames(section, key, value);
  const QString target = files::resolve(path);
  const QByteArray before = readBytes(target);
  const ParsedFile file = detail::parse(before);
  // Only paths are checked for characters that Windows-1252 lacks; text values go straight to the
  // encoder.
  if (kind == Value::Path && !file.encoding.utf8) {
    const QString lost = text::firstNotInCp1252(value);
    if (!lost.isEmpty())
      throw Error(QStringLiteral("O caminho \"%1\" tem o caractere \"%2\", que o arquivo de configuração \"%3\" "
                                 "(Windows-1252) não consegue guardar. Use um caminho sem esse caractere.")
                      .arg(value, lost, target));
  }
  const QByteArray after = withKey(before, file, section, key, value);
  // Windows-1252 bytes that happen to form UTF-8 would turn the whole file into UTF-8 at
  // the next reading, the new value and every other accent with it.
  if (!file.encoding.utf8 && detail::Encoding::of(after).utf8)
    throw Error(QStringLiteral("O valor \"%1\" não pode ser gravado no arquivo de configuração \"%2\": "
                               "essa combinação de caracteres estragaria os acentos do arquivo. Altere o valor.")
                    .arg(value, target));
  // An existing file whose bytes would not change is not rewritten.
  if (after != before || !QFileInfo::exists(target)) files::saveFile(target, after);
}

}  // namespace

void writeString(const QString& path, const QString& section, const QString& key, const QString& value) {
  writeKey(path, section, key, value, Value::Text);
}

// This differs from writeString only in refusing path characters that a Windows-1252 file cannot
// hold.
void writePath(const QString& path, const QString& section, const QString& key, const QString& value) {
  writeKey(path, section, key, value, Value::Path);
}

}  // namespace murav::ini
