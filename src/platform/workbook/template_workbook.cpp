/*
 * Fills Office Open XML workbook templates cell by cell and writes them out, converting binary
 * workbooks through an office session on the way in and out. TemplateWorkbook keeps its package
 * and edited parts in State: locateParts follows the relationship files to the workbook, styles
 * and sheet parts; each sheet is parsed on first use and kept in written; filled() serialises what
 * was edited into a copy of the package, drops cached formula results, asks for full recalculation
 * and, after a formula was overwritten, drops the calculation chain. shiftFormula moves relative
 * references when a shared formula passes to another cell. WorkbookRun checks and caches
 * templates, stages filled workbooks in a temporary folder and places them all in finish.
 */
#include "platform/workbook/template_workbook.h"

#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "platform/workbook/cell_address.h"
#include "platform/workbook/compound_file.h"
#include "platform/workbook/office_conversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <cmath>
#include <utility>

namespace murav::workbook {

namespace {

// Declarations, whitespace-only text, comments and processing instructions are kept, so a saved
// part loses as little of its input as pugixml allows.
constexpr unsigned kParseFlags =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;
constexpr char kDateFormat[] = "dd/mm/yyyy";

// Names are compared after the last colon, so "x:row" and "row" match alike.
const char* localName(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? colon + 1 : name;
}
bool isNamed(const pugi::xml_node& node, const char* name) { return std::strcmp(localName(node.name()), name) == 0; }

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
  for (pugi::xml_node node : parent.children())
    if (node.type() == pugi::node_element && isNamed(node, name)) return node;
  return {};
}

// The prefix the part's root element uses for its own namespace ("" or "x:"), so that the
// elements we add belong to it too.
std::string prefixOf(const pugi::xml_node& root) {
  // "x:worksheet" gives "x:"; "worksheet" gives "".
  const char* name = root.name();
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string(name, colon + 1) : std::string();
}

// A relationship target resolved against the folder of the part that names it.
QString resolveTarget(const QString& sourceFolder, const QString& target) {
  // A leading slash makes the target absolute in the package; otherwise it is joined to the
  // source's folder. "." is dropped and ".." takes off one part, stopping at the root: folder
  // "xl/" with target "../docProps/app.xml" gives "docProps/app.xml".
  QString joined = target.startsWith(u'/') ? target.mid(1) : sourceFolder + target;
  QStringList parts;
  for (const QString& part : joined.split(u'/', Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".")) continue;
    if (part == QLatin1String("..")) {
      if (!parts.isEmpty()) parts.removeLast();
    } else {
      parts << part;
    }
  }
  return parts.join(u'/');
}
QString folderOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  return slash < 0 ? QString() : part.left(slash + 1);
}
QString relsOf(const QString& part) {
  const qsizetype slash = part.lastIndexOf(u'/');
  // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name gives "_rels/.rels", the
  // package's own relationships.
  return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

struct ByteWriter : pugi::xml_writer {
  QByteArray bytes;
  void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

// XML 1.0 cannot hold most control characters, and a part that holds one makes the whole
// workbook unreadable: they become blanks.
std::string xmlText(const QString& text) {
  QString clean = text;
  // Tab, newline and carriage return are kept.
  for (QChar& c : clean)
    if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') c = u' ';
  return clean.toStdString();
}

// Excel's day number: days since 30 December 1899.
qint64 serialOf(QDate date) { return QDate(1899, 12, 30).daysTo(date); }

// Only the letters a format shows as parts of a date count: a colour or condition in
// brackets ("[Red]"), a quoted text and an escaped or padding character do not.
bool isDateFormatCode(const QString& code) {
  // Only d and y count, so a time format such as "mm:ss" is not a date, and an unclosed quote or
  // bracket gives false; "[Red]dd/mm" skips the bracket and finds d.
  for (qsizetype i = 0; i < code.size(); ++i) {
    const QChar c = code[i];
    if (c == u'"') {
      const qsizetype end = code.indexOf(u'"', i + 1);
      if (end < 0) return false;
      i = end;
    } else if (c == u'[') {
      const qsizetype end = code.indexOf(u']', i + 1);
      if (end < 0) return false;
      i = end;
    } else if (c == u'\\' || c == u'_' || c == u'*') {
      ++i;  // the next character is shown as it is, or only gives its width
    } else if (c == u'd' || c == u'D' || c == u'y' || c == u'Y') {
      return true;
    }
  }
  return false;
}

// Letters, digits, "_", "$" and "." make one token, so "Taxa_2" or "1.5" come through whole and
// shiftedReference, finding no reference, leaves them as they are.
bool isReferenceCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.'; }

// Column letters ("AB") to a number, 0 when they are not a column.
int columnNumber(QStringView letters) {
  // Bijective base 26 of at most three ASCII letters: "AB" is 1*26 + 2 = 28; a result above 16384
  // also gives 0.
  if (letters.isEmpty() || letters.size() > 3) return 0;
  int n = 0;
  for (const QChar c : letters) {
    if (!c.isLetter() || c.unicode() > 127) return 0;
    n = n * 26 + (c.toUpper().unicode() - 'A' + 1);
  }
  return n <= 16384 ? n : 0;
}
QString columnLetters(int n) {
  QString letters;
  // Inverse of columnNumber: 28 gives 27 % 26 = 1, "B", then n = 27 / 26 = 1 gives "A", so "AB"; 0
  // gives "".
  for (; n > 0; n = (n - 1) / 26) letters.prepend(QChar(u'A' + (n - 1) % 26));
  return letters;
}

// One piece of a reference: "$A", "A", "$12", "12"; moved unless anchored with "$".
QString shiftPart(QStringView part, bool column, int by) {
  const bool anchored = part.startsWith(u'$');
  const QStringView bare = anchored ? part.mid(1) : part;
  if (anchored || by == 0) return part.toString();
  if (column) return columnLetters(columnNumber(bare) + by);
  return QString::number(bare.toInt() + by);
}

// A cell reference ("B$4"), a column ("$C") or a row ("12") of a formula, moved by the
// rows and columns between two cells; anything else as it is. Empty when the token is not
// one of those.
QString shiftedReference(QStringView token, bool columnOnly, bool rowOnly, int rows, int columns) {
  // The token is read as optional "$", letters, optional "$", digits; anything left over means no
  // reference. "B$4" with rows 2 and columns 1 splits into "B" and "$4" and gives "C$4"; "SUM" has
  // no row and gives empty.
  qsizetype i = token.startsWith(u'$') ? 1 : 0;
  qsizetype letters = i;
  while (letters < token.size() && token[letters].isLetter()) ++letters;
  qsizetype digits = letters;
  if (digits < token.size() && token[digits] == u'$') ++digits;
  const qsizetype rowStart = digits;
  while (digits < token.size() && token[digits].isDigit()) ++digits;
  if (digits != token.size()) return {};
  const QStringView column = token.left(letters);
  const QStringView row = token.mid(letters);
  const bool hasColumn = letters > i && columnNumber(token.mid(i, letters - i)) > 0;
  const bool hasRow = digits > rowStart;
  if (hasColumn && hasRow && !columnOnly && !rowOnly)
    return shiftPart(column, true, columns) + shiftPart(row, false, rows);
  if (columnOnly && hasColumn && !hasRow && letters == token.size()) return shiftPart(column, true, columns);
  if (rowOnly && !hasColumn && letters == i && hasRow) return shiftPart(token, false, rows);
  return {};
}

}  // namespace

// Pieces first: quoted text, quoted sheet names and bracketed parts are copied as they are; runs
// of reference characters become tokens; any other character stands alone. A token followed by "("
// (a function such as LOG10, which looks like a cell) or "!" (a sheet name) is kept. With rows 1,
// "SUM(A1:B2)*$C$3" gives "SUM(A2:B3)*$C$3".
QString shiftFormula(const QString& formula, int rows, int columns) {
  struct Piece {
    QString text;
    bool token;
  };
  QList<Piece> pieces;
  for (qsizetype i = 0; i < formula.size();) {
    const QChar c = formula[i];
    if (c == u'"' || c == u'\'' || c == u'[') {
      const QChar close = c == u'[' ? u']' : c;
      qsizetype end = i + 1;
      for (; end < formula.size(); ++end) {
        if (formula[end] != close) continue;
        // Inside quotes a doubled quote is part of the text; brackets have no such escape.
        if (close != u']' && end + 1 < formula.size() && formula[end + 1] == close) {
          ++end;  // a doubled quote stays inside
          continue;
        }
        break;
      }
      end = std::min(end + 1, formula.size());
      pieces.append({formula.mid(i, end - i), false});
      i = end;
    } else if (isReferenceCharacter(c)) {
      qsizetype end = i;
      while (end < formula.size() && isReferenceCharacter(formula[end])) ++end;
      pieces.append({formula.mid(i, end - i), true});
      i = end;
    } else {
      pieces.append({QString(c), false});
      ++i;
    }
  }
  const auto nextText = [&](qsizetype at) { return at + 1 < pieces.size() ? pieces[at + 1].text : QString(); };
  QString result;
  for (qsizetype p = 0; p < pieces.size(); ++p) {
    const Piece& piece = pieces[p];
    if (!piece.token || nextText(p) == QLatin1String("(") || nextText(p) == QLatin1String("!")) {
      result += piece.text;
      continue;
    }
    // "A:C" and "3:5" are whole columns and rows; both ends are read together.
    bool range = false;
    // A lone column or row would be a name or a number and stays as it is; only as both ends of a
    // range are they moved: with columns 2, "SUM(A:C)" gives "SUM(C:E)".
    if (nextText(p) == QLatin1String(":") && p + 2 < pieces.size() && pieces[p + 2].token) {
      for (const auto& [columnOnly, rowOnly] : {std::pair{true, false}, std::pair{false, true}}) {
        const QString a = shiftedReference(piece.text, columnOnly, rowOnly, rows, columns);
        const QString b = shiftedReference(pieces[p + 2].text, columnOnly, rowOnly, rows, columns);
        if (a.isEmpty() || b.isEmpty()) continue;
        result += a + u':' + b;
        p += 2;
        range = true;
        break;
      }
    }
    if (range) continue;
    const QString moved = shiftedReference(piece.text, false, false, rows, columns);
    result += moved.isEmpty() ? piece.text : moved;
  }
  return result;
}

namespace {
// Number-format ids in these two ranges are treated as built-in date formats.
bool isBuiltinDateFormat(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

}  // namespace

// Input shorter than a signature matches neither, so an empty file is Unknown.
FileFormat formatOf(QByteArrayView firstBytes) {
  static const char zip[] = "PK\x03\x04";
  static const char compound[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
  if (firstBytes.startsWith(QByteArrayView(zip, 4))) return FileFormat::OfficeOpenXml;
  if (firstBytes.startsWith(QByteArrayView(compound, 8))) return FileFormat::Binary;
  return FileFormat::Unknown;
}

namespace {
QByteArray readWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, file.errorString()));
  QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw Error(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, file.errorString()));
  return bytes;
}
}  // namespace

