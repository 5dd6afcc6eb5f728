/*
 * Checks the in-memory ClientDataSet: field lookup, misuse errors, navigation and locate,
 * bookmarks, the change log, editing and value conversion, event handlers, indexes, cloned
 * cursors, calculated and lookup fields, loading packets, and saving files. Most tests start from
 * people(), four rows built with makeDataSet. They then read the current row's key with code() or
 * the whole order with codes(). expectMessage runs an action and compares the exact text of the
 * Error it throws, so these tests fix the wording users see.
 */
#include "dataset_fixture.h"

#include "platform/db/dataset/client_dataset.h"
#include "platform/value/errors.h"
#include "support/full_disk.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace murav;
using namespace murav::db;
using murav::db::testing::codes;
using murav::db::testing::makeDataSet;
using murav::db::testing::u16;

namespace {

// CODIGO, NOME, GRUPO, VALOR, DATA: the names differ in case and the amounts and dates
// have nulls, so orders and comparisons show their rules.
std::unique_ptr<ClientDataSet> people(const QString& name = QStringLiteral("cdsPessoas")) {
  // The true flag makes CODIGO required, which is the field the "required" error cases below name.
  return makeDataSet({FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::Integer, 0, true),
                      FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 30),
                      FieldDefinition::data(QStringLiteral("GRUPO"), FieldType::String, 3),
                      FieldDefinition::decimal(QStringLiteral("VALOR"), 15, 2),
                      FieldDefinition::data(QStringLiteral("DATA"), FieldType::Date)},
                     {
                         {1, u"Ana", u"B", Decimal(1000, 2), QDate(2024, 1, 5)},
                         {2, u"bruno", u"A", Decimal(550, 2), Value()},
                         {3, u"Carla", u"B", Value(), QDate(2024, 3, 1)},
                         {4, u"ana", u"A", Decimal(725, 2), QDate(2024, 2, 10)},
                     },
                     name);
}

// An action that returns normally is a failure. An exception not derived from Error leaves this
// helper and fails the test through gtest.
void expectMessage(const std::function<void()>& f, const QString& text) {
  try {
    f();
    ADD_FAILURE() << "no error; expected: " << text.toStdString();
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), text);
  }
}

qint64 code(ClientDataSet& ds) { return ds.fieldByName(u"CODIGO").asInteger(); }

}  // namespace

TEST(ClientDataSetFields, FoundWithoutRegardToCaseAndNamedInTheError) {
  auto ds = people(QStringLiteral("cdsTeste"));
  // Each spelling must return the very object at index 1, not merely a field with the same value.
  for (const char16_t* name : {u"NOME", u"nome", u"Nome"}) EXPECT_EQ(&ds->fieldByName(u16(name)), &ds->field(1));
  EXPECT_EQ(ds->findField(u"CPF"), nullptr);
  // A named dataset prefixes its name and ": " to the message, while the unnamed one below gives
  // the bare text.
  expectMessage([&] { ds->fieldByName(u"CPF"); }, QStringLiteral("cdsTeste: Field 'CPF' not found"));
  ClientDataSet unnamed;
  expectMessage([&] { unnamed.fieldByName(u"CPF"); }, QStringLiteral("Field 'CPF' not found"));
}

