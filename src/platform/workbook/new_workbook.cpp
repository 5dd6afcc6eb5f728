/*
 * Writes an ".xlsx" workbook through libxlsxwriter into the hidden file of a files::SaveFile, in
 * constant-memory mode, so each row is flushed as the next begins. Handle keeps the library's
 * workbook, the sheet now being written and a cache of cell formats. Every setter checks the
 * 1-based position, picks or makes a format, calls the library and turns any library error into
 * murav::Error with a Portuguese reason. save() closes the workbook, which writes the zip, and
 * only then commits the SaveFile. The destructor frees a workbook that was never closed.
 */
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

namespace {

// Whether the library failed at the files it writes itself (the hidden temporaries beside
// the workbook and the workbook's own zip), where the system's errno says why.
bool isFileFailure(lxw_error error) {
  switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      return true;
    default:
      return false;
  }
}

// The library's errors in the person's words, once for every workbook the program writes.
QString libraryReason(lxw_error error) {
  switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
      return QStringLiteral("não há memória suficiente");
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
      return QStringLiteral("a planilha ficou grande demais para um arquivo xlsx");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
      return QStringLiteral("o nome da aba passa de 31 caracteres");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
      return QStringLiteral("o nome da aba tem um caractere que uma aba não pode ter ([ ] : * ? / \\)");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
      return QStringLiteral("o nome da aba começa ou termina com apóstrofo");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
      return QStringLiteral("a planilha já tem uma aba com esse nome");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("o texto passa de 32 caracteres");
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("o texto passa de 128 caracteres");
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("o texto passa de 255 caracteres");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
      return QStringLiteral("o texto passa de 32.767 caracteres, o máximo de uma célula");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
      return QStringLiteral("a célula fica fora dos limites da planilha");
    case LXW_ERROR_NULL_PARAMETER_IGNORED:
    case LXW_ERROR_PARAMETER_VALIDATION:
      return QStringLiteral("o valor não é aceito pela planilha");
    // Any other code is either a file or zip failure, which gets a general message, or one shown
    // only by its number.
    default:
      if (isFileFailure(error)) return QStringLiteral("a gravação do arquivo falhou");
      return QStringLiteral("erro %1 da biblioteca de planilhas").arg(int(error));
  }
}

}  // namespace

// formats maps (bold, number format) to a format made by workbook_add_format, so each distinct
// style is made once and lives as long as the workbook.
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
  // Constant memory makes the library refuse a cell of an earlier row, which check() then reports
  // instead of losing the cell.
  options.constant_memory = LXW_TRUE;
  // Points the library's own temporaries at the folder of the hidden workbook, so they sit beside
  // it rather than in the system's temporary folder.
  const QByteArray temporaryFolder = QFile::encodeName(QFileInfo(file_->temporaryPath()).absolutePath());
  options.tmpdir = const_cast<char*>(temporaryFolder.constData());
  handle_->workbook = workbook_new_opt(QFile::encodeName(file_->temporaryPath()).constData(), &options);
  // The library gives no reason for a null workbook, so it is reported as lack of memory.
  if (!handle_->workbook) throw Error(files::writeFailure(path_, ENOMEM));
  // A throwing constructor never runs the destructor, so the workbook is freed here and nulled
  // before the exception goes on.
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
  // An empty name skips validation and passes null, letting the library pick its default sheet
  // name.
  if (!name.isEmpty()) {
    if (const lxw_error error = workbook_validate_sheet_name(handle_->workbook, utf8.constData()))
      throw Error(QStringLiteral("Nome de aba inválido: \"%1\": %2.").arg(name, libraryReason(error)));
  }
  // A valid name fails only where the sheet's rows are to go: a hidden file beside the
  // workbook.
  errno = 0;
  // errno is cleared first so that an error left by an earlier call is not reported; EIO stands in
  // when the library set none.
  lxw_worksheet* sheet = workbook_add_worksheet(handle_->workbook, name.isEmpty() ? nullptr : utf8.constData());
  if (!sheet) throw Error(files::writeFailure(path_, errno ? errno : EIO));
  handle_->sheet = sheet;
}

// The unsaved file goes with file_.
NewWorkbook::~NewWorkbook() {
  // save() nulls the workbook whether or not the close succeeded, so it is never freed twice.
  if (handle_->workbook) lxw_workbook_free(handle_->workbook);
}

