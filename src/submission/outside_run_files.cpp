#include "submission/outside_run_files.h"

#include "core/database/main_data_module.h"
#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "platform/db/transaction_guard.h"
#include "platform/files/file_writing.h"
#include "platform/files/paths.h"
#include "platform/text/cp1252.h"
#include "platform/text/formats.h"
#include "platform/value/errors.h"
#include "submission/gera_arquivo_txt.h"

#include <QCoreApplication>
#include <QDir>

#include <optional>

namespace murav::submission {

namespace {

// An amount of zero as the amount fields write it.
Fonte valorZero() {
  static const QString zero = ValorSemPonto(QStringLiteral("0,00"), 16);
  return fonte::constante(zero);
}

// Whether the month chosen is the year's closing ("13"), which takes the year-end figures.
bool encerramento(const TdmGeraArquivoTxt& D) { return D.camposValidacao.MesSagres.left(2) == QLatin1String("13"); }

// The flag of a balance's side: "1" credit, "0" debit, from the sign of the amount or, for
// zero, from the account's normal side or its code.
Fonte natureza(const QString& valor) {
  return [valor](const Linha& l) { return NaturezaSaldo(l.texto(u"D_C"), l.texto(u"BALCO"), l.valor(valor).asDecimal()); };
}

// ---- The month balances of the court's chart ------------------------------------------

const QString kDeContasContabeis = QStringLiteral(
    " FROM CONPLA_TCE_MES A INNER JOIN CONPLA_TCE B ON A.BALCO = B.BALCO INNER JOIN TABEMPRESA C ON C.EMPRESA = A.UG");

// One of the closing figures of the accounts that take entries, per court unit: `coluna` is
// the figure summed over the months `meses`, the other three are zero.
QString figuraDeEncerramento(const TdmGeraArquivoTxt& D, const QString& coluna, const QString& meses) {
  QString colunas;
  for (const char* c : {"SALDO_INICIAL", "CREDI", "DEBIT", "SALDO_FINAL"}) {
    const QString nome = QString::fromLatin1(c);
    colunas += nome == coluna ? QStringLiteral(", SUM(A.") + nome + QStringLiteral(") AS ") + nome
                              : QStringLiteral(", 0.00 AS ") + nome;
  }
  return QStringLiteral("SELECT C.CODAUDESP, A.BALCO, B.D_C, B.TITCO") + colunas + kDeContasContabeis +
         QStringLiteral(" WHERE A.MES ") + meses + QStringLiteral(" AND (B.ESCRITURACAO = 'S') ") +
         filtroEmpresaColuna(D, QStringLiteral("A.UG")) + QStringLiteral(" GROUP BY C.CODAUDESP, A.BALCO, B.D_C, B.TITCO");
}

// The month's balances of every account that takes entries, summed over the run's entities
// per court unit; the closing variant sums the year-end figures (month 13 the opening of the
// closing, 14 its end).
QString sqlSaldosContasContabeis(TdmGeraArquivoTxt& D) {
  if (encerramento(D)) {
    return QStringLiteral("WITH RECURSIVE TABELA AS (") +
           figuraDeEncerramento(D, QStringLiteral("SALDO_INICIAL"), QStringLiteral("= '13'")) +
           QStringLiteral(" UNION ") +
           figuraDeEncerramento(D, QStringLiteral("CREDI"), QStringLiteral("IN ('13','14')")) +
           QStringLiteral(" UNION ") +
           figuraDeEncerramento(D, QStringLiteral("DEBIT"), QStringLiteral("IN ('13','14')")) +
           QStringLiteral(" UNION ") +
           figuraDeEncerramento(D, QStringLiteral("SALDO_FINAL"), QStringLiteral("= '14'")) +
           QStringLiteral(
               ") SELECT DISTINCT CODAUDESP, BALCO, D_C, TITCO, SUM(SALDO_INICIAL) AS SALDO_INICIAL, SUM(CREDI) AS "
               "CREDI, SUM(DEBIT) AS DEBIT, SUM(SALDO_FINAL) AS SALDO_FINAL FROM TABELA "
               "GROUP BY CODAUDESP, BALCO, D_C, TITCO ");
  }
  return QStringLiteral(
             "SELECT A.MES, C.CODAUDESP, A.BALCO, SUM(A.SALDO_INICIAL) AS SALDO_INICIAL, SUM(A.CREDI) AS CREDI, "
             "SUM(A.DEBIT) AS DEBIT, SUM(A.SALDO_FINAL) AS SALDO_FINAL, B.D_C, B.TITCO") +
         kDeContasContabeis + QStringLiteral(" WHERE A.MES = '") + mesDoPeriodo(D) +
         QStringLiteral("' AND (B.ESCRITURACAO = 'S') ") + filtroEmpresaColuna(D, QStringLiteral("A.UG")) +
         QStringLiteral(
             " GROUP BY A.MES, C.CODAUDESP, A.BALCO, B.D_C, B.TITCO  ORDER BY A.BALCO, C.CODAUDESP");
}

// The run's entities as its filter lists them ("1,2,3").
QString entidadesDoFiltro(const QString& filtro) {
  static const QString inicio = QStringLiteral("AND (TABEMPRESA.EMPRESA IN (");
  const qsizetype de = filtro.indexOf(inicio);
  if (de < 0) return {};
  const qsizetype lista = de + inicio.size();
  const qsizetype ate = filtro.indexOf(u')', lista);
  return filtro.mid(lista, ate < 0 ? -1 : ate - lista).trimmed();
}

bool saldoNaoConfere(const Linha& l) {
  const Decimal calculado = l.valor(u"SALDO_INICIAL").asDecimal() - l.valor(u"CREDI").asDecimal() +
                            l.valor(u"DEBIT").asDecimal();
  return ArredondaDecimais(calculado, 2) != ArredondaDecimais(l.valor(u"SALDO_FINAL").asDecimal(), 2);
}

DescricaoArquivo descreveSaldosContasContabeis() {
  DescricaoArquivo a{45, QStringLiteral("SaldosContasContabeis.txt"), 130, sqlSaldosContasContabeis,
                     {
                         {7, 20, fonte::coluna(QStringLiteral("BALCO")), {passo::completaZerosDireita(20)}},
                         {27, 16, fonte::valor(QStringLiteral("SALDO_INICIAL"))},
                         {43, 1, natureza(QStringLiteral("SALDO_INICIAL"))},
                         {44, 16, fonte::valor(QStringLiteral("DEBIT"))},
                         {60, 16, fonte::valor(QStringLiteral("CREDI"))},
                         {76, 16, fonte::valor(QStringLiteral("SALDO_FINAL"))},
                         {92, 1, natureza(QStringLiteral("SALDO_FINAL"))},
                         {93, 16, valorZero()},
                         {109, 16, valorZero()},
                     }};
  a.regras = {
      {45, QStringLiteral("SALDOS DAS CONTAS CONTÁBEIS"),
       [](const Linha& l) { return QStringLiteral("CONTA: ") + l.texto(u"BALCO"); },
       QStringLiteral("SALDO FINAL NÃO CONFERE COM O SALDO INICIAL - CRED + DEBIT"),
       Texto(QStringLiteral("VERIFIQUE OS SALDOS DESSA CONTA PARA AS ENTIDADES"),
             [](const Linha& l) {
               return QStringLiteral("VERIFIQUE OS SALDOS DESSA CONTA PARA AS ENTIDADES ( ") +
                      entidadesDoFiltro(l.D.FILTRO_EMPRESA) + QStringLiteral(" )");
             }),
       saldoNaoConfere},
  };
  return a;
}

// ---- Funded debt, and the two files laid out like its other operations -------------------

// A debt's record up to position 37: the year, the kind, the law with its date and the
// contract; then `seguintes`, from 38 on.
std::vector<Campo> camposDaDivida(std::vector<Campo> seguintes) {
  std::vector<Campo> campos = {
      {7, 4, fonte::coluna(QStringLiteral("ANO"))},
      {11, 1, fonte::coluna(QStringLiteral("TIPO"))},
      {12, 9, fonte::coluna(QStringLiteral("LEI")), {passo::soNumeros()}},
      {21, 8, fonte::dataDDMMAAAA(QStringLiteral("DTLEI"))},
      {29, 9, fonte::coluna(QStringLiteral("CONTRATO")), {passo::soNumeros()}},
  };
  for (Campo& c : seguintes) campos.push_back(std::move(c));
  return campos;
}

// The record of a debt of another operation: its creditor and its three amounts.
std::vector<Campo> camposOutraOperacao() {
  return camposDaDivida({
      {38, 80, fonte::coluna(QStringLiteral("CREDOR")), {passo::primeiros(80)}},
      {118, 16, fonte::valor(QStringLiteral("VLR_SALDO"))},
      {134, 16, fonte::valor(QStringLiteral("VLR_INSCRICAO"))},
      {150, 16, fonte::valor(QStringLiteral("VLR_BAIXA"))},
  });
}

// The fiscal year's funded debt of the kinds listed ("'1', '2'"), of every entity.
std::function<QString(TdmGeraArquivoTxt&)> sqlDivida(const QString& tipos) {
  return [tipos](TdmGeraArquivoTxt&) {
    return QStringLiteral(
               "select A.SEQUENCIAL, A.ANO, A.TIPO, A.SUBTIPO, A.LEI, A.DTLEI, A.CONTRATO, A.CREDOR, "
               "COALESCE(A.VLR_SALDO, 0) AS VLR_SALDO, COALESCE(A.VLR_INSCRICAO, 0) AS VLR_INSCRICAO, "
               "COALESCE(A.VLR_BAIXA, 0) AS VLR_BAIXA from SAGRES_DIVIDA A "
               "where (A.ANO = (select first 1 CADCLI.MEXER from CADCLI)) and A.TIPO in (") +
           tipos + QStringLiteral(")");
  };
}

// A debt of kind 1 fills the first three amounts, any other kind the last three; the other
// three are zero.
Fonte valorDoTipo(const QString& coluna, bool doTipo1) {
  const Fonte valor = fonte::valor(coluna);
  const Fonte zero = valorZero();
  return [=](const Linha& l) { return (l.texto(u"TIPO") == QLatin1String("1")) == doTipo1 ? valor(l) : zero(l); };
}

DescricaoArquivo descreveDividaFundada() {
  return {49, QStringLiteral("DividaFundada.txt"), 139, sqlDivida(QStringLiteral("'1', '2'")),
          camposDaDivida({
              {38, 16, valorDoTipo(QStringLiteral("VLR_SALDO"), true)},
              {54, 16, valorDoTipo(QStringLiteral("VLR_INSCRICAO"), true)},
              {70, 16, valorDoTipo(QStringLiteral("VLR_BAIXA"), true)},
              {86, 16, valorDoTipo(QStringLiteral("VLR_SALDO"), false)},
              {102, 16, valorDoTipo(QStringLiteral("VLR_INSCRICAO"), false)},
              {118, 16, valorDoTipo(QStringLiteral("VLR_BAIXA"), false)},
          })};
}

DescricaoArquivo descreveDividaFundadaOutraOperacao() {
  return {50, QStringLiteral("DividaFundadaOutraOperacao.txt"), 171, sqlDivida(QStringLiteral("'3'")),
          camposOutraOperacao()};
}

// The pay of elected agents and the pension contributions have no source in the books yet:
// their query selects nothing, so their files are always empty. A row would be written as
// a debt of another operation, from columns of the same names.
DescricaoArquivo descreveSemOrigem(int numero, const QString& nome) {
  return {numero, nome, 171,
          [](TdmGeraArquivoTxt&) { return QStringLiteral("select * from tabempresa where empresa is null"); },
          camposOutraOperacao()};
}

// ---- Balances per current account -----------------------------------------------------

const int kClasses = 7;

// One member of a statement: the accounts of one current-account class (1 to 7), or of
// none (0), with the period's condition and the amounts of the statement. The rows are read
// in a derived table named as the journal, and grouped outside it: a current account whose
// expression holds sub-selects (some states look a revenue code up that way) cannot be a
// grouping item of the journal's own select, and the amounts keep reading CONDIA_TCE. The
// bank account of a posting and its detail (the resource link the posting carries) are
// joined for the states whose current account of bank accounts names them; both joins
// reach one row at most, by key.
QString membroContasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& contasCorrentes, int classe,
                              const QString& valores, const QString& condicao, const QString& tiposDeLancamento) {
  QString linhas = QStringLiteral("SELECT   CONDIA_TCE.BALCO, ");
  if (classe > 0)
    linhas += QStringLiteral("  COALESCE((") + contasCorrentes.at(classe - 1) +
              QStringLiteral("), '99') AS CONTACORRENTE,   TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4)) AS TIPO, ");
  else
    linhas += QStringLiteral("  '99' AS CONTACORRENTE,   '(99)' AS TIPO, ");
  linhas += QStringLiteral(
                "  CONPLA_TCE.D_C, CONDIA_TCE.DEBIT, CONDIA_TCE.CREDI "
                " FROM CONDIA_TCE  INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
                "LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO "
                "LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = CONDIA_TCE.VINGRUPO AND VINCODIGO.VINCODIGO = "
                "CONDIA_TCE.VINCODIGO "
                "LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA "
                "LEFT JOIN DESCON_DETALHE ON DESCON_DETALHE.CONTA = CONDIA_TCE.CONTA AND DESCON_DETALHE.CONTAD = "
                "CONDIA_TCE.VINGRUPO || CONDIA_TCE.VINCODIGO WHERE ") +
            condicao + QStringLiteral("AND (CONPLA_TCE.ESCRITURACAO = 'S') ") +
            filtroEmpresaColuna(D, QStringLiteral("CONDIA_TCE.UG")) + tiposDeLancamento;
  if (classe > 0)
    linhas += QStringLiteral("AND (TRIM(SUBSTRING(CONPLA_TCE.ESPECIFIC FROM 1 FOR 4)) = '(%1)') ").arg(classe);
  else
    linhas += QStringLiteral("AND ((CONPLA_TCE.ESPECIFIC = '') or (CONPLA_TCE.ESPECIFIC IS NULL)) ");
  return QStringLiteral("SELECT CONDIA_TCE.BALCO, CONDIA_TCE.CONTACORRENTE, CONDIA_TCE.TIPO, CONDIA_TCE.D_C, ") +
         valores + QStringLiteral(" FROM (") + linhas + QStringLiteral(") CONDIA_TCE GROUP BY 1, 2, 3, 4");
}

// The eight members, classes 1 to 7 and the accounts without a class, joined. `tipos(c)`
// gives the entry-kind condition of the member of class c (0: without a class).
QString contasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& expressoes, const QString& valores,
                        const QString& condicao, const std::function<QString(int)>& tipos) {
  if (expressoes.size() != kClasses)
    throw Error(QStringLiteral("O motor de regras informou %1 expressões de conta corrente; são esperadas %2.")
                    .arg(expressoes.size())
                    .arg(kClasses));
  QStringList membros;
  for (int classe = 1; classe <= kClasses; ++classe)
    membros << membroContasCorrentes(D, expressoes, classe, valores, condicao, tipos(classe));
  membros << membroContasCorrentes(D, expressoes, 0, valores, condicao, tipos(0));
  return membros.join(QStringLiteral(" UNION "));
}

