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
  NEMPG, NUMSUB, TPEM, DATAE, V, L, P, INSMF, NOME, PODER, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ELEMENTO,
  DESDOBRO, VINGRUPO, VINCODIGO, NUMLIC, CONTRATO, CHEQN, BANCO, AGENCIA, CONTA, CONTAC, PRODU, kCampos
};
const char* const kNomes[kCampos] = {"NEMPG", "NUMSUB", "TPEM", "DATAE", "V", "L", "P", "INSMF", "NOME", "PODER",
                                     "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "PROJATIV", "ELEMENTO", "DESDOBRO",
                                     "VINGRUPO", "VINCODIGO", "NUMLIC", "CONTRATO", "CHEQN", "BANCO", "AGENCIA",
                                     "CONTA", "CONTAC", "PRODU"};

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
// columns joined by the commitment key. They come only for a commitment with a supplier,
// and the cheque and bank account from its first payment allocation.
QString TdmAnexo_ANUAIS::sql() const {
  return QStringLiteral(
             "SELECT X.PKEMP, X.NEMPG, X.NUMSUB, X.DATAE, X.V, X.L, X.P, "
             "LK.TPEM, LK.INSMF, LK.NOME, LK.PODER, LK.ORGAO, LK.FUNCAO, LK.SUBFUNCAO, LK.PROGRAMA, LK.PROJATIV, "
             "LK.ELEMENTO, LK.DESDOBRO, LK.VINGRUPO, LK.VINCODIGO, LK.NUMLIC, LK.CONTRATO, LK.CHEQN, "
             "DESCON.BANCO, DESCON.AGENCIA, DESCON.CONTA, DESCON.CONTAC, LK.PRODU "
             "FROM (SELECT A.PKEMP, DESPES.NEMPG, A.NUMSUB, A.DATAE, SUM(A.VADEM) V, SUM(A.VALIQ) L, SUM(A.VAPAG) P "
             "FROM CALCULA_SITUACAO(:DTFIM) A "
             "INNER JOIN DESPES ON DESPES.PKEMP=A.PKEMP "
             "INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
             "WHERE A.DATAE>=:DTINI") +
         condicoes_ +
         QStringLiteral(
             " GROUP BY A.PKEMP, DESPES.NEMPG, A.NUMSUB, A.DATAE) X "
             "LEFT JOIN (SELECT DESPES.PKEMP, DESPES.TPEM, DESFOR.INSMF, DESFOR.NOME, DESDIS.PODER, DESDIS.ORGAO, "
             "DESDIS.FUNCAO, DESDIS.SUBFUNCAO, DESDIS.PROGRAMA, DESDIS.PROJATIV, DESPES.ELEMENTO, DESPES.DESDOBRO, "
             "DESPES.VINGRUPO, DESPES.VINCODIGO, "
             "CAST(SUBSTRING(DESPES.PRODU FROM 1 FOR 255) AS VARCHAR(255)) AS PRODU, "
             "DESPES.PROCLIC AS NUMLIC, DESPES.CONTRATO, "
             "(SELECT FIRST 1 R.CHEQN FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = DESPES.PKEMP "
             "ORDER BY R.ID, R.CONTA, R.CHEQN) AS CHEQN, "
             "(SELECT FIRST 1 R.CONTA FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = DESPES.PKEMP "
             "ORDER BY R.ID, R.CONTA, R.CHEQN) AS CONTAPAG "
             "FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA=DESPES.FICHA "
             "INNER JOIN DESFOR ON DESFOR.CODIF=DESPES.CODIF "
             "WHERE DESPES.DATAE<=:DTFIM) LK ON LK.PKEMP = X.PKEMP "
             "LEFT JOIN DESCON ON DESCON.CONTA = LK.CONTAPAG "
             "ORDER BY X.NEMPG, X.PKEMP, X.NUMSUB, X.DATAE");
}

void TdmAnexo_ANUAIS::parametros(db::Query& consulta, const QDate& inicio, const QDate& fim) const {
  PlanilhaAnual::parametros(consulta, inicio, fim);
  if (!categoria_.isEmpty()) consulta.setParam(u"CATEGORIA", Value(categoria_));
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
  for (const Campo c : {CHEQN, BANCO, AGENCIA, CONTA, CONTAC, PRODU}) linha.texto(texto(c));
}

}  // namespace murav::reports::regional