TEST(ClientDataSetErrors, MisuseGivesThePlatformTexts) {
  const QString closed = QStringLiteral("Cannot perform this operation on a closed dataset");
  struct Case {
    const char* what;
    std::function<void(ClientDataSet&)> misuse;
    QString text;
  };
  // Each case runs on a fresh people(), so one case's close or edit cannot leak into the next.
  const Case cases[] = {
      {"first when closed", [](ClientDataSet& d) { d.close(), d.first(); }, closed},
      {"next when closed", [](ClientDataSet& d) { d.close(), d.next(); }, closed},
      {"count when closed", [](ClientDataSet& d) { d.close(), d.recordCount(); }, closed},
      {"read when closed", [](ClientDataSet& d) { d.close(), d.fieldByName(u"NOME").value(); }, closed},
      {"append when closed", [](ClientDataSet& d) { d.close(), d.append(); }, closed},
      {"locate when closed", [](ClientDataSet& d) { d.close(), d.locate(u"CODIGO", 1); }, closed},
      {"write in browse", [](ClientDataSet& d) { d.fieldByName(u"NOME").setAsString(QStringLiteral("x")); },
       QStringLiteral("Dataset not in edit or insert mode")},
      {"required empty",
       [](ClientDataSet& d) {
         // NOME gets a value but CODIGO stays null, so the post is refused on the required field.
         d.append();
         d.fieldByName(u"NOME").setAsString(QStringLiteral("x"));
         d.post();
       },
       QStringLiteral("Field 'CODIGO' must have a value")},
      {"required labelled",
       [](ClientDataSet& d) {
         // Once a display label is set, the message shows the label instead of the field name.
         d.fieldByName(u"CODIGO").setDisplayLabel(QStringLiteral("Código"));
         d.append();
         d.post();
       },
       u16(u"Field 'Código' must have a value")},
      {"read-only",
       [](ClientDataSet& d) {
         // The read-only flag does not stop edit(); the refusal comes only when the value is
         // written.
         d.fieldByName(u"NOME").setReadOnly(true);
         d.edit();
         d.fieldByName(u"NOME").setAsString(QStringLiteral("x"));
       },
       QStringLiteral("Field 'NOME' cannot be modified")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ds = people();
    expectMessage([&] { c.misuse(*ds); }, c.text);
  }
}

TEST(ClientDataSetNavigation, WalksTheRowsAndReportsBothEnds) {
  auto ds = people();
  EXPECT_EQ(codes(*ds), (QList<qint64>{1, 2, 3, 4}));
  ds->first();
  EXPECT_TRUE(ds->bof());
  EXPECT_FALSE(ds->eof());
  // recNo counts from 1.
  EXPECT_EQ(ds->recNo(), 1);
  // last() already reports eof, and the next() that follows stays on row 4.
  ds->last();
  EXPECT_TRUE(ds->eof());
  ds->next();
  EXPECT_EQ(code(*ds), 4);
  ds->prior();
  EXPECT_FALSE(ds->eof());
  EXPECT_FALSE(ds->bof());
  EXPECT_EQ(ds->recNo(), 3);
  ds->first();
  // prior() on the first row sets bof and stays on row 1.
  ds->prior();
  EXPECT_TRUE(ds->bof());
  EXPECT_EQ(ds->recNo(), 1);
  // moveBy returns the rows actually moved. From row 1, +2 reaches row 3. From row 3, +5 stops at
  // row 4 after 1. From row 4, -10 stops at row 1 after -3.
  EXPECT_EQ(ds->moveBy(2), 2);
  EXPECT_EQ(code(*ds), 3);
  EXPECT_EQ(ds->moveBy(5), 1);
  EXPECT_EQ(ds->moveBy(-10), -3);
  ds->setRecNo(2);
  EXPECT_EQ(code(*ds), 2);

  // On an empty dataset both ends are set, recNo is 0, and fields read as null instead of
  // throwing.
  ds->emptyDataSet();
  EXPECT_TRUE(ds->isEmpty());
  EXPECT_TRUE(ds->bof());
  EXPECT_TRUE(ds->eof());
  EXPECT_EQ(ds->recNo(), 0);
  EXPECT_TRUE(ds->fieldByName(u"NOME").isNull());
}

TEST(ClientDataSetNavigation, LocateOnOneOrTwoFields) {
  const LocateOptions exact;
  // Judging by the cases, the first flag ignores case and the second accepts a prefix.
  const LocateOptions anyCase{true, false};
  const LocateOptions prefix{false, true};
  const LocateOptions anyCasePrefix{true, true};
  struct Case {
    const char16_t* fields;
    QList<Value> values;
    LocateOptions options;
    qint64 expected;  // 0: not found, the cursor stays on row 2
  };
  // The search starts at the first row, not at the cursor. "ANA" with anyCase finds row 1 although
  // the cursor sits on row 2. Exact "ana" finds only row 4, because case counts.
  const Case cases[] = {
      {u"CODIGO", {3}, exact, 3},
      {u"codigo", {u"4"}, exact, 4},
      {u"NOME", {u"ana"}, exact, 4},
      {u"NOME", {u"ANA"}, exact, 0},
      {u"NOME", {u"ANA"}, anyCase, 1},
      {u"NOME", {u"car"}, prefix, 0},
      {u"NOME", {u"car"}, anyCasePrefix, 3},
      {u"NOME", {u"Car"}, prefix, 3},
      {u"GRUPO;NOME", {u"A", u"ana"}, exact, 4},
      {u"GRUPO; NOME", {u"B", u"ana"}, exact, 0},
      {u"VALOR", {Value()}, exact, 3},
      {u"VALOR", {Decimal(55, 1)}, exact, 2},
      {u"VALOR", {7.25}, exact, 4},
      {u"DATA", {QDate(2024, 3, 1)}, exact, 3},
  };
  auto ds = people();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.fields).toStdString());
    // The cursor is put back on row 2 every time, so a miss can be checked to leave it there.
    ds->setRecNo(2);
    EXPECT_EQ(ds->locate(QString::fromUtf16(c.fields), c.values, c.options), c.expected != 0);
    EXPECT_EQ(code(*ds), c.expected != 0 ? c.expected : 2);
  }
  // Two field names but only one value is a DatasetError. A value that cannot be converted to the
  // field's type is a ConvertError.
  EXPECT_THROW(ds->locate(u"CODIGO;NOME", QList<Value>{1}), DatasetError);
  EXPECT_THROW(ds->locate(u"CODIGO", Value(u"abc")), ConvertError);
}

