#pragma once

#include "platform/value/decimal.h"
#include "platform/value/value.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace murav::db {
class Connection;
class Query;
}  // namespace murav::db

namespace murav::workbook {
class NewWorkbook;
}

// What the three annual workbooks (commitment events, revenue entries, expense events)
// share: the checks of the path and the period, the wait notice's captions, one new
// workbook of one sheet whose rows are streamed from one statement (memory does not grow
// with the rows), and the closing message. Each workbook gives only its statement and its
// cell map.
namespace murav::reports::regional {

// What a column's cells hold, as the person sees them in the spreadsheet program.
enum class TipoCelula {
  Texto,    // codes and names: text, leading zeros kept
  Data,     // a date cell, "dd/mm/yyyy"; empty when there is no date
  Valor,    // an amount, "#,##0.00", rounded to cents
  Inteiro,  // a whole number, "0"
};

struct ColunaAnual {
  const char* titulo;
  double largura;  // in characters, as the spreadsheet program measures columns
  TipoCelula tipo;
};

// The cells of one row, written left to right in the cell map's order.
class LinhaAnual {
 public:
  LinhaAnual(workbook::NewWorkbook& planilha, int linha) : planilha_(planilha), linha_(linha) {}
  void texto(const QString& texto);
  void data(const QDate& data);
  // A null amount is written as zero.
  void valor(const Value& valor);
  void valor(const Decimal& valor);
  void valor(double valor);
  // A null number leaves the cell empty.
  void inteiro(const Value& valor);

 private:
  workbook::NewWorkbook& planilha_;
  int linha_;
  int coluna_ = 1;
};

// A workbook of the family.
class PlanilhaAnual {
 public:
  virtual ~PlanilhaAnual() = default;

  virtual const QList<ColunaAnual>& colunas() const = 0;
  // The statement, the period bound as :DTINI and :DTFIM (a statement may name only one).
  virtual QString sql() const = 0;
  // Binds the period and whatever else the statement names.
  virtual void parametros(db::Query& consulta, const QDate& inicio, const QDate& fim) const;
  // Facts per key (sums, a commitment's first payment or liquidation) read before the rows,
  // each kind by one statement (the period bound as above), which the rows then look up: a
  // fixed number of reads whatever the rows, where a sub-select per row would read the same
  // facts again for every row of a key. Before a run reads them, the last run's are
  // forgotten.
  virtual QStringList sqlFatos() const { return {}; }
  virtual void esqueceFatos() {}
  virtual void guardaFato(int fato, const db::Query& linha) { (void)fato, (void)linha; }
  // Before a row is written: reads the facts of its key the statements above did not cover
  // (a key outside the ones they read).
  virtual void completaFatos(db::Connection& conexao, const db::Query& linha) { (void)conexao, (void)linha; }
  // Finds the statement's columns once it is open (by position from then on).
  virtual void localiza(const db::Query& consulta) = 0;
  // Writes the current row's cells.
  virtual void escreve(const db::Query& consulta, LinhaAnual& linha) const = 0;
  // The wait notice's caption while the statement runs.
  virtual QString legendaCarregando() const;

 protected:
  // The positions of the named columns in the open statement.
  static QList<int> posicoes(const db::Query& consulta, const char* const* nomes, int quantos);
};

// A history as the workbooks show it: its first 255 characters. Histories are read as they
// are stored and cut here: the engine's SUBSTRING of a BLOB makes a temporary blob for every
// row, which it keeps until the statement ends, so its memory grew with the rows.
QString historicoAnual(const Value& historico);

// The facts of one kind per commitment, or per commitment and sub-number: the statement's
// first column (or two) the key, whole numbers, the facts after it. Of several rows of one
// key the first is kept, so a statement ordered as a "SELECT FIRST 1 ... ORDER BY" sub-select
// was ordered keeps for each key the row that sub-select took. A row without a key is not
// kept. A store of histories keeps each as historicoAnual shows it.
class FatosPorChave {
 public:
  enum Fatos { Valores, Historicos };
  explicit FatosPorChave(int colunasDaChave = 1, Fatos fatos = Valores)
      : colunasDaChave_(colunasDaChave), historicos_(fatos == Historicos) {}
  void guarda(const db::Query& linha);
  // The fact `coluna` (0: the first column after the key) of the key's row; null when the
  // statement gave the key no row.
  Value fato(qint64 chave, int coluna) const { return fato(chave, 0, coluna); }
  Value fato(qint64 chave, qint64 subchave, int coluna) const;
  void esquece() { linhas_.clear(); }

 private:
  bool semChave(const db::Query& linha) const;
  std::pair<qint64, qint64> chave(const db::Query& linha) const;
  QList<Value> fatos(const db::Query& linha) const;

  int colunasDaChave_;
  bool historicos_;
  QHash<std::pair<qint64, qint64>, QList<Value>> linhas_;
};

// What the run tells the screen: the wait notice shows from the first call and goes when
// the run ends, whatever the way it ends (the screen's to see to).
class AcompanhamentoAnual {
 public:
  virtual ~AcompanhamentoAnual() = default;
  virtual void legenda(const QString& texto) = 0;
  // Every few hundred rows written.
  virtual void linhas(int escritas) { (void)escritas; }
  // The workbook is in place: the notice goes before the closing message shows.
  virtual void gravada() {}
};

// The field a failed check puts the focus on.
enum class CampoAnual { Nenhum, Caminho, DataInicial, DataFinal };

// A date as the date edits show it ("dd/mm/yyyy"); invalid for an empty edit, for
// "00/00/0000" and for anything else that is not a date.
QDate dataDigitada(const QString& texto);

struct ResultadoAnual {
  CampoAnual invalido = CampoAnual::Nenhum;  // a check failed: its message was shown
  QString arquivo;                           // the workbook written
  int linhas = 0;                            // rows under the header
  bool cancelada = false;                    // stopped: the file at the path stays as it was
};

// The workbook run: the checks (path, start date, end date: each with its message, nothing
// queried), the statement, the header and the rows, the file put at the path typed (as
// ".xlsx"), and the message naming it. Database and file failures raise murav::Error; the
// file at the path is then left as it was. The program's stop request (the end of the
// session) stops it at the next row, with the file at the path as it was.
ResultadoAnual geraPlanilhaAnual(db::Connection& conexao, PlanilhaAnual& planilha, const QString& caminho,
                                 const QString& dataInicial, const QString& dataFinal,
                                 AcompanhamentoAnual* acompanhamento = nullptr);

// The captions of the wait notice.
QString legendaCarregandoPadrao();
QString legendaGerando();

}  // namespace murav::reports::regional
