#include "platform/workbook/new_workbook.h"

#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "platform/workbook/cell_address.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <vector>

namespace murav::workbook {

struct NewWorkbook::Handle {
  lxw_workbook* workbook = nullptr;
  lxw_worksheet* sheet = nullptr;
  std::map<std::pair<bool, QString>, lxw_format*> formats;
};

NewWorkbook::NewWorkbook(const QString& path, const QString& sheetName)
    : file_(std::make_unique<files::SaveFile>(path)), handle_(std::make_unique<Handle>()) {
  path_ = file_->path();
  // The library writes the hidden file by its name; SaveFile gives it the replaced file's
  // permissions only as it puts it in place.
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const QByteArray temporaryFolder = QFile::encodeName(QFileInfo(file_->temporaryPath()).absolutePath());
  options.tmpdir = const_cast<char*>(temporaryFolder.constData());
  handle_->workbook = workbook_new_opt(QFile::encodeName(file_->temporaryPath()).constData(), &options);
  if (!handle_->workbook) throw Error(files::writeFailure(path_, ENOMEM));
  try {
    addSheet(sheetName);
  } catch (...) {
    lxw_workbook_free(handle_->workbook);
    handle_->workbook = nullptr;
    throw;
  }
}

void NewWorkbook::addSheet(const QString& name) {
  const QByteArray utf8 = name.toUtf8();
  lxw_worksheet* sheet = workbook_add_worksheet(handle_->workbook, name.isEmpty() ? nullptr : utf8.constData());
  if (!sheet) throw Error(QStringLiteral("Nome de aba inválido: \"%1\".").arg(name));
  handle_->sheet = sheet;
}

// The unsaved file goes with file_.
NewWorkbook::~NewWorkbook() {
  if (handle_->workbook) lxw_workbook_free(handle_->workbook);
}

void NewWorkbook::check(int error, int row, int column) const {
  if (error == LXW_NO_ERROR) return;
  throw Error(QStringLiteral("A célula %1 da planilha \"%2\" não pôde ser escrita: %3.")
                  .arg(cellName({row, column}), path_, QString::fromUtf8(lxw_strerror(lxw_error(error)))));
}

void* NewWorkbook::format(const CellStyle& style, bool date) {
  const QString numberFormat = date ? dateFormat() : style.numberFormat;
  auto& found = handle_->formats[{style.bold, numberFormat}];
  if (!found) {
    found = workbook_add_format(handle_->workbook);
    if (style.bold) format_set_bold(found);
    if (!numberFormat.isEmpty()) format_set_num_format(found, numberFormat.toUtf8().constData());
  }
  return found;
}

namespace {
void checkPosition(int row, int column) {
  if (row < 1 || column < 1 || row > 1048576 || column > 16384)
    throw Error(QStringLiteral("Posição de célula inválida: linha %1, coluna %2.").arg(row).arg(column));
}
}  // namespace

void NewWorkbook::setColumnWidth(int column, double width) {
  checkPosition(1, column);
  check(worksheet_set_column(handle_->sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr), 1, column);
}

void NewWorkbook::setText(int row, int column, const QString& text, const CellStyle& style) {
  checkPosition(row, column);
  auto* f = static_cast<lxw_format*>(style.bold ? format(style, false) : nullptr);
  const QByteArray utf8 = text.toUtf8();
  const lxw_error error = text.isEmpty() ? worksheet_write_blank(handle_->sheet, row - 1, lxw_col_t(column - 1), f)
                                         : worksheet_write_string(handle_->sheet, row - 1, lxw_col_t(column - 1), utf8.constData(), f);
  // A blank cell without a format is nothing to write, which the library reports as an
  // error of its own kind; that one is no fault.
  if (!(text.isEmpty() && !f)) check(error, row, column);
}

void NewWorkbook::setNumber(int row, int column, double number, const CellStyle& style) {
  checkPosition(row, column);
  if (!std::isfinite(number)) throw Error(QStringLiteral("Valor numérico inválido na célula %1.").arg(cellName({row, column})));
  CellStyle numeric = style;
  if (numeric.numberFormat.isEmpty()) numeric.numberFormat = defaultNumberFormat();
  check(worksheet_write_number(handle_->sheet, row - 1, lxw_col_t(column - 1), number,
                               static_cast<lxw_format*>(format(numeric, false))),
        row, column);
}

void NewWorkbook::setNumber(int row, int column, const Decimal& number, const CellStyle& style) {
  // A cell holds a double, as the spreadsheet program does: the decimal's text is the
  // nearest double to it.
  setNumber(row, column, number.toString().toDouble(), style);
}

void NewWorkbook::setDate(int row, int column, QDate date, const CellStyle& style) {
  checkPosition(row, column);
  if (!date.isValid()) {
    setText(row, column, QString(), style);
    return;
  }
  lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
  check(worksheet_write_datetime(handle_->sheet, row - 1, lxw_col_t(column - 1), &value,
                                 static_cast<lxw_format*>(format(style, true))),
        row, column);
}

void NewWorkbook::setFormula(int row, int column, const QString& formula, const CellStyle& style) {
  checkPosition(row, column);
  auto* f = static_cast<lxw_format*>(style.bold || !style.numberFormat.isEmpty() ? format(style, false) : nullptr);
  check(worksheet_write_formula(handle_->sheet, row - 1, lxw_col_t(column - 1), formula.toUtf8().constData(), f), row, column);
}

void NewWorkbook::addListValidation(int firstRow, int firstColumn, int lastRow, int lastColumn, const QStringList& values) {
  checkPosition(firstRow, firstColumn);
  checkPosition(lastRow, lastColumn);
  std::vector<QByteArray> utf8;
  for (const QString& value : values) utf8.push_back(value.toUtf8());
  std::vector<const char*> list;
  for (const QByteArray& value : utf8) list.push_back(value.constData());
  list.push_back(nullptr);
  lxw_data_validation validation{};
  validation.validate = LXW_VALIDATION_TYPE_LIST;
  validation.value_list = const_cast<char**>(list.data());
  check(worksheet_data_validation_range(handle_->sheet, firstRow - 1, lxw_col_t(firstColumn - 1), lastRow - 1,
                                        lxw_col_t(lastColumn - 1), &validation),
        firstRow, firstColumn);
}

void NewWorkbook::save() {
  if (!handle_->workbook) throw Error(QStringLiteral("A planilha \"%1\" já foi gravada.").arg(path_));
  const lxw_error error = workbook_close(handle_->workbook);
  handle_->workbook = nullptr;
  if (error != LXW_NO_ERROR) {
    QString reason = QString::fromUtf8(lxw_strerror(error)).trimmed();
    while (reason.endsWith(u'.')) reason.chop(1);
    throw Error(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(path_, reason));
  }
  file_->commit();
}

QString xlsxPath(const QString& typed) {
  if (typed.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return typed;
  if (typed.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return typed + u'x';
  return typed + QStringLiteral(".xlsx");
}

}  // namespace murav::workbook