// The routine entries of the month (neither the opening nor the closing).
const QString kLancamentosDoMes = QStringLiteral(" AND ((CONDIA_TCE.IE > 1) and (CONDIA_TCE.IE < 32)) ");
// Every entry up to the closing ones.
const QString kLancamentosAteEncerramento = QStringLiteral("  and (CONDIA_TCE.IE <= 34) ");

void gravaLinha(const QString& caminho, const QString& texto) {
  files::OutputFile f(caminho);
  f.write(text::toCp1252(texto + QStringLiteral("\r\n")));
  f.close();
}

// Whether the program was started with "design" as its second argument (after "ok").
bool emModoDesign() {
  return QCoreApplication::instance() && QCoreApplication::arguments().value(2) == QLatin1String("design");
}

// The rules engine's current-account expression of a class, in its mode "G".
QString expressaoDoMotor(pcasp::IPCASP& motor, int classe) {
  // A state whose rules do not answer the class gives nothing; pasted as it is, the query
  // would fail with a syntax error that names neither the class nor the state.
  const QVariant expressao = motor.CamposContaCorrente(classe, QStringLiteral("G"));
  if (!expressao.isValid() || expressao.toString().trimmed().isEmpty())
    throw Error(QStringLiteral("As regras do plano de contas do estado não informam a conta corrente da classe %1.")
                    .arg(classe));
  return expressao.toString();
}

