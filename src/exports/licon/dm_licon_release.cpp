// The lists of sent bids and contracts and their release, so that the next run exports
// them again.
#include "core/database/main_data_module.h"
#include "exports/licon/dm_licon.h"
#include "exports/licon/licon_statements.h"
#include "platform/db/query.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"

namespace murav {

namespace {

// Selects the bids marked sent ('S' in ENVIOU_TCE), each joined to its CADLIC row, with the
// company condition given the alias "A.". ANO and NUMERO are cut from PROCLIC in its "999999/99"
// form (characters 8–9 and 1–6), so the list runs from the newest year and number down. TIPOLIC is
// GLOBAL when DISCR7 holds "GLOBAL" and some product line of the bid has no lot, LOTE when DISCR7
// holds it and every line has a lot, and ITEM otherwise.
QString bidListSql(const QString& filtro) {
  // The grid's columns first, in its order; the search's and the release's after them.
  return QStringLiteral(
             "select A.ENVIOU_TCE, A.DTENVIO_TCE, cast(L.NUMPRO as varchar(60)) as CODTCE, L.PROCLIC, L.EMPRESA, "
             " L.LICIT, L.NUMPRO, "
             " trim(case L.COMP when '0' then 'INICIADA' when '1' then 'ABERTA' when '2' then 'CLASSIFICADA' "
             "   when '3' then 'ENCERRADA' when '4' then 'ANULADA' when '5' then 'DESERTA' when '6' then 'FRACASSADA' "
             "   when '7' then 'REVOGADA' else '' end) as SITUACAO, "
             " coalesce(L.VALOR, 0) as VALORCOT, coalesce(L.VALOR1, 0) as VALORLIC, L.PROCESSO, L.PROCESSO_ANO, L.DISCR, "
             " L.DATAE, L.HORABE, L.DTREAL, L.HORREAL, "
             " trim(case when upper(coalesce(L.DISCR7, '')) like '%GLOBAL%' then "
             "   case when exists (select 1 from CADPROLIC P where P.NUMLIC = L.NUMLIC and coalesce(P.LOTELIC, '') = '') "
             "   then 'GLOBAL' else 'LOTE' end else 'ITEM' end) as TIPOLIC, "
             " L.DTENC, L.HORENC, "
             " cast(case when L.REGISTROPRECO = 'S' then 'Sim' else 'Não' end as varchar(3)) as REGPRECO, "
             " (select first 1 R.DTPRAZO from REGPRECO R where R.NUMLIC = L.NUMLIC and R.ULTIMA = 'S') as DTPRAZO, "
             " L.CONTROLE_ATA_RP, "
             " cast(case when L.CHAMADAPUB = 'S' then 'Sim' else 'Não' end as varchar(3)) as DESC_CHAMADAPUB, "
             " cast(case when L.CARONA = 'S' then 'Sim' else 'Não' end as varchar(3)) as DESC_CARONA, "
             " L.NOME_ORGAO_CARONA_RP, L.DTAUTORIZA_CARONA_RP, "
             " A.NLICITACAO, substring(L.PROCLIC from 8 for 2) as ANO, substring(L.PROCLIC from 1 for 6) as NUMERO, "
             " L.NUMLIC, L.COMP, L.ARTIGO_INCISO, L.LIBERACOMPRA, L.REGISTROPRECO, L.CHAMADAPUB, L.CARONA, L.MODLIC, "
             " A.CADLIC "
             "from CADLICITACAO A inner join CADLIC L on L.NUMLIC = A.NUMLIC "
             "where (A.ENVIOU_TCE = 'S') %1 ORDER BY ANO DESC, NUMERO DESC")
      .arg(licon::withAlias(filtro, QStringLiteral("A.")));
}

// A case-blind substring test. The callers lower the needle once, so only the field's text is
// lowered on each row: "pav" matches "Pavimentação".
bool contains(const Value& value, const QString& needle) {
  return value.asString().toLower().contains(needle);
}

// A search date as typed ("dd/mm/yyyy"); the empty mask means no condition. A date that is
// not one raises, and the filter stays as it was.
QDate searchDate(const QString& typed) {
  // An empty masked field trims to "/  /" or "//", so both count as no date, and so does a blank
  // one. The invalid QDate that is returned is what the callers test with isValid.
  const QString text = typed.trimmed();
  if (text.isEmpty() || text == QLatin1String("/  /") || text == QLatin1String("//")) return {};
  const QDate date = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
  // "31/02/2024" raises here, before setFilterFunction is reached.
  if (!date.isValid()) throw ConvertError::notDate(typed);
  return date;
}

// True when the text holds nothing but blanks and slashes: "      /  " is blank, "12/" is not. The
// text is copied because remove changes the string in place.
bool blankProcess(const QString& text) {
  QString t = text;
  return t.remove(u' ').remove(u'/').isEmpty();
}

}  // namespace

// Both lists are read again with FILTRO_EMPRESA as it stands, so the company condition set
// beforehand decides what each list can show.
void TdmLicon::AbreTabela_SelecaoLicit() {
  cdsLic.close();
  cdsLic.setRunner(&dm->Conexao);
  cdsLic.setCommandText(bidListSql(FILTRO_EMPRESA));
  cdsLic.open();
  cdsLic.setFiltered(true);
  cdsContratos.close();
  cdsContratos.setRunner(&dm->Conexao);
  // Contracts get the company condition with the alias "CONTRATOS." and are ordered by CODIGO, the
  // first column.
  cdsContratos.setCommandText(
      QStringLiteral(" select CODIGO, DTENVIO_TCE, ENVIOU_TCE, PROCLIC, VALCON, EMPENHADO, EMPENHADOANT, LIQUIDADO, "
                     "LIQUIDADOANT, ADITADO, SALDOEMPENHAR, SALDOLIQUIDAR, OBJETO  from CONTRATOS  where (ENVIOU_TCE = 'S') ") +
      licon::withAlias(FILTRO_EMPRESA, QStringLiteral("CONTRATOS.")) + QStringLiteral(" order by 1"));
  cdsContratos.open();
  cdsContratos.setFiltered(true);
}

// The search is a filter of the list already read, each condition only when its field
// is filled, as the person sees it: nothing typed reaches SQL.
void TdmLicon::pesquisa_licitacao(const QString& CodTCE, const QString& DtEnvioDe, const QString& DtEnvioAte,
                                  const QString& Licitacao, const QString& Ano, const QString& Modalidade,
                                  const QString& NroModalidade, const QString& ProcAdm, const QString& ProcAno,
                                  const QString& Desc, const QString& Situacao) {
  // Both dates are parsed before the new filter is built, so a bad date raises and the list keeps
  // its previous filter.
  const QDate de = searchDate(DtEnvioDe);
  const QDate ate = searchDate(DtEnvioAte);
  // Maps the captions the screen offers to MODLIC codes. A caption not in the table leaves
  // modalidade empty, which sets no condition.
  static const QList<std::pair<QString, QString>> modalidades = {
      {QStringLiteral("DISPENSA"), QStringLiteral("DIS1")}, {QStringLiteral("MAT / SERV - CONVITE"), QStringLiteral("CCO2")},
      {QStringLiteral("MAT / SERV - TOMADA"), QStringLiteral("TOM3")},
      {QStringLiteral("MAT / SERV - CONCORRENCIA"), QStringLiteral("CON4")},
      {QStringLiteral("OBRA DISPENSA"), QStringLiteral("DIS8")}, {QStringLiteral("OBRA CONVITE"), QStringLiteral("CCO5")},
      {QStringLiteral("OBRA TOMADA"), QStringLiteral("TOM6")}, {QStringLiteral("OBRA CONCORRENCIA"), QStringLiteral("CON7")},
      {QStringLiteral("INEXIGIBILIDADE"), QStringLiteral("INE9")}, {QStringLiteral("LEILÃO"), QStringLiteral("LEIL")},
      {QStringLiteral("CONCURSO"), QStringLiteral("CS01")}, {QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("PP01")},
      {QStringLiteral("PREGÃO ELETRÔNICO"), QStringLiteral("PE01")}};
  static const QList<std::pair<QString, QString>> situacoes = {
      {QStringLiteral("CLASSIFICADA"), QStringLiteral("2")}, {QStringLiteral("ENCERRADA"), QStringLiteral("3")},
      {QStringLiteral("ANULADA"), QStringLiteral("4")},      {QStringLiteral("DESERTA"), QStringLiteral("5")},
      {QStringLiteral("FRACASSADA"), QStringLiteral("6")},   {QStringLiteral("REVOGADA"), QStringLiteral("7")}};
  QString modalidade;
  for (const auto& [caption, code] : modalidades)
    if (caption == Modalidade.trimmed()) modalidade = code;
  // "ABERTA" takes COMP 0 and 1, the grid's INICIADA and ABERTA. Each other listed situation takes
  // its single code, and anything else, blank included, sets no condition.
  QStringList comps;
  if (Situacao.trimmed() == QLatin1String("ABERTA")) comps = {QStringLiteral("0"), QStringLiteral("1")};
  for (const auto& [caption, code] : situacoes)
    if (caption == Situacao.trimmed()) comps = {code};
  // The process is compared untrimmed, in the form formataProcesso gives PROCLIC.
  const QString codTce = CodTCE.trimmed(), processo = Licitacao, nro = NroModalidade.trimmed(), procAno = ProcAno.trimmed();
  // A typed year "2024" becomes "24", to match the ANO column cut from PROCLIC.
  const QString ano = Ano.trimmed().isEmpty() ? QString() : Ano.trimmed().mid(2, 2);
  const bool comAno = !Ano.trimmed().isEmpty();
  const QString desc = Desc.trimmed().toLower();
  const QString procAdm = ProcAdm;
  const bool comProcAdm = !ProcAdm.trimmed().isEmpty();
  // A process field holding only the mask's slash counts as not filled.
  const bool comProcesso = !blankProcess(Licitacao);
  // The lambda captures by value so it can run on later scrolls after this call returns. It
  // rejects a row at the first condition that fails.
  cdsLic.setFilterFunction([=](db::ClientDataSet& d) {
    auto f = [&](const char* name) { return d.fieldByName(QString::fromLatin1(name)).value(); };
    // CodTCE and NroModalidade are both compared with NUMPRO, the source of the CODTCE column.
    if (!codTce.isEmpty() && f("NUMPRO").asString() != codTce) return false;
    // Once either bound is given, a row with no send date is left out.
    if (de.isValid() && (f("DTENVIO_TCE").isNull() || f("DTENVIO_TCE").asDate() < de)) return false;
    if (ate.isValid() && (f("DTENVIO_TCE").isNull() || f("DTENVIO_TCE").asDate() > ate)) return false;
    if (comProcesso && f("PROCLIC").asString() != processo) return false;
    if (comAno && f("ANO").asString() != ano) return false;
    if (!modalidade.isEmpty() && f("MODLIC").asString() != modalidade) return false;
    if (!nro.isEmpty() && f("NUMPRO").asString() != nro) return false;
    if (comProcAdm && f("PROCESSO").asString() != procAdm) return false;
    if (!procAno.isEmpty() && f("PROCESSO_ANO").asString() != procAno) return false;
    if (!desc.isEmpty() && !contains(f("DISCR"), desc)) return false;
    if (!comps.isEmpty() && !comps.contains(f("COMP").asString())) return false;
    return true;
  });
  // first() moves to the first row that passes the new filter.
  cdsLic.setFiltered(true);
  cdsLic.first();
}

// Follows pesquisa_licitacao: the dates are parsed first, each condition applies only when its
// field is filled, and the description is a case-blind substring of OBJETO.
void TdmLicon::pesquisa_contrato(const QString& Contrato, const QString& DtEnvioDe, const QString& DtEnvioAte,
                                 const QString& Licitacao, const QString& Desc) {
  const QDate de = searchDate(DtEnvioDe);
  const QDate ate = searchDate(DtEnvioAte);
  const QString contrato = Contrato.trimmed(), processo = Licitacao, desc = Desc.trimmed().toLower();
  const bool comProcesso = !blankProcess(Licitacao);
  cdsContratos.setFilterFunction([=](db::ClientDataSet& d) {
    auto f = [&](const char* name) { return d.fieldByName(QString::fromLatin1(name)).value(); };
    if (!contrato.isEmpty() && f("CODIGO").asString() != contrato) return false;
    if (de.isValid() && (f("DTENVIO_TCE").isNull() || f("DTENVIO_TCE").asDate() < de)) return false;
    if (ate.isValid() && (f("DTENVIO_TCE").isNull() || f("DTENVIO_TCE").asDate() > ate)) return false;
    if (comProcesso && f("PROCLIC").asString() != processo) return false;
    if (!desc.isEmpty() && !contains(f("OBJETO"), desc)) return false;
    return true;
  });
  cdsContratos.setFiltered(true);
  cdsContratos.first();
}

namespace {
// Reopens a list after a release, whatever happened, keeping its filter.
struct Reopen {
  db::ClientDataSet& list;
  // Runs on every exit after the release's check: success, a caught Error or anything else.
  // Reopening drops a released row, since the lists hold only 'S' rows, and keeps the filter
  // function. Its own failure is swallowed so the caller's result stands.
  ~Reopen() {
    try {
      list.close();
      list.open();
    } catch (...) {  // the release's own outcome is what the caller reports
    }
  }
};
}  // namespace

namespace {
// Only the digits of the part count: "1a2" at width 6 gives "000012". The width is a minimum, so
// longer digit runs are kept whole. With no digit at all, it raises naming the whole typed field.
QString numeroFormatado(const QString& parte, int largura, const QString& texto) {
  QString digitos;
  for (const QChar c : parte)
    if (c.isDigit()) digitos += c;
  if (digitos.isEmpty()) throw ConvertError::notInteger(texto.trimmed());
  return QStringLiteral("%1").arg(digitos.toLongLong(), largura, 10, QLatin1Char('0'));
}

// The number before the slash at its width, the year after it at two digits, the fiscal
// year's when none is typed; a field with nothing but the mask's slash stays as it is.
QString formata(const QString& texto, const QString& exercicio, int largura) {
  // For "12/" in fiscal year 2024 at width 6: the slash is at 2, the number is "12" and the year
  // is empty, so the fiscal year's "24" is used, giving "000012/24". Without a slash the whole
  // text is the number: "12" at width 4 gives "0012/24".
  if (blankProcess(texto)) return texto;
  const qsizetype barra = texto.indexOf(u'/');
  const QString numero = barra < 0 ? texto : texto.left(barra);
  const QString ano = barra < 0 ? QString() : texto.mid(barra + 1).trimmed();
  return numeroFormatado(numero, largura, texto) + u'/' +
         numeroFormatado(ano.isEmpty() ? exercicio.mid(2, 2) : ano, 2, texto);
}
}  // namespace

// The process takes six digits before the slash, the contract four.
QString TdmLicon::formataProcesso(const QString& texto, const QString& exercicio) { return formata(texto, exercicio, 6); }
QString TdmLicon::formataContrato(const QString& texto, const QString& exercicio) { return formata(texto, exercicio, 4); }

// Releases the bid on the current row of cdsLic. A row not marked 'S' is refused before Reopen
// exists, so a refusal leaves the list as it is.
bool TdmLicon::desbloqueiaLicitacao() {
  MsgErro.clear();
  if (cdsLic.fieldByName(u"ENVIOU_TCE").value().asString() != QLatin1String("S")) {
    MsgErro = QStringLiteral("Licitação não Enviada ao TCE!!!");
    return false;
  }
  // Declared outside the try, so the reopen happens after the try's query and transaction objects
  // are gone, on commit or on error alike.
  Reopen reopen{cdsLic};
  try {
    const qint64 registro = cdsLic.fieldByName(u"NLICITACAO").value().asInteger();
    const Value numlic = cdsLic.fieldByName(u"NUMLIC").value();
    db::TransactionGuard transacao(dm->Conexao);
    db::Query registroTce(dm->Conexao, QStringLiteral("qrAtualiza"));
    // With no NUMLIC the bid row is only unmarked. With one, CADLIC is also set to 'S' and the
    // CADLIC row is unmarked below.
    registroTce.setSql(numlic.isNull() || numlic.asString().trimmed().isEmpty()
                           ? QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL "
                                            "WHERE NLICITACAO = :NLICITACAO")
                           : QStringLiteral("UPDATE CADLICITACAO SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL, CADLIC = 'S' "
                                            "WHERE NLICITACAO = :NLICITACAO"));
    registroTce.setParam(u"NLICITACAO", registro);
    // execute's count must be exactly 1; 0, for a row another user removed or changed, raises
    // inside the try, before the commit.
    if (registroTce.execute() != 1)
      throw Error(QStringLiteral("a licitação %1 não foi encontrada ou foi alterada por outro usuário.").arg(registro));
    // The CADLIC update's count is not checked, and it runs in the same transaction as the bid
    // row's.
    if (!numlic.isNull()) {
      db::Query licitacao(dm->Conexao, QStringLiteral("qrAtualiza"));
      licitacao.setSql(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = NULL, DTENVIO_TCE = NULL WHERE NUMLIC = :NUMLIC"));
      licitacao.setParam(u"NUMLIC", numlic);
      licitacao.execute();
    }
    // The commit comes only after both updates, so neither is kept without the other reaching it.
    transacao.commit();
    return true;
  } catch (const Error& e) {
    // The message puts "Erro:" before the error's text and ends with the cancel notice. The caller
    // shows it and gets false.
    MsgErro = QStringLiteral("Erro:") + e.message() + QStringLiteral("\r\rOperação Cancelada!");
    return false;
  }
}

// Releases the contract on the current row of cdsContratos. Unlike the bid's check, the flag is
// trimmed before it is compared with "S".
bool TdmLicon::desbloqueiaContrato() {
  MsgErro.clear();
  if (cdsContratos.fieldByName(u"ENVIOU_TCE").value().asString().trimmed() != QLatin1String("S")) {
    MsgErro = QStringLiteral("Contrato não Enviado ao TCE!!!");
    return false;
  }
  Reopen reopen{cdsContratos};
  try {
    const QString codigo = cdsContratos.fieldByName(u"CODIGO").value().asString().trimmed();
    // A release that changed nothing is no success: a contract without its code, or one
    // another user changed meanwhile, is said so.
    if (codigo.isEmpty()) throw Error(QStringLiteral("o contrato não tem código."));
    db::TransactionGuard transacao(dm->Conexao);
    db::Query contrato(dm->Conexao, QStringLiteral("qrAtualiza"));
    contrato.setSql(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = NULL, DTENVIO_TCE = NULL WHERE CODIGO = :CODIGO"));
    contrato.setParam(u"CODIGO", codigo);
    // Exactly one CONTRATOS row must change, or it raises before the commit.
    if (contrato.execute() != 1)
      throw Error(QStringLiteral("o contrato %1 não foi encontrado ou foi alterado por outro usuário.").arg(codigo));
    transacao.commit();
    return true;
  } catch (const Error& e) {
    // The same message form as the bid's release. Reopen then reloads the list as the method
    // returns.
    MsgErro = QStringLiteral("Erro:") + e.message() + QStringLiteral("\r\rOperação Cancelada!");
    return false;
  }
}

}  // namespace murav
