#pragma once

#include "exports/licon/licon_statements.h"
#include "platform/value/value.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace murav::db {
class Connection;
class Query;
}  // namespace murav::db

// What the LICON writers read: rows by column name, and the bids of a run read once for the
// three bid writers.
namespace murav::licon {

// One fetched row, its values by column name.
struct Row {
  QStringList names;
  QList<Value> values;
  Value operator[](const QString& name) const {
    const qsizetype i = names.indexOf(name);
    return i < 0 ? Value() : values[i];
  }
};

QList<Row> fetchRows(db::Query& query);
// A statement of the run (its end date bound as :DTFIM), read whole.
QList<Row> readRows(db::Connection& connection, const QString& sql, const QDate& fim, const QString& name = {});

// The lines of a contract list for every contract of the run, by contract (CODIGO without
// trailing blanks), each contract's lines in the order of its workbook.
QHash<QString, QList<Row>> contractLines(db::Connection& connection, ContractList list, const QString& filtro,
                                         const QDate& fim);

// The bids a run may export (closed up to the end date, not sent, of the run's entities),
// each table they draw on read once by a plain statement of its own: the bids with their
// last session and their winner, their items with product and unit, the items' quotations,
// the statuses, the final prices and the bidders. The lines of each list are then made from
// what was read, as the list's branches, each a DISTINCT, joined by UNION, grouped by the
// first ten columns and sorted by lot and item, give them: the same rows, amounts and order.
// Reading the facts of a bid once, rather than once per line of every bid a list lets
// through, is what keeps the run near the cost of reading its input.
class BidReads {
 public:
  void read(db::Connection& connection, const QDate& fim, const QString& filtro);
  // The bids a writer exports, one row per court record (NLICITACAO, NR_LICITACAO,
  // ANO_LICITACAO, NR_PROCESSO, ANO_PROCESSO, MODALIDADE, DATAE, OBJETO, ESPECIETCE), by year,
  // number and court record: of its nature, and for the lots writer a bid with a lot
  // awarded in its last session, for the items writer one awarded by item or as a whole.
  QList<Row> headers(BidKind kind) const;
  // The lines of a list by court record (NLICITACAO as text), each record's lines in the
  // order of its workbook.
  QHash<QString, QList<Row>> lines(BidList list) const;

 private:
  struct Bid {
    Row cabecalho;
    Value nlicitacao, numero, ano, modalidade;
    qint64 numlic = 0;
    bool global = false;
    bool engenharia = false;
    Value sessao;    // the last session; null: the bid has none
    Value vencedor;  // the supplier the winner rule of lots and whole bids names
  };
  struct Item {
    qint64 item = 0;
    Value lote, quantidade, estimado, bdi, descricao, unidade;
    bool produto = false;
  };
  struct Cotacao {
    Value codif, ganhou;
    bool positiva = false;
  };
  struct Status {
    Value sessao, lote, item, itemp;
  };
  struct Final {
    Value sessao, valor, bdi, codif;
  };
  struct Licitante {
    qint64 codif = 0;
    Value sessao;
  };

  // The statuses of a bid's last session, in the order read, and found by lot and by item.
  struct Sessao {
    QList<Status> todos;
    QHash<QByteArray, QList<Status>> porLote;  // by the lot's key (statuses with a lot)
    QHash<qint64, QList<Status>> porItem;      // statuses with an item
    bool loteTexto = false;                    // lots keyed as text
    QList<Status> doLote(const Value& lote) const;
  };
  Sessao ultimaSessao(const Bid& bid) const;

  QList<Bid> bids_;
  QHash<qint64, QList<Item>> items_;                             // by bid
  // By bid and item: per detail row (by its quotation's keys), the quotations it points to.
  QHash<std::pair<qint64, qint64>, QMap<std::pair<qint64, qint64>, QList<Cotacao>>> cotacoes_;
  QHash<qint64, QList<Status>> status_;                          // by bid
  QHash<std::pair<qint64, qint64>, QList<Final>> finais_;        // by bid and ITEMP
  QHash<qint64, QList<Licitante>> licitantes_;                   // by bid, the active ones
  QHash<qint64, Value> documentos_;                              // supplier -> its document number
};

}  // namespace murav::licon
