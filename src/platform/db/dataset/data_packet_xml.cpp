/*
 * Reads and writes datasets as XML data packets. The root DATAPACKET holds a METADATA/FIELDS list
 * of column definitions and a ROWDATA list of ROW elements, whose attributes carry the values.
 * readXmlPacket converts the bytes to UTF-8 and parses them with pugixml. It then maps each FIELD
 * to a FieldDefinition and lets RowReader parse every attribute by field type, folding modified
 * rows into the row they follow. writeXmlPacket writes the same form back, with unique ASCII
 * attribute names, leaving out attributes for null values. Every read failure throws through
 * malformed.
 */
#include "data_packet_xml.h"

#include "platform/text/cp1252.h"
#include "platform/value/errors.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace murav::db {
namespace {

// Every read failure ends here. Because it never returns, it can end non-void functions such as
// encodingOf.
[[noreturn]] void malformed(const QString& cause) {
  throw DatasetError(QStringLiteral("Pacote de dados XML inválido: %1").arg(cause));
}

// ---------------------------------------------------------------- encoding

enum class Encoding { Utf8, Cp1252 };

// Reads the encoding from an XML declaration that starts the data, trimmed and lowercased. Blanks
// are allowed around the equals sign, so `encoding = 'UTF-8'` gives "utf-8". There is no result
// when the declaration, the encoding or a matching quote is missing.
std::optional<QString> declaredEncoding(QByteArrayView raw) {
  if (!raw.startsWith("<?xml")) return std::nullopt;
  const qsizetype end = raw.indexOf("?>");
  if (end < 0) return std::nullopt;
  const QByteArrayView declaration = raw.first(end);
  qsizetype i = declaration.indexOf("encoding");
  if (i < 0) return std::nullopt;
  // Skips past the word "encoding", whose length is 8.
  i += 8;
  const auto skipBlanks = [&] {
    while (i < declaration.size() && QChar::isSpace(uchar(declaration[i]))) ++i;
  };
  skipBlanks();
  if (i >= declaration.size() || declaration[i] != '=') return std::nullopt;
  ++i;
  skipBlanks();
  if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\'')) return std::nullopt;
  const qsizetype close = declaration.indexOf(declaration[i], i + 1);
  if (close < 0) return std::nullopt;
  return QString::fromLatin1(declaration.sliced(i + 1, close - i - 1)).trimmed().toLower();
}

// Every declared single-byte encoding is read as Windows-1252. For ASCII and ISO-8859-1 this is
// the same except in bytes 0x80 to 0x9F. Any other declared name is rejected.
Encoding encodingOf(QByteArrayView raw) {
  const std::optional<QString> declared = declaredEncoding(raw);
  // A file that says UTF-8 but is not (written by a program that ignored its own
  // declaration) can only have been Windows-1252; reading it so loses nothing.
  if (!declared || *declared == u"utf-8" || *declared == u"utf8")
    return raw.isValidUtf8() ? Encoding::Utf8 : Encoding::Cp1252;
  static const QStringList kSingleByte = {QStringLiteral("windows-1252"), QStringLiteral("cp1252"),
                                          QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),
                                          QStringLiteral("latin1"),       QStringLiteral("latin-1"),
                                          QStringLiteral("us-ascii"),     QStringLiteral("ascii")};
  if (kSingleByte.contains(*declared)) return Encoding::Cp1252;
  malformed(QStringLiteral("codificação '%1' não suportada").arg(*declared));
}

