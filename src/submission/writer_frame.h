#pragma once

#include "platform/value/value.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murav::db {
class Query;
}

// The frame every court file is written through. A file is described, not programmed: its
// query, the fields of its record (position, width, where the value comes from and how it
// is formatted before the final cut to the width), its data-error rules and the few ways it
// departs from the common record. The frame owns everything else: the file on disk, the
// record's framing (the leading and trailing "000000"), the rows streamed from the
// database straight into the file, the outcome code and the error log, and the failure
// rule that ends the run.
namespace murav::submission {

class TdmGeraArquivoTxt;

// The statements a file runs for each of its rows, prepared once for the whole file.
class ConsultasPorLinha {
 public:
  explicit ConsultasPorLinha(TdmGeraArquivoTxt& D);
  ~ConsultasPorLinha();
  ConsultasPorLinha(const ConsultasPorLinha&) = delete;
  ConsultasPorLinha& operator=(const ConsultasPorLinha&) = delete;

  // The statement of this text, closed, its parameters to be set by the caller.
  db::Query& consulta(const QString& sql);

 private:
  TdmGeraArquivoTxt& D_;
  QHash<QString, std::shared_ptr<db::Query>> consultas_;
};

// The row being written: the query's current row and the run it belongs to, plus the values
// a file derives once per row for its rules and fields.
class Linha {
 public:
  Linha(const db::Query& query, TdmGeraArquivoTxt& D, ConsultasPorLinha* consultas = nullptr)
      : query_(query), consultas_(consultas), D(D) {}

  // A column of the row, or a value defined for it; a name that is neither throws.
  Value valor(QStringView nome) const;
  // The value as text, null as "".
  QString texto(QStringView nome) const { return valor(nome).asString(); }
  QDate data(QStringView nome) const { return valor(nome).asDate(); }
  void define(const QString& nome, const Value& v) { derivados_.insert(nome.toUpper(), v); }
  // A statement the file runs for each row, prepared once for the file.
  db::Query& consulta(const QString& sql) const;

 private:
  const db::Query& query_;
  ConsultasPorLinha* consultas_;
  QHash<QString, Value> derivados_;

 public:
  TdmGeraArquivoTxt& D;
};

// Where a field's text comes from.
using Fonte = std::function<QString(const Linha&)>;
// One formatting step, applied in order before the frame's final cut to the width.
using Passo = std::function<QString(const QString&)>;

struct Campo {
  int pos;      // 1-based, in the whole record: the first field after the framing is at 7
  int largura;
  Fonte fonte;
  std::vector<Passo> passos = {};
};

// A data error: when `falha` holds for a row, one error-log row is recorded (unless the log
// already has its TIPO and ID) and the file is marked as written with errors. A rule is
// known by its ERRO text.
struct Regra {
  int SEQ;
  QString TIPO;
  Fonte ID;
  QString ERRO;
  QString SOLUCAO;
  std::function<bool(const Linha&)> falha;
};

struct DescricaoArquivo {
  int numero;
  QString nome;  // after the prefix: "Programas.txt"
  int largura;   // of one record with its framing, without the line end
  // The query of the month; may set the run's reference-month filter on the way.
  std::function<QString(TdmGeraArquivoTxt&)> sql;
  std::vector<Campo> campos;
  std::vector<Regra> regras = {};
  // Values computed once per row before the rules and fields (a lookup, say).
  std::function<void(Linha&)> derivados = {};

  // ---- Departures from the common record.
  bool zerosNoFim = true;             // the trailing "000000"; off where a field ends the record
  bool quebraDeLinha = true;          // CR LF after each record
  bool somentePrimeiraLinha = false;  // one record, from the query's first row
  // An initial file: with "Não Exportar Arquivos Iniciais" set it is left empty, without a
  // query, with this outcome.
  std::optional<QString> statusInicialPulado = {};
  // Recorded when the query finds nothing; the outcome stays "nothing found".
  std::optional<Regra> semLinhas = {};
};

// Why a description's field table does not make up its record (positions not contiguous
// from 1, widths not adding up to the record width), or "" when it does.
QString problemaDeLeiaute(const DescricaoArquivo& arquivo);

// ---- Sources.
namespace fonte {
// The column (or derived value) as text.
Fonte coluna(const QString& nome);
// The column, or `seVazio` when its text is empty.
Fonte colunaOu(const QString& nome, const QString& seVazio);
// The date column as "ddmmyyyy".
Fonte dataDDMMAAAA(const QString& nome);
// The fiscal year of the run.
Fonte exercicio();
// textoOuVazio of the column.
Fonte textoOuVazio(const QString& nome);
Fonte constante(const QString& texto);
}  // namespace fonte

// ---- Formatting steps.
namespace passo {
Passo limpaCampoTexto();
Passo retiraQuebraLinha();
Passo primeiros(int n);
Passo numeroSemPonto(int largura);
Passo completaZerosEsquerda(int largura);
}  // namespace passo

// ---- The entity and period filters of the queries.
// The run's entity filter with "TABEMPRESA" replaced by the alias of the table that carries
// the entity ("D", "DESCON").
QString filtroEmpresa(const TdmGeraArquivoTxt& D, const QString& alias);
// The run's entity filter with "TABEMPRESA.EMPRESA" replaced by a column ("A.UG").
QString filtroEmpresaColuna(const TdmGeraArquivoTxt& D, const QString& coluna);
// Whether the run's month is January (every register row is sent then).
bool emJaneiro(const TdmGeraArquivoTxt& D);
// prefixo + "(<col> >= <first day> AND <col><= <last day>)" outside January, "" in January.
QString filtroDataInserir(const TdmGeraArquivoTxt& D, const QString& prefixo, const QString& coluna);

}  // namespace murav::submission
