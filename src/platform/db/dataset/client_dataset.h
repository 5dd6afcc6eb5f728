#pragma once

#include "platform/db/dataset/field.h"
#include "platform/db/dataset/update_sql.h"
#include "platform/db/statement_runner.h"
#include "platform/value/errors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace murav::db {

class FilterExpression;
namespace detail {
struct Row;
struct RowStore;
}  // namespace detail

enum class DataSetState { Inactive, Browse, Edit, Insert };

// What the change log holds for a row.
enum class UpdateStatus { Unmodified, Inserted, Modified, Deleted };

struct LocateOptions {
  bool caseInsensitive = false;
  bool partialKey = false;  // a text key matches values that begin with it
};

// A named sort order: fields "A;B", all ascending or all descending.
struct IndexDef {
  QString name;
  QString fields;
  bool descending = false;
  bool caseInsensitive = false;
};

enum class PostErrorAction { Fail, Abort, Retry };
// Answer of the update-error handler for a row the database refused while applying.
enum class UpdateErrorResponse {
  Fail,     // counts as an error (the default)
  Skip,     // not counted; the change stays in the log
  Abort,    // counts as an error and stops applying
  Applied,  // the handler wrote the row itself: treated as applied
};
// Answer of the reconcile-error handler, per refused row, after the attempt.
enum class ReconcileAction {
  Skip,     // the change stays in the log (the default)
  Correct,  // the change stays in the log to be corrected and applied again
  Cancel,   // the row goes back to its original values (an insertion disappears)
  Merge,    // the change leaves the log and stays in the rows as if it had been applied
  Abort,    // stop reconciling; the remaining refused rows stay in the log
};

using Bookmark = quint64;  // 0: no row

// An in-memory dataset: fields, rows, a cursor with navigation, editing with a change log,
// indexes, filters, calculated and lookup fields, clones sharing the rows, a provider that
// fetches through a StatementRunner and applies the change log back, and the XML data
// packet form of its rows.
//
// The errors that the exception handler recognises carry the platform's English texts
// ("Field 'X' not found", "Field 'X' must have a value", ...); messages of our own about bad
// files or filters are in Portuguese.
class ClientDataSet : public QObject {
  Q_OBJECT

 public:
  explicit ClientDataSet(QObject* parent = nullptr);
  explicit ClientDataSet(const QString& name, QObject* parent = nullptr);
  ~ClientDataSet() override;

  QString name() const { return objectName(); }

  // ---- Fields. Declared fields persist across close and open; a dataset without declared
  // data fields takes its data fields from each packet it loads.
  Field& addField(const FieldDefinition& definition);
  void clearFields();
  int fieldCount() const { return int(fields_.size()); }
  Field& field(int index) { return *fields_.at(std::size_t(index)); }
  const Field& field(int index) const { return *fields_.at(std::size_t(index)); }
  // Without regard to case; throws DatasetError "<name>: Field 'X' not found".
  Field& fieldByName(QStringView name);
  const Field& fieldByName(QStringView name) const;
  Field* findField(QStringView name);
  const Field* findField(QStringView name) const;
  QStringList fieldNames() const;

  // ---- Opening and closing.
  // An empty dataset with the declared fields.
  void createDataSet();
  // Loads the file named by fileName() when it exists, otherwise fetches through the runner.
  void open();
  // Saves to fileName() first when the rows changed since they were loaded or saved, or when
  // that file does not exist. The destructor does not save (it could not report a failure).
  void close();
  bool active() const { return state_ != DataSetState::Inactive; }
  void setActive(bool active) { active ? open() : close(); }
  DataSetState state() const { return state_; }

  // The columns and the current rows (change log merged) in their natural order.
  DataPacket data() const;
  // Loads a packet as unchanged rows and opens the dataset.
  void setData(const DataPacket& packet);
  // Removes every row, change log included, for every cursor sharing them.
  void emptyDataSet();
  // Makes this dataset a second cursor over the source's rows, with its own position. With
  // `reset` false it starts with the source's index and filter, otherwise with none.
  void cloneCursor(ClientDataSet& source, bool reset = false);

  // ---- Provider.
  void setRunner(StatementRunner* runner) { runner_ = runner; }
  StatementRunner* runner() const { return runner_; }
  void setCommandText(const QString& sql) { commandText_ = sql; }
  const QString& commandText() const { return commandText_; }
  Params& params() { return params_; }
  void setParam(const QString& name, const Value& value, FieldType type = FieldType::Unknown);
  // Fetches again, staying on the same key (or record number). Refused while changes are
  // pending: "Must apply updates before refreshing data".
  void refresh();
  // The table written back; empty: the first table after FROM in the command text.
  void setTableName(const QString& table) { tableName_ = table; }
  const QString& tableName() const { return tableName_; }
  // WhereKeyOnly by default, as every provider of the program is set up.
  void setUpdateMode(UpdateMode mode) { updateMode_ = mode; }
  UpdateMode updateMode() const { return updateMode_; }
  void setQuoteIdentifiers(bool quote) { quoteIdentifiers_ = quote; }
  bool quoteIdentifiers() const { return quoteIdentifiers_; }
  // Writes the change log back and returns the number of refused rows. The writes run in
  // the runner's explicit transaction when one is active (inside a savepoint), otherwise in
  // a transaction of their own. Either way the apply is all or nothing: when a row is
  // refused, everything this apply wrote is undone and every change stays in the log
  // (unless a reconcile answer cancels or merges it), so a commit or rollback by the caller
  // can never lose or duplicate a change. Applying stops once more than `maxErrors` rows
  // were refused (-1: never stops, every refused row is reported).
  //
  // Inside a caller's transaction that other writes follow, a later failure can still undo
  // what this apply wrote: with MergeApplied::AfterCommit the applied changes stay in the log
  // until the caller, once its transaction is committed, calls mergeChangeLog(); after a
  // rollback they are still there to be saved again.
  enum class MergeApplied { Now, AfterCommit };
  int applyUpdates(int maxErrors, MergeApplied merge = MergeApplied::Now);

