/*
 * Tests how a template workbook is filled: cells written by sheet name and address take the right
 * kind and style, parts not written stay byte for byte, formulas are marked for recalculation, and
 * shared formulas and calculation chains stay consistent. Damaged or unknown files must fail with
 * Portuguese messages. Most tests build a template with buildTemplate, open it as a
 * TemplateWorkbook, write cells, then read the package back with zipEntries and storedCell. The
 * TemplateWorkbookInOffice tests hand the written files to the office suite as an independent
 * reader, and the WorkbookRun tests cover converting several binary workbooks together and placing
 * them only as a whole.
 */
#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"
#include "platform/workbook/compound_file.h"
#include "support/file_bytes.h"
#include "support/workbook_cells.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace murav;
using namespace murav::workbook;
using murav::testing::readBytes;
using murav::testing::storedCell;
using murav::testing::zipEntries;

namespace {

// Sheet names with accented characters, so every lookup by name, the quoted sheet reference in a
// formula and each error message are tried with non-ASCII text.
const QString kId = QStringLiteral("Identificação");
const QString kBasic = QStringLiteral("Dados Básicos");
const QString kLots = QStringLiteral("Lotes");

// A small workbook in the manner of the court's: a labelled input sheet with a styled
// input cell, a formula over an input, a date cell, a drop-down list; a second sheet whose
// formula reads the first; a third for a list.
QString buildTemplate(const QString& folder, const QString& name = QStringLiteral("modelo.xlsx")) {
  // Rows and columns given to NewWorkbook count from 1, so (4, 2) is the cell the tests later
  // address as B4 and (5, 2) is B5, whose formula doubles B6.
  const QString path = QDir(folder).filePath(name);
  NewWorkbook book(path, kId);
  book.setColumnWidth(1, 25);
  book.setText(1, 1, QStringLiteral("Identificação da licitação"), {.bold = true});
  book.setText(4, 1, QStringLiteral("Número do processo"));
  book.setText(4, 2, QStringLiteral("preencher"), {.bold = true});
  book.setFormula(5, 2, QStringLiteral("=B6*2"));
  book.setDate(5, 3, QDate(2000, 1, 1));
  book.setNumber(6, 2, 1.0);
  book.setText(9, 1, QStringLiteral("Registro de preço"));
  book.addListValidation(9, 2, 9, 2, {QStringLiteral("Sim"), QStringLiteral("Não")});
  book.addSheet(kBasic);
  // The quotes are needed because the sheet name has a space-free but accented name; the tests
  // later expect this formula to survive unchanged when its sheet is written.
  book.setFormula(2, 2, QStringLiteral("='Identificação'!B6+1"));
  book.addSheet(kLots);
  book.setText(5, 1, QStringLiteral("Lote"), {.bold = true});
  book.setText(5, 2, QStringLiteral("Descrição"), {.bold = true});
  book.save();
  return path;
}

QString sheetPartOf(const QString& sheet) {
  // Depends on buildTemplate adding the three sheets in this order; any name other than the first
  // two falls through to the third sheet's part.
  return sheet == kId ? QStringLiteral("xl/worksheets/sheet1.xml")
         : sheet == kBasic ? QStringLiteral("xl/worksheets/sheet2.xml") : QStringLiteral("xl/worksheets/sheet3.xml");
}

}  // namespace