void defineSaldos(Linha& l) {
  const QString balco = l.texto(u"BALCO");
  const QString contaCorrente = l.texto(u"CONTACORRENTE");
  // The balance before the period, on the side its own rows give; none: zero, on the side of
  // the account.
  const Value saldo = l.D.cdsSaldo.lookup(u"BALCO;CONTACORRENTE", {Value(balco), Value(contaCorrente)}, u"SALDO");
  const Decimal inicial = saldo.asDecimal();
  const QString lado = saldo.isNull()
                           ? l.texto(u"D_C")
                           : l.D.cdsSaldo.lookup(u"BALCO;CONTACORRENTE", {Value(balco), Value(contaCorrente)}, u"D_C")
                                 .asString();
  const Decimal debito = l.valor(u"DEBITO").asDecimal();
  const Decimal credito = l.valor(u"CREDITO").asDecimal();
  const Decimal final = debito - credito + inicial;
  const QString ladoInicial = NaturezaSaldo(lado, balco, inicial);
  const QString ladoFinal = NaturezaSaldo(l.texto(u"D_C"), balco, final);
  l.define(QStringLiteral("SI"), Value(inicial));
  l.define(QStringLiteral("SF"), Value(final));
  l.define(QStringLiteral("NATUREZA_SI"), Value(ladoInicial));
  l.define(QStringLiteral("NATUREZA_SF"), Value(ladoFinal));

  // Kept for the table as the record is written, under the court unit (not an entity) and
  // the month the file's first row worked out.
  if (l.lembrado(u"MES_GUARDADO").isNull()) {
    l.lembra(QStringLiteral("MES_GUARDADO"), Value(periodoContasCorrentes(l.D).mes));
    l.lembra(QStringLiteral("UNIDADE_GUARDADA"), Value(qint64(text::strToInt(l.D.unidadeGestora()))));
  }
  db::ClientDataSet& cc = l.D.cdsCC;
  cc.append();
  cc.fieldByName(u"EMPRESA").setValue(l.lembrado(u"UNIDADE_GUARDADA"));
  cc.fieldByName(u"EXERCICIO").setAsString(l.D.Mexer);
  cc.fieldByName(u"MES").setValue(l.lembrado(u"MES_GUARDADO"));
  cc.fieldByName(u"BALCO").setAsString(balco);
  cc.fieldByName(u"CONTACORRENTE").setAsString(contaCorrente);
  cc.fieldByName(u"SALDO_INICIAL").setAsFloat(inicial.toDouble());
  cc.fieldByName(u"SALDO_INICIAL_DC").setAsString(ladoInicial);
  cc.fieldByName(u"DEBITO").setAsFloat(debito.toDouble());
  cc.fieldByName(u"CREDITO").setAsFloat(credito.toDouble());
  cc.fieldByName(u"SALDO_FINAL").setAsFloat(final.toDouble());
  cc.fieldByName(u"SALDO_FINAL_DC").setAsString(ladoFinal);
  cc.fieldByName(u"DEBITO_ENCER").setAsFloat(0);
  cc.fieldByName(u"CREDITO_ENCER").setAsFloat(0);
  cc.post();
}

