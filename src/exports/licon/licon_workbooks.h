#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The five LICON workbooks: the court's template each starts from, the cells its header
// fills and the lists it fills row by row.
namespace murav::licon {

// A header cell: the column's value, or a fixed text when `field` is empty.
struct HeaderCell {
  QString sheet;
  QString address;
  QString field;
  QString text;
};

// A list: one sheet row per line of the list's statement, from `firstRow`.
struct ListColumn {
  QString column;  // "A"
  QString field;
};
struct ListMap {
  QString sheet;
  int firstRow = 0;
  QList<ListColumn> columns;
};

struct TemplateSheet {
  QString name;
  QStringList labels;  // column A of a header sheet, from row 4
  int titleRow = 0;    // the row of a list's column titles, 0 for none
  QStringList titles;  // from column A
};
struct TemplateLayout {
  QString fileName;
  QList<TemplateSheet> sheets;
};

extern const QString kLotesBidTemplate;
extern const QString kItensBidTemplate;
extern const QString kEngenhariaBidTemplate;
extern const QString kLotesContractTemplate;
extern const QString kItensContractTemplate;
// The five, in the order the pre-check looks for them.
QStringList templateNames();

// The sheets the writers fill in a template, each of which it must have.
QStringList templateSheets(const QString& templateName);

// Our own five templates as we keep them, in Office Open XML: each with the sheets and
// labels the writers fill, named as sourceName() gives.
void writeTemplateSources(const QString& folder);
// "<name without .xls>.xlsx": the name of a template's source.
QString sourceName(const QString& templateName);
// Makes our own five templates in `folder` (the installation's auxiliary folder) under the
// names the court gives them, in the binary format those names say: the sources converted
// by the office suite in one call. Raises murav::Error when the suite is missing or fails,
// or a file cannot be written.
void writeTemplates(const QString& folder);

// A name a file can have: the characters no file name may hold (/ \ : * ? " < > |)
// become "-".
QString fileNameSafe(const QString& name);

}  // namespace murav::licon
