/*
 * Exercises NewWorkbook, which writes nothing to its path until save(), and reads the saved
 * package back through test helpers that unzip it and return a cell's stored type, value and
 * style. The tests cover how each kind of value is stored, which cells, sheet names and texts are
 * refused and with what Portuguese message, and how a typed path becomes an .xlsx one. They also
 * cover how a save replaces a file: the old bytes stay until save(), no file is left beside it,
 * permissions are kept, and a full disk is reported in the same words as the program's other
 * writes.
 */
#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/workbook_cells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::workbook;
using murav::testing::storedCell;

namespace {
QByteArray readAll(const QString& path) { return murav::testing::readBytes(path); }
}  // namespace

TEST(NewWorkbook, CellsHoldTheirKindsAndFormats) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("despesas.xlsx"));
  {
    NewWorkbook book(path, QStringLiteral("Plan1"));
    book.setColumnWidth(1, 30);
    book.setText(1, 1, QStringLiteral("CÓDIGO"), {.bold = true});
    book.setText(2, 1, QStringLiteral("0012"));
    // Digits 123456 with two decimal places; the cell is read back as 1234.56 with the #,##0.00
    // format.
    book.setNumber(2, 2, Decimal(123456, 2));
    book.setDate(2, 3, QDate(2024, 3, 5));
    book.setNumber(2, 4, 7.0, {.numberFormat = QStringLiteral("0.000")});
    // An invalid QDate writes no cell at all, which is why E2 is checked as absent further down.
    book.setDate(2, 5, QDate());
    book.save();
  }
  const QByteArray bytes = readAll(path);
  const auto code = storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("A2"));
  // Either inline or shared strings pass, since which one is used is not pinned. The point is that
  // "0012" is not stored as the number 12.
  EXPECT_TRUE(code.type == QLatin1String("inlineStr") || code.type == QLatin1String("s")) << code.type.toStdString();
  EXPECT_EQ(code.value, QStringLiteral("0012"));  // a code stays text, leading zeros kept

  const auto amount = storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("B2"));
  // An empty type is a numeric cell, because xlsx treats a missing t attribute as a number.
  EXPECT_EQ(amount.type, QString());
  EXPECT_EQ(amount.value.toDouble(), 1234.56);
  EXPECT_EQ(murav::testing::numberFormatOfStyle(bytes, amount.style), QStringLiteral("#,##0.00"));

  const auto date = storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("C2"));
  EXPECT_EQ(date.value, QStringLiteral("45356"));  // 5 March 2024 as a day number
  EXPECT_EQ(murav::testing::numberFormatOfStyle(bytes, date.style), QStringLiteral("dd/mm/yyyy"));

  EXPECT_EQ(murav::testing::numberFormatOfStyle(bytes, storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("D2")).style),
            QStringLiteral("0.000"));
  EXPECT_FALSE(storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("E2")).present);

  const auto entries = murav::testing::zipEntries(bytes);
  const QByteArray sheet = entries.at(QStringLiteral("xl/worksheets/sheet1.xml"));
  // A width of 30 is written as 30.7109375 and marked customWidth; the test checks the exact
  // attribute text.
  EXPECT_TRUE(sheet.contains("<col min=\"1\" max=\"1\" width=\"30.7109375\" customWidth=\"1\"/>")) << sheet.constData();
  const QByteArray styles = entries.at(QStringLiteral("xl/styles.xml"));
  EXPECT_TRUE(styles.contains("<b/>"));
}

// Once row 4 has a cell, row 3 is finished, so a late cell there raises Error instead of being
// dropped. Row 0 and NaN values are refused as well.
TEST(NewWorkbook, ACellOfAFinishedRowIsRefusedNotLost) {
  QTemporaryDir dir;
  NewWorkbook book(dir.filePath(QStringLiteral("a.xlsx")));
  book.setText(3, 1, QStringLiteral("linha 3"));
  book.setText(4, 1, QStringLiteral("linha 4"));
  EXPECT_THROW(book.setText(3, 2, QStringLiteral("tarde demais")), Error);
  EXPECT_THROW(book.setNumber(0, 1, 1.0), Error);
  EXPECT_THROW(book.setNumber(5, 1, std::nan("")), Error);
}

TEST(NewWorkbook, NothingReachesThePathUntilSaved) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a.xlsx"));
  murav::testing::writeBytes(path, "anterior");
  {
    NewWorkbook book(path);
    book.setText(1, 1, QStringLiteral("novo"));
    // Even after a cell is set, the old bytes are untouched; only save() writes to the path.
    EXPECT_EQ(readAll(path), QByteArray("anterior"));
  }  // dropped unsaved
  EXPECT_EQ(readAll(path), QByteArray("anterior"));
  // Hidden files are listed too, so any temporary file left by the dropped workbook would show up
  // here.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.xlsx")});

  {
    NewWorkbook book(path);
    book.setText(1, 1, QStringLiteral("novo"));
    book.save();
  }
  EXPECT_EQ(storedCell(readAll(path), QStringLiteral("Sheet1"), QStringLiteral("A1")).value, QStringLiteral("novo"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("a.xlsx")});
}