// LXW_NO_ERROR returns at once; any other code names the cell as the spreadsheet shows it, e.g.
// row 2, column 3 gives "C2".
void NewWorkbook::check(int error, int row, int column) const {
  if (error == LXW_NO_ERROR) return;
  throw Error(QStringLiteral("A célula %1 da planilha \"%2\" não pôde ser escrita: %3.")
                  .arg(cellName({row, column}), path_, libraryReason(lxw_error(error))));
}

// A date always takes dateFormat() and ignores style.numberFormat. The map's operator[] inserts a
// null entry on the first lookup, which is then filled. For example, bold text uses {true, ""} and
// a bold number uses {true, "#,##0.00"}, so they are two formats.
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
  // These are the sheet limits of ".xlsx": 1,048,576 rows and 16,384 columns. Every caller then
  // subtracts 1, so row 1, column 1 is the library's (0, 0).
  if (row < 1 || column < 1 || row > 1048576 || column > 16384)
    throw Error(QStringLiteral("Posição de célula inválida: linha %1, coluna %2.").arg(row).arg(column));
}
}  // namespace

void NewWorkbook::setColumnWidth(int column, double width) {
  // Row 1 only stands in to pass the check; a failure is also reported at row 1.
  checkPosition(1, column);
  check(worksheet_set_column(handle_->sheet, lxw_col_t(column - 1), lxw_col_t(column - 1), width, nullptr), 1, column);
}

void NewWorkbook::setText(int row, int column, const QString& text, const CellStyle& style) {
  checkPosition(row, column);
  // Text takes a format only when bold; a number format has no use on a text cell.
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
  // Infinity and NaN are refused here, before the library sees them.
  if (!std::isfinite(number)) throw Error(QStringLiteral("Valor numérico inválido na célula %1.").arg(cellName({row, column})));
  CellStyle numeric = style;
  // A number without its own format gets "#,##0.00", so each number cell has a format.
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
  // An invalid date becomes an empty text cell, which is still written when the style is bold.
  if (!date.isValid()) {
    setText(row, column, QString(), style);
    return;
  }
  // The time is midnight, so with the date format the cell shows the day alone.
  lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
  check(worksheet_write_datetime(handle_->sheet, row - 1, lxw_col_t(column - 1), &value,
                                 static_cast<lxw_format*>(format(style, true))),
        row, column);
}

void NewWorkbook::setFormula(int row, int column, const QString& formula, const CellStyle& style) {
  checkPosition(row, column);
  // Unlike setNumber, a formula gets no default number format; a format is made only for bold or a
  // given format.
  auto* f = static_cast<lxw_format*>(style.bold || !style.numberFormat.isEmpty() ? format(style, false) : nullptr);
  check(worksheet_write_formula(handle_->sheet, row - 1, lxw_col_t(column - 1), formula.toUtf8().constData(), f), row, column);
}

void NewWorkbook::addListValidation(int firstRow, int firstColumn, int lastRow, int lastColumn, const QStringList& values) {
  checkPosition(firstRow, firstColumn);
  checkPosition(lastRow, lastColumn);
  // The UTF-8 copies must outlive the call, because list holds pointers into them.
  std::vector<QByteArray> utf8;
  for (const QString& value : values) utf8.push_back(value.toUtf8());
  // The pointers are gathered in a second loop, once utf8 has stopped growing, and list ends with
  // the null the library expects.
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
  // After a close, even a failed one, the workbook is null, so a second save() is refused.
  if (!handle_->workbook) throw Error(QStringLiteral("A planilha \"%1\" já foi gravada.").arg(path_));
  errno = 0;
  // workbook_close writes the zip and frees the workbook.
  const lxw_error error = workbook_close(handle_->workbook);
  // The library leaves the system's reason in errno: a full disk is said as every other
  // file the program writes says it.
  const int system = errno;
  handle_->workbook = nullptr;
  if (error != LXW_NO_ERROR) {
    // A file failure that left an errno is worded as every other failed write is; otherwise the
    // library's reason is used.
    if (isFileFailure(error) && system != 0) throw Error(files::writeFailure(path_, system));
    throw Error(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(path_, libraryReason(error)));
  }
  // The commit happens only after a successful close; otherwise the SaveFile is dropped and the
  // path is left as it was.
  file_->commit();
}

QString xlsxPath(const QString& typed) {
  // For example, "dados" becomes "dados.xlsx", "Relatorio.XLS" becomes "Relatorio.XLSx", and
  // "a.xlsx" is kept as typed.
  if (typed.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) return typed;
  if (typed.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) return typed + u'x';
  return typed + QStringLiteral(".xlsx");
}

}  // namespace murav::workbook
