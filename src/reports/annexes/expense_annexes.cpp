/*
 * Builds the monthly expense annexes TC-05, TC-06, TC-09, TC-10, TC-11 and TC-14. Each
 * TdmDespesaDoMes subclass sets its layout in its constructor, declares measures (sums of budget
 * changes, commitments, liquidations and payments through MedidasDaDespesa, keyed by chosen
 * qrContas fields), and adds fields that qrContas computes from them or names through
 * NomesPorChave. prepara validates the parameters, opens the measures and the name tables, and
 * then gives qrContas its main statement; fecha closes all of them. TC-05 sums its commitments and
 * payments on the client instead, and TC-10 takes everything from its own statement.
 */
#include "reports/annexes/expense_annexes.h"

#include "platform/value/errors.h"
#include "reports/frame/annex_layout.h"

#include <QSet>

#include <optional>

namespace murav::reports {

using namespace report;

namespace {

// The name tables the rows name their codes from, each keyed on exactly the columns before
// its name (NomesPorChave).
const QString kNomesDosPoderes = QStringLiteral("SELECT PODER, NOME FROM TABPODER");
// TABORGAO is keyed on power and organ together, so a row must supply both codes.
const QString kNomesDosOrgaos = QStringLiteral("SELECT PODER, ORGAO, NOME FROM TABORGAO");
const QString kNomesDasUnidades = QStringLiteral("SELECT CODLO, NOME FROM TABUNIDADE");
const QString kNomesDosProjetos = QStringLiteral("SELECT PROJATIV, NOME FROM TABPROJATIV");
const QString kNomesDasCategorias = QStringLiteral("SELECT CATEC, NOME FROM TABCATEC");
const QString kNomesDasAcoes = QStringLiteral("SELECT ACAO, PROJATIV, NOME FROM TABACAO");
// The names of a ficha's power, organ and unit, left-joined: a unit or organ without its
// name still prints its amounts.
const QString kNomesDaUnidade = QStringLiteral(
    "LEFT JOIN TABPODER P ON P.PODER = D.PODER LEFT JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO "
    "LEFT JOIN TABUNIDADE U ON U.CODLO = D.CODLO ");

// The month of a date against the chosen month: before it, in it, up to it.
QString noMes(const QString& coluna, const char* comparacao) {
  // Only the month is compared, and the year plays no part. noMes("E.DATAE", "<=") gives
  // "EXTRACT(MONTH FROM E.DATAE) <= :MES".
  return QStringLiteral("EXTRACT(MONTH FROM %1) %2 :MES").arg(coluna, QString::fromLatin1(comparacao));
}

using Parte = MedidasDaDespesa::Parte;
using Movimentos = MedidasDaDespesa::Movimentos;

// The parts of a measure, by where their rows are: `valor` of the rows `onde` admits (an
// amount of the row's own alias: A a change, E a commitment, S a liquidation) whose ficha
// (D) `daFicha` admits and, for a liquidation, whose commitment (E) `doEmpenho` admits.
Parte alteracao(const QString& onde, const QString& daFicha = {}) {
  // A change's amount is always A.VALOR, with its sign as stored.
  return {Movimentos::Alteracoes, QStringLiteral("A.VALOR"), onde, daFicha};
}
Parte empenho(const QString& valor, const QString& onde, const QString& daFicha = {}) {
  return {Movimentos::Empenhos, valor, onde, daFicha};
}
Parte liquidacao(const QString& valor, const QString& onde, const QString& daFicha = {}, const QString& doEmpenho = {}) {
  return {Movimentos::Liquidacoes, valor, onde, daFicha, doEmpenho};
}

// The payments of a month or up to it (`mes` compares their month with the chosen one) of
// the fichas `daFicha` admits, as the payments view lists them but without reading the
// commitments twice: a commitment without liquidations of its own paid whole on its own row,
// every other payment on its liquidation's. Summed into one measure.
QList<Parte> pagamentos(const QString& daFicha, const char* mes) {
  // A null SUBEM counts as 0 here, so that commitment's own payment is taken. Both parts share one
  // measure, so their amounts add.
  return {empenho(QStringLiteral("E.VAPAG"), QStringLiteral("COALESCE(E.SUBEM, 0) = 0 AND ") + noMes(QStringLiteral("E.DTPAG"), mes),
                  daFicha),
          liquidacao(QStringLiteral("S.VAPAG"), noMes(QStringLiteral("S.DTPAG"), mes), daFicha)};
}

// The unit's names as a group header prints them: power, organ, unit.
void cabecalhoDaUnidade(Band& b, double largura) {
  // Prints power, organ and unit on lines at heights 1, 5 and 9, with 16-wide codes and their
  // names from 18 to the right edge.
  Component p = dataField(QStringLiteral("dbPoder"), QStringLiteral("PODER"));
  b.add(p.withFont(QStringLiteral("Arial"), 8).bold().at(0, 1, 16, 4));
  Component np = dataField(QStringLiteral("dbNomePoder"), QStringLiteral("NOMEPODER"));
  b.add(np.withFont(QStringLiteral("Arial"), 8).bold().at(18, 1, largura - 18, 4));
  Component o = dataField(QStringLiteral("dbOrgao"), QStringLiteral("ORGAO"));
  b.add(o.withFont(QStringLiteral("Arial"), 8).bold().at(0, 5, 16, 4));
  Component no = dataField(QStringLiteral("dbNomeOrgao"), QStringLiteral("NOMEORGAO"));
  b.add(no.withFont(QStringLiteral("Arial"), 8).bold().at(18, 5, largura - 18, 4));
  Component u = dataField(QStringLiteral("dbCodlo"), QStringLiteral("CODLO"));
  b.add(u.withFont(QStringLiteral("Arial"), 8).bold().at(0, 9, 16, 4));
  Component nu = dataField(QStringLiteral("dbNomeUnidade"), QStringLiteral("NOMEUNIDADE"));
  b.add(nu.withFont(QStringLiteral("Arial"), 8).bold().at(18, 9, largura - 18, 4));
}

// A single-line field in 7.5 point Arial, 4 units high.
Component texto(const QString& nome, const QString& campo, double x, double y, double w) {
  Component c = dataField(nome, campo);
  return c.withFont(QStringLiteral("Arial"), 7.5).at(x, y, w, 4);
}

// A name that wraps onto more lines when it is longer than its column.
Component nome(const QString& nome, const QString& campo, double x, double y, double w) {
  // Grows the band downward instead of cutting the name off.
  Component c = memo(nome, campo).growing();
  return c.withFont(QStringLiteral("Arial"), 7.5).at(x, y, w, 4);
}

// ---- TC-05 ------------------------------------------------------------------------

ReportLayout layoutAnexoV() {
  // A4 landscape: a category column and four 36-wide value columns. Each detail prints two lines.
  // The upper line holds the credit, the commitments and the balance; the lower one holds the
  // payments and the reservation, under the second caption of columns 2 to 4.
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-05 - Demonstrativo da Despesa Realizada por Categoria Econômica"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("qrContas"));
  const double w = larguraUtil(l.page);
  const double v = 36;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Categoria")}, 0, w - 4 * v, false},
      {{QString(), QStringLiteral("Total de Créditos")}, w - 4 * v, v, true},
      {{QStringLiteral("Empenhado Mês"), QStringLiteral("Pago Mês")}, w - 3 * v, v, true},
      {{QStringLiteral("Empenhado Ano"), QStringLiteral("Pago Ano")}, w - 2 * v, v, true},
      {{QStringLiteral("Saldo Disponível"), QStringLiteral("Valor Reservado")}, w - v, v, true},
  };
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-05"),
                   QStringLiteral("DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA"), {});
  Group& g = l.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
  // A unit's header, rows and total are kept together on one page.
  g.keepTogether = true;
  Band& gh = g.setHeader(24, QStringLiteral("UnidadeCabecalho"));
  cabecalhoDaUnidade(gh, w);
  // The column captions repeat under each unit's names, starting at height 14 of the 24-high
  // header.
  faixaDeTitulos(gh, 14, cols, w);
  Band& d = l.setDetail(9, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), 0.5, 0.5, 24));
  d.add(nome(QStringLiteral("dbNomeCatec"), QStringLiteral("NOMECATEC"), 25, 0.5, cols[0].largura - 25));
  valoresNaLinha(d, 0.5, cols, 1,
                 {QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"), QStringLiteral("EmpAcu"),
                  QStringLiteral("SaldoDisponivel")});
  valoresNaLinha(d, 4.5, cols, 2, {QStringLiteral("PagosMes"), QStringLiteral("PagosAcu"), QStringLiteral("EmpReserva")});
  Band& gf = g.setFooter(10, QStringLiteral("UnidadeTotal"));
  gf.add(horizontalLine(QStringLiteral("linhaUnidade")).at(0, 0.3, w, 0.2));
  gf.add(rotulo(QStringLiteral("lblTotalUnidade"), QStringLiteral("Total Unidade"), 0.5, 1, 60));
  // Sums restart at each unit; the summary's calls below pass no group, so they total the whole
  // report.
  somasNaLinha(gf, 1, cols, 1,
               {QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"), QStringLiteral("EmpAcu"),
                QStringLiteral("SaldoDisponivel")},
               g.name);
  somasNaLinha(gf, 5, cols, 2, {QStringLiteral("PagosMes"), QStringLiteral("PagosAcu"), QStringLiteral("EmpReserva")},
               g.name);
  Band& s = l.setSummary(44, QStringLiteral("Resumo"));
  // faixaDeTitulos returns the height below the captions it drew, and the general totals start
  // there.
  const double base = faixaDeTitulos(s, 2, cols, w, QStringLiteral("TituloGeral"));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), 0.5, base + 1, 60));
  somasNaLinha(s, base + 1, cols, 1,
               {QStringLiteral("DotacaoAtu"), QStringLiteral("EmpMes"), QStringLiteral("EmpAcu"),
                QStringLiteral("SaldoDisponivel")});
  somasNaLinha(s, base + 5, cols, 2, {QStringLiteral("PagosMes"), QStringLiteral("PagosAcu"), QStringLiteral("EmpReserva")});
  assinaturas(s, base + 20, w);
  rodapeDoAnexo(l);
  return l;
}