// The document as UTF-8, whatever it was written in.
QByteArray asUtf8(QByteArrayView raw) {
  // A UTF-8 byte order mark is dropped and the remaining bytes are taken as they are.
  if (raw.startsWith("\xEF\xBB\xBF")) return raw.sliced(3).toByteArray();
  // With a UTF-16 byte order mark, the bytes are joined two at a time in the marked byte order,
  // and an odd final byte is ignored. Surrogate pairs pass through as two units and toUtf8 joins
  // them. FF FE 41 00 gives "A".
  if (raw.startsWith("\xFF\xFE") || raw.startsWith("\xFE\xFF")) {
    const bool little = raw[0] == '\xFF';
    QString s;
    s.reserve((raw.size() - 2) / 2);
    for (qsizetype i = 2; i + 1 < raw.size(); i += 2) {
      const auto lo = uchar(raw[little ? i : i + 1]);
      const auto hi = uchar(raw[little ? i + 1 : i]);
      s.append(QChar(char16_t(hi << 8 | lo)));
    }
    return s.toUtf8();
  }
  if (encodingOf(raw) == Encoding::Utf8) return raw.toByteArray();
  return text::fromCp1252(raw).toUtf8();
}

// ---------------------------------------------------------------- parse errors

// What the XML parser found wrong, in Portuguese, and where: line and column of the text
// as read (a line break ends a line), and the byte.
QString parseFailure(const pugi::xml_parse_result& parsed, const QByteArray& utf8) {
  QString what;
  switch (parsed.status) {
    case pugi::status_unrecognized_tag: what = QStringLiteral("marcação não reconhecida"); break;
    case pugi::status_bad_pi: what = QStringLiteral("declaração XML ou instrução de processamento malformada"); break;
    case pugi::status_bad_comment: what = QStringLiteral("comentário malformado"); break;
    case pugi::status_bad_cdata: what = QStringLiteral("seção CDATA malformada"); break;
    case pugi::status_bad_doctype: what = QStringLiteral("declaração DOCTYPE malformada"); break;
    case pugi::status_bad_pcdata: what = QStringLiteral("texto malformado"); break;
    case pugi::status_bad_start_element: what = QStringLiteral("abertura de elemento malformada"); break;
    case pugi::status_bad_attribute: what = QStringLiteral("atributo de elemento malformado"); break;
    case pugi::status_bad_end_element: what = QStringLiteral("fechamento de elemento malformado"); break;
    case pugi::status_end_element_mismatch:
      what = QStringLiteral("fechamento de elemento que não corresponde à abertura (arquivo incompleto?)");
      break;
    case pugi::status_no_document_element: what = QStringLiteral("o arquivo não tem nenhum elemento (está vazio?)"); break;
    case pugi::status_out_of_memory: what = QStringLiteral("memória insuficiente"); break;
    default: what = QStringLiteral("erro de leitura"); break;
  }
  const qsizetype offset = std::clamp<qsizetype>(qsizetype(parsed.offset), 0, utf8.size());
  const QByteArrayView before(utf8.constData(), offset);
  const qsizetype line = before.count('\n') + 1;
  const qsizetype lineStart = before.lastIndexOf('\n') + 1;
  const qsizetype column = QString::fromUtf8(before.sliced(lineStart)).size() + 1;
  return QStringLiteral("%1 na linha %2, coluna %3 (byte %4)").arg(what).arg(line).arg(column).arg(offset + 1);
}

// ---------------------------------------------------------------- metadata

bool isTrue(const char* s) { return qstricmp(s, "true") == 0; }

