#pragma once

#include "reports/frame/report_module.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <variant>

// What the monthly annex chooser decides without a window: the month and the period, their
// validation, the entity items, and what a click on a row asks for. The screen shows it.
namespace murav::reports {

// One row of the chooser's list.
struct LinhaAnexo {
  QString anexo;
  QString demonstrativo;
  bool precisaMes = false;
  // The wait notice shown while the report is prepared (empty: the row shows none).
  QString espera;
};

// The 30 rows, in the order the list shows them.
const QList<LinhaAnexo>& linhasDosAnexos();

// Rows the click treats apart.
enum LinhaEspecial { kLinhaBimestre = 2, kLinhaMesDoFim = 8, kLinhaContasBancarias = 14, kLinhaSeparador = 21,
                     kLinhaPeriodoDigitado = 29 };
// The extra-budget revenue's row, printed through its options form.
constexpr int kLinhaReceitaExtra = 16;
// The covering letter's row, printed through its form.
constexpr int kLinhaOficio = 17;
// The bank statement's row, printed through its own screen.
constexpr int kLinhaExtrato = 20;
// The row that asks for the entities with the entity filter before it prints.
constexpr int kLinhaTiposDeCredito = 28;

// An item of the entity list: its kind and code are kept beside its text, so an entity code
// of any length is never mistaken for a court unit.
struct ItemEntidade {
  enum Tipo { Consolidado, Entidade, Separador, UnidadeGestora };
  QString texto;
  Tipo tipo = Consolidado;
  qint64 codigo = 0;
};

// "00 - CONSOLIDADO", one item per entity, the separator, one item per court unit code (the
// name of its first entity); entities without a court unit code give no unit item.
QList<ItemEntidade> itensDeEntidade();

// Where the screen puts the focus after a message.
enum class Foco { Nenhum, Mes, Inicio, Fim, Entidade };

// "dd/mm/yyyy" as typed; the null date when the text is not such a date.
QDate dataDigitada(const QString& texto);
// Whether an edit holds nothing but blanks and separators.
bool semData(const QString& texto);
// A date as the edits show it, "dd/mm/yyyy".
QString textoDigitado(const QDate& data);

// The period check of the edits: valid, or the message that says why not.
struct Validacao {
  bool valido = true;
  QString mensagem;
};
Validacao ValidaPeriodoAnexo(const QString& inicio, const QString& fim);

// What the click on a row asks the screen to print.
struct PedidoAnexo {
  int linha = -1;
  QString DTAINICIO;
  QString DTAFIM;
  QString mes;
  int FormTag = 0;
  // The entity of the bank-account detail: codes joined by "," and the name it prints.
  QString empresa;
  QString nomeEmpresa;
  // The entity condition of the types-of-credits annex (condicaoAdicional()); empty: all.
  QString filtroEntidade;
};

// A click that stops with a message.
struct Parada {
  QString mensagem;
  Foco foco = Foco::Nenhum;
};

// A click that needs only the screen: show the entity list, or nothing more.
struct SoTela {};

using ResultadoClique = std::variant<Parada, SoTela, PedidoAnexo>;

class EscolhaAnexos {
 public:
  // `exercicio`: the fiscal year; `itens`: the entity list.
  EscolhaAnexos(int exercicio, QList<ItemEntidade> itens, QString nomeConsolidado);

  const QList<ItemEntidade>& itens() const { return itens_; }

  // The month chosen (0: none): the start becomes its first day; then as leaving the start.
  std::optional<Parada> escolheMes(int mes);
  // Leaving the start date: the end becomes the last day of the chosen month (or of the
  // start's month) in the fiscal year; then the period is checked.
  std::optional<Parada> saiDoInicio();
  std::optional<Parada> saiDoFim();

  // A click on a row: the stops in their order, the period strings, the entity, the row's
  // values. The row gets its mark from marcaProduzido() once its report printed.
  ResultadoClique clique(int linha);
  void marcaProduzido(int linha) { produzidos_.insert(linha); }
  bool produzido(int linha) const { return produzidos_.count(linha) > 0; }

  int mes = 0;
  QString inicio;  // the edits' texts, "dd/mm/yyyy"
  QString fim;
  int entidade = 0;  // index into itens()
  bool seletorVisivel = false;
  QString DTAINICIODIG;
  QString DTAFIMDIG;
  // The period the last click worked out, "dd.mm.yyyy"; empty until then.
  QString DataInicialAnexo;
  QString DataFinalAnexo;

 private:
  int exercicio_;
  QList<ItemEntidade> itens_;
  QString nomeConsolidado_;
  std::set<int> produzidos_;
};

// The module that prints a row's report, given what the click asks; null for a row whose
// report this version does not print yet. (The first row's module is printed through its
// options form, which chooses its way.)
std::unique_ptr<TdmRelatorio> criaModuloAnexo(const PedidoAnexo& pedido);

// The message of a row whose report this version does not print.
QString mensagemNaoDisponivel(int linha);

}  // namespace murav::reports