// ---- TC-06 ------------------------------------------------------------------------

ReportLayout layoutAnexoVI() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-06 - Balancete da Despesa"), Paper::Letter, Orientation::Portrait,
                                 QStringLiteral("qrContas"));
  const double w = larguraUtil(l.page);
  // The five value columns share what the 28-wide Dotação column leaves: a usable width of 198
  // gives 34 each.
  const double v = (w - 28) / 5;
  QList<Coluna> cols{{{QStringLiteral("Dotação")}, 0, 28, false}};
  const QList<QStringList> titulos{
      {QStringLiteral("Saldo Inicial"), QStringLiteral("Empenhado no Mês"), QStringLiteral("Empenhado no Ano")},
      {QStringLiteral("Suplementações"), QStringLiteral("Liquidado no Mês"), QStringLiteral("Liquidado no Ano")},
      {QStringLiteral("Reduções"), QStringLiteral("Anulado no Mês"), QStringLiteral("Anulado no Ano")},
      {QStringLiteral("Total Créditos"), QStringLiteral("Pago no Mês"), QStringLiteral("Pago no Ano")},
      {QStringLiteral("Saldo Disponível"), QStringLiteral("A Pagar do Mês"), QStringLiteral("A Pagar do Ano")}};
  for (int i = 0; i < 5; ++i) cols.append({titulos[i], 28 + v * i, v, true});
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-06"), QStringLiteral("BALANCETE DA DESPESA"), cols);

  Group& g = l.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
  g.keepTogether = true;
  // The unit group's footer is added later, through l.groups.front().
  cabecalhoDaUnidade(g.setHeader(14, QStringLiteral("UnidadeCabecalho")), w);
  // Adding a group moves the groups: the outer one is reached by position from here on.
  Group& f = l.addGroup(QStringLiteral("grpFuncional"), QStringLiteral("CFPRO"));
  Band& fh = f.setHeader(5, QStringLiteral("FuncionalCabecalho"));
  fh.add(texto(QStringLiteral("dbCfpro"), QStringLiteral("CFPRO"), 0.5, 0.5, 40).bold());
  fh.add(texto(QStringLiteral("dbProjetoAtividade"), QStringLiteral("PROJETOATIVIDADE"), 42, 0.5, w - 42).bold());

  const QStringList linha2{QStringLiteral("DOTAC"), QStringLiteral("SuplePosMes"), QStringLiteral("SupleNegMes"),
                           QStringLiteral("TotalCreditos"), QStringLiteral("SaldoDisponivel")};
  const QStringList linha3{QStringLiteral("EmpMes"), QStringLiteral("LiquidadoMes"), QStringLiteral("EmpAnuMes"),
                           QStringLiteral("PagosMes"), QStringLiteral("RestosPagar")};
  const QStringList linha4{QStringLiteral("EmpAcu"), QStringLiteral("LiquidadoAcu"), QStringLiteral("EmpAnuAcu"),
                           QStringLiteral("PagosAcu"), QStringLiteral("PagtoEfetuar")};
  // The detail is 17 high: the category on the first line, then three value lines at 4.5, 8.5 and
  // 12.5, under the three captions each column carries.
  Band& d = l.setDetail(17, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), 0.5, 0.5, 27));
  d.add(nome(QStringLiteral("dbCategoria"), QStringLiteral("CATEGORIA"), 28.5, 0.5, w - 29));
  d.add(texto(QStringLiteral("dbFicha"), QStringLiteral("FICHA"), 0.5, 4.5, 27));
  valoresNaLinha(d, 4.5, cols, 1, linha2, false);
  valoresNaLinha(d, 8.5, cols, 1, linha3, false);
  valoresNaLinha(d, 12.5, cols, 1, linha4, false);

  // The unit group was added first, so it is at the front.
  Group& unidade = l.groups.front();
  Band& gf = unidade.setFooter(14, QStringLiteral("UnidadeTotal"));
  gf.add(horizontalLine(QStringLiteral("linhaUnidade")).at(0, 0.3, w, 0.2));
  gf.add(rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), 0.5, 1, 27));
  somasNaLinha(gf, 1, cols, 1, linha2, unidade.name);
  somasNaLinha(gf, 5, cols, 1, linha3, unidade.name);
  somasNaLinha(gf, 9, cols, 1, linha4, unidade.name);
  Band& s = l.setSummary(40, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaGeral")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), 0.5, 1, 27));
  somasNaLinha(s, 1, cols, 1, linha2);
  somasNaLinha(s, 5, cols, 1, linha3);
  somasNaLinha(s, 9, cols, 1, linha4);
  assinaturas(s, 24, w);
  rodapeDoAnexo(l);
  return l;
}

// ---- TC-11 ------------------------------------------------------------------------

QList<Coluna> colunasAnexoXI(double w) {
  // Two lines over the captions for the captions of their groups (kTitulosDoAnexoXI).
  QList<Coluna> cols{
      {{QString(), QString(), QString(), QStringLiteral("Função")}, 0, 11, false},
      {{QString(), QString(), QStringLiteral("Programa"), QStringLiteral("Sub-Programa")}, 11, 20, false},
      {{QString(), QString(), QStringLiteral("Projeto/"), QStringLiteral("Atividade")}, 31, 15, false},
      {{QString(), QString(), QStringLiteral("Natureza"), QStringLiteral("da Despesa")}, 46, 19, false},
  };
  // The four code columns take 11 + 20 + 15 + 19 = 65 units, and ten value columns share the rest.
  const double v = (w - 65) / 10;
  const QList<QStringList> titulos{
      {QStringLiteral("Dotação"), QStringLiteral("Inicial")},   {QString(), QStringLiteral("No Mês")},
      {QString(), QStringLiteral("Até o Mês")},                  {QStringLiteral("Dotação"), QStringLiteral("Atualizada")},
      {QString(), QStringLiteral("No Mês")},                     {QString(), QStringLiteral("Até o Mês")},
      {QStringLiteral("Saldo de"), QStringLiteral("Dotação")},  {QString(), QStringLiteral("No Mês")},
      {QString(), QStringLiteral("Até o Mês")},                  {QStringLiteral("Despesas"), QStringLiteral("à Pagar")}};
  // Two blank caption lines are put above each value caption so that every column has four lines;
  // the group captions of kTitulosDoAnexoXI fill the blank ones.
  for (int i = 0; i < 10; ++i) cols.append({QStringList{QString(), QString()} + titulos[i], 65 + v * i, v, true});
  return cols;
}

// The budget's caption over its columns, from the initial to the updated appropriation, and
// under it the captions of the changes, the commitments and the payments, each over its month
// and year-to-date columns.
const QList<TituloDeGrupo> kTitulosDoAnexoXI{{QStringLiteral("O R Ç A M E N T O"), 4, 7, 0},
                                             {QStringLiteral("Alterações"), 5, 6, 1},
                                             {QStringLiteral("Despesa Empenhada"), 8, 9, 1},
                                             {QStringLiteral("Despesa Paga"), 11, 12, 1}};

