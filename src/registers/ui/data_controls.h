#pragma once

#include "platform/db/dataset/client_dataset.h"

#include <QList>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace murav {

// The controls of a register form that show and edit the fields of its dataset's current
// row: text edits (a date field as dd/mm/yyyy), drop-down lists of stored codes and labels
// that only show. Each control is marked as a data control, so browse mode locks it
// instead of clearing it.
class DataControls {
 public:
  explicit DataControls(db::ClientDataSet& dataSet) : ds_(dataSet) {}

  void bind(QLineEdit* edit, const QString& field);
  // Item i of the list stands for codes[i]; a value outside them shows no item.
  void bind(QComboBox* combo, const QString& field, const QStringList& codes);
  void bind(QLabel* label, const QString& field);
  // Checked shows `checked`; the box writes `checked` or `unchecked` only once the person
  // has set it, so a row whose box was never touched keeps what it holds (null included).
  void bind(QCheckBox* box, const QString& field, const QString& checked, const QString& unchecked);

  // Shows the current row's values; empty controls when the dataset is closed or empty.
  void load();
  // Writes the edited controls into the row being edited or inserted. A date that is not
  // a date throws murav::ConvertError, naming the control's field in `failed`.
  void store(QString* failed = nullptr);

 private:
  struct Binding {
    QObject* control;
    QString field;
    QStringList codes;
  };
  db::ClientDataSet& ds_;
  QList<Binding> bindings_;
};

}  // namespace murav