FileFormat formatOfFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw Error(QStringLiteral("Não foi possível ler a planilha \"%1\": %2.").arg(path, file.errorString()));
  // Eight bytes is the longer signature's length.
  return formatOf(file.read(8));
}

// package holds the template bytes and is only read here; the part paths come from locateParts;
// written and styles hold the documents edited so far, which filled() serialises into a copy of
// package.
struct TemplateWorkbook::State {
  Package package;
  QString origin;
  QString workbookPart;
  QString stylesPart;
  std::map<QString, QString> sheetParts;  // sheet name -> part
  std::map<QString, std::unique_ptr<pugi::xml_document>> written;  // part -> its edited XML
  std::unique_ptr<pugi::xml_document> styles;
  std::map<int, int> dateStyleOf;  // template style -> the style with a date format
  // -1 until a "dd/mm/yyyy" number format is found or added; then every copied date style uses it.
  int dateFormatId = -1;
  bool formulaReplaced = false;  // a written cell held a formula

  State(QByteArray bytes, const QString& origin) : package(std::move(bytes), origin), origin(origin) {}

  Error partError(const QString& part, const QString& why) const {
    return damagedTemplate(origin, QStringLiteral("a parte \"%1\" %2").arg(part, why));
  }

  // The part is read from package, not from written, so each call gives a fresh document of the
  // template's content.
  std::unique_ptr<pugi::xml_document> parse(const QString& part) const {
    auto doc = std::make_unique<pugi::xml_document>();
    const QByteArray content = package.read(part);
    const pugi::xml_parse_result result =
        doc->load_buffer(content.constData(), size_t(content.size()), kParseFlags, pugi::encoding_utf8);
    if (!result)
      throw partError(part, QStringLiteral("não é XML válido (erro no byte %1 de %2)").arg(result.offset).arg(content.size()));
    return doc;
  }

