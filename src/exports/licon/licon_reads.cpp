#include "exports/licon/licon_reads.h"

#include "platform/db/query.h"
#include "platform/text/database_text.h"

#include <algorithm>
#include <array>
#include <compare>
#include <numeric>
#include <optional>
#include <vector>

namespace murav::licon {

QList<Row> fetchRows(db::Query& query) {
  QList<Row> rows;
  query.open();
  QStringList names;
  for (const auto& field : query.fields()) names << field.name.toUpper();
  for (; !query.eof(); query.next()) {
    Row row{names, {}};
    for (int i = 0; i < names.size(); ++i) row.values << query.field(i);
    rows << row;
  }
  query.close();
  return rows;
}

QList<Row> readRows(db::Connection& connection, const QString& sql, const QDate& fim, const QString& name) {
  db::Query query(connection, name);
  query.setSql(sql);
  query.setParam(u"DTFIM", fim);
  return fetchRows(query);
}

QHash<QString, QList<Row>> contractLines(db::Connection& connection, ContractList list, const QString& filtro,
                                         const QDate& fim) {
  QHash<QString, QList<Row>> lines;
  for (Row& line : readRows(connection, contractLinesSql(list, filtro), fim, QStringLiteral("qrLista")))
    lines[line[QStringLiteral("CODIGO")].asString().trimmed()].append(std::move(line));
  return lines;
}

namespace {

bool isText(const Value& v) { return std::holds_alternative<QString>(v.storage()); }

// A value with the work of ordering it done once: its text as the database orders it, or
// its number; as a code, also its number when it is one. Sorting a bid's thousands of lines
// compares each line many times, and would otherwise convert both texts every time.
struct Ordered {
  explicit Ordered(const Value& v, bool asCode = false) : value(v), text(isText(v)) {
    if (v.isNull()) return;
    if (text) bytes = text::databaseOrderKey(v.asString());
    else number = v.asDecimal();
    if (asCode) code = codeNumber(v);
  }
  // A code's number: up to 18 digits, blanks around them aside.
  static std::optional<qint64> codeNumber(const Value& v) {
    QString t = v.asString();
    while (t.startsWith(u' ')) t.remove(0, 1);
    while (t.endsWith(u' ')) t.chop(1);
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (const QChar c : t)
      if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
  }
  // The text a number is compared with a text by.
  QByteArray textBytes() const { return text ? bytes : text::databaseOrderKey(value.asString()); }

  Value value;
  bool text;
  QByteArray bytes;
  Decimal number;
  std::optional<qint64> code;
};

// The database's order of two values of one column: null first, numbers by value, texts as
// the database compares them (trailing blanks do not count, Windows-1252 byte order); a
// number beside a text by its text.
std::weak_ordering compareValues(const Ordered& a, const Ordered& b) {
  if (a.value.isNull() || b.value.isNull()) return b.value.isNull() <=> a.value.isNull();
  if (a.text || b.text) {
    const QByteArray x = a.textBytes(), y = b.textBytes();
    return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<unsigned char>(p) <=> static_cast<unsigned char>(q);
    });
  }
  return a.number <=> b.number;
}

std::weak_ordering compareValues(const Value& a, const Value& b) { return compareValues(Ordered(a), Ordered(b)); }

bool equalValues(const Value& a, const Value& b) { return compareValues(a, b) == 0; }

// Appends what a value is hashed by: two values of one column get the same bytes exactly
// when equalValues holds of them, given how the column is keyed. A column keyed as text
// gives each value's text as the database compares it (a number's text as the program writes
// it: equalValues compares a number with a text so); a column of numbers gives each value
// at its fewest decimals (1.50 and 1.5000 are one value). Null is a key of its own. One case
// differs, as no hash could follow it: equalValues took two numbers by value even in a column
// that also held texts, so there 1.50 and 1.5000 were one line and are now two. No list mixes
// numbers and texts in a column (each comes from one column type), so no line meets it.
void appendKey(QByteArray& key, const Value& v, bool asText) {
  if (v.isNull()) {
    key += '\0';
    return;
  }
  if (asText) {
    const QByteArray bytes = text::databaseOrderKey(v.asString());
    const qint32 size = qint32(bytes.size());
    key += '\1';
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key += bytes;
    return;
  }
  const Decimal d = v.asDecimal();
  qint64 units = d.units();
  qint8 scale = qint8(d.scale());
  while (scale > 0 && units % 10 == 0) {
    units /= 10;
    --scale;
  }
  key += '\2';
  key.append(reinterpret_cast<const char*>(&units), sizeof units);
  key.append(reinterpret_cast<const char*>(&scale), sizeof scale);
}

