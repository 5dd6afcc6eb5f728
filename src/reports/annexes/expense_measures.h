#pragma once

#include "reports/frame/report_module.h"

#include <QList>
#include <QString>
#include <QStringList>

// The expense annexes' amounts per row: sums of the appropriation changes, the commitments
// and the liquidations of the fichas, keyed as the report's rows are. Each of those tables is
// read once, whatever the number of sums taken from it: the engine tests each sum's
// condition on the row (one CASE per sum) and the client adds the amounts into the key of the
// row's ficha, so no commitment or liquidation looks its ficha up in the engine and no table
// is read again per sum or per ficha.
namespace murav::reports {

class MedidasDaDespesa {
 public:
  // Where a sum's rows are: the appropriation changes (DESALD, alias A), the commitments
  // (DESPES, E) or the liquidations (DESSUB, S). Each row belongs to a ficha (DESDIS, D):
  // a change and a commitment by FICHA, a liquidation through its commitment.
  enum class Movimentos { Alteracoes, Empenhos, Liquidacoes };

  // One part of a measure: `valor` summed over the rows of `de` that meet `onde` (a
  // condition on the row itself), whose commitment meets `doEmpenho` (liquidations only) and
  // whose ficha meets `daFicha`; an empty condition admits every row. Each is written in SQL
  // over its own alias and may name the statement's parameters.
  struct Parte {
    Movimentos de;
    QString valor;
    QString onde;
    QString daFicha = {};
    QString doEmpenho = {};
  };

  // `chave`: the key's expressions over the ficha (D), in the order the rows' key fields are
  // looked up; `fichas` (optional): a condition that narrows the fichas whose rows count, so
  // that only their commitments and liquidations are read (through the fichas' indexes).
  explicit MedidasDaDespesa(QStringList chave, QString fichas = {});
  MedidasDaDespesa() = default;

  // `medida` sums its parts: null for a key where no row of any part meets its conditions,
  // otherwise the sum of those rows' amounts (a null amount adds 0), as a grouped SUM over
  // the part's rows joined to their ficha would give.
  void adiciona(MedidaRelatorio& medida, QList<Parte> partes);
  bool vazio() const { return partes_.isEmpty(); }

  // Reads the tables and fills the measures (emptied first).
  void abre(db::Connection& conexao, const QList<std::pair<QString, Value>>& parametros);

 private:
  struct ParteDe {
    Parte parte;
    MedidaRelatorio* medida;
  };
  QStringList chave_;
  QString fichas_;
  QList<ParteDe> partes_;
};

}  // namespace murav::reports