// The stored balances of the unit, year and month replaced by the records just written, in
// one transaction.
void guardaSaldos(TdmGeraArquivoTxt& D) {
  const PeriodoContasCorrentes periodo = periodoContasCorrentes(D);
  db::ClientDataSet& cc = D.cdsCC;
  QString recusa;
  cc.onUpdateError = [&recusa](db::ClientDataSet& ds, const Error& e, db::UpdateKind) {
    if (recusa.isEmpty())
      recusa = QStringLiteral("balco=") + ds.fieldByName(u"BALCO").asString() + QStringLiteral(", CONTACORRENTE=") +
               ds.fieldByName(u"CONTACORRENTE").asString() + QStringLiteral(": ") + e.message();
    return db::UpdateErrorResponse::Fail;
  };
  struct Esquece {
    db::ClientDataSet& cc;
    ~Esquece() { cc.onUpdateError = {}; }
  } esquece{cc};

  db::TransactionGuard transacao(D.conexao(), TdmGeraArquivoTxt::kEsperaCurta);
  db::Query apaga(D.conexao());
  apaga.setSql(QStringLiteral(
      "DELETE FROM MURAV_SALDO_CC WHERE     EMPRESA       = :EMPRESA AND EXERCICIO     = :EXERCICIO "
      "AND MES           = :MES "));
  apaga.setParam(u"EMPRESA", Value(qint64(text::strToInt(D.unidadeGestora()))));
  apaga.setParam(u"EXERCICIO", Value(D.Mexer));
  apaga.setParam(u"MES", Value(periodo.mes));
  apaga.execute();
  apaga.close();
  if (cc.applyUpdates(-1) > 0) throw Error(recusa);
  transacao.commit();
  cc.close();
}

}  // namespace

