#pragma once

#include <QString>
#include <QStringView>

// Cells as a spreadsheet names them: a column of letters and a row number ("B4", "AA12").
namespace murav::workbook {

struct CellAddress {
  int row = 0;     // 1-based
  int column = 0;  // 1-based: A is 1
  bool operator==(const CellAddress&) const = default;
};

// "B4" -> {4, 2}. Letters in either case; raises murav::Error for anything that is not
// a cell inside the sheet's limits (1 048 576 rows, columns A to XFD).
CellAddress parseCellAddress(QStringView address);

// {4, 2} -> "B4".
QString cellName(CellAddress cell);
QString columnName(int column);

}  // namespace murav::workbook