  // ---- XML data packet files.
  void setFileName(const QString& path) { fileName_ = path; }
  const QString& fileName() const { return fileName_; }
  void loadFromFile(const QString& path);
  // Empty path: fileName(). Replaces the file only once the new one is completely written;
  // a failure raises DatasetError naming the file and the reason, and leaves the old file.
  void saveToFile(const QString& path = {});
  void loadFromBytes(const QByteArray& xml);
  QByteArray saveToBytes() const;

  // ---- Navigation (positions follow the active index and filter).
  bool isEmpty() const { return recordCount() == 0; }
  bool eof() const;
  bool bof() const;
  void first();
  void last();
  void next();
  void prior();
  // Moves by n rows and returns how many it moved.
  int moveBy(int n);
  // 1-based; 0 when there is no current row (empty, or inserting a new row).
  int recNo() const;
  void setRecNo(int recNo);
  int recordCount() const;
  Bookmark bookmark() const;
  // Throws DatasetError "Record not found" when the row is gone or filtered out.
  void gotoBookmark(Bookmark bookmark);
  bool bookmarkValid(Bookmark bookmark) const;
  // Moves to the first row (in the current order) whose fields "A;B" equal the values.
  bool locate(QStringView fields, const QList<Value>& values, LocateOptions options = {});
  bool locate(QStringView field, const Value& value, LocateOptions options = {});
  // The result field of the first row whose key fields equal the values, without moving;
  // null when there is none.
  Value lookup(QStringView keyFields, const QList<Value>& keyValues, QStringView resultField) const;
  // The value of a field at a 0-based position, without moving (the edit buffer for the row
  // being edited). For grids.
  Value valueAt(int position, int fieldIndex) const;

  // ---- Editing.
  // insert, append and remove return false when a before-handler refused silently.
  bool insert();
  bool append();
  void edit();
  // Returns false when the post-error handler chose to abort.
  bool post();
  void cancel();
  bool remove();
  // Whether the row being edited or inserted has been changed.
  bool modified() const { return bufferModified_; }
  UpdateStatus updateStatus() const;
  // The number of changed rows waiting in the log.
  int changeCount() const;
  void mergeChangeLog();
  void cancelUpdates();

  // ---- Indexes.
  void addIndex(const IndexDef& index);
  void deleteIndex(QStringView name);
  void clearIndexes();
  const QList<IndexDef>& indexDefs() const { return indexDefs_; }
  // Throws DatasetError "Index 'X' not found". Clears the index field names.
  void setIndexName(const QString& name);
  const QString& indexName() const { return indexName_; }
  // Ascending by "A;B"; clears the index name.
  void setIndexFieldNames(const QString& fields);
  const QString& indexFieldNames() const { return indexFieldNames_; }
  // The selected named index, or null.
  const IndexDef* currentIndex() const;

  // ---- Filters.
  // Parsed at once (syntax errors throw); bound to the fields when it takes effect.
  void setFilter(const QString& expression);
  const QString& filter() const { return filterText_; }
  void setFiltered(bool filtered);
  bool filtered() const { return filtered_; }
  // A per-row test applied with the expression while filtered(); fields read the tested row.
  void setFilterFunction(std::function<bool(ClientDataSet&)> accept);

  // ---- Events, assigned like the platform's handlers.
  std::function<void(ClientDataSet&)> onNewRecord;
  std::function<void(ClientDataSet&)> afterInsert;
  std::function<void(ClientDataSet&)> afterPost;
  std::function<void(ClientDataSet&)> afterDelete;
  std::function<void(ClientDataSet&)> afterScroll;
  std::function<void(ClientDataSet&)> afterOpen;
  // Fills the calculated fields of the row being read (set them with Field::setValue).
  std::function<void(ClientDataSet&)> onCalcFields;
  // Return false to refuse silently.
  std::function<bool(ClientDataSet&)> beforeInsert;
  std::function<bool(ClientDataSet&)> beforeDelete;
  std::function<bool(ClientDataSet&)> beforePost;
  // A failed post (a required field, say): Fail rethrows (the default), Abort gives up
  // quietly keeping the edit, Retry posts again.
  std::function<PostErrorAction(ClientDataSet&, const Error&)> onPostError;
  // While applying; the dataset's fields read the refused row (new and old values).
  std::function<UpdateErrorResponse(ClientDataSet&, const Error&, UpdateKind)> onUpdateError;
  std::function<ReconcileAction(ClientDataSet&, const Error&, UpdateKind)> onReconcileError;