const DescricaoArquivo& arquivoSaldosContasContabeis() {
  static const DescricaoArquivo a = descreveSaldosContasContabeis();
  return a;
}

const DescricaoArquivo& arquivoRemuneracaoAgentesEletivos() {
  static const DescricaoArquivo a = descreveSemOrigem(47, QStringLiteral("RemuneracaoAgentesEletivos.txt"));
  return a;
}

const DescricaoArquivo& arquivoContribuicaoPrevidenciaria() {
  static const DescricaoArquivo a = descreveSemOrigem(48, QStringLiteral("ContribuicaoPrevidenciaria.txt"));
  return a;
}

const DescricaoArquivo& arquivoDividaFundada() {
  static const DescricaoArquivo a = descreveDividaFundada();
  return a;
}

const DescricaoArquivo& arquivoDividaFundadaOutraOperacao() {
  static const DescricaoArquivo a = descreveDividaFundadaOutraOperacao();
  return a;
}

PeriodoContasCorrentes periodoContasCorrentes(const TdmGeraArquivoTxt& D) {
  const QString segundoDeJaneiro =
      QStringLiteral("'02.01.%1'").arg(text::strToInt(D.Mexer), 4, 10, QLatin1Char('0'));
  if (encerramento(D)) return {QStringLiteral("14"), segundoDeJaneiro, true};
  return {mesDoPeriodo(D), emJaneiro(D) ? segundoDeJaneiro : D.sDtIni, false};
}

