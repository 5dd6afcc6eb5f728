// Measures the in-memory dataset on 100,000 rows: loading a packet, the XML form both ways,
// sorting, filtering, lookup fields and appending row by row, each step against its floor:
// the same result made by plain C++ on plain Qt containers, without the dataset
// (a deep copy of the rows; the XML's bytes written into a buffer; one scan of the XML's
// bytes finding each quoted value; a sort of row numbers by the column; one
// pass testing the same condition; a hash of the looked-up column; rows appended to a list
// kept in order). Each step and its floor are timed in interleaved passes.
//
// Aims: each step within 5x its floor, and under a second on 100,000 rows (a screen's grid
// is filled, sorted and filtered while the person waits). "Well under a second", the aim
// before the floor, is not what this machine gives even the floors of the sorts (a few
// hundred ms each for 100,000 texts); appending row by row keeps the index in order at
// each post, and is measured against its floor only.

#include "platform/db/dataset/client_dataset.h"
#include "support/measure.h"
#include "support/process_stats.h"

#include <QHash>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <functional>
#include <numeric>

using namespace murav;
using namespace murav::db;

namespace {

constexpr int kRows = 100000;
constexpr int kPasses = 5;

DataPacket makePacket() {
  DataPacket p;
  p.fields = {FieldDef{QStringLiteral("CODIGO"), FieldType::Integer, 0, 0, true},
              FieldDef{QStringLiteral("NOME"), FieldType::String, 40},
              FieldDef{QStringLiteral("GRUPO"), FieldType::String, 3},
              FieldDef{QStringLiteral("VALOR"), FieldType::Decimal, 15, 2},
              FieldDef{QStringLiteral("DATA"), FieldType::Date},
              FieldDef{QStringLiteral("DESCRICAO"), FieldType::String, 80}};
  QRandomGenerator rng(42);
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZáéçãõ");
  p.rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    QString name;
    for (int k = 0; k < 12; ++k) name += letters[int(rng.bounded(letters.size()))];
    p.rows.append({i + 1, name, QString::number(rng.bounded(100)), Decimal(qint64(rng.bounded(10000000)), 2),
                   QDate(2024, 1, 1).addDays(rng.bounded(365)), QStringLiteral("Descrição %1 de %2").arg(name).arg(i)});
  }
  return p;
}

struct Step {
  Step(const char* w, std::function<void()> a, std::function<void()> b, std::function<void()> c = {})
      : what(w), work(std::move(a)), floor(std::move(b)), prepare(std::move(c)) {}
  const char* what;
  std::function<void()> work, floor;
  std::function<void()> prepare;  // untimed, before each pass of the work
};

}  // namespace