ReportLayout layoutAnexoXI() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-11 - Demonstrativo da Evolução e Execução Orçamentária"), Paper::Letter, Orientation::Landscape,
                                 QStringLiteral("qrContas"));
  const double w = larguraUtil(l.page);
  const QList<Coluna> cols = colunasAnexoXI(w);
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-11"), QStringLiteral("DEMONSTRATIVO DA EVOLUÇÃO E EXECUÇÃO ORÇAMENTÁRIA"),
                   {});
  const QStringList valores{QStringLiteral("DOTAC"),           QStringLiteral("SupleMes"),
                            QStringLiteral("SuplementacaoAcu"), QStringLiteral("DotacaoAtu"),
                            QStringLiteral("EmpMes"),          QStringLiteral("EmpAcu"),
                            QStringLiteral("SaldoDisponivel"), QStringLiteral("PagosMes"),
                            QStringLiteral("PagosAcu"),        QStringLiteral("RestosPagar")};
  Group& g = l.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
  g.keepTogether = true;
  Band& gh = g.setHeader(37, QStringLiteral("UnidadeCabecalho"));
  // The captions take the header's top line, and the unit's names below are moved down 4 to sit
  // under them.
  gh.add(rotulo(QStringLiteral("lblUnidadeOrc"), QStringLiteral("Unidade Orçamentária"), 20, 0.5, 80));
  gh.add(rotulo(QStringLiteral("lblCodigo"), QStringLiteral("Código"), 0.5, 0.5, 18));
  // A loose band lets cabecalhoDaUnidade be reused; its components are copied into gh with the
  // offset.
  Band unidade;
  cabecalhoDaUnidade(unidade, w);
  for (Component c : unidade.components) {
    c.rect.top += 4;
    gh.add(c);
  }
  faixaDeTitulos(gh, 19, cols, w, QStringLiteral("Titulo"), kTitulosDoAnexoXI);
  Band& d = l.setDetail(4.5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbFuncao"), QStringLiteral("FUNCAO"), 0.5, 0.3, 10));
  d.add(texto(QStringLiteral("dbPrograma"), QStringLiteral("PROGRAMA"), 11.5, 0.3, 19));
  d.add(texto(QStringLiteral("dbProjativ"), QStringLiteral("PROJATIV"), 31.5, 0.3, 14));
  d.add(texto(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), 46.5, 0.3, 18));
  // Values start at column 4, the first value column, in the order of valores.
  valoresNaLinha(d, 0.3, cols, 4, valores, false);
  // Every component of the detail, codes and values alike, prints at 6.5 point; the footer does
  // the same below.
  for (Component& c : d.components) c.font.size = 6.5;
  Band& gf = g.setFooter(6, QStringLiteral("UnidadeTotal"));
  gf.add(horizontalLine(QStringLiteral("linhaUnidade")).at(0, 0.3, w, 0.2));
  gf.add(rotulo(QStringLiteral("lblTotais"), QStringLiteral("TOTAIS"), 0.5, 1, 40));
  somasNaLinha(gf, 1, cols, 4, valores, g.name);
  for (Component& c : gf.components) c.font.size = 6.5;
  Band& s = l.setSummary(56, QStringLiteral("Resumo"));
  const double base = faixaDeTitulos(s, 2, cols, w, QStringLiteral("TituloGeral"), kTitulosDoAnexoXI);
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), 0.5, base + 1, 40));
  somasNaLinha(s, base + 1, cols, 4, valores);
  for (Component& c : s.components) {
    // Only the computed sums shrink in the summary, so its captions and titles keep their size.
    if (c.kind == ComponentKind::Calc) c.font.size = 6.5;
  }
  localDataEAssinaturas(s, base + 20, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

// Each annex reads a chosen month (Referencia::Mes), passed to its statements as MES through
// parametros().
TdmDespesaDoMes::TdmDespesaDoMes(QString formulario)
    : TdmRelatorio(std::move(formulario), Referencia::Mes), qrContas(*Conexao(), QStringLiteral("qrContas")) {}

// Replaces somas_ with a new MedidasDaDespesa, which drops any measure declared before. Subclasses
// call it first, and then declare their measures. campos_ are the qrContas fields those measures
// are matched by.
void TdmDespesaDoMes::somaPor(QStringList chave, QStringList campos, QString fichas) {
  somas_ = MedidasDaDespesa(std::move(chave), std::move(fichas));
  campos_ = std::move(campos);
}

void TdmDespesaDoMes::adicionaMedida(const QString& nome, QList<MedidasDaDespesa::Parte> partes) {
  somas_.adiciona(adicionaMedidaDoModulo(nome, campos_), std::move(partes));
}

// Each measure sits in its own heap object, so the reference returned here (TC-05 keeps it in
// medidasDoModulo_) stays valid when medidas_ grows.
MedidaRelatorio& TdmDespesaDoMes::adicionaMedidaDoModulo(const QString& nome, const QStringList& chaves) {
  medidas_.push_back(std::make_unique<MedidaRelatorio>(nome, QString()));
  qrContas.busca(nome, *medidas_.back(), chaves);
  return *medidas_.back();
}

void TdmDespesaDoMes::adicionaAlteracoes(const QString& daFicha) {
  // The four measures are additions before the month, reductions before it, additions in it and
  // reductions in it. Take changes of +100 and −40 in March, +30 in May, and month 5: they give
  // 100, −40, 30, and nothing for SupleNegMes. Reductions keep their minus sign.
  const QList<std::tuple<const char*, const char*, const char*>> alteracoes{
      {"SuplePosAnt", ">", "<"}, {"SupleNegAnt", "<", "<"}, {"SuplePosMes", ">", "="}, {"SupleNegMes", "<", "="}};
  for (const auto& [nome, sinal, mes] : alteracoes)
    adicionaMedida(QString::fromLatin1(nome),
                   {alteracao(QStringLiteral("A.VALOR %1 0 AND ").arg(QString::fromLatin1(sinal)) + noMes("A.DTLAN", mes),
                              daFicha)});
}

void TdmDespesaDoMes::adicionaPagamentos() {
  // A ficha with a null EXTRA does not pass this comparison.
  const QString pagaveis = QStringLiteral("D.EXTRA = 'N'");
  for (const auto& [sufixo, mes] : {std::pair{"Mes", "="}, std::pair{"Acu", "<="}}) {
    // E.SUBEM = 0 leaves out commitments whose SUBEM is null.
    adicionaMedida(QStringLiteral("EmpPag") + QString::fromLatin1(sufixo),
                   {empenho(QStringLiteral("E.VAPAG"), "E.SUBEM = 0 AND " + noMes("E.DTPAG", mes), pagaveis)});
    adicionaMedida(QStringLiteral("SubPag") + QString::fromLatin1(sufixo),
                   {liquidacao(QStringLiteral("S.VAPAG"), noMes("S.DTPAG", mes), pagaveis)});
  }
}

void TdmDespesaDoMes::calculaDotacaoEPagos() {
  // The reductions are stored negative, so plain addition nets them. DOTAC 1000 with changes 100,
  // −40 and 30 gives 1090.
  qrContas.calcula(QStringLiteral("DotacaoAtu"), [](const ConsultaRelatorio& r) {
    return Value(d(r, u"DOTAC") + d(r, u"SuplePosAnt") + d(r, u"SupleNegAnt") + d(r, u"SuplePosMes") + d(r, u"SupleNegMes"));
  });
  // Suplementacao is the month's net change; PagosMes and PagosAcu add the commitments' own
  // payments to those of their liquidations.
  qrContas.calcula(QStringLiteral("Suplementacao"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"SuplePosMes") + d(r, u"SupleNegMes")); });
  qrContas.calcula(QStringLiteral("PagosMes"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"EmpPagMes") + d(r, u"SubPagMes")); });
  qrContas.calcula(QStringLiteral("PagosAcu"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"EmpPagAcu") + d(r, u"SubPagAcu")); });
}

void TdmDespesaDoMes::nomeia(const QString& campo, const QString& sql, const QStringList& chaves) {
  nomes_.push_back(std::make_unique<NomesPorChave>(sql));
  // The lambda keeps a reference to the heap NomesPorChave, which nomes_ keeps at a fixed address,
  // and a copy of the key fields. It looks each row's name up by those fields' values, in order.
  qrContas.calcula(campo, [&nomes = *nomes_.back(), chaves](const ConsultaRelatorio& r) {
    QList<Value> chave;
    for (const QString& c : chaves) chave << r.value(c);
    return nomes.nome(chave);
  });
}

