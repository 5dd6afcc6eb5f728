/*
 * Keeps a table of rows in memory behind a cursor: fields are bound to the columns of a packet
 * (from a StatementRunner select, an XML file or bytes, or another dataset's store), and the rows
 * live in a shared RowStore that several cursors can attach to. Each cursor keeps its own view_, a
 * filtered and sorted list of pointers into the store, rebuilt by sync() on first use after the
 * store's version changes. Navigation moves pos_ through view_ and records currentId_, so the
 * current row survives rebuilds; Edit and Insert work on buffer_. Data fields read the row, lookup
 * fields ask another dataset and calculated fields run onCalcFields, cached per row, stamp and
 * version. Fields may change only while closed; opening runs load, bindColumns, attach and
 * activate in that order.
 */
#include "client_dataset.h"

#include "data_packet_xml.h"
#include "filter_expression.h"
#include "row_store.h"
#include "value_order.h"

#include "platform/files/file_writing.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace murav::db {

using detail::Row;
using detail::RowStore;

namespace {

// The case-folded name is the key of nameIndex_ and of the duplicate checks, so "Name" and "NAME"
// are one field.
QString folded(QStringView name) { return name.toString().toCaseFolded(); }

// Trims each part and drops empty ones: "A; ;B;" gives A and B, and an all-blank list gives
// nothing, which resolveFields refuses.
QStringList splitNames(QStringView names) {
  QStringList out;
  for (const QStringView part : names.split(u';')) {
    const QStringView t = part.trimmed();
    if (!t.isEmpty()) out << t.toString();
  }
  return out;
}

FieldDefinition definitionOf(const FieldDef& d) {
  // FieldDefinition::data takes no scale, so the packet's scale is copied afterwards.
  FieldDefinition f = FieldDefinition::data(d.name, d.type, d.size, d.required);
  f.scale = d.scale;
  return f;
}

QList<FieldDefinition> definitionsOf(const QList<FieldDef>& defs) {
  QList<FieldDefinition> out;
  out.reserve(defs.size());
  for (const FieldDef& d : defs) out << definitionOf(d);
  return out;
}

// These are the types that matchesKey compares as text for partial or case-insensitive searches.
bool isText(FieldType t) { return t == FieldType::String || t == FieldType::Memo; }

}  // namespace

// Lets a FilterExpression read one row: fieldId is the position in fields_ that bindFilter handed
// out, and reading goes through valueOf, so a filter can test lookup and calculated fields as well
// as data fields.
class ClientDataSet::RowReader : public FilterExpression::Reader {
 public:
  RowReader(const ClientDataSet& ds, const Row* row) : ds_(ds), row_(row) {}
  Value read(int fieldId) const override { return ds_.valueOf(*ds_.fields_[std::size_t(fieldId)], row_); }

 private:
  const ClientDataSet& ds_;
  const Row* row_;
};

ClientDataSet::ClientDataSet(QObject* parent) : QObject(parent) {}

ClientDataSet::ClientDataSet(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

// Detaching takes this cursor off the store's list, so notifyOthers never reaches a destroyed
// dataset.
ClientDataSet::~ClientDataSet() { detach(); }

// ------------------------------------------------------------------------------- fields

Field& ClientDataSet::addField(const FieldDefinition& definition) {
  // Slots and views depend on the field list, so it is fixed while open. The new field gets its
  // position as index and slot -1 until bindColumns numbers it; the duplicate check is
  // case-insensitive through fieldPosition.
  if (active()) throw DatasetError(QStringLiteral("Cannot perform this operation on an open dataset"));
  if (definition.name.trimmed().isEmpty()) throw DatasetError(QStringLiteral("Campo sem nome"));
  if (fieldPosition(definition.name) >= 0)
    throw DatasetError(QStringLiteral("Duplicate field name '%1'").arg(definition.name));
  fields_.push_back(std::make_unique<Field>(*this, definition, int(fields_.size()), -1));
  // Renumbers every field's index_ and refills the folded-name map; needed after any insert or
  // erase in fields_, because later positions shift.
  rebuildNameIndex();
  return *fields_.back();
}

void ClientDataSet::clearFields() {
  if (active()) throw DatasetError(QStringLiteral("Cannot perform this operation on an open dataset"));
  fields_.clear();
  rebuildNameIndex();
}

void ClientDataSet::rebuildNameIndex() {
  nameIndex_.clear();
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    fields_[i]->index_ = int(i);
    nameIndex_.insert(folded(fields_[i]->name()), int(i));
  }
}

int ClientDataSet::fieldPosition(QStringView name) const { return nameIndex_.value(folded(name), -1); }

void ClientDataSet::fieldNotFound(QStringView name) const {
  // Always throws, so callers go on only with a valid position. With an object name set the text
  // reads like "Orders: Field 'X' not found".
  const QString prefix = objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ");
  throw DatasetError(prefix + QStringLiteral("Field '%1' not found").arg(name));
}

Field& ClientDataSet::fieldByName(QStringView name) {
  const int i = fieldPosition(name);
  if (i < 0) fieldNotFound(name);
  return *fields_[std::size_t(i)];
}

const Field& ClientDataSet::fieldByName(QStringView name) const {
  // The const overloads reuse the non-const ones, which only read.
  return const_cast<ClientDataSet*>(this)->fieldByName(name);
}

Field* ClientDataSet::findField(QStringView name) {
  const int i = fieldPosition(name);
  return i < 0 ? nullptr : fields_[std::size_t(i)].get();
}