TEST(ClientDataSetNavigation, BookmarksSurviveReorderingButNotDeletion) {
  auto ds = people();
  ds->locate(u"CODIGO", 3);
  const Bookmark mark = ds->bookmark();
  // Reordering by NOME and moving away does not invalidate the bookmark taken on row 3.
  ds->setIndexFieldNames(QStringLiteral("NOME"));
  ds->first();
  ds->gotoBookmark(mark);
  EXPECT_EQ(code(*ds), 3);
  ds->remove();
  EXPECT_FALSE(ds->bookmarkValid(mark));
  // A bookmark to a deleted row fails with "Record not found".
  expectMessage([&] { ds->gotoBookmark(mark); }, QStringLiteral("Record not found"));
}

TEST(ClientDataSetEditing, TheChangeLogKeepsOriginalsUntilCancelledOrMerged) {
  auto ds = people();
  ds->locate(u"CODIGO", 2);
  ds->edit();
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Bruno"));
  ds->post();
  EXPECT_EQ(ds->updateStatus(), UpdateStatus::Modified);
  // oldValue keeps the value from before the edit, and for an inserted row it is null.
  EXPECT_EQ(ds->fieldByName(u"NOME").oldValue(), Value(u"bruno"));
  ds->append();
  ds->fieldByName(u"CODIGO").setAsInteger(5);
  ds->post();
  EXPECT_EQ(ds->updateStatus(), UpdateStatus::Inserted);
  EXPECT_TRUE(ds->fieldByName(u"CODIGO").oldValue().isNull());
  ds->locate(u"CODIGO", 1);
  ds->remove();
  // Deleting the first row leaves the cursor on the row that followed, code 2.
  EXPECT_EQ(code(*ds), 2);
  EXPECT_EQ(codes(*ds), (QList<qint64>{2, 3, 4, 5}));
  // One edit, one insert and one delete make three entries.
  EXPECT_EQ(ds->changeCount(), 3);

  // Cancelling brings back the removed row 1, drops row 5, and restores "bruno".
  ds->cancelUpdates();
  EXPECT_EQ(codes(*ds), (QList<qint64>{1, 2, 3, 4}));
  ds->locate(u"CODIGO", 2);
  EXPECT_EQ(ds->fieldByName(u"NOME").asString(), QStringLiteral("bruno"));
  EXPECT_EQ(ds->changeCount(), 0);

  ds->edit();
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Bruno"));
  ds->post();
  ds->first();
  ds->remove();
  // Merging makes the current rows the new baseline: the edit stays, row 1 is gone for good, and
  // data() holds three rows.
  ds->mergeChangeLog();
  EXPECT_EQ(ds->changeCount(), 0);
  EXPECT_EQ(ds->updateStatus(), UpdateStatus::Unmodified);
  const DataPacket packet = ds->data();
  ASSERT_EQ(packet.rows.size(), 3);
  EXPECT_EQ(packet.rows[0][1], Value(u"Bruno"));
}

TEST(ClientDataSetEditing, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd) {
  auto ds = people();
  ds->locate(u"CODIGO", 3);
  // Forty insertions at one place use up the room between two rows many times over.
  for (int i = 100; i < 140; ++i) {
    // insert() places the new row before the current one and stays on it, so each later insert
    // goes in front of the previous one. That is why the codes run 139 down to 100 before 3.
    ds->insert();
    ds->fieldByName(u"CODIGO").setAsInteger(i);
    ds->post();
    EXPECT_EQ(code(*ds), i);
  }
  ds->append();
  ds->fieldByName(u"CODIGO").setAsInteger(9);
  ds->post();
  QList<qint64> expected{1, 2};
  for (int i = 139; i >= 100; --i) expected << i;
  expected << 3 << 4 << 9;
  EXPECT_EQ(codes(*ds), expected);
}

TEST(ClientDataSetEditing, MovingPostsATypedEditAndDropsAnUntouchedNewRow) {
  auto ds = people();
  // The handler fills the required CODIGO, so the new rows below can be posted.
  ds->onNewRecord = [](ClientDataSet& d) { d.fieldByName(u"CODIGO").setAsInteger(0); };
  ds->edit();
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Ana Maria"));
  ds->cancel();
  EXPECT_EQ(ds->fieldByName(u"NOME").asString(), QStringLiteral("Ana"));
  EXPECT_EQ(ds->changeCount(), 0);

  ds->edit();
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Ana Maria"));
  // Moving while editing posts the edit: the state returns to Browse and the change log gets its
  // entry.
  ds->next();
  EXPECT_EQ(ds->state(), DataSetState::Browse);
  EXPECT_EQ(ds->changeCount(), 1);

  ds->append();
  // The CODIGO set by onNewRecord does not count as a change, so the row is untouched and moving
  // drops it; the count stays 4.
  EXPECT_FALSE(ds->modified());
  ds->first();
  EXPECT_EQ(ds->recordCount(), 4);

  ds->append();
  // Once a value has been typed, moving posts the new row instead: 5 rows, with CODIGO 0 from the
  // handler.
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Novo"));
  ds->first();
  EXPECT_EQ(ds->recordCount(), 5);
  EXPECT_TRUE(ds->locate(u"NOME", Value(u"Novo")));
  EXPECT_EQ(code(*ds), 0);

  ds->append();
  // Removing a new row that was never posted only discards it, so the count stays 5.
  ds->remove();
  EXPECT_EQ(ds->state(), DataSetState::Browse);
  EXPECT_EQ(ds->recordCount(), 5);

  ds->emptyDataSet();
  // On an empty dataset, edit() turns into an insert.
  ds->edit();
  EXPECT_EQ(ds->state(), DataSetState::Insert);
}