void TdmDespesaDoMes::nomeiaAUnidade() {
  nomeia(QStringLiteral("NOMEPODER"), kNomesDosPoderes, {QStringLiteral("PODER")});
  // The rows' ORGAO is power and organ concatenated, so the raw organ code comes from CODORGAO.
  nomeia(QStringLiteral("NOMEORGAO"), kNomesDosOrgaos,
         {QStringLiteral("PODER"), QStringLiteral("CODORGAO")});
  nomeia(QStringLiteral("NOMEUNIDADE"), kNomesDasUnidades, {QStringLiteral("CODLO")});
}

// A linear search by name; an unknown name throws instead of returning a measure.
const MedidaRelatorio& TdmDespesaDoMes::medida(const QString& nome) const {
  for (const auto& m : medidas_) {
    if (m->nome() == nome) return *m;
  }
  throw Error(QStringLiteral("Medida desconhecida: %1").arg(nome));
}

QList<std::pair<QString, Value>> TdmDespesaDoMes::parametros() const {
  // Months outside 1 to 12 stop the report before any statement opens.
  if (FormTag < 1 || FormTag > 12) throw Error(QStringLiteral("Mês de referência inválido: %1.").arg(FormTag));
  return {{QStringLiteral("MES"), FormTag}};
}

void TdmDespesaDoMes::prepara(const EmpresaRelatorio&) {
  // parametros() runs first, so an invalid month throws before anything is opened.
  const QList<std::pair<QString, Value>> p = parametros();
  somas_.abre(*Conexao(), p);
  for (const auto& n : nomes_) n->abre(*Conexao());
  // The main statement is set only after the measures and name tables are open, and it receives
  // the same parameters.
  qrContas.setSql(sqlPrincipal());
  for (const auto& [nome, valor] : p) qrContas.setParamSeHouver(nome, valor);
}

// Closes the main query, every measure and every name table, in that order.
void TdmDespesaDoMes::fecha() {
  qrContas.fecha();
  for (const auto& m : medidas_) m->fecha();
  for (const auto& n : nomes_) n->fecha();
}

// ---- TC-05 ----

TdmAnexo_V::TdmAnexo_V() : TdmDespesaDoMes(QStringLiteral("FrmAnexo_V")) {
  relatorio.setLayout(layoutAnexoV());
  // Every measure meets the rows by the ficha's unit and category, as the rows are grouped.
  const QStringList chaves{QStringLiteral("CODLO"), QStringLiteral("CATEC")};
  // Both measure keys and row fields are the unit and the category, so a measure's sum lands on
  // the row of its group.
  somaPor({QStringLiteral("D.CODLO"), QStringLiteral("D.CATEC")}, chaves);
  // The rows leave extra-budget fichas out; so do their changes, which would otherwise land
  // on a row of the same unit and category.
  adicionaAlteracoes(QStringLiteral("COALESCE(D.EXTRA, 'N') <> 'S'"));
  // Entry m must name the measure of Medida value m: soma() fills somas by the enum, and the sums
  // reach medidasDoModulo_[m].
  static const char* const kNomes[kMedidas] = {"EmpMes",    "EmpAcu",    "EmpReserva", "EmpPagMes",
                                               "EmpPagAcu", "SubPagMes", "SubPagAcu"};
  // These seven measures get no parts in somas_; somaEmpenhosEPagamentos fills them on each
  // prepara.
  for (int m = 0; m < kMedidas; ++m) medidasDoModulo_[m] = &adicionaMedidaDoModulo(QString::fromLatin1(kNomes[m]), chaves);

  calculaDotacaoEPagos();
  // SaldoDisponivel is the updated credit less the year's commitments: 1090 − 400 = 690.
  qrContas.calcula(QStringLiteral("SaldoDisponivel"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"DotacaoAtu") - d(r, u"EmpAcu")); });
  // RestosPagar is the year's commitments less both kinds of payment up to the month: 400 − 150 −
  // 50 = 200.
  qrContas.calcula(QStringLiteral("RestosPagar"), [](const ConsultaRelatorio& r) {
    return Value(d(r, u"EmpAcu") - d(r, u"EmpPagAcu") - d(r, u"SubPagAcu"));
  });
  relatorio.setDataSource(QStringLiteral("qrContas"), qrContas);
}

void TdmAnexo_V::prepara(const EmpresaRelatorio& empresa) {
  // The base prepara opens the other measures and the main statement first, and the client sums
  // follow.
  TdmDespesaDoMes::prepara(empresa);
  somaEmpenhosEPagamentos();
}

// The commitments (every one, of any date: the liquidations of the month may be of older
// ones) and the liquidations are each read once, alone, and summed on the client into the
// unit and category of their ficha; the engine never looks a ficha or a commitment up per
// row, which cost most of the annex. What is kept is one entry per ficha, per commitment
// whose liquidations may count and per commitment of the year up to the month; nothing per
// liquidation. Each measure is what the engine's SUM gave: null for a unit and category where
// no row of it has an amount, and otherwise the sum of its rows' amounts.
// - EmpMes, EmpAcu: the month's and the year's commitments (amount not 0) of budget fichas,
//   reservations ('RD') left out, and so is every commitment whose number a reservation
//   carries, whatever the reservation's date or ficha.
// - EmpReserva: the year's reservations up to the month (amount not 0), budget fichas.
// - EmpPagMes, EmpPagAcu: commitments paid whole on their own row (SUBEM 0, not null) of
//   fichas marked 'N', by their payment's month.
// - SubPagMes, SubPagAcu: the liquidations' payments of those fichas, by their own month.
void TdmAnexo_V::somaEmpenhosEPagamentos() {
  const QList<std::pair<QString, Value>> p = parametros();
  // parametros() just checked that FormTag is between 1 and 12.
  const int mes = FormTag;
  db::Connection& conexao = *Conexao();
  // The engine tests the texts and takes the months (a null date has month 0), as the
  // grouped statements did; the client only adds.
  const auto sim = [](const Value& v) { return v.asInteger() == 1; };
  // A null month becomes 0, which falls outside every 1..mes test below.
  const auto mesDe = [](const Value& mes) { return mes.isNull() ? 0 : int(mes.asInteger()); };

  // Each ficha's row and whether its commitments count (a budget ficha: EXTRA other than
  // 'S', or none) and its payments (EXTRA 'N').
  struct Ficha {
    // The index in linhas and somas of the ficha's unit and category.
    int linha;
    bool orcamentaria;
    bool pagamentos;
  };
  QHash<qint64, Ficha> fichas;
  QList<QStringList> linhas;  // unit and category
  // Maps the joined key from chaveDe to its index in linhas.
  QHash<QString, int> daLinha;
  leLinhas(conexao, QStringLiteral("qrFichas"),
           QStringLiteral("SELECT D.FICHA, D.CODLO, D.CATEC, CASE WHEN COALESCE(D.EXTRA, 'N') <> 'S' THEN 1 END, "
                          "CASE WHEN D.EXTRA = 'N' THEN 1 END FROM DESDIS D"),
           p, [&](const db::Query& q) {
             // Fichas 10 and 11 of (01, 3.1) and ficha 12 of (02, 3.3) give linhas [(01, 3.1),
             // (02, 3.3)], with 10 and 11 on 0 and 12 on 1. Fichas of any EXTRA get a line; their
             // flags decide what they add.
             const QStringList chave{q.field(1).asString(), q.field(2).asString()};
             auto l = daLinha.find(MedidaRelatorio::chaveDe(chave));
             if (l == daLinha.end()) {
               l = daLinha.insert(MedidaRelatorio::chaveDe(chave), int(linhas.size()));
               linhas.append(chave);
             }
             fichas.insert(q.field(0).asInteger(), {*l, sim(q.field(3)), sim(q.field(4))});
           });

  // nullopt stands for a null SUM; a measure only gets a value once an amount adds to it.
  std::vector<std::array<std::optional<Decimal>, kMedidas>> somas(linhas.size());
  const auto soma = [&somas](int linha, Medida m, const Value& valor) {
    // As the engine's SUM: a null amount is passed over, so a measure all of whose amounts
    // are null stays null.
    if (valor.isNull()) return;
    std::optional<Decimal>& s = somas[linha][m];
    s = s.value_or(Decimal()) + valor.asDecimal();
  };

  // Whether a reservation carries a commitment's number is known once every commitment is
  // read: the year's commitments up to the month wait for it.
  struct Empenho {
    int linha;
    std::optional<qint64> numero;
    Value valor;
    bool doMes;
  };
  std::vector<Empenho> empenhos;
  QSet<qint64> reservados;
  QHash<qint64, int> linhaDoEmpenho;  // of the commitments whose liquidations' payments count
  leLinhas(conexao, QStringLiteral("qrEmpenhos"),
           QStringLiteral("SELECT E.PKEMP, E.FICHA, E.NEMPG, CASE WHEN E.TPEM = 'RD' THEN 1 END, "
                          "EXTRACT(MONTH FROM E.DATAE), E.VADEM, CASE WHEN E.SUBEM = 0 THEN 1 END, E.VAPAG, "
                          "EXTRACT(MONTH FROM E.DTPAG) FROM DESPES E"),
           p, [&](const db::Query& q) {
             const bool reserva = sim(q.field(3));
             const Value numero = q.field(2);
             // A reservation's number is taken before the ficha is looked up, so it counts
             // whatever its ficha, month or amount.
             if (reserva && !numero.isNull()) reservados.insert(numero.asInteger());
             const auto f = fichas.constFind(q.field(1).asInteger());
             // A commitment whose ficha is not in DESDIS adds nothing else.
             if (f == fichas.cend()) return;
             // All commitments of fichas marked 'N' are kept, of any date, since the month's
             // liquidation payments may belong to older commitments.
             if (f->pagamentos) linhaDoEmpenho.insert(q.field(0).asInteger(), f->linha);
             const Value valor = q.field(5);
             const int emitido = mesDe(q.field(4));
             // Only commitments of budget fichas with a nonzero amount, dated in the year's months
             // 1 to mes, count as commitments or reservations.
             if (f->orcamentaria && emitido >= 1 && emitido <= mes && !valor.isNull() && !valor.asDecimal().isZero()) {
               // Reservations add at once; other commitments wait until every reservation number
               // is known.
               if (reserva)
                 soma(f->linha, EmpReserva, valor);
               else
                 empenhos.push_back({f->linha, numero.isNull() ? std::nullopt : std::optional(numero.asInteger()), valor,
                                     emitido == mes});
             }
             const int pago = mesDe(q.field(8));
             // This holds only for SUBEM equal to 0, since the engine's CASE gives null for a null
             // SUBEM. A null VAPAG adds nothing through soma.
             if (f->pagamentos && sim(q.field(6)) && pago >= 1 && pago <= mes) {
               soma(f->linha, EmpPagAcu, q.field(7));
               if (pago == mes) soma(f->linha, EmpPagMes, q.field(7));
             }
           });
  for (const Empenho& e : empenhos) {
    // Commitment 55 of 200 in the month is dropped from EmpAcu and EmpMes when any reservation
    // also carries number 55.
    if (e.numero && reservados.contains(*e.numero)) continue;
    soma(e.linha, EmpAcu, e.valor);
    if (e.doMes) soma(e.linha, EmpMes, e.valor);
  }

  // The engine already keeps only payments of months up to MES; a null DTPAG passes no comparison.
  leLinhas(conexao, QStringLiteral("qrSubempenhos"),
           QStringLiteral("SELECT S.PKEMP, S.VAPAG, EXTRACT(MONTH FROM S.DTPAG) FROM DESSUB S "
                          "WHERE EXTRACT(MONTH FROM S.DTPAG) <= :MES"),
           p,
           [&](const db::Query& q) {
             const auto e = linhaDoEmpenho.constFind(q.field(0).asInteger());
             // Liquidations of commitments not kept above, or of fichas not marked 'N', add
             // nothing.
             if (e == linhaDoEmpenho.cend()) return;
             soma(*e, SubPagAcu, q.field(1));
             if (mesDe(q.field(2)) == mes) soma(*e, SubPagMes, q.field(1));
           });

  // The measures are closed, as fecha() does, before this run's sums go in.
  for (MedidaRelatorio* m : medidasDoModulo_) m->fecha();
  // Only lines with a value are accumulated, so a unit and category without amounts stays null, as
  // the engine's SUM would leave it.
  for (qsizetype l = 0; l < linhas.size(); ++l)
    for (int m = 0; m < kMedidas; ++m)
      if (somas[l][m]) medidasDoModulo_[m]->acumula(linhas[l], *somas[l][m]);
}