TEST(TemplateWorkbook, NamedCellsHoldTheirValuesAndKinds) {
  QTemporaryDir dir;
  TemplateWorkbook book = TemplateWorkbook::open(buildTemplate(dir.path()));
  // The trailing comments name which path of the writer each case takes: replacing an existing
  // cell, or inserting a new cell or row before, between or after the existing ones.
  book.setText(kId, u"B4", QStringLiteral("000123"));               // existing styled cell
  // Decimal(250, 1) is expected back as the text "25.0", so the written number keeps the one
  // decimal place it was given.
  book.setNumber(kId, u"B6", Decimal(250, 1));                     // existing number
  // C5 and D5 are expected as the serial numbers 45356 and 45357: dates are stored as plain
  // numbers, one apart for the one day between them, with no type attribute.
  book.setDate(kId, u"C5", QDate(2024, 3, 5));                     // existing date cell
  book.setDate(kId, u"D5", QDate(2024, 3, 6));                     // new cell after others
  book.setText(kId, u"A2", QStringLiteral(" espaços  e\nlinhas "));  // new row between rows
  // A null QString is stored as an inline string with an empty value rather than leaving the cell
  // out.
  book.setText(kId, u"B9", QString());                             // null as empty text
  // The angle brackets, ampersand and quotes must be escaped in the XML and come back unchanged,
  // which storedCell checks by reading the value.
  book.setText(kBasic, u"B8", QStringLiteral("Aquisição de <café> & \"açúcar\""));
  book.setNumber(kLots, u"E6", 1234.5);                            // new row after the last
  book.setText(kLots, u"A6", QStringLiteral("1"));                 // before it in that row
  const QByteArray bytes = book.bytes();
  // The untouched template file, read to compare the styles the written cells had before the fill.
  const QByteArray original = readBytes(QDir(dir.path()).filePath(QStringLiteral("modelo.xlsx")));

  const struct {
    QString sheet;
    const char* address;
    const char* type;
    QString value;
  } cases[] = {
      {kId, "B4", "inlineStr", QStringLiteral("000123")},
      {kId, "B6", "", QStringLiteral("25.0")},
      {kId, "C5", "", QStringLiteral("45356")},
      {kId, "D5", "", QStringLiteral("45357")},
      {kId, "A2", "inlineStr", QStringLiteral(" espaços  e\nlinhas ")},
      {kId, "B9", "inlineStr", QString()},
      {kBasic, "B8", "inlineStr", QStringLiteral("Aquisição de <café> & \"açúcar\"")},
      {kLots, "E6", "", QStringLiteral("1234.5")},
      {kLots, "A6", "inlineStr", QStringLiteral("1")},
  };
  // Each case is read back from the written package alone: numbers and dates carry no type, text
  // is always stored inline.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const auto cell = storedCell(bytes, c.sheet, QString::fromLatin1(c.address));
    ASSERT_TRUE(cell.present);
    EXPECT_EQ(cell.type, QString::fromLatin1(c.type));
    EXPECT_EQ(cell.value, c.value);
  }
  // Styles: the template's stay; a date cell keeps its date style; a new date cell gets one.
  EXPECT_EQ(storedCell(bytes, kId, QStringLiteral("B4")).style, storedCell(original, kId, QStringLiteral("B4")).style);
  EXPECT_EQ(storedCell(bytes, kId, QStringLiteral("C5")).style, storedCell(original, kId, QStringLiteral("C5")).style);
  // D5 did not exist in the template, so it cannot inherit a style; the writer must give it one
  // whose number format shows a date.
  EXPECT_EQ(murav::testing::numberFormatOfStyle(bytes, storedCell(bytes, kId, QStringLiteral("D5")).style),
            QStringLiteral("dd/mm/yyyy"));
  // Rows and cells stay in order, as the format requires.
  const QByteArray sheet = zipEntries(bytes).at(sheetPartOf(kLots));
  // Row 6 is a new row after the template's last row (5) on the third sheet, and A6 is written
  // after E6, so these check the writer sorts by row and by column rather than keeping the order
  // of calls.
  EXPECT_LT(sheet.indexOf("r=\"5\""), sheet.indexOf("r=\"6\""));
  EXPECT_LT(sheet.indexOf("r=\"A6\""), sheet.indexOf("r=\"E6\""));
  const QByteArray first = zipEntries(bytes).at(sheetPartOf(kId));
  // Row 2 was inserted between the template's rows 1 and 4 of the first sheet.
  EXPECT_LT(first.indexOf("<row r=\"1\""), first.indexOf("<row r=\"2\""));
  EXPECT_LT(first.indexOf("<row r=\"2\""), first.indexOf("<row r=\"4\""));
}

TEST(TemplateWorkbook, EverythingNotWrittenStaysByteForByte) {
  QTemporaryDir dir;
  const QString path = buildTemplate(dir.path());
  // The package taken apart into its named parts before any fill, to compare part by part
  // afterwards.
  const auto before = zipEntries(readBytes(path));
  TemplateWorkbook book = TemplateWorkbook::open(path);
  book.setText(kBasic, u"B8", QStringLiteral("objeto"));
  const auto after = zipEntries(book.bytes());

  // No part may be added or dropped by a single write of text.
  ASSERT_EQ(after.size(), before.size());
  for (const auto& [name, content] : before) {
    SCOPED_TRACE(name.toStdString());
    // ASSERT rather than EXPECT, since the comparison below would throw on a missing name.
    ASSERT_TRUE(after.count(name));
    // The sheet written changes, and the workbook part that asks for recalculation.
    if (name == sheetPartOf(kBasic) || name == QLatin1String("xl/workbook.xml")) continue;
    // Every other part, including styles, shared strings and the other sheets, must be identical
    // bytes.
    EXPECT_EQ(after.at(name), content);
  }
  // The sheet written keeps its other content: the formula is still there.
  EXPECT_EQ(storedCell(book.bytes(), kBasic, QStringLiteral("B2")).formula, QStringLiteral("'Identificação'!B6+1"));
  // Nothing written, nothing changed.
  EXPECT_EQ(TemplateWorkbook::open(path).bytes(), readBytes(path));
}

TEST(TemplateWorkbook, FormulasOfWrittenSheetsAreRecalculatedOnOpening) {
  QTemporaryDir dir;
  TemplateWorkbook book = TemplateWorkbook::open(buildTemplate(dir.path()));
  // Writing B6 leaves the template's formula in B5 (=B6*2) whose cached result would now be stale.
  book.setNumber(kId, u"B6", 21.0);
  const QByteArray bytes = book.bytes();
  const auto formula = storedCell(bytes, kId, QStringLiteral("B5"));
  EXPECT_EQ(formula.formula, QStringLiteral("B6*2"));
  EXPECT_FALSE(formula.hasCachedValue);  // no stale result to show
  // The flag on the workbook part makes the reading program recalculate everything on opening,
  // since the cached value was removed.
  EXPECT_TRUE(zipEntries(bytes).at(QStringLiteral("xl/workbook.xml")).contains("fullCalcOnLoad=\"1\""));
  // A cell that held a formula and is written holds the value alone.
  book.setText(kId, u"B5", QStringLiteral("fixo"));
  // Writing text over B5 must drop its formula element, otherwise the formula would win over the
  // value once recalculated.
  const auto replaced = storedCell(book.bytes(), kId, QStringLiteral("B5"));
  EXPECT_EQ(replaced.formula, QString());
  EXPECT_EQ(replaced.value, QStringLiteral("fixo"));
}

