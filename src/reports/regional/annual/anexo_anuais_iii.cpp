#include "reports/regional/annual/anexo_anuais_iii.h"

#include "core/program/person.h"
#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"

namespace murav::reports::regional {

namespace {

const QList<ColunaAnual> kColunas{
    {"EMPENHO", 10, TipoCelula::Texto},
    {"SUBEMPENHO", 12, TipoCelula::Texto},
    {"DATA_EMPENHO", 14, TipoCelula::Data},
    {"DATA_LIQUIDACAO", 16, TipoCelula::Data},
    {"DATA_PAGTO", 12, TipoCelula::Data},
    {"DATA_ANULADO", 14, TipoCelula::Data},
    {"TIPO_EMPENHO", 14, TipoCelula::Texto},
    {"FORNECEDOR_NOME", 45, TipoCelula::Texto},
    {"CNPJ/CPF", 20, TipoCelula::Texto},
    {"FORNECEDOR_ENDERECO", 60, TipoCelula::Texto},
    {"HISTORICO", 80, TipoCelula::Texto},
    {"CODIGO_LOCAL", 14, TipoCelula::Texto},
    {"FUNCIONAL_PROGRAMATICA", 24, TipoCelula::Texto},
    {"CATEGORIA_ECONOMICA", 21, TipoCelula::Texto},
    {"VALOR_EMPENHO", 16, TipoCelula::Valor},
    {"VALOR_LIQUIDADO", 17, TipoCelula::Valor},
    {"VALOR_PAGTO", 15, TipoCelula::Valor},
    {"VALOR_ANULADO", 15, TipoCelula::Valor},
    {"IRRF", 13, TipoCelula::Valor},
    {"ISSQN", 13, TipoCelula::Valor},
    {"INSS", 13, TipoCelula::Valor},
    {"RPPS", 13, TipoCelula::Valor},
    {"OUTROS", 13, TipoCelula::Valor},
    {"VALOR_LIQ_PAGO", 16, TipoCelula::Valor},
    {"ENTIDADE", 10, TipoCelula::Inteiro},
};

enum Campo {
  NEMPG, NUMSUB, DATAE, DTLIQ, DTPAG, DTANULA, TPEM, NOME, INSMF, ENDER, NUMERO, BAIRRO, COMPL, CEP, CEPCI, UF, PRODU,
  CODLO, CFPRO, CATEC, VADEM, VALIQ, VAPAG, VANULA, VLR_IRRF, VLR_ISSQN, VLR_INSS, VLR_PREV, VLR_OUTROS, VLR_LIQPG,
  EMPRESA, kCampos
};
const char* const kNomes[kCampos] = {
    "NEMPG", "NUMSUB", "DATAE", "DTLIQ", "DTPAG", "DTANULA", "TPEM", "NOME", "INSMF", "ENDER", "NUMERO",
    "BAIRRO", "COMPL", "CEP", "CEPCI", "UF", "PRODU", "CODLO", "CFPRO", "CATEC", "VADEM", "VALIQ",
    "VAPAG", "VANULA", "VLR_IRRF", "VLR_ISSQN", "VLR_INSS", "VLR_PREV", "VLR_OUTROS", "VLR_LIQPG", "EMPRESA"};

// The discounts of the event's commitment and sub-number whose receiving ficha meets the
// condition on its flags (`f` is that ficha).
QString retencao(const QString& condicao, const QString& nome) {
  return QStringLiteral(
             "COALESCE((SELECT SUM(ds.VALOR) FROM DESCSUB ds INNER JOIN RECDIS f ON f.FICHA = ds.FICHA "
             "WHERE ds.PKEMP = c.PKEMP AND ds.NUMSUB = c.NUMSUB AND %1), 0) AS %2")
      .arg(condicao, nome);
}

// The event kinds of the situation procedure. The annulment's name carries accents, so it
// is told by its beginning, which no other kind shares.
const QString kEmpenho = QStringLiteral("c.LANC = 'EMPENHO'");
const QString kLiquidacao = QStringLiteral("c.LANC = 'LIQUIDACAO'");
const QString kPagamento = QStringLiteral("c.LANC = 'PAGAMENTO'");
const QString kAnulacao = QStringLiteral("c.LANC STARTING WITH 'ANULA'");

const std::pair<FlagRetencao, const char*> kFlags[] = {
    {FlagRetencao::INSS, "INSS"}, {FlagRetencao::PREV, "PREV"}, {FlagRetencao::IRRF, "IRRF"}, {FlagRetencao::ISSQN, "ISSQN"}};

}  // namespace

const QList<ColunaAnual>& Tdm_Anexo_anuais_III::colunas() const { return kColunas; }

QString Tdm_Anexo_anuais_III::legendaCarregando() const { return QStringLiteral("Carregando Dados... \nPode demorar."); }

QString Tdm_Anexo_anuais_III::sql() const {
  const QString nenhuma =
      QStringLiteral("COALESCE(f.IRRF, 'N') <> 'S' AND COALESCE(f.ISSQN, 'N') <> 'S' AND COALESCE(f.INSS, 'N') <> 'S' "
                     "AND COALESCE(f.PREV, 'N') <> 'S'");
  QStringList c;
  c << QStringLiteral("c.NEMPG") << QStringLiteral("c.NUMSUB")
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DATAE").arg(kEmpenho)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTLIQ").arg(kLiquidacao)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTPAG").arg(kPagamento)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTANULA").arg(kAnulacao)
    << QStringLiteral(
           "CASE WHEN c.LANC <> 'EMPENHO' AND COALESCE(c.TPEM, '') <> 'OR' THEN 'S' WHEN c.TPEM = 'OR' THEN 'O' "
           "WHEN c.TPEM = 'GL' THEN 'G' WHEN c.TPEM = 'ES' THEN 'E' ELSE c.TPEM END AS TPEM")
    << QStringLiteral("F.NOME, F.INSMF, F.ENDER, F.NUMERO, F.BAIRRO, F.COMPL, F.CEP, F.CEPCI, F.UF")
    << QStringLiteral(
           "CASE WHEN %1 OR %2 THEN CAST(SUBSTRING(DP.PRODU FROM 1 FOR 255) AS VARCHAR(255)) "
           "WHEN %3 THEN (SELECT FIRST 1 CAST(SUBSTRING(v.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM VIEWLIQ v "
           "WHERE v.PKEMP = c.PKEMP ORDER BY v.NUMSUB) "
           "WHEN %4 THEN (SELECT FIRST 1 CAST(SUBSTRING(o.PRODU FROM 1 FOR 255) AS VARCHAR(255)) FROM ORDPAG o "
           "WHERE o.ORDPG = (SELECT FIRST 1 so.ORDPG FROM SUBORD so WHERE so.PKEMP = c.PKEMP "
           "ORDER BY so.NUMSUB, so.ORDPG)) END AS PRODU")
           .arg(kEmpenho, kAnulacao, kLiquidacao, kPagamento)
    << QStringLiteral("dd.CODLO, dd.CFPRO, dd.CATEC")
    << QStringLiteral("IIF(%1, c.VADEM, NULL) AS VADEM").arg(kEmpenho) << QStringLiteral("c.VALIQ")
    << QStringLiteral("IIF(%1, c.VAPAG, NULL) AS VAPAG").arg(kPagamento)
    << QStringLiteral("IIF(%1, c.VADEM, NULL) AS VANULA").arg(kAnulacao)
    << retencao(QStringLiteral("f.IRRF = 'S'"), QStringLiteral("VLR_IRRF"))
    << retencao(QStringLiteral("f.ISSQN = 'S'"), QStringLiteral("VLR_ISSQN"))
    << retencao(QStringLiteral("f.INSS = 'S'"), QStringLiteral("VLR_INSS"))
    << retencao(QStringLiteral("f.PREV = 'S'"), QStringLiteral("VLR_PREV")) << retencao(nenhuma, QStringLiteral("VLR_OUTROS"))
    << QStringLiteral(
           "IIF(%1, c.VAPAG - COALESCE((SELECT SUM(dc.VALOR) FROM DESCSUB dc WHERE dc.PKEMP = c.PKEMP "
           "AND dc.NUMSUB = c.NUMSUB AND dc.COMP = 'S'), 0), NULL) AS VLR_LIQPG")
           .arg(kPagamento)
    << QStringLiteral("dd.EMPRESA");
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
         QStringLiteral(
             " FROM CALCULA_SITUACAO(:DTFIM) c "
             "LEFT JOIN DESFOR F ON F.CODIF = c.CODIF "
             "LEFT JOIN DESPES DP ON DP.PKEMP = c.PKEMP "
             "LEFT JOIN DESDIS dd ON dd.FICHA = c.FICHA "
             "where DP.DATAE >= :DTINI and c.tpem<>'EX' "
             "order by dd.empresa, c.NEMPG, c.ficha, C.NUMSUB, c.tpem, c.CODIF, c.datae ");
}