QString TdmAnexo_V::sqlPrincipal() const {
  // Rows are one per unit and category, and DOTAC is summed over their fichas. Extra-budget fichas
  // are left out, as in the client sums. ORGAO is the power and organ concatenated.
  return QStringLiteral(
      "SELECT D.CODLO, D.PODER, P.NOME NOMEPODER, D.PODER || D.ORGAO ORGAO, O.NOME NOMEORGAO, U.NOME NOMEUNIDADE, "
      "D.CATEC, C.NOME NOMECATEC, SUM(D.DOTAC) DOTAC FROM DESDIS D ") + kNomesDaUnidade + QStringLiteral(
      "LEFT JOIN TABCATEC C ON C.CATEC = D.CATEC "
      "WHERE COALESCE(D.EXTRA, 'N') <> 'S' "
      "GROUP BY D.CODLO, D.PODER, P.NOME, D.PODER || D.ORGAO, O.NOME, U.NOME, D.CATEC, C.NOME ORDER BY D.CODLO, D.CATEC");
}

// ---- TC-06 ----

TdmAnexo_VI::TdmAnexo_VI() : TdmDespesaDoMes(QStringLiteral("FrmAnexo_VI")) {
  relatorio.setLayout(layoutAnexoVI());
  nomeiaAUnidade();
  nomeia(QStringLiteral("PROJETOATIVIDADE"), kNomesDosProjetos,
         {QStringLiteral("PROJATIV")});
  nomeia(QStringLiteral("CATEGORIA"), kNomesDasCategorias, {QStringLiteral("CATEC")});
  // Every measure of TC-06 is keyed per ficha, to match the row per ficha of sqlPrincipal.
  somaPor({QStringLiteral("D.FICHA")}, {QStringLiteral("FICHA")});
  const QString empenhado = QStringLiteral("E.VADEM");
  adicionaAlteracoes();
  // Positive amounts are commitments and negative amounts are annulments, each for the month and
  // up to it.
  adicionaMedida(QStringLiteral("EmpMes"), {empenho(empenhado, "E.VADEM > 0 AND " + noMes("E.DATAE", "="))});
  adicionaMedida(QStringLiteral("EmpAcu"), {empenho(empenhado, "E.VADEM > 0 AND " + noMes("E.DATAE", "<="))});
  adicionaMedida(QStringLiteral("EmpAnuMes"), {empenho(empenhado, "E.VADEM < 0 AND " + noMes("E.DATAE", "="))});
  adicionaMedida(QStringLiteral("EmpAnuAcu"), {empenho(empenhado, "E.VADEM < 0 AND " + noMes("E.DATAE", "<="))});
  adicionaPagamentos();
  // A commitment liquidated whole carries its liquidation date on its own row.
  adicionaMedida(QStringLiteral("EmpLiqMes"), {empenho(empenhado, noMes("E.DTLIQ", "="))});
  adicionaMedida(QStringLiteral("EmpLiqAcu"), {empenho(empenhado, noMes("E.DTLIQ", "<="))});
  // A commitment liquidated whole has its liquidation on its own row.
  const QString semLiquidacaoPropria = QStringLiteral("E.DTLIQ IS NULL");
  // Liquidations count only when their commitment has no DTLIQ, so one liquidation is never
  // counted both on the commitment and on its own rows.
  adicionaMedida(QStringLiteral("SubLiqMes"),
                 {liquidacao(QStringLiteral("S.VADEM"), noMes("S.DATAE", "="), {}, semLiquidacaoPropria)});
  adicionaMedida(QStringLiteral("SubLiqAcu"),
                 {liquidacao(QStringLiteral("S.VADEM"), noMes("S.DATAE", "<="), {}, semLiquidacaoPropria)});

  calculaDotacaoEPagos();
  // TotalCreditos repeats the updated credit.
  qrContas.calcula(QStringLiteral("TotalCreditos"), [](const ConsultaRelatorio& r) { return Value(d(r, u"DotacaoAtu")); });
  qrContas.calcula(QStringLiteral("SaldoDisponivel"), [](const ConsultaRelatorio& r) {
    // Annulments are stored negative, so they cut the commitments. DotacaoAtu 1090 with EmpAcu 500
    // and EmpAnuAcu −50 gives 1090 − 450 = 640.
    return Value(d(r, u"DotacaoAtu") - (d(r, u"EmpAcu") + d(r, u"EmpAnuAcu")));
  });
  qrContas.calcula(QStringLiteral("LiquidadoMes"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"EmpLiqMes") + d(r, u"SubLiqMes")); });
  qrContas.calcula(QStringLiteral("LiquidadoAcu"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"EmpLiqAcu") + d(r, u"SubLiqAcu")); });
  // Nothing is left to pay of a month whose liquidation is zero or less.
  qrContas.calcula(QStringLiteral("RestosPagar"), [](const ConsultaRelatorio& r) {
    const Decimal liquidado = d(r, u"LiquidadoMes");
    // LiquidadoMes 300, EmpPagMes 100 and SubPagMes 50 give 150; a LiquidadoMes of 0 or less gives
    // 0.
    return Value(liquidado > Decimal() ? liquidado - d(r, u"EmpPagMes") - d(r, u"SubPagMes") : Decimal());
  });
  // Annulments reduce what is left to pay whatever sign they are stored with.
  qrContas.calcula(QStringLiteral("PagtoEfetuar"), [](const ConsultaRelatorio& r) {
    const Decimal anulado = d(r, u"EmpAnuAcu");
    // EmpAcu 500 gives 450 with annulments of −50 and with annulments of 50 alike, before the
    // payments are taken off.
    const Decimal resto = anulado > Decimal() ? d(r, u"EmpAcu") - anulado : d(r, u"EmpAcu") + anulado;
    return Value(resto - d(r, u"EmpPagAcu") - d(r, u"SubPagAcu"));
  });
  relatorio.setDataSource(QStringLiteral("qrContas"), qrContas);
}

