#pragma once

#include <QString>

namespace murav::workbook {

// Hands a written workbook to the desktop's spreadsheet program, as the person would by
// opening the file; false when the desktop has no program for it.
bool openWithDesktop(const QString& path);

}  // namespace murav::workbook
