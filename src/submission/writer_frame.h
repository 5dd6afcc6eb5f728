#pragma once

#include "platform/value/value.h"
#include "submission/gera_arquivo_txt.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murav::db {
class ClientDataSet;
class Query;
}  // namespace murav::db

namespace murav::submission {
class LogErros;
}  // namespace murav::submission

// The frame every court file is written through. A file is described, not programmed: its
// query, the fields of its record (position, width, where the value comes from and how it
// is formatted before the final cut to the width), its data-error rules and the few ways it
// departs from the common record. The frame owns everything else: the file on disk, the
// record's framing (the leading and trailing "000000"), the rows streamed from the
// database straight into the file, the outcome code and the error log, and the failure
// rule that ends the run.
//
// How a file is written (TdmGeraArquivoTxt::escreveArquivo), step by step, with the
// description's extension points:
//
//   1. The outcome (`status`: STATUS_TXT, or STATUS_TXT_FORNECEDOR) is "1"; the last run's
//      file is deleted and an empty one created.
//   2. `pulaArquivo`: when it gives an outcome, the file stays empty with it; no query runs
//      and nothing below happens (the initial files with "Não Exportar Arquivos Iniciais",
//      a file sent in January only, a file that an entity of some kind does not send).
//      With `gravaEmUmaTransacao`, what the file writes in the database from here on is one
//      transaction, committed at the very end (step 7 done and the file closed).
//   3. `exporta`: Exporta::Sempre sets ARQUIVOEXPORTAR now, whatever follows.
//   4. `preparo`: work before the query (a court table loaded, a table the query reads
//      refreshed); it may record errors and run statements of its own (EscritaArquivo).
//   5. The query (`sql`). Every row it returns is also kept in the module's dataset that
//      `guardaLinhas` names, for a later file of the same run.
//   6. No rows: `semLinhas` gives the outcome (and an error row), "3" when not given.
//      Rows (Exporta::ComLinhas sets ARQUIVOEXPORTAR), each in query order:
//        `derivados` (values worked out once per row: look-ups, values carried over from
//        the row before), `pulaLinha` (a row neither checked nor written), `regras` (each
//        failure one error row and the outcome "0"; the record is written all the same),
//        then the record: `campos` between the framing zeros, CR LF. A failure while a row
//        is prepared ends the run, unless `falhaNaLinha` takes it (the row is then left
//        out and the next one follows).
//   7. `seguintes`: further statements, in order, each over rows of its own: derived
//      values and rules per row, never a record per row; a total record after its rows
//      when it declares one.
//
// Every field's text is made by its source and its steps, then every CR and LF in it
// becomes a blank (a record is always one line), then it is cut or filled to its width.
//
// The file's reads (its preparation's, its query, its rows' look-ups, its further
// statements) share one read-only transaction; what it writes keeps a transaction of its
// own, or, with `gravaEmUmaTransacao`, everything it reads and writes is one transaction.
//
// State: per-row values live in the Linha; what a file carries from row to row, and its
// record count, live in its EscritaArquivo (so a second run starts afresh); what one file
// hands a later one lives in the module and is emptied when a run starts
// (TdmGeraArquivoTxt::iniciaExecucao). No state of a run lives in statics: a description
// is a constant.
//
// A new file is a function that returns its description (a function-local static) and the
// row of the registry (file_registry.cpp) that names that function. A file that cannot be
// a description is a writer of its own (Escritor, below): the registry accepts it beside
// the descriptions and the run treats both alike.
namespace murav::submission {

class EscritaArquivo;
struct DescricaoArquivo;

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
  Linha(const db::Query& query, EscritaArquivo& arquivo);

  // A column of the row, or a value defined for it; a name that is neither throws.
  Value valor(QStringView nome) const;
  // The value as text, null as "".
  QString texto(QStringView nome) const { return valor(nome).asString(); }
  QDate data(QStringView nome) const { return valor(nome).asDate(); }
  void define(const QString& nome, const Value& v) { derivados_.insert(nome.toUpper(), v); }
  // A statement the file runs for each row, prepared once for the file.
  db::Query& consulta(const QString& sql) const;