QString TdmAnexo_VI::sqlPrincipal() const {
  // One row per ficha that has both a functional code and a category, ordered by unit and then
  // functional code, as the layout's groups nest.
  return QStringLiteral(
      "SELECT D.CODLO, D.PODER, D.PODER || D.ORGAO ORGAO, D.ORGAO CODORGAO, D.UNIDADE, D.FUNCAO, D.PROJATIV, "
      "D.FICHA, D.CFPRO, D.SUBFUNCAO, D.PROGRAMA, D.CATEC, CAST(D.DOTAC AS NUMERIC(14,2)) DOTAC FROM DESDIS D "
      "WHERE D.CFPRO IS NOT NULL AND D.CATEC IS NOT NULL ORDER BY D.CODLO, D.CFPRO, D.CATEC, D.FICHA");
}

// ---- TC-11 ----

TdmAnexo_XI::TdmAnexo_XI() : TdmDespesaDoMes(QStringLiteral("FrmAnexo_XI")) {
  relatorio.setLayout(layoutAnexoXI());
  nomeiaAUnidade();
  somaPor({QStringLiteral("D.FICHA")}, {QStringLiteral("FICHA")});
  // SupleAnt and SupleMes net additions and reductions together, before the month and in it.
  adicionaMedida(QStringLiteral("SupleAnt"), {alteracao(noMes("A.DTLAN", "<"))});
  adicionaMedida(QStringLiteral("SupleMes"), {alteracao(noMes("A.DTLAN", "="))});
  adicionaMedida(QStringLiteral("EmpMes"), {empenho(QStringLiteral("E.VADEM"), noMes("E.DATAE", "="))});
  adicionaMedida(QStringLiteral("EmpAcu"), {empenho(QStringLiteral("E.VADEM"), noMes("E.DATAE", "<="))});
  // A null EXTRA fails this comparison, so those fichas' payments are left out.
  const QString orcamentarias = QStringLiteral("D.EXTRA <> 'S'");
  adicionaMedida(QStringLiteral("PagosMes"), pagamentos(orcamentarias, "="));
  adicionaMedida(QStringLiteral("PagosAcu"), pagamentos(orcamentarias, "<="));
  // DOTAC 1000, SupleAnt 60 and SupleMes 30 give 1090.
  qrContas.calcula(QStringLiteral("DotacaoAtu"), [](const ConsultaRelatorio& r) {
    return Value(d(r, u"DOTAC") + d(r, u"SupleAnt") + d(r, u"SupleMes"));
  });
  qrContas.calcula(QStringLiteral("SuplementacaoAcu"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"SupleAnt") + d(r, u"SupleMes")); });
  qrContas.calcula(QStringLiteral("SaldoDisponivel"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"DotacaoAtu") - d(r, u"EmpAcu")); });
  // RestosPagar is the year's commitments less all payments up to the month.
  qrContas.calcula(QStringLiteral("RestosPagar"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"EmpAcu") - d(r, u"PagosAcu")); });
  relatorio.setDataSource(QStringLiteral("qrContas"), qrContas);
}

QString TdmAnexo_XI::sqlPrincipal() const {
  // Only fichas with a functional code appear, one per row.
  return QStringLiteral(
      "SELECT D.PODER, D.PODER || D.ORGAO ORGAO, D.ORGAO CODORGAO, D.CODLO, D.FUNCAO, D.PROJATIV, D.FICHA, D.CFPRO, "
      "D.SUBFUNCAO, D.PROGRAMA, D.CATEC, D.DOTAC FROM DESDIS D "
      "WHERE D.CFPRO IS NOT NULL ORDER BY D.CODLO, D.CFPRO, D.CATEC, D.FICHA");
}

}  // namespace murav::reports

// ---- TC-09, TC-10 and TC-14 ------------------------------------------------------------

namespace murav::reports {

using namespace report;

namespace {

// These are the value fields of columns 2 to 6, in order: budget, extra-budget, their total,
// realized and the difference.
const QStringList kValoresIX{QStringLiteral("Orcamentario"), QStringLiteral("Extraorcamentario"),
                             QStringLiteral("Total"), QStringLiteral("Realizada"), QStringLiteral("Diferenca")};

// A group's header: its code and its name in bold.
void cabecalhoDoGrupo(Band& b, const QString& campoCodigo, const QString& campoNome, double largura) {
  // The field name gives each component a name of its own, so the four group headers do not clash.
  b.add(texto(QStringLiteral("db") + campoCodigo + QStringLiteral("Grupo"), campoCodigo, 0.5, 0.5, 34).bold());
  b.add(texto(QStringLiteral("db") + campoNome + QStringLiteral("Grupo"), campoNome, 36, 0.5, largura - 36).bold());
}

// A group's footer: its caption and the five sums, reset by the group.
void rodapeDoGrupo(Band& b, const QString& nome, const QString& legenda, const QList<Coluna>& cols, const QString& grupo) {
  // The caption spans from 36 to the end of the title column.
  b.add(rotulo(nome, legenda, 36, 0.5, cols[1].largura + cols[0].largura - 36));
  // Each of these sums restarts with the group whose name is passed.
  somasNaLinha(b, 0.5, cols, 2, kValoresIX, grupo);
}

// Four nested groups: power, organ, unit and functional code. They must follow the order of
// sqlPrincipal. The organ level has a header only.
ReportLayout layoutAnexoIX() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-09 - Comparativo da Despesa Autorizada com a Realizada"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("cdsAnalitico"));
  const double w = larguraUtil(l.page);
  const double v = 34;
  const QList<Coluna> cols{
      {{QString(), QString(), QStringLiteral("Código")}, 0, 34, false},
      {{QString(), QString(), QStringLiteral("Título")}, 34, w - 34 - 5 * v, false},
      {{QString(), QStringLiteral("Orçamentário e"), QStringLiteral("Suplementares")}, w - 5 * v, v, true},
      {{QString(), QStringLiteral("Especiais e"), QStringLiteral("Extraorçamentário")}, w - 4 * v, v, true},
      {{QString(), QString(), QStringLiteral("Total")}, w - 3 * v, v, true},
      {{QString(), QString(), QStringLiteral("Realizada")}, w - 2 * v, v, true},
      {{QString(), QString(), QStringLiteral("Diferença")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-09"),
                             QStringLiteral("COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA"), cols);
  // "Autorizada" spans the first two value columns, above their captions.
  h.add(rotulo(QStringLiteral("lblAutorizada"), QStringLiteral("Autorizada"), w - 5 * v, 33.5, 2 * v).alignCenter());

  // Adding a group moves the groups: each is set up before the next is added.
  {
    Group& g = l.addGroup(QStringLiteral("grpOrg"), QStringLiteral("ORG"));
    g.reprintHeader = false;
    cabecalhoDoGrupo(g.setHeader(5, QStringLiteral("OrgCabecalho")), QStringLiteral("ORG"), QStringLiteral("ORGAO"), w);
    rodapeDoGrupo(g.setFooter(6, QStringLiteral("OrgTotal")), QStringLiteral("lblTotalOrgao"),
                  QStringLiteral("Total Orgão"), cols, g.name);
  }
  {
    Group& g = l.addGroup(QStringLiteral("grpUnid"), QStringLiteral("UNID"));
    cabecalhoDoGrupo(g.setHeader(5, QStringLiteral("UnidCabecalho")), QStringLiteral("UNID"), QStringLiteral("UNIDADE"), w);
  }
  {
    Group& g = l.addGroup(QStringLiteral("grpCodlo"), QStringLiteral("CODLO"));
    cabecalhoDoGrupo(g.setHeader(5, QStringLiteral("CodloCabecalho")), QStringLiteral("CODLO"), QStringLiteral("LOCAL"), w);
    rodapeDoGrupo(g.setFooter(6, QStringLiteral("CodloTotal")), QStringLiteral("lblTotalLocal"),
                  QStringLiteral("Total Local"), cols, g.name);
  }
  {
    Group& g = l.addGroup(QStringLiteral("grpCfpro"), QStringLiteral("CFPRO"));
    cabecalhoDoGrupo(g.setHeader(5, QStringLiteral("CfproCabecalho")), QStringLiteral("CFPRO"),
                     QStringLiteral("TituloFuncional"), w);
    rodapeDoGrupo(g.setFooter(6, QStringLiteral("CfproTotal")), QStringLiteral("lblTotalFuncional"),
                  QStringLiteral("Total Funcional (Projeto/Atividade)"), cols, g.name);
  }
  Band& d = l.setDetail(4.5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), 0.5, 0.3, 33));
  d.add(nome(QStringLiteral("dbCategoria"), QStringLiteral("CATEGORIA"), 36, 0.3, cols[1].largura - 3));
  valoresNaLinha(d, 0.3, cols, 2, kValoresIX);
  Band& s = l.setSummary(36, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaGeral")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalOrcamentario"), QStringLiteral("Total Orçamentário"), 36, 1, 60));
  // This line totals every row of the report.
  somasNaLinha(s, 1, cols, 2, kValoresIX);
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