 Q_SIGNALS:
  // Rows reloaded, reordered, refiltered, or the dataset opened or closed.
  void viewReset();
  void rowAboutToBeInserted(int position);
  void rowInserted(int position);
  void rowAboutToBeRemoved(int position);
  void rowRemoved(int position);
  void rowChanged(int position);
  // The current row moved (-1: none).
  void currentChanged(int position);
  void stateChanged();

 private:
  friend class Field;
  class RowReader;
  struct Refusal;
  using Row = detail::Row;

  struct SortKey {
    int column;
    bool descending;
    bool caseInsensitive;
  };

  // Fields and values.
  void rebuildNameIndex();
  int fieldPosition(QStringView name) const;
  [[noreturn]] void fieldNotFound(QStringView name) const;
  std::vector<const Field*> dataFields() const;
  std::vector<const Field*> resolveFields(QStringView names) const;
  const Row* activeRow() const;
  Value fieldValue(const Field& f) const;
  Value fieldOldValue(const Field& f) const;
  void setFieldValue(Field& f, const Value& v);
  Value valueOf(const Field& f, const Row* row) const;
  const std::vector<Value>& calculatedValues(const Row* row) const;
  Value lookupFieldValue(const Field& f, const Row* row) const;
  template <class F>
  auto withRow(const Row* row, F&& f) const;

  // Opening and closing.
  void requireActive() const;
  std::vector<int> bindColumns(const QList<FieldDefinition>& columns);
  void dropDynamicFields();
  void load(const QList<FieldDefinition>& columns, QList<QList<Value>> rows);
  void attach(std::shared_ptr<detail::RowStore> store);
  void detach();
  void activate();
  void saveFileIfNeeded();

  // The view: the rows of this cursor, filtered and in index order.
  void sync() const;
  void rebuildView();
  void resetView();
  void notifyOthers();
  bool accepts(const Row* row);
  bool less(const Row* a, const Row* b) const;
  int placeInView(Row* row);
  void removeFromView(int position);
  int reposition(Row* row);
  void moveTo(int position);
  bool checkBrowseMode();
  bool matchesKey(const Row* row, const std::vector<const Field*>& fields, const QList<Value>& keys,
                  LocateOptions options) const;
  std::vector<SortKey> orderFor(const QString& indexName, const QString& fieldNames) const;
  void applyOrder(const QString& indexName, const QString& fieldNames);
  void bindFilter(FilterExpression& expression) const;
  void refilter();

  // Editing and the change log.
  bool startInsert(bool append);
  void checkRequired() const;
  void writeBuffer();
  void mergeRow(Row* row);
  void revertRow(Row* row);
  std::vector<Row*> changedRows() const;
  void rowsChanged();

  // Applying.
  std::vector<ColumnChange> changesOf(const Row& row) const;
  void applyRows(const std::vector<Row*>& rows, const UpdateSqlBuilder& sql, int maxErrors,
                 std::vector<Refusal>& refusals, std::vector<Row*>& applied);
  void reconcile(const std::vector<Refusal>& refusals);

  std::vector<std::unique_ptr<Field>> fields_;
  QHash<QString, int> nameIndex_;
  int calculatedCount_ = 0;

  std::shared_ptr<detail::RowStore> store_;
  DataSetState state_ = DataSetState::Inactive;
  std::vector<Row*> view_;
  quint64 viewVersion_ = 0;
  int pos_ = -1;
  quint64 currentId_ = 0;
  bool bof_ = true;
  bool eof_ = true;

  std::unique_ptr<Row> buffer_;
  Row* editing_ = nullptr;
  quint64 editingId_ = 0;
  quint64 editVersion_ = 0;
  quint64 insertBeforeId_ = 0;
  bool bufferModified_ = false;
  mutable const Row* evalRow_ = nullptr;

  mutable std::vector<Value> calculated_;
  mutable const Row* calculatedRow_ = nullptr;
  mutable quint64 calculatedStamp_ = 0;
  mutable quint64 calculatedVersion_ = 0;
  mutable bool calculating_ = false;
  quint64 stamp_ = 1;

  QList<IndexDef> indexDefs_;
  QString indexName_;
  QString indexFieldNames_;
  std::vector<SortKey> sortKeys_;

  QString filterText_;
  bool filtered_ = false;
  std::unique_ptr<FilterExpression> filter_;
  std::function<bool(ClientDataSet&)> filterFunction_;
  mutable std::map<QString, QHash<QString, const Row*>> lookupCache_;

  StatementRunner* runner_ = nullptr;
  QString commandText_;
  Params params_;
  QString tableName_;
  UpdateMode updateMode_ = UpdateMode::WhereKeyOnly;
  bool quoteIdentifiers_ = false;

  QString fileName_;
  bool fileDirty_ = false;
};

}  // namespace murav::db
