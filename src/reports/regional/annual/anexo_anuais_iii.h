#pragma once

#include "reports/regional/annual/planilha_anual.h"

#include <QList>
#include <QSet>
#include <QString>

// The annual expense workbook: every event (emission, liquidation, payment, annulment) of
// the commitments issued in a period, with the supplier and its address, the history, the
// budget codes, the amounts, the discounts withheld split by the retention flags of the
// revenue fichas that receive them, the net amount paid and the entity.
namespace murav::reports::regional {

class Tdm_Anexo_anuais_III : public PlanilhaAnual {
 public:
  const QList<ColunaAnual>& colunas() const override;
  QString sql() const override;
  QStringList sqlFatos() const override;
  void esqueceFatos() override;
  void guardaFato(int fato, const db::Query& linha) override;
  void completaFatos(db::Connection& conexao, const db::Query& linha) override;
  void localiza(const db::Query& consulta) override;
  void escreve(const db::Query& consulta, LinhaAnual& linha) const override;
  QString legendaCarregando() const override;

 private:
  QStringList fatos(const QString& empenhos) const;

  QList<int> campos_;
  QSet<qint64> lidosAParte_;
  FatosPorChave retencoes_{2};
  FatosPorChave primeiraLiquidacao_{1, FatosPorChave::Historicos};
  FatosPorChave primeiraOrdem_{1, FatosPorChave::Historicos};
};

// The retention flags of the revenue fichas that received discounts: which of income tax,
// service tax, social security and own pension regime each ficha's discounts are. At most
// one flag is set per ficha; a click on a flag sets it alone, or clears them all when it
// was set, and saves the ficha at once (one UPDATE, keyed on the ficha only: the last
// saved click wins).
enum class FlagRetencao { INSS, PREV, IRRF, ISSQN };

struct FichaRetencao {
  int ficha = 0;
  QString nomre;
  // "S" set; "N" or empty (never set) not set.
  QString inss, prev, irrf, issqn;
  QString& flag(FlagRetencao f);
  const QString& flag(FlagRetencao f) const;
  bool marcada(FlagRetencao f) const { return flag(f) == u"S"; }
};

class FichasRetencao {
 public:
  explicit FichasRetencao(db::Connection& conexao) : conexao_(conexao) {}

  // The fichas that received at least one discount and are extra-budget, or whose revenue
  // code begins "1113.05" or "1112.04", by number.
  void abre();
  const QList<FichaRetencao>& fichas() const { return fichas_; }

  // The click on a flag of the row. On a database failure the message is shown, the row
  // shows again what the database holds, and false is returned.
  bool alterna(int linha, FlagRetencao flag);

 private:
  db::Connection& conexao_;
  QList<FichaRetencao> fichas_;
};

}  // namespace murav::reports::regional
