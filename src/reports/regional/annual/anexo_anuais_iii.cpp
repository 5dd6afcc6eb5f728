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
  PKEMP, NEMPG, NUMSUB, DATAE, DTLIQ, DTPAG, DTANULA, TPEM, CODIF, EVENTO, PRODU, CODLO, CFPRO, CATEC, VADEM, VALIQ,
  VAPAG, VANULA, EMPRESA, DEPOIS, kCampos
};
const char* const kNomes[kCampos] = {"PKEMP", "NEMPG", "NUMSUB", "DATAE", "DTLIQ", "DTPAG",  "DTANULA",
                                     "TPEM",  "CODIF", "EVENTO", "PRODU", "CODLO", "CFPRO",  "CATEC",
                                     "VADEM", "VALIQ", "VAPAG",  "VANULA", "EMPRESA", "DEPOIS"};

// The event kinds of the situation procedure. The annulment's name carries accents, so it
// is told by its beginning, which no other kind shares.
const QString kEmpenho = QStringLiteral("c.LANC = 'EMPENHO'");
const QString kLiquidacao = QStringLiteral("c.LANC = 'LIQUIDACAO'");
const QString kPagamento = QStringLiteral("c.LANC = 'PAGAMENTO'");
const QString kAnulacao = QStringLiteral("c.LANC STARTING WITH 'ANULA'");

// Whose history a row shows (its EVENTO column): the commitment's own for its emission and
// annulments, the first liquidation's for a liquidation, the first payment order's for a
// payment; none for any other event.
enum Evento { DoEmpenho = 0, DaLiquidacao = 1, DoPagamento = 2 };

// The facts read before the rows, in the order of sqlFatos().
enum Fato { Retencoes, PrimeiraLiquidacao, PrimeiraOrdem, Fornecedores };
// A supplier's facts, in the order the cells show them: the name, the tax id, then the
// address's parts.
enum FatoFornecedor { NOME, INSMF, ENDER, UF = 8 };
// The sums of a commitment's sub-number: its discounts by the receiving ficha's flags, and
// those taken.
enum Retencao { IRRF, ISSQN, INSS, PREV, OUTROS, TOMADOS };

// The facts' statements name the commitments they read as "%1", a condition on the
// commitment P: the run reads those issued in the period, and a row whose commitment is
// dated after it (an event booked before its commitment) has that commitment's read alone.
// Each statement starts from those commitments (by their date) and reads each table by its
// commitment, so a month reads a month's worth: the join is written "= P.PKEMP + 0" because
// the engine would otherwise read the whole table and look each commitment up.
const QString kEmpenhosDoPeriodo = QStringLiteral("P.DATAE BETWEEN :DTINI AND :DTFIM");
const QString kUmEmpenho = QStringLiteral("P.PKEMP = :PKEMP");

const std::pair<FlagRetencao, const char*> kFlags[] = {
    {FlagRetencao::INSS, "INSS"}, {FlagRetencao::PREV, "PREV"}, {FlagRetencao::IRRF, "IRRF"}, {FlagRetencao::ISSQN, "ISSQN"}};

}  // namespace

const QList<ColunaAnual>& Tdm_Anexo_anuais_III::colunas() const { return kColunas; }

QString Tdm_Anexo_anuais_III::legendaCarregando() const { return QStringLiteral("Carregando Dados... \nPode demorar."); }