TEST(ClientDataSetEditing, ValuesTakeTheTypeOfTheirField) {
  struct Case {
    const char16_t* field;
    Value given;
    Value stored;
  };
  // Conversions by field type. "12" becomes 12 and 12.6 rounds to 13. 12.345 is rounded to scale
  // 2, giving 12.35. "10,5" uses a comma as the decimal separator. 0.1 + 0.2 is stored as exactly
  // 0.30. The money field PAGO keeps scale 4, giving 1.2346. An empty string becomes null.
  // "05/03/2024" reads as day/month/year.
  const Case cases[] = {
      {u"CODIGO", Value(u"12"), Value(qint64(12))},
      {u"CODIGO", Value(12.6), Value(qint64(13))},
      {u"VALOR", Value(Decimal(12345, 3)), Value(Decimal(1235, 2))},
      {u"VALOR", Value(u"10,5"), Value(Decimal(1050, 2))},
      {u"VALOR", Value(0.1 + 0.2), Value(Decimal(30, 2))},
      {u"PAGO", Value(1.23456), Value(Decimal(12346, 4))},
      {u"NOME", Value(qint64(7)), Value(u"7")},
      {u"NOME", Value(u""), Value()},
      {u"DATA", Value(QDateTime(QDate(2024, 3, 5), QTime(10, 0))), Value(QDate(2024, 3, 5))},
      {u"DATA", Value(u"05/03/2024"), Value(QDate(2024, 3, 5))},
  };
  auto money = makeDataSet(
      {FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::Integer),
       FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 10),
       FieldDefinition::decimal(QStringLiteral("VALOR"), 15, 2),
       FieldDefinition::data(QStringLiteral("DATA"), FieldType::Date), FieldDefinition::money(QStringLiteral("PAGO"))},
      {});
  money->append();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.field).toStdString());
    Field& f = money->fieldByName(QString::fromUtf16(c.field));
    f.setValue(c.given);
    const Value stored = f.value();
    EXPECT_EQ(stored, c.stored);
    // Equal values are not enough: the stored variant alternative must match, for example an
    // integer and not a double.
    EXPECT_EQ(stored.storage().index(), c.stored.storage().index());
    if (const auto* d = std::get_if<Decimal>(&stored.storage())) {
      EXPECT_EQ(d->scale(), std::get<Decimal>(c.stored.storage()).scale());
    }
  }
  EXPECT_THROW(money->fieldByName(u"CODIGO").setValue(Value(u"abc")), ConvertError);
  // 31/02/2024 is no date, so the text is refused instead of being moved to another day.
  EXPECT_THROW(money->fieldByName(u"DATA").setValue(Value(u"31/02/2024")), ConvertError);
}

TEST(ClientDataSetEvents, HandlersRunAndCanRefuse) {
  auto ds = people();
  int inserted = 0, posted = 0, deleted = 0, scrolled = 0;
  ds->onNewRecord = [](ClientDataSet& d) { d.fieldByName(u"CODIGO").setAsInteger(0); };
  ds->afterInsert = [&](ClientDataSet&) { ++inserted; };
  ds->afterPost = [&](ClientDataSet&) { ++posted; };
  ds->afterDelete = [&](ClientDataSet&) { ++deleted; };
  ds->afterScroll = [&](ClientDataSet&) { ++scrolled; };

  ASSERT_TRUE(ds->append());
  // posted is 1 and the dataset now has 5 rows, which the delete checks below count on.
  EXPECT_TRUE(ds->post());  // the key the database assigns is 0 meanwhile
  EXPECT_EQ(inserted, 1);
  EXPECT_EQ(posted, 1);

  ds->beforePost = [](ClientDataSet&) { return false; };
  ds->append();
  // A refusing beforePost makes post() return false and leaves the row in Insert, still open for
  // cancel().
  EXPECT_FALSE(ds->post());
  EXPECT_EQ(ds->state(), DataSetState::Insert);
  ds->cancel();
  ds->beforePost = nullptr;

  ds->beforeDelete = [](ClientDataSet&) { return false; };
  EXPECT_FALSE(ds->remove());
  EXPECT_EQ(ds->recordCount(), 5);
  ds->beforeDelete = nullptr;
  EXPECT_TRUE(ds->remove());
  EXPECT_EQ(deleted, 1);

  ds->beforeInsert = [](ClientDataSet& d) { return d.recordCount() < 4; };
  // The dataset has 5 rows, so 5 < 4 is false and append() is refused without leaving Browse.
  EXPECT_FALSE(ds->append());
  EXPECT_EQ(ds->state(), DataSetState::Browse);

  scrolled = 0;
  ds->first();
  ds->next();
  ds->last();
  ds->next();  // already at the end: no move
  // Three of the four calls move the cursor and each fires afterScroll; next() at the end does
  // not.
  EXPECT_EQ(scrolled, 3);
}

