#pragma once

#include "core/base/base_data_module.h"
#include "platform/db/query.h"
#include "platform/report/data_source.h"
#include "platform/report/report.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// What every statutory report module shares: the period and month it is given, the company
// lines of its header and signatures, its optional layout template, and the one way it is
// shown (the preview in the program, a PDF file in the tests).
namespace murav::reports {

// A period text "dd.mm.yyyy" as a date, read without the machine's locale; a text that is
// not such a date throws murav::Error naming it.
QDate dataDoPeriodo(const QString& texto);
// A date as the period text "dd.mm.yyyy".
QString textoDoPeriodo(const QDate& data);
// The last day of a reference month (1 to 12) of the fiscal year `exercicio` (the company
// row's year); a month out of range or a year that is not a number throws murav::Error.
QDate ultimoDiaDoMesDeReferencia(int mes, const QString& exercicio);

// An amount as the summary labels print it (",0.00": 1.234,50; zero 0,00).
QString valorDeResumo(const Decimal& valor);

// How the header names the report's reference.
enum class Referencia {
  Periodo,   // "02/01/2024 até 31/01/2024"
  Mes,       // "Março/2024"
  Bimestre,  // "2º Bimestre de 2024"
  MesNumero, // "03/2024": FormTag with two digits
};

struct Assinante {
  QString nome;
  QString cargo;
};

// The company row (CADCLI) as the report headers read it.
struct EmpresaRelatorio {
  QString nome;       // clnt1
  QString nome2;      // clnt2
  QString cidade;     // cid
  QString exercicio;  // mexer
  QString estado;     // est
  // conn/con, pren/pre, tesn/tes: the first, second and third signatories.
  std::array<Assinante, 3> assinantes;

  // Reopens the main data module's company row and reads it; null columns read as "".
  static EmpresaRelatorio doCadastro();
};

// One sum per key, from one grouped statement read before the report's rows: what a row of
// the report looks up by its key. The statement's first columns are the key, the last the
// amount; a key without a row gives null, which the calculations read as 0.
class MedidaRelatorio {
 public:
  MedidaRelatorio(QString nome, QString sql) : nome_(std::move(nome)), sql_(std::move(sql)) {}

  // Runs the statement with the parameters bound and keeps its sums.
  void abre(db::Connection& conexao, const QList<std::pair<QString, Value>>& parametros);
  void fecha() { valores_.clear(); }
  // Adds a sum read elsewhere (a read shared with other measures) to the key's.
  void acumula(const QStringList& chave, const Decimal& valor) { valores_[chaveDe(chave)] += valor; }
  Value valor(const QStringList& chave) const;
  const QString& nome() const { return nome_; }

  static QString chaveDe(const QStringList& partes);

 private:
  QString nome_;
  QString sql_;
  QHash<QString, Decimal> valores_;
};

// Runs a statement with the parameters it names bound (others are ignored) and hands each
// row over as it streams, nothing kept; a stop request (the session's end) stops it between
// rows.
void leLinhas(db::Connection& conexao, const QString& nome, const QString& sql,
              const QList<std::pair<QString, Value>>& parametros, const std::function<void(const db::Query&)>& linha);

// Sums read once from a statement grouped by balance code, for reports whose lines each add
// up the codes a filter admits (one LIKE sum per line would read the journal again for each).
// Codes are kept without trailing blanks, as the engine compares them: codes equal but for
// them are one.
class SomasPorCodigo {
 public:
  // Reads the statement's rows: the first column is the code, the others are sums (null
  // reads as 0).
  void le(db::Query& q);
  void limpa() { somas_.clear(); }
  // The sums, column by column, of the codes some pattern admits, each code counted once. As
  // LIKE would: a pattern ending in '%' admits the codes that start with what comes before
  // it, any other pattern the code itself.
  QList<Decimal> soma(const QStringList& padroes) const;

 private:
  std::map<QString, QList<Decimal>> somas_;
  int colunas_ = 0;
};

// The names of a small code table read once, for a report's rows to name their codes on the
// client instead of joining the table to every row in the engine. A lookup matches as an
// equality join on the table's key does: trailing blanks do not count, a null key part names
// nothing, a code without a row names nothing. Only for a table whose key (primary or unique)
// is exactly the looked-up columns, so that a code has one name at most.
class NomesPorChave {
 public:
  // `sql` selects the key columns first and the name last.
  explicit NomesPorChave(QString sql) : sql_(std::move(sql)) {}

  void abre(db::Connection& conexao);
  void fecha() { nomes_.clear(); }
  // The name of the key (its parts in the order the statement selects them); null when no
  // row has the key or its name is null.
  Value nome(const QList<Value>& chave) const;