TEST(NewWorkbook, AFolderThatCannotBeWrittenRaisesAndLeavesNothing) {
  QTemporaryDir dir;
  // A missing folder fails in the constructor, before any cell is set, and creates nothing in dir.
  EXPECT_THROW(NewWorkbook(dir.filePath(QStringLiteral("falta/a.xlsx"))), Error);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// What the library refuses is told in our words, naming what was refused.
TEST(NewWorkbook, RefusedSheetNamesAndTextsAreToldInPortuguese) {
  QTemporaryDir dir;
  NewWorkbook book(dir.filePath(QStringLiteral("a.xlsx")), QStringLiteral("Empenhos"));
  const struct {
    const char* name;
    const char* why;
  } sheets[] = {
      {"Empenhos", "a planilha já tem uma aba com esse nome"},
      {"Empenhos/Liquidações", "o nome da aba tem um caractere que uma aba não pode ter ([ ] : * ? / \\)"},
      {"Empenhos, liquidações e pagamentos", "o nome da aba passa de 31 caracteres"},
      {"'Pagamentos'", "o nome da aba começa ou termina com apóstrofo"},
  };
  // Each addSheet must throw. The whole message is compared, with the name quoted and the reason
  // ending in a full stop. "Empenhos" already exists as the first sheet. The long name has 34
  // characters, over the limit of 31.
  for (const auto& c : sheets) {
    try {
      book.addSheet(QString::fromUtf8(c.name));
      ADD_FAILURE() << c.name;
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QStringLiteral("Nome de aba inválido: \"%1\": %2.").arg(QString::fromUtf8(c.name), QString::fromUtf8(c.why)))
          << e.what();
    }
  }
  try {
    // 32768 is one more than the 32,767 a cell can hold. The message names the cell as C2 (row 2,
    // column 3) and gives the workbook's path.
    book.setText(2, 3, QString(32768, u'x'));
    ADD_FAILURE() << "a text longer than a cell holds was taken";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("A célula C2 da planilha \"%1\" não pôde ser escrita: o texto passa de 32.767 "
                                          "caracteres, o máximo de uma célula.")
                               .arg(book.path()))
        << e.what();
  }
}

// A trailing .xls gets only an "x" added, keeping its case, so .XLS becomes .XLSx. An existing
// .xlsx is kept as it is. Any other suffix, or none, gets ".xlsx" appended.
TEST(NewWorkbook, TypedNamesBecomeXlsx) {
  const struct {
    const char* typed;
    const char* path;
  } cases[] = {{"/a/empenhos.xls", "/a/empenhos.xlsx"}, {"/a/empenhos.XLS", "/a/empenhos.XLSx"},
               {"/a/empenhos.xlsx", "/a/empenhos.xlsx"}, {"/a/empenhos", "/a/empenhos.xlsx"},
               {"/a/empenhos.2024", "/a/empenhos.2024.xlsx"}};
  for (const auto& c : cases) EXPECT_EQ(xlsxPath(QString::fromLatin1(c.typed)), QString::fromLatin1(c.path)) << c.typed;
}

// A workbook is put in place as every other saved file: over an existing file, even a
// read-only one, it keeps that file's permissions (the library writes the hidden file by its
// name, so the permissions may only come at the end); a file of another spelling is left alone.
TEST(NewWorkbook, ReplacesAFileAsEverySavedFileDoes) {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("Empenhos.XLSX"));
  // Differs from existing only in letter case, so on a case-sensitive file system both files
  // exist. Only the path that was given is replaced.
  const QString other = dir.filePath(QStringLiteral("EMPENHOS.xlsx"));
  murav::testing::writeBytes(existing, "anterior");
  murav::testing::writeBytes(other, "outra grafia");
  const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup;
  ASSERT_TRUE(QFile::setPermissions(existing, readOnly));

  NewWorkbook book(existing);
  EXPECT_EQ(book.path(), existing);
  book.setText(1, 1, QStringLiteral("novo"));
  book.save();

  // Exactly the two files that were there before, so no temporary file is left over from the save.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{QStringLiteral("EMPENHOS.xlsx"), QStringLiteral("Empenhos.XLSX")}));
  EXPECT_EQ(storedCell(readAll(existing), QStringLiteral("Sheet1"), QStringLiteral("A1")).value, QStringLiteral("novo"));
  // The owner's, group's and others' bits (the "user" ones say what this process may do).
  EXPECT_EQ(QFile::permissions(existing) & 0xF0FF, readOnly);
  EXPECT_EQ(murav::testing::readBytes(other), "outra grafia");
}

// The library writes the workbook's files itself, past the program's file writers, so only
// a disk that is really full shows what it does: the failure is said as every other file
// the program writes says it, and the earlier workbook stays with nothing beside it.
TEST(NewWorkbookOnAFullDisk, SaysTheDiskIsFullAndKeepsTheEarlierWorkbook) {
  murav::testing::FullDisk disk;
  // Without a mountable small file system the test is skipped, not failed.
  if (!disk.ready()) GTEST_SKIP() << "a small file system cannot be mounted here";
  const QString path = disk.file(QStringLiteral("despesas.xlsx"));
  disk.put(QStringLiteral("despesas.xlsx"), "anterior");
  disk.fill();
  try {
    NewWorkbook book(path, QStringLiteral("Plan1"));
    // 2000 rows of text and numbers give the save real data to write on the filled disk.
    for (int row = 1; row <= 2000; ++row) {
      book.setText(row, 1, QStringLiteral("Empenho %1 de material de expediente").arg(row));
      book.setNumber(row, 2, Decimal(row * 1234, 2));
    }
    book.save();
    FAIL() << "a workbook was saved on a full disk";
  } catch (const Error& e) {
    // The message must match files::writeFailure for ENOSPC, the wording used for every other file
    // the program writes.
    EXPECT_EQ(e.message(), files::writeFailure(path, ENOSPC)) << e.what();
  }
  EXPECT_EQ(readAll(path), QByteArray("anterior"));
  // Only the earlier workbook remains, with no partial or temporary file next to it.
  EXPECT_EQ(disk.files(), QStringList{QStringLiteral("despesas.xlsx")});
}