// Another program's way of writing the same format: shared strings, rows and cells whose
// address is implicit, a sheet found through an absolute relationship target, a namespace
// prefix on every element.
TEST(TemplateWorkbook, FillsPackagesWrittenInOtherStyles) {
  // Both namespaces are bound to prefixes, so every element the writer adds must also carry the
  // "x:" prefix to belong to the sheet's namespace.
  const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  const QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><x:sst " + ns +
                             " count=\"2\" uniqueCount=\"2\"><x:si><x:t>velho</x:t></x:si><x:si><x:t>fim</x:t></x:si></x:sst>";
  // The workbook part is found through the package relationship in pasta/, and its sheet through
  // the absolute target /folhas/f.xml, which resolves from the package root and not from pasta/.
  const QByteArray package = murav::testing::makeZip({
      {QStringLiteral("[Content_Types].xml"), "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
      {QStringLiteral("_rels/.rels"),
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"pasta/livro.xml\"/></Relationships>"},
      {QStringLiteral("pasta/livro.xml"),
       "<?xml version=\"1.0\"?><x:workbook " + ns + "><x:sheets><x:sheet name=\"Itens\" sheetId=\"1\" r:id=\"rId7\"/>"
       "</x:sheets><x:calcPr calcId=\"1\"/></x:workbook>"},
      {QStringLiteral("pasta/_rels/livro.xml.rels"),
       "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
       "Target=\"/folhas/f.xml\"/></Relationships>"},
      {QStringLiteral("folhas/f.xml"),
       "<?xml version=\"1.0\"?><x:worksheet " + ns + "><x:sheetData>"
       "<x:row><x:c t=\"s\"><x:v>0</x:v></x:c><x:c t=\"s\"><x:v>1</x:v></x:c></x:row>"  // row 1: A1, B1
       "<x:row r=\"4\"><x:c r=\"C4\"><x:v>3</x:v></x:c></x:row>"
       "<x:row><x:c><x:v>5</x:v></x:c></x:row>"  // row 5: A5
       "</x:sheetData></x:worksheet>"},
      {QStringLiteral("xl/sharedStrings.xml"), strings},
  });
  // Built straight from package bytes; the name passed is used only as the workbook's name, not to
  // read any file.
  TemplateWorkbook book(package, QStringLiteral("outro.xlsx"));
  // A1 held shared string 0; it becomes an inline string, and the shared strings part is left as
  // it was even though its entry is now unused.
  book.setText(QStringLiteral("Itens"), u"A1", QStringLiteral("novo"));
  // Row 3 does not exist; with rows 1, 4 and the implicit 5, it must be inserted before row 4.
  book.setNumber(QStringLiteral("Itens"), u"B3", 2.0);
  const auto entries = zipEntries(book.bytes());
  const QString sheet = QString::fromUtf8(entries.at(QStringLiteral("folhas/f.xml")));
  EXPECT_EQ(entries.at(QStringLiteral("xl/sharedStrings.xml")), strings);
  EXPECT_TRUE(sheet.contains(QStringLiteral("<x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>novo</x:t></x:is></x:c>"))) << sheet.toStdString();
  // B1 was not written, but gains an explicit address once its row is rewritten; its shared string
  // reference is kept.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<x:c r=\"B1\" t=\"s\"><x:v>1</x:v></x:c>"))) << sheet.toStdString();
  // Row 3 goes between rows 1 and 4, and row 5 keeps its number.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<x:row r=\"3\"><x:c r=\"B3\"><x:v>2</x:v></x:c></x:row><x:row r=\"4\">")))
      << sheet.toStdString();
  // The third row had no number; after the row 4 it counts as 5, and when written out it must say
  // so explicitly or the inserted row 3 would shift its meaning.
  EXPECT_TRUE(sheet.contains(QStringLiteral("<x:row r=\"5\"><x:c r=\"A5\"><x:v>5</x:v></x:c></x:row>"))) << sheet.toStdString();
  // The attribute is added to the existing calcPr element, keeping its calcId, rather than adding
  // a second element.
  EXPECT_TRUE(entries.at(QStringLiteral("pasta/livro.xml")).contains("<x:calcPr calcId=\"1\" fullCalcOnLoad=\"1\"/>"));
}

// A calculation chain that lists a cell which no longer holds a formula makes Excel
// repair the file: the chain goes when a formula is written over, and stays otherwise.
TEST(TemplateWorkbook, TheCalculationChainGoesWhenAFormulaIsWrittenOver) {
  // The content types, the workbook relationships and the chain part itself each name the chain;
  // all three must go or stay together.
  const QByteArray types =
      "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"w\"/><Override PartName=\"/xl/calcChain.xml\" ContentType=\"c\"/></Types>";
  const QByteArray rels =
      "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
      "Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain\" "
      "Target=\"calcChain.xml\"/></Relationships>";
  // A1 holds a plain value and B1 the formula A1*2 listed in the chain as cell B1.
  const QByteArray package = murav::testing::makeZip({
      {QStringLiteral("[Content_Types].xml"), types},
      {QStringLiteral("xl/workbook.xml"),
       "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
       "<sheet name=\"Plan1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {QStringLiteral("xl/_rels/workbook.xml.rels"), rels},
      {QStringLiteral("xl/worksheets/sheet1.xml"),
       "<?xml version=\"1.0\"?><worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
       "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>A1*2</f><v>2</v></c></row></sheetData></worksheet>"},
      {QStringLiteral("xl/calcChain.xml"), "<?xml version=\"1.0\"?><calcChain><c r=\"B1\" i=\"1\"/></calcChain>"},
  });
  const struct {
    const char* address;
    bool chainStays;
  } cases[] = {{"A1", true}, {"B1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    // A fresh workbook for each case, so the first case's write cannot affect the second.
    TemplateWorkbook book(package, QStringLiteral("cadeia.xlsx"));
    book.setNumber(QStringLiteral("Plan1"), QString::fromLatin1(c.address), 5.0);
    const auto entries = zipEntries(book.bytes());
    // count is used because at() would throw on the absent part when the chain has gone.
    EXPECT_EQ(entries.count(QStringLiteral("xl/calcChain.xml")) == 1, c.chainStays);
    EXPECT_EQ(entries.at(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("calcChain"), c.chainStays);
    EXPECT_EQ(entries.at(QStringLiteral("[Content_Types].xml")).contains("/xl/calcChain.xml"), c.chainStays);
    // Only the chain's relationship is removed from that part; the worksheet's stays.
    EXPECT_TRUE(entries.at(QStringLiteral("xl/_rels/workbook.xml.rels")).contains("worksheets/sheet1.xml"));
  }
}

TEST(TemplateWorkbook, WrongSheetAddressOrFileIsAClearError) {
  QTemporaryDir dir;
  TemplateWorkbook book = TemplateWorkbook::open(buildTemplate(dir.path()));
  try {
    book.setText(QStringLiteral("Identificacao"), u"B4", QStringLiteral("x"));  // without the cedilla
    FAIL();
  } catch (const Error& e) {
    // The message quotes the sheet name as given, so a person sees the exact spelling that failed.
    EXPECT_TRUE(e.message().contains(QStringLiteral("não tem a aba \"Identificacao\""))) << e.what();
  }
  // "4B" puts the row before the column, which is not a cell address and must throw.
  EXPECT_THROW(book.setText(kId, u"4B", QStringLiteral("x")), Error);

  const QString text = dir.filePath(QStringLiteral("texto.xls"));
  // Plain text under a .xls name: the format is judged by the bytes, so the extension does not
  // help it pass.
  murav::testing::writeBytes(text, "isto não é planilha");
  EXPECT_EQ(formatOfFile(text), FileFormat::Unknown);
  EXPECT_THROW(TemplateWorkbook::open(text), Error);
  EXPECT_THROW(fillTemplate(text, dir.filePath(QStringLiteral("saida.xls")), [](TemplateWorkbook&) {}), Error);
  // A template that cannot be opened must fail before anything is created at the target path.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("saida.xls"))));
}

// A template cut short or spoilt on its way is told as damaged, in Portuguese, by its name:
// never in the zip library's words, never as a workbook that lacks a sheet.
TEST(TemplateWorkbook, ADamagedOrEmptyTemplateIsToldAsDamaged) {
  QTemporaryDir dir;
  const QByteArray whole = readBytes(buildTemplate(dir.path()));
  QList<std::pair<QString, QByteArray>> cutSheet;
  for (const auto& [name, content] : zipEntries(whole))
    cutSheet.append({name, name == sheetPartOf(kLots) ? content.left(content.size() / 2) : content});
  QByteArray changedHeader = whole;
  // The first entry's CRC-32 in its local header (byte 14), which the index then contradicts.
  changedHeader[14] = char(changedHeader[14] ^ 0x5A);
  const struct {
    const char* name;
    QByteArray bytes;
    QString why;
  } cases[] = {
      {"cortado", whole.left(whole.size() / 2), QStringLiteral("o arquivo está incompleto ou não é um pacote zip")},
      {"sem o fim", whole.chopped(1), QStringLiteral("o arquivo está incompleto ou não é um pacote zip")},
      {"aba cortada", murav::testing::makeZip(cutSheet),
       QStringLiteral("a parte \"%1\" não é XML válido").arg(sheetPartOf(kLots))},
      {"cabeçalho alterado", changedHeader, QStringLiteral("o índice do pacote zip não confere com o seu conteúdo")},
      {"vazio", QByteArray(), QStringLiteral("o arquivo está vazio")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same path for every case, so each write replaces the last one's bytes.
    const QString path = dir.filePath(QStringLiteral("LICON_Modelo.xls"));
    murav::testing::writeBytes(path, c.bytes);
    WorkbookRun run;
    try {
      run.openTemplates({path});
      FAIL() << "a damaged template was taken";
    } catch (const Error& e) {
      // The message starts with the file's full path and the specific reason, and ends with a full
      // stop whatever the reason is.
      const QString expected = QStringLiteral("A planilha modelo \"%1\" está danificada: %2").arg(path, c.why);
      EXPECT_TRUE(e.message().startsWith(expected)) << e.what();
      EXPECT_TRUE(e.message().endsWith(u'.')) << e.what();
    }
  }
}

TEST(TemplateWorkbook, FormatIsToldByContentNotName) {
  // The zip signature alone decides Office Open XML; what follows it does not matter here.
  EXPECT_EQ(formatOf("PK\x03\x04rest"), FileFormat::OfficeOpenXml);
  // The length is given explicitly so the view covers the eight signature bytes plus "rest",
  // twelve in all.
  EXPECT_EQ(formatOf(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest", 12)), FileFormat::Binary);
  EXPECT_EQ(formatOf("ID;PWXL"), FileFormat::Unknown);
  // Empty input is Unknown rather than an error.
  EXPECT_EQ(formatOf(""), FileFormat::Unknown);

  // An Office Open XML template named ".xls" is read as what it holds; the workbook written
  // from it takes the format its own name says.
  QTemporaryDir dir;
  // Office Open XML content under a .xls name.
  const QString xlsName = buildTemplate(dir.path(), QStringLiteral("modelo.xls"));
  const QString target = dir.filePath(QStringLiteral("preenchida.xlsx"));
  // The target ends in .xlsx, so it is written as Office Open XML regardless of the source's name.
  fillTemplate(xlsName, target, [](TemplateWorkbook& book) { book.setText(kId, u"B4", QStringLiteral("42")); });
  EXPECT_EQ(formatOfFile(target), FileFormat::OfficeOpenXml);
  EXPECT_EQ(storedCell(readBytes(target), kId, QStringLiteral("B4")).value, QStringLiteral("42"));
  // The extension check ignores case, so ".XLS" counts as binary.
  EXPECT_TRUE(namesBinaryFormat(QStringLiteral("/a/Contrato_2024.XLS")));
  // Only the file's own name counts: a folder ending in .xls does not make a .xlsx file binary.
  EXPECT_FALSE(namesBinaryFormat(QStringLiteral("/a.xls/Contrato_2024.xlsx")));
}

TEST(TemplateWorkbook, FormulasMoveAsACopyMovesThem) {
  const struct {
    const char* formula;
    int rows, columns;
    const char* moved;
  } cases[] = {
      {"A2*2", 1, 0, "A3*2"},
      {"A2*2", 0, 2, "C2*2"},
      {"$A2+B$2+$C$3", 2, 1, "$A4+C$2+$C$3"},
      {"SUM(B2:B9)/COUNT(B:B)", 3, 0, "SUM(B5:B12)/COUNT(B:B)"},
      {"SUM(B:C)+SUM(2:3)", 1, 1, "SUM(C:D)+SUM(3:4)"},
      {"'Dados Básicos'!B8&\" B8 \"&Lotes!A1", 1, 0, "'Dados Básicos'!B9&\" B8 \"&Lotes!A2"},
      {"IF(Z9>1.5,LOG10(Z9),TRUE)", 1, 0, "IF(Z10>1.5,LOG10(Z10),TRUE)"},
      {"AZ1+ZZ10", 0, 1, "BA1+AAA10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.formula);
    EXPECT_EQ(shiftFormula(QString::fromUtf8(c.formula), c.rows, c.columns), QString::fromUtf8(c.moved));
  }
}

TEST(TemplateWorkbook, ADateKeepsACellFormatThatShowsDatesAndOnlyThat) {
  // Column B of each row has the format; a date written there keeps it only when the
  // format's date letters stand outside brackets and quotes.
  const struct {
    const char* format;
    bool date;
  } cases[] = {
      {"dd/mm/yyyy", true},
      {"[$-416]d mmm yyyy", true},
      {"[Red]#,##0.00", false},
      {"#,##0.00_);[Red](#,##0.00)", false},
      {"\"dia\" 0", false},
      {"0\\d", false},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("formatos.xlsx"));
  {
    NewWorkbook book(path, kId);
    int row = 1;
    // One case per row, each with its own number format in column B, so each row tests one format.
    for (const auto& c : cases) book.setNumber(row++, 2, 1.0, {.numberFormat = QString::fromUtf8(c.format)});
    book.save();
  }
  TemplateWorkbook book = TemplateWorkbook::open(path);
  // Dates are written over every row, whatever its format.
  for (int row = 1; row <= int(std::size(cases)); ++row) book.setDate(kId, QStringLiteral("B%1").arg(row), QDate(2024, 3, 5));
  const QByteArray original = readBytes(path), filled = book.bytes();
  int row = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    const QString address = QStringLiteral("B%1").arg(row++);
    const int before = storedCell(original, kId, address).style, after = storedCell(filled, kId, address).style;
    EXPECT_EQ(murav::testing::numberFormatOfStyle(original, before), QString::fromUtf8(c.format));
    if (c.date) {
      // A format that already shows dates is kept, so the written cell's style index does not
      // change.
      EXPECT_EQ(after, before);
    } else {
      EXPECT_NE(after, before);
      // A format that does not show dates is replaced by a new style with the day-first date
      // format.
      EXPECT_EQ(murav::testing::numberFormatOfStyle(filled, after), QStringLiteral("dd/mm/yyyy"));
    }
  }
}

TEST(TemplateWorkbook, AFailedFillOrWriteLeavesTheTargetAsItWas) {
  QTemporaryDir dir;
  const QString source = buildTemplate(dir.path());
  const QString target = dir.filePath(QStringLiteral("saida.xlsx"));

  // The fill itself fails: nothing is written.
  EXPECT_THROW(fillTemplate(source, target, [](TemplateWorkbook& book) {
                 book.setText(kId, u"B4", QStringLiteral("x"));
                 book.setText(QStringLiteral("Falta"), u"B4", QStringLiteral("x"));
               }),
               Error);
  EXPECT_FALSE(QFile::exists(target));

  // The disk fails: an earlier file stays whole and nothing is left beside it.
  murav::testing::writeBytes(target, "anterior");
  {
    // Writes in the folder fail with "no space left" while this object lives, so the failure is
    // limited to the block.
    murav::files::testing::WriteFailure full(dir.path(), ENOSPC);
    EXPECT_THROW(fillTemplate(source, target, [](TemplateWorkbook& book) { book.setText(kId, u"B4", QStringLiteral("x")); }),
                 Error);
  }
  // The earlier target stays whole: the new content was never put over it.
  EXPECT_EQ(readBytes(target), QByteArray("anterior"));
  // Hidden files are listed too, so any temporary file left beside the target would show here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("modelo.xlsx"), QStringLiteral("saida.xlsx")}));
}

// What the office suite reads back: the independent reader of the written workbooks.
class TemplateWorkbookInOffice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp skips each test of the fixture when the suite's program is not found.
    if (officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice (" << officePackageName().toStdString() << ") is not installed";
  }
  // A fresh temporary folder for each test, removed with the fixture.
  QTemporaryDir dir;
};

TEST_F(TemplateWorkbookInOffice, ReadsTheValuesAndRecalculatesTheFormulas) {
  const QString target = dir.filePath(QStringLiteral("preenchida.xlsx"));
  fillTemplate(buildTemplate(dir.path()), target, [](TemplateWorkbook& book) {
    book.setText(kId, u"B4", QStringLiteral("000123"));
    book.setNumber(kId, u"B6", 21.0);
    book.setDate(kId, u"D5", QDate(2024, 3, 5));
    book.setText(kBasic, u"B8", QStringLiteral("Aquisição de café"));
  });
  // The suite reads the file and gives back what each cell shows, which is what the checks below
  // compare.
  const auto sheets = murav::testing::officeSheets(target);
  using murav::testing::officeText;
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("B4")), QStringLiteral("000123"));
  // The input cell keeps the template's number format, so its text carries decimals.
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("B6")).replace(u',', u'.').toDouble(), 21.0);
  // B6 was set to 21, so a recalculation of =B6*2 shows 42; a stale cached value would not.
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("B5")), QStringLiteral("42"));  // =B6*2, recalculated
  // D5 is shown day first, as the dd/mm/yyyy format given to new date cells: 5 March 2024.
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("D5")), QStringLiteral("05/03/2024"));
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("A9")), QStringLiteral("Registro de preço"));
  EXPECT_EQ(officeText(sheets, kBasic, QStringLiteral("B8")), QStringLiteral("Aquisição de café"));
  EXPECT_EQ(officeText(sheets, kLots, QStringLiteral("A5")), QStringLiteral("Lote"));
}