 private:
  // The parts without trailing blanks, each preceded by its length; empty for a null part.
  static std::optional<QString> chaveDe(const QList<Value>& partes);

  QString sql_;
  QHash<QString, Value> nomes_;
};

// Rows of a statement read one at a time as the report prints them, so a report never holds
// its rows in memory; each reading of the report runs the statement again. Calculated
// fields are computed from the current row when they are read.
class ConsultaRelatorio final : public report::DataSource {
 public:
  using Calculo = std::function<Value(const ConsultaRelatorio& linha)>;

  ConsultaRelatorio(db::Connection& conexao, QString nome);

  void setSql(const QString& sql) { query_.setSql(sql); }
  void setParam(QStringView nome, const Value& valor) { query_.setParam(nome, valor); }
  // Sets the parameter when the statement names it.
  void setParamSeHouver(const QString& nome, const Value& valor) {
    if (query_.paramNames().contains(nome, Qt::CaseInsensitive)) query_.setParam(nome, valor);
  }
  // A field computed from the row's other fields.
  void calcula(const QString& campo, Calculo calculo);
  // A field looked up in a measure by the row's key fields.
  void busca(const QString& campo, const MedidaRelatorio& medida, const QStringList& chaves);
  void fecha() { query_.close(); }

  void first() override;
  void next() override;
  bool eof() const override { return !query_.isOpen() || query_.eof(); }
  QStringList fieldNames() const override;
  Value value(QStringView field) const override;
  QList<Value> currentRow() const override;

  // A field of the current row as a decimal (null reads as 0).
  Decimal decimal(QStringView campo) const { return value(campo).asDecimal(); }

 private:
  mutable db::Query query_;
  QString nome_;
  QList<std::pair<QString, Calculo>> calculados_;
  // The computed fields of the row currentRow() is making, so far.
  mutable QList<Value> linhaCalculada_;
  mutable bool avancou_ = false;
};

// The frame of a report module. A module builds its layout in its constructor, opens its
// data in prepara() and, where it needs one, fills its own labels there; imprime() does the
// rest in the same order for every report:
// company row, data, template, header, showing, closing.
class TdmRelatorio : public TdmBase {
 public:
  // `formulario` names the template "MURAV_" + formulario + ".RTM"; empty: the module
  // takes no template.
  TdmRelatorio(QString formulario, Referencia referencia);
  // A module whose template is named otherwise: exactly `arquivo`.
  struct ModeloExato {
    explicit ModeloExato(QString nome) : arquivo(std::move(nome)) {}
    QString arquivo;
  };
  TdmRelatorio(ModeloExato modelo, Referencia referencia);
  ~TdmRelatorio() override;

  // The period, "dd.mm.yyyy", the month's name and the month's number (0: none; the
  // bimester in a bimester report).
  QString DTAINICIO;
  QString DTAFIM;
  QString mes;
  int FormTag = 0;

  // Shows the report when it is ready and returns when it is closed. The program sets the
  // preview; without one, imprime() throws.
  std::function<void(report::Report&)> visualiza;

  void imprime();
  // What imprime() reads and nothing more: the company row, the data prepared, the main
  // rows fetched without their calculated fields. Returns the rows; for a benchmark's floor.
  qint64 leDados();

  // The template file's name.
  QString nomeModelo() const;
  // The reference line of the header in the module's style.
  QString mesRef(const QString& exercicio) const;

  report::Report relatorio;

 protected:
  // Opens the data and binds it to the report; the company row is read already.
  virtual void prepara(const EmpresaRelatorio& empresa) = 0;
  // Fills the header and signature labels from the company row (once, before the first
  // page); a module whose header says more adds to this.
  virtual void preencheCabecalho(const EmpresaRelatorio& empresa);
  // The three signatories' names and titles (`nome1`/`cargo1` ... `nome3`/`cargo3`).
  void preencheAssinantes(const EmpresaRelatorio& empresa);
  // Shows what a module prints after its report, once the report's preview is closed and
  // before the data is closed; most modules print nothing more.
  virtual void imprimeSeguintes(const EmpresaRelatorio& empresa) { (void)empresa; }
  // Closes what prepara() opened.
  virtual void fecha() {}

 private:
  // The company row read, the data prepared and `trabalho` run over them; what prepara()
  // opened is closed again on every path.
  void comDadosPreparados(const std::function<void(const EmpresaRelatorio&)>& trabalho);

  QString formulario_;
  QString modelo_;
  Referencia referencia_;
};

}  // namespace murav::reports
