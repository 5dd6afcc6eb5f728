// Editing, the change log, applying it through the provider, and refreshing.

#include "client_dataset.h"

#include "row_store.h"

#include <algorithm>

namespace murav::db {

using detail::Row;

namespace {

// Savepoint name used by applyUpdates only when the runner already has a transaction open. A
// failed save then rolls back its own statements and leaves the caller's earlier work alone.
const QString kSavepoint = QStringLiteral("MURAV_APPLY_UPDATES");

// Picks the statement a changed row needs. Inserted gives Insert and Deleted gives Delete. Every
// other status, Modified included, gives Modify.
UpdateKind kindOf(const Row& row) {
  if (row.status == UpdateStatus::Inserted) return UpdateKind::Insert;
  return row.status == UpdateStatus::Deleted ? UpdateKind::Delete : UpdateKind::Modify;
}

}  // namespace

// Records one row whose statement failed in applyRows and was not answered with Applied or Skip.
// It keeps the kind that was tried and the error, which reconcile later shows to onReconcileError.
// The row pointer points into store_.
struct ClientDataSet::Refusal {
  Row* row;
  UpdateKind kind;
  DatabaseError error;
};

// ------------------------------------------------------------------------------- editing

bool ClientDataSet::insert() { return startInsert(false); }

bool ClientDataSet::append() { return startInsert(true); }

// Opens a buffer holding one null Value per store column; the store is not touched until post.
// insertBeforeId_ is 0 for append, otherwise the id of the current row. writeBuffer later turns it
// into an ordinal with store_->ordinalBefore.
bool ClientDataSet::startInsert(bool append) {
  requireActive();
  if (!checkBrowseMode()) return false;
  if (beforeInsert && !beforeInsert(*this)) return false;
  sync();
  buffer_ = std::make_unique<Row>();
  buffer_->values.assign(std::size_t(store_->columns.size()), Value());
  insertBeforeId_ = append ? 0 : currentId_;
  state_ = DataSetState::Insert;
  ++stamp_;
  Q_EMIT stateChanged();
  if (onNewRecord) onNewRecord(*this);
  // Values set by the new-record handler are defaults: a row nobody touched afterwards is
  // dropped, not posted, when the cursor moves on.
  bufferModified_ = false;
  if (afterInsert) afterInsert(*this);
  return true;
}

// Copies the current view row's values into a buffer, and the row itself stays as it was until
// writeBuffer. editingId_ and editVersion_ let writeBuffer find the row again if the store changed
// in between. Calling this while editing or inserting does nothing, and on an empty view it starts
// an insert instead.
void ClientDataSet::edit() {
  requireActive();
  if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
  sync();
  if (view_.empty()) {
    startInsert(false);
    return;
  }
  editing_ = view_[std::size_t(pos_)];
  editingId_ = editing_->id;
  editVersion_ = store_->version;
  buffer_ = std::make_unique<Row>();
  buffer_->values = editing_->values;
  state_ = DataSetState::Edit;
  bufferModified_ = false;
  ++stamp_;
  Q_EMIT stateChanged();
}

// Does nothing and returns true outside Edit or Insert. When checkRequired or writeBuffer throws
// an Error, onPostError chooses what happens. Retry runs both again, and keeps doing so for as
// long as the handler returns Retry. Abort returns false. Fail, or having no handler, rethrows.
bool ClientDataSet::post() {
  requireActive();
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return true;
  if (beforePost && !beforePost(*this)) return false;
  while (true) {
    try {
      checkRequired();
      writeBuffer();
      break;
    } catch (const Error& e) {
      const PostErrorAction action = onPostError ? onPostError(*this, e) : PostErrorAction::Fail;
      if (action == PostErrorAction::Retry) continue;
      if (action == PostErrorAction::Abort) return false;
      throw;
    }
  }
  if (afterPost) afterPost(*this);
  return true;
}

// Checks only data fields that are required and not read-only, and reads them from the buffer
// rather than from the row. The first null value found throws, naming that field's display label.
void ClientDataSet::checkRequired() const {
  for (const auto& f : fields_)
    if (f->isData() && f->required() && !f->readOnly() && buffer_->values[std::size_t(f->slot_)].isNull())
      throw DatasetError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
}

// An insert moves the buffer's values into a new store row marked Inserted. An edit writes into
// the existing row, and only the first edit saves `original`, so revertRow and changesOf always
// see the values from before any change. Every write takes the next changeSeq, and applyUpdates
// sends rows in that order.
void ClientDataSet::writeBuffer() {
  sync();
  Row* row;
  if (state_ == DataSetState::Insert) {
    auto fresh = std::make_unique<Row>();
    fresh->values = std::move(buffer_->values);
    fresh->status = UpdateStatus::Inserted;
    fresh->ordinal = store_->ordinalBefore(insertBeforeId_);
    row = store_->insert(std::move(fresh));
  } else {
    // The pointer taken in edit() may be stale once the store version has moved on, so the row is
    // looked up again by its id.
    if (editVersion_ != store_->version) editing_ = store_->find(editingId_);
    // This throws before the buffer is reset, so the state stays Edit and the typed values stay in
    // buffer_.
    if (!editing_ || editing_->status == UpdateStatus::Deleted) throw DatasetError(QStringLiteral("Record not found"));
    row = editing_;
    if (row->status == UpdateStatus::Unmodified) {
      row->original = row->values;
      row->status = UpdateStatus::Modified;
    }
    row->values = std::move(buffer_->values);
  }
  row->changeSeq = store_->nextChange++;
  const DataSetState state = state_;
  buffer_.reset();
  editing_ = nullptr;
  state_ = DataSetState::Browse;
  bufferModified_ = false;
  ++stamp_;
  ++store_->version;
  viewVersion_ = store_->version;
  lookupCache_.clear();
  fileDirty_ = true;
  // An inserted row is placed into the view, and an edited one is repositioned because its sort
  // place may have changed. A negative result clamps the old position to the last index: pos_ 5
  // with 3 rows in the view gives 2, and an empty view gives -1.
  const int p = state == DataSetState::Insert ? placeInView(row) : reposition(row);
  pos_ = p >= 0 ? p : std::min(pos_, int(view_.size()) - 1);
  currentId_ = pos_ < 0 ? 0 : view_[std::size_t(pos_)]->id;
  notifyOthers();
  Q_EMIT stateChanged();
  Q_EMIT currentChanged(pos_);
}

// Drops the buffer without touching the store. An edited row never changed, so the current row
// only needs repainting.
void ClientDataSet::cancel() {
  if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
  const bool wasEdit = state_ == DataSetState::Edit;
  buffer_.reset();
  editing_ = nullptr;
  state_ = DataSetState::Browse;
  bufferModified_ = false;
  ++stamp_;
  Q_EMIT stateChanged();
  if (wasEdit && pos_ >= 0) Q_EMIT rowChanged(pos_);
}

// In Insert state this only discards the unposted row. Otherwise an open edit is cancelled first.
// A row inserted since the last apply is erased outright, since the database never saw it. Any
// other row stays in the store marked Deleted, with its original values saved so it can be
// reverted or sent as a DELETE.
bool ClientDataSet::remove() {
  requireActive();
  if (state_ == DataSetState::Insert) {
    cancel();
    return true;
  }
  cancel();
  sync();
  if (view_.empty()) throw DatasetError(QStringLiteral("Cannot perform this operation on an empty dataset"));
  if (beforeDelete && !beforeDelete(*this)) return false;
  sync();
  const int p = pos_;
  Row* row = view_[std::size_t(p)];
  const bool wasLast = p + 1 == int(view_.size());
  removeFromView(p);
  if (row->status == UpdateStatus::Inserted) {
    store_->erase(row);
  } else {
    if (row->status == UpdateStatus::Unmodified) row->original = row->values;
    row->status = UpdateStatus::Deleted;
    row->changeSeq = store_->nextChange++;
  }
  ++stamp_;
  ++store_->version;
  viewVersion_ = store_->version;
  lookupCache_.clear();
  fileDirty_ = true;
  notifyOthers();
  bof_ = view_.empty();
  eof_ = view_.empty() || wasLast;
  if (afterDelete) afterDelete(*this);
  // Keeps the cursor at the same index, or moves it to the new last row. Deleting index 4 of 5
  // leaves 4 rows and moves to 3.
  moveTo(view_.empty() ? -1 : std::min(p, int(view_.size()) - 1));
  return true;
}

// evalRow_, when set, takes precedence. During an unposted insert the status is Inserted, during
// an edit it is the edited row's status, and with no row it is Unmodified.
UpdateStatus ClientDataSet::updateStatus() const {
  requireActive();
  if (!evalRow_ && state_ == DataSetState::Insert) return UpdateStatus::Inserted;
  const Row* row = evalRow_ ? evalRow_ : (state_ == DataSetState::Edit ? editing_ : activeRow());
  return row ? row->status : UpdateStatus::Unmodified;
}

// ------------------------------------------------------------------------------- change log

int ClientDataSet::changeCount() const {
  // Counts every store row whose status is not Unmodified, including Deleted rows that the view no
  // longer shows.
  requireActive();
  return int(std::count_if(store_->rows.begin(), store_->rows.end(),
                           [](const auto& r) { return r->status != UpdateStatus::Unmodified; }));
}

// Accepts a row's change. A deleted row leaves the store for good, and any other row keeps its
// current values as the new baseline.
void ClientDataSet::mergeRow(Row* row) {
  if (row->status == UpdateStatus::Deleted) {
    store_->erase(row);
    return;
  }
  row->status = UpdateStatus::Unmodified;
  row->original.clear();
}

// Undoes a row's change. An inserted row is erased, and a modified or deleted row gets its
// original values back.
void ClientDataSet::revertRow(Row* row) {
  if (row->status == UpdateStatus::Inserted) {
    store_->erase(row);
    return;
  }
  if (row->status != UpdateStatus::Unmodified) row->values = std::move(row->original);
  row->original.clear();
  row->status = UpdateStatus::Unmodified;
}

std::vector<Row*> ClientDataSet::changedRows() const {
  std::vector<Row*> rows;
  for (const auto& r : store_->rows)
    if (r->status != UpdateStatus::Unmodified) rows.push_back(r.get());
  return rows;
}

// Called after bulk changes to store_. Bumping the version and resetting the view makes the view
// be rebuilt from the store.
void ClientDataSet::rowsChanged() {
  ++stamp_;
  ++store_->version;
  resetView();
  notifyOthers();
}

void ClientDataSet::mergeChangeLog() {
  requireActive();
  // changedRows returns a separate list, so erasing rows inside mergeRow does not disturb the
  // loop.
  for (Row* r : changedRows()) mergeRow(r);
  rowsChanged();
}

void ClientDataSet::cancelUpdates() {
  requireActive();
  // The pending buffer is cancelled first, so that an edit never ends up writing into a row that
  // has been reverted or erased.
  cancel();
  for (Row* r : changedRows()) revertRow(r);
  fileDirty_ = true;
  rowsChanged();
}

// ------------------------------------------------------------------------------- provider

void ClientDataSet::setParam(const QString& name, const Value& value, FieldType type) {
  // Names match without regard to case, so setting "ID" after "id" replaces that parameter's value
  // and type instead of adding a second one.
  for (Param& p : params_) {
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
      p.value = value;
      p.type = type;
      return;
    }
  }
  params_.append(Param{name, value, type});
}

