#pragma once

#include "platform/value/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

namespace murav::files {
class SaveFile;
}

// A new workbook of one sheet, written row after row (constant memory: each finished row
// goes to disk, so a long list does not grow the program). Cells are what the person saw
// in the spreadsheet: numbers as numbers ("#,##0.00" unless told otherwise), dates as
// dates ("dd/mm/yyyy"), codes and other texts as text.
namespace murav::workbook {

struct CellStyle {
  bool bold = false;
  QString numberFormat;  // for numbers; empty means "#,##0.00"
};

class NewWorkbook {
 public:
  // Nothing reaches `path` before save(): the workbook grows beside it under a hidden name,
  // and save() puts it in place as every saved file of the program is (files::SaveFile).
  // Raises murav::Error when that file cannot be made.
  explicit NewWorkbook(const QString& path, const QString& sheetName = {});

  // Starts another sheet: the cells that follow go to it, and the sheet before is finished.
  void addSheet(const QString& name);
  // Without save(), the half-written workbook is removed and `path` stays as it was.
  ~NewWorkbook();
  NewWorkbook(const NewWorkbook&) = delete;
  NewWorkbook& operator=(const NewWorkbook&) = delete;

  // Rows and columns count from 1, as the spreadsheet shows them. Column widths go before
  // the first cell; cells go row after row, left to right within a row: a cell of a row
  // already finished raises murav::Error, never vanishes.
  void setColumnWidth(int column, double width);
  void setText(int row, int column, const QString& text, const CellStyle& style = {});
  void setNumber(int row, int column, const Decimal& number, const CellStyle& style = {});
  void setNumber(int row, int column, double number, const CellStyle& style = {});
  // An invalid date leaves the cell empty.
  void setDate(int row, int column, QDate date, const CellStyle& style = {});

  // A formula ("=B4*2"); the spreadsheet program computes it when it opens the workbook.
  void setFormula(int row, int column, const QString& formula, const CellStyle& style = {});
  // Cells of the range accept only the listed values (a drop-down list).
  void addListValidation(int firstRow, int firstColumn, int lastRow, int lastColumn, const QStringList& values);

  // Finishes the workbook and puts it at the path in one step, replacing a file there.
  void save();
  // The file save() writes: the path given, with an existing file's own letter case.
  const QString& path() const { return path_; }

  static QString defaultNumberFormat() { return QStringLiteral("#,##0.00"); }
  static QString dateFormat() { return QStringLiteral("dd/mm/yyyy"); }

 private:
  struct Handle;
  QString path_;
  std::unique_ptr<files::SaveFile> file_;
  std::unique_ptr<Handle> handle_;
  void check(int error, int row, int column) const;
  void* format(const CellStyle& style, bool date);
};

// The path a person typed for a new workbook, ending in ".xlsx": the content is Office
// Open XML, so a typed ".xls" becomes ".xlsx" and a name without an extension gets it.
QString xlsxPath(const QString& typed);

}  // namespace murav::workbook
