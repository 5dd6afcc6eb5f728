/*
 * Checks that A1-style cell names turn into row and column numbers and back, that lower-case
 * letters are read, and that any text not shaped as letters then digits inside the sheet's grid
 * raises Error.
 */
#include "platform/value/errors.h"
#include "platform/workbook/cell_address.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::workbook;

TEST(CellAddress, NamesAndPositionsRoundTrip) {
  const struct {
    const char* name;
    int row, column;
  } cases[] = {{"A1", 1, 1}, {"B4", 4, 2}, {"Z9", 9, 26}, {"AA12", 12, 27}, {"AZ1", 1, 52}, {"XFD1048576", 1048576, 16384}};
  // Letters count in base 26 with no zero: Z is 26, AA is 26 + 1 = 27, AZ is 26 + 26 = 52;
  // XFD1048576 is the last cell, so XFE1 and A1048577 below each go one past an edge.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parseCellAddress(QString::fromLatin1(c.name)), (CellAddress{c.row, c.column}));
    EXPECT_EQ(cellName({c.row, c.column}), QString::fromLatin1(c.name));
  }
  EXPECT_EQ(parseCellAddress(u"b4"), (CellAddress{4, 2}));
}

TEST(CellAddress, RefusesWhatIsNoCell) {
  for (const char* bad : {"", "B", "4", "B0", "B04", "4B", "B4 ", "XFE1", "A1048577", "Ç4", "B-4"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(parseCellAddress(QString::fromUtf8(bad)), Error);
  }
}