TEST(ClientDataSetEvents, PostErrorHandlerChoosesFailAbortOrRetry) {
  struct Case {
    PostErrorAction action;
    bool throws;
    bool posted;
  };
  // Fail rethrows as DatasetError. Abort returns false and stays in Insert. Retry posts again
  // after the handler has set CODIGO to 9, which gives 5 rows.
  for (const Case c : {Case{PostErrorAction::Fail, true, false}, Case{PostErrorAction::Abort, false, false},
                       Case{PostErrorAction::Retry, false, true}}) {
    auto ds = people();
    QString seen;
    ds->onPostError = [&](ClientDataSet& d, const Error& e) {
      seen = e.message();
      if (c.action == PostErrorAction::Retry) d.fieldByName(u"CODIGO").setAsInteger(9);
      return c.action;
    };
    ds->append();
    bool result = false;
    if (c.throws)
      EXPECT_THROW(ds->post(), DatasetError);
    else
      result = ds->post();
    EXPECT_EQ(seen, QStringLiteral("Field 'CODIGO' must have a value"));
    EXPECT_EQ(result, c.posted);
    EXPECT_EQ(ds->state(), c.posted ? DataSetState::Browse : DataSetState::Insert);
    EXPECT_EQ(ds->recordCount(), c.posted ? 5 : 4);
  }
}