// Old values come from `original` when the row has them, otherwise from its current values. An
// inserted row has null old values. A deleted row sends its old values as the new ones too, so
// every column describes the row as the database last held it.
std::vector<ColumnChange> ClientDataSet::changesOf(const Row& row) const {
  std::vector<ColumnChange> out;
  const bool inserted = row.status == UpdateStatus::Inserted;
  const auto& old = row.original.empty() ? row.values : row.original;
  for (const Field* f : dataFields()) {
    const auto slot = std::size_t(f->slot_);
    ColumnChange c;
    c.name = f->name();
    c.type = f->type();
    c.newValue = row.status == UpdateStatus::Deleted ? old[slot] : row.values[slot];
    c.oldValue = inserted ? Value() : old[slot];
    c.inKey = f->inKey();
    c.inUpdate = f->inUpdate();
    c.inWhere = f->inWhere();
    out.push_back(std::move(c));
  }
  return out;
}

// Sends rows in the given order through one batch. A missing statement counts the row as applied
// with nothing executed. On an Error, onUpdateError runs with the row made current. Applied lists
// the row anyway, Skip leaves it out of both lists, and anything else records a Refusal. Abort
// stops, and so does exceeding maxErrors unless that is negative. With maxErrors 2 the third
// refusal stops the loop.
void ClientDataSet::applyRows(const std::vector<Row*>& rows, const UpdateSqlBuilder& sql, int maxErrors,
                              std::vector<Refusal>& refusals, std::vector<Row*>& applied) {
  // A save sends the same few statements for row after row: prepared once each.
  const std::unique_ptr<StatementBatch> prepared = runner_->batch();
  StatementBatch& batch = *prepared;
  for (Row* row : rows) {
    const UpdateKind kind = kindOf(*row);
    try {
      const std::vector<ColumnChange> columns = changesOf(*row);
      const std::optional<SqlStatement> st = kind == UpdateKind::Insert   ? sql.insert(columns)
                                             : kind == UpdateKind::Delete ? sql.remove(columns)
                                                                          : sql.update(columns);
      if (st) {
        const qint64 affected = batch.execute(st->sql, st->params);
        // Finding no row means someone else changed or deleted it; reporting success
        // would silently lose this change.
        if (kind != UpdateKind::Insert && affected != 1)
          throw DatabaseError(affected == 0 ? QStringLiteral("Record not found or changed by another user")
                                            : QStringLiteral("%1 records changed by one update").arg(affected));
      }
      applied.push_back(row);
    } catch (const Error& e) {
      const UpdateErrorResponse response =
          onUpdateError ? withRow(row, [&] { return onUpdateError(*this, e, kind); }) : UpdateErrorResponse::Fail;
      if (response == UpdateErrorResponse::Applied) applied.push_back(row);
      if (response == UpdateErrorResponse::Applied || response == UpdateErrorResponse::Skip) continue;
      // Errors that are not DatabaseError are wrapped, so every Refusal carries a DatabaseError.
      const auto* db = dynamic_cast<const DatabaseError*>(&e);
      refusals.push_back({row, kind, db ? *db : DatabaseError(e.message())});
      if (response == UpdateErrorResponse::Abort || (maxErrors >= 0 && int(refusals.size()) > maxErrors)) return;
    }
  }
}