// The name comes from fieldname when present, otherwise from attrname. Type values match without
// regard to case, but attribute names must match exactly. Unsigned types map to the signed type of
// the same size. Money is rebuilt by FieldDefinition::money, which replaces the WIDTH read before.
// bin.hex is Memo for the text subtypes and Blob otherwise.
FieldDefinition readField(const pugi::xml_node& node) {
  FieldDefinition f;
  const char* attr = node.attribute("attrname").value();
  const pugi::xml_attribute fieldName = node.attribute("fieldname");
  f.name = QString::fromUtf8(fieldName ? fieldName.value() : attr);
  if (f.name.isEmpty()) malformed(QStringLiteral("campo sem nome"));
  const QByteArray type = QByteArray(node.attribute("fieldtype").value()).toLower();
  const QByteArray subtype = QByteArray(node.attribute("SUBTYPE").value()).toLower();
  f.size = node.attribute("WIDTH").as_int();
  f.required = isTrue(node.attribute("required").value());
  if (type == "string" || type == "string.uni") {
    f.type = FieldType::String;
  } else if (type == "i1" || type == "ui1" || type == "i2" || type == "ui2") {
    f.type = FieldType::Smallint;
  } else if (type == "i4" || type == "ui4") {
    f.type = FieldType::Integer;
  } else if (type == "i8" || type == "ui8") {
    f.type = FieldType::Largeint;
  } else if (type == "r8" && subtype == "money") {
    f = FieldDefinition::money(f.name, f.required);
  } else if (type == "r8") {
    f.type = FieldType::Float;
  } else if (type == "fixed" || type == "fixedfmt") {
    f.type = FieldType::Decimal;
    f.scale = node.attribute("DECIMALS").as_int();
    // A fixed field must have between 0 and 18 decimals.
    if (f.scale < 0 || f.scale > 18) malformed(QStringLiteral("DECIMALS inválido no campo %1").arg(f.name));
  } else if (type == "date") {
    f.type = FieldType::Date;
  } else if (type == "datetime" || type == "sqldatetime") {
    f.type = FieldType::DateTime;
  } else if (type == "time") {
    f.type = FieldType::Time;
  } else if (type == "boolean") {
    f.type = FieldType::Boolean;
  } else if (type == "bin.hex") {
    f.type = subtype == "text" || subtype == "widetext" ? FieldType::Memo : FieldType::Blob;
    f.size = 0;
  } else {
    malformed(QStringLiteral("tipo '%1' não suportado no campo %2").arg(QString::fromUtf8(type), f.name));
  }
  return f;
}

// ---------------------------------------------------------------- values

int digits(QStringView s, qsizetype from, qsizetype count) {
  // Returns -1 at the first position that is past the end or not a digit. For "12x4", a 2-digit
  // read from 0 gives 12, and a 3-digit read gives -1. That -1 makes QDate or QTime invalid.
  int v = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    if (i >= s.size() || !s[i].isDigit()) return -1;
    v = v * 10 + s[i].digitValue();
  }
  return v;
}

// "yyyymmdd" or "yyyy-mm-dd"; sets `next` past it.
QDate parseDate(QStringView s, qsizetype& next) {
  // The dashed form applies only when the text is at least 10 long with dashes at 4 and 7;
  // otherwise the compact form is assumed. `next` is set even when the date is invalid, so callers
  // check validity first.
  const bool dashed = s.size() >= 10 && s[4] == u'-' && s[7] == u'-';
  const QDate d = dashed ? QDate(digits(s, 0, 4), digits(s, 5, 2), digits(s, 8, 2))
                         : QDate(digits(s, 0, 4), digits(s, 4, 2), digits(s, 6, 2));
  next = dashed ? 10 : 8;
  return d;
}

// "hh:nn:ss" or "hhnnss", optionally followed by milliseconds ("zzz" or ".zzz").
std::optional<QTime> parseTime(QStringView s) {
  // w is the width of each part including its colon, so the seconds start at 6 or 4. Milliseconds
  // are optional, but if present they must be exactly three digits ending the text. "12:30:05.250"
  // and "123005250" both give 250 ms, while "12:30:05.25" is rejected.
  const bool colons = s.size() >= 8 && s[2] == u':' && s[5] == u':';
  const qsizetype w = colons ? 3 : 2;
  const int h = digits(s, 0, 2), m = digits(s, w, 2), sec = digits(s, 2 * w, 2);
  qsizetype i = 2 * w + 2;
  int ms = 0;
  if (i < s.size()) {
    if (s[i] == u'.' || s[i] == u',') ++i;
    ms = digits(s, i, 3);
    if (s.size() != i + 3) return std::nullopt;
  }
  const QTime t(h, m, sec, ms);
  if (h < 0 || m < 0 || sec < 0 || ms < 0 || !t.isValid()) return std::nullopt;
  return t;
}