  // ---- What the file carries from one row to the next (an item number that restarts with
  // each payment, a running total): null until a row keeps it. It lives as long as the
  // file is being written.
  Value lembrado(QStringView nome) const;
  void lembra(const QString& nome, const Value& v);
  // The number this row's record gets in the file: the records written so far, plus one.
  int registro() const;

  EscritaArquivo& arquivo() const { return arquivo_; }

 private:
  const db::Query& query_;
  EscritaArquivo& arquivo_;
  QHash<QString, Value> derivados_;

 public:
  TdmGeraArquivoTxt& D;
};

// Where a field's text comes from.
using Fonte = std::function<QString(const Linha&)>;
// One formatting step, applied in order before the frame's final cut to the width.
using Passo = std::function<QString(const QString&)>;
// Whether a rule fails, or a row is left out, for a row.
using Condicao = std::function<bool(const Linha&)>;

struct Campo {
  int pos;      // 1-based, in the whole record: the first field after the framing is at 7
  int largura;
  Fonte fonte;
  std::vector<Passo> passos = {};
};

// An error or solution text of a rule: fixed, or made from the row it is recorded for. A
// text made from the row is given with its fixed words, which name the rule where a message
// has to ("NÚMERO DA CONTA INVALIDO").
class Texto {
 public:
  Texto(QString fixo) : fixo_(std::move(fixo)) {}  // NOLINT: a fixed text reads as one
  Texto(QString nome, Fonte daLinha) : fixo_(std::move(nome)), daLinha_(std::move(daLinha)) {}

  QString operator()(const Linha& linha) const { return daLinha_ ? daLinha_(linha) : fixo_; }
  // The fixed text, or the fixed words of a text made from the row.
  const QString& nome() const { return fixo_; }

 private:
  QString fixo_;
  Fonte daLinha_;
};

// A data error: when `falha` holds for a row, one error-log row is recorded (unless the log
// already has its TIPO and ID) and the file is marked as written with errors. A rule is
// known by its ERRO text.
struct Regra {
  int SEQ;
  QString TIPO;
  Fonte ID;
  Texto ERRO;
  Texto SOLUCAO;
  Condicao falha;
};

// What a query without rows leaves: the file's outcome and, where the file says so, one
// error row (its ID made from a row of nulls; its `falha` is not consulted).
struct Vazio {
  QString status = QStringLiteral("3");
  std::optional<Regra> erro = {};
};

// Who sets ARQUIVOEXPORTAR ("some file found something to send").
enum class Exporta {
  ComLinhas,  // the file, when its query returns rows
  Nunca,      // never, whatever the file finds
  Sempre,     // the file, before its query, whether or not rows follow
};

// A further statement of a file, run after its records. Its rows get their derived values
// and rules (errors and outcome as for the file's own rows) and are never written as
// records; a check over rows of their own, or the rows of a total. With `total`, one record
// is written after its rows when it had any: its fields read what the rows kept in the
// file (Linha::lembrado), on a row of nulls.
struct Passagem {
  std::function<QString(TdmGeraArquivoTxt&)> sql;
  std::vector<Regra> regras = {};
  std::function<void(Linha&)> derivados = {};
  // Only when the file's own query returned rows; otherwise always.
  bool somenteComLinhas = false;
  std::vector<Campo> total = {};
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

  // ---- Departures from the common writer; the defaults are the common writer.
  // Where the outcome is left: the supplier file has a field of its own.
  QString TdmGeraArquivoTxt::* status = &TdmGeraArquivoTxt::STATUS_TXT;
  // When it gives an outcome, the file is left empty with it, without a query.
  std::function<std::optional<QString>(const TdmGeraArquivoTxt&)> pulaArquivo = {};
  Exporta exporta = Exporta::ComLinhas;
  // Work after the file is created and before its query.
  std::function<void(EscritaArquivo&)> preparo = {};
  // Every row of the query also goes to this dataset of the module (emptied first, open
  // even without rows), for a later file of the run.
  db::ClientDataSet TdmGeraArquivoTxt::* guardaLinhas = nullptr;
  // What a query without rows leaves; "3" without an error row when not given.
  std::function<Vazio(const TdmGeraArquivoTxt&)> semLinhas = {};
  // A row for which it holds is neither checked nor written (its derived values are made).
  Condicao pulaLinha = {};
  // Takes a failure while one row is prepared or written; the row is then left out and the
  // file goes on (its records go to the disk one at a time, so that a write the disk refuses
  // is that row's alone). Without it, such a failure ends the run.
  std::function<void(const Linha&, const std::exception&)> falhaNaLinha = {};
  std::vector<Passagem> seguintes = {};
  // What the file writes in the database (in its preparation, for its rows, in its further
  // statements) is one transaction, which its reads join (they see what it wrote), committed
  // once the file is written whole and closed and undone when it fails: the tables are never
  // left half-changed by a file that did not end. Its statements wait a
  // few seconds at most for a row another user holds (TdmGeraArquivoTxt::kEsperaCurta). A
  // statement the database refuses is undone by itself and the transaction goes on: a file
  // that takes such a refusal for one row keeps the others.
  bool gravaEmUmaTransacao = false;