// The order of a code that is a number for most records and a text for some ("2A"): the
// numbers first, by value, then the others by their text. Both made with asCode.
std::weak_ordering compareCodes(const Ordered& a, const Ordered& b) {
  const auto &na = a.code, &nb = b.code;
  if (na.has_value() != nb.has_value()) return na.has_value() ? std::weak_ordering::less : std::weak_ordering::greater;
  if (na && *na != *nb) return *na <=> *nb;
  return compareValues(a, b);
}

Value integerOrNull(const Value& v) { return v.isNull() ? Value() : Value(v.asInteger()); }

// A NUMERIC cast to fewer decimals, rounded half away from zero as the database does.
Value cast(const Value& v, int scale) { return v.isNull() ? Value() : Value(v.asDecimal().rescaled(scale)); }

// The SUM of a column: null when every value is null.
void addTo(Value& sum, const Value& v, int scale) {
  if (v.isNull()) return;
  const Decimal d = v.asDecimal().rescaled(scale);
  sum = sum.isNull() ? Value(d) : Value(Decimal(sum.asDecimal().units() + d.units(), scale));
}

enum class Branch { Lot, Global, Item };

struct Part {
  Branch branch;
  bool cast;  // the estimated and final unit values as NUMERIC(14,2)
};

struct ListShape {
  BidKind kind;
  QString description;
  QList<Part> parts;
};

ListShape shapeOf(BidList list) {
  switch (list) {
    case BidList::Lots:
      return {BidKind::Lots, QStringLiteral("DS_LOTE"), {{Branch::Lot, true}}};
    case BidList::LotItems:
      return {BidKind::Lots, QStringLiteral("DS_ITEM"), {{Branch::Lot, true}}};
    case BidList::Items:
      return {BidKind::Items, QStringLiteral("DS_ITEM"), {{Branch::Global, true}, {Branch::Item, true}}};
    case BidList::EngineeringLots:
      return {BidKind::Engineering, QStringLiteral("DS_LOTE"), {{Branch::Global, true}, {Branch::Lot, false}, {Branch::Item, false}}};
    case BidList::Budget:
      return {BidKind::Engineering, QStringLiteral("DS_ITEM"), {{Branch::Global, false}, {Branch::Lot, true}, {Branch::Item, true}}};
  }
  return {};
}

// One line before grouping: the supplier's document, lot, item, description, unit and
// quantity (the grouping keys within a record), then the four amounts.
constexpr int kKeys = 6;
constexpr int kColumns = 10;
using Line = std::array<Value, kColumns>;

// Lines told apart by their first columns as the database's DISTINCT and GROUP BY tell them
// apart (equalValues), in the order they first came. Each line is found by a hash of its
// key, not compared with every line before it: a bid's thousands of items cost thousands
// of look-ups, not millions of comparisons. A column is keyed by number until one of its
// values is a text, and as text from then on (the database compares a column that is a
// number in one branch of a union and a text in another as text); the lines met before
// are keyed again then, once per column at most.
class LineIndex {
 public:
  explicit LineIndex(int width) : width_(width) {}

  // The position of the first line met whose columns equal the line's, and whether the line
  // is new (it is then kept at that position).
  std::pair<qsizetype, bool> insert(const Line& line) {
    bool rekey = false;
    for (int c = 0; c < width_; ++c)
      if (!asText_[c] && isText(line[c])) rekey = asText_[c] = true;
    if (rekey && !lines_.isEmpty()) {
      positions_.clear();
      for (qsizetype i = 0; i < lines_.size(); ++i)
        if (const QByteArray k = key(lines_[i]); !positions_.contains(k)) positions_.insert(k, i);
    }
    const QByteArray k = key(line);
    if (const auto found = positions_.constFind(k); found != positions_.cend()) return {found.value(), false};
    positions_.insert(k, lines_.size());
    lines_.append(line);
    return {lines_.size() - 1, true};
  }
  const QList<Line>& lines() const { return lines_; }
  // A kept line; its columns past the first ones may change (they are not its key).
  Line& at(qsizetype i) { return lines_[i]; }