const Field* ClientDataSet::findField(QStringView name) const {
  return const_cast<ClientDataSet*>(this)->findField(name);
}

QStringList ClientDataSet::fieldNames() const {
  QStringList out;
  for (const auto& f : fields_) out << f->name();
  return out;
}

std::vector<const Field*> ClientDataSet::dataFields() const {
  // Data fields in fields_ order; after bindColumns a field's position in this list equals its
  // slot, which load relies on.
  std::vector<const Field*> out;
  for (const auto& f : fields_)
    if (f->isData()) out.push_back(f.get());
  return out;
}

std::vector<const Field*> ClientDataSet::resolveFields(QStringView names) const {
  // Unknown names throw through fieldByName; names repeated in the list stay repeated.
  std::vector<const Field*> out;
  for (const QString& n : splitNames(names)) out.push_back(&fieldByName(n));
  if (out.empty()) throw DatasetError(QStringLiteral("Nenhum campo informado"));
  return out;
}

// ------------------------------------------------------------------------------- values

const Row* ClientDataSet::activeRow() const {
  // Values are read from evalRow_ when it is set, otherwise from the edit buffer in Edit and
  // Insert, otherwise from the view row at the cursor after sync; null when the view is empty.
  if (evalRow_) return evalRow_;
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return buffer_.get();
  sync();
  return pos_ < 0 ? nullptr : view_[std::size_t(pos_)];
}

Value ClientDataSet::fieldValue(const Field& f) const {
  requireActive();
  const Row* row = activeRow();
  // No current row (empty view) reads as a null Value.
  return row ? valueOf(f, row) : Value();
}

Value ClientDataSet::valueOf(const Field& f, const Row* row) const {
  // slot_ indexes a different array per kind: row->values for data fields, the calculated array
  // for calculated fields; lookup fields do not use it.
  switch (f.kind()) {
    case FieldKind::Data:
      return row->values[std::size_t(f.slot_)];
    case FieldKind::Lookup:
      return lookupFieldValue(f, row);
    case FieldKind::Calculated:
      return calculatedValues(row)[std::size_t(f.slot_)];
  }
  return {};
}

Value ClientDataSet::fieldOldValue(const Field& f) const {
  requireActive();
  // Non-data fields have no old value, so the current one is returned.
  if (!f.isData()) return fieldValue(f);
  const Row* row = evalRow_;
  if (!row && state_ == DataSetState::Insert) return {};
  // In Edit the row being edited is read rather than buffer_, which already holds the new values;
  // in Insert there is no old value at all.
  if (!row && state_ == DataSetState::Edit) row = editing_;
  if (!row) row = activeRow();
  if (!row || row->status == UpdateStatus::Inserted) return {};
  // A row keeps original only once it has been modified; until then its values are also its old
  // values.
  const auto& source = row->original.empty() ? row->values : row->original;
  return source[std::size_t(f.slot_)];
}

void ClientDataSet::setFieldValue(Field& f, const Value& v) {
  requireActive();
  // Only while onCalcFields runs can a calculated field be assigned, and then only into the array
  // being computed.
  if (calculating_ && f.kind() == FieldKind::Calculated) {
    calculated_[std::size_t(f.slot_)] = coerceToField(v, f.def_);
    return;
  }
  if (!f.isData() || f.readOnly()) throw DatasetError(QStringLiteral("Field '%1' cannot be modified").arg(f.name()));
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
    throw DatasetError(QStringLiteral("Dataset not in edit or insert mode"));
  // The value is converted to the field's type before validation; a validator accepts with an
  // empty text and refuses with the reason, which throws ValueRefused and leaves the buffer
  // unchanged. Nulls are never validated.
  Value stored = coerceToField(v, f.def_);
  if (f.def_.validate && !stored.isNull())
    if (const QString why = f.def_.validate(stored); !why.isEmpty()) throw ValueRefused(why);
  buffer_->values[std::size_t(f.slot_)] = std::move(stored);
  bufferModified_ = true;
  // A new stamp makes calculatedValues run onCalcFields again, so calculated fields see the
  // buffer's new values.
  ++stamp_;
  // Only in Edit is the change reported at a view position; in Insert nothing is emitted.
  if (state_ == DataSetState::Edit && pos_ >= 0) Q_EMIT rowChanged(pos_);
}

const std::vector<Value>& ClientDataSet::calculatedValues(const Row* row) const {
  // Inside onCalcFields the partly filled array is returned, so the handler reads the values set
  // so far without starting another calculation.
  if (calculating_) return calculated_;
  const quint64 version = store_ ? store_->version : 0;
  // The cache holds while row, stamp_ and store version all match: reading three calculated fields
  // of one row runs onCalcFields once.
  if (calculatedRow_ == row && calculatedStamp_ == stamp_ && calculatedVersion_ == version) return calculated_;
  calculated_.assign(std::size_t(calculatedCount_), Value());
  calculatedRow_ = row;
  calculatedStamp_ = stamp_;
  calculatedVersion_ = version;
  // Without a handler every calculated field reads as null.
  if (onCalcFields) {
    calculating_ = true;
    // Resets calculating_ even when the handler throws, so later reads are not stuck on the
    // partial array; the cache keys were already set before the handler ran.
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{calculating_};
    withRow(row, [this] { onCalcFields(const_cast<ClientDataSet&>(*this)); });
  }
  return calculated_;
}

