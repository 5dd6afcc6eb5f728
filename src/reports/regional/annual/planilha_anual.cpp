/*
 * Runs one annual workbook from start to end. geraPlanilhaAnual clears the stop request and wraps
 * escrevePlanilhaAnual, which checks the path and both dates, lets the PlanilhaAnual read its fact
 * statements into memory, opens its main statement and writes one sheet row per result row through
 * LinhaAnual. FatosPorChave is the per-key store a workbook fills in guardaFato and reads back
 * while its rows are written. The workbook is saved only after the last row, so a stop, a
 * cancelled statement or a raised error before then never reaches save.
 */
#include "reports/regional/annual/planilha_anual.h"

#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/paths.h"
#include "platform/value/errors.h"
#include "platform/workbook/new_workbook.h"

namespace murav::reports::regional {

namespace {

const workbook::CellStyle kInteiro{false, QStringLiteral("0")};
// Rows between progress calls: the screen hears of rows 500, 1000, 1500 and so on.
constexpr int kAvisoACada = 500;

}  // namespace

// Every writer fills the current cell and moves one column right, so a cell map must make exactly
// one call per column, in column order, for the cells to line up under the header.
void LinhaAnual::texto(const QString& texto) { planilha_.setText(linha_, coluna_++, texto); }

void LinhaAnual::data(const QDate& data) { planilha_.setDate(linha_, coluna_++, data); }

// Null becomes a zero Decimal, which then goes through the Decimal overload below.
void LinhaAnual::valor(const Value& valor) { this->valor(valor.isNull() ? Decimal() : valor.asDecimal()); }

void LinhaAnual::valor(const Decimal& valor) {
  // The amount as the person saw it: cents, rounded half away from zero.
  planilha_.setNumber(linha_, coluna_++, valor.scale() > 2 ? valor.rescaled(2) : valor);
}

void LinhaAnual::valor(double valor) { planilha_.setNumber(linha_, coluna_++, valor); }

void LinhaAnual::inteiro(const Value& valor) {
  // The empty text still takes the column, so the cells after it keep their places.
  if (valor.isNull()) planilha_.setText(linha_, coluna_++, QString());
  else planilha_.setNumber(linha_, coluna_++, double(valor.asInteger()), kInteiro);
}

// Binds, by name and case-insensitively, only DTINI and DTFIM; other parameters are left for an
// override to bind, and a statement naming neither gets nothing from here.
void PlanilhaAnual::parametros(db::Query& consulta, const QDate& inicio, const QDate& fim) const {
  for (const QString& nome : consulta.paramNames()) {
    if (nome.compare(u"DTINI", Qt::CaseInsensitive) == 0) consulta.setParam(nome, Value(inicio));
    else if (nome.compare(u"DTFIM", Qt::CaseInsensitive) == 0) consulta.setParam(nome, Value(fim));
  }
}

QString PlanilhaAnual::legendaCarregando() const { return legendaCarregandoPadrao(); }

QList<int> PlanilhaAnual::posicoes(const db::Query& consulta, const char* const* nomes, int quantos) {
  QList<int> r;
  // One index per name, in the order given, so the caller finds column i of its map at r[i].
  for (int i = 0; i < quantos; ++i) r << consulta.fieldIndex(QString::fromLatin1(nomes[i]));
  return r;
}

std::pair<qint64, qint64> FatosPorChave::chave(const db::Query& linha) const {
  // With a single key column the sub-number is 0, the same value fato(chave, coluna) looks up.
  return {linha.field(0).asInteger(), colunasDaChave_ > 1 ? linha.field(1).asInteger() : 0};
}

QList<Value> FatosPorChave::fatos(const db::Query& linha) const {
  QList<Value> r;
  // The facts are the columns after the key: with a two-column key, field 2 is fact 0.
  const int colunas = int(linha.fields().size());
  for (int c = colunasDaChave_; c < colunas; ++c) {
    const Value v = linha.field(c);
    // Only non-null histories are cut; a null history stays null.
    r << (historicos_ && !v.isNull() ? Value(historicoAnual(v)) : v);
  }
  return r;
}

// A fact's key is a commitment (and sub-number): a row without one belongs to none, as a
// sub-select's equality on the key never matched it.
bool FatosPorChave::semChave(const db::Query& linha) const {
  return linha.field(0).isNull() || (colunasDaChave_ > 1 && linha.field(1).isNull());
}

void FatosPorChave::guarda(const db::Query& linha) {
  if (semChave(linha)) return;
  const auto k = chave(linha);
  // The first row of a key wins; later rows of the same key are dropped.
  if (!linhas_.contains(k)) linhas_.insert(k, fatos(linha));
}

Value FatosPorChave::fato(qint64 chave, qint64 subchave, int coluna) const {
  const auto it = linhas_.constFind({chave, subchave});
  // QList::value gives a default Value for a column past the row's end, just as a missing key
  // does.
  return it == linhas_.cend() ? Value() : it->value(coluna);
}

QString historicoAnual(const Value& historico) { return historico.asString().left(255); }

QString legendaCarregandoPadrao() { return QStringLiteral("Carregando Dados...\n Pode demorar."); }
QString legendaGerando() { return QStringLiteral("Gerando Planilha..."); }

// Spaces around the text are ignored; anything else that does not match a two-digit day, two-digit
// month and four-digit year gives an invalid date.
QDate dataDigitada(const QString& texto) { return QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy")); }

namespace {

// The run stopped at the program's stop request.
struct Parada {};

}  // namespace

static ResultadoAnual escrevePlanilhaAnual(db::Connection& conexao, PlanilhaAnual& planilha,
                                           const QString& caminho, const QString& dataInicial,
                                           const QString& dataFinal, AcompanhamentoAnual* acompanhamento) {
  ResultadoAnual r;
  // The checks run in the order the fields appear on screen and stop at the first failure: its
  // message shows and the result names the field, with nothing queried.
  if (caminho.trimmed().isEmpty()) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Caminho do Arquivo não Informado ou Inválido."),
                  MessageIcon::Warning);
    r.invalido = CampoAnual::Caminho;
    return r;
  }
  if (const QString problema = files::pathProblem(caminho.trimmed()); !problema.isEmpty()) {
    person().show(QStringLiteral("Atenção"), problema, MessageIcon::Warning);
    r.invalido = CampoAnual::Caminho;
    return r;
  }
  const QDate inicio = dataDigitada(dataInicial);
  if (!inicio.isValid()) {
    person().show(QStringLiteral("Erro"), QStringLiteral("Data Inicial Inválida!"), MessageIcon::Error);
    r.invalido = CampoAnual::DataInicial;
    return r;
  }
  const QDate fim = dataDigitada(dataFinal);
  if (!fim.isValid()) {
    person().show(QStringLiteral("Erro"), QStringLiteral("Data Final Inválida!"), MessageIcon::Error);
    r.invalido = CampoAnual::DataFinal;
    return r;
  }