  // Relationship id -> resolved target, and the type of each, of a part's relationships.
  struct Relation {
    QString type;
    QString target;
  };
  // External targets point outside the package and are skipped; a part with no relationship file
  // gives an empty map.
  std::map<QString, Relation> relations(const QString& part) const {
    std::map<QString, Relation> result;
    const QString rels = relsOf(part);
    if (!package.contains(rels)) return result;
    const auto doc = parse(rels);
    for (pugi::xml_node node : doc->document_element().children()) {
      if (node.type() != pugi::node_element || !isNamed(node, "Relationship")) continue;
      if (QString::fromUtf8(node.attribute("TargetMode").value()) == QLatin1String("External")) continue;
      result[QString::fromUtf8(node.attribute("Id").value())] = {
          QString::fromUtf8(node.attribute("Type").value()),
          resolveTarget(folderOf(part), QString::fromUtf8(node.attribute("Target").value()))};
    }
    return result;
  }

  // Types are matched by their last segment, whatever the URI before it; the default workbook path
  // stands when _rels/.rels names no officeDocument.
  void locateParts() {
    workbookPart = QStringLiteral("xl/workbook.xml");
    for (const auto& [id, relation] : relations(QString()))  // the package's own: _rels/.rels
      if (relation.type.endsWith(QLatin1String("/officeDocument"))) workbookPart = relation.target;
    if (!package.contains(workbookPart))
      throw Error(QStringLiteral("A planilha \"%1\" não pôde ser lida: não é uma pasta de trabalho.").arg(origin));
    const auto rels = relations(workbookPart);
    for (const auto& [id, relation] : rels)
      if (relation.type.endsWith(QLatin1String("/styles"))) stylesPart = relation.target;
    const auto doc = parse(workbookPart);
    for (pugi::xml_node sheet : child(doc->document_element(), "sheets").children()) {
      if (sheet.type() != pugi::node_element || !isNamed(sheet, "sheet")) continue;
      QString id;
      // The relationship id is an attribute whose local name is "id" and which has a prefix; an
      // unprefixed "id" is not taken.
      for (pugi::xml_attribute attribute : sheet.attributes())
        if (std::strchr(attribute.name(), ':') && std::strcmp(localName(attribute.name()), "id") == 0)
          id = QString::fromUtf8(attribute.value());
      const auto relation = rels.find(id);
      // A sheet whose relationship is missing or of another type is left out, so hasSheet reports
      // it absent.
      if (relation != rels.end() && relation->second.type.endsWith(QLatin1String("/worksheet")))
        sheetParts[QString::fromUtf8(sheet.attribute("name").value())] = relation->second.target;
    }
  }

