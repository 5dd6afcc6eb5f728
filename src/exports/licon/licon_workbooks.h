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

// Makes our own five templates in `folder` (the installation's auxiliary folder): each
// with the sheets and labels the writers fill, as workbooks in Office Open XML under the
// names the court gives them. Raises murav::Error when a file cannot be written.
void writeTemplates(const QString& folder);

// A name a file can have: the characters no file name may hold (/ \ : * ? " < > |)
// become "-".
QString fileNameSafe(const QString& name);

}  // namespace murav::licon
