#pragma once

#include "platform/value/errors.h"
#include "platform/value/value.h"

#include <QPointer>
#include <QString>

#include <functional>

namespace murav::db {

class ClientDataSet;

// Where a field's value comes from: a column of the rows, a handler that computes it per
// row, or another dataset looked up by key.
enum class FieldKind { Data, Calculated, Lookup };

// Everything that describes one field of a client dataset. Data fields are columns of the
// rows; calculated and lookup fields are computed for the row being read and are never
// stored, saved or written back.
struct FieldDefinition {
  QString name;
  FieldType type = FieldType::String;
  int size = 0;   // characters for text; digits (precision) for decimals
  int scale = 0;  // decimals of a Decimal field
  bool required = false;
  // A money amount: a Decimal with four decimals, rounded on assignment, saved in the XML
  // form as the platform's money type.
  bool currency = false;
  FieldKind kind = FieldKind::Data;

  // Lookup fields: the value of `lookupResultField` in the first row of `lookupDataSet` whose
  // `lookupKeyFields` ("A;B") equal this dataset's `keyFields`; null when there is none.
  QPointer<ClientDataSet> lookupDataSet;
  QString keyFields;
  QString lookupKeyFields;
  QString lookupResultField;

  // Presentation, for grids and reports.
  QString displayLabel;   // empty: the name
  QString displayFormat;  // a number mask such as "#,0.00;-#,0.00"
  int displayWidth = 0;   // characters; 0: from the size
  bool visible = true;
  bool readOnly = false;

  // How the provider writes the field back: part of the key that finds the row, written by
  // INSERT and UPDATE, compared in the WHERE of the update-where-all mode.
  bool inKey = false;
  bool inUpdate = true;
  bool inWhere = true;

  // A rule of the data module on a value about to be stored: the text that tells the person
  // why it is refused, or empty when it is accepted. Null values are not checked here (a
  // required field is checked at the post).
  std::function<QString(const Value&)> validate;

  static FieldDefinition data(QString name, FieldType type, int size = 0, bool required = false);
  static FieldDefinition decimal(QString name, int precision, int scale, bool required = false);
  static FieldDefinition money(QString name, bool required = false);
  static FieldDefinition calculated(QString name, FieldType type, int size = 0);
  static FieldDefinition lookup(QString name, FieldType type, ClientDataSet* lookupDataSet, QString keyFields,
                                QString lookupKeyFields, QString resultField, int size = 0);
};

// A field of a client dataset: its definition and its value in the dataset's active row
// (the row being edited or inserted, the row a calculation or filter is looking at, or the
// current row). Fields belong to their dataset; a reference stays valid until the field
// list changes.
class Field {
 public:
  Field(ClientDataSet& dataSet, FieldDefinition definition, int index, int slot);

  const FieldDefinition& definition() const { return def_; }
  const QString& name() const { return def_.name; }
  FieldType type() const { return def_.type; }
  FieldKind kind() const { return def_.kind; }
  int size() const { return def_.size; }
  int scale() const { return def_.scale; }
  bool isData() const { return def_.kind == FieldKind::Data; }
  // Position in the dataset's field list.
  int index() const { return index_; }

  bool required() const { return def_.required; }
  void setRequired(bool v) { def_.required = v; }
  QString displayLabel() const { return def_.displayLabel.isEmpty() ? def_.name : def_.displayLabel; }
  void setDisplayLabel(const QString& v) { def_.displayLabel = v; }
  const QString& displayFormat() const { return def_.displayFormat; }
  void setDisplayFormat(const QString& v) { def_.displayFormat = v; }
  int displayWidth() const;
  void setDisplayWidth(int v) { def_.displayWidth = v; }
  bool visible() const { return def_.visible; }
  void setVisible(bool v) { def_.visible = v; }
  bool readOnly() const { return def_.readOnly; }
  void setReadOnly(bool v) { def_.readOnly = v; }
  bool inKey() const { return def_.inKey; }
  void setInKey(bool v) { def_.inKey = v; }
  bool inUpdate() const { return def_.inUpdate; }
  void setInUpdate(bool v) { def_.inUpdate = v; }
  bool inWhere() const { return def_.inWhere; }
  void setInWhere(bool v) { def_.inWhere = v; }

  Value value() const;
  bool isNull() const { return value().isNull(); }
  QString asString() const { return value().asString(); }
  qint64 asInteger() const { return value().asInteger(); }
  double asFloat() const { return value().asFloat(); }
  Decimal asDecimal() const { return value().asDecimal(); }
  QDate asDate() const { return value().asDate(); }
  QDateTime asDateTime() const { return value().asDateTime(); }
  bool asBoolean() const { return value().asBoolean(); }
  // The value the row had when it was loaded or last merged (the current value for a row
  // that has not changed, null for an inserted row).
  Value oldValue() const;

  // The value is converted to the field's type (ConvertError when it cannot be); an empty
  // text stores null, as the platform's fields do.
  void setValue(const Value& v);
  void setAsString(const QString& v) { setValue(Value(v)); }
  void setAsInteger(qint64 v) { setValue(Value(v)); }
  void setAsFloat(double v) { setValue(Value(v)); }
  void setAsDecimal(const Decimal& v) { setValue(Value(v)); }
  void setAsDate(const QDate& v) { setValue(Value(v)); }
  void setAsDateTime(const QDateTime& v) { setValue(Value(v)); }
  void setAsBoolean(bool v) { setValue(Value(v)); }
  void clear() { setValue(Value()); }

 private:
  friend class ClientDataSet;
  ClientDataSet* ds_;
  FieldDefinition def_;
  int index_;
  int slot_;              // column of the rows (data) or of the computed values (calculated, lookup)
  bool dynamic_ = false;  // taken from a packet; dropped when the dataset closes
};

// The value converted to a field of this definition: the storage every row holds.
Value coerceToField(const Value& v, const FieldDefinition& def);

// A value a field's own rule refused; the message is the rule's, for the person.
class ValueRefused : public Error {
 public:
  using Error::Error;
};

}  // namespace murav::db