// The events in the order of the entity, the commitment number, the ficha, the sub-number,
// the kind, the supplier and the date; events alike in all of these come emissions and
// annulments first, then liquidations, then payments. Two events of one of those groups alike
// in all of these (two annulments of one day, say) come as the engine's sort leaves them: its
// sort is not stable, so their order may differ between runs. The supplier's
// name and address come from the suppliers read before the rows and the history is read
// only for the rows that show it, so the engine sorts narrow rows, and the order is the
// statement's own.
QString Tdm_Anexo_anuais_III::sql() const {
  QStringList c;
  c << QStringLiteral("c.PKEMP, c.NEMPG, c.NUMSUB")
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DATAE").arg(kEmpenho)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTLIQ").arg(kLiquidacao)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTPAG").arg(kPagamento)
    << QStringLiteral("IIF(%1, c.DATAE, NULL) AS DTANULA").arg(kAnulacao)
    << QStringLiteral(
           "CASE WHEN c.LANC <> 'EMPENHO' AND COALESCE(c.TPEM, '') <> 'OR' THEN 'S' WHEN c.TPEM = 'OR' THEN 'O' "
           "WHEN c.TPEM = 'GL' THEN 'G' WHEN c.TPEM = 'ES' THEN 'E' ELSE c.TPEM END AS TPEM")
    << QStringLiteral("c.CODIF")
    << QStringLiteral("CASE WHEN %1 OR %2 THEN %5 WHEN %3 THEN %6 WHEN %4 THEN %7 END AS EVENTO")
           .arg(kEmpenho, kAnulacao, kLiquidacao, kPagamento)
           .arg(DoEmpenho)
           .arg(DaLiquidacao)
           .arg(DoPagamento)
    << QStringLiteral("DP.PRODU")
    << QStringLiteral("dd.CODLO, dd.CFPRO, dd.CATEC")
    << QStringLiteral("IIF(%1, c.VADEM, NULL) AS VADEM").arg(kEmpenho) << QStringLiteral("c.VALIQ")
    << QStringLiteral("IIF(%1, c.VAPAG, NULL) AS VAPAG").arg(kPagamento)
    << QStringLiteral("IIF(%1, c.VADEM, NULL) AS VANULA").arg(kAnulacao) << QStringLiteral("dd.EMPRESA")
    << QStringLiteral("IIF(DP.DATAE > :DTFIM, 1, 0) AS DEPOIS");
  return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
         QStringLiteral(
             " FROM CALCULA_SITUACAO(:DTFIM) c "
             "LEFT JOIN DESPES DP ON DP.PKEMP = c.PKEMP "
             "LEFT JOIN DESDIS dd ON dd.FICHA = c.FICHA "
             "WHERE DP.DATAE >= :DTINI AND c.TPEM <> 'EX' "
             "ORDER BY dd.EMPRESA, c.NEMPG, c.FICHA, c.NUMSUB, c.TPEM, c.CODIF, c.DATAE, "
             "CASE WHEN %1 THEN 1 WHEN %2 THEN 2 ELSE 0 END")
             .arg(kLiquidacao, kPagamento);
}

// Per commitment and sub-number, the discounts withheld by the flags of the revenue ficha
// that received them (a discount to a ficha not registered counts under none) and those
// taken; per commitment, the history of its first liquidation (by number) and of the
// payment order of its first sub-number and order. The first liquidation's history is
// mostly the commitment's own, which the rows carry: it is kept only where it is another
// (the engine's comparison of texts ignores trailing blanks, so the lengths are compared
// too).
QStringList Tdm_Anexo_anuais_III::sqlFatos() const {
  return fatos(kEmpenhosDoPeriodo)
         << QStringLiteral("SELECT CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, COMPL, CEP, CEPCI, UF FROM DESFOR");
}

QStringList Tdm_Anexo_anuais_III::fatos(const QString& empenhos) const {
  const QString soma = QStringLiteral("SUM(IIF(%1, ds.VALOR, NULL))");
  const QString nenhuma = QStringLiteral(
      "f.FICHA IS NOT NULL AND COALESCE(f.IRRF, 'N') <> 'S' AND COALESCE(f.ISSQN, 'N') <> 'S' "
      "AND COALESCE(f.INSS, 'N') <> 'S' AND COALESCE(f.PREV, 'N') <> 'S'");
  const QStringList somas{soma.arg(QStringLiteral("f.IRRF = 'S'")), soma.arg(QStringLiteral("f.ISSQN = 'S'")),
                          soma.arg(QStringLiteral("f.INSS = 'S'")), soma.arg(QStringLiteral("f.PREV = 'S'")),
                          soma.arg(nenhuma), soma.arg(QStringLiteral("ds.COMP = 'S'"))};
  return {QStringLiteral("SELECT ds.PKEMP, ds.NUMSUB, ") + somas.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM DESPES P INNER JOIN DESCSUB ds ON ds.PKEMP = P.PKEMP + 0 "
                             "LEFT JOIN RECDIS f ON f.FICHA = ds.FICHA WHERE ") +
              empenhos + QStringLiteral(" GROUP BY ds.PKEMP, ds.NUMSUB"),
          QStringLiteral("SELECT X.PKEMP, X.H FROM (SELECT P.PKEMP, P.PRODU, (SELECT FIRST 1 v.PRODU FROM VIEWLIQ v "
                         "WHERE v.PKEMP = P.PKEMP ORDER BY v.NUMSUB) AS H FROM DESPES P WHERE ") +
              empenhos +
              QStringLiteral(") X WHERE X.H IS DISTINCT FROM X.PRODU "
                             "OR OCTET_LENGTH(X.H) IS DISTINCT FROM OCTET_LENGTH(X.PRODU)"),
          QStringLiteral("SELECT so.PKEMP, o.PRODU FROM DESPES P INNER JOIN SUBORD so ON so.PKEMP = P.PKEMP + 0 "
                         "LEFT JOIN ORDPAG o ON o.ORDPG = so.ORDPG WHERE ") +
              empenhos + QStringLiteral(" ORDER BY so.PKEMP, so.NUMSUB, so.ORDPG")};
}