// Runs after the transaction was undone. With no handler every row is skipped and stays in the
// change log. Cancel reverts the row and Merge accepts it. Abort leaves the remaining refusals
// unvisited and still changed.
void ClientDataSet::reconcile(const std::vector<Refusal>& refusals) {
  for (const Refusal& r : refusals) {
    const ReconcileAction action = onReconcileError
                                       ? withRow(r.row, [&] { return onReconcileError(*this, r.error, r.kind); })
                                       : ReconcileAction::Skip;
    if (action == ReconcileAction::Abort) return;
    if (action == ReconcileAction::Cancel) revertRow(r.row);
    if (action == ReconcileAction::Merge) mergeRow(r.row);
  }
}

// Returns the number of refused rows. Any refusal undoes the whole transaction or savepoint, so
// the database gets either every change or none of them.
int ClientDataSet::applyUpdates(int maxErrors, MergeApplied merge) {
  requireActive();
  checkBrowseMode();
  if (!runner_) throw DatasetError(QStringLiteral("Missing data provider or data packet"));
  std::vector<Row*> rows = changedRows();
  if (rows.empty()) return 0;
  // Sorting by changeSeq replays the changes in the order they were made, so the rows go out in
  // that order.
  std::sort(rows.begin(), rows.end(), [](const Row* a, const Row* b) { return a->changeSeq < b->changeSeq; });
  const QString table = tableName_.isEmpty() ? tableFromCommand(commandText_) : tableName_;
  if (table.isEmpty()) throw DatasetError(QStringLiteral("Não foi possível determinar a tabela a atualizar"));
  const UpdateSqlBuilder sql(table, updateMode_, quoteIdentifiers_);

  // Opens its own transaction when none is active. Otherwise it works inside a savepoint of the
  // caller's transaction.
  const bool own = !runner_->inTransaction();
  const auto undo = [&] {
    if (own)
      runner_->rollback();
    else
      runner_->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + kSavepoint);
  };
  if (own)
    runner_->startTransaction();
  else
    runner_->execute(QStringLiteral("SAVEPOINT ") + kSavepoint);
  std::vector<Refusal> refusals;
  std::vector<Row*> applied;
  try {
    applyRows(rows, sql, maxErrors, refusals, applied);
    if (!refusals.empty())
      undo();
    else if (own)
      runner_->commit();
    else
      runner_->execute(QStringLiteral("RELEASE SAVEPOINT ") + kSavepoint);
  } catch (...) {
    // A failing rollback is ignored so that the original exception is the one that reaches the
    // caller.
    try {
      undo();
    } catch (...) {  // the first failure is the one worth reporting
    }
    throw;
  }
  // Applied rows are merged only when everything succeeded and merging was asked for; in every
  // other case all rows stay in the change log.
  if (refusals.empty() && merge == MergeApplied::Now)
    for (Row* r : applied) mergeRow(r);
  reconcile(refusals);
  rowsChanged();
  return int(refusals.size());
}

