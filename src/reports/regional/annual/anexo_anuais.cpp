#include "reports/regional/annual/anexo_anuais.h"

#include "core/database/location_codes.h"
#include "platform/db/query.h"
#include "platform/ini/ini_file.h"

namespace murav::reports::regional {

namespace {

const QString kSecao = QStringLiteral("MURAV_2014");
const QString kChave = QStringLiteral("CAMINHO_ANUAIS");

const QList<ColunaAnual> kColunas{
    {"EMPENHO", 10, TipoCelula::Texto},     {"SUB", 6, TipoCelula::Texto},
    {"TIPO", 6, TipoCelula::Texto},         {"EMISSAO", 12, TipoCelula::Data},
    {"LIQUIDACAO", 12, TipoCelula::Data},   {"PAGTO", 12, TipoCelula::Data},
    {"CNPJ/CPF", 20, TipoCelula::Texto},    {"NOME", 45, TipoCelula::Texto},
    {"ORGAO", 7, TipoCelula::Texto},        {"UNIDADE", 9, TipoCelula::Texto},
    {"FUNCAO", 8, TipoCelula::Texto},       {"SUBFUNCAO", 11, TipoCelula::Texto},
    {"PROGRAMA", 10, TipoCelula::Texto},    {"PROJETO", 9, TipoCelula::Texto},
    {"ELEMENTO", 10, TipoCelula::Texto},    {"SUBELEMENTO", 13, TipoCelula::Texto},
    {"FONTE", 7, TipoCelula::Texto},        {"", 7, TipoCelula::Texto},
    {"EMPENHADO", 15, TipoCelula::Valor},   {"LIQUIDADO", 15, TipoCelula::Valor},
    {"PAGO", 15, TipoCelula::Valor},        {"LICITACAO", 12, TipoCelula::Texto},
    {"CONTRATO", 11, TipoCelula::Texto},    {"CHEQUE", 12, TipoCelula::Texto},
    {"BANCO", 7, TipoCelula::Texto},        {"AGENCIA", 9, TipoCelula::Texto},
    {"CONTA", 14, TipoCelula::Texto},       {"CONTA_COMPLETO", 18, TipoCelula::Texto},
    {"HISTORICO", 80, TipoCelula::Texto},
};

// The statement's columns, in the order the cells read them.
enum Campo {
  PKEMP, NEMPG, NUMSUB, TPEM, DATAE, V, L, P, DESCRITO, INSMF, NOME, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA,
  PROJATIV, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO, NUMLIC, CONTRATO, PRODU, kCampos
};
const char* const kNomes[kCampos] = {"PKEMP",    "NEMPG",    "NUMSUB",    "TPEM",     "DATAE",    "V",
                                     "L",        "P",        "DESCRITO",  "INSMF",    "NOME",     "PODER",
                                     "ORGAO",    "FUNCAO",   "SUBFUNCAO", "PROGRAMA", "PROJATIV", "ELEMENTO",
                                     "DESDOBRO", "VINGRUPO", "VINCODIGO", "NUMLIC",   "CONTRATO", "PRODU"};
// The first payment allocation's facts, in the order of their statement.
enum FatoPagamento { CHEQN, BANCO, AGENCIA, CONTA, CONTAC };

// A bid or contract number between blanks, so that the spreadsheet program keeps it as
// typed; nothing for a blank one.
QString entreBrancos(const QString& numero) {
  return numero.trimmed().isEmpty() ? QString() : u' ' + numero + u' ';
}

}  // namespace

QString TrocaEspacoPorSublinhado(const QString& texto) {
  QString r = texto;
  r.replace(u' ', u'_');
  return r;
}

QString padraoCategoria(const QString& categoria) {
  if (categoria.trimmed().isEmpty()) return {};
  return TrocaEspacoPorSublinhado(categoria) + u'%';
}

QString formataInsmf(const QString& insmf) {
  QString d;
  for (const QChar c : insmf)
    if (c >= u'0' && c <= u'9') d += c;
  if (d.size() == 11) return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
  if (d.size() == 14)
    return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
  return {};
}

QString caminhoAnuais() { return ini::readString(arquivoParametrosModulo(), kSecao, kChave); }

void gravaCaminhoAnuais(const QString& caminho) { ini::writePath(arquivoParametrosModulo(), kSecao, kChave, caminho); }

void TdmAnexo_ANUAIS::preparaDadosPlanilha(const QString& categoria, int radioIndex) {
  QStringList c;
  switch (radioIndex) {
    case Orcamentarios:
      c << QStringLiteral("DESDIS.EXTRA='N'");
      break;
    case ExtraOrcamentarios:
      c << QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO NOT LIKE '3211%'");
      break;
    case RestosAPagar:
      c << QStringLiteral("DESDIS.EXTRA='S' AND DESDIS.BALCO LIKE '3211%'");
      break;
    default:
      break;
  }
  categoria_ = padraoCategoria(categoria);
  if (!categoria_.isEmpty()) c << QStringLiteral("COALESCE(DESPES.CATEC, DESPES.CATEC_ANT) LIKE CAST(:CATEGORIA AS VARCHAR(40))");
  condicoes_.clear();
  for (const QString& condicao : c) condicoes_ += QStringLiteral(" AND ") + condicao;
}

const QList<ColunaAnual>& TdmAnexo_ANUAIS::colunas() const { return kColunas; }

// One row per commitment, sub-number and event date, with its commitment's descriptive
// columns joined by the commitment key; they come only for a commitment with a supplier.
// The rows are sorted while they are narrow (keys and amounts) and the wide columns joined
// after: an outer join keeps the order of its left side, and a sort of the wide rows would
// hold them all in memory.
QString TdmAnexo_ANUAIS::sql() const {
  return QStringLiteral(
             "SELECT X.PKEMP, X.NEMPG, X.NUMSUB, X.DATAE, X.V, X.L, X.P, LK.PKEMP AS DESCRITO, "
             "LK.TPEM, F.INSMF, F.NOME, D.PODER, D.ORGAO, D.FUNCAO, D.SUBFUNCAO, D.PROGRAMA, D.PROJATIV, "
             "LK.ELEMENTO, LK.DESDOBRO, LK.VINGRUPO, LK.VINCODIGO, LK.PROCLIC AS NUMLIC, LK.CONTRATO, "
             "LK.PRODU "
             "FROM (SELECT DESPES.NEMPG, A.PKEMP, A.NUMSUB, A.DATAE, SUM(A.VADEM) V, SUM(A.VALIQ) L, SUM(A.VAPAG) P "
             "FROM CALCULA_SITUACAO(:DTFIM) A "
             "INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP "
             "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
             "WHERE A.DATAE>=:DTINI") +
         condicoes_ +
         QStringLiteral(
             " GROUP BY DESPES.NEMPG, A.PKEMP, A.NUMSUB, A.DATAE "
             "ORDER BY DESPES.NEMPG, A.PKEMP, A.NUMSUB, A.DATAE) X "
             "LEFT JOIN (DESPES LK INNER JOIN DESDIS D ON D.FICHA = LK.FICHA "
             "INNER JOIN DESFOR F ON F.CODIF = LK.CODIF) ON LK.PKEMP = X.PKEMP AND LK.DATAE <= :DTFIM");
}

// The cheque and bank account of the first payment allocation (by its id, account and
// cheque) of each commitment with an event in the period: its emission or an annulment of
// it, a liquidation, a payment. The commitments are found by their events' dates and their
// allocations by commitment, so a month reads a month's worth; reading the allocations
// whole cost a month as much as the year.
QStringList TdmAnexo_ANUAIS::sqlFatos() const {
  return {QStringLiteral("SELECT R.PKEMP, R.CHEQN, C.BANCO, C.AGENCIA, C.CONTA, C.CONTAC "
                         "FROM (SELECT COALESCE(P.PKEMPA, P.PKEMP) AS PKEMP FROM DESPES P "
                         "WHERE P.DATAE BETWEEN :DTINI AND :DTFIM "
                         "UNION SELECT S.PKEMP FROM DESSUB S "
                         "WHERE S.DATAE BETWEEN :DTINI AND :DTFIM OR S.DTPAG BETWEEN :DTINI AND :DTFIM) E "
                         "INNER JOIN RATEIO_PAGAMENTO R ON R.PKEMP = E.PKEMP "
                         "LEFT JOIN DESCON C ON C.CONTA = R.CONTA "
                         "ORDER BY R.PKEMP, R.ID, R.CONTA, R.CHEQN")};
}

void TdmAnexo_ANUAIS::esqueceFatos() { primeiroPagamento_.esquece(); }

void TdmAnexo_ANUAIS::guardaFato(int, const db::Query& linha) { primeiroPagamento_.guarda(linha); }

void TdmAnexo_ANUAIS::parametros(db::Query& consulta, const QDate& inicio, const QDate& fim) const {
  PlanilhaAnual::parametros(consulta, inicio, fim);
  if (!categoria_.isEmpty() && consulta.paramNames().contains(QStringLiteral("CATEGORIA"), Qt::CaseInsensitive))
    consulta.setParam(u"CATEGORIA", Value(categoria_));
}

void TdmAnexo_ANUAIS::localiza(const db::Query& consulta) { campos_ = posicoes(consulta, kNomes, kCampos); }

void TdmAnexo_ANUAIS::escreve(const db::Query& q, LinhaAnual& linha) const {
  const auto campo = [&](Campo c) { return q.field(campos_[c]); };
  const auto texto = [&](Campo c) { return q.field(campos_[c]).asString(); };
  const QDate data = campo(DATAE).asDate();
  linha.texto(texto(NEMPG));
  linha.texto(texto(NUMSUB));
  linha.texto(texto(TPEM));
  for (const Campo valor : {V, L, P}) linha.data(campo(valor).asDecimal().isZero() ? QDate() : data);
  linha.texto(formataInsmf(texto(INSMF)));
  for (const Campo c : {NOME, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO, DESDOBRO, VINGRUPO, VINCODIGO})
    linha.texto(texto(c));
  for (const Campo valor : {V, L, P}) linha.valor(campo(valor));
  linha.texto(entreBrancos(texto(NUMLIC)));
  linha.texto(entreBrancos(texto(CONTRATO)));
  // A commitment the row cannot describe shows no payment data either.
  const bool descrito = !campo(DESCRITO).isNull();
  for (const FatoPagamento f : {CHEQN, BANCO, AGENCIA, CONTA, CONTAC})
    linha.texto(descrito ? primeiroPagamento_.fato(campo(PKEMP).asInteger(), f).asString() : QString());
  linha.texto(historicoAnual(campo(PRODU)));
}

}  // namespace murav::reports::regional