TEST(ClientDataSetIndexes, OrdersFollowTheValueTypes) {
  struct Case {
    const char* what;
    IndexDef index;
    QList<qint64> expected;
  };
  // With Ana(1), bruno(2), Carla(3) and ana(4), an ordinal order puts capitals first: Ana, Carla,
  // ana, bruno. Without case, Ana and ana tie and keep their natural order 1, 4. Null VALOR comes
  // first ascending and last descending. The dates order puts row 2's null first.
  const Case cases[] = {
      {"text ordinal: capitals first", {QStringLiteral("i"), QStringLiteral("NOME")}, {1, 3, 4, 2}},
      {"text without case, ties in natural order",
       {QStringLiteral("i"), QStringLiteral("NOME"), false, true},
       {1, 4, 2, 3}},
      {"descending", {QStringLiteral("i"), QStringLiteral("NOME"), true}, {2, 4, 3, 1}},
      {"two fields", {QStringLiteral("i"), QStringLiteral("GRUPO;NOME")}, {4, 2, 1, 3}},
      {"stable on equal keys", {QStringLiteral("i"), QStringLiteral("GRUPO")}, {2, 4, 1, 3}},
      {"decimals, null first", {QStringLiteral("i"), QStringLiteral("VALOR")}, {3, 2, 4, 1}},
      {"decimals descending", {QStringLiteral("i"), QStringLiteral("VALOR"), true}, {1, 4, 2, 3}},
      {"dates", {QStringLiteral("i"), QStringLiteral("DATA")}, {2, 1, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ds = people();
    ds->addIndex(c.index);
    ds->setIndexName(QStringLiteral("i"));
    EXPECT_EQ(codes(*ds), c.expected);
  }
  auto ds = people();
  ds->setIndexFieldNames(QStringLiteral("GRUPO;VALOR"));
  // Group A gives 5.50(2) then 7.25(4); group B gives null(3) then 10.00(1).
  EXPECT_EQ(codes(*ds), (QList<qint64>{2, 4, 3, 1}));
}

TEST(ClientDataSetIndexes, SwitchingKeepsTheRowAndPostsTakeTheirPlace) {
  auto ds = people();
  ds->locate(u"CODIGO", 3);
  ds->setIndexFieldNames(QStringLiteral("NOME"));
  EXPECT_EQ(code(*ds), 3);
  // In the NOME order Ana, Carla, ana, bruno, the kept row Carla is the second.
  EXPECT_EQ(ds->recNo(), 2);

  // A failed switch leaves the previous order in place, as the checks after it show.
  expectMessage([&] { ds->setIndexName(QStringLiteral("idxX")); }, QStringLiteral("Index 'idxX' not found"));
  EXPECT_EQ(ds->indexFieldNames(), QStringLiteral("NOME"));
  EXPECT_THROW(ds->setIndexFieldNames(QStringLiteral("NOME;CPF")), DatasetError);
  EXPECT_EQ(codes(*ds), (QList<qint64>{1, 3, 4, 2}));

  ds->addIndex({QStringLiteral("idxNOMEAsc"), QStringLiteral("NOME")});
  ds->addIndex({QStringLiteral("idxNOMEDec"), QStringLiteral("NOME"), true});
  ds->setIndexName(QStringLiteral("idxNOMEDec"));
  ASSERT_NE(ds->currentIndex(), nullptr);
  EXPECT_TRUE(ds->currentIndex()->descending);
  // Choosing a named index clears the field-name order.
  EXPECT_TRUE(ds->indexFieldNames().isEmpty());
  ds->setIndexName(QStringLiteral("idxNOMEAsc"));

  ds->locate(u"CODIGO", 4);
  ds->edit();
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Zeca"));
  ds->post();
  EXPECT_EQ(code(*ds), 4);
  // Under ordinal order, "Zeca" sorts after Ana and Carla and before bruno, so the posted row
  // moves to place 3 and the cursor follows it.
  EXPECT_EQ(ds->recNo(), 3);
  ds->append();
  ds->fieldByName(u"CODIGO").setAsInteger(5);
  ds->fieldByName(u"NOME").setAsString(QStringLiteral("Beto"));
  ds->post();
  EXPECT_EQ(ds->recNo(), 2);
  // Beto lands between Ana and Carla, at place 2.
  EXPECT_EQ(codes(*ds), (QList<qint64>{1, 5, 3, 4, 2}));

  ds->clearIndexes();
  EXPECT_EQ(ds->currentIndex(), nullptr);
  // Without an index, rows come back in the order they were added.
  EXPECT_EQ(codes(*ds), (QList<qint64>{1, 2, 3, 4, 5}));
}

TEST(ClientDataSetClones, CursorsOverSharedRowsMoveAndFilterOnTheirOwn) {
  auto ds = people();
  ClientDataSet clone;
  clone.cloneCursor(*ds);
  ds->last();
  // The clone has its own cursor, still on row 1 while the source is on the last row.
  EXPECT_EQ(clone.recNo(), 1);

  clone.locate(u"CODIGO", 2);
  clone.edit();
  clone.fieldByName(u"NOME").setAsString(QStringLiteral("X"));
  clone.post();
  clone.append();
  clone.fieldByName(u"CODIGO").setAsInteger(5);
  clone.post();
  ds->locate(u"CODIGO", 2);
  EXPECT_EQ(ds->fieldByName(u"NOME").asString(), QStringLiteral("X"));
  EXPECT_EQ(ds->recordCount(), 5);
  // Rows and the change log are shared, so the clone's edit and insert show in the source as two
  // changes.
  EXPECT_EQ(ds->changeCount(), 2);

  ds->setFilter(QStringLiteral("GRUPO = 'A'"));
  ds->setFiltered(true);
  // Group A is rows 2 and 4. Row 5 has a null GRUPO and stays out.
  EXPECT_EQ(ds->recordCount(), 2);
  EXPECT_EQ(clone.recordCount(), 5);
  ClientDataSet sameView, fresh;
  sameView.cloneCursor(*ds);
  // A plain clone copies the source's filter, while passing true starts without it.
  fresh.cloneCursor(*ds, true);
  EXPECT_EQ(sameView.recordCount(), 2);
  EXPECT_EQ(fresh.recordCount(), 5);

  ds->close();
  // Closing the source does not close a clone, which still reads all five shared rows.
  EXPECT_EQ(codes(clone), (QList<qint64>{1, 2, 3, 4, 5}));
  clone.emptyDataSet();
  // Emptying through one clone empties the rows every cursor shares.
  EXPECT_TRUE(fresh.isEmpty());
}

TEST(ClientDataSetComputedFields, CalculatedFieldsFollowTheRowBeingRead) {
  ClientDataSet log(QStringLiteral("cdsXML_Erros"));
  log.addField(FieldDefinition::data(QStringLiteral("SEQ"), FieldType::Integer));
  log.addField(FieldDefinition::data(QStringLiteral("SOLUCAO"), FieldType::Memo));
  log.addField(FieldDefinition::calculated(QStringLiteral("CORRIGIR"), FieldType::String, 250));
  int calculations = 0;
  log.onCalcFields = [&](ClientDataSet& d) {
    ++calculations;
    d.fieldByName(u"CORRIGIR").setValue(d.fieldByName(u"SOLUCAO").asString().left(250));
  };
  log.createDataSet();
  log.append();
  log.fieldByName(u"SEQ").setAsInteger(1);
  log.fieldByName(u"SOLUCAO").setAsString(QString(300, u'a'));
  // The calculated field is computed while the row is still being inserted, as soon as SOLUCAO is
  // written, and the handler cuts it to 250 characters.
  EXPECT_EQ(log.fieldByName(u"CORRIGIR").asString(), QString(250, u'a'));
  log.post();
  log.append();
  log.fieldByName(u"SEQ").setAsInteger(2);
  log.fieldByName(u"SOLUCAO").setAsString(QStringLiteral("bb"));
  log.post();

  log.first();
  EXPECT_EQ(log.fieldByName(u"CORRIGIR").asString().size(), 250);
  const int before = calculations;
  log.fieldByName(u"CORRIGIR").value();
  EXPECT_EQ(calculations, before);  // computed once per row, not per read
  log.next();
  EXPECT_EQ(log.fieldByName(u"CORRIGIR").asString(), QStringLiteral("bb"));

  // Calculated fields are not part of the packet: only SEQ and SOLUCAO.
  EXPECT_EQ(log.data().fields.size(), 2);
  expectMessage([&] { log.fieldByName(u"CORRIGIR").setAsString(QStringLiteral("x")); },
                QStringLiteral("Field 'CORRIGIR' cannot be modified"));
  // A filter may test a calculated field.
  log.setFilter(QStringLiteral("CORRIGIR like 'b%'"));
  log.setFiltered(true);
  EXPECT_EQ(codes(log, QStringLiteral("SEQ")), (QList<qint64>{2}));
}

TEST(ClientDataSetComputedFields, LookupFieldsTakeTheFirstMatchOrNull) {
  // PKEMP 1 appears twice, and the lookup takes "primeira", the first row in the source's current
  // order.
  auto names = makeDataSet({FieldDefinition::data(QStringLiteral("PKEMP"), FieldType::Integer),
                            FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 50)},
                           {{1, u"primeira"}, {2, u"outra"}, {1, u"segunda"}}, QStringLiteral("LOOKUP"));
  ClientDataSet events(QStringLiteral("QSITUACAO"));
  events.addField(FieldDefinition::data(QStringLiteral("PKEMP"), FieldType::Integer));
  events.addField(FieldDefinition::lookup(QStringLiteral("NOME"), FieldType::String, names.get(),
                                          QStringLiteral("PKEMP"), QStringLiteral("PKEMP"), QStringLiteral("NOME")));
  DataPacket packet;
  packet.fields = {FieldDef{QStringLiteral("PKEMP"), FieldType::Integer}};
  packet.rows = {{1}, {9}, {2}};
  events.setData(packet);

  EXPECT_EQ(murav::db::testing::column(events, QStringLiteral("NOME")),
            (QList<Value>{Value(u"primeira"), Value(), Value(u"outra")}));
  names->first();
  names->edit();
  names->fieldByName(u"NOME").setAsString(QStringLiteral("nova"));
  names->post();
  events.first();
  // The lookup reads the source's current values, so the edit shows at once.
  EXPECT_EQ(events.fieldByName(u"NOME").asString(), QStringLiteral("nova"));
  names->addIndex({QStringLiteral("idxNOMEDec"), QStringLiteral("NOME"), true});
  // Descending order puts "segunda" before "nova", so the first match for PKEMP 1 changes.
  names->setIndexName(QStringLiteral("idxNOMEDec"));  // "segunda" now comes before "nova"
  EXPECT_EQ(events.fieldByName(u"NOME").asString(), QStringLiteral("segunda"));
  names->close();
  // A closed source gives null instead of an error.
  EXPECT_TRUE(events.fieldByName(u"NOME").isNull());
  EXPECT_EQ(events.data().fields.size(), 1);
}

TEST(ClientDataSetPackets, LoadsPacketsByColumnNameAndKeepsEmptyColumns) {
  DataPacket empty;
  empty.fields = {FieldDef{QStringLiteral("CODIGO"), FieldType::Integer},
                  FieldDef{QStringLiteral("NOME"), FieldType::String, 20}};
  ClientDataSet ds(QStringLiteral("cdsAux"));
  ds.setData(empty);
  EXPECT_TRUE(ds.active());
  EXPECT_TRUE(ds.isEmpty());
  EXPECT_EQ(ds.fieldNames(), (QStringList{QStringLiteral("CODIGO"), QStringLiteral("NOME")}));
  EXPECT_EQ(ds.data().fields, empty.fields);
  ds.close();
  // Fields that came from a packet, rather than declared ones, go away on close.
  EXPECT_EQ(ds.fieldCount(), 0);  // fields taken from a packet go with it

  ClientDataSet declared(QStringLiteral("cdsMURAV_CPP"));
  declared.addField(FieldDefinition::data(QStringLiteral("vlbasecalc"), FieldType::Float));
  DataPacket amounts;
  amounts.fields = {FieldDef{QStringLiteral("MES"), FieldType::String, 2},
                    FieldDef{QStringLiteral("VLBASECALC"), FieldType::Decimal, 15, 2}};
  amounts.rows = {{u"01", Decimal(12345, 2)}};
  declared.setData(amounts);
  // With declared fields, only those are kept: MES is left out, and "vlbasecalc" matches
  // "VLBASECALC" regardless of case.
  EXPECT_EQ(declared.fieldCount(), 1);
  // The packet's Decimal 123.45 takes the declared Float type.
  EXPECT_EQ(declared.fieldByName(u"VLBASECALC").value().storage().index(), Value(1.0).storage().index());
  EXPECT_DOUBLE_EQ(declared.fieldByName(u"VLBASECALC").asFloat(), 123.45);
  declared.close();
  declared.addField(FieldDefinition::data(QStringLiteral("TPREGIME"), FieldType::Integer));
  // A declared field missing from the packet is an error, and the dataset stays closed.
  expectMessage([&] { declared.setData(amounts); }, QStringLiteral("cdsMURAV_CPP: Field 'TPREGIME' not found"));
  EXPECT_FALSE(declared.active());

  DataPacket join;
  join.fields = {FieldDef{QStringLiteral("NOME"), FieldType::String},
                 FieldDef{QStringLiteral("NOME"), FieldType::String}};
  join.rows = {{u"a", u"b"}};
  ds.setData(join);
  // A repeated column name gets "_1" appended, so both columns stay readable.
  EXPECT_EQ(ds.fieldByName(u"NOME_1").asString(), QStringLiteral("b"));
}

TEST(ClientDataSetFiles, ClosingSavesToItsFileWhenChangedOrMissing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("LOG_ERROS.XML"));
  ClientDataSet log;
  log.addField(FieldDefinition::data(QStringLiteral("SEQ"), FieldType::Integer));
  log.setFileName(path);
  log.createDataSet();
  // The file does not exist yet, so closing writes it even with no rows.
  log.close();
  ASSERT_TRUE(QFile::exists(path));

  log.open();
  EXPECT_TRUE(log.isEmpty());
  log.append();
  log.fieldByName(u"SEQ").setAsInteger(32);
  log.post();
  log.close();
  log.open();
  EXPECT_EQ(codes(log, QStringLiteral("SEQ")), (QList<qint64>{32}));

  // Unchanged since it was read: closing leaves the file alone.
  QFile other(path);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  // Written behind the dataset's back: an empty packet with the same field.
  other.write(
      "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
      "<FIELD attrname=\"SEQ\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA/></DATAPACKET>");
  other.close();
  // No change since the last open, so close does not rewrite the file and the outside version is
  // what opens next.
  log.close();
  log.open();
  EXPECT_TRUE(log.isEmpty());

  const QString missing = dir.filePath(QStringLiteral("nada.xml"));
  try {
    log.loadFromFile(missing);
    ADD_FAILURE();
  } catch (const DatasetError& e) {
    EXPECT_TRUE(e.message().contains(missing));
  }
  // A failed load names the missing path and leaves the open dataset as it was.
  EXPECT_TRUE(log.active());

  log.append();
  log.fieldByName(u"SEQ").setAsInteger(1);
  log.post();
  // A save into a folder that does not exist fails, and the rows stay in memory.
  EXPECT_THROW(log.saveToFile(dir.filePath(QStringLiteral("sem/pasta.xml"))), DatasetError);
  EXPECT_EQ(log.recordCount(), 1);
}