Value ClientDataSet::lookupFieldValue(const Field& f, const Row* row) const {
  // Null when no lookup dataset is set or it is closed. The keys are this row's keyFields values,
  // matched against the other dataset's lookupKeyFields.
  const ClientDataSet* other = f.def_.lookupDataSet.data();
  if (!other || !other->active()) return {};
  QList<Value> keys;
  for (const Field* k : resolveFields(f.def_.keyFields)) keys << valueOf(*k, row);
  return other->lookup(f.def_.lookupKeyFields, keys, f.def_.lookupResultField);
}

// ------------------------------------------------------------------------------- opening

void ClientDataSet::requireActive() const {
  if (!active()) throw DatasetError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// Binds the fields to the columns of a packet: declared data fields by name, or, when none
// is declared, one new field per column. Returns, per data field in order, its column.
std::vector<int> ClientDataSet::bindColumns(const QList<FieldDefinition>& columns) {
  // Dynamic fields from the last open go first, so only declared fields decide the mode. Declared
  // data fields each need a column of the same name, compared case-insensitively, or the call
  // throws; extra columns are ignored.
  dropDynamicFields();
  std::vector<int> source;
  const bool declared = std::any_of(fields_.begin(), fields_.end(), [](const auto& f) { return f->isData(); });
  if (declared) {
    for (const auto& f : fields_) {
      if (!f->isData()) continue;
      const auto it = std::find_if(columns.begin(), columns.end(), [&](const FieldDefinition& c) {
        return c.name.compare(f->name(), Qt::CaseInsensitive) == 0;
      });
      if (it == columns.end()) fieldNotFound(f->name());
      source.push_back(int(it - columns.begin()));
    }
  } else {
    // Without declared data fields one dynamic field per column is created and put ahead of the
    // declared lookup and calculated fields; names already taken by those fields count as
    // collisions too.
    std::vector<std::unique_ptr<Field>> created;
    QSet<QString> names;
    for (const auto& f : fields_) names.insert(folded(f->name()));
    for (qsizetype i = 0; i < columns.size(); ++i) {
      FieldDefinition d = columns[i];
      // Two columns of one name (a join) get "_1", "_2"... as the platform names them.
      for (int n = 1; names.contains(folded(d.name)); ++n) d.name = columns[i].name + QStringLiteral("_%1").arg(n);
      names.insert(folded(d.name));
      // Index 0 is a placeholder that rebuildNameIndex replaces.
      created.push_back(std::make_unique<Field>(*this, d, 0, -1));
      created.back()->dynamic_ = true;
      source.push_back(int(i));
    }
    fields_.insert(fields_.begin(), std::make_move_iterator(created.begin()), std::make_move_iterator(created.end()));
  }
  int dataSlot = 0;
  calculatedCount_ = 0;
  // Data and non-data fields are numbered separately: fields ID (data), TOTAL (calculated), NAME
  // (data) get slots 0, 0, 1 and calculatedCount_ becomes 1.
  for (const auto& f : fields_) f->slot_ = f->isData() ? dataSlot++ : calculatedCount_++;
  rebuildNameIndex();
  // source[k] is the packet column of the k-th data field.
  return source;
}

void ClientDataSet::dropDynamicFields() {
  std::erase_if(fields_, [](const auto& f) { return f->dynamic_; });
  rebuildNameIndex();
}

void ClientDataSet::load(const QList<FieldDefinition>& columns, QList<QList<Value>> rows) {
  if (active()) {
    // Reloading an open dataset drops a pending edit and leaves the old store without close(), so
    // no file is saved here; activate emits the state and view signals.
    cancel();
    detach();
    state_ = DataSetState::Inactive;
  }
  const std::vector<int> source = bindColumns(columns);
  auto store = std::make_shared<RowStore>();
  // The store's columns take the fields' definitions, so a declared field's type wins over the
  // packet's.
  for (const Field* f : dataFields()) store->columns << f->definition();
  std::vector<bool> direct;
  for (std::size_t c = 0; c < source.size(); ++c) {
    const FieldDefinition& from = columns[source[c]];
    const FieldDefinition& to = store->columns[qsizetype(c)];
    // When type, scale and currency agree the packet value is moved as it is; otherwise
    // coerceToField converts it and may throw, before anything is attached.
    direct.push_back(from.type == to.type && from.scale == to.scale && from.currency == to.currency);
  }
  store->rows.reserve(std::size_t(rows.size()));
  for (QList<Value>& packetRow : rows) {
    std::vector<Value> values(source.size());
    for (std::size_t c = 0; c < source.size(); ++c) {
      // Values are moved out of the packet rows, which is why rows is taken by value.
      Value& v = packetRow[source[c]];
      values[c] = direct[c] ? std::move(v) : coerceToField(v, store->columns[qsizetype(c)]);
    }
    store->append(std::move(values));
  }
  attach(std::move(store));
  activate();
  // Freshly loaded data is not yet in the file, so close() will save it when fileName_ is set;
  // loadFromFile clears the flag again.
  fileDirty_ = true;
}

void ClientDataSet::attach(std::shared_ptr<RowStore> store) {
  detach();
  store_ = std::move(store);
  // The store's cursor list is what notifyOthers walks.
  store_->cursors.push_back(this);
}

void ClientDataSet::detach() {
  if (store_) std::erase(store_->cursors, this);
  store_.reset();
  view_.clear();
  viewVersion_ = 0;
  pos_ = -1;
  currentId_ = 0;
  buffer_.reset();
  editing_ = nullptr;
  // The lookup cache and the calculated row point into the old store's rows; clearing
  // calculatedRow_ forces the next calculation.
  lookupCache_.clear();
  calculatedRow_ = nullptr;
}

void ClientDataSet::activate() {
  // Order and filter resolve names against the newly bound fields; if either fails the store and
  // dynamic fields are dropped, so the dataset stays closed, and the error goes on. The state
  // turns Browse only after both succeed.
  try {
    sortKeys_ = orderFor(indexName_, indexFieldNames_);
    if (filtered_ && filter_) bindFilter(*filter_);
  } catch (...) {
    detach();
    dropDynamicFields();
    throw;
  }
  state_ = DataSetState::Browse;
  rebuildView();
  bof_ = true;
  eof_ = view_.empty();
  Q_EMIT viewReset();
  Q_EMIT stateChanged();
  // afterOpen runs before moveTo, so afterScroll for the first row follows it.
  if (afterOpen) afterOpen(*this);
  moveTo(view_.empty() ? -1 : 0);
}

void ClientDataSet::createDataSet() {
  // Closing first drops dynamic fields, so only declared data fields define the new, empty store.
  close();
  QList<FieldDefinition> defs;
  for (const auto& f : fields_)
    if (f->isData()) defs << f->definition();
  if (defs.isEmpty()) throw DatasetError(QStringLiteral("Não há campos definidos para criar o conjunto de dados"));
  load(defs, {});
}

void ClientDataSet::open() {
  if (active()) return;
  // An existing file wins over the command; otherwise commandText_ runs with params_ on runner_.
  // An open dataset is left as it is.
  if (!fileName_.isEmpty() && QFileInfo::exists(fileName_)) {
    loadFromFile(fileName_);
    return;
  }
  if (!runner_ || commandText_.trimmed().isEmpty())
    throw DatasetError(QStringLiteral("Missing data provider or data packet"));
  DataPacket packet = runner_->select(commandText_, params_);
  load(definitionsOf(packet.fields), std::move(packet.rows));
}

void ClientDataSet::close() {
  if (!active()) return;
  // The pending edit is cancelled, not posted, and the file is saved before detach, since saving
  // reads the store.
  cancel();
  saveFileIfNeeded();
  detach();
  dropDynamicFields();
  state_ = DataSetState::Inactive;
  Q_EMIT viewReset();
  Q_EMIT stateChanged();
}

void ClientDataSet::saveFileIfNeeded() {
  // Saves when the data changed since it was loaded or saved, or when the file does not exist yet.
  if (!fileName_.isEmpty() && (fileDirty_ || !QFileInfo::exists(fileName_))) saveToFile(fileName_);
}

DataPacket ClientDataSet::data() const {
  requireActive();
  DataPacket p;
  const std::vector<const Field*> fields = dataFields();
  for (const Field* f : fields) p.fields << FieldDef{f->name(), f->type(), f->size(), f->scale(), f->required()};
  // Rows go in store order, not view order: the filter and sort of this cursor do not apply, and
  // only deleted rows are left out.
  p.rows.reserve(qsizetype(store_->rows.size()));
  for (const auto& r : store_->rows) {
    if (r->status == UpdateStatus::Deleted) continue;
    QList<Value> values;
    values.reserve(qsizetype(fields.size()));
    for (const Field* f : fields) values << r->values[std::size_t(f->slot_)];
    p.rows << std::move(values);
  }
  return p;
}

void ClientDataSet::setData(const DataPacket& packet) { load(definitionsOf(packet.fields), packet.rows); }

void ClientDataSet::emptyDataSet() {
  requireActive();
  cancel();
  // The store is shared, so every cursor on it loses its rows; the new version makes the others
  // rebuild at their next sync and notifyOthers tells their views to reset.
  store_->rows.clear();
  ++store_->version;
  fileDirty_ = true;
  resetView();
  notifyOthers();
}

void ClientDataSet::cloneCursor(ClientDataSet& source, bool reset) {
  source.requireActive();
  // A clone shares the source's store, so edits through either are seen by both. Cloning itself
  // does nothing.
  if (&source == this) return;
  close();
  if (fields_.empty()) {
    // Without declared fields every source field, lookup and calculated ones included, is copied
    // as dynamic with the source's slot, which already indexes the shared rows.
    for (const auto& f : source.fields_) {
      fields_.push_back(std::make_unique<Field>(*this, f->definition(), 0, f->slot_));
      fields_.back()->dynamic_ = true;
    }
    calculatedCount_ = source.calculatedCount_;
    rebuildNameIndex();
  } else {
    // Declared fields bind by name to the store's columns, and each data field's slot becomes that
    // column's index, since the shared rows are not rearranged: store ID, NAME, PRICE with fields
    // NAME, ID gives NAME slot 1 and ID slot 0.
    const std::vector<int> column = bindColumns(source.store_->columns);
    std::size_t i = 0;
    for (const auto& f : fields_)
      if (f->isData()) f->slot_ = column[i++];
  }
  if (!reset) {
    indexDefs_ = source.indexDefs_;
    indexName_ = source.indexName_;
    indexFieldNames_ = source.indexFieldNames_;
    filterText_ = source.filterText_;
    // The filter text is parsed again into a new expression, because activate binds it to this
    // dataset's fields.
    filter_ = filterText_.trimmed().isEmpty() ? nullptr : std::make_unique<FilterExpression>(filterText_);
    filtered_ = source.filtered_;
    filterFunction_ = source.filterFunction_;
  } else {
    indexName_.clear();
    indexFieldNames_.clear();
    filtered_ = false;
  }
  attach(source.store_);
  activate();
  // A clone has nothing of its own to save.
  fileDirty_ = false;
}

// ------------------------------------------------------------------------------- files

void ClientDataSet::loadFromFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw DatasetError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(path, file.errorString()));
  XmlPacket packet;
  try {
    packet = readXmlPacket(file.readAll());
  } catch (const DatasetError& e) {
    throw DatasetError(QStringLiteral("%1 (arquivo \"%2\")").arg(e.message(), path));
  }
  // A file without a field this dataset declares is named with the field, in the person's
  // language, before anything is replaced.
  for (const auto& f : fields_) {
    // Checked before load, so the current data stays untouched on a mismatch; dynamic fields are
    // skipped because they come from an earlier file.
    if (!f->isData() || f->dynamic_) continue;
    const bool present = std::any_of(packet.fields.begin(), packet.fields.end(), [&](const FieldDefinition& c) {
      return c.name.compare(f->name(), Qt::CaseInsensitive) == 0;
    });
    if (!present)
      throw DatasetError(QStringLiteral("O arquivo \"%1\" não tem o campo %2.").arg(path, f->name()));
  }
  load(packet.fields, std::move(packet.rows));
  // load marked the data dirty; it now equals the file.
  fileDirty_ = false;
}

