#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>

// Reading a written workbook back in a test, apart from the program's own writer: the
// entries of its zip package, a cell as the sheet XML holds it, and (with LibreOffice on
// the machine) every sheet as the office suite reads it.
namespace murav::testing {

std::map<QString, QByteArray> zipEntries(const QByteArray& package);
// A zip package of these entries, in this order.
QByteArray makeZip(const QList<std::pair<QString, QByteArray>>& entries);

struct StoredCell {
  bool present = false;
  QString type;     // the cell's t attribute: "" (a number), "s", "inlineStr", "str", ...
  QString value;    // the text of a string cell, else the content of <v> ("" without one)
  QString formula;  // the content of <f>
  int style = 0;
  bool hasCachedValue = false;
};
// The cell of the sheet named `sheet` (through xl/workbook.xml and its relationships).
StoredCell storedCell(const QByteArray& package, const QString& sheet, const QString& address);
// The number format code of a style index ("dd/mm/yyyy", or "builtin:<id>").
QString numberFormatOfStyle(const QByteArray& package, int style);

// Every sheet of the workbook as LibreOffice reads it: sheet name -> rows -> cells (texts
// as shown). Empty when LibreOffice is not on the machine.
using SheetTexts = std::map<QString, QList<QStringList>>;
SheetTexts officeSheets(const QString& workbookPath);
// The text at "B4" of a sheet read by officeSheets, "" when outside.
QString officeText(const SheetTexts& sheets, const QString& sheet, const QString& address);

}  // namespace murav::testing