// Runs once per fault in kDiskFaults, on a small file system that FullDisk mounts.
class ClientDataSetOnAFullDisk : public ::testing::TestWithParam<murav::testing::DiskFault> {};

TEST_P(ClientDataSetOnAFullDisk, ASaveFailsAndKeepsTheOldFile) {
  murav::testing::FullDisk disk(GetParam());
  if (!disk.ready()) GTEST_SKIP() << "no right to mount a small file system";
  // The bytes of people() are placed on the disk before it is filled, so there is an existing file
  // to protect.
  const QByteArray old = people()->saveToBytes();
  disk.put(QStringLiteral("TABELA.XML"), old);
  disk.fill();
  struct Case {
    const char* what;
    QString name;
    QByteArray before;  // empty: no file
  };
  const Case cases[] = {
      {"an existing file is kept whole", QStringLiteral("TABELA.XML"), old},
      {"a new file is not left empty", QStringLiteral("NOVA.XML"), {}},
  };
  for (const Case& c : cases) {
    const auto ds = people();
    const QString path = disk.file(c.name);
    // The first attempt only has to throw. The second attempt, below, checks the exact text with
    // the path.
    EXPECT_THROW(ds->saveToFile(path), DatasetError) << c.what;
    expectMessage([&] { ds->saveToFile(path); },
                  QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.").arg(path));
    QFile f(path);
    if (c.before.isEmpty()) {
      EXPECT_FALSE(f.exists()) << c.what;
    } else {
      ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << c.what;
      EXPECT_EQ(f.readAll(), c.before) << c.what;
    }
    // The only file on the disk is TABELA.XML, so a failed save leaves no partial or extra file
    // beside it.
    EXPECT_EQ(disk.files(), QStringList{QStringLiteral("TABELA.XML")}) << c.what << ": nothing left beside it";
  }
}

// diskFaultName names each instance after its fault.
INSTANTIATE_TEST_SUITE_P(, ClientDataSetOnAFullDisk, murav::testing::kDiskFaults, murav::testing::diskFaultName);