void ClientDataSet::loadFromBytes(const QByteArray& xml) {
  // Unlike loadFromFile, no declared field is checked here, and the data stays marked dirty.
  XmlPacket packet = readXmlPacket(xml);
  load(packet.fields, std::move(packet.rows));
}

QByteArray ClientDataSet::saveToBytes() const {
  // Rows come from data(), so deleted rows are not written; the definitions come from the fields
  // themselves.
  const DataPacket packet = data();
  QList<FieldDefinition> defs;
  for (const Field* f : dataFields()) defs << f->definition();
  return writeXmlPacket(defs, packet.rows);
}

void ClientDataSet::saveToFile(const QString& path) {
  // An empty path means fileName_. A pending edit is posted or cancelled first, so the bytes
  // include it.
  const QString target = path.isEmpty() ? fileName_ : path;
  if (target.isEmpty()) throw DatasetError(QStringLiteral("Nome do arquivo não informado"));
  requireActive();
  checkBrowseMode();
  const QByteArray bytes = saveToBytes();
  try {
    files::saveFile(target, bytes);
  } catch (const Error& e) {
    throw DatasetError(e.message());
  }
  // Saving to another path leaves the own file dirty.
  if (target == fileName_) fileDirty_ = false;
}

// ------------------------------------------------------------------------------- view

