#pragma once

#include <QByteArrayView>

// The container of the old binary ".xls" format: a small file system inside one file
// (sectors, their allocation table, a directory of named streams), whose stream
// "Workbook" ("Book" in the oldest versions) holds the workbook itself.
namespace murav::workbook {

// Whether the container is whole: its allocation table, its directory and its workbook
// stream all lie inside the file. A file cut short (a copy or a download interrupted) is
// not; nor is a container without a workbook. The office suite would open what is left of
// such a file as a text, a sheet of odd characters, without a word.
bool isWholeBinaryWorkbook(QByteArrayView bytes);

}  // namespace murav::workbook
