#include "reports/regional/annual/anexo_anuais_ii.h"

#include "core/util/fixed_width.h"
#include "platform/db/query.h"

namespace murav::reports::regional {

namespace {

const QList<ColunaAnual> kColunas{
    {"CODIGO_RECEITA", 18, TipoCelula::Texto}, {"DATA_ARRECACAO", 16, TipoCelula::Data},
    {"DATA_LANCADO", 14, TipoCelula::Data},    {"DATA_ANULADO", 14, TipoCelula::Data},
    {"HISTORICO", 80, TipoCelula::Texto},      {"VALOR_ARRECADO", 17, TipoCelula::Valor},
    {"VALOR_ANULADO", 16, TipoCelula::Valor},  {"FUNDEB", 15, TipoCelula::Valor},
    {"SAUDE", 15, TipoCelula::Valor},          {"VLR_LIQPG", 15, TipoCelula::Valor},
    {"BANCO", 7, TipoCelula::Texto},           {"AGENCIA", 9, TipoCelula::Texto},
    {"CONTA_CORRENTE", 16, TipoCelula::Texto}, {"FONTE_RECURSO", 15, TipoCelula::Texto},
    {"ENTIDADE", 10, TipoCelula::Inteiro},
};

enum Campo {
  CODRE, DTREC, DTLAN, DTANULA, HISTO, VAREC, VARECANULA, VLR_FUNDEB, VLR_SAUDE, VLR_LIQPG, BANCO, AGENCIA, CONTA,
  FONINDUSO, FONGRUPO, FONCODIGO, EMPRESA, kCampos
};
const char* const kNomes[kCampos] = {"CODRE",     "DTREC",     "DTLAN",     "DTANULA", "HISTO",   "VAREC",
                                     "VARECANULA", "VLR_FUNDEB", "VLR_SAUDE", "VLR_LIQPG", "BANCO", "AGENCIA",
                                     "CONTA",     "FONINDUSO", "FONGRUPO",  "FONCODIGO", "EMPRESA"};

}  // namespace

const QList<ColunaAnual>& Tdm_Anexo_anuais_II::colunas() const { return kColunas; }

// The health share (15 % of the day's entries of the "1721.01.02" codes) is read once per
// row in the inner select and used twice by the outer one. The annulment date takes one
// value, whatever the number of negative entries (FIRST 1: a MIN would walk the whole
// date index for every row).
QString Tdm_Anexo_anuais_II::sql() const {
  return QStringLiteral(
      "SELECT E.CODRE, E.DTREC, E.DTLAN, E.DTANULA, E.HISTO, E.VAREC, E.VARECANULA, E.VLR_FUNDEB, E.VLR_SAUDE, "
      "COALESCE(E.VAREC, 0) - IIF(E.DEDUZ = 1, E.VALOR * 0.2, 0) - COALESCE(E.VLR_SAUDE, 0) AS VLR_LIQPG, "
      "E.BANCO, E.AGENCIA, E.CONTA, E.FONINDUSO, E.FONGRUPO, E.FONCODIGO, E.EMPRESA "
      "FROM (SELECT rcd.CODRE, R.DTREC, R.DTLAN, "
      "(SELECT FIRST 1 z.DTLAN FROM RECEIT z WHERE z.VAREC < 0 AND z.NLANC = R.NLANC "
      "AND rcd.codre not like '9510%') AS DTANULA, "
      "CAST(SUBSTRING(R.HISTO FROM 1 FOR 255) AS VARCHAR(255)) AS HISTO, "
      "IIF(rcd.CODRE NOT LIKE '9510%', R.VAREC, R.VAREC * -1) AS VAREC, "
      "IIF(R.VAREC < 0 AND rcd.CODRE NOT LIKE '9510%', R.VAREC * -1, NULL) AS VARECANULA, "
      "COALESCE((SELECT SUM(rec.VAREC) FROM RECEIT rec WHERE rec.FICHADEDUZ = R.FICHA AND rec.DTLAN = R.DTLAN "
      "AND rec.CONTA = R.CONTA), 0) * -1 AS VLR_FUNDEB, "
      "IIF(rcd.CODRE LIKE '1721.01.02%', COALESCE((SELECT SUM(s.VAREC) FROM RECEIT s "
      "INNER JOIN RECDIS sd ON sd.FICHA = s.FICHA WHERE s.DTLAN = R.DTLAN AND sd.CODRE LIKE '1721.01.02%'), 0) * 0.15, "
      "NULL) AS VLR_SAUDE, "
      "IIF(EXISTS (SELECT 1 FROM RECORC_DEDUCOES d WHERE d.CODRE = rcd.CODRE), 1, 0) AS DEDUZ, R.VAREC AS VALOR, "
      "dsc.BANCO, dsc.AGENCIA, dsc.CONTA, rcd.FONINDUSO, rcd.FONGRUPO, rcd.FONCODIGO, rcd.EMPRESA "
      "FROM RECEIT R LEFT JOIN RECDIS rcd ON rcd.FICHA = R.FICHA LEFT JOIN DESCON dsc ON dsc.CONTA = R.CONTA "
      "WHERE R.DTLAN >= :DTINI AND R.DTLAN <= :DTFIM and rcd.codre not like '9510%') E "
      "ORDER BY E.EMPRESA, E.DTREC, E.DTLAN, E.CODRE");
}

void Tdm_Anexo_anuais_II::localiza(const db::Query& consulta) { campos_ = posicoes(consulta, kNomes, kCampos); }

void Tdm_Anexo_anuais_II::escreve(const db::Query& q, LinhaAnual& linha) const {
  const auto campo = [&](Campo c) { return q.field(campos_[c]); };
  const auto texto = [&](Campo c) { return q.field(campos_[c]).asString(); };
  linha.texto(texto(CODRE));
  for (const Campo c : {DTREC, DTLAN, DTANULA}) linha.data(campo(c).asDate());
  linha.texto(RetiraQuebraLinha(texto(HISTO)));
  for (const Campo c : {VAREC, VARECANULA, VLR_FUNDEB, VLR_SAUDE, VLR_LIQPG}) linha.valor(campo(c));
  for (const Campo c : {BANCO, AGENCIA, CONTA}) linha.texto(texto(c));
  linha.texto(texto(FONINDUSO) + u'_' + texto(FONGRUPO) + u'_' + texto(FONCODIGO));
  linha.inteiro(campo(EMPRESA));
}

}  // namespace murav::reports::regional