void ClientDataSet::sync() const {
  // The view is a cache over the shared rows, refreshed on first use after any change.
  if (store_ && viewVersion_ != store_->version) const_cast<ClientDataSet*>(this)->rebuildView();
}

void ClientDataSet::rebuildView() {
  // Rows are taken in store order, minus deleted and refused ones, then sorted; ties end on
  // ordinal, so the order is always the same. The current row is found again by id; when it left
  // the view the cursor keeps its position clamped: at 5 of 10 rows with 3 left, it goes to 2. An
  // empty view gives -1 and id 0.
  const quint64 keep = currentId_;
  const int oldPos = pos_;
  view_.clear();
  // The lookup cache is built from the view, so it goes with it.
  lookupCache_.clear();
  for (const auto& r : store_->rows)
    if (r->status != UpdateStatus::Deleted && accepts(r.get())) view_.push_back(r.get());
  if (!sortKeys_.empty())
    std::sort(view_.begin(), view_.end(), [this](const Row* a, const Row* b) { return less(a, b); });
  viewVersion_ = store_->version;
  pos_ = -1;
  for (std::size_t i = 0; keep && i < view_.size() && pos_ < 0; ++i)
    if (view_[i]->id == keep) pos_ = int(i);
  if (pos_ < 0 && !view_.empty()) pos_ = std::clamp(oldPos, 0, int(view_.size()) - 1);
  currentId_ = pos_ < 0 ? 0 : view_[std::size_t(pos_)]->id;
}

void ClientDataSet::resetView() {
  rebuildView();
  // bof_ and eof_ change here only for an empty view.
  if (view_.empty()) bof_ = eof_ = true;
  Q_EMIT viewReset();
  Q_EMIT currentChanged(pos_);
}

void ClientDataSet::notifyOthers() {
  if (!store_) return;
  // Only signals; the other cursors rebuild their views at their next sync, through the version.
  for (ClientDataSet* c : store_->cursors)
    if (c != this) Q_EMIT c->viewReset();
}

bool ClientDataSet::accepts(const Row* row) {
  // Unfiltered, every row is accepted; filtered, the expression and then the filter function must
  // both accept.
  if (!filtered_) return true;
  if (filter_ && !filter_->matches(RowReader(*this, row))) return false;
  return !filterFunction_ || withRow(row, [this] { return filterFunction_(*this); });
}

bool ClientDataSet::less(const Row* a, const Row* b) const {
  // Keys are compared in order and descending flips the result; equal keys fall back to ordinal,
  // giving a strict order that upper_bound and reposition's neighbour checks need.
  for (const SortKey& k : sortKeys_) {
    const int c = compareValues(a->values[std::size_t(k.column)], b->values[std::size_t(k.column)], k.caseInsensitive);
    if (c != 0) return k.descending ? c > 0 : c < 0;
  }
  return a->ordinal < b->ordinal;
}