QString sqlSaldoContasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& expressoes) {
  const PeriodoContasCorrentes p = periodoContasCorrentes(D);
  const QString condicao = p.encerramento ? QStringLiteral("    (CONDIA_TCE.IE < 32) ")
                                          : QStringLiteral("    (CONDIA_TCE.DATAE < ") + p.inicio + QStringLiteral(") ");
  return contasCorrentes(
      D, expressoes,
      QStringLiteral(" (CAST(SUM(COALESCE(CONDIA_TCE.DEBIT, 0)) AS DOUBLE PRECISION) - "
                     "CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0)) AS DOUBLE PRECISION)) AS SALDO "),
      condicao, [](int) { return QString(); });
}

QString sqlMovimentoContasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& expressoes) {
  const PeriodoContasCorrentes p = periodoContasCorrentes(D);
  const QString condicao = p.encerramento ? QStringLiteral("    (CONDIA_TCE.IE >= 32) ")
                                          : QStringLiteral("    (CONDIA_TCE.DATAE >= ") + p.inicio +
                                                QStringLiteral(" AND CONDIA_TCE.DATAE <= ") + D.sDtFim +
                                                QStringLiteral(") ");
  const bool fechamento = p.encerramento;
  return contasCorrentes(
      D, expressoes,
      QStringLiteral("  CAST(SUM(COALESCE(CONDIA_TCE.CREDI, 0)) AS DOUBLE PRECISION) AS CREDITO, "
                     "  CAST(SUM(COALESCE(CONDIA_TCE.DEBIT, 0)) AS DOUBLE PRECISION)  AS DEBITO "),
      condicao, [fechamento](int classe) {
        // The closing takes the entries of every kind up to the closing ones for the accounts
        // without a class alone.
        if (fechamento) return classe == 0 ? kLancamentosAteEncerramento : QString();
        return kLancamentosDoMes;
      });
}

void gravaCopiasDepuracao(const QString& pasta, const QString& movimento, const QString& saldo) {
  gravaLinha(files::joinPath(pasta, QStringLiteral("SQL_CC_PE.TXT")), movimento);
  gravaLinha(files::joinPath(pasta, QStringLiteral("SQL_SD_PE.TXT")), saldo);
}