 private:
  QByteArray key(const Line& line) const {
    QByteArray k;
    k.reserve(128);
    for (int c = 0; c < width_; ++c) appendKey(k, line[c], asText_[c]);
    return k;
  }

  int width_;
  std::array<bool, kColumns> asText_{};
  QList<Line> lines_;
  QHash<QByteArray, qsizetype> positions_;
};

}  // namespace

void BidReads::read(db::Connection& connection, const QDate& fim, const QString& filtro) {
  *this = {};
  const auto rows = [&](BidRead which) { return readRows(connection, bidReadSql(which, filtro), fim, QStringLiteral("qrLicitacoes")); };
  const QStringList cabecalho = {QStringLiteral("NLICITACAO"), QStringLiteral("NR_LICITACAO"), QStringLiteral("ANO_LICITACAO"),
                                 QStringLiteral("NR_PROCESSO"), QStringLiteral("ANO_PROCESSO"), QStringLiteral("MODALIDADE"),
                                 QStringLiteral("DATAE"), QStringLiteral("OBJETO"), QStringLiteral("ESPECIETCE")};
  const auto doCabecalho = [&](const Row& r) {
    Row h{cabecalho, {}};
    for (const QString& name : cabecalho) h.values << r[name];
    return h;
  };
  for (const Row& r : rows(BidRead::Bids))
    bids_.append({doCabecalho(r), r[QStringLiteral("NLICITACAO")], r[QStringLiteral("NR_LICITACAO")], r[QStringLiteral("ANO_LICITACAO")],
                  r[QStringLiteral("MODALIDADE")], r[QStringLiteral("NUMLIC")].asInteger(), r[QStringLiteral("ADJ_GLOBAL")].asInteger() == 1,
                  r[QStringLiteral("ENGENHARIA")].asInteger() == 1, integerOrNull(r[QStringLiteral("SESSAO")]),
                  integerOrNull(r[QStringLiteral("VENCEDOR")])});
  for (const Row& r : rows(BidRead::Items))
    items_[r[QStringLiteral("NUMLIC")].asInteger()].append(
        {r[QStringLiteral("ITEM")].asInteger(), r[QStringLiteral("LOTELIC")], r[QStringLiteral("QUAN1")], r[QStringLiteral("VAMED1")],
         r[QStringLiteral("PERC_BDI")], r[QStringLiteral("DISC1")], r[QStringLiteral("SIGLA")], !r[QStringLiteral("PRODUTO")].isNull()});
  const auto documento = [&](const Row& r) {
    if (!r[QStringLiteral("FORNECEDOR")].isNull())
      documentos_.insert(r[QStringLiteral("FORNECEDOR")].asInteger(), r[QStringLiteral("AUDESP_NUMERO")]);
  };
  for (const Row& r : rows(BidRead::Quotations)) {
    QList<Cotacao>& detalhe = cotacoes_[{r[QStringLiteral("NUMLIC")].asInteger(), r[QStringLiteral("ITEM")].asInteger()}]
                                       [{r[QStringLiteral("ID_CADORC")].asInteger(), r[QStringLiteral("ITEMORC")].asInteger()}];
    if (!r[QStringLiteral("CODIF")].isNull())
      detalhe.append({integerOrNull(r[QStringLiteral("CODIF")]), integerOrNull(r[QStringLiteral("GANHOU")]),
                      r[QStringLiteral("POSITIVA")].asInteger() == 1});
    documento(r);
  }
  for (const Row& r : rows(BidRead::Statuses))
    status_[r[QStringLiteral("NUMLIC")].asInteger()].append({integerOrNull(r[QStringLiteral("SESSAO")]), r[QStringLiteral("LOTELIC")],
                                                             integerOrNull(r[QStringLiteral("ITEM")]),
                                                             integerOrNull(r[QStringLiteral("ITEMP")])});
  for (const Row& r : rows(BidRead::Finals))
    finais_[{r[QStringLiteral("NUMLIC")].asInteger(), r[QStringLiteral("ITEMP")].asInteger()}].append(
        {integerOrNull(r[QStringLiteral("ULT_SESSAO")]), r[QStringLiteral("VAUNF")], r[QStringLiteral("PERC_BDI")],
         integerOrNull(r[QStringLiteral("CODIF")])});
  for (const Row& r : rows(BidRead::Bidders)) {
    licitantes_[r[QStringLiteral("NUMLIC")].asInteger()].append(
        {r[QStringLiteral("CODIF")].asInteger(), integerOrNull(r[QStringLiteral("SESSAO")])});
    documento(r);
  }
}