  // The first access parses the sheet into written and writes out its addresses; later calls reach
  // the same document, so edits accumulate.
  pugi::xml_node sheetData(const QString& sheet) {
    const auto part = sheetParts.find(sheet);
    if (part == sheetParts.end())
      throw Error(QStringLiteral("A planilha \"%1\" não tem a aba \"%2\".").arg(origin, sheet));
    auto& doc = written[part->second];
    if (!doc) {
      doc = parse(part->second);
      if (!child(doc->document_element(), "sheetData")) throw partError(part->second, QStringLiteral("não tem células"));
      makeAddressesExplicit(child(doc->document_element(), "sheetData"));
    }
    return child(doc->document_element(), "sheetData");
  }

  // Rows and cells may leave their address implicit (the one after the previous); a row
  // put in between would shift them, so every address is written out first.
  static void makeAddressesExplicit(pugi::xml_node data) {
    // A row without r follows the previous one, so after r="3" it becomes 4; a cell without r
    // takes the column after its neighbour, so after "B4" it becomes "C4".
    int row = 0;
    for (pugi::xml_node r : data.children()) {
      if (r.type() != pugi::node_element || !isNamed(r, "row")) continue;
      if (r.attribute("r")) row = r.attribute("r").as_int();
      else r.prepend_attribute("r").set_value(++row);
      int column = 0;
      for (pugi::xml_node c : r.children()) {
        if (c.type() != pugi::node_element || !isNamed(c, "c")) continue;
        if (c.attribute("r")) column = parseCellAddress(QString::fromUtf8(c.attribute("r").value())).column;
        else c.prepend_attribute("r").set_value(cellName({row, ++column}).toUtf8().constData());
      }
    }
  }