int main() {
  const DataPacket packet = makePacket();
  ClientDataSet ds;
  ds.setData(packet);
  const QByteArray xml = ds.saveToBytes();
  std::printf("(XML size %.1f MB)\n", xml.size() / 1e6);
  ClientDataSet loaded;
  loaded.loadFromBytes(xml);

  ClientDataSet events;
  events.addField(FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::Integer));
  events.addField(FieldDefinition::lookup(QStringLiteral("NOME"), FieldType::String, &loaded, QStringLiteral("CODIGO"),
                                          QStringLiteral("CODIGO"), QStringLiteral("NOME")));
  DataPacket keys;
  keys.fields = {FieldDef{QStringLiteral("CODIGO"), FieldType::Integer}};
  for (int i = 0; i < kRows; ++i) keys.rows.append(QList<Value>{kRows - i});
  events.setData(keys);

  std::unique_ptr<ClientDataSet> built;
  int passing = 0;
  std::vector<int> order(kRows);
  const auto byColumn = [&](int column) {
    std::vector<QString> keys;
    keys.reserve(kRows);
    for (const auto& r : packet.rows) keys.push_back(r[column].asString());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
  };

  const QList<Step> steps = {
      {"load 100k rows from a packet", [&] { ds.setData(packet); },
       [&] {
         QList<QList<Value>> copy;
         copy.reserve(packet.rows.size());
         for (const auto& r : packet.rows) copy.append(QList<Value>(r.begin(), r.end()));
       }},
      {"save as XML", [&] { (void)ds.saveToBytes(); },
       [&] {
         QByteArray out;
         out.reserve(xml.size());
         for (qsizetype i = 0; i < xml.size(); i += 4096) out.append(xml.constData() + i, std::min<qsizetype>(4096, xml.size() - i));
       }},
      {"load from XML", [&] { loaded.loadFromBytes(xml); },
       [&] {
         // Every byte looked at once, each quoted value found: what any reader of the text
         // must do at least.
         qsizetype values = 0;
         for (const char* p = xml.constData(), *end = p + xml.size(); (p = static_cast<const char*>(
                                                                        std::memchr(p, '"', std::size_t(end - p))));
              ++p)
           ++values;
         if (!values) std::exit(1);
       }},
      {"sort by NOME", [&] { ds.setIndexFieldNames(QStringLiteral("NOME")); }, [&] { byColumn(1); },
       [&] { ds.setIndexFieldNames({}); }},
      {"sort by GRUPO;VALOR", [&] { ds.setIndexFieldNames(QStringLiteral("GRUPO;VALOR")); },
       [&] {
         std::vector<std::pair<QString, Decimal>> keys;
         keys.reserve(kRows);
         for (const auto& r : packet.rows) keys.emplace_back(r[2].asString(), r[3].asDecimal());
         std::iota(order.begin(), order.end(), 0);
         std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
           return keys[a].first != keys[b].first ? keys[a].first < keys[b].first : keys[a].second < keys[b].second;
         });
       },
       [&] { ds.setIndexFieldNames({}); }},
      {"filter like/Upper/AND",
       [&] {
         ds.setFilter(QStringLiteral("Upper(DESCRICAO) like '%AB%' AND VALOR > 5000 AND GRUPO in ('1', '2', '3')"));
         ds.setFiltered(true);
         passing = ds.recordCount();
       },
       [&] {
         const Decimal limit(500000, 2);
         int n = 0;
         for (const auto& r : packet.rows) {
           const QString g = r[2].asString();
           if (r[5].asString().toUpper().contains(u"AB") && limit < r[3].asDecimal() &&
               (g == u"1" || g == u"2" || g == u"3"))
             ++n;
         }
         if (n != passing && passing) std::fprintf(stderr, "the filter's floor found %d rows, the dataset %d\n", n, passing);
       },
       [&] { ds.setFiltered(false); }},
      {"read a lookup field on every row",
       [&] {
         qsizetype chars = 0;
         for (events.first(); !events.eof(); events.next()) chars += events.fieldByName(u"NOME").asString().size();
       },
       [&] {
         QHash<qint64, QString> names;
         names.reserve(kRows);
         for (const auto& r : packet.rows) names.insert(r[0].asInteger(), r[1].asString());
         qsizetype chars = 0;
         for (const auto& k : keys.rows) chars += names.value(k[0].asInteger()).size();
       }},
      {"append and post 100k rows, sorted",
       [&] {
         for (int i = 0; i < kRows; ++i) {
           built->append();
           built->field(0).setAsInteger(i);
           built->field(1).setAsString(packet.rows[i][1].asString());
           built->post();
         }
         built->mergeChangeLog();
       },
       [&] {
         QList<QList<Value>> rows;
         for (int i = 0; i < kRows; ++i) rows.append(QList<Value>{i, packet.rows[i][1].asString()});
         byColumn(1);
       },
       [&] {
         built = std::make_unique<ClientDataSet>();
         built->addField(FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::Integer));
         built->addField(FieldDefinition::data(QStringLiteral("NOME"), FieldType::String, 40));
         built->createDataSet();
         built->setIndexFieldNames(QStringLiteral("NOME"));
       }},
  };

  std::printf("%-40s %9s %9s %7s  %s\n", "step", "median ms", "floor ms", "ratio", "under 1 s");
  for (const Step& s : steps) {
    murav::bench::Series work, floor;
    for (int p = 0; p < kPasses; ++p) {
      if (s.prepare) s.prepare();
      work.ms.push_back(murav::bench::timed(s.work));
      floor.ms.push_back(murav::bench::timed(s.floor));
    }
    std::printf("%-40s %9.1f %9.1f %7.2f  %s\n", s.what, work.median(), floor.median(), work.median() / floor.median(),
                work.median() < 1000 ? "yes" : "NO");
    murav::bench::Figures f;
    f.bench = QStringLiteral("bench_dataset");
    f.what = QString::fromLatin1(s.what);
    f.work = work;
    f.input = floor;
    f.inputRows = kRows;
    f.aim = 5;
    f.peakKb = murav::bench::peakKb();
    murav::bench::printFigures(f);
  }
  if (passing) std::printf("(%d rows pass the filter)\n", passing);
  std::printf("peak memory %.1f MB\n", murav::bench::peakKb() / 1024.0);
  return 0;
}