DescricaoArquivo arquivoSaldosContasCorrentes(const QStringList& contasCorrentes) {
  DescricaoArquivo a{46, QStringLiteral("SaldosContasCorrentes.txt"), 160,
                     [contasCorrentes](TdmGeraArquivoTxt& D) { return sqlMovimentoContasCorrentes(D, contasCorrentes); },
                     {
                         {7, 20, fonte::coluna(QStringLiteral("BALCO")), {passo::completaZerosDireita(20)}},
                         {27, 30, [](const Linha& l) { return l.texto(u"CONTACORRENTE").trimmed(); }},
                         {57, 16, fonte::valor(QStringLiteral("SI"))},
                         {73, 1, fonte::coluna(QStringLiteral("NATUREZA_SI"))},
                         {74, 16, fonte::valor(QStringLiteral("DEBITO"))},
                         {90, 16, fonte::valor(QStringLiteral("CREDITO"))},
                         {106, 16, fonte::valor(QStringLiteral("SF"))},
                         {122, 1, fonte::coluna(QStringLiteral("NATUREZA_SF"))},
                         {123, 16, valorZero()},
                         {139, 16, valorZero()},
                     }};
  a.preparo = [contasCorrentes](EscritaArquivo& e) {
    TdmGeraArquivoTxt& D = e.D;
    // The balances are stored under the court unit: a code that is not a number stops the
    // file before anything is read.
    static_cast<void>(D.unidadeGestora());
    const QString saldo = sqlSaldoContasCorrentes(D, contasCorrentes);
    if (emModoDesign()) gravaCopiasDepuracao(QDir::tempPath(), sqlMovimentoContasCorrentes(D, contasCorrentes), saldo);
    e.rotulo(QStringLiteral("Aguarde..."));
    D.cdsSaldo.close();
    D.cdsSaldo.setCommandText(saldo);
    D.cdsSaldo.setIndexFieldNames(QStringLiteral("BALCO;CONTACORRENTE"));
    D.cdsSaldo.open();
    D.cdsCC.close();
    D.cdsCC.open();
  };
  a.derivados = defineSaldos;
  return a;
}

void escreveSaldosContasCorrentes(TdmGeraArquivoTxt& D, const ArgumentosEscritor& argumentos,
                                  const QStringList& contasCorrentes) {
  struct Fecha {
    TdmGeraArquivoTxt& D;
    // What was not stored is let go with the balances read.
    ~Fecha() {
      D.cdsSaldo.close();
      D.cdsCC.close();
    }
  } fecha{D};
  D.escreveArquivo(arquivoSaldosContasCorrentes(contasCorrentes), argumentos.cdsXML_Erros, argumentos.lblStatus);
  guardaSaldos(D);
}

void escreveSaldosContasCorrentesDoMotor(TdmGeraArquivoTxt& D, const ArgumentosEscritor& argumentos) {
  const std::shared_ptr<pcasp::IPCASP> motor = D.devolvePCASP();
  if (!motor) throw Error(QStringLiteral("O motor de regras do plano de contas não foi criado."));
  QStringList expressoes;
  for (int classe = 1; classe <= kClasses; ++classe) expressoes << expressaoDoMotor(*motor, classe);
  escreveSaldosContasCorrentes(D, argumentos, expressoes);
}

void TdmGeraArquivoTxt::SaldosContasContabeis(LogErros& cdsXML_Erros) {
  escreveArquivo(arquivoSaldosContasContabeis(), &cdsXML_Erros);
}

void TdmGeraArquivoTxt::SaldosContasCorrentes() {
  executaEscritor(*this, QStringLiteral("SaldosContasCorrentes.txt"), escreveSaldosContasCorrentesDoMotor, {});
}

void TdmGeraArquivoTxt::RemuneracaoAgentesEletivos() { escreveArquivo(arquivoRemuneracaoAgentesEletivos(), nullptr); }

void TdmGeraArquivoTxt::ContribuicaoPrevidenciaria() { escreveArquivo(arquivoContribuicaoPrevidenciaria(), nullptr); }

void TdmGeraArquivoTxt::DividaFundada() { escreveArquivo(arquivoDividaFundada(), nullptr); }

void TdmGeraArquivoTxt::DividaFundadaOutraOperacao() { escreveArquivo(arquivoDividaFundadaOutraOperacao(), nullptr); }

}  // namespace murav::submission