  // The cell element at the address, made in its place among its row's cells (and its row
  // among the sheet's rows) when the template has none.
  pugi::xml_node cell(const QString& sheet, QStringView address) {
    const CellAddress where = parseCellAddress(address);
    pugi::xml_node data = sheetData(sheet);
    // New rows and cells take the prefix of the sheet's root element.
    const std::string prefix = prefixOf(data.root().find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }));
    pugi::xml_node row;
    // The walk stops at the first row numbered above the target and inserts before it, so
    // ascending rows stay ascending; cells below work the same way.
    for (pugi::xml_node r : data.children()) {
      if (r.type() != pugi::node_element || !isNamed(r, "row")) continue;
      const int number = r.attribute("r").as_int();
      if (number == where.row) {
        row = r;
        break;
      }
      if (number > where.row) {
        row = data.insert_child_before((prefix + "row").c_str(), r);
        break;
      }
    }
    if (!row) row = data.append_child((prefix + "row").c_str());
    // Both an inserted and an appended row come without r and get it here.
    if (!row.attribute("r")) row.append_attribute("r").set_value(where.row);

    const std::string name = cellName(where).toStdString();
    for (pugi::xml_node c : row.children()) {
      if (c.type() != pugi::node_element || !isNamed(c, "c")) continue;
      const int column = parseCellAddress(QString::fromUtf8(c.attribute("r").value())).column;
      if (column == where.column) return c;
      if (column > where.column) {
        pugi::xml_node made = row.insert_child_before((prefix + "c").c_str(), c);
        made.append_attribute("r").set_value(name.c_str());
        return made;
      }
    }
    pugi::xml_node made = row.append_child((prefix + "c").c_str());
    made.append_attribute("r").set_value(name.c_str());
    return made;
  }

  // Empties the cell of value and formula, keeping its style; returns the node new content
  // goes before (extension data stays last).
  pugi::xml_node clear(pugi::xml_node c) {
    // Overwriting a formula sets formulaReplaced, which makes filled() drop the calculation chain,
    // and hands a shared formula on first.
    if (pugi::xml_node f = child(c, "f")) {
      formulaReplaced = true;
      handOnSharedFormula(c, f);
    }
    // The type goes so the caller's next write sets it; s stays, keeping the style.
    c.remove_attribute("t");
    for (const char* name : {"f", "v", "is"})
      while (pugi::xml_node old = child(c, name)) c.remove_child(old);
    return child(c, "extLst");
  }
  // The cells of a shared formula hold only a pointer to the first of them, which holds
  // the formula. When that one is given a value, the next cell of the group becomes the
  // first, with the formula as it reads from there, so that none is left pointing at a
  // formula that no longer exists.
  static void handOnSharedFormula(pugi::xml_node c, pugi::xml_node f) {
    // Only the cell that holds a shared group's formula has ref; the others return at once.
    if (std::strcmp(f.attribute("t").value(), "shared") != 0 || !f.attribute("ref")) return;
    const std::string group = f.attribute("si").value();
    std::vector<pugi::xml_node> members;
    for (pugi::xml_node r : c.parent().parent().children()) {
      if (r.type() != pugi::node_element || !isNamed(r, "row")) continue;
      for (pugi::xml_node other : r.children()) {
        if (other == c || other.type() != pugi::node_element || !isNamed(other, "c")) continue;
        const pugi::xml_node g = child(other, "f");
        if (g && std::strcmp(g.attribute("t").value(), "shared") == 0 && group == g.attribute("si").value())
          members.push_back(other);
      }
    }
    if (members.empty()) return;
    const CellAddress from = parseCellAddress(QString::fromUtf8(c.attribute("r").value()));
    // The first member in document order becomes the new master, and the formula moves by the
    // distance from the old one: master B2 with "A2*2" and members B3 and B4 gives B3 holding
    // "A3*2" and ref "B3:B4".
    CellAddress first = parseCellAddress(QString::fromUtf8(members.front().attribute("r").value()));
    CellAddress low = first, high = first;
    for (const pugi::xml_node& m : members) {
      const CellAddress at = parseCellAddress(QString::fromUtf8(m.attribute("r").value()));
      low = {std::min(low.row, at.row), std::min(low.column, at.column)};
      high = {std::max(high.row, at.row), std::max(high.column, at.column)};
    }
    pugi::xml_node master = child(members.front(), "f");
    const QString formula =
        shiftFormula(QString::fromUtf8(f.text().get()), first.row - from.row, first.column - from.column);
    master.text().set(formula.toUtf8().constData());
    const QString range = low.row == high.row && low.column == high.column ? cellName(low)
                                                                           : cellName(low) + u':' + cellName(high);
    if (!master.attribute("ref")) master.append_attribute("ref");
    master.attribute("ref").set_value(range.toUtf8().constData());
  }

  // The cell element at the address, or none, without making one.
  pugi::xml_node existing(const QString& sheet, QStringView address) {
    // Looking up a cell also parses the sheet into written, so a sheet that is only read is still
    // written back by filled().
    const CellAddress where = parseCellAddress(address);
    for (pugi::xml_node r : sheetData(sheet).children()) {
      if (r.type() != pugi::node_element || !isNamed(r, "row") || r.attribute("r").as_int() != where.row) continue;
      for (pugi::xml_node c : r.children())
        if (c.type() == pugi::node_element && isNamed(c, "c") &&
            parseCellAddress(QString::fromUtf8(c.attribute("r").value())).column == where.column)
          return c;
    }
    return {};
  }

  static pugi::xml_node add(pugi::xml_node c, pugi::xml_node before, const std::string& name) {
    return before ? c.insert_child_before(name.c_str(), before) : c.append_child(name.c_str());
  }

  // Text is stored inline (t="inlineStr" with is and t), so no shared-strings entry is needed; a
  // value with leading or trailing space or a newline gets xml:space="preserve".
  void setText(const QString& sheet, QStringView address, const QString& text) {
    pugi::xml_node c = cell(sheet, address);
    const std::string prefix = prefixOf(c.root().find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }));
    const pugi::xml_node before = clear(c);
    c.append_attribute("t").set_value("inlineStr");
    pugi::xml_node t = add(add(c, before, prefix + "is"), {}, prefix + "t");
    if (!text.isEmpty() && (text.front().isSpace() || text.back().isSpace() || text.contains(u'\n')))
      t.append_attribute("xml:space").set_value("preserve");
    t.text().set(xmlText(text).c_str());
  }

  void setValue(const QString& sheet, QStringView address, const QString& number, bool date) {
    pugi::xml_node c = cell(sheet, address);
    const std::string prefix = prefixOf(c.root().find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; }));
    const pugi::xml_node before = clear(c);
    add(c, before, prefix + "v").text().set(number.toUtf8().constData());
    if (date) {
      // A cell without s has style 0.
      const int style = c.attribute("s").as_int(0);
      const int dated = dateStyle(style);
      if (dated != style) {
        if (!c.attribute("s")) c.append_attribute("s");
        c.attribute("s").set_value(dated);
      }
    }
  }

  // The style to show a date in a cell whose template style is `style`: the same style when
  // it already formats dates, else a copy of it with "dd/mm/yyyy".
  int dateStyle(int style) {
    // Cached per template style, so each style is copied at most once per workbook; without a
    // styles part no date can be written.
    if (auto known = dateStyleOf.find(style); known != dateStyleOf.end()) return known->second;
    if (stylesPart.isEmpty() || !package.contains(stylesPart))
      throw Error(QStringLiteral("A planilha \"%1\" não tem estilos para datas.").arg(origin));
    if (!styles) styles = parse(stylesPart);
    pugi::xml_node sheet = styles->document_element();
    const std::string prefix = prefixOf(sheet);
    pugi::xml_node xfs = child(sheet, "cellXfs");
    if (!xfs) throw partError(stylesPart, QStringLiteral("não tem estilos de célula"));
    pugi::xml_node source;
    int index = 0;
    // The style number is the position among xf elements; index ends as their count, which is the
    // index the copy will get.
    for (pugi::xml_node xf : xfs.children()) {
      if (xf.type() != pugi::node_element || !isNamed(xf, "xf")) continue;
      if (index++ == style) source = xf;
    }
    const int count = index;
    if (!source) throw partError(stylesPart, QStringLiteral("não tem o estilo %1").arg(style));

    pugi::xml_node numFmts = child(sheet, "numFmts");
    const int formatId = source.attribute("numFmtId").as_int(0);
    // A custom numFmt with the same id decides instead of the built-in list.
    bool dated = isBuiltinDateFormat(formatId);
    for (pugi::xml_node f : numFmts.children())
      if (f.type() == pugi::node_element && f.attribute("numFmtId").as_int() == formatId)
        dated = isDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value()));
    if (dated) return dateStyleOf[style] = style;

    if (dateFormatId < 0) {
      int highest = 163;  // ids below 164 are the built-in formats
      for (pugi::xml_node f : numFmts.children()) {
        if (f.type() != pugi::node_element) continue;
        // The new id is one above the highest in use: with 164 and 165 present it is 166, with
        // none it is 164; an existing "dd/mm/yyyy" is reused instead.
        highest = std::max(highest, f.attribute("numFmtId").as_int());
        if (std::strcmp(f.attribute("formatCode").value(), kDateFormat) == 0) dateFormatId = f.attribute("numFmtId").as_int();
      }
      if (dateFormatId < 0) {
        if (!numFmts) {
          numFmts = sheet.prepend_child((prefix + "numFmts").c_str());
          numFmts.append_attribute("count").set_value(0);
        }
        pugi::xml_node f = numFmts.append_child((prefix + "numFmt").c_str());
        dateFormatId = highest + 1;
        f.append_attribute("numFmtId").set_value(dateFormatId);
        f.append_attribute("formatCode").set_value(kDateFormat);
        int formats = 0;
        // count is recounted from the elements actually present.
        for (pugi::xml_node n : numFmts.children()) formats += n.type() == pugi::node_element;
        if (!numFmts.attribute("count")) numFmts.append_attribute("count");
        numFmts.attribute("count").set_value(formats);
      }
    }
    // The copy goes last, so its index is count; applyNumberFormat makes the new format apply.
    pugi::xml_node copy = xfs.append_copy(source);
    if (!copy.attribute("numFmtId")) copy.append_attribute("numFmtId");
    copy.attribute("numFmtId").set_value(dateFormatId);
    if (!copy.attribute("applyNumberFormat")) copy.append_attribute("applyNumberFormat");
    copy.attribute("applyNumberFormat").set_value(1);
    if (!xfs.attribute("count")) xfs.append_attribute("count");
    xfs.attribute("count").set_value(count + 1);
    return dateStyleOf[style] = count;
  }

  static QByteArray serialise(const pugi::xml_document& doc) {
    ByteWriter writer;
    // Raw output adds no indentation; format_no_declaration keeps pugixml from adding a
    // declaration, while one parsed from the part is written back as a node.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
  }

  // Formulas of the sheets written lose their cached results and the workbook asks for a
  // full recalculation when it is opened.
  QByteArray filled() {
    // With no sheet touched the package's own bytes come back, since package is not changed here.
    if (written.empty()) return package.bytes();
    // Edits go into a copy, so filled() can run again with the same result.
    Package out = package;
    for (auto& [part, doc] : written) {
      // Every formula cell of a written sheet, touched or not, loses its cached value and type, so
      // no stale result shows before recalculation.
      for (pugi::xpath_node found : doc->select_nodes("//*[local-name()='c'][*[local-name()='f']]")) {
        pugi::xml_node c = found.node();
        while (pugi::xml_node v = child(c, "v")) c.remove_child(v);
        c.remove_attribute("t");
      }
      out.replace(part, serialise(*doc));
    }
    if (styles) out.replace(stylesPart, serialise(*styles));
    // The workbook part is read from the template on each call and given fullCalcOnLoad.
    auto workbook = parse(workbookPart);
    pugi::xml_node root = workbook->document_element();
    pugi::xml_node calc = child(root, "calcPr");
    if (!calc) {
      pugi::xml_node after;
      // calcPr goes after the last of these present, keeping the order of the workbook's children.
      for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
        if (pugi::xml_node n = child(root, name)) after = n;
      calc = root.insert_child_after((prefixOf(root) + "calcPr").c_str(), after);
    }
    if (!calc.attribute("fullCalcOnLoad")) calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad").set_value("1");
    out.replace(workbookPart, serialise(*workbook));
    if (formulaReplaced) dropCalculationChain(out);
    return out.bytes();
  }

  // The calculation chain lists the cells that hold formulas; one that lists a cell that
  // now holds a value makes Excel repair the file. Without the chain, Excel builds it anew.
  void dropCalculationChain(Package& out) const {
    // Removes the chain part, its relationship in the workbook's rels and its override in
    // [Content_Types].xml from out, reading the relationships and content types from package.
    for (const auto& [id, relation] : relations(workbookPart)) {
      if (!relation.type.endsWith(QLatin1String("/calcChain")) || !package.contains(relation.target)) continue;
      out.remove(relation.target);
      const QString rels = relsOf(workbookPart);
      auto relsDoc = parse(rels);
      for (pugi::xml_node r : relsDoc->document_element().children())
        if (QString::fromUtf8(r.attribute("Id").value()) == id) {
          relsDoc->document_element().remove_child(r);
          break;
        }
      out.replace(rels, serialise(*relsDoc));
      const QString types = QStringLiteral("[Content_Types].xml");
      if (package.contains(types)) {
        auto typesDoc = parse(types);
        for (pugi::xml_node o : typesDoc->document_element().children())
          if (QString::fromUtf8(o.attribute("PartName").value()) == u'/' + relation.target) {
            typesDoc->document_element().remove_child(o);
            break;
          }
        out.replace(types, serialise(*typesDoc));
      }
    }
  }
};