TEST_F(TemplateWorkbookInOffice, ABinaryTemplateRoundTripsInItsOwnFormat) {
  const QString xlsx = buildTemplate(dir.path());
  // A binary copy of the template, made by the suite itself, so the fill starts from a real binary
  // file.
  const QString binary = convertWithOffice(xlsx, binaryFilter(), dir.filePath(QStringLiteral("bin")));
  ASSERT_EQ(formatOfFile(binary), FileFormat::Binary);
  const QString target = dir.filePath(QStringLiteral("preenchida.xls"));
  fillTemplate(binary, target, [](TemplateWorkbook& book) {
    book.setText(kId, u"B4", QStringLiteral("000777"));
    book.setNumber(kId, u"B6", 5.0);
  });
  // The target's .xls name asks for the binary format, so the filled workbook is converted back to
  // it.
  EXPECT_EQ(formatOfFile(target), FileFormat::Binary);
  const auto sheets = murav::testing::officeSheets(target);
  using murav::testing::officeText;
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("B4")), QStringLiteral("000777"));
  // B6 set to 5, so the recalculated =B6*2 shows 10.
  EXPECT_EQ(officeText(sheets, kId, QStringLiteral("B5")), QStringLiteral("10"));
  EXPECT_EQ(officeText(sheets, kLots, QStringLiteral("B5")), QStringLiteral("Descrição"));
}


