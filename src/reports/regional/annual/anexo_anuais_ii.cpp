#include "reports/regional/annual/anexo_anuais_ii.h"

#include "core/util/fixed_width.h"
#include "platform/db/query.h"
#include "platform/text/database_text.h"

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
  CODRE, DTREC, DTLAN, DTANULA, HISTO, VAREC, VARECANULA, FICHA, CONTA_ENTRADA, VALOR, SAUDE, DEDUZ, BANCO, AGENCIA,
  CONTA, FONINDUSO, FONGRUPO, FONCODIGO, EMPRESA, kCampos
};
const char* const kNomes[kCampos] = {"CODRE", "DTREC", "DTLAN",   "DTANULA",   "HISTO",    "VAREC",     "VARECANULA",
                                     "FICHA", "CONTA_ENTRADA", "VALOR", "SAUDE", "DEDUZ", "BANCO", "AGENCIA",
                                     "CONTA", "FONINDUSO", "FONGRUPO", "FONCODIGO", "EMPRESA"};

}  // namespace

const QList<ColunaAnual>& Tdm_Anexo_anuais_II::colunas() const { return kColunas; }

// The education-fund deduction and the health share are sums over other entries of the
// same day: they are read once per period, grouped, and looked up by each row (a sum per
// row would read the whole day's entries again for every entry of it). The annulment date
// takes one value, whatever the number of negative entries.
QString Tdm_Anexo_anuais_II::sql() const {
  return QStringLiteral(
      "SELECT rcd.CODRE, R.DTREC, R.DTLAN, "
      "(SELECT FIRST 1 z.DTLAN FROM RECEIT z WHERE z.VAREC < 0 AND z.NLANC = R.NLANC "
      "AND rcd.codre not like '9510%') AS DTANULA, "
      "CAST(SUBSTRING(R.HISTO FROM 1 FOR 255) AS VARCHAR(255)) AS HISTO, "
      "IIF(rcd.CODRE NOT LIKE '9510%', R.VAREC, R.VAREC * -1) AS VAREC, "
      "IIF(R.VAREC < 0 AND rcd.CODRE NOT LIKE '9510%', R.VAREC * -1, NULL) AS VARECANULA, "
      "R.FICHA, R.CONTA AS CONTA_ENTRADA, R.VAREC AS VALOR, "
      "IIF(rcd.CODRE LIKE '1721.01.02%', 1, 0) AS SAUDE, "
      "IIF(EXISTS (SELECT 1 FROM RECORC_DEDUCOES d WHERE d.CODRE = rcd.CODRE), 1, 0) AS DEDUZ, "
      "dsc.BANCO, dsc.AGENCIA, dsc.CONTA, rcd.FONINDUSO, rcd.FONGRUPO, rcd.FONCODIGO, rcd.EMPRESA "
      "FROM RECEIT R LEFT JOIN RECDIS rcd ON rcd.FICHA = R.FICHA LEFT JOIN DESCON dsc ON dsc.CONTA = R.CONTA "
      "WHERE R.DTLAN >= :DTINI AND R.DTLAN <= :DTFIM and rcd.codre not like '9510%' "
      "ORDER BY rcd.empresa, R.DTREC, R.DTLAN, RCD.CODRE");
}

QStringList Tdm_Anexo_anuais_II::sqlFatos() const {
  return {QStringLiteral("SELECT rec.FICHADEDUZ, rec.DTLAN, rec.CONTA, SUM(rec.VAREC) FROM RECEIT rec "
                         "WHERE rec.FICHADEDUZ IS NOT NULL AND rec.CONTA IS NOT NULL "
                         "AND rec.DTLAN >= :DTINI AND rec.DTLAN <= :DTFIM "
                         "GROUP BY rec.FICHADEDUZ, rec.DTLAN, rec.CONTA"),
          QStringLiteral("SELECT s.DTLAN, SUM(s.VAREC) FROM RECEIT s INNER JOIN RECDIS sd ON sd.FICHA = s.FICHA "
                         "WHERE sd.CODRE LIKE '1721.01.02%' AND s.DTLAN >= :DTINI AND s.DTLAN <= :DTFIM "
                         "GROUP BY s.DTLAN")};
}

namespace {

// The account compared as the database compares it: trailing blanks do not count, so
// "0012345 " is the account "0012345" and an empty account is one like any other.
QString chaveDeducao(const Value& ficha, const QDate& dia, const QString& conta) {
  return ficha.asString() + u'|' + dia.toString(Qt::ISODate) + u'|' + text::withoutTrailingBlanks(conta);
}

// value × numerator / 100, exact.
Decimal percentual(const Decimal& valor, int centesimos) { return Decimal(valor.units() * centesimos, valor.scale() + 2); }

}  // namespace

void Tdm_Anexo_anuais_II::esqueceFatos() {
  deducoes_.clear();
  saude_.clear();
}

void Tdm_Anexo_anuais_II::guardaFato(int fato, const db::Query& linha) {
  if (fato == 0)
    deducoes_.insert(chaveDeducao(linha.field(0), linha.field(1).asDate(), linha.field(2).asString()),
                     linha.field(3).asDecimal());
  else
    saude_.insert(linha.field(0).asDate(), linha.field(1).asDecimal());
}

void Tdm_Anexo_anuais_II::localiza(const db::Query& consulta) { campos_ = posicoes(consulta, kNomes, kCampos); }

void Tdm_Anexo_anuais_II::escreve(const db::Query& q, LinhaAnual& linha) const {
  const auto campo = [&](Campo c) { return q.field(campos_[c]); };
  const auto texto = [&](Campo c) { return q.field(campos_[c]).asString(); };
  linha.texto(texto(CODRE));
  for (const Campo c : {DTREC, DTLAN, DTANULA}) linha.data(campo(c).asDate());
  linha.texto(RetiraQuebraLinha(texto(HISTO)));
  const QDate dia = campo(DTLAN).asDate();
  linha.valor(campo(VAREC));
  linha.valor(campo(VARECANULA));
  // The fund: the deductions of the entry's ficha booked on its day and account, reversed.
  // An entry without an account (null) matches no deduction.
  const Value conta = campo(CONTA_ENTRADA);
  linha.valor(conta.isNull() ? Decimal() : -deducoes_.value(chaveDeducao(campo(FICHA), dia, conta.asString())));
  // Health: 15 % of the day's entries of the health code, for an entry of that code.
  const bool saude = campo(SAUDE).asInteger() == 1;
  const Decimal parteSaude = percentual(saude_.value(dia), 15);
  if (saude) linha.valor(parteSaude);
  else linha.valor(Value());
  // Net: the amount, less 20 % of it when its code is on the deduction list, less the
  // health share.
  Decimal liquido = campo(VAREC).asDecimal();
  if (campo(DEDUZ).asInteger() == 1) liquido -= percentual(campo(VALOR).asDecimal(), 20);
  if (saude) liquido -= parteSaude;
  linha.valor(liquido);
  for (const Campo c : {BANCO, AGENCIA, CONTA}) linha.texto(texto(c));
  linha.texto(texto(FONINDUSO) + u'_' + texto(FONGRUPO) + u'_' + texto(FONCODIGO));
  linha.inteiro(campo(EMPRESA));
}

}  // namespace murav::reports::regional