int ClientDataSet::placeInView(Row* row) {
  // A refused row is not inserted and returns -1. The signals bracket the insertion for attached
  // models.
  if (!accepts(row)) return -1;
  const auto it =
      std::upper_bound(view_.begin(), view_.end(), row, [this](const Row* a, const Row* b) { return less(a, b); });
  const int p = int(it - view_.begin());
  Q_EMIT rowAboutToBeInserted(p);
  view_.insert(it, row);
  Q_EMIT rowInserted(p);
  return p;
}

void ClientDataSet::removeFromView(int position) {
  Q_EMIT rowAboutToBeRemoved(position);
  view_.erase(view_.begin() + position);
  Q_EMIT rowRemoved(position);
}

// Keeps a changed row where the order and the filter put it now.
int ClientDataSet::reposition(Row* row) {
  // The cursor's row is tried first, to spare a linear search for the usual case of editing the
  // current row.
  const bool atCursor = pos_ >= 0 && pos_ < int(view_.size()) && view_[std::size_t(pos_)] == row;
  const auto found = atCursor ? view_.begin() + pos_ : std::find(view_.begin(), view_.end(), row);
  if (found == view_.end()) return placeInView(row);
  const int p = int(found - view_.begin());
  const int last = int(view_.size()) - 1;
  // The row stays when still accepted and strictly between its neighbours; otherwise it is taken
  // out and placed again, which returns -1 when the filter now refuses it.
  const bool stays = accepts(row) && (p == 0 || less(view_[std::size_t(p - 1)], row)) &&
                     (p == last || less(row, view_[std::size_t(p + 1)]));
  if (stays) {
    Q_EMIT rowChanged(p);
    return p;
  }
  removeFromView(p);
  return placeInView(row);
}

void ClientDataSet::moveTo(int position) {
  pos_ = position;
  // The id is recorded so rebuildView finds the row again; -1 means no row and id 0.
  currentId_ = position < 0 ? 0 : view_[std::size_t(position)]->id;
  Q_EMIT currentChanged(position);
  if (afterScroll) afterScroll(*this);
}

bool ClientDataSet::checkBrowseMode() {
  // Leaving Edit or Insert posts a modified buffer and cancels an untouched one; navigation stops
  // when posting returns false.
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return true;
  if (bufferModified_) return post();
  cancel();
  return true;
}

// ------------------------------------------------------------------------------- navigation

bool ClientDataSet::eof() const {
  // Closed or empty reads as end, whatever the flag; active() is tested first because recordCount
  // throws when closed.
  if (!active() || recordCount() == 0) return true;
  return eof_;
}

bool ClientDataSet::bof() const {
  if (!active() || recordCount() == 0) return true;
  return bof_;
}

void ClientDataSet::first() {
  requireActive();
  // The pending edit is settled before sync, since posting can change the rows.
  if (!checkBrowseMode()) return;
  sync();
  bof_ = true;
  eof_ = view_.empty();
  moveTo(view_.empty() ? -1 : 0);
}

void ClientDataSet::last() {
  requireActive();
  if (!checkBrowseMode()) return;
  sync();
  eof_ = true;
  bof_ = view_.empty();
  moveTo(int(view_.size()) - 1);
}

void ClientDataSet::next() {
  requireActive();
  if (!checkBrowseMode()) return;
  sync();
  // At the last row the cursor stays and only eof turns true: with 3 rows at position 2, next()
  // just sets eof.
  if (pos_ + 1 < int(view_.size())) {
    bof_ = eof_ = false;
    moveTo(pos_ + 1);
  } else {
    eof_ = true;
  }
}

void ClientDataSet::prior() {
  requireActive();
  if (!checkBrowseMode()) return;
  sync();
  if (pos_ > 0) {
    bof_ = eof_ = false;
    moveTo(pos_ - 1);
  } else {
    bof_ = true;
  }
}

int ClientDataSet::moveBy(int n) {
  // Moves one step at a time, so each step settles edits and runs the hooks, and counts only steps
  // that changed recNo: with 3 rows at row 2, moveBy(5) moves once, the next step only sets eof,
  // and the loop ends returning 1.
  int moved = 0;
  for (; n > 0 && !eof(); --n) {
    const int before = recNo();
    next();
    if (recNo() != before) ++moved;
  }
  for (; n < 0 && !bof(); ++n) {
    const int before = recNo();
    prior();
    if (recNo() != before) --moved;
  }
  return moved;
}

int ClientDataSet::recNo() const {
  // One-based; 0 when closed, while inserting, or with an empty view.
  if (!active() || state_ == DataSetState::Insert) return 0;
  sync();
  return pos_ + 1;
}

void ClientDataSet::setRecNo(int recNo) {
  requireActive();
  if (!checkBrowseMode()) return;
  sync();
  // A number outside the view is ignored and the cursor stays.
  if (recNo < 1 || recNo > int(view_.size())) return;
  bof_ = eof_ = false;
  moveTo(recNo - 1);
}

int ClientDataSet::recordCount() const {
  requireActive();
  sync();
  return int(view_.size());
}

Bookmark ClientDataSet::bookmark() const {
  requireActive();
  sync();
  // The current row's id, 0 when there is none; ids stay with their rows through sorting and
  // filtering.
  return currentId_;
}