  if (acompanhamento) acompanhamento->legenda(planilha.legendaCarregando());
  // The previous run's facts go before the new ones are read, so a key absent now cannot keep an
  // old value.
  planilha.esqueceFatos();
  const QStringList fatos = planilha.sqlFatos();
  for (int f = 0; f < fatos.size(); ++f) {
    db::Query fato(conexao, QStringLiteral("FATO"));
    fato.setSql(fatos[f]);
    planilha.parametros(fato, inicio, fim);
    // The statement's index f tells the workbook which kind of fact the row belongs to.
    for (fato.open(); !fato.eof(); fato.next()) planilha.guardaFato(f, fato);
    // Checked once per fact statement, after all its rows are read.
    if (program::stopRequested()) throw Parada{};
  }
  db::Query consulta(conexao, QStringLiteral("QSITUACAO"));
  consulta.setSql(planilha.sql());
  planilha.parametros(consulta, inicio, fim);
  consulta.open();
  // Column positions are looked up once, on the open statement, before any row is written.
  planilha.localiza(consulta);
  if (acompanhamento) acompanhamento->legenda(legendaGerando());

  // The first sheet of a new workbook, as the Portuguese spreadsheet program names it.
  workbook::NewWorkbook livro(workbook::xlsxPath(caminho.trimmed()), QStringLiteral("Plan1"));
  const QList<ColunaAnual>& colunas = planilha.colunas();
  // Sheet columns and rows are 1-based: column c of the map is sheet column c + 1, and the header
  // is sheet row 1.
  for (int c = 0; c < colunas.size(); ++c) livro.setColumnWidth(c + 1, colunas[c].largura);
  const workbook::CellStyle negrito{true, {}};
  for (int c = 0; c < colunas.size(); ++c) livro.setText(1, c + 1, QString::fromUtf8(colunas[c].titulo), negrito);
  for (; !consulta.eof(); consulta.next()) {
    // Data rows start under the header: the first row written is sheet row 2, while r.linhas is
    // still 0.
    LinhaAnual linha(livro, r.linhas + 2);
    // Facts for this row's key are completed before its cells are written, so escreve can read
    // them.
    planilha.completaFatos(conexao, consulta);
    planilha.escreve(consulta, linha);
    ++r.linhas;
    if (acompanhamento && r.linhas % kAvisoACada == 0) acompanhamento->linhas(r.linhas);
    // A stop between rows ends the run by throwing, which skips save.
    if (program::stopRequested()) throw Parada{};
  }
  consulta.close();
  livro.save();
  r.arquivo = livro.path();
  if (acompanhamento) acompanhamento->gravada();
  person().show(QStringLiteral("Atenção"), QStringLiteral("Arquivo Criado com Sucesso:\n\n") + r.arquivo,
                MessageIcon::Information);
  return r;
}

ResultadoAnual geraPlanilhaAnual(db::Connection& conexao, PlanilhaAnual& planilha, const QString& caminho,
                                 const QString& dataInicial, const QString& dataFinal,
                                 AcompanhamentoAnual* acompanhamento) {
  // A stop request left over from an earlier run would otherwise end this one at its first check.
  program::clearStopRequest();
  try {
    return escrevePlanilhaAnual(conexao, planilha, caminho, dataInicial, dataFinal, acompanhamento);
  } catch (const DatabaseError& e) {
    // A statement cancelled because the program is ending.
    if (!db::isCancellation(e)) throw;
  } catch (const Parada&) {
  }
  // Reached only after a cancelled statement or a stop: the result carries no file and no rows.
  ResultadoAnual r;
  r.cancelada = true;
  // When the program is ending nobody is there to read it.
  if (!program::interrupted())
    person().show(QStringLiteral("Atenção"), program::kOperacaoCancelada, MessageIcon::Information);
  return r;
}

}  // namespace murav::reports::regional