// Reloading replaces every row, so it refuses to run while any change is still unapplied. The
// current record is remembered by its key values and afterwards found again by locate. When there
// is no key field, a key value is null, or locate fails, it goes back to the old record number,
// clamped to the new count. Record 7 with 5 rows loaded gives record 5.
void ClientDataSet::refresh() {
  requireActive();
  checkBrowseMode();
  if (changeCount() > 0) throw DatasetError(QStringLiteral("Must apply updates before refreshing data"));
  if (!runner_ || commandText_.trimmed().isEmpty())
    throw DatasetError(QStringLiteral("Missing data provider or data packet"));
  const std::vector<const Field*> fields = dataFields();
  QStringList keyNames;
  QList<Value> key;
  for (const Field* f : fields) {
    if (!f->inKey()) continue;
    keyNames << f->name();
    key << f->value();
  }
  const int oldRecNo = recNo();

  const DataPacket packet = runner_->select(commandText_, params_);
  std::vector<qsizetype> source;
  for (const Field* f : fields) {
    source.push_back(packet.indexOf(f->name()));
    // Every data field must exist in the packet by name; fieldNotFound is called for any field
    // that does not.
    if (source.back() < 0) fieldNotFound(f->name());
  }
  // Store slots that do not belong to a data field stay null in the rebuilt rows.
  store_->rows.clear();
  for (const QList<Value>& r : packet.rows) {
    std::vector<Value> values(std::size_t(store_->columns.size()));
    for (std::size_t i = 0; i < fields.size(); ++i)
      values[std::size_t(fields[i]->slot_)] = coerceToField(r[source[i]], fields[i]->def_);
    store_->append(std::move(values));
  }
  rowsChanged();
  const bool keyed = !key.isEmpty() && std::none_of(key.begin(), key.end(), [](const Value& v) { return v.isNull(); });
  if (!(keyed && locate(keyNames.join(u';'), key))) setRecNo(std::min(oldRecNo, recordCount()));
}

}  // namespace murav::db
