#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>
#include <vector>

namespace murav::db {

// The text a grid shows for a value: numbers with a display format such as "#,0.00" or
// "#,0.00;(#,0.00)" get its decimals, thousands points and negative form, with the decimal
// comma; everything else reads as Value::asString gives it (dates dd/mm/yyyy).
QString displayText(const Field& field, const Value& value);

// Why a value typed into a grid cannot go into the field, in the person's words, before
// anything is stored: a text longer than the field's size, a whole number beyond the
// column's range. Empty when nothing stops it here.
QString refusalOf(const Field& field, const Value& typed);
// The person's message for a typed value the dataset refused: the field, the value and why
// (a text that is no number or date; a field's own rule in its own words).
QString refusalMessage(const Field& field, const Value& typed, const Error& error);

// A grid's view of a client dataset: one row per row of the dataset in its current order
// and filter, one column per visible field. The model follows the dataset: it resets when
// the dataset opens, closes, sorts or filters, and reports inserted, removed and changed
// rows. The grid's current row and the dataset's cursor are the same thing.
class DataSetTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // Header data: the field's display width in characters.
  static constexpr int DisplayWidthRole = Qt::UserRole + 1;
  using Formatter = std::function<QString(const Field&, const Value&)>;

  explicit DataSetTableModel(ClientDataSet* dataSet, QObject* parent = nullptr);

  ClientDataSet* dataSet() const { return ds_; }
  // Replaces displayText(), for a richer mask formatter.
  void setFormatter(Formatter formatter) { formatter_ = std::move(formatter); }
  void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
  // The field shown in a column.
  const Field& columnField(int column) const;
  // Takes new field visibility into account.
  void refreshColumns();

  int currentRow() const;
  void setCurrentRow(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // The edit value of an empty date or date-and-time cell is a null variant of that type, so
  // that a grid edits it as a date.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Edits the row's field and posts it. A value the field refuses (too long, out of range,
  // no number or date, a field rule) leaves the row as it was; a refused post leaves the row
  // in edit mode, as the person typed it. Each refusal is reported through editFailed, in
  // Portuguese, naming the column and the value. A post refused by the dataset's own
  // post-error handler that chose to abort has told the person already and emits nothing.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 Q_SIGNALS:
  void currentRowChanged(int row);
  void editFailed(const QString& message);

 private:
  void connectDataSet();
  void onReset();

  QPointer<ClientDataSet> ds_;
  std::vector<int> columns_;  // field index per column
  Formatter formatter_ = displayText;
  bool readOnly_ = false;
};

// Conversions between the dataset's values and the variants of item views.
QVariant toVariant(const Value& value);
Value fromVariant(const QVariant& value);

}  // namespace murav::db
