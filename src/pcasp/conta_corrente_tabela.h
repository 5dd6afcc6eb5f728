#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <limits>
#include <optional>
#include <span>

// The current-account column lists are data: one table per state, each row a class with
// its answer per mode, written in the notation the court's layouts are read in.
//
// A cell is one of:
//   - a list of items joined by commas, for a text mode: a bare column name (UG) stands for
//     CONDIA_TCE.UG; `isf` for the financial-surplus indicator (the journal's, falling back
//     to the chart's); a name the table defines (E1, FONGRUPO*, F) for its text; a text in
//     double quotes as written. An item may end with AS and an alias, and pieces joined by
//     + make one item ("REPLACE((" + F + "),'.','')").
//   - for mode "A", the bare names of the columns ('' is an empty name);
//   - "=A": the "A" names as items; "=A*": the same with the table's substitutions
//     (ISF always becomes `isf` AS ISF); "=S" (or "=TCES"): the items of that mode;
//     "=S-": those items without their trailing aliases;
//   - "" : the empty text, an answer; "-": the mode is not answered for that class.
namespace murav::pcasp::cc {

// The fiscal years a row, a name or a substitution holds for.
struct Anos {
  int de = std::numeric_limits<int>::min();
  int ate = std::numeric_limits<int>::max();
  constexpr bool sempre() const {
    return de == std::numeric_limits<int>::min() && ate == std::numeric_limits<int>::max();
  }
  constexpr bool contem(int ano) const { return de <= ano && ano <= ate; }
};
constexpr Anos ateAno(int ano) { return {std::numeric_limits<int>::min(), ano}; }
constexpr Anos desdeAno(int ano) { return {ano, std::numeric_limits<int>::max()}; }
constexpr Anos entreAnos(int de, int ate) { return {de, ate}; }

// What a table reads of the engine: the fiscal year (converted only when a row needs it,
// once per question) and state MG's resource-source expression.
class Leitor {
 public:
  Leitor(QString exercicio, QString filtroFonte) : exercicio_(std::move(exercicio)), filtroFonte_(std::move(filtroFonte)) {}
  // The fiscal year as a number; a text that is not one fails with the conversion error,
  // in the message form the state's layout was read with.
  int ano();
  const QString& exercicio() const { return exercicio_; }
  const QString& filtroFonte() const { return filtroFonte_; }

  bool mensagemTipada = false;  // "'%s' is not a valid integer value for %s type"
  bool semAno = false;          // while finding out whether an answer depends on the year

 private:
  QString exercicio_;
  QString filtroFonte_;
  std::optional<int> ano_;
};

// When a table reads the fiscal year: on every question; when the class has rows for
// several years, whatever the mode; or only when the mode's answer differs between them.
enum class LeituraAno { Sempre, PorClasse, PorModo };

struct Linha {
  int classe;
  std::array<const char16_t*, 5> valores;  // one per mode of the table, in its order
  Anos anos{};
};

// A name the cells use for a longer item, or for a text computed from the engine.
struct Nome {
  const char16_t* nome;
  const char16_t* item = nullptr;
  Anos anos{};
  QString (*calcula)(Leitor&) = nullptr;
};

// What "=A*" writes for a run of "A" names ("" leaves them out).
struct Substituicao {
  const char16_t* nomes;
  const char16_t* item;
  Anos anos{};
};

// A class (and its modes; null: every mode) whose year is read with the typed message.
struct AnoTipado {
  int classe;
  const char16_t* modos = nullptr;
};

struct Tabela {
  std::array<const char16_t*, 5> modos;
  std::span<const Linha> linhas;
  LeituraAno leitura = LeituraAno::PorClasse;
  std::span<const Nome> nomes = {};
  std::span<const Substituicao> substituicoes = {};
  std::span<const AnoTipado> tipados = {};
};

// Whether the table has a row for the class, in any year.
bool conhece(const Tabela& tabela, int classe);

// The table's answer for the class and the mode: a QStringList for "A", a QString for a
// text mode, an invalid QVariant when the table does not answer (the caller's result then
// stays as it was).
QVariant responde(const Tabela& tabela, int classe, const QString& modo, Leitor& leitor);

// The items of a select or grouping text, split where a comma stands outside parentheses
// and quotes, each trimmed.
QStringList itensDoTexto(QStringView texto);

// The answer for the state whose chart standard applies (`ufPlano`): its table, or for a
// state without one the court unit, the account and the financial-surplus indicator.
QVariant camposContaCorrente(const QString& ufPlano, int classe, const QString& modo, Leitor& leitor);

// The per-state tables and the states' own rules around them.
QVariant contaCorrenteMG(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteAC(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteAM(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteBA(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteMT(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteSPGO(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrentePA(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteRO(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrentePB(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrentePE(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrentePI(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrentePR(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteRR(int classe, const QString& modo, Leitor& leitor);
QVariant contaCorrenteSE(int classe, const QString& modo, Leitor& leitor);

}  // namespace murav::pcasp::cc