ReportLayout layoutAnexoX() {
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-10 - Suplementações e Reduções Orçamentárias"), Paper::Letter, Orientation::Portrait,
                                 QStringLiteral("qrRelatorio"));
  const double w = larguraUtil(l.page);
  const double v = 30;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral("Ficha")}, 0, 14, false},
      {{QString(), QStringLiteral("Categoria")}, 14, w - 14 - 4 * v, false},
      {{QString(), QStringLiteral("No Período")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("No Ano")}, w - 3 * v, v, true},
      {{QString(), QStringLiteral("No Período")}, w - 2 * v, v, true},
      {{QString(), QStringLiteral("No Ano")}, w - v, v, true},
  };
  cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-10"), QStringLiteral("SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS"), {});
  const QStringList valores{QStringLiteral("SUPLEPOSPER"), QStringLiteral("SUPLEPOSATU"), QStringLiteral("SUPLENEGPER"),
                            QStringLiteral("SUPLENEGATU")};
  Group& g = l.addGroup(QStringLiteral("grpUnidade"), QStringLiteral("CODLO"));
  g.keepTogether = true;
  Band& gh = g.setHeader(24, QStringLiteral("UnidadeCabecalho"));
  cabecalhoDaUnidade(gh, w);
  faixaDeTitulos(gh, 14, cols, w);
  // The two captions sit over the additions' pair and the reductions' pair of columns.
  gh.add(rotulo(QStringLiteral("lblSuplementacoes"), QStringLiteral("----------------- Suplementações ---------------"),
                w - 4 * v, 14.5, 2 * v)
             .alignCenter());
  gh.add(rotulo(QStringLiteral("lblReducoes"), QStringLiteral("----------------- Reduções ---------------"), w - 2 * v,
                14.5, 2 * v)
             .alignCenter());
  Band& d = l.setDetail(4.5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbFicha"), QStringLiteral("FICHA"), 0.5, 0.3, 13));
  d.add(texto(QStringLiteral("dbCatec"), QStringLiteral("CATEC"), 14.5, 0.3, 20));
  d.add(nome(QStringLiteral("dbCategoria"), QStringLiteral("CATEGORIA"), 35, 0.3, cols[1].largura - 22));
  // The values are drawn one by one, so each can carry the ",0.00" format.
  for (int i = 0; i < valores.size(); ++i) {
    const Coluna& c = cols[2 + i];
    d.add(texto(QStringLiteral("db") + valores[i], valores[i], c.esquerda + 0.5, 0.3, c.largura - 1)
              .withFormat(QStringLiteral(",0.00"))
              .alignRight());
  }
  Band& gf = g.setFooter(6, QStringLiteral("UnidadeTotal"));
  gf.add(rotulo(QStringLiteral("lblTotal"), QStringLiteral("Total "), 14.5, 0.5, 40));
  // The unit's totals restart per unit and use the same format.
  somasNaLinha(gf, 0.5, cols, 2, valores, g.name, QStringLiteral(",0.00"));
  Band& s = l.setSummary(36, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaGeral")).at(0, 0.3, w, 0.2));
  s.add(rotulo(QStringLiteral("lblTotalGeral"), QStringLiteral("TOTAL GERAL"), 14.5, 1, 40));
  somasNaLinha(s, 1, cols, 2, valores, {}, QStringLiteral(",0.00"));
  assinaturas(s, 20, w);
  rodapeDoAnexo(l);
  return l;
}

ReportLayout layoutAnexoXIV() {
  // No groups: one line per organ, with the report's totals in the summary.
  ReportLayout l = layoutDoAnexo(QStringLiteral("relatorio"), QStringLiteral("Anexo TC-14 - Quadro Demonstrativo da Despesa com Pessoal"), Paper::A4, Orientation::Landscape,
                                 QStringLiteral("QrDesDis"));
  const double w = larguraUtil(l.page);
  const double v = 40;
  const QList<Coluna> cols{
      {{QString(), QStringLiteral(" O R G Ã O")}, 0, w - 4 * v, false},
      {{QString(), QStringLiteral("NO MÊS")}, w - 4 * v, v, true},
      {{QString(), QStringLiteral("ATÉ O MÊS")}, w - 3 * v, v, true},
      {{QString(), QStringLiteral("NO MÊS")}, w - 2 * v, v, true},
      {{QString(), QStringLiteral("ATÉ O MÊS")}, w - v, v, true},
  };
  Band& h = cabecalhoDoAnexo(l, QStringLiteral("ANEXO TC-14"),
                             QStringLiteral("QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL"), cols);
  h.add(rotulo(QStringLiteral("lblEmpenhado"), QStringLiteral("EMPENHADO / CONTABILIZADO"), w - 4 * v, 33.5, 2 * v)
            .alignCenter());
  h.add(rotulo(QStringLiteral("lblPago"), QStringLiteral("P A G O"), w - 2 * v, 33.5, 2 * v).alignCenter());
  const QStringList valores{QStringLiteral("EMP_NO_MES"), QStringLiteral("EMP_ATE_MES"), QStringLiteral("PAG_NO_MES"),
                            QStringLiteral("PAG_ATE_MES")};
  Band& d = l.setDetail(5, QStringLiteral("Detalhe"));
  d.add(texto(QStringLiteral("dbOrgao"), QStringLiteral("ORGAO"), 0.5, 0.5, 14));
  d.add(nome(QStringLiteral("dbNome"), QStringLiteral("NOME"), 16, 0.5, cols[0].largura - 16));
  valoresNaLinha(d, 0.5, cols, 1, valores);
  Band& s = l.setSummary(36, QStringLiteral("Resumo"));
  s.add(horizontalLine(QStringLiteral("linhaGeral")).at(0, 0.3, w, 0.2));
  somasNaLinha(s, 1, cols, 1, valores);
  localDataEAssinaturas(s, 18, w);
  rodapeDoAnexo(l);
  return l;
}

}  // namespace

// ---- TC-09 ----

