#pragma once

#include <QList>
#include <QString>

// The output floors: the bare cost of writing what a piece of work writes.
namespace murav::bench {

// Text files of these sizes in the folder (out0.txt, out1.txt, ...), each one buffer of
// text written in 64 KiB blocks: the bytes of a submission without the making of them.
void writeTextFiles(const QString& folder, const QList<qint64>& sizes);

// libxlsxwriter alone writing a workbook of `rows` rows under a heading row, each column
// of its kind (texts of 12 characters), in its streaming mode.
enum class CellKind { Text, Number, Date, Empty };
void writeWorkbook(const QString& path, qint64 rows, const QList<CellKind>& columns);

// A plain copy of a file (a workbook template) over whatever is at `to`.
void copyFile(const QString& from, const QString& to);

}  // namespace murav::bench