void Tdm_Anexo_anuais_III::localiza(const db::Query& consulta) { campos_ = posicoes(consulta, kNomes, kCampos); }

void Tdm_Anexo_anuais_III::escreve(const db::Query& q, LinhaAnual& linha) const {
  const auto campo = [&](Campo c) { return q.field(campos_[c]); };
  const auto texto = [&](Campo c) { return q.field(campos_[c]).asString(); };
  linha.texto(texto(NEMPG));
  linha.texto(texto(NUMSUB));
  for (const Campo c : {DATAE, DTLIQ, DTPAG, DTANULA}) linha.data(campo(c).asDate());
  linha.texto(texto(TPEM));
  linha.texto(texto(NOME));
  linha.texto(texto(INSMF));
  QStringList endereco;
  for (const Campo c : {ENDER, NUMERO, BAIRRO, COMPL, CEP, CEPCI, UF}) endereco << texto(c);
  linha.texto(endereco.join(QStringLiteral(", ")));
  linha.texto(RetiraQuebraLinha(texto(PRODU)));
  for (const Campo c : {CODLO, CFPRO, CATEC}) linha.texto(texto(c));
  for (const Campo c : {VADEM, VALIQ, VAPAG, VANULA, VLR_IRRF, VLR_ISSQN, VLR_INSS, VLR_PREV, VLR_OUTROS, VLR_LIQPG})
    linha.valor(campo(c));
  linha.inteiro(campo(EMPRESA));
}