TdmAnexo_IX::TdmAnexo_IX() : TdmDespesaDoMes(QStringLiteral("FrmAnexo_IX")) {
  relatorio.setLayout(layoutAnexoIX());
  // The rows name their codes on the client: the name tables are small, and joining them to
  // every ficha in the engine cost more than reading the fichas themselves.
  nomeia(QStringLiteral("ORGAO"), kNomesDosPoderes, {QStringLiteral("ORG")});
  nomeia(QStringLiteral("UNIDADE"), kNomesDosOrgaos,
         {QStringLiteral("ORG"), QStringLiteral("CODORGAO")});
  // Names are matched on the row's codes: ORG for the power, ORG with CODORGAO for the organ,
  // CODLO for the unit.
  nomeia(QStringLiteral("LOCAL"), kNomesDasUnidades, {QStringLiteral("CODLO")});
  nomeia(QStringLiteral("PROJATIV"), kNomesDosProjetos,
         {QStringLiteral("CODPROJATIV")});
  nomeia(QStringLiteral("CATEGORIA"), kNomesDasCategorias, {QStringLiteral("CATEC")});
  nomeia(QStringLiteral("ACAO"), kNomesDasAcoes,
         {QStringLiteral("CODACAO"), QStringLiteral("CODPROJATIV")});
  somaPor({QStringLiteral("D.FICHA")}, {QStringLiteral("FICHA")});
  // Compares the full date with the end of the period, not the month.
  adicionaMedida(QStringLiteral("Realizada"), {empenho(QStringLiteral("E.VADEM"), QStringLiteral("E.DATAE <= :DATA"))});
  // A ficha with an initial appropriation changes its budget; one without, its special and
  // extra-budget credits.
  const QString orcamento = QStringLiteral("D.DOTAC <> 0");
  const QString extra = QStringLiteral("D.DOTAC = 0");
  // Each addition or reduction goes to exactly one of the two columns, chosen by whether the
  // ficha's DOTAC is zero.
  adicionaMedida(QStringLiteral("OrcaMais"), {alteracao(QStringLiteral("A.VALOR > 0 AND A.DTLAN <= :DATA"), orcamento)});
  adicionaMedida(QStringLiteral("OrcaMenos"), {alteracao(QStringLiteral("A.VALOR < 0 AND A.DTLAN <= :DATA"), orcamento)});
  adicionaMedida(QStringLiteral("ExtraMais"), {alteracao(QStringLiteral("A.VALOR > 0 AND A.DTLAN <= :DATA"), extra)});
  adicionaMedida(QStringLiteral("ExtraMenos"), {alteracao(QStringLiteral("A.VALOR < 0 AND A.DTLAN <= :DATA"), extra)});
  // DOTAC 1000 with OrcaMais 200 and OrcaMenos −50 gives 1150. A ficha with DOTAC 0 fills
  // Extraorcamentario instead.
  qrContas.calcula(QStringLiteral("Orcamentario"), [](const ConsultaRelatorio& r) {
    return Value(d(r, u"DOTAC") + d(r, u"OrcaMais") + d(r, u"OrcaMenos"));
  });
  qrContas.calcula(QStringLiteral("Extraorcamentario"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"ExtraMais") + d(r, u"ExtraMenos")); });
  qrContas.calcula(QStringLiteral("Total"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"Orcamentario") + d(r, u"Extraorcamentario")); });
  // Diferenca is the authorized total less the commitments up to the date.
  qrContas.calcula(QStringLiteral("Diferenca"),
                   [](const ConsultaRelatorio& r) { return Value(d(r, u"Total") - d(r, u"Realizada")); });
  // The functional group is titled by its action when the code names one.
  qrContas.calcula(QStringLiteral("TituloFuncional"), [](const ConsultaRelatorio& r) {
    const QString cfpro = r.value(u"CFPRO").asString();
    // The title takes the four characters from position 17 onward. Anything other than "0000",
    // including a shorter text, picks the action's name.
    return cfpro.mid(17, 4) != QStringLiteral("0000") ? r.value(u"ACAO") : r.value(u"PROJATIV");
  });
  relatorio.setDataSource(QStringLiteral("cdsAnalitico"), qrContas);
}

QList<std::pair<QString, Value>> TdmAnexo_IX::parametros() const {
  // TC-09 passes only DATA, the period's end date, and no MES.
  return {{QStringLiteral("DATA"), dataDoPeriodo(DTAFIM)}};
}

QString TdmAnexo_IX::sqlPrincipal() const {
  // The order follows the four groups of the layout, then category and ficha.
  return QStringLiteral(
      "SELECT D.PODER ORG, D.PODER || D.ORGAO UNID, D.ORGAO CODORGAO, D.CODLO, D.CFPRO, D.PROJATIV CODPROJATIV, "
      "D.CATEC, D.FICHA, D.DOTAC, D.ACAO CODACAO FROM DESDIS D "
      "WHERE (D.CFPRO IS NOT NULL OR D.CFPRO <> '') ORDER BY D.PODER, D.PODER || D.ORGAO, D.CODLO, D.CFPRO, D.CATEC, D.FICHA");
}

// ---- TC-10 ----

TdmAnexo_X::TdmAnexo_X() : TdmDespesaDoMes(QStringLiteral("FrmAnexo_X")) {
  relatorio.setLayout(layoutAnexoX());
  // TC-10 declares no measures; every column comes from sqlPrincipal.
  relatorio.setDataSource(QStringLiteral("qrRelatorio"), qrContas);
}

QString TdmAnexo_X::sqlPrincipal() const {
  // Each ficha's changes up to the month are read once and summed per column, before the
  // ficha and its names are looked up (once per ficha, not once per change): those of the
  // month and those of the year, additions and reductions apart. A column none of whose
  // changes qualify stays null (blank). Reductions print as positive amounts; the inner
  // joins leave out a ficha of an unknown category, unit, organ or power.
  const auto soma = [](const char* sinal, const char* doMes, const char* fator) {
    // soma("<", doMes, " * -1") gives "SUM(CASE WHEN VALOR < 0 AND EXTRACT(MONTH FROM DTLAN) =
    // :MES THEN VALOR END) * -1", so a −40 reduction in the month prints 40.
    return QStringLiteral("SUM(CASE WHEN VALOR %1 0%2 THEN VALOR END)%3")
        .arg(QString::fromLatin1(sinal), QString::fromLatin1(doMes), QString::fromLatin1(fator));
  };
  const char* doMes = " AND EXTRACT(MONTH FROM DTLAN) = :MES";
  // The inner query first sums each ficha's changes of months up to MES, and only then is the
  // ficha joined to its names.
  return QStringLiteral(
             "SELECT D.PODER, P.NOME NOMEPODER, D.PODER || D.ORGAO ORGAO, O.NOME NOMEORGAO, D.CODLO, U.NOME NOMEUNIDADE, "
             "D.FICHA, D.CATEC, C.NOME CATEGORIA, A.SUPLEPOSPER, A.SUPLENEGPER, A.SUPLEPOSATU, A.SUPLENEGATU "
             "FROM (SELECT FICHA, %1 SUPLEPOSPER, %2 SUPLENEGPER, %3 SUPLEPOSATU, %4 SUPLENEGATU FROM DESALD "
             "WHERE EXTRACT(MONTH FROM DTLAN) <= :MES GROUP BY FICHA) A "
             "INNER JOIN DESDIS D ON D.FICHA = A.FICHA INNER JOIN TABPODER P ON P.PODER = D.PODER "
             "INNER JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO INNER JOIN TABUNIDADE U ON U.CODLO = D.CODLO "
             "INNER JOIN TABCATEC C ON C.CATEC = D.CATEC ORDER BY D.CODLO, D.FICHA")
      .arg(soma(">", doMes, ""), soma("<", doMes, " * -1"), soma(">", "", ""), soma("<", "", " * -1"));
}

// ---- TC-14 ----

TdmAnexo_XIV::TdmAnexo_XIV() : TdmDespesaDoMes(QStringLiteral("frmAnexo_XIV")) {
  relatorio.setLayout(layoutAnexoXIV());
  // Personnel has a fraction of the fichas: only theirs are followed to their commitments.
  somaPor({QStringLiteral("D.PODER || D.ORGAO")}, {QStringLiteral("ORGAO")}, QStringLiteral("D.CATEC LIKE '3.1%'"));
  adicionaMedida(QStringLiteral("EMP_NO_MES"), {empenho(QStringLiteral("E.VADEM"), noMes("E.DATAE", "="))});
  adicionaMedida(QStringLiteral("EMP_ATE_MES"), {empenho(QStringLiteral("E.VADEM"), noMes("E.DATAE", "<="))});
  // The payments carry no ficha condition of their own, beyond the "3.1" fichas already chosen.
  adicionaMedida(QStringLiteral("PAG_NO_MES"), pagamentos({}, "="));
  adicionaMedida(QStringLiteral("PAG_ATE_MES"), pagamentos({}, "<="));
  relatorio.setDataSource(QStringLiteral("QrDesDis"), qrContas);
}

QString TdmAnexo_XIV::sqlPrincipal() const {
  // One row per organ with at least one ficha in "3.1"; an organ without a name still prints.
  return QStringLiteral(
      "SELECT DISTINCT D.PODER || D.ORGAO ORGAO, O.NOME FROM DESDIS D "
      "LEFT JOIN TABORGAO O ON O.PODER = D.PODER AND O.ORGAO = D.ORGAO WHERE D.CATEC LIKE '3.1%' ORDER BY 1");
}

}  // namespace murav::reports