bool ClientDataSet::bookmarkValid(Bookmark bookmark) const {
  if (!active() || bookmark == 0) return false;
  sync();
  // A bookmark is valid only while its row is in this cursor's view.
  return std::any_of(view_.begin(), view_.end(), [&](const Row* r) { return r->id == bookmark; });
}

void ClientDataSet::gotoBookmark(Bookmark bookmark) {
  requireActive();
  if (!checkBrowseMode()) return;
  sync();
  const auto it = std::find_if(view_.begin(), view_.end(), [&](const Row* r) { return r->id == bookmark; });
  // Id 0, or a row now filtered out or deleted, throws.
  if (bookmark == 0 || it == view_.end()) throw DatasetError(QStringLiteral("Record not found"));
  bof_ = eof_ = false;
  moveTo(int(it - view_.begin()));
}

bool ClientDataSet::matchesKey(const Row* row, const std::vector<const Field*>& fields, const QList<Value>& keys,
                               LocateOptions options) const {
  // A null matches only a null. Text fields searched partially or case-insensitively compare as
  // strings, partial meaning prefix: key "Jo" matches "John"; every other case uses compareValues.
  const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Value v = valueOf(*fields[i], row);
    const Value& key = keys[qsizetype(i)];
    if (key.isNull() || v.isNull()) {
      if (key.isNull() != v.isNull()) return false;
      continue;
    }
    if (isText(fields[i]->type()) && (options.partialKey || options.caseInsensitive)) {
      const QString s = v.asString();
      const QString k = key.asString();
      if (options.partialKey ? !s.startsWith(k, cs) : s.compare(k, cs) != 0) return false;
    } else if (compareValues(v, key) != 0) {
      return false;
    }
  }
  return true;
}

bool ClientDataSet::locate(QStringView fields, const QList<Value>& values, LocateOptions options) {
  requireActive();
  if (!checkBrowseMode()) return false;
  // Each value is converted to its field's type before comparing; a value that cannot be converted
  // throws here, unlike in lookup. The scan goes in view order and the first match becomes
  // current; without one the cursor stays and false is returned.
  const std::vector<const Field*> keyFields = resolveFields(fields);
  if (keyFields.size() != std::size_t(values.size()))
    throw DatasetError(QStringLiteral("Locate: %1 campos e %2 valores").arg(keyFields.size()).arg(values.size()));
  QList<Value> keys;
  for (std::size_t i = 0; i < keyFields.size(); ++i) keys << coerceToField(values[qsizetype(i)], keyFields[i]->def_);
  sync();
  for (std::size_t i = 0; i < view_.size(); ++i) {
    if (matchesKey(view_[i], keyFields, keys, options)) {
      bof_ = eof_ = false;
      moveTo(int(i));
      return true;
    }
  }
  return false;
}

bool ClientDataSet::locate(QStringView field, const Value& value, LocateOptions options) {
  return locate(field, QList<Value>{value}, options);
}

Value ClientDataSet::lookup(QStringView keyFields, const QList<Value>& keyValues, QStringView resultField) const {
  // Never moves the cursor. One hash per set of key fields is kept in lookupCache_, built from the
  // current view and dropped whenever rebuildView runs.
  requireActive();
  const std::vector<const Field*> keys = resolveFields(keyFields);
  const Field& result = fieldByName(resultField);
  if (keys.size() != std::size_t(keyValues.size()))
    throw DatasetError(QStringLiteral("Lookup: %1 campos e %2 valores").arg(keys.size()).arg(keyValues.size()));
  sync();
  const auto keyOf = [](const QList<Value>& values) {
    QString text;
    // Keys are joined with a separator character after keyText, so the values 1 and 23 give a
    // different text from 12 and 3.
    for (const Value& v : values) text += keyText(v) + QChar(0x1F);
    return text;
  };
  // Folded, so "ID;Name" and "id;name" share one cache entry.
  const QString cacheKey = folded(keyFields);
  auto cached = lookupCache_.find(cacheKey);
  if (cached == lookupCache_.end()) {
    // One pass builds a hash of the keys, so that a lookup field read for every row of a
    // large dataset does not scan this one each time.
    // Walking backwards leaves each key on its first row in the current order.
    QHash<QString, const Row*> index;
    index.reserve(qsizetype(view_.size()));
    for (auto r = view_.rbegin(); r != view_.rend(); ++r) {
      QList<Value> values;
      for (const Field* k : keys) values << valueOf(*k, *r);
      index.insert(keyOf(values), *r);
    }
    cached = lookupCache_.emplace(cacheKey, std::move(index)).first;
  }
  QList<Value> wanted;
  try {
    for (std::size_t i = 0; i < keys.size(); ++i) wanted << coerceToField(keyValues[qsizetype(i)], keys[i]->def_);
  } catch (const ConvertError&) {
    return {};  // a key that cannot be a value of the field matches no row
  }
  const Row* row = cached->second.value(keyOf(wanted));
  return row ? valueOf(result, row) : Value();
}

Value ClientDataSet::valueAt(int position, int fieldIndex) const {
  // Reads by view position without moving the cursor; out of range reads null. In Edit the
  // cursor's row shows the buffer, so a view shows values not yet posted.
  requireActive();
  sync();
  if (position < 0 || position >= int(view_.size()) || fieldIndex < 0 || fieldIndex >= fieldCount()) return {};
  const Row* row = state_ == DataSetState::Edit && position == pos_ ? buffer_.get() : view_[std::size_t(position)];
  return valueOf(*fields_[std::size_t(fieldIndex)], row);
}

