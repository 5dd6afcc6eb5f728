/*
 * Writes output of a given size without the work that makes it, so a benchmark can time bare
 * writing: text files filled from one repeated block, a workbook of fixed cells, and a file copy.
 * Each throws Error when a file cannot be opened, created, closed or copied.
 */
#include "support/output_floor.h"

#include "platform/value/errors.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace murav::bench {

void writeTextFiles(const QString& folder, const QList<qint64>& sizes) {
  // Built once per process: one fixed record line repeated until it reaches 65536 bytes, then cut
  // to exactly that.
  static const QByteArray block = [] {
    QByteArray b;
    while (b.size() < 65536) b += "000123 2024 01 PREFEITURA MUNICIPAL DE EXEMPLO   0000001234567 \r\n";
    return b.left(65536);
  }();
  for (qsizetype i = 0; i < sizes.size(); ++i) {
    QFile f(QStringLiteral("%1/out%2.txt").arg(folder).arg(i));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw Error(QStringLiteral("não grava ") + f.fileName());
    // The last write is cut to what is left: a size of 100000 writes 65536 bytes, then 34464. A
    // size of zero or less leaves an empty file.
    for (qint64 left = sizes[i]; left > 0; left -= block.size())
      f.write(block.constData(), std::min<qint64>(left, block.size()));
  }
}

void writeWorkbook(const QString& path, qint64 rows, const QList<CellKind>& columns) {
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  // The streaming mode keeps its temporary files in the workbook's own folder; `folder` lives
  // until the function returns, past workbook_close.
  options.tmpdir = const_cast<char*>(folder.constData());
  lxw_workbook* book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
  if (!book) throw Error(QStringLiteral("não cria ") + path);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0.00");
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd/mm/yyyy");
  for (int c = 0; c < columns.size(); ++c) worksheet_write_string(sheet, 0, lxw_col_t(c), "TITULO", bold);
  lxw_datetime day{2024, 3, 5, 0, 0, 0};
  // Data rows start at 1, under the heading in row 0, and every date cell holds the same day.
  for (qint64 r = 1; r <= rows; ++r)
    for (int c = 0; c < columns.size(); ++c) switch (columns[c]) {
        case CellKind::Text: worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), "TEXTO 123456", nullptr); break;
        case CellKind::Number: worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), 1234.56, amount); break;
        case CellKind::Date: worksheet_write_datetime(sheet, lxw_row_t(r), lxw_col_t(c), &day, date); break;
        case CellKind::Empty: break;
      }
  if (workbook_close(book) != LXW_NO_ERROR) throw Error(QStringLiteral("não fecha ") + path);
}

void copyFile(const QString& from, const QString& to) {
  // The target is removed first, as QFile::copy does not overwrite an existing file.
  QFile::remove(to);
  if (!QFile::copy(from, to)) throw Error(QStringLiteral("não copia ") + from);
}

}  // namespace murav::bench