TemplateWorkbook::TemplateWorkbook(QByteArray bytes, const QString& origin)
    : d_(std::make_unique<State>(std::move(bytes), origin)) {
  // Parts are located at once, so a package with no workbook raises here.
  d_->locateParts();
}
TemplateWorkbook TemplateWorkbook::open(const QString& path) {
  QByteArray bytes = readWhole(path);
  // The format is judged by the first bytes, not by the file's extension.
  if (formatOf(bytes) != FileFormat::OfficeOpenXml)
    throw Error(QStringLiteral("O arquivo \"%1\" não é uma planilha no formato Office Open XML.").arg(path));
  return TemplateWorkbook(std::move(bytes), path);
}
TemplateWorkbook::~TemplateWorkbook() = default;
TemplateWorkbook::TemplateWorkbook(TemplateWorkbook&&) noexcept = default;
TemplateWorkbook& TemplateWorkbook::operator=(TemplateWorkbook&&) noexcept = default;

bool TemplateWorkbook::hasSheet(const QString& sheet) const { return d_->sheetParts.count(sheet) > 0; }

// 0 when the cell does not exist or has no s.
int TemplateWorkbook::styleOf(const QString& sheet, QStringView address) const {
  const pugi::xml_node c = d_->existing(sheet, address);
  return c ? c.attribute("s").as_int(0) : 0;
}