// ------------------------------------------------------------------------------- indexes

std::vector<ClientDataSet::SortKey> ClientDataSet::orderFor(const QString& indexName, const QString& fieldNames) const {
  // An index name wins over field names and supplies the fields, plus the descending and case
  // flags applied to every key. No names means no sort: store order.
  QString names = fieldNames;
  bool descending = false;
  bool caseInsensitive = false;
  if (!indexName.isEmpty()) {
    const auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(), [&](const IndexDef& d) {
      return d.name.compare(indexName, Qt::CaseInsensitive) == 0;
    });
    if (it == indexDefs_.end()) throw DatasetError(QStringLiteral("Index '%1' not found").arg(indexName));
    names = it->fields;
    descending = it->descending;
    caseInsensitive = it->caseInsensitive;
  }
  std::vector<SortKey> keys;
  if (names.trimmed().isEmpty()) return keys;
  for (const Field* f : resolveFields(names)) {
    // Sorting reads row->values by slot, so only data fields qualify.
    if (!f->isData()) throw DatasetError(QStringLiteral("Field '%1' cannot be used in an index").arg(f->name()));
    keys.push_back({f->slot_, descending, caseInsensitive});
  }
  return keys;
}

void ClientDataSet::applyOrder(const QString& indexName, const QString& fieldNames) {
  // The keys are computed before anything changes, so an unknown index or field throws with the
  // old order intact; then a pending edit is settled.
  if (active()) {
    std::vector<SortKey> keys = orderFor(indexName, fieldNames);
    checkBrowseMode();
    sortKeys_ = std::move(keys);
  }
  // Names are kept while closed too; activate applies them on the next open.
  indexName_ = indexName;
  indexFieldNames_ = fieldNames;
  if (active()) {
    sync();
    // resetView always rebuilds, re-sorting with the new keys and keeping the current row by id.
    resetView();
  }
}

void ClientDataSet::addIndex(const IndexDef& index) {
  // A definition of the same name, in any case, is replaced; when it is the active index the order
  // is applied again so the new definition takes effect.
  indexDefs_.removeIf([&](const IndexDef& d) { return d.name.compare(index.name, Qt::CaseInsensitive) == 0; });
  indexDefs_.append(index);
  if (index.name.compare(indexName_, Qt::CaseInsensitive) == 0) applyOrder(indexName_, {});
}

void ClientDataSet::deleteIndex(QStringView name) {
  indexDefs_.removeIf([&](const IndexDef& d) { return d.name.compare(name, Qt::CaseInsensitive) == 0; });
  // Removing the active index falls back to ordering by indexFieldNames_.
  if (name.compare(indexName_, Qt::CaseInsensitive) == 0) applyOrder({}, indexFieldNames_);
}

void ClientDataSet::clearIndexes() {
  indexDefs_.clear();
  if (!indexName_.isEmpty()) applyOrder({}, indexFieldNames_);
}

// Index name and field names exclude each other: setting one clears the other.
void ClientDataSet::setIndexName(const QString& name) { applyOrder(name, {}); }

void ClientDataSet::setIndexFieldNames(const QString& fields) { applyOrder({}, fields); }

const IndexDef* ClientDataSet::currentIndex() const {
  // Null when ordering by field names or not at all; the pointer is into indexDefs_ and does not
  // survive adding or deleting an index.
  for (const IndexDef& d : indexDefs_)
    if (!indexName_.isEmpty() && d.name.compare(indexName_, Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

// ------------------------------------------------------------------------------- filters

void ClientDataSet::bindFilter(FilterExpression& expression) const {
  // Each name becomes its position in fields_, which RowReader::read receives, and its type; an
  // unknown name throws.
  expression.bind([this](QStringView name) {
    const int i = fieldPosition(name);
    if (i < 0) fieldNotFound(name);
    return FilterExpression::FieldRef{i, fields_[std::size_t(i)]->type()};
  });
}

void ClientDataSet::refilter() {
  // Unlike a plain rebuild, the cursor goes back to the first row.
  if (!active()) return;
  checkBrowseMode();
  rebuildView();
  Q_EMIT viewReset();
  bof_ = true;
  eof_ = view_.empty();
  moveTo(view_.empty() ? -1 : 0);
}

void ClientDataSet::setFilter(const QString& expression) {
  std::unique_ptr<FilterExpression> parsed;
  // Parsed first, so bad syntax throws before anything changes; binding happens only when the
  // filter is in use now, otherwise activate or setFiltered binds it later.
  if (!expression.trimmed().isEmpty()) parsed = std::make_unique<FilterExpression>(expression);
  if (parsed && active() && filtered_) bindFilter(*parsed);
  filterText_ = expression;
  filter_ = std::move(parsed);
  if (filtered_) refilter();
}

void ClientDataSet::setFiltered(bool filtered) {
  if (filtered == filtered_) return;
  // setFilter skips binding while filtering is off, so it happens when filtering is turned on.
  if (filtered && filter_ && active()) bindFilter(*filter_);
  filtered_ = filtered;
  refilter();
}

void ClientDataSet::setFilterFunction(std::function<bool(ClientDataSet&)> accept) {
  // The function takes effect only while filtering is on.
  filterFunction_ = std::move(accept);
  if (filtered_) refilter();
}

}  // namespace murav::db
