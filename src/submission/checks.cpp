#include <algorithm>
#include "platform/text/sql_literal.h"
#include <limits>
#include <optional>

#include "core/database/entity_code.h"
#include "core/database/main_data_module.h"
#include "core/util/fixed_width.h"
#include "platform/text/database_text.h"
#include "platform/text/formats.h"
#include "platform/text/typed_text.h"
#include "platform/value/errors.h"
#include "submission/authorisers.h"
#include "submission/check_reports.h"
#include "submission/check_texts.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/writer_frame.h"

// The consistency checks that run before any court file is written. Each returns true when
// the month's data pass and otherwise leaves for the screen what went wrong (FMsgErro), what
// to ask (FMsgPergunta) and a detail (FMsgAux); the run decides whether to stop, ask or warn.
namespace murav::submission {

namespace {

Tdm& principal() {
  if (!dm) throw Error(QStringLiteral("O módulo de dados principal não foi criado."));
  return *dm;
}

// The first row of a query run on the shared scratch query; nothing when it has no rows.
std::optional<QList<Value>> primeiraLinha(const QString& sql) {
  db::Query& q = principal().qrAtualiza;
  q.setSql(sql);
  q.open();
  std::optional<QList<Value>> linha;
  if (!q.eof()) {
    linha.emplace();
    for (int i = 0; i < q.fields().size(); ++i) linha->append(q.field(i));
  }
  q.close();
  return linha;
}

// The first column of the first row; null without rows.
Value primeiroValor(const QString& sql) {
  const std::optional<QList<Value>> linha = primeiraLinha(sql);
  return linha ? linha->at(0) : Value();
}

// A code typed on the screen, when it is a whole number the database's integer columns hold.
std::optional<int> codigoNumerico(const QString& texto) {
  const CodigoLido lido = leCodigo(texto);
  return lido.valido() ? std::optional<int>(lido.numero) : std::nullopt;
}

// The chosen entity as the number pasted into the SQL. The required-field check turns a
// code that names no entity away before any check uses it.
QString entidade(const TCamposValidacao& c) {
  const CodigoLido lido = leCodigo(c.Empresa);
  if (!lido.valido()) throw ConvertError(recusaCodigo(kDaEntidade, c.Empresa, lido.leitura));
  return QString::number(lido.numero);
}

QString unidadeInvalida(const QString& codigo) {
  return QStringLiteral("O Código da Unidade Gestora (") + text::withVisibleControls(codigo) +
         QStringLiteral(") não é Válido!\rInforme o Código da Unidade Gestora do SAGRES somente com números.");
}

// The month of a period text ('dd.mm.yyyy', quotes included), "01" to "12".
QString mesDe(const QString& periodo) { return periodo.mid(4, 2); }

// The company lines of a check report, from the company row.
CabecalhoEmpresa empresaAtual(const QString& exercicio) {
  const DataPacket c = principal().Cadcli->Linha();
  return CabecalhoEmpresa{QStringLiteral("Exercício: ") + exercicio, TCadCli::Campo(c, u"CLNT1"),
                          TCadCli::Campo(c, u"ENDERE"), TCadCli::Campo(c, u"CGC")};
}

// Opens a check dataset on the run's connection with the given query; true when it found rows.
bool abre(db::ClientDataSet& ds, const QString& sql) {
  ds.close();
  ds.setRunner(&principal().Conexao);
  ds.setCommandText(sql);
  ds.open();
  return !ds.isEmpty();
}

// The outstanding commitments of earlier years whose budget unit no longer exists.
QString sqlUnidadesDeRestos() {
  return QStringLiteral(
      "SELECT DISTINCT D.EMPRESA, CAST('EMPENHO' AS VARCHAR(60)) AS TIPO, CAST(P.NEMPG AS VARCHAR(30)) AS CHAVE, "
      "CAST(P.CODLO_ANT AS VARCHAR(30)) AS VALOR, "
      "CAST('CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL' AS VARCHAR(250)) AS ERRO, "
      "CAST('ALTERE O EMPENHO DE RESTOS A PAGAR INFORMANDO UMA UNIDADE EXISTENTE' AS VARCHAR(250)) AS SOLUCAO "
      "FROM CALCULA_APAGAR('01.01.'||(SELECT MEXER FROM CADCLI)) C "
      "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
      "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP "
      "WHERE P.CODLO_ANT NOT IN(SELECT T.CODLO FROM TABUNIDADE T) "
      "ORDER BY 1, 2");
}

// A total as the two modules' books are compared: taken as currency (four decimals, a null
// total being zero) and rounded to the cent, so that what floating-point sums leave below
// half a cent makes no difference.
Decimal totalArredondado(const QString& sql) {
  return ArredondaDecimais(ArredondaDecimais(primeiroValor(sql).asDecimal(), 4), 2);
}

// The same entity and unit, as the database tells them apart.
bool mesmaUnidade(const QList<Value>& a, const QList<Value>& b) {
  return a.at(0).asString() == b.at(0).asString() && a.at(1).isNull() == b.at(1).isNull() &&
         text::withoutTrailingBlanks(a.at(1).asString()) == text::withoutTrailingBlanks(b.at(1).asString());
}

QString valorBr(const Decimal& valor) { return text::formatFloat(u"#,##0.00", valor); }

}  // namespace

bool TdmGeraArquivoTxt::verificaCamposObrigatorios() {
  limpaMensagens();
  const auto falha = [this](const QString& erro, const QString& foco) {
    FMsgErro = erro;
    FComponenteFocus = foco;
    return false;
  };
  const QString& empresa = camposValidacao.Empresa;
  if (camposValidacao.MesSagresIndex == -1)
    return falha(QStringLiteral("Escolha o Mês de Referência !"), QStringLiteral("cboMesSAGRES"));
  // The year goes into the period texts that the checks' and the files' SQL compare dates
  // with, so only four digits pass.
  if (Mexer.size() != 4 || !std::all_of(Mexer.begin(), Mexer.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return falha(QStringLiteral("O Exercício (") + Mexer + QStringLiteral(") não é Válido!"), {});
  if (empresa.trimmed().isEmpty())
    return falha(QStringLiteral("Entidade Contábil, Não Pode Ficar Vazio!"), QStringLiteral("edEmpresa"));
  // The entity code goes into the SQL of every check and writer, so only an entity that
  // exists passes.
  if (const EntidadeDigitada e = procuraEntidade(principal().Conexao, empresa); !e.existe)
    return falha(e.recusa, QStringLiteral("edEmpresa"));
  if (camposValidacao.MesSagres.left(2) == QLatin1String("=="))
    return falha(QStringLiteral("Selecione uma Referência Válida!"), QStringLiteral("cboMesSAGRES"));
  return true;
}

// The run turns a code that is not a number away with the required fields; this guards the
// checks and the files called on their own.
QString TdmGeraArquivoTxt::unidadeGestora() const {
  const std::optional<int> n = codigoNumerico(camposValidacao.Unidade);
  if (!n) throw ConvertError(unidadeInvalida(camposValidacao.Unidade));
  return QString::number(*n);
}

bool TdmGeraArquivoTxt::verificaUnidadeGestora(const QString& unidade) {
  limpaMensagens();
  if (codigoNumerico(unidade)) return true;
  FMsgErro = unidadeInvalida(unidade);
  FComponenteFocus = QStringLiteral("edUnidade");
  return false;
}

bool TdmGeraArquivoTxt::verificaCompetencia13() {
  limpaMensagens();
  const QString m = mesDe(sDtIni);
  if (m != QLatin1String("13") && m != QLatin1String("14")) return true;
  const std::optional<int> ano = codigoNumerico(Mexer);
  if (!ano) throw ConvertError::notInteger(Mexer);
  if (primeiraLinha(QStringLiteral("SELECT * FROM CONDIA_TCE WHERE IE IN (33,34) AND DATAE = '31.12.%1'").arg(*ano)))
    return true;
  FMsgErro = QStringLiteral("Efetue a Finalização do Diário antes de efetuar o envio da Referência 13 (Final Anual)!");
  return false;
}

bool TdmGeraArquivoTxt::verificaUnidadeOrcamentaria() {
  limpaMensagens();
  relatorios();
  if (!abre(cdsErro, sqlUnidadesDeRestos())) return true;
  CheckReports::preencheCabecalho(RelErro(), empresaAtual(Mexer));
  FMsgErro = verificacoes::kUnidadesDeRestos;
  FMsgPergunta = verificacoes::kInterromperPorUnidades;
  return false;
}

bool TdmGeraArquivoTxt::verificaInconsistenciaUnidadeOrcamentaria() {
  limpaMensagens();
  relatorios();
  if (!abre(cdsErro, sqlUnidadesDeRestos())) {
    FMsgAux = QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!");
    return true;
  }
  CheckReports::preencheCabecalho(RelErro(), empresaAtual(Mexer));
  return false;
}

bool TdmGeraArquivoTxt::verificaTabelasVazias() {
  limpaMensagens();
  struct Exigencia {
    QString sql;
    bool falhaComLinhas;  // false: the register must have rows; true: it must have none
    QString erro;
  };
  const Exigencia exigencias[] = {
      {QStringLiteral("SELECT COUNT(*) TOT FROM VELTO_AGENTEPOLITICO"), false, verificacoes::kSemAgentesPoliticos},
      {QStringLiteral("SELECT COUNT(*) TOT FROM VELTO_ORDENADOR"), false, verificacoes::kSemOrdenadores},
      {QStringLiteral("SELECT COUNT(*) TOT FROM VELTO_GESTOR"), false, verificacoes::kSemGestores},
      // Valid revenue codes still derived from the old 1111 codes: the revenue table is out of date.
      {QStringLiteral("SELECT  COUNT(*) AS TOT_REC FROM RECTAB R WHERE (R.VALIDO = 'S') AND (R.CODRE_ORIGEM LIKE "
                      "'1111%')"),
       true, verificacoes::kReceitaDesatualizada},
  };
  for (const Exigencia& e : exigencias) {
    if ((primeiroValor(e.sql).asInteger() > 0) == e.falhaComLinhas) {
      FMsgErro = e.erro;
      return false;
    }
  }
  return true;
}

bool TdmGeraArquivoTxt::verificaOrdemPagamento() {
  limpaMensagens();
  const std::optional<QList<Value>> ordem = primeiraLinha(
      QStringLiteral("SELECT ORDPAG.ORDPG,ORDPAG.ORDPGSEQ,ORDPAG.EMPRESA FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON "
                     "RP.ORDPG=ORDPAG.ORDPG  WHERE    ID IS NULL  AND ORDPAG.COMP='S' AND ORDPAG.EMPRESA = ") +
      entidade(camposValidacao) + QStringLiteral(" AND ORDPAG.DTPAG>=") + sDtIni +
      QStringLiteral(" AND ORDPAG.DTPAG<=") + sDtFim);
  if (!ordem) return true;
  FMsgErro = verificacoes::kPagamentosSemRateio;
  FMsgAux =
      QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema com a ORDEM DE PAGAMENTO N.") +
      ordem->at(1).asString() + QStringLiteral(" ENTIDADE:") + ordem->at(2).asString() + QStringLiteral("!");
  return false;
}

bool TdmGeraArquivoTxt::verificaRateioPagamento() {
  limpaMensagens();
  const QString pago = QStringLiteral(
                           "(SELECT CAST(SUM(S.VAPAG) AS NUMERIC(14,2)) FROM DESSUB S WHERE S.PKEMP = B.PKEMP AND "
                           "S.DTPAG >= ") +
                       sDtIni + QStringLiteral(" AND S.DTPAG <= ") + sDtFim + QStringLiteral(")");
  const QString rateado = QStringLiteral("CAST(SUM(B.VALOR) AS NUMERIC(14,2))");
  // An item '99999' is not a payment of the commitment; an item left empty is.
  const std::optional<QList<Value>> empenho =
      primeiraLinha(QStringLiteral("SELECT B.PKEMP, b.nempg, ") + rateado + QStringLiteral(" AS RATEIO, ") + pago +
                    QStringLiteral(" AS DESSUB, ") + rateado + QStringLiteral(" - ") + pago +
                    QStringLiteral(" AS DIF FROM RATEIO_PAGAMENTO B WHERE B.DTLAN >= ") + sDtIni +
                    QStringLiteral(" AND B.DTLAN <= ") + sDtFim +
                    QStringLiteral(" AND COALESCE(B.ITEM, '') <> '99999' GROUP BY 1, 2 HAVING ") + rateado +
                    QStringLiteral(" <> ") + pago);
  if (!empenho) return true;
  FMsgErro = verificacoes::kRateioDivergente;
  FMsgAux = QStringLiteral("Se o Rateio já foi efetuado. Então verifique um possível problema com o empenho N. ") +
            empenho->at(1).asString() + QStringLiteral("!");
  return false;
}

bool TdmGeraArquivoTxt::verificaTipoEntidade() {
  limpaMensagens();
  TIPOENTIDADE =
      primeiroValor(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = ") + entidade(camposValidacao))
          .asString()
          .trimmed();
  if (!TIPOENTIDADE.isEmpty()) return true;
  FMsgErro = verificacoes::kTipoEntidadeIndefinido;
  return false;
}

bool TdmGeraArquivoTxt::verificaPagtoChequeConta() {
  limpaMensagens();
  relatorios();
  const QString E = entidade(camposValidacao);
  const QString U = unidadeGestora();
  const bool todaUnidade = (TIPOENTIDADE == QLatin1String("1") || TIPOENTIDADE == QLatin1String("8")) &&
                           !camposValidacao.CheckEmpresaAtivado;
  if (!todaUnidade) {
    FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (") + E + QStringLiteral(")) ");
  } else {
    QStringList codigos;
    for (const QList<Value>& linha : conexao()
                                         .select(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ") +
                                                 U + QStringLiteral(" order BY 1"))
                                         .rows)
      codigos << QString::number(linha.at(0).asInteger());
    // Without an entity the list would be empty and every query of the run invalid.
    if (codigos.isEmpty()) {
      FMsgErro = QStringLiteral("Nenhuma Entidade Contábil está Relacionada com a Unidade Gestora (") +
                 camposValidacao.Unidade.trimmed() + QStringLiteral(")!\r") + verificacoes::kAtualizarEntidades;
      throw Error(FMsgErro);
    }
    FILTRO_EMPRESA_IN = QStringLiteral("(") + codigos.join(u',') + QStringLiteral(")");
    FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN ") + FILTRO_EMPRESA_IN +
                     QStringLiteral(" OR TABEMPRESA.EMPRESA IS NULL) ");
  }
  TipoNEMPG =
      primeiroValor(QStringLiteral("SELECT COALESCE(FORMATO_EMP, 'P') AS \"FORMATO_EMP\" FROM CADCLI")).asString();

  // Instalments paid by one order in more than one apportionment row (several cheques or accounts).
  if (!abre(
          cdsCheques,
          QStringLiteral("SELECT C.CODLO, A.ORDPG, A.EMPRESA, A.NEMPG, A.NUMSUB, EXTRACT(YEAR FROM A.DTLAN), COUNT(*) "
                         "FROM RATEIO_PAGAMENTO A "
                         "INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                         "INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                         "INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                         "INNER JOIN DESCON E ON E.CONTA = A.CONTA "
                         "INNER JOIN VINCODIGO G ON G.VINGRUPO = B.VINGRUPO AND G.VINCODIGO = B.VINCODIGO "
                         "WHERE A.DTLAN >= ") +
              sDtIni + QStringLiteral(" AND A.DTLAN <= ") + sDtFim +
              QStringLiteral(" AND B.VADEM > 0 AND A.CHEQN <> 'DESCONTO'") + filtroEmpresa(*this, QStringLiteral("A")) +
              QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6  HAVING COUNT(*) > 1")))
    return true;
  FMsgErro = verificacoes::kPagamentosEmVariosCheques;
  FMsgPergunta = verificacoes::kInterromperExportacao;
  return false;
}

bool TdmGeraArquivoTxt::verificaLancamentosDiario() {
  limpaMensagens();
  const qint64 lancamentos =
      primeiroValor(
          QStringLiteral("SELECT COUNT(*) AS TOT FROM CONDIA_TCE P WHERE (P.IE IN (1,2,3,4)) AND (P.DATAE >= ") +
          sDtIni + QStringLiteral(" AND P.DATAE <= ") + sDtFim + QStringLiteral(")"))
          .asInteger();
  if (lancamentos > 0) return true;
  FMsgPergunta = verificacoes::kSemLancamentosIniciais;
  return false;
}

bool TdmGeraArquivoTxt::verificaDataFinal() {
  limpaMensagens();
  const QDate ultimo =
      primeiroValor(QStringLiteral("SELECT MAX(DATAE) AS \"DATA\" FROM CONDIA_TCE WHERE IE > 3 AND IE < 32")).asDate();
  // Only the months count: the journal belongs to the fiscal year of the period.
  if (DataValida(ultimo) && ultimo.month() >= mesDe(sDtFim).toInt()) return true;
  FMsgPergunta = verificacoes::kRotinaAntesDoMes;
  return false;
}

bool TdmGeraArquivoTxt::verificaRelacionamentoEntidades() {
  limpaMensagens();
  const qint64 semCodigo =
      primeiroValor(QStringLiteral("SELECT COUNT(*) AS QTD FROM TABEMPRESA WHERE (TABEMPRESA.CODAUDESP "
                                   "IS NULL) or (TABEMPRESA.CODAUDESP = 0)"))
          .asInteger();
  if (semCodigo == 0) return true;
  FMsgErro = verificacoes::kEntidadesSemCodigoSagres;
  return false;
}

bool TdmGeraArquivoTxt::verificaOrdenadores() {
  limpaMensagens();
  const QString m = mesDe(sDtIni);
  // An authoriser whose term starts in the month without a unit.
  if (primeiroValor(QStringLiteral("SELECT COUNT(*) TOT FROM VELTO_ORDENADOR O INNER JOIN VELTO_AGENTEPOLITICO A ON "
                                   "O.CODIGO_AG = A.CODIGO WHERE     ((EXTRACT (MONTH FROM O.DTINI)) = ") +
                    m + QStringLiteral(") AND ((O.UNIDADE IS NULL) OR (O.UNIDADE = ''))"))
          .asInteger() > 0) {
    FMsgErro = verificacoes::kOrdenadoresSemUnidade;
    return false;
  }
  // Units that had more than one authoriser in office on the date of one of the month's
  // commitments, in the order of entity and unit, each once per entity. The register is read
  // once and each unit's dates are looked up in it.
  Ordenadores registro;
  registro.carrega(principal().Conexao);
  const DataPacket datas = principal().Conexao.select(
      QStringLiteral(
          "SELECT DISTINCT B.EMPRESA, B.CODLO AS UNIDADE, A.DATAE FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
          "WHERE A.VADEM > 0 AND B.EXTRA = 'N' AND (A.DATAE >= ") +
      sDtIni + QStringLiteral(" AND A.DATAE <= ") + sDtFim + QStringLiteral(")") +
      filtroEmpresaColuna(*this, QStringLiteral("B.EMPRESA")) + QStringLiteral(" ORDER BY 1, 2, 3"));
  QString unidades;
  std::optional<QList<Value>> ultima;  // the entity and unit last named
  for (const QList<Value>& linha : datas.rows) {
    if (registro.emExercicio(linha.at(1), linha.at(2)) <= 1) continue;
    const QList<Value> unidade = linha.mid(0, 2);
    if (ultima && mesmaUnidade(*ultima, unidade)) continue;
    ultima = unidade;
    unidades += QStringLiteral("[") + linha.at(1).asString() + QStringLiteral("] ");
  }
  if (unidades.isEmpty()) return true;
  FMsgErro = verificacoes::kVariosOrdenadores + unidades +
             QStringLiteral(
                 "\r\n\r\nCorrija nesse módulo em \"Cadastro\" >\"Ordenadores por Unidade Orçamentária\""
                 "\r\n\r\nOperação será cancelada!");
  return false;
}

bool TdmGeraArquivoTxt::verificaRestos() {
  limpaMensagens();
  relatorios();
  if (!abre(cdsRESTOS, QStringLiteral("SELECT D.EMPRESA, A.NEMPG, A.DATAE, A.VADEM, A.ANO_RESTO FROM DESPES A "
                                      "INNER JOIN DESDIS D ON D.FICHA = A.FICHA "
                                      "WHERE D.BALCO LIKE '3211%' AND EXTRACT(YEAR FROM A.DATAE) = (SELECT MEXER FROM "
                                      "CADCLI) AND A.VADEM > 0 ORDER BY D.EMPRESA, A.NEMPG")))
    return true;
  FMsgErro = verificacoes::kRestosDoExercicio;
  FMsgPergunta = verificacoes::kInterromperPorRestos;
  CheckReports::preencheCabecalho(RelRestos(), empresaAtual(Mexer));
  return false;
}

bool TdmGeraArquivoTxt::CONFRONTA_RECEITA_CONTAS_CONDIA_TCE() {
  const QString E = entidade(camposValidacao);
  const Decimal contas =
      totalArredondado(QStringLiteral("SELECT CAST(SUM(VAREC) AS NUMERIC(14,2)) TOTAL FROM RECEIT INNER JOIN RECDIS ON "
                                      "RECDIS.FICHA=RECEIT.FICHA WHERE RECEIT.DTLAN>=") +
                       sDtIni + QStringLiteral(" AND RECEIT.DTLAN<=") + sDtFim +
                       QStringLiteral(" AND EXTRA='N' AND RECDIS.EMPRESA = ") + E);
  const Decimal diario = totalArredondado(
      QStringLiteral("SELECT CAST(SUM(CREDI)-SUM(DEBIT) AS NUMERIC(14,2)) TOTAL FROM CONDIA_TCE WHERE DATAE>=") +
      sDtIni + QStringLiteral(" AND DATAE<=") + sDtFim +
      QStringLiteral(" AND ((BALCO LIKE '6212%') OR (BALCO LIKE '6213%'))AND IE NOT IN ('32','33','34') AND UG = '") +
      E + QStringLiteral("'"));
  if (contas == diario) return true;
  FMsgErro = verificacoes::kReceitasForaDoDiario + valorBr(contas) + QStringLiteral("\rMÓDULO DIÁRIO-PCASP = ") +
             valorBr(diario) +
             QStringLiteral("\r-------------------------------------------------------------");
  return false;
}

bool TdmGeraArquivoTxt::CONFRONTA_DESPESA_CONTAS_CONDIA_TCE() {
  const QString E = entidade(camposValidacao);
  const Decimal contas = totalArredondado(
      QStringLiteral("SELECT SUM(DESPES.VADEM)TOTAL FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA WHERE "
                     "DESPES.DATAE>=") +
      sDtIni + QStringLiteral(" AND DESPES.DATAE<=") + sDtFim +
      QStringLiteral(" AND EXTRA='N'  AND VADEM<>0 AND DESDIS.EMPRESA = ") + E);
  const Decimal diario =
      totalArredondado(QStringLiteral("SELECT SUM(DEBIT)-SUM(CREDI) TOTAL FROM CONDIA_TCE WHERE DATAE>=") + sDtIni +
                       QStringLiteral(" AND DATAE<=") + sDtFim +
                       QStringLiteral(" AND BALCO LIKE '52292%' AND IE NOT IN ('32','33','34') AND UG = ") + E);
  if (contas == diario) return true;
  FMsgErro = verificacoes::kDespesasForaDoDiario + valorBr(contas) + QStringLiteral("\rMÓDULO DIÁRIO-PCASP = ") +
             valorBr(diario) +
             QStringLiteral("\r-----------------------------------------------------------------");
  return false;
}

bool TdmGeraArquivoTxt::verificaBalancete() {
  limpaMensagens();
  const QString m = mesDe(sDtIni);
  QStringList semBalancete;
  // Every entity of the court unit, whatever the run's entity filter.
  for (const QList<Value>& linha : conexao()
                                       .select(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE CODAUDESP = ") +
                                               unidadeGestora() + QStringLiteral(" order by 1"))
                                       .rows) {
    const QString ug = QString::number(linha.at(0).asInteger());
    const qint64 balancetes =
        primeiroValor(QStringLiteral("SELECT COUNT(*) AS TOT FROm CONPLA_TCE_MES WHERE CONPLA_TCE_MES.MES = '") + m +
                      QStringLiteral("' AND CONPLA_TCE_MES.UG = ") + ug)
            .asInteger();
    if (balancetes > 0) continue;
    if (primeiroValor(QStringLiteral("SELECT COUNT(*) AS TOT FROm CONDIA_TCE WHERE IE > 3 AND UG = ") + ug)
            .asInteger() > 0)
      semBalancete << ug;
  }
  if (semBalancete.isEmpty()) return true;
  FMsgErro = verificacoes::kSemBalancete + semBalancete.join(QStringLiteral(", ")) +
             QStringLiteral(")\r\rRecalcule os Balancetes no Diário antes de Gerar o Arquivos para o SAGRES");
  return false;
}

bool TdmGeraArquivoTxt::verificaContas() {
  limpaMensagens();
  relatorios();
  // Rebuilt every time, unfiltered: a filter left by an earlier failure must not hide accounts.
  for (db::ClientDataSet* ds : {&cdsXMLConta, &cdsXMLContaErro}) {
    ds->close();
    ds->setFiltered(false);
    ds->setFilter({});
    ds->createDataSet();
  }
  cdsXMLConta.setIndexName(QStringLiteral("idxSagres"));

  // The court knows an account by its digits and last character only, so accounts that
  // differ in points or leading zeros are one account to it.
  cdsAux.close();
  cdsAux.setCommandText(QStringLiteral("SELECT  DESCON.CONTA, DESCON.BANCO, DESCON.AGENCIA, DESCON.RECUR,  "
                                       "DESCON.BALCO_TCE, DESCON.EMPRESA, DESCON.CONTAC, DESCON.CLASSPI,  "
                                       "TABEMPRESA.CODAUDESP FROM DESCON INNER JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = "
                                       "DESCON.EMPRESA WHERE DESCON.BALCO_TCE NOT LIKE '111110100%' ") +
                        filtroEmpresa(*this, QStringLiteral("DESCON")));
  cdsAux.open();
  for (cdsAux.first(); !cdsAux.eof(); cdsAux.next()) {
    const QString chave = NumeroSemPonto(DigitosMaisUltimo(cdsAux.fieldByName(u"CONTA").asString()), 12);
    if (cdsXMLConta.locate(u"sagres", Value(chave))) {
      cdsXMLContaErro.append();
      cdsXMLContaErro.fieldByName(u"sagres").setAsString(chave);
      cdsXMLContaErro.post();
    }
    cdsXMLConta.append();
    cdsXMLConta.fieldByName(u"sagres").setAsString(chave);
    for (const char16_t* campo : {u"conta", u"contac", u"banco", u"agencia", u"recur", u"empresa"})
      cdsXMLConta.fieldByName(campo).setAsString(cdsAux.fieldByName(campo).asString());
    cdsXMLConta.post();
  }
  cdsAux.close();
  if (cdsXMLContaErro.isEmpty()) return true;

  // Every account that shares its key with another, the first of each group included.
  QStringList repetidas;
  for (cdsXMLContaErro.first(); !cdsXMLContaErro.eof(); cdsXMLContaErro.next())
    repetidas << text::sqlString(cdsXMLContaErro.fieldByName(u"sagres").asString());
  cdsXMLConta.setFilter(QStringLiteral("sagres in (") + repetidas.join(QStringLiteral(", ")) + QStringLiteral(")"));
  cdsXMLConta.setFiltered(true);
  if (cdsXMLConta.isEmpty()) return true;
  FMsgErro = verificacoes::kContasDuplicadas;
  FMsgPergunta = verificacoes::kInterromperExportacao;
  CheckReports::preencheCabecalho(RelContas(), empresaAtual(Mexer));
  return false;
}

namespace {

// What every selection of the duplicated-unit queries joins: the entity of the ficha and the
// manager of the unit (a manager's unit is the unit code without its power digit).
const QString kJuncoesUnidade = QStringLiteral(
    " LEFT JOIN TABEMPRESA E ON E.EMPRESA = D.EMPRESA"
    " LEFT JOIN VELTO_GESTOR G ON G.UNIDADE = SUBSTRING(T.CODLO FROM 2 FOR 5)"
    " LEFT JOIN VELTO_AGENTEPOLITICO AG ON AG.CODIGO = G.CODIGO_AG");

// The three places a budget unit is used: the non-extra fichas (through their commitments,
// for the list of commitments), the commitments' earlier units, and the earlier units of what
// is still payable of the outstanding commitments.
QString uniaoDasOrigens(const QString& colunas, bool empenhos, const QString& ordem) {
  const QString soEmpenhos = empenhos ? QStringLiteral(" AND P.VADEM > 0") : QString();
  const QStringList origens = {(empenhos ? QStringLiteral(" FROM DESPES P INNER JOIN DESDIS D ON D.FICHA = P.FICHA")
                                         : QStringLiteral(" FROM DESDIS D")) +
                                   QStringLiteral(" INNER JOIN TABUNIDADE T ON T.CODLO = D.CODLO") + kJuncoesUnidade +
                                   QStringLiteral(" WHERE D.EXTRA = 'N'") + soEmpenhos,
                               QStringLiteral(" FROM DESPES P INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT"
                                              " INNER JOIN DESDIS D ON D.FICHA = P.FICHA") +
                                   kJuncoesUnidade + (empenhos ? QStringLiteral(" WHERE P.VADEM > 0") : QString()),
                               QStringLiteral(" FROM CALCULA_APAGAR('01.01.'||(SELECT MEXER FROM CADCLI)) C"
                                              " INNER JOIN DESDIS D ON D.FICHA = C.FICHA"
                                              " INNER JOIN DESPES P ON P.PKEMP = C.PKEMP"
                                              " INNER JOIN TABUNIDADE T ON T.CODLO = P.CODLO_ANT") +
                                   kJuncoesUnidade + QStringLiteral(" WHERE D.BALCO LIKE '3211%' AND C.VADEM > 0")};
  QStringList selecoes;
  for (const QString& origem : origens) selecoes << QStringLiteral("SELECT ") + colunas + origem;
  return selecoes.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY ") + ordem;
}

}  // namespace

bool TdmGeraArquivoTxt::verificaUnidOrcDuplicada() {
  relatorios();
  abre(cdsUNIDADE,
       uniaoDasOrigens(QStringLiteral("T.CODLO, T.CODAUDESP AS UNIDADE, SUBSTRING(T.NOME FROM 1 FOR 60) AS NOME, "
                                      "SUBSTRING(AG.CPF FROM 1 FOR 15) AS CPF, COALESCE(E.CODAUDESP, 0) AS CODAUDESP"),
                       false, QStringLiteral("1")));
  // The union keeps a unit once per distinct entity court code and manager, so a unit seen on
  // two rows is filed under two of either.
  QStringList repetidas;
  QString anterior;
  bool primeira = true;
  for (cdsUNIDADE.first(); !cdsUNIDADE.eof(); cdsUNIDADE.next(), primeira = false) {
    const QString codlo = cdsUNIDADE.fieldByName(u"CODLO").asString();
    if (!primeira && codlo == anterior)
      repetidas << QStringLiteral("(UPPER(CODLO) = UPPER(") + text::sqlString(codlo) + QStringLiteral("))");
    anterior = codlo;
  }
  if (repetidas.isEmpty()) return false;

  cdsUNIDADE_REL.setFiltered(false);
  abre(cdsUNIDADE_REL,
       uniaoDasOrigens(QStringLiteral("T.CODLO, T.CODAUDESP AS UNIDADE, P.NEMPG AS EMPENHO, P.DATAE AS DATA, "
                                      "D.EMPRESA AS ENTIDADE, SUBSTRING(E.NOME FROM 1 FOR 80) AS NOME_ENTIDADE, "
                                      "SUBSTRING(AG.CPF FROM 1 FOR 15) AS CPF, CAST(NULL AS VARCHAR(20)) AS ACAO"),
                       true, QStringLiteral("1, 3")));
  // The report lists the duplicated units only, so the filter stays on until the next check.
  cdsUNIDADE_REL.setFilter(QStringLiteral("(") + repetidas.join(QStringLiteral(" OR ")) + QStringLiteral(")"));
  cdsUNIDADE_REL.setFiltered(true);
  if (cdsUNIDADE_REL.isEmpty()) return false;
  CheckReports::preencheCabecalho(RelUNIDADE(), empresaAtual(Mexer));
  FMsgErro = QStringLiteral(
      "Existem Unidade Orçamentárias Duplicadas,\rVerifique os Restos à Pagar que possam estar Em Entidade Diferentes "
      "com a Mesma Undiade Orçamentária,\rVerifique Também se não Existema Mais de Um Agente Político Cadastra para a "
      "Mesma Unidade Orçamentária!");
  return true;
}

}  // namespace murav::submission