namespace {
// A status of the last session as a lot's or a whole bid's: no item, and a lot or none.
bool semItem(const Value& item) { return item.isNull() || item.asInteger() == -1; }
bool semLote(const Value& lote) { return lote.isNull() || text::withoutTrailingBlanks(lote.asString()).isEmpty(); }
}  // namespace

BidReads::Sessao BidReads::ultimaSessao(const Bid& bid) const {
  Sessao ultima;
  if (bid.sessao.isNull()) return ultima;
  for (const Status& s : status_.value(bid.numlic))
    if (equalValues(s.sessao, bid.sessao)) ultima.todos.append(s);
  // A lot is keyed as text when any lot of the bid's items or statuses is a text (as
  // equalValues compares a number with a text).
  for (const Status& s : ultima.todos) ultima.loteTexto = ultima.loteTexto || isText(s.lote);
  for (const Item& item : items_.value(bid.numlic)) ultima.loteTexto = ultima.loteTexto || isText(item.lote);
  for (const Status& s : ultima.todos) {
    if (!s.lote.isNull()) {
      QByteArray key;
      appendKey(key, s.lote, ultima.loteTexto);
      ultima.porLote[key].append(s);
    }
    if (!s.item.isNull()) ultima.porItem[s.item.asInteger()].append(s);
  }
  return ultima;
}

// The statuses of the lot (none for an item without one).
QList<BidReads::Status> BidReads::Sessao::doLote(const Value& lote) const {
  if (lote.isNull()) return {};
  QByteArray key;
  appendKey(key, lote, loteTexto);
  return porLote.value(key);
}

QList<Row> BidReads::headers(BidKind kind) const {
  QList<const Bid*> escolhidas;
  for (const Bid& bid : bids_) {
    if (bid.engenharia != (kind == BidKind::Engineering)) continue;
    bool exporta = kind == BidKind::Engineering;
    if (!exporta && !bid.sessao.isNull()) {
      // An item whose lot's status in the last session (or none) makes the bid the writer's.
      const Sessao ultima = ultimaSessao(bid);
      for (const Item& item : items_.value(bid.numlic)) {
        QList<std::optional<Status>> doLote;
        for (const Status& s : ultima.doLote(item.lote)) doLote.append(s);
        if (doLote.isEmpty()) doLote.append(std::nullopt);
        for (const std::optional<Status>& s : doLote) {
          const bool inteira = semItem(s ? s->item : Value());
          const bool lote = !semLote(s ? s->lote : Value());
          exporta = kind == BidKind::Lots ? bid.global && inteira && lote : !bid.global || (inteira && !lote);
          if (exporta) break;
        }
        if (exporta) break;
      }
    }
    if (exporta) escolhidas.append(&bid);
  }
  std::stable_sort(escolhidas.begin(), escolhidas.end(), [](const Bid* a, const Bid* b) {
    for (const auto& [x, y] : {std::pair{a->ano, b->ano}, {a->numero, b->numero}, {a->nlicitacao, b->nlicitacao}})
      if (const auto o = compareValues(x, y); o != 0) return o < 0;
    return false;
  });
  QList<Row> rows;
  for (const Bid* bid : escolhidas) rows.append(bid->cabecalho);
  return rows;
}