  bool zerosNoFim = true;             // the trailing "000000"; off where a field ends the record
  bool quebraDeLinha = true;          // CR LF after each record
  bool somentePrimeiraLinha = false;  // one record, from the query's first row
};

// The file being written: what the frame keeps for it from its creation to its closing.
// `preparo` receives it; a Linha reaches it.
class EscritaArquivo {
 public:
  EscritaArquivo(TdmGeraArquivoTxt& D, const DescricaoArquivo& descricao, LogErros* log,
                 std::function<void(const QString&)> lblStatus = {});
  ~EscritaArquivo();
  EscritaArquivo(const EscritaArquivo&) = delete;
  EscritaArquivo& operator=(const EscritaArquivo&) = delete;

  // The file's outcome, where its description leaves it.
  QString& status() const { return D.*descricao.status; }
  // Records the rule's error for the row (unless the log has its TIPO and ID) and marks the
  // file as written with errors.
  void registra(const Regra& regra, const Linha& linha);
  // Runs a further statement (see Passagem), here or from `preparo`; true when it had rows.
  bool percorre(const Passagem& passagem);
  // Shows a text in the screen's status label while the file is written (the next file's
  // label replaces it); nothing when the file is written without a screen.
  void rotulo(const QString& texto) const {
    if (lblStatus_) lblStatus_(texto);
  }

  TdmGeraArquivoTxt& D;
  const DescricaoArquivo& descricao;

 private:
  friend class Linha;
  friend class TdmGeraArquivoTxt;
  class Saida;

  // Steps 2 to 7 of the frame.
  void escreve();
  // One row of the file's own query.
  void escreveLinha(Linha& linha);
  void escreveRegistro(const std::vector<Campo>& campos, const Linha& linha);
  void fecha();

  LogErros* log_;
  std::function<void(const QString&)> lblStatus_;
  std::unique_ptr<Saida> saida_;
  ConsultasPorLinha consultas_;
  QHash<QString, Value> lembrados_;
  int registros_ = 0;
  const QString moldura_;  // the run's zeros that frame every record
  QString registro_;
};

// ---- Writers of their own.
// What the run hands a writer of its own besides the module.
struct ArgumentosEscritor {
  // The run's error log; null for a file that records no errors.
  LogErros* cdsXML_Erros = nullptr;
  // Shows a text in the screen's status label (the label of the file being written until
  // the next file's replaces it); may be empty.
  std::function<void(const QString&)> lblStatus = {};
  void rotulo(const QString& texto) const {
    if (lblStatus) lblStatus(texto);
  }
};
// A file that cannot be a description: it writes CaminhoTXT + its name, leaves its outcome
// in the module (STATUS_TXT unless its registry row says otherwise) and sets what a
// description would. It may write its records through descriptions of its own
// (TdmGeraArquivoTxt::escreveArquivo).
using Escritor = std::function<void(TdmGeraArquivoTxt&, const ArgumentosEscritor&)>;
// Runs a writer of its own under the frame's failure rule: any failure becomes the run's
// failure with its cause (a failure the frame already raised passes unchanged); a statement
// cancelled because the program is ending removes the file `nome` and lets the
// cancellation through.
void executaEscritor(TdmGeraArquivoTxt& D, const QString& nome, const Escritor& escritor,
                     const ArgumentosEscritor& argumentos);