void Tdm_Anexo_anuais_III::esqueceFatos() {
  lidosAParte_.clear();
  retencoes_.esquece();
  primeiraLiquidacao_.esquece();
  primeiraOrdem_.esquece();
  fornecedores_.esquece();
}

void Tdm_Anexo_anuais_III::completaFatos(db::Connection& conexao, const db::Query& linha) {
  if (linha.field(campos_[DEPOIS]).asInteger() != 1) return;
  const qint64 empenho = linha.field(campos_[PKEMP]).asInteger();
  if (lidosAParte_.contains(empenho)) return;
  lidosAParte_.insert(empenho);
  const QStringList sqls = fatos(kUmEmpenho);
  for (int f = 0; f < sqls.size(); ++f) {
    db::Query q(conexao, QStringLiteral("FATO"));
    q.setSql(sqls[f]);
    q.setParam(u"PKEMP", Value(empenho));
    for (q.open(); !q.eof(); q.next()) guardaFato(f, q);
  }
}

void Tdm_Anexo_anuais_III::guardaFato(int fato, const db::Query& linha) {
  if (fato == Retencoes) retencoes_.guarda(linha);
  else if (fato == PrimeiraLiquidacao) primeiraLiquidacao_.guarda(linha);
  else if (fato == PrimeiraOrdem) primeiraOrdem_.guarda(linha);
  else fornecedores_.guarda(linha);
}

void Tdm_Anexo_anuais_III::localiza(const db::Query& consulta) { campos_ = posicoes(consulta, kNomes, kCampos); }

void Tdm_Anexo_anuais_III::escreve(const db::Query& q, LinhaAnual& linha) const {
  const auto campo = [&](Campo c) { return q.field(campos_[c]); };
  const auto texto = [&](Campo c) { return q.field(campos_[c]).asString(); };
  const qint64 empenho = campo(PKEMP).asInteger();
  const qint64 sub = campo(NUMSUB).asInteger();
  const Value evento = campo(EVENTO);
  linha.texto(texto(NEMPG));
  linha.texto(texto(NUMSUB));
  for (const Campo c : {DATAE, DTLIQ, DTPAG, DTANULA}) linha.data(campo(c).asDate());
  linha.texto(texto(TPEM));
  // An event without a supplier, or whose supplier is not registered, shows none.
  const Value codif = campo(CODIF);
  const auto doFornecedor = [&](int f) {
    return codif.isNull() ? QString() : fornecedores_.fato(codif.asInteger(), f).asString();
  };
  linha.texto(doFornecedor(NOME));
  linha.texto(doFornecedor(INSMF));
  QStringList endereco;
  for (int f = ENDER; f <= UF; ++f) endereco << doFornecedor(f);
  linha.texto(endereco.join(QStringLiteral(", ")));
  QString historico;
  if (!evento.isNull() && evento.asInteger() == DoEmpenho) historico = historicoAnual(campo(PRODU));
  if (!evento.isNull() && evento.asInteger() == DaLiquidacao)
    historico = primeiraLiquidacao_.contem(empenho) ? primeiraLiquidacao_.fato(empenho, 0).asString()
                                                    : historicoAnual(campo(PRODU));
  if (!evento.isNull() && evento.asInteger() == DoPagamento) historico = primeiraOrdem_.fato(empenho, 0).asString();
  linha.texto(RetiraQuebraLinha(historico));
  for (const Campo c : {CODLO, CFPRO, CATEC}) linha.texto(texto(c));
  for (const Campo c : {VADEM, VALIQ, VAPAG, VANULA}) linha.valor(campo(c));
  // A key without discounts reads null: zero, as a sum of none.
  for (const Retencao r : {IRRF, ISSQN, INSS, PREV, OUTROS}) linha.valor(retencoes_.fato(empenho, sub, r));
  // A payment's net: what was paid less the discounts taken of its sub-number.
  const Value pago = campo(VAPAG);
  if (pago.isNull()) linha.valor(Value());
  else linha.valor(pago.asDecimal() - retencoes_.fato(empenho, sub, TOMADOS).asDecimal());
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