namespace {
// A template whose column B holds one shared formula over column A (B2 its first cell, the
// one that holds the formula) and whose column C holds another.
QString sharedFormulaTemplate(const QString& folder) {
  // The workbook is made normally, then only its first sheet's part is swapped for hand-written
  // XML with the two shared formula groups, keeping every other part of the package.
  const QString path = QDir(folder).filePath(QStringLiteral("compartilhada.xlsx"));
  NewWorkbook book(path, kId);
  book.setText(1, 1, QStringLiteral("Valor"));
  book.save();
  // Each group's first cell holds the formula text and the ref covering the group; the others hold
  // only the group's si index. Cached values match column A: B is A times 2, C is A plus 100.
  const QByteArray sheet =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
      "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><f t=\"shared\" ref=\"B2:B5\" si=\"0\">A2*2</f><v>2</v></c>"
      "<c r=\"C2\"><f t=\"shared\" ref=\"C2:C5\" si=\"1\">A2+100</f><v>101</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><f t=\"shared\" si=\"0\"/><v>4</v></c>"
      "<c r=\"C3\"><f t=\"shared\" si=\"1\"/><v>102</v></c></row>"
      "<row r=\"4\"><c r=\"A4\"><v>3</v></c><c r=\"B4\"><f t=\"shared\" si=\"0\"/><v>6</v></c>"
      "<c r=\"C4\"><f t=\"shared\" si=\"1\"/><v>103</v></c></row>"
      "<row r=\"5\"><c r=\"A5\"><v>4</v></c><c r=\"B5\"><f t=\"shared\" si=\"0\"/><v>8</v></c>"
      "<c r=\"C5\"><f t=\"shared\" si=\"1\"/><v>104</v></c></row>"
      "</sheetData></worksheet>";
  QList<std::pair<QString, QByteArray>> entries;
  for (const auto& [name, content] : zipEntries(readBytes(path)))
    entries.append({name, name == QLatin1String("xl/worksheets/sheet1.xml") ? sheet : content});
  murav::testing::writeBytes(path, murav::testing::makeZip(entries));
  return path;
}
}  // namespace

