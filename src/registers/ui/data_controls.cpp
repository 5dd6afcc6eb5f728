/*
 * Keeps a list of control-to-field bindings and moves values between those controls and the
 * dataset's current row: load fills the controls and store writes them back. Each control's kind,
 * found by qobject_cast at run time, picks how its value is converted. Lists and check boxes keep
 * their codes in the binding.
 */
#include "registers/ui/data_controls.h"

#include "core/dialogs/widget_tags.h"
#include "platform/value/errors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>

namespace murav {

void DataControls::bind(QLineEdit* edit, const QString& field) {
  // Marks the control as a data control; labels skip this, since they only show.
  setDataField(edit, field);
  bindings_.append({edit, field, {}});
}

void DataControls::bind(QComboBox* combo, const QString& field, const QStringList& codes) {
  setDataField(combo, field);
  bindings_.append({combo, field, codes});
}

void DataControls::bind(QLabel* label, const QString& field) { bindings_.append({label, field, {}}); }

namespace {
// A dynamic property on the box: a click sets it and load clears it.
constexpr char kTouched[] = "murav_touched";
}

void DataControls::bind(QCheckBox* box, const QString& field, const QString& checked, const QString& unchecked) {
  setDataField(box, field);
  // clicked fires for the person's clicks and not for setChecked, so load's own changes leave the
  // mark clear.
  QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setProperty(kTouched, true); });
  bindings_.append({box, field, {checked, unchecked}});
}

void DataControls::load() {
  // A row being inserted is not counted yet, and still shows.
  const bool row = ds_.active() && (ds_.state() == db::DataSetState::Insert || !ds_.isEmpty());
  for (const Binding& b : bindings_) {
    const db::Field* f = row ? ds_.findField(b.field) : nullptr;
    const Value v = f ? f->value() : Value();
    if (auto* e = qobject_cast<QLineEdit*>(b.control)) {
      e->setText(v.asString());
      e->setCursorPosition(0);
    } else if (auto* c = qobject_cast<QComboBox*>(b.control)) {
      // indexOf gives -1 for a value outside the codes, which shows no item; with codes {"A","B"},
      // the value "B" selects item 1.
      c->setCurrentIndex(b.codes.indexOf(v.asString()));
    } else if (auto* l = qobject_cast<QLabel*>(b.control)) {
      l->setText(v.asString());
    } else if (auto* x = qobject_cast<QCheckBox*>(b.control)) {
      // Only the first code checks the box; the second code, null or any other text leaves it
      // clear.
      x->setChecked(v.asString() == b.codes.value(0));
      x->setProperty(kTouched, false);
    }
  }
}

void DataControls::store(QString* failed) {
  // Outside edit or insert there is no row to write into, so nothing happens.
  if (ds_.state() != db::DataSetState::Edit && ds_.state() != db::DataSetState::Insert) return;
  for (const Binding& b : bindings_) {
    db::Field* f = ds_.findField(b.field);
    // Fields the dataset lacks, and read-only ones, are skipped without notice.
    if (!f || f->readOnly()) continue;
    if (auto* e = qobject_cast<QLineEdit*>(b.control)) {
      const QString t = e->text().trimmed();
      if (f->type() == FieldType::Date) {
        if (t.isEmpty()) {
          f->clear();
          continue;
        }
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid()) {
          if (failed) *failed = b.field;
          // Bindings before this one are already written into the row; those after it are not.
          throw ConvertError::notDate(t);
        }
        f->setAsDate(d);
      } else if (f->type() == FieldType::String) {
        // A blank text clears the field, but a non-blank text is stored as typed, spaces included.
        t.isEmpty() ? f->clear() : f->setAsString(e->text());
      } else {
        if (t.isEmpty()) {
          f->clear();
          continue;
        }
        bool ok = false;
        // Every other field type is read as a whole number from the trimmed text: " 12 " stores
        // 12, and "1,5" throws.
        const qint64 n = t.toLongLong(&ok);
        if (!ok) {
          if (failed) *failed = b.field;
          throw ConvertError::notInteger(t);
        }
        f->setAsInteger(n);
      }
    } else if (auto* x = qobject_cast<QCheckBox*>(b.control)) {
      if (x->property(kTouched).toBool()) f->setAsString(x->isChecked() ? b.codes.value(0) : b.codes.value(1));
    } else if (auto* c = qobject_cast<QComboBox*>(b.control)) {
      const int i = c->currentIndex();
      // An index outside the codes, such as -1 for no item chosen, clears the field.
      i >= 0 && i < b.codes.size() ? f->setAsString(b.codes.at(i)) : f->clear();
    }
  }
}

}  // namespace murav
