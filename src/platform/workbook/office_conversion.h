#pragma once

#include <QString>
#include <QStringList>

// The office suite (LibreOffice) run headless, for what no library on this system does:
// reading and writing the old binary ".xls" format, and reading a workbook back as text.
namespace murav::workbook {

// The suite's program found on the search path ("soffice", then "libreoffice"), or empty.
QString officeProgram();
// The name a person installs to have it, for messages that say what is missing.
QString officePackageName();

// Converts `source` with the suite's filter (`"xlsx"`, `"xls:MS Excel 97"`, a "csv:..."
// filter) into `outputFolder` (made when missing) and returns the path of the file written
// (for a filter that writes one file per sheet, the first; see convertedFiles). Each run
// has a profile of its own, so a suite open on the desktop does not get in the way, and is
// ended after `timeoutSeconds`. Raises murav::Error saying what failed.
QString convertWithOffice(const QString& source, const QString& filter, const QString& outputFolder,
                          int timeoutSeconds = 180);

// Every file of `outputFolder`, sorted by name: what a conversion wrote.
QStringList convertedFiles(const QString& outputFolder);

// The filter that writes every sheet as a UTF-8 CSV file of its own, "<name>-<sheet>.csv",
// comma-separated, texts quoted as needed, each cell as the spreadsheet shows it (a date
// in its date format).
QString csvEverySheetFilter();

}  // namespace murav::workbook