TEST(TemplateWorkbook, AMappedFirstCellOfASharedFormulaHandsTheFormulaOn) {
  QTemporaryDir dir;
  TemplateWorkbook book = TemplateWorkbook::open(sharedFormulaTemplate(dir.path()));
  // Writing B2, the cell that holds the group's formula, must hand the formula to B3, shifted one
  // row down to A3*2.
  book.setNumber(kId, u"B2", 100.0);
  const QByteArray once = book.bytes();
  // B3 now holds the formula, so writing it hands the formula on again, to B4 as A4*2.
  book.setNumber(kId, u"B3", 200.0);
  const QByteArray twice = book.bytes();
  const struct {
    const QByteArray* package;
    const char* address;
    const char* formula;
  } cases[] = {
      {&once, "B2", ""}, {&once, "B3", "A3*2"}, {&once, "B4", ""}, {&twice, "B3", ""}, {&twice, "B4", "A4*2"},
      {&twice, "B5", ""}, {&twice, "C2", "A2+100"},  // the other group keeps its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(storedCell(*c.package, kId, QString::fromLatin1(c.address)).formula, QString::fromLatin1(c.formula));
  }
  // The cell that took the formula over covers the cells left in the group.
  const auto entries = zipEntries(twice);
  const QByteArray sheet = entries.at(QStringLiteral("xl/worksheets/sheet1.xml"));
  // The group's range shrinks to the cells left in it, starting at its new first cell B4.
  EXPECT_TRUE(sheet.contains("ref=\"B4:B5\"")) << sheet.toStdString();
  EXPECT_FALSE(sheet.contains("ref=\"B2:B5\"")) << sheet.toStdString();
}