void TemplateWorkbook::setStyle(const QString& sheet, QStringView address, int style) {
  pugi::xml_node c = d_->cell(sheet, address);
  if (!c.attribute("s")) c.append_attribute("s");
  c.attribute("s").set_value(style);
}

void TemplateWorkbook::checkParts() const {
  // Parses each sheet and the styles part without keeping them, so a damaged part raises when the
  // template is opened rather than when a workbook is filled.
  for (const auto& [name, part] : d_->sheetParts)
    if (!child(d_->parse(part)->document_element(), "sheetData"))
      throw d_->partError(part, QStringLiteral("não tem células"));
  if (!d_->stylesPart.isEmpty() && d_->package.contains(d_->stylesPart)) d_->parse(d_->stylesPart);
}

void TemplateWorkbook::setText(const QString& sheet, QStringView address, const QString& text) {
  d_->setText(sheet, address, text);
}
void TemplateWorkbook::setNumber(const QString& sheet, QStringView address, const Decimal& number) {
  d_->setValue(sheet, address, number.toString(), false);
}
void TemplateWorkbook::setNumber(const QString& sheet, QStringView address, double number) {
  if (!std::isfinite(number)) throw Error(QStringLiteral("Valor numérico inválido para a célula %1.").arg(address.toString()));
  // Seventeen significant digits give back the same double when read.
  d_->setValue(sheet, address, QString::number(number, 'g', 17), false);
}
void TemplateWorkbook::setDate(const QString& sheet, QStringView address, QDate date) {
  if (!date.isValid()) {
    // An invalid date leaves the cell holding empty text.
    setText(sheet, address, QString());
    return;
  }
  // 1 January 1900 gives 2; 31 December 1899 gives 1.
  d_->setValue(sheet, address, QString::number(serialOf(date)), true);
}

QByteArray TemplateWorkbook::bytes() const { return d_->filled(); }

void TemplateWorkbook::save(const QString& path) const { files::saveFile(path, bytes()); }

void ListStyles::carry(TemplateWorkbook& book, const QString& sheet, const QString& column, int row) {
  // Remembers the last non-zero style seen in each column; a cell with style 0 gets it: with C5
  // styled 7 and C6 unstyled, carry on row 6 sets C6 to 7.
  const QString address = column + QString::number(row);
  if (const int style = book.styleOf(sheet, address)) last_[column] = style;
  else if (const auto found = last_.find(column); found != last_.end()) book.setStyle(sheet, address, found->second);
}

bool namesBinaryFormat(const QString& path) { return path.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive); }

struct WorkbookRun::State {
  OfficeSession office;
  // The run's templates and filled workbooks, until each is put in place.
  files::TemporaryFolder work{QStringLiteral("murav-planilhas-em-preparo")};
  std::map<QString, QByteArray> templates;  // template path -> its Office Open XML bytes
  // Where a filled workbook waits (staged) and where finish puts it (target).
  struct Held {
    QString staged;
    QString target;
  };
  QList<Held> held;

