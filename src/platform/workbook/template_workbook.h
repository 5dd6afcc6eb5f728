#pragma once

#include "platform/value/decimal.h"
#include "platform/workbook/package.h"

#include <QDate>
#include <QString>
#include <QStringView>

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

  // The filled package.
  QByteArray bytes() const;
  // Written whole or not at all: a failure leaves the target as it was.
  void save(const QString& path) const;

 private:
  struct State;
  std::unique_ptr<State> d_;
};

// Fills a copy of `templatePath` into `targetPath`, in the template's own format: an Office
// Open XML template directly; a binary ".xls" one converted by the office suite into Office
// Open XML, filled and converted back (officeProgram() must find the suite). The target is
// written whole or not at all, and replaces a file of the same name.
void fillTemplate(const QString& templatePath, const QString& targetPath,
                  const std::function<void(TemplateWorkbook&)>& fill);

}  // namespace murav::workbook