TEST_F(TemplateWorkbookInOffice, AMappedFirstCellOfASharedFormulaHandsTheFormulaOn) {
  const QString target = dir.filePath(QStringLiteral("preenchida.xlsx"));
  // B2 and then B3, each in turn the cell that holds the group's formula, get values.
  fillTemplate(sharedFormulaTemplate(dir.path()), target, [](TemplateWorkbook& book) {
    book.setNumber(kId, u"B2", 100.0);
    book.setNumber(kId, u"B3", 200.0);
    // A5 becomes 10, so the shared formulas of B5 and C5 must be recalculated from it.
    book.setNumber(kId, u"A5", 10.0);
  });
  const auto sheets = murav::testing::officeSheets(target);
  using murav::testing::officeText;
  const struct {
    const char* address;
    const char* shown;
  } cases[] = {{"B2", "100"}, {"B3", "200"}, {"B4", "6"}, {"B5", "20"}, {"C2", "101"}, {"C5", "110"}};
  for (const auto& c : cases)
    EXPECT_EQ(officeText(sheets, kId, QString::fromLatin1(c.address)), QString::fromLatin1(c.shown)) << c.address;
}

TEST_F(TemplateWorkbookInOffice, AListPastTheFormattedRowsKeepsEachColumnsStyle) {
  // Three formatted list rows (5 to 7) with a number format of three decimals in B, filled
  // with eight.
  const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
  {
    // Header in row 4, then rows 5 to 7 formatted in column B only; column A of those rows has no
    // cell and so no style.
    NewWorkbook book(path, kLots);
    book.setText(4, 1, QStringLiteral("Lote"), {.bold = true});
    book.setText(4, 2, QStringLiteral("Valor"), {.bold = true});
    for (int row = 5; row <= 7; ++row) book.setNumber(row, 2, 0.0, {.numberFormat = QStringLiteral("#,##0.000")});
    book.save();
  }
  const QString target = dir.filePath(QStringLiteral("preenchida.xlsx"));
  fillTemplate(path, target, [](TemplateWorkbook& book) {
    ListStyles styles;
    // Rows 5 to 12: eight list rows, five more than the three the template formatted.
    for (int row = 5; row < 13; ++row) {
      // carry is called for each column before that row is written, giving a row past the
      // formatted ones the style the column had in them.
      for (const char* column : {"A", "B"}) styles.carry(book, kLots, QString::fromLatin1(column), row);
      book.setText(kLots, QStringLiteral("A%1").arg(row), QString::number(row - 4));
      book.setNumber(kLots, QStringLiteral("B%1").arg(row), 1234.5);
    }
  });
  const auto sheets = murav::testing::officeSheets(target);
  using murav::testing::officeText;
  const QString formatted = officeText(sheets, kLots, QStringLiteral("B5"));
  // The three-decimal format shows 1234.5 as ending in 500.
  EXPECT_TRUE(formatted.endsWith(QStringLiteral("500"))) << formatted.toStdString();
  // Every row, formatted in the template or not, must show the same text as B5.
  for (int row = 6; row < 13; ++row) EXPECT_EQ(officeText(sheets, kLots, QStringLiteral("B%1").arg(row)), formatted) << row;
  // A column the template did not format stays unformatted.
  EXPECT_EQ(storedCell(readBytes(target), kLots, QStringLiteral("A12")).style, 0);
}