  explicit State(std::function<bool()> cancelled) : office(std::move(cancelled)) {
    work.subfolder(QStringLiteral("modelos"));
    work.subfolder(QStringLiteral("preenchidas"));
  }
};

WorkbookRun::WorkbookRun(std::function<bool()> cancelled) : d_(std::make_unique<State>(std::move(cancelled))) {}
WorkbookRun::~WorkbookRun() = default;

// Paths already known are skipped. Office Open XML templates are checked and kept; binary ones are
// checked for wholeness, copied under numbered names and converted in one batch; anything else
// raises.
void WorkbookRun::openTemplates(const QStringList& paths) {
  QStringList binary, copies;
  for (const QString& path : paths) {
    if (d_->templates.count(path)) continue;
    QByteArray bytes = readWhole(path);
    switch (formatOf(bytes)) {
      case FileFormat::OfficeOpenXml:
        // A throwaway TemplateWorkbook locates and parses the parts once, raising on a damaged
        // one.
        TemplateWorkbook(bytes, path).checkParts();
        d_->templates[path] = std::move(bytes);
        break;
      case FileFormat::Binary: {
        // Cut short, the suite would still open it, as a text of odd characters.
        if (!isWholeBinaryWorkbook(bytes))
          throw damagedTemplate(path, QStringLiteral("o arquivo está incompleto ou não é uma pasta de trabalho do Excel"));
        // The suite converts by file name: each template goes under a plain name of our own.
        const QString copy = d_->work.filePath(QStringLiteral("modelos/%1.xls").arg(binary.size()));
        files::saveFile(copy, bytes);
        binary << path;
        copies << copy;
        break;
      }
      case FileFormat::Unknown:
        // A copy that never got its first byte is no other kind of file.
        if (bytes.isEmpty()) throw damagedTemplate(path, QStringLiteral("o arquivo está vazio"));
        throw Error(QStringLiteral("O arquivo \"%1\" não é uma planilha do Excel.").arg(path));
    }
  }
  if (binary.isEmpty()) return;
  // opened is indexed by the position in binary, so the i-th converted file is taken for the i-th
  // template.
  const QStringList opened = d_->office.convert(copies, ooxmlFilter(), d_->work.filePath(QStringLiteral("abertos")), binary);
  if (d_->office.wasCancelled()) throw Error(QStringLiteral("A conversão das planilhas modelo foi cancelada."));
  for (qsizetype i = 0; i < binary.size(); ++i) {
    QByteArray bytes = readWhole(opened[i]);
    TemplateWorkbook(bytes, binary[i]).checkParts();
    d_->templates[binary[i]] = std::move(bytes);
  }
}

// Each call builds a new TemplateWorkbook from the cached bytes, so books filled from one template
// share no edits.
TemplateWorkbook WorkbookRun::fromTemplate(const QString& path) {
  if (!d_->templates.count(path)) openTemplates({path});
  return TemplateWorkbook(d_->templates.at(path), path);
}

void WorkbookRun::add(const TemplateWorkbook& book, const QString& target) {
  // The book is written now under a numbered name; the target is not touched until finish.
  const QString staged = d_->work.filePath(QStringLiteral("preenchidas/%1.xlsx").arg(d_->held.size()));
  book.save(staged);
  d_->held.append({staged, target});
}

qsizetype WorkbookRun::pending() const { return d_->held.size(); }

// Workbooks aimed at .xls names are converted in one batch. When the session reports cancellation
// nothing is placed, held stays as it was and false comes back. Otherwise each workbook is copied
// to its target in the order added, the converted files taken in turn, and its staged file
// removed.
bool WorkbookRun::finish(const std::function<void(const QString&)>& placed,
                         const OfficeSession::Progress& converting) {
  QStringList sources, names;
  for (const State::Held& h : std::as_const(d_->held))
    if (namesBinaryFormat(h.target)) {
      sources << h.staged;
      names << h.target;
    }
  const QStringList converted =
      d_->office.convert(sources, binaryFilter(), d_->work.filePath(QStringLiteral("binarias")), names, converting);
  if (d_->office.wasCancelled()) return false;
  qsizetype next = 0;
  // held is emptied before the copies begin, so pending() is zero afterwards.
  const QList<State::Held> held = std::exchange(d_->held, {});
  for (const State::Held& h : held) {
    const QString& ready = namesBinaryFormat(h.target) ? converted[next++] : h.staged;
    files::saveFile(h.target, readWhole(ready));
    QFile::remove(ready);
    if (placed) placed(h.target);
  }
  return true;
}

void fillTemplate(const QString& templatePath, const QString& targetPath,
                  const std::function<void(TemplateWorkbook&)>& fill) {
  WorkbookRun run;
  TemplateWorkbook book = run.fromTemplate(templatePath);
  fill(book);
  run.add(book, targetPath);
  run.finish();
}

}  // namespace murav::workbook