// A date alone means midnight. Otherwise the date must be followed by 'T' or a space and then a
// time that parseTime accepts.
std::optional<QDateTime> parseDateTime(QStringView s) {
  qsizetype next = 0;
  const QDate d = parseDate(s, next);
  if (!d.isValid()) return std::nullopt;
  if (next == s.size()) return QDateTime(d, QTime(0, 0));
  if (s[next] != u'T' && s[next] != u' ') return std::nullopt;
  const auto t = parseTime(s.sliced(next + 1));
  if (!t) return std::nullopt;
  return QDateTime(d, *t);
}

// No result means the text does not fit the type, and the reader then reports the value as
// invalid. All integer sizes parse as 64-bit. Floats accept a comma as decimal point. Decimals are
// rescaled to the field's scale, or to 4 for money. A date field also accepts a full date-time and
// keeps its date. Blobs must be strict base64.
std::optional<Value> parseValue(const QString& s, const FieldDefinition& f) {
  // An empty attribute is an empty text, or no value for a field of any other type.
  if (s.isEmpty() && f.type != FieldType::String && f.type != FieldType::Memo) return Value();
  switch (f.type) {
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Unknown:
      return Value(s);
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint: {
      bool ok = false;
      const qint64 v = s.trimmed().toLongLong(&ok);
      return ok ? std::optional<Value>(Value(v)) : std::nullopt;
    }
    case FieldType::Float: {
      bool ok = false;
      const double v = QString(s).replace(u',', u'.').trimmed().toDouble(&ok);
      return ok ? std::optional<Value>(Value(v)) : std::nullopt;
    }
    case FieldType::Decimal: {
      const int scale = f.currency ? 4 : f.scale;
      try {
        return Value(Decimal::parse(s).rescaled(scale));
      } catch (const ConvertError&) {
        // Money written by a double formatter may carry an exponent.
        bool ok = false;
        const double v = s.trimmed().toDouble(&ok);
        return ok ? std::optional<Value>(Value(Decimal::fromDouble(v, scale))) : std::nullopt;
      }
    }
    case FieldType::Date: {
      qsizetype next = 0;
      const QDate d = parseDate(s, next);
      if (d.isValid() && next == s.size()) return Value(d);
      const auto dt = parseDateTime(s);
      return dt ? std::optional<Value>(Value(dt->date())) : std::nullopt;
    }
    case FieldType::DateTime: {
      const auto dt = parseDateTime(s);
      return dt ? std::optional<Value>(Value(*dt)) : std::nullopt;
    }
    case FieldType::Time: {
      const auto t = parseTime(s);
      return t ? std::optional<Value>(Value(*t)) : std::nullopt;
    }
    case FieldType::Boolean: {
      const QString t = s.trimmed();
      if (t.compare(u"true", Qt::CaseInsensitive) == 0 || t == u"1") return Value(true);
      if (t.compare(u"false", Qt::CaseInsensitive) == 0 || t == u"0") return Value(false);
      return std::nullopt;
    }
    case FieldType::Blob: {
      auto r = QByteArray::fromBase64Encoding(s.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      return r ? std::optional<Value>(Value(*r)) : std::nullopt;
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- rows

// Row states of the platform's change log, as bits of the RowState attribute.
constexpr int kDeleted = 2;
constexpr int kModified = 8;

// Holds references to the field list and to the attribute names, whose index i matches fields_[i].
// Both belong to readXmlPacket, so a reader must not outlive that call.
class RowReader {
 public:
  explicit RowReader(const QList<FieldDefinition>& fields, const std::vector<std::string>& attrNames)
      : fields_(fields), attrNames_(attrNames) {}

  // line counts element rows, deleted ones included, for error messages. A deleted row is dropped
  // and breaks the chain, so a following modified row starts a record of its own. A modified row
  // after a kept row overwrites only the fields it carries, and the others keep their earlier
  // values.
  void read(const pugi::xml_node& rowData, QList<QList<Value>>& rows) {
    int line = 0;
    bool previousKept = false;
    for (const pugi::xml_node& row : rowData.children()) {
      if (row.type() != pugi::node_element) continue;
      ++line;
      if (std::strcmp(row.name(), "ROW") != 0)
        malformed(QStringLiteral("elemento <%1> dentro de ROWDATA").arg(QString::fromUtf8(row.name())));
      const int state = row.attribute("RowState").as_int();
      if (state & kDeleted) {
        previousKept = false;
        continue;
      }
      // A modification follows the row it changes and carries only the changed fields.
      if (!((state & kModified) && previousKept)) rows.append(QList<Value>(fields_.size()));
      readAttributes(row, rows.last(), line);
      previousKept = true;
    }
  }

 private:
  // Attributes that match no field name, RowState among them, are ignored. One unparsable value
  // aborts the whole read.
  void readAttributes(const pugi::xml_node& row, QList<Value>& values, int line) {
    qsizetype hint = 0;
    for (const pugi::xml_attribute& a : row.attributes()) {
      const qsizetype i = indexOf(a.name(), hint);
      if (i < 0) continue;
      hint = i + 1;
      const QString text = QString::fromUtf8(a.value());
      std::optional<Value> v = parseValue(text, fields_[i]);
      if (!v)
        malformed(QStringLiteral("valor '%1' inválido no campo %2 (linha %3)").arg(text, fields_[i].name).arg(line));
      values[i] = std::move(*v);
    }
  }

  // Attributes usually come in field order, so the next field is tried first.
  qsizetype indexOf(const char* name, qsizetype hint) const {
    // Searches in a circle starting at the hint. With 5 names and hint 3 it tries 3, 4, 0, 1, 2.
    // Names compare exactly.
    const auto n = qsizetype(attrNames_.size());
    for (qsizetype k = 0; k < n; ++k) {
      const qsizetype i = (hint + k) % n;
      if (attrNames_[std::size_t(i)] == name) return i;
    }
    return -1;
  }

  const QList<FieldDefinition>& fields_;
  const std::vector<std::string>& attrNames_;
};

// ---------------------------------------------------------------- writing

void appendEscaped(QByteArray& out, QStringView s) {
  // Surrogate pairs are joined into one code point, and lone surrogates become U+FFFD. Only
  // printable ASCII is written as is. Tabs, line breaks and non-ASCII characters become decimal
  // references, for example "é" becomes "&#233;". The output is therefore pure ASCII, and line
  // breaks survive attribute normalization.
  for (qsizetype i = 0; i < s.size(); ++i) {
    char32_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
      c = QChar::surrogateToUcs4(char16_t(c), s[++i].unicode());
    else if (QChar::isSurrogate(c))
      c = 0xFFFD;
    switch (c) {
      case U'&':
        out += "&amp;";
        break;
      case U'<':
        out += "&lt;";
        break;
      case U'>':
        out += "&gt;";
        break;
      case U'"':
        out += "&quot;";
        break;
      default:
        if (c >= 0x20 && c < 0x7F) {
          out += char(c);
        } else {
          out += "&#";
          out += QByteArray::number(uint(c));
          out += ';';
        }
    }
  }
}

QByteArray doubleText(double v) {
  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return QByteArray(buf, r.ptr - buf);
}

// Trailing zeros are trimmed only for money, so "12.5000" becomes "12.5" and "3.0000" becomes "3".
// Fixed fields keep all their decimals.
QByteArray decimalText(const Decimal& d, bool trimZeros) {
  QByteArray s = d.toString().toLatin1();
  if (trimZeros && s.contains('.')) {
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
  }
  return s;
}

// Milliseconds follow the seconds with no dot, as in "10:05:03250", a form parseTime reads back.
QByteArray timeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:sszzz")).toLatin1(); }

// Each type is written in a form parseValue reads back. Dates are compact with a 'T' before the
// time, booleans are uppercase, and blobs are base64. Strings, memos and other types are escaped
// text.
void appendValue(QByteArray& out, const Value& v, const FieldDefinition& f) {
  switch (f.type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
      out += QByteArray::number(v.asInteger());
      break;
    case FieldType::Float:
      out += doubleText(v.asFloat());
      break;
    case FieldType::Decimal:
      out += decimalText(f.currency ? v.asDecimal().rescaled(4) : v.asDecimal().rescaled(f.scale), f.currency);
      break;
    case FieldType::Date:
      out += v.asDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
      break;
    case FieldType::DateTime: {
      const QDateTime dt = v.asDateTime();
      out += dt.date().toString(QStringLiteral("yyyyMMdd")).toLatin1() + 'T' + timeText(dt.time());
      break;
    }
    case FieldType::Time:
      out += timeText(v.asDateTime().time());
      break;
    case FieldType::Boolean:
      out += v.asBoolean() ? "TRUE" : "FALSE";
      break;
    case FieldType::Blob:
      out += v.asBytes().toBase64();
      break;
    default:
      appendEscaped(out, v.asString());
  }
}

// Nulls, and doubles that are NaN or infinite, get no attribute, so they read back as null.
bool writable(const Value& v) {
  if (v.isNull()) return false;
  const auto* d = std::get_if<double>(&v.storage());
  return !d || std::isfinite(*d);
}

// An XML attribute name for the field: its name when that is plain ASCII, otherwise a
// cleaned one (the real name then goes in "fieldname").
QByteArray attributeName(const QString& name) {
  // Works per UTF-16 unit. Letters and the underscore are kept anywhere, and digits, '-' and '.'
  // anywhere but first. Everything else becomes '_', so "2º ano" becomes "___ano".
  if (name.isEmpty()) return "_";
  QByteArray out;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const char16_t c = name[i].unicode();
    const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    out += letter || (other && i > 0) ? char(c) : '_';
  }
  return out;
}

// fieldname is written only when the attribute name differs from the field's name, and readField
// then prefers it. Money goes out as r8 with subtype Money. A fixed field without a size gets
// width 18. Every other unlisted type is written as a string with the given width.
void appendFieldMetadata(QByteArray& out, const FieldDefinition& f, const QByteArray& attr, int width) {
  out += "<FIELD attrname=\"" + attr + '"';
  if (QString::fromLatin1(attr) != f.name) {
    out += " fieldname=\"";
    appendEscaped(out, f.name);
    out += '"';
  }
  switch (f.type) {
    case FieldType::Smallint:
      out += " fieldtype=\"i2\"";
      break;
    case FieldType::Integer:
      out += " fieldtype=\"i4\"";
      break;
    case FieldType::Largeint:
      out += " fieldtype=\"i8\"";
      break;
    case FieldType::Float:
      out += " fieldtype=\"r8\"";
      break;
    case FieldType::Decimal:
      if (f.currency)
        out += " fieldtype=\"r8\" SUBTYPE=\"Money\"";
      else
        out += " fieldtype=\"fixed\" DECIMALS=\"" + QByteArray::number(f.scale) + "\" WIDTH=\"" +
               QByteArray::number(f.size > 0 ? f.size : 18) + '"';
      break;
    case FieldType::Date:
      out += " fieldtype=\"date\"";
      break;
    case FieldType::DateTime:
      out += " fieldtype=\"dateTime\"";
      break;
    case FieldType::Time:
      out += " fieldtype=\"time\"";
      break;
    case FieldType::Boolean:
      out += " fieldtype=\"boolean\"";
      break;
    case FieldType::Memo:
      out += " fieldtype=\"bin.hex\" SUBTYPE=\"Text\"";
      break;
    case FieldType::Blob:
      out += " fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"";
      break;
    default:
      out += " fieldtype=\"string\" WIDTH=\"" + QByteArray::number(width) + '"';
  }
  if (f.required) out += " required=\"true\"";
  out += "/>";
}

// A text field without a size gets the width of its longest value, so that a program
// that sizes its buffers by WIDTH never cuts a value.
int textWidth(const FieldDefinition& f, qsizetype column, const QList<QList<Value>>& rows) {
  // The width is never below 1, even with no rows, and counts UTF-16 units, so values "ab" and
  // "abcd" give 4.
  if (f.size > 0) return f.size;
  qsizetype width = 1;
  for (const QList<Value>& r : rows) width = std::max(width, r[column].asString().size());
  return int(width);
}

}  // namespace

// Requires the root DATAPACKET, METADATA/FIELDS with at least one FIELD, and ROWDATA. attrNames is
// filled in step with packet.fields, so the two share indexes. Each row has one slot per field,
// and slots with no attribute stay null.
XmlPacket readXmlPacket(QByteArrayView xml) {
  const QByteArray utf8 = asUtf8(xml);
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed =
      // Attribute values are taken as written: line breaks inside them stay line breaks.
      doc.load_buffer(utf8.constData(), std::size_t(utf8.size()), pugi::parse_escapes, pugi::encoding_utf8);
  if (!parsed) malformed(parseFailure(parsed, utf8));
  const pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "DATAPACKET") != 0)
    malformed(QStringLiteral("o elemento principal é <%1>, não <DATAPACKET>").arg(QString::fromUtf8(root.name())));
  const pugi::xml_node fields = root.child("METADATA").child("FIELDS");
  if (!fields) malformed(QStringLiteral("falta METADATA/FIELDS"));
  const pugi::xml_node rowData = root.child("ROWDATA");
  if (!rowData) malformed(QStringLiteral("falta ROWDATA"));

  XmlPacket packet;
  std::vector<std::string> attrNames;
  for (const pugi::xml_node& f : fields.children("FIELD")) {
    packet.fields.append(readField(f));
    attrNames.emplace_back(f.attribute("attrname").value());
  }
  if (packet.fields.isEmpty()) malformed(QStringLiteral("nenhum campo em METADATA/FIELDS"));
  RowReader(packet.fields, attrNames).read(rowData, packet.rows);
  return packet;
}