QHash<QString, QList<Row>> BidReads::lines(BidList list) const {
  const ListShape shape = shapeOf(list);
  // The union of a cast and an uncast branch carries the uncast one's four decimals.
  int valueScale = 2;
  for (const Part& part : shape.parts)
    if (!part.cast) valueScale = 4;
  const int scales[kColumns] = {0, 0, 0, 0, 0, 4, valueScale, valueScale, 4, 4};
  const QStringList names = {QStringLiteral("NLICITACAO"), QStringLiteral("NR_LICITACAO"), QStringLiteral("ANO_LICITACAO"),
                             QStringLiteral("MODALIDADE"), QStringLiteral("NR_DOCUMENTO"), QStringLiteral("NR_LOTE"),
                             QStringLiteral("NR_ITEM"), shape.description, QStringLiteral("UNIDADE_MEDIDA"),
                             QStringLiteral("QTD_ITENS"), QStringLiteral("VL_UNITARIO_ESTIMADO"), QStringLiteral("VL_UNITARIO"),
                             QStringLiteral("PC_BDI_ESTIMADO"), QStringLiteral("PC_BDI_HOMOLOGADO")};
  const Value textoLote = QStringLiteral("LOTE"), un = QStringLiteral("UN"), um = Decimal(10000, 4);

  QHash<QString, QList<Row>> result;
  for (const Bid& bid : bids_) {
    if (bid.engenharia != (shape.kind == BidKind::Engineering) || bid.sessao.isNull()) continue;
    const Sessao ultima = ultimaSessao(bid);
    // What the whole bid's branch joins to every item: the statuses of the whole bid (no
    // item, no lot), or one null when the last session has none at all.
    QList<std::optional<Status>> globais;
    for (const Status& s : ultima.todos)
      if (semItem(s.item) && semLote(s.lote)) globais.append(s);
    if (ultima.todos.isEmpty()) globais.append(std::nullopt);
    // The lowest active bidder and, per ITEMP, the lowest active bidder awarded that price
    // in the session it bid in.
    const QList<Licitante> licitantes = licitantes_.value(bid.numlic);
    Value primeiro;
    for (const Licitante& l : licitantes)
      if (primeiro.isNull() || l.codif < primeiro.asInteger()) primeiro = Value(l.codif);
    const auto premiado = [&](const Value& itemp) {
      Value menor;
      if (itemp.isNull()) return menor;
      for (const Final& f : finais_.value({bid.numlic, itemp.asInteger()}))
        for (const Licitante& l : licitantes)
          if (!f.codif.isNull() && f.codif.asInteger() == l.codif && !l.sessao.isNull() && equalValues(f.sessao, l.sessao) &&
              (menor.isNull() || l.codif < menor.asInteger()))
            menor = Value(l.codif);
      return menor;
    };

    LineIndex linhas(kColumns);  // the distinct lines of every branch
    for (const Item& item : items_.value(bid.numlic)) {
      const QMap<std::pair<qint64, qint64>, QList<Cotacao>> detalhes = cotacoes_.value({bid.numlic, item.item});
      if (!item.produto || detalhes.isEmpty()) continue;
      for (const Part& part : shape.parts) {
        if (bid.global != (part.branch != Branch::Item)) continue;
        // The statuses the branch joins to the item; none: one null.
        QList<std::optional<Status>> candidatos;
        if (part.branch == Branch::Global) {
          candidatos = globais;
        } else {
          for (const Status& s : part.branch == Branch::Lot ? ultima.doLote(item.lote) : ultima.porItem.value(item.item))
            candidatos.append(s);
          if (candidatos.isEmpty()) candidatos.append(std::nullopt);
        }
        for (const std::optional<Status>& s : candidatos) {
          if (part.branch == Branch::Lot && !(semItem(s ? s->item : Value()) && !semLote(s ? s->lote : Value()))) continue;
          const Value itemp = s ? s->itemp : Value();
          QList<std::optional<Final>> precos;
          if (s && !itemp.isNull())
            for (const Final& f : finais_.value({bid.numlic, itemp.asInteger()}))
              if (!s->sessao.isNull() && equalValues(f.sessao, s->sessao)) precos.append(f);
          if (precos.isEmpty()) precos.append(std::nullopt);
          const Value vencedorDoPreco = premiado(itemp);
          for (const std::optional<Final>& preco : precos) {
            for (const QList<Cotacao>& detalhe : detalhes) {
              QList<Value> fornecedores;  // the quotations the winner rule keeps; none: null
              for (const Cotacao& c : detalhe) {
                const bool vence = part.branch == Branch::Item
                                       ? c.positiva && !c.ganhou.isNull() && c.codif.asInteger() == c.ganhou.asInteger()
                                       : !bid.vencedor.isNull() && c.codif.asInteger() == bid.vencedor.asInteger();
                if (vence) fornecedores.append(c.codif);
              }
              if (fornecedores.isEmpty()) fornecedores.append(Value());
              for (const Value& cotado : fornecedores) {
                const Value codif = !vencedorDoPreco.isNull() ? vencedorDoPreco : !primeiro.isNull() ? primeiro : cotado;
                const Value documento = codif.isNull() ? Value() : documentos_.value(codif.asInteger());
                Line l;
                l[0] = documento;
                switch (part.branch) {
                  case Branch::Lot:
                    l[1] = l[2] = item.lote;
                    break;
                  case Branch::Global:
                    l[1] = l[2] = item.lote.isNull() ? Value(QStringLiteral("1")) : item.lote;
                    break;
                  case Branch::Item:
                    l[1] = QString::number(itemp.isNull() ? item.item : itemp.asInteger());
                    l[2] = QString::number(item.item);
                    break;
                }
                const bool porItem = part.branch == Branch::Item;
                l[3] = porItem ? item.descricao : textoLote;
                l[4] = porItem ? item.unidade : un;
                l[5] = porItem ? item.quantidade : um;
                l[6] = part.cast ? cast(item.estimado, 2) : item.estimado;
                l[7] = !preco ? Value() : part.cast ? cast(preco->valor, 2) : preco->valor;
                l[8] = item.bdi;
                l[9] = preco ? preco->bdi : Value();
                linhas.insert(l);
              }
            }
          }
        }
      }
    }

    // Grouped by the keys, the amounts summed; sorted by lot and item (a tie by the keys).
    // (Each group is its first line's keys, its amounts null until summed in place.)
    LineIndex grupos(kKeys);
    for (const Line& linha : linhas.lines()) {
      Line chaves;
      std::copy(linha.begin(), linha.begin() + kKeys, chaves.begin());
      const qsizetype g = grupos.insert(chaves).first;
      for (int c = kKeys; c < kColumns; ++c) addTo(grupos.at(g)[c], linha[c], scales[c]);
    }
    std::vector<std::array<Ordered, kKeys>> ordenaveis;  // each group's keys, made ready to order
    ordenaveis.reserve(std::size_t(grupos.lines().size()));
    for (const Line& g : grupos.lines())
      ordenaveis.push_back({Ordered(g[0]), Ordered(g[1], true), Ordered(g[2], true), Ordered(g[3]), Ordered(g[4]), Ordered(g[5])});
    std::vector<qsizetype> ordem(ordenaveis.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](qsizetype i, qsizetype j) {
      const auto &a = ordenaveis[std::size_t(i)], &b = ordenaveis[std::size_t(j)];
      for (const int c : {1, 2})
        if (const auto o = compareCodes(a[c], b[c]); o != 0) return o < 0;
      for (const int c : {0, 1, 2, 3, 4, 5})
        if (const auto o = compareValues(a[c], b[c]); o != 0) return o < 0;
      return false;
    });
    QList<Row>& destino = result[bid.nlicitacao.asString()];
    destino.reserve(destino.size() + qsizetype(ordem.size()));
    for (const qsizetype i : ordem) {
      Row row{names, {bid.nlicitacao, bid.numero, bid.ano, bid.modalidade}};
      row.values.reserve(4 + kColumns);
      for (const Value& v : grupos.lines()[i]) row.values.append(v);
      destino.append(std::move(row));
    }
  }
  return result;
}

}  // namespace murav::licon
