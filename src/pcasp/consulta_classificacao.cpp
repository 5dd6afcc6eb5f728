/*
 * Answers the PCASP object's questions about expense classifications and revenue codes by querying
 * the rules database, and for RS also the main database. BuscaDespesa and BuscaReceita look up one
 * rule row by key, state and year, and put the account column in place of the marker in its
 * filters. listaNacional loads the national list (uf 'ZZ') on first use, and ExisteCatecNacional
 * and FiltroCatecNacional search that copy through temLinha. FiltroCatecNacional returns a
 * condition on TABCATEC.CATEC, ready to be placed into a statement.
 */
#include "classificacao.h"
#include "pacote.h"
#include "pcasp.h"
#include "platform/text/sql_literal.h"

// The rules the rules database attaches to expense classifications and revenue codes, and
// the national classification list.
namespace murav::pcasp {
namespace {

QString literal(const QString& s) { return text::sqlString(s); }

// A filter column holds its condition with a marker where the account column goes.
QString comConta(QString filtro) { return filtro.replace(QStringLiteral("/*CONTA*/"), QStringLiteral("BALCO")); }

// A row of the national list whose parts equal the given ones (an empty value matches
// only an empty part); `partes` lists C, G, M, E, D and TIPO in that order, as many as
// are compared.
bool temLinha(const DataPacket& lista, std::initializer_list<QString> partes) {
  // Columns are looked up by name on each call; a missing column makes every row fail to match
  // instead of raising.
  static const char16_t* const colunas[] = {u"C", u"G", u"M", u"E", u"D", u"TIPO"};
  qsizetype indices[6];
  for (int i = 0; i < 6; ++i) indices[i] = lista.indexOf(colunas[i]);
  for (const QList<Value>& linha : lista.rows) {
    int i = 0;
    bool igual = true;
    // Only as many parts as are given get compared, so {c, g} matches any row with that category
    // and group, whatever its other columns hold.
    for (const QString& p : partes) {
      if (indices[i] < 0 || linha[indices[i]].asString() != p) igual = false;
      ++i;
    }
    if (igual) return true;
  }
  return false;
}

// From 2021 some expense standards also accept the classifications of indemnities
// (339098, 339198) for the classifications of judicial settlements.
struct Ampliacao {
  std::initializer_list<const char16_t*> ufs;
  std::initializer_list<const char16_t*> prefixos;  // of the comparison key
  bool tambem339198;
};
// At most one entry applies: FiltroCatecNacional stops at the first entry whose state and key
// prefix both match.
const Ampliacao kAmpliacoes[] = {
    {{u"AC", u"AM", u"CE", u"PB", u"RN", u"RS", u"RO"}, {u"33200101", u"33200301"}, true},
    {{u"AL"}, {u"332001", u"332003"}, true},
    {{u"RR"}, {u"33200101"}, true},
    {{u"SP"}, {u"33909398"}, false},
};

}  // namespace

DespesaResult TPCASP::BuscaDespesa(const QString& Catec) {
  const int uf = IndiceUF(FEstado);
  DataPacket regra = FDataAccess->ConsultaBasePCASP(
      QStringLiteral("select * from TABCATEC where CATEC = ") + literal(TCatec::de(Catec).chave(uf)) +
      QStringLiteral(" and uf = ") + literal(F_UF_DESPESA) + QStringLiteral(" and ano = ") + literal(FExercicio) +
      u' ');
  // For RS only, an empty answer falls back to the main database's sub-classification table. There
  // the classification is matched as typed, with its dots, and only rows that are valid and not
  // imported count.
  if (uf == int(TPCASPUF::UfRS) && regra.rows.isEmpty())
    regra = FDataAccess->ConsultaBasePrincipal(QStringLiteral("select * from tabcatec_sub where catecsub = ") +
                                               literal(Catec) +
                                               QStringLiteral(" and valido = 'S' and importado = 'N' "));
  // Only the two filter columns get the account column put in place of their marker; the account
  // columns are returned as read.
  return {textoDaColuna(regra, u"CONTA_VARIACAO"), comConta(textoDaColuna(regra, u"EMPENHO_DEBITO")), textoDaColuna(regra, u"CONTA_COMPETEN"),
          comConta(textoDaColuna(regra, u"EMPENHO_CREDITO"))};
}

ReceitaResult TPCASP::BuscaReceita(const QString& Codre) {
  // The code is cut to the state's length for the year before the lookup, so a longer code still
  // finds the row that is keyed by its prefix.
  const DataPacket regra = FDataAccess->ConsultaBasePCASP(
      QStringLiteral("select * from tabreceita where codre = ") +
      literal(chaveCodigoReceita(Codre, IndiceUF(FEstado), ano())) + QStringLiteral(" and uf = ") +
      literal(F_UF_RECEITA) + QStringLiteral(" and ano = ") + literal(FExercicio) + u' ');
  return {textoDaColuna(regra, u"CONTA_VARIACAO"), comConta(textoDaColuna(regra, u"FILTRO_VARIACAO")), textoDaColuna(regra, u"CONTA_COMPETEN"),
          comConta(textoDaColuna(regra, u"FILTRO_COMPETEN"))};
}

const DataPacket& TPCASP::listaNacional() {
  // Loaded on the first call and kept afterwards; an empty result is kept as well, so later calls
  // do not query again.
  if (!FListaNacional)
    FListaNacional = FDataAccess->ConsultaBasePCASP(
        QStringLiteral("select categoria c, grupo g, modalidade m, elemento e, desdobro d, tipo from tabcatec "
                       "where uf = 'ZZ' and ano = ") +
        literal(FExercicio) + u' ');
  return *FListaNacional;
}

bool TPCASP::ExisteCatecNacional(const QString& Catec, bool SomenteAnalitica) {
  const DataPacket& lista = listaNacional();
  if (lista.rows.isEmpty()) return false;
  const QString s = semPontos(Catec);
  // Fixed positions in the dotless code: 3.3.90.30.01 gives category 3, group 3, modality 90,
  // element 30 and breakdown 01.
  const QString c = s.mid(0, 1), g = s.mid(1, 1), m = s.mid(2, 2), e = s.mid(4, 2), d = s.mid(6, 2);
  if (SomenteAnalitica) return temLinha(lista, {c, g, m, e, d, QStringLiteral("A")});
  // Without SomenteAnalitica, a row of type S or type A matches; rows of any other type never do.
  return temLinha(lista, {c, g, m, e, d, QStringLiteral("S")}) || temLinha(lista, {c, g, m, e, d, QStringLiteral("A")});
}

QString TPCASP::FiltroCatecNacional(const QString& Catec, const QString& Desdobro) {
  const DataPacket& lista = listaNacional();
  if (lista.rows.isEmpty()) return {};
  const QString s = semPontos(Catec);
  QString c = s.mid(0, 1), g = s.mid(1, 1), m = s.mid(2, 2), e = s.mid(4, 2);
  const QString chave = Desdobro.trimmed().isEmpty() ? s : c + g + m + e + Desdobro;
  if (FEstado == u"GO") {
    // The state's rules file these classifications under another group.
    const QString elemento = c + g + m + e;
    if (elemento == u"339094" || elemento == u"339001" || elemento == u"339003") g = QStringLiteral("1");
    else if (elemento == u"319034") g = QStringLiteral("3");
  }
  const auto como = [](const QString& prefixo) {
    return QStringLiteral(" TABCATEC.CATEC LIKE '") + text::sqlStringBody(prefixo) + QStringLiteral("%' ");
  };
  QString r;
  if (temLinha(lista, {c, g, m, e})) r = como(c + g + m + e);
  else if (temLinha(lista, {c, g, m})) r = como(c + g + m);
  else if (temLinha(lista, {c, g})) r = como(c + g);
  else if (temLinha(lista, {c})) r = como(c);
  else if (c == u"7" && temLinha(lista, {QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("99")}))
    r = como(QStringLiteral("99999999"));
  else r = como(QStringLiteral("-1"));  // matches nothing

  // Only from fiscal year 2021. The widening wraps the prefix condition, so codes starting with
  // 339098, and for three of the four entries also 339198, pass as well.
  if (ano() > 2020) {
    for (const Ampliacao& a : kAmpliacoes) {
      bool doEstado = false, daChave = false;
      for (const char16_t* uf : a.ufs) doEstado = doEstado || F_UF_DESPESA == uf;
      for (const char16_t* p : a.prefixos) daChave = daChave || chave.startsWith(QStringView(p));
      if (doEstado && daChave) {
        r = QStringLiteral(" ((") + r + QStringLiteral(") OR (TABCATEC.CATEC LIKE '339098%')") +
            (a.tambem339198 ? QStringLiteral(" OR (TABCATEC.CATEC LIKE '339198%')") : QString()) + QStringLiteral(") ");
        break;
      }
    }
  }
  return r;
}

DataPacket TPCASP::ListaCatecNacional() {
  return FDataAccess->ConsultaBasePCASP(QStringLiteral("select CATEC,DESCRICAO,TIPO FROM TABCATEC WHERE UF = 'ZZ' AND ANO = ") +
                                        literal(FExercicio) + u' ');
}

bool TPCASP::TestaElementoCatec(const QString& Catec) {
  const QString s = semPontos(Catec);
  const QString modalidade = s.mid(2, 2), elemento = s.mid(4, 2);
  // Element 32 outside modality 71 counts only for MT from 2020 on; element 30 outside modality 71
  // counts in every state.
  if (elemento == u"32" && modalidade != u"71") return FEstado == u"MT" && ano() >= 2020;
  return elemento == u"30" && modalidade != u"71";
}

}  // namespace murav::pcasp