// Every row must hold one value per field, in field order. Text fields without a size are sized
// from the rows, so the metadata depends on the data.
QByteArray writeXmlPacket(const QList<FieldDefinition>& fields, const QList<QList<Value>>& rows) {
  std::vector<QByteArray> attrs;
  QByteArray out = "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
  for (qsizetype i = 0; i < fields.size(); ++i) {
    // Two names may clean up to the same attribute name; a row cannot repeat an attribute.
    const QByteArray base = attributeName(fields[i].name);
    QByteArray attr = base;
    // The suffix starts at 2 and counts up until the name is free. Fields "a b" and "a_b" get
    // "a_b" and "a_b_2".
    for (int n = 2; std::find(attrs.begin(), attrs.end(), attr) != attrs.end(); ++n)
      attr = base + '_' + QByteArray::number(n);
    attrs.push_back(attr);
    const bool text = fields[i].type == FieldType::String || fields[i].type == FieldType::Unknown;
    appendFieldMetadata(out, fields[i], attrs.back(), text ? textWidth(fields[i], i, rows) : 0);
  }
  out += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
  for (const QList<Value>& row : rows) {
    out += "<ROW";
    // Attributes go out in field order, which lets RowReader's hinted search find each one on its
    // first try.
    for (std::size_t i = 0; i < attrs.size(); ++i) {
      const Value& v = row[qsizetype(i)];
      if (!writable(v)) continue;
      out += ' ' + attrs[i] + "=\"";
      appendValue(out, v, fields[qsizetype(i)]);
      out += '"';
    }
    out += "/>";
  }
  out += "</ROWDATA></DATAPACKET>";
  return out;
}

}  // namespace murav::db