QString& FichaRetencao::flag(FlagRetencao f) {
  switch (f) {
    case FlagRetencao::INSS:
      return inss;
    case FlagRetencao::PREV:
      return prev;
    case FlagRetencao::IRRF:
      return irrf;
    case FlagRetencao::ISSQN:
      break;
  }
  return issqn;
}

const QString& FichaRetencao::flag(FlagRetencao f) const { return const_cast<FichaRetencao*>(this)->flag(f); }

void FichasRetencao::abre() {
  db::Query q(conexao_, QStringLiteral("Q_FICHA_INSS"));
  q.setSql(QStringLiteral(
      "SELECT DISTINCT RECDIS.PREV, RECDIS.INSS, recdis.issqn, recdis.irrf, RECDIS.FICHA,RECTAB.NOMRE FROM RECDIS "
      "INNER JOIN RECTAB ON RECDIS.CODRE=RECTAB.CODRE INNER JOIN DESCSUB ON DESCSUB.FICHA=RECDIS.FICHA "
      "WHERE RECDIS.EXTRA='S' or rectab.codre like '1113.05%' or rectab.codre like '1112.04%' ORDER BY RECDIS.FICHA"));
  QList<FichaRetencao> fichas;
  for (q.open(); !q.eof(); q.next()) {
    FichaRetencao f;
    f.ficha = int(q.field(u"FICHA").asInteger());
    f.nomre = q.field(u"NOMRE").asString();
    f.inss = q.field(u"INSS").asString();
    f.prev = q.field(u"PREV").asString();
    f.irrf = q.field(u"IRRF").asString();
    f.issqn = q.field(u"ISSQN").asString();
    fichas << f;
  }
  fichas_ = fichas;
}

bool FichasRetencao::alterna(int linha, FlagRetencao flag) {
  if (linha < 0 || linha >= fichas_.size()) return false;
  const FichaRetencao antes = fichas_[linha];
  FichaRetencao depois = antes;
  const bool limpa = antes.marcada(flag);
  // Only the flags that change are written, as a dataset's update of the row would.
  QStringList atribuicoes;
  QList<std::pair<QString, QString>> valores;
  for (const auto& [f, nome] : kFlags) {
    depois.flag(f) = !limpa && f == flag ? QStringLiteral("S") : QStringLiteral("N");
    if (depois.flag(f) == antes.flag(f)) continue;
    atribuicoes << QString::fromLatin1(nome) + QStringLiteral(" = :") + QString::fromLatin1(nome);
    valores.append({QString::fromLatin1(nome), depois.flag(f)});
  }
  if (atribuicoes.isEmpty()) return true;
  try {
    db::Query u(conexao_, QStringLiteral("Q_FICHA_INSS"));
    u.setSql(QStringLiteral("UPDATE RECDIS SET ") + atribuicoes.join(QStringLiteral(", ")) +
             QStringLiteral(" WHERE FICHA = :FICHA"));
    for (const auto& [nome, valor] : valores) u.setParam(nome, Value(valor));
    u.setParam(u"FICHA", Value(qint64(antes.ficha)));
    // A ficha removed since the list was read changes no row: telling it saved would lose
    // the click without a word.
    if (u.execute() != 1)
      throw Error(QStringLiteral("A ficha %1 não foi encontrada: foi excluída por outro usuário.").arg(antes.ficha));
  } catch (const Error& e) {
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Atenção: O seguinte erro ocorreu: \n\n") + e.message() +
                      QStringLiteral("\n\nOperação Cancelada !!!"),
                  MessageIcon::None);
    return false;
  }
  fichas_[linha] = depois;
  return true;
}

}  // namespace murav::reports::regional
