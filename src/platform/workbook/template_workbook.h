#pragma once

#include "platform/value/decimal.h"
#include "platform/workbook/office_conversion.h"
#include "platform/workbook/package.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <QStringList>

#include <functional>
#include <map>
#include <memory>

// Filling a workbook someone else made (the court's templates): cells of named sheets are
// set by address and everything else in the file stays as it was, formulas, validations,
// styles and the other sheets byte for byte.
namespace murav::workbook {

// What a file holds, told by its first bytes and never by its name.
enum class FileFormat {
  OfficeOpenXml,  // a zip package ("PK\3\4"): .xlsx, or an .xls name over xlsx content
  Binary,         // the compound file of the old binary ".xls" (D0 CF 11 E0 A1 B1 1A E1)
  Unknown,
};
FileFormat formatOf(QByteArrayView firstBytes);
// Raises murav::Error when the file cannot be read.
FileFormat formatOfFile(const QString& path);

// An Office Open XML workbook opened for filling. The cells written replace what the
// template's cells held (value or formula) and keep the template's style; a date written
// into a cell without a number format gets "dd/mm/yyyy". Texts go inline, so the shared
// string table stays as it was. The sheets written lose the cached results of their
// formulas and the workbook is marked for a full recalculation, so no program shows a
// result computed before the new values were in.
class TemplateWorkbook {
 public:
  // Raises murav::Error when the bytes are not an Office Open XML workbook.
  TemplateWorkbook(QByteArray bytes, const QString& origin);
  static TemplateWorkbook open(const QString& path);
  ~TemplateWorkbook();
  TemplateWorkbook(TemplateWorkbook&&) noexcept;
  TemplateWorkbook& operator=(TemplateWorkbook&&) noexcept;

  // The sheet is found by its exact name; a name the workbook lacks, or an address that is
  // not a cell, raises murav::Error naming it.
  void setText(const QString& sheet, QStringView address, const QString& text);
  void setNumber(const QString& sheet, QStringView address, const Decimal& number);
  void setNumber(const QString& sheet, QStringView address, double number);
  void setDate(const QString& sheet, QStringView address, QDate date);
  bool hasSheet(const QString& sheet) const;
  // The style index of a cell as the workbook holds it now: 0 for a cell without a style
  // or without an element.
  int styleOf(const QString& sheet, QStringView address) const;
  // Gives the cell (made when missing) the style `style`, its value kept.
  void setStyle(const QString& sheet, QStringView address, int style);
  // Parses every sheet and the styles, so that a damaged part is found now and not in the
  // middle of a run; raises murav::Error naming the workbook and the part.
  void checkParts() const;

  // The filled package.
  QByteArray bytes() const;
  // Written whole or not at all: a failure leaves the target as it was.
  void save(const QString& path) const;

 private:
  struct State;
  std::unique_ptr<State> d_;
};

// The styles a list keeps when it runs past the rows its template has formatted: called for
// each cell of the list in row order, before the cell is written, it gives a cell that has
// no style of its own the style of the last styled cell of its column above it in the list.
class ListStyles {
 public:
  void carry(TemplateWorkbook& book, const QString& sheet, const QString& column, int row);

 private:
  std::map<QString, int> last_;  // column -> the style of its last formatted row
};

// The formula of a cell `rows` below and `columns` right of the cell it was written for:
// its relative references moved as a copy moves them; texts, sheet names and names of
// functions untouched ("=B6*$C$1" one row down is "=B7*$C$1").
QString shiftFormula(const QString& formula, int rows, int columns);

// A workbook's format follows its name: a name ending ".xls" is the binary format, any
// other Office Open XML, whatever the template's format.
bool namesBinaryFormat(const QString& path);

// One piece of work that fills many workbooks from a few templates. Each template is read
// once: an Office Open XML one as it is, the binary ones converted by the office suite
// together, in one call. The filled workbooks wait in a folder of the run's own; finish()
// converts those whose names say ".xls" in as few calls as the suite allows (one profile
// for the whole run) and only then puts each one in place, whole, over a file of the same
// name. A run dropped or cancelled before that leaves every target as it was.
class WorkbookRun {
 public:
  // `cancelled` is asked while the suite converts; see OfficeSession.
  explicit WorkbookRun(std::function<bool()> cancelled = {});
  ~WorkbookRun();
  WorkbookRun(const WorkbookRun&) = delete;
  WorkbookRun& operator=(const WorkbookRun&) = delete;

  // Opens and parses every part of each template; raises murav::Error naming the template
  // that cannot be used (missing, not a workbook, damaged, or the suite missing for a
  // binary one).
  void openTemplates(const QStringList& paths);
  // A workbook to fill, from a template (opened now when openTemplates did not).
  TemplateWorkbook fromTemplate(const QString& path);
  // Holds the filled workbook for `target`, in the format its name says.
  void add(const TemplateWorkbook& book, const QString& target);
  qsizetype pending() const;
  // Converts and places what add() holds, telling `converting` how far the conversion is
  // and `placed` each target put in place, in the order they were added. Returns false when
  // cancelled while converting: nothing is placed then. Raises when a conversion fails
  // (nothing placed) or a target cannot be written (those before it are in place and were
  // told).
  bool finish(const std::function<void(const QString&)>& placed = {},
              const OfficeSession::Progress& converting = {});

 private:
  struct State;
  std::unique_ptr<State> d_;
};

// One workbook filled from `templatePath` into `targetPath` (a WorkbookRun of one): the
// target is written whole or not at all, in the format its name says, and replaces a file
// of the same name.
void fillTemplate(const QString& templatePath, const QString& targetPath,
                  const std::function<void(TemplateWorkbook&)>& fill);

}  // namespace murav::workbook