// Why a description's field tables (its record and its total records) do not make up its
// record (positions not contiguous from 7, widths not adding up to the record width), or ""
// when they do.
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
// A law's or a decree's number in five digits followed by the fiscal year ("00015" +
// "2024"); the cut to a nine-wide field drops the year's last digit from a longer number.
Fonte numeroComExercicio(const QString& nome);
// An amount of the files: the number rounded to two decimals, thirteen integer digits, the
// decimal comma and two decimals; the sign is dropped. Null is zero.
Fonte valor(const QString& nome);
// The same, with a leading "-" for a negative amount (one integer digit fewer).
Fonte valorComSinal(const QString& nome);
// The signed amount of a value the rows kept in the file (Linha::lembra): a total record's
// sum. Null is zero.
Fonte lembradoComSinal(const QString& nome);
// The four-digit year of the date column; "0000" for an empty date.
Fonte anoDaData(const QString& nome);
// The commitment number of the column in the entity's format (DEVOLVE_NEMPG with the run's
// TipoNEMPG).
Fonte numeroDoEmpenho(const QString& nome);
// The number of the row's record in the file (a sequence that counts the records from 1).
Fonte numeroDoRegistro();
// The accounting product's own six-character code of the resource source in the column
// (devolveFonteDorv): "" for a code of other than eight characters or without one.
Fonte fonteDorv(const QString& nome);
// The run's framing zeros ("000000"), where a record carries them among its fields too.
Fonte zeros();
}  // namespace fonte

// ---- Formatting steps.
namespace passo {
Passo limpaCampoTexto();
Passo retiraQuebraLinha();
Passo soNumeros();
Passo primeiros(int n);
Passo numeroSemPonto(int largura);
Passo completaZerosEsquerda(int largura);
Passo completaZerosDireita(int largura);
// `texto` in place of an empty value (a description that the cleaning left empty).
Passo seVazio(const QString& texto);
}  // namespace passo

// ---- Conditions of rules.
namespace condicao {
// The column's text is empty, without trimming.
Condicao vazio(const QString& nome);
// The column's text, trimmed, fails the module's check digits of a CPF (EvCheckCPF1) or of a
// CNPJ (EvCheckCNPJ1); an empty one passes.
Condicao cpfInvalido(const QString& nome);
Condicao cnpjInvalido(const QString& nome);
}  // namespace condicao

// ---- Files left without a query.
namespace pulo {
// An initial file when "Não Exportar Arquivos Iniciais" is set.
std::function<std::optional<QString>(const TdmGeraArquivoTxt&)> iniciaisNaoExportados(const QString& status);
// Outside January.
std::function<std::optional<QString>(const TdmGeraArquivoTxt&)> foraDeJaneiro(const QString& status);
}  // namespace pulo

// ---- The entity and period filters of the queries.
// The run's entity filter with "TABEMPRESA" replaced by the alias of the table that carries
// the entity ("D", "DESCON").
QString filtroEmpresa(const TdmGeraArquivoTxt& D, const QString& alias);
// The run's entity filter with "TABEMPRESA.EMPRESA" replaced by a column ("A.UG").
QString filtroEmpresaColuna(const TdmGeraArquivoTxt& D, const QString& coluna);
// The run's month, "01" to "12", as the period's first day carries it; made from the number,
// so it can be pasted into a query (a register that compares its own dates' month with it).
QString mesDoPeriodo(const TdmGeraArquivoTxt& D);
// Whether the run's month is January (every register row is sent then).
bool emJaneiro(const TdmGeraArquivoTxt& D);
// prefixo + "(<col> >= <first day> AND <col><= <last day>)" outside January, "" in January.
QString filtroDataInserir(const TdmGeraArquivoTxt& D, const QString& prefixo, const QString& coluna);
// "(<col> >= <first day> AND <col> <= <last day>)": a movement's date in the month.
QString periodo(const TdmGeraArquivoTxt& D, const QString& coluna);

// ---- The order of a file's records.
// " ORDER BY " with `primeiras` (the statement's own keys, as positions or expressions), then
// every position from 1 to `colunas` not among them: the rows in the order of those keys, and
// rows that tie on them in the order of the rest of their columns. So the same books give the
// same file, whatever way the database chose to read them.
QString ordem(int colunas, const QStringList& primeiras = {});

}  // namespace murav::submission