TEST_F(TemplateWorkbookInOffice, ARunConvertsItsBinaryWorkbooksTogetherAndPlacesThemWhole) {
  const QString source = buildTemplate(dir.path());
  QStringList targets;
  for (int i = 1; i <= 3; ++i) targets << dir.filePath(QStringLiteral("saida %1.xls").arg(i));
  targets << dir.filePath(QStringLiteral("saida 4.xlsx"));
  // An earlier file at the first target, to check it is neither replaced nor removed.
  murav::testing::writeBytes(targets[0], "anterior");

  // Cancelled while converting: nothing is put in place, not even the workbook that needed
  // no conversion.
  {
    bool cancel = false;
    // The run asks this function whether to stop; it returns false until the flag is set below.
    WorkbookRun run([&] { return cancel; });
    for (const QString& target : targets) run.add(run.fromTemplate(source), target);
    // Set after all workbooks are added, so the cancel is seen while finish converts.
    cancel = true;
    EXPECT_FALSE(run.finish());
  }
  EXPECT_EQ(readBytes(targets[0]), QByteArray("anterior"));
  EXPECT_FALSE(QFile::exists(targets[1]));
  // The .xlsx target needs no conversion, but it is still not placed: a cancelled run places
  // nothing.
  EXPECT_FALSE(QFile::exists(targets[3]));

  const QString binary = convertWithOffice(source, binaryFilter(), dir.filePath(QStringLiteral("bin")));
  WorkbookRun run;
  // The binary template is opened once for the run, then each workbook below is made from it.
  run.openTemplates({binary});
  for (int i = 0; i < targets.size(); ++i) {
    TemplateWorkbook book = run.fromTemplate(binary);
    // Pads each index with zeros to six digits: 1 becomes 000001, 4 becomes 000004.
    book.setText(kId, u"B4", QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0')));
    run.add(book, targets[i]);
  }
  QStringList placed;
  // The callback is told each target as it is placed; the order must follow the order they were
  // added.
  ASSERT_TRUE(run.finish([&](const QString& target) { placed << target; }));
  EXPECT_EQ(placed, targets);
  // Read back through the suite, all in one call: each workbook its own values, the
  // template's other sheets kept.
  OfficeSession office;
  // One convert call for all four files, each read back as Office Open XML; read[i] matches
  // targets[i].
  const QStringList read = office.convert(targets, ooxmlFilter(), dir.filePath(QStringLiteral("lidas")));
  for (int i = 0; i < targets.size(); ++i) {
    SCOPED_TRACE(targets[i].toStdString());
    // The first three targets end in .xls and are binary; the fourth stays Office Open XML.
    EXPECT_EQ(formatOfFile(targets[i]), i < 3 ? FileFormat::Binary : FileFormat::OfficeOpenXml);
    const QByteArray back = readBytes(read[i]);
    EXPECT_EQ(storedCell(back, kId, QStringLiteral("B4")).value, QStringLiteral("%1").arg(i + 1, 6, 10, QChar(u'0')));
    EXPECT_EQ(storedCell(back, kLots, QStringLiteral("B5")).value, QStringLiteral("Descrição"));
    EXPECT_EQ(storedCell(back, kId, QStringLiteral("B5")).formula, QStringLiteral("B6*2"));
  }
}

TEST_F(TemplateWorkbookInOffice, WhatTheSuiteCannotConvertIsNamedInPortuguese) {
  // The suite is handed a file that went away: its complaint, in our words, under the name
  // the person knows.
  OfficeSession office;
  try {
    // The last argument gives the name shown in the message in place of the path handed to the
    // suite.
    office.convert({dir.filePath(QStringLiteral("sumiu.xlsx"))}, binaryFilter(), dir.filePath(QStringLiteral("saida")),
                   {QStringLiteral("Contrato_por_itens_2024_5.xls")});
    FAIL() << "nothing was converted, and no error";
  } catch (const Error& e) {
    // The whole message is compared, so both the name shown and the wording of the reason are
    // checked.
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível converter a planilha \"Contrato_por_itens_2024_5.xls\": o "
                                          "LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)."));
  }
}

// A binary template cut short is damaged, not a workbook without the sheets asked for: the
// suite would open what is left of it as a text of odd characters.
TEST_F(TemplateWorkbookInOffice, ABinaryTemplateCutShortIsToldAsDamaged) {
  const QString binary = convertWithOffice(buildTemplate(dir.path()), binaryFilter(), dir.filePath(QStringLiteral("bin")));
  const QByteArray whole = readBytes(binary);
  // The uncut binary must pass the check first, so a failure below comes from the cut and not from
  // the file.
  ASSERT_TRUE(isWholeBinaryWorkbook(whole));
  // Its header alone, half of it, all but its last byte.
  for (const qsizetype size : {qsizetype(512), whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(size);
    // The check on bytes alone must already reject each cut size, before the file is handed to a
    // run.
    EXPECT_FALSE(isWholeBinaryWorkbook(whole.left(size)));
    const QString path = dir.filePath(QStringLiteral("LICON_Cortado.xls"));
    murav::testing::writeBytes(path, whole.left(size));
    WorkbookRun run;
    try {
      run.openTemplates({path});
      FAIL() << "a template cut short was taken";
    } catch (const Error& e) {
      // Each cut size gives the same message, naming the file as damaged rather than reporting a
      // missing sheet.
      EXPECT_EQ(e.message(), QStringLiteral("A planilha modelo \"%1\" está danificada: o arquivo está incompleto ou não "
                                            "é uma pasta de trabalho do Excel.")
                                 .arg(path));
    }
  }
}
