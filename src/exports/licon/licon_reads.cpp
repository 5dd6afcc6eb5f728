#include "exports/licon/licon_reads.h"

#include "platform/db/query.h"
#include "platform/text/database_text.h"

#include <algorithm>
#include <array>
#include <compare>
#include <optional>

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

// The database's order of two values of one column: null first, numbers by value, texts as
// the database compares them (trailing blanks do not count, Windows-1252 byte order).
std::weak_ordering compareValues(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return b.isNull() <=> a.isNull();
  if (std::holds_alternative<QString>(a.storage()) || std::holds_alternative<QString>(b.storage())) {
    const QByteArray x = text::databaseOrderKey(a.asString()), y = text::databaseOrderKey(b.asString());
    return std::lexicographical_compare_three_way(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
      return static_cast<unsigned char>(p) <=> static_cast<unsigned char>(q);
    });
  }
  return a.asDecimal() <=> b.asDecimal();
}

bool equalValues(const Value& a, const Value& b) { return compareValues(a, b) == 0; }

// The order of a code that is a number for most records and a text for some ("2A"): the
// numbers (up to 18 digits, blanks around them aside) first, by value, then the others by
// their text.
std::weak_ordering compareCodes(const Value& a, const Value& b) {
  const auto number = [](const Value& v) -> std::optional<qint64> {
    if (v.isNull()) return std::nullopt;
    QString t = v.asString();
    while (t.startsWith(u' ')) t.remove(0, 1);
    while (t.endsWith(u' ')) t.chop(1);
    if (t.isEmpty() || t.size() > 18) return std::nullopt;
    for (const QChar c : t)
      if (c < u'0' || c > u'9') return std::nullopt;
    return t.toLongLong();
  };
  const auto na = number(a), nb = number(b);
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

QList<BidReads::Status> BidReads::ultimaSessao(const Bid& bid) const {
  QList<Status> ultima;
  if (bid.sessao.isNull()) return ultima;
  for (const Status& s : status_.value(bid.numlic))
    if (equalValues(s.sessao, bid.sessao)) ultima.append(s);
  return ultima;
}

QList<Row> BidReads::headers(BidKind kind) const {
  QList<const Bid*> escolhidas;
  for (const Bid& bid : bids_) {
    if (bid.engenharia != (kind == BidKind::Engineering)) continue;
    bool exporta = kind == BidKind::Engineering;
    if (!exporta && !bid.sessao.isNull()) {
      // An item whose lot's status in the last session (or none) makes the bid the writer's.
      const QList<Status> ultima = ultimaSessao(bid);
      for (const Item& item : items_.value(bid.numlic)) {
        QList<std::optional<Status>> doLote;
        for (const Status& s : ultima)
          if (!s.lote.isNull() && !item.lote.isNull() && equalValues(s.lote, item.lote)) doLote.append(s);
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
    const QList<Status> ultima = ultimaSessao(bid);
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

    QList<Line> linhas;  // the distinct lines of every branch
    const auto acrescenta = [&](const Line& linha) {
      for (const Line& l : linhas)
        if (std::equal(l.begin(), l.end(), linha.begin(), equalValues)) return;
      linhas.append(linha);
    };
    for (const Item& item : items_.value(bid.numlic)) {
      const QMap<std::pair<qint64, qint64>, QList<Cotacao>> detalhes = cotacoes_.value({bid.numlic, item.item});
      if (!item.produto || detalhes.isEmpty()) continue;
      for (const Part& part : shape.parts) {
        if (bid.global != (part.branch != Branch::Item)) continue;
        QList<std::optional<Status>> candidatos;  // the statuses the branch joins to the item; none: one null
        for (const Status& s : ultima) {
          if (part.branch == Branch::Global ||
              (part.branch == Branch::Lot && !s.lote.isNull() && !item.lote.isNull() && equalValues(s.lote, item.lote)) ||
              (part.branch == Branch::Item && !s.item.isNull() && s.item.asInteger() == item.item))
            candidatos.append(s);
        }
        if (candidatos.isEmpty()) candidatos.append(std::nullopt);
        for (const std::optional<Status>& s : candidatos) {
          const bool inteira = semItem(s ? s->item : Value());
          const bool doLote = !semLote(s ? s->lote : Value());
          if (part.branch == Branch::Lot && !(inteira && doLote)) continue;
          if (part.branch == Branch::Global && !(inteira && !doLote)) continue;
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
                acrescenta(l);
              }
            }
          }
        }
      }
    }

    // Grouped by the keys, the amounts summed; sorted by lot and item (a tie by the keys).
    QList<Line> grupos;
    for (const Line& linha : linhas) {
      auto g = std::find_if(grupos.begin(), grupos.end(), [&](const Line& x) {
        return std::equal(x.begin(), x.begin() + kKeys, linha.begin(), equalValues);
      });
      if (g == grupos.end()) {
        Line novo;
        std::copy(linha.begin(), linha.begin() + kKeys, novo.begin());
        g = grupos.insert(grupos.end(), novo);
      }
      for (int c = kKeys; c < kColumns; ++c) addTo((*g)[c], linha[c], scales[c]);
    }
    std::stable_sort(grupos.begin(), grupos.end(), [](const Line& a, const Line& b) {
      for (const int c : {1, 2})
        if (const auto o = compareCodes(a[c], b[c]); o != 0) return o < 0;
      for (const int c : {0, 1, 2, 3, 4, 5})
        if (const auto o = compareValues(a[c], b[c]); o != 0) return o < 0;
      return false;
    });
    QList<Row>& destino = result[bid.nlicitacao.asString()];
    for (const Line& g : grupos) {
      Row row{names, {bid.nlicitacao, bid.numero, bid.ano, bid.modalidade}};
      for (const Value& v : g) row.values.append(v);
      destino.append(row);
    }
  }
  return result;
}

}  // namespace murav::licon
