/*
 * Builds SQL conditions that select postings by resource-source group for three group lists
 * (COVID-19 and amendments, education and health, and the detailed education and health list),
 * plus a per-state condition for resources not linked to any purpose. Each public filter checks
 * its alias, then hands filtroDeGrupos the group legends and a callback. filtroDeGrupos then does
 * one of three things: it fills the ListaDeGrupos with the legends, ORs the conditions of the
 * ticked groups, or returns one group's condition. The conditions branch on the year from ano()
 * and the state in FEstado, so one group gives different source patterns in each year band. The
 * detailed filter can also read last year's postings through a second alias, and Onde decides
 * which alias and columns each condition reads.
 */
#include "pcasp.h"

#include "platform/value/errors.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

// Conditions that select postings by groups of resource sources (education, health,
// COVID-19, parliamentary amendments, resources not linked to any purpose), written over
// the caller's aliases. A group's condition is a function of where it reads its columns
// (this year's postings, or last year's with their programme code) and of the year's band.
namespace murav::pcasp {
namespace {

// An alias is pasted in front of column names: only a plain name (or nothing) will do.
QString apelido(const QString& alias) {
  // A name starts with a letter or underscore and goes on with letters, digits, underscores or
  // dollar signs; for example "A1" passes, while "A.B" or "A B" throws.
  static const QRegularExpression nome(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
  // Only the trimmed text is checked, and an empty or blank alias is accepted; the alias is
  // returned as given, with its surrounding spaces.
  const QString a = alias.trimmed();
  if (!a.isEmpty() && !nome.match(a).hasMatch())
    throw Error(QStringLiteral("Apelido de tabela inválido no filtro de recursos: “%1”.").arg(alias));
  return alias;
}

// Where a condition reads its columns: this year's postings (A), or last year's (B), whose
// function, subfunction and programme come from the programme code of last year.
struct Onde {
  QString a;  // this year's postings
  QString b;  // last year's postings; null when reading this year's
  // A null b, not an empty one, is what marks a reading of last year's postings.
  bool anterior() const { return !b.isNull(); }
  QString s() const { return anterior() ? b : a; }  // the postings whose columns are read
  // Qualifies a column with the alias in use; for example col(u"TIPO_DORV") gives "B.TIPO_DORV"
  // when reading last year's postings under alias B.
  QString col(const char16_t* c) const { return s() + u'.' + QString::fromUtf16(c); }
  QString cfpro() const { return anterior() ? b + QStringLiteral(".CFPRO_ANT") : a + QStringLiteral(".CFPRO"); }
  // Last year's postings have no function column, so the function is matched as the prefix of the
  // programme code: funcao(u"12") gives "B.CFPRO_ANT LIKE '12%'" where this year gives "A.FUNCAO =
  // '12'".
  QString funcao(const char16_t* f) const {
    return anterior() ? b + QStringLiteral(".CFPRO_ANT LIKE '%1%'").arg(QString::fromUtf16(f))
                      : a + QStringLiteral(".FUNCAO = '%1'").arg(QString::fromUtf16(f));
  }
  // The subfunction is characters 4 to 6 of last year's programme code, so a code starting
  // '12.365' yields '365'.
  QString subfuncao() const { return anterior() ? QStringLiteral("SUBSTRING(%1.CFPRO_ANT FROM 4 FOR 3)").arg(b) : a + QStringLiteral(".SUBFUNCAO"); }
  // Groups 13 to 15 of last year test no function.
  QString comFuncao() const { return anterior() ? QString() : a + QStringLiteral(".FUNCAO IS NOT NULL and "); }
};

// The OR of the source column LIKE each pattern, in parentheses.
QString fontes(const Onde& o, std::initializer_list<const char16_t*> padroes, const char16_t* coluna = u"FONTE_STN",
               const char16_t* como = u"LIKE") {
  // For alias A and patterns {"_.120%", "_.121%"} the result is "(A.FONTE_STN LIKE '_.120%' OR
  // A.FONTE_STN LIKE '_.121%')"; the column and operator arguments only change the spelling of
  // that text.
  QStringList itens;
  for (const char16_t* p : padroes)
    itens << o.col(coluna) + u' ' + QString::fromUtf16(como) + QStringLiteral(" '") + QString::fromUtf16(p) + u'\'';
  return u'(' + itens.join(QStringLiteral(" OR ")) + u')';
}

// Matches postings whose link (vingrupo, vincodigo) has a vincodigo row flagged COVID19, compared
// through upper().
QString covidVinculo(const QString& x) {
  return QStringLiteral("exists (select z.vingrupo from vincodigo z where z.vingrupo = %1.vingrupo and z.vincodigo = %1.vincodigo "
                        "and upper(filtropadrao) = 'COVID19')")
      .arg(x);
}
// The same test on the posting's event (evgrupo, evcodigo), against evcodigo.
QString covidEvento(const QString& x) {
  return QStringLiteral("exists (select z.evgrupo from evcodigo z where z.evgrupo = %1.evgrupo and z.evcodigo = %1.evcodigo "
                        "and upper(z.filtropadrao) = 'COVID19')")
      .arg(x);
}
// From 2022 the COVID-19 sources of the new structure count too.
QString covid2022(const QString& a, const QString& w) {
  // w is put in parentheses before the two source patterns are ORed on, so an OR inside w stays
  // grouped; %1 is w and %2 the alias.
  return QStringLiteral("((%1) OR %2.FONTE_STN LIKE '_.602%' OR %2.FONTE_STN LIKE '_.603%' )").arg(w, a);
}

// The condition of a group that reads `Onde`, in a year, for an entity of a state.
using Condicao = std::function<QString(const Onde&, int ano, const QString& estado)>;

// Joins conditions with OR, each in parentheses (so that one holding an OR of its own
// keeps its meaning), leaving out empty ones.
bool entreParenteses(const QString& x) {
  // True only when the opening parenthesis is closed by the last character: "((x) OR (y))" is
  // true, but "(x) OR (y)" is false because the depth drops to 0 at index 2, before the end.
  if (!x.startsWith(u'(') || !x.endsWith(u')')) return false;
  int nivel = 0;
  bool aspas = false;
  // The last character is not visited, since it is already known to be ')'.
  for (qsizetype i = 0; i + 1 < x.size(); ++i) {
    // Text between single quotes is skipped, so a parenthesis inside a literal such as 'a(b'
    // leaves the depth unchanged.
    if (x[i] == u'\'') aspas = !aspas;
    if (aspas) continue;
    nivel += x[i] == u'(' ? 1 : x[i] == u')' ? -1 : 0;
    if (nivel == 0) return false;  // the first parenthesis closes before the end
  }
  return true;
}

// Example: {"x = 1", "", "(y = 2)"} gives " (x = 1) OR (y = 2) "; the spaces keep the joined "OR"
// apart from its terms, and a list of only blank items gives an empty string.
QString ouEntre(const QStringList& condicoes) {
  QStringList c;
  for (const QString& x : condicoes) {
    const QString t = x.trimmed();
    if (!t.isEmpty()) c << u' ' + (entreParenteses(t) ? t : u'(' + t + u')') + u' ';
  }
  return c.join(QStringLiteral("OR"));
}

// The common frame of the three group filters: list the groups, read the ticks, or give
// one group's condition; a text is returned in parentheses.
QString filtroDeGrupos(int tipo, int listar, int ler, const QStringList& legendas, ListaDeGrupos* lista,
                       const std::function<QString(int)>& condicao) {
  QString texto;
  // Listing is checked first: it fills the list, when one is given, and returns a null string.
  if (tipo == listar) {
    if (lista) lista->preenche(legendas);
    return {};
  }
  if (tipo == ler) {
    // Without a list there are no ticks to read, so the result is null.
    if (!lista) return {};
    QStringList c;
    // Ticked indices outside the legends are dropped without notice.
    for (int g : lista->marcados())
      if (g >= 0 && g < legendas.size()) c << condicao(g);
    texto = ouEntre(c);
  } else if (tipo >= 0 && tipo < legendas.size()) {
    texto = condicao(tipo);
  }
  // A blank result becomes a null string rather than "()".
  return texto.trimmed().isEmpty() ? QString() : u'(' + texto + u')';
}

// ---- COVID-19 and amendments, education and health -----------------------------------------

QString covidDoEstado(const QString& a, const QString& estado, bool comFonro) {
  // The MT and RS source-number lists apply only when comFonro is set; otherwise those states fall
  // through to the link test.
  if (comFonro && estado == u"MT") return QStringLiteral("(%1.FONRO IN (72000,73000,74000,75000,76000,77000,80000) )").arg(a);
  if (comFonro && estado == u"RS") return QStringLiteral("(%1.FONRO IN (3140,3150,3160) )").arg(a);
  // SP and RN OR an extra column test onto the link test, so the result has a top-level OR and
  // depends on the caller to wrap it.
  if (estado == u"SP") return QStringLiteral("(%1) OR (%2.vingrupo = '312')").arg(covidVinculo(a), a);
  if (estado == u"RN") return QStringLiteral("(%1) OR (%2.FONCODIGO = '919')").arg(covidVinculo(a), a);
  return covidVinculo(a);
}

// Legends of FiltroGrupoRecursoCovidEmendas. A group's index is its position: 0 is the COVID-19
// condition, and 1 and 2 test the complements 3110 and 3120.
const QStringList kCovidEmendas = {QStringLiteral("COVID-19"), QStringLiteral("Transf.União Emenda Parlam. individual"),
                                   QStringLiteral("Transf.União Emenda Parlam. bancada")};

// Legends of FiltroGrupoRecursoEnsinoSaude; the case numbers of ensinoSaude are positions in this
// list.
const QStringList kEnsinoSaude = {
    QStringLiteral("Ensino R.Próprios (25%)"), QStringLiteral("Ensino Vinculado (100%)"), QStringLiteral("Fundeb Magistério"),
    QStringLiteral("Fundeb Outros"),           QStringLiteral("COVID-19"),                QStringLiteral("Saúde R.Próprios (15%)"),
    QStringLiteral("Saúde Vínculado (100%)"),  QStringLiteral("Recurso não Vinculado")};

// From 2022 sources are told apart by the complement COMPFR_STN, before that by TIPO_MSC. Fundeb
// (groups 2 and 3) has a 2021 band of its own, and health own resources (group 5) fix the first
// source digit to 1 in 2020 and 2021.
QString ensinoSaude(int g, const Onde& o, int ano, const QString& estado) {
  // Only this year's postings are read here, so o.a and o.s() name the same alias.
  const QString a = o.a;
  switch (g) {
    case 0:
      if (ano >= 2022) return QStringLiteral("%1.FONTE_STN LIKE '_.500%' AND %1.COMPFR_STN = '1001'").arg(a);
      return QStringLiteral("(%1.FONTE_STN LIKE '_.111%') OR (%1.FONTE_STN LIKE '_.001%' AND %1.TIPO_MSC = 'ED')").arg(a);
    case 1:
      if (ano >= 2022) return fontes(o, {u"_.550%", u"_.551%", u"_.552%", u"_.553%", u"_.569%", u"_.570%", u"_.571%", u"_.572%", u"_.574%", u"_.573%", u"_.599%"});
      return fontes(o, {u"_.120%", u"_.121%", u"_.122%", u"_.123%", u"_.124%", u"_.125%", u"_.130%", u"_.140%", u"_.150%", u"_.190%"});
    case 2:
      if (ano >= 2022) return QStringLiteral("%1.FONTE_STN LIKE '_.54%' AND %1.COMPFR_STN = '1070'").arg(a);
      if (ano == 2021) return fontes(o, {u"_.112%", u"_.114%", u"_.116.0060%", u"_.117.0060%", u"_.118%", u"_.129.0060%"});
      return fontes(o, {u"_.112%", u"_.114%", u"_.116.0060%", u"_.117.0060%"});
    case 3:
      // COALESCE reads a missing complement as 0, so postings without one count as Fundeb others.
      if (ano >= 2022) return QStringLiteral("%1.FONTE_STN LIKE '_.54%' AND COALESCE(%1.COMPFR_STN,0) <> 1070").arg(a);
      if (ano == 2021) return fontes(o, {u"_.113%", u"_.115%", u"_.116.0040%", u"_.117.0040%", u"_.119%", u"_.129.0040%"});
      return fontes(o, {u"_.113%", u"_.115%", u"_.116.0040%", u"_.117.0040%"});
    case 4: {
      // Same state cases as covidDoEstado with comFonro set, but each alternative is already in
      // parentheses so covid2022 can embed it.
      QString w;
      if (estado == u"MT") w = QStringLiteral("(%1.FONRO in (72000,73000,74000,75000,76000,77000,80000))").arg(a);
      else if (estado == u"RS") w = QStringLiteral("(%1.FONRO in (3140,3150,3160))").arg(a);
      else if (estado == u"SP") w = QStringLiteral("((%1) OR (%2.VINGRUPO = '312'))").arg(covidVinculo(a), a);
      else if (estado == u"RN") w = QStringLiteral("((%1) OR (%2.FONCODIGO = '919'))").arg(covidVinculo(a), a);
      else w = u'(' + covidVinculo(a) + u')';
      return ano >= 2022 ? covid2022(a, w) : w;
    }
    case 5:
      if (ano >= 2022) return QStringLiteral("%1.FONTE_STN LIKE '1.500%' AND COALESCE(%1.COMPFR_STN,0) = 1002").arg(a);
      if (ano >= 2020) return QStringLiteral("(%1.fonte_stn like '1.211%') or (%1.fonte_stn like '1.001%' and %1.tipo_msc = 'SD')").arg(a);
      return QStringLiteral("(%1.fonte_stn like '_.211%') or (%1.fonte_stn like '_.001%' and %1.tipo_msc = 'SD')").arg(a);
    case 6: {
      // The pattern set is ORed with one more alternative outside its parentheses, which leaves a
      // top-level OR for filtroDeGrupos to wrap.
      if (ano >= 2022)
        return fontes(o, {u"_.622%", u"_.621%", u"_.600%", u"_.601%", u"_.631%", u"_.632%", u"_.633%", u"_.634%", u"_.635%", u"_.659%", u"_.707%"}, u"fonte_stn", u"like") +
               QStringLiteral(" or (%1.fonte_stn like '2.500%' and coalesce(%1.COMPFR_STN, '0') = '1002')").arg(a);
      const QString saude = fontes(o, {u"_.212%", u"_.213%", u"_.214%", u"_.215%", u"_.220%", u"_.230%", u"_.240%", u"_.250%", u"_.290%"}, u"fonte_stn", u"like");
      if (ano >= 2020)
        return saude + QStringLiteral(" or %1.fonte_stn like '2.211%' or %1.fonte_stn like '_.560%' or (%1.fonte_stn like '2.001%' and coalesce(%1.tipo_msc, 'N') = 'SD')").arg(a);
      return saude;
    }
    case 7:
      // A posted account is required, and the complement (from 2022) or TIPO_MSC (before) must be
      // absent, read as '0' or 'N' through coalesce.
      if (ano >= 2022)
        return QStringLiteral("%1.CONTA IS NOT NULL and ").arg(a) + fontes(o, {u"_.500%", u"_.501%", u"_.880%"}, u"fonte_stn", u"like") +
               QStringLiteral(" and coalesce(%1.compfr_stn, '0') = '0'").arg(a);
      return QStringLiteral("%1.CONTA IS NOT NULL and ").arg(a) + fontes(o, {u"_.001%", u"_.090%", u"_.910%"}, u"fonte_stn", u"like") +
             QStringLiteral(" and coalesce(%1.tipo_msc, 'N') = 'N'").arg(a);
  }
  // Indices past 7 give an empty condition.
  return {};
}

// ---- The detailed filter ------------------------------------------------------------------------

// Programmes of education spending: P1 the infant and basic levels, P2 the fundamental.
QString p1(const Onde& o) {
  // The programme code is CFPRO, or CFPRO_ANT for last year's postings.
  const QString c = o.cfpro();
  return QStringLiteral("(%1 LIKE '12.365%' OR %1 LIKE '12.367%' or %1 LIKE '12.368%' or %1 LIKE '12.122%')").arg(c);
}
QString p2(const Onde& o) {
  const QString c = o.cfpro();
  // Programmes 367, 368 and 122 count as fundamental only when TIPO_DORV is 'EF'; 361 and 366
  // count in every case.
  return QStringLiteral("((%1 LIKE '12.361%') OR (%1 LIKE '12.366%') OR ((%1 LIKE '12.367%' or %1 LIKE '12.368%' or %1 LIKE '12.122%') AND (%2 = 'EF')))")
      .arg(c, o.col(u"TIPO_DORV"));
}
// A single type is tested despite the IN; for example tipoDespesa(o, u"CR") gives "(A.TIPO_DORV IN
// ('CR'))".
QString tipoDespesa(const Onde& o, const char16_t* tipo) { return QStringLiteral("(%1 IN ('%2'))").arg(o.col(u"TIPO_DORV"), QString::fromUtf16(tipo)); }

// Own resources for education (25%).
QString r25(const Onde& o, int ano) {
  // Source columns are read from the alias in use, so the same text serves both years.
  const QString s = o.s();
  if (ano >= 2022) return QStringLiteral("%1.FONTE_STN LIKE '_.500%' AND COALESCE(%1.COMPFR_STN,0) = 1001").arg(s);
  // 2020 and 2021 fix the first digit of the own-resources source only; source 001 marked
  // "ED" counts whatever its first digit.
  if (ano >= 2020) return QStringLiteral("(%1.FONTE_STN LIKE '1.111%') OR (%1.FONTE_STN LIKE '_.001%' AND %1.TIPO_MSC = 'ED')").arg(s);
  return QStringLiteral("(%1.FONTE_STN LIKE '_.111%') OR (%1.FONTE_STN LIKE '_.001%' AND %1.TIPO_MSC = 'ED')").arg(s);
}
// Fundeb, teachers (FM) and others (FO).
QString fm(const Onde& o, int ano) {
  if (ano >= 2022) return QStringLiteral("(%1.FONTE_STN LIKE '_.54%') AND COALESCE(%1.COMPFR_STN,0) = 1070").arg(o.s());
  if (ano == 2021) return fontes(o, {u"_.112%", u"_.114%", u"_.116.0060%", u"_.117.0060%", u"_.118%", u"_.129.0060%"});
  return fontes(o, {u"_.112%", u"_.114%", u"_.116.0060%", u"_.117.0060%"});
}
QString fo(const Onde& o, int ano) {
  // From 2022 Fundeb others needs a complement of 0 (a missing one counts as 0); group 9 of
  // detalhado tests this band differently.
  if (ano >= 2022) return QStringLiteral("(%1.FONTE_STN LIKE '_.54%') AND COALESCE(%1.COMPFR_STN,0) = 0").arg(o.s());
  if (ano == 2021) return fontes(o, {u"_.113%", u"_.115%", u"_.116.0040%", u"_.117.0040%", u"_.119%", u"_.129.0040%"});
  return fontes(o, {u"_.113%", u"_.115%", u"_.116.0040%", u"_.117.0040%"});
}
// Linked education resources (100%).
QString v100(const Onde& o) {
  return fontes(o, {u"_.120%", u"_.121%", u"_.122%", u"_.123%", u"_.124%", u"_.125%", u"_.130%", u"_.140%", u"_.150%", u"_.190%"});
}

// A set of sources is one term of the condition it joins with AND.
QString e(const QString& x) { return u'(' + x + u')'; }

// Group numbers follow DescricaoFonteRecurso: 0 to 2 own resources, 3 linked, 4 to 9 Fundeb by
// level, 11 and 12 health, 13 unlinked, 14 and 15 amendments. Group 10 (COVID-19) gives an empty
// string here because grupoDetalhado handles it first.
QString detalhado(int g, const Onde& o, int ano) {
  switch (g) {
    // e() keeps the OR of r25's alternatives inside the AND; without it, "p1 AND type AND (x) OR
    // (y)" would accept any posting that matches y.
    case 0: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"CR") + QStringLiteral(" AND ") + e(r25(o, ano));
    case 1: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"PE") + QStringLiteral(" AND ") + e(r25(o, ano));
    case 2: return p2(o) + QStringLiteral(" AND ") + e(r25(o, ano));
    case 3: {
      const QString f12 = o.funcao(u"12"), sub = o.subfuncao(), s = o.s();
      // Up to 2019, linked education is function 12 with the linked sources alone.
      if (ano <= 2019) return f12 + QStringLiteral(" AND ") + v100(o);
      // In 2020, postings of function 12 outside the listed subfunctions also count when paid from
      // own resources whose first source digit is 1.
      if (ano == 2020)
        return QStringLiteral("(%1 AND %2) OR (%1 AND %3 NOT IN ('361','365','366','367','368','122') AND ((%4.FONTE_STN LIKE '1.111%') OR (%4.FONTE_STN LIKE '1.001%' AND %4.TIPO_MSC = 'ED')))")
            .arg(f12, v100(o), sub, s);
      // From 2021 the source alternatives add unmarked source 001 (2021) or source 500 without a
      // complement (from 2022).
      const QString fonte = ano == 2021
          ? QStringLiteral("(%1 OR (%2.FONTE_STN LIKE '_.001%' AND COALESCE(%2.TIPO_MSC,'N') = 'N'))").arg(v100(o), s)
          : QStringLiteral("(%1 OR (%2.FONTE_STN LIKE '_.500%' AND COALESCE(%2.COMPFR_STN,0) = 0))")
                .arg(fontes(o, {u"_.550%", u"_.551%", u"_.552%", u"_.553%", u"_.569%", u"_.570%", u"_.571%", u"_.572%", u"_.573%", u"_.574%", u"_.575%", u"_.576%", u"_.599%"}), s);
      // There are three alternatives. The first takes the listed subfunctions with expense types
      // CR, PE or EF and the source set. The second takes subfunctions 362 to 364 with no source
      // test. The third takes 122 or 306 with types EM, ES or EP, also with no source test.
      return QStringLiteral("(%1 AND %2 IN ('365','367','368','122','306') AND %3 IN ('CR', 'PE', 'EF') AND %4) OR (%1 AND %2 IN ('362','363','364')) OR (%1 AND %2 IN ('122','306') AND %3 IN ('EM', 'ES', 'EP'))")
          .arg(f12, sub, o.col(u"TIPO_DORV"), fonte);
    }
    case 4: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"CR") + QStringLiteral(" AND ") + e(fm(o, ano));
    case 5: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"PE") + QStringLiteral(" AND ") + e(fm(o, ano));
    case 6: return p2(o) + QStringLiteral(" AND ") + e(fm(o, ano));
    case 7: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"CR") + QStringLiteral(" AND ") + e(fo(o, ano));
    case 8: return p1(o) + QStringLiteral(" AND ") + tipoDespesa(o, u"PE") + QStringLiteral(" AND ") + e(fo(o, ano));
    case 9:
      // From 2022 this group needs a complement other than 1070, with a missing one included as 0;
      // groups 7 and 8 go through fo and need 0.
      if (ano >= 2022) return p2(o) + QStringLiteral(" AND %1.FONTE_STN LIKE '_.54%' AND COALESCE(%1.COMPFR_STN,0) <> 1070").arg(o.s());
      return p2(o) + QStringLiteral(" AND ") + e(fo(o, ano));
    case 11: {
      const QString s = o.s();
      QString fonte;
      if (ano >= 2022) fonte = QStringLiteral("(%1.fonte_stn like '1.500%' AND COALESCE(%1.COMPFR_STN,0) = 1002)").arg(s);
      else if (ano >= 2020) fonte = QStringLiteral("(%1.fonte_stn like '1.211%' or (%1.fonte_stn like '1.001%' and %1.tipo_msc = 'SD'))").arg(s);
      else fonte = QStringLiteral("(%1.fonte_stn like '_.211%' or (%1.fonte_stn like '_.001%' and %1.tipo_msc = 'SD'))").arg(s);
      // Function 10 is matched as FUNCAO, or as a prefix of the programme code for last year.
      return o.funcao(u"10") + QStringLiteral(" and ") + fonte;
    }
    case 12: {
      const QString s = o.s();
      QString fonte;
      if (ano >= 2022) {
        fonte = fontes(o, {u"_.600%", u"_.601%", u"_.602%", u"_.603%", u"_.621%", u"_.622%", u"_.631%", u"_.632%", u"_.633%", u"_.634%", u"_.635%", u"_.636%", u"_.659%", u"_.707%"}, u"fonte_stn", u"like") +
                QStringLiteral(" or (%1.fonte_stn like '_.500%' and coalesce(%1.COMPFR_STN, 0) = 0) or (%1.fonte_stn like '2.500%' and coalesce(%1.COMPFR_STN, 0) = 1002)").arg(s);
      } else {
        fonte = fontes(o, {u"_.212%", u"_.213%", u"_.214%", u"_.215%", u"_.220%", u"_.230%", u"_.240%", u"_.250%", u"_.290%"}, u"fonte_stn", u"like");
        if (ano >= 2020) {
          fonte += QStringLiteral(" or (%1.fonte_stn like '_.001%' and coalesce(%1.tipo_msc, 'N') = 'N') or %1.fonte_stn like '2.211%'").arg(s);
          // Last year's postings know no source 560.
          if (!o.anterior()) fonte += QStringLiteral(" or %1.fonte_stn like '_.560%'").arg(s);
          fonte += QStringLiteral(" or (%1.fonte_stn like '2.001%' and coalesce(%1.tipo_msc, 'N') = 'SD')").arg(s);
        }
      }
      // fonte holds top-level ORs, so it is put in parentheses before the AND with the function.
      return o.funcao(u"10") + QStringLiteral(" and (") + fonte + u')';
    }
    case 13:
      if (ano >= 2022)
        return o.comFuncao() + fontes(o, {u"_.500%", u"_.501%", u"_.880%"}, u"fonte_stn", u"like") +
               QStringLiteral(" and coalesce(%1.compfr_stn, '0') = '0'").arg(o.s());
      return o.comFuncao() + fontes(o, {u"_.001%", u"_.090%", u"_.910%"}, u"fonte_stn", u"like") +
             QStringLiteral(" and coalesce(%1.tipo_msc, 'N') = 'N'").arg(o.s());
    // Groups 14 and 15 test the same complements as groups 1 and 2 of the COVID-19 and amendments
    // filter.
    case 14: return o.comFuncao() + QStringLiteral("%1.compfr_stn = '3110'").arg(o.s());
    case 15: return o.comFuncao() + QStringLiteral("%1.compfr_stn = '3120'").arg(o.s());
  }
  return {};
}

// COVID-19 in the detailed filter, this year's and last year's postings.
QString covidDetalhado(const QString& a, const QString& b, const QString& estado) {
  // An alias that is empty after trimming switches its half off; with both off the result is
  // empty.
  const bool atual = !a.trimmed().isEmpty(), anterior = !b.trimmed().isEmpty();
  // Builds the MT test on the given FONRO expression. The first five numbers match outright, while
  // 77000 and 80000 match only when the fonro table flags them COVID19; evento adds the event test
  // on alias x.
  const auto mt = [](const QString& fonro, bool evento, const QString& x) {
    return QStringLiteral("((%1 IN (72000,73000,74000,75000,76000)) OR (%1 IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf "
                          "where xf.fonro = %1 and xf.filtropadrao = 'COVID19'))%2 )")
        .arg(fonro, evento ? QStringLiteral(" OR (%1)").arg(covidEvento(x)) : QString());
  };
  QStringList partes;
  if (atual) {
    if (estado == u"MT") partes << mt(a + QStringLiteral(".FONRO"), false, a);
    else partes << covidDoEstado(a, estado, true);
  }
  if (anterior) {
    // With both aliases, last year's FONRO falls back to this year's through coalesce and the
    // event test is left out; with last year's alias alone, its own FONRO and the event test are
    // used.
    if (estado == u"MT") partes << (atual ? mt(QStringLiteral("coalesce(%1.FONRO,%2.FONRO)").arg(b, a), false, b) : mt(b + QStringLiteral(".FONRO"), true, b));
    else if (estado == u"RS")
      partes << (atual ? QStringLiteral("((coalesce(%1.FONRO,%2.FONRO) IN (3140,3150,3160)) or (%3))").arg(b, a, covidEvento(b))
                       : QStringLiteral("(%1.FONRO IN (3140,3150,3160) )").arg(b));
    else if (estado == u"SP") partes << QStringLiteral("(%1) OR (%2.vingrupo = '312') OR (%3)").arg(covidVinculo(b), b, covidEvento(b));
    else if (estado == u"RN") partes << QStringLiteral("(%1) OR (%2.foncodigo = '919') or (%3)").arg(covidVinculo(b), b, covidEvento(b));
    else partes << QStringLiteral("(%1) or (%2)").arg(covidVinculo(b), covidEvento(b));
  }
  // ouEntre puts each part in parentheses, which keeps the top-level ORs of the SP and RN parts
  // grouped.
  return ouEntre(partes);
}

// Gives the OR of this year's condition (alias a) and last year's (alias b), each only when its
// alias is not blank.
QString grupoDetalhado(int g, const QString& a, const QString& b, int ano, const QString& estado) {
  if (g == 10) return covidDetalhado(a, b, estado);
  QStringList partes;
  if (!a.trimmed().isEmpty()) partes << detalhado(g, Onde{a, QString()}, ano);
  if (!b.trimmed().isEmpty()) {
    const Onde o{a, b};
    // Last year's postings are taken only under BALCO accounts starting with 3211, read on alias
    // a.
    const QString balco = QStringLiteral("(%1.BALCO LIKE '3211%')").arg(a);
    // From 2021 group 3 reads last year's postings without the account test.
    if (g == 3 && ano >= 2021) {
      partes << detalhado(g, o, ano);
    } else if (g == 2 && ano >= 2022) {
      // Only the programmes 361 and 366 are tied to the account of the previous year's
      // unpaid commitments; the source applies to every alternative.
      partes << QStringLiteral("((%1 AND (%2 LIKE '12.361%' OR %2 LIKE '12.366%')) OR ((%2 LIKE '12.367%' or %2 LIKE '12.368%' or %2 LIKE '12.122%') and %3 = 'EF')) AND (%4)")
                    .arg(balco, o.cfpro(), o.col(u"TIPO_DORV"), r25(o, ano));
    } else {
      // The group's condition is put in parentheses so its ORs stay inside the AND with the
      // account.
      partes << balco + QStringLiteral(" AND (") + detalhado(g, o, ano) + u')';
    }
  }
  return ouEntre(partes);
}

}  // namespace

// Legends of the detailed filter, by group index. An index out of range gives an empty string, and
// FiltroGrupoRecursoDetalhado counts the groups (16) by that.
QString DescricaoFonteRecurso(int grupo) {
  static const QStringList legendas = {
      QStringLiteral("Ensino Infantil - Creche (R.Próprios-25%)"),
      QStringLiteral("Ensino Infantil - Pré-Escola (R.Próprios-25%)"),
      QStringLiteral("Ensino Fundamental (R.Próprios-25%)"),
      QStringLiteral("Ensino Vinculado (100%)"),
      QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Creche"),
      QStringLiteral("Fundeb Prof. Educação Básica - Infantil - Pré-Escola"),
      QStringLiteral("Fundeb Prof .Educação Básica - Fundamental"),
      QStringLiteral("Fundeb Outros - Infantil - Creche"),
      QStringLiteral("Fundeb Outros - Infantil - Pré-Escola"),
      QStringLiteral("Fundeb Outros - Fundamental"),
      QStringLiteral("COVID-19"),
      QStringLiteral("Saúde (R.Próprios-15%)"),
      QStringLiteral("Saúde Vínculado(100%)"),
      QStringLiteral("Recurso não Vinculado"),
      QStringLiteral("Transf.União Emenda Parlam. individual"),
      QStringLiteral("Transf.União Emenda Parlam. bancada"),
  };
  return legendas.value(grupo);
}

// Gives the condition for the state in FEstado, or a null string for a state with no entry.
QString TPCASP::FiltroRecursoLivre(const QString& Alias) {
  const QString a = apelido(Alias);
  // The resources not linked to any purpose, by the state's own coding.
  struct Livre {
    std::initializer_list<const char16_t*> ufs;
    // Completes the text after the alias and closes the CAST and the outer parenthesis; for BA
    // with alias F the result is " ( CAST(F.FONCODIGO AS INTEGER) IN (0,01) ) ".
    const char16_t* cauda;
  };
  static const Livre livres[] = {
      {{u"BA"}, u".FONCODIGO AS INTEGER) IN (0,01) ) "},
      {{u"CE"}, u".FONCODIGO AS INTEGER) IN (1) ) "},
      {{u"MT", u"MS"}, u".FONCODIGO AS INTEGER) IN (0,1) ) "},
      {{u"PA"}, u".FONGRUPO AS INTEGER) IN (1,3) ) "},
      {{u"PI", u"RR"}, u".FONGRUPO AS INTEGER) IN (1,901) ) "},
      {{u"SP"}, u".FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
      {{u"RS"}, u".FONCODIGO AS INTEGER) IN (0001,0020) ) "},
      {{u"MG"}, u".VINGRUPO AS INTEGER) IN (000,001) ) "},
      {{u"AM"}, u".FONCODIGO AS INTEGER) IN (010) ) "},
      {{u"AP", u"MA", u"RO"}, u".FONCODIGO AS INTEGER) IN (00,01) ) "},
      {{u"RN"}, u".FONCODIGO AS INTEGER) IN (00,000) ) "},
      {{u"PB"}, u".FONCODIGO AS INTEGER) IN (00,001,111) ) "},
      {{u"RJ"}, u".FONCODIGO AS INTEGER) IN (0,00,11) ) "},
      {{u"TO"}, u".FONCODIGO AS INTEGER) IN (00) ) "},
  };
  // GO combines two code sets, the second also limited by VINGRUPO, so it is built apart from the
  // table.
  if (FEstado == u"GO")
    return QStringLiteral(" ((CAST(%1.FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR  (CAST(%1.FONCODIGO AS INTEGER) IN (90,91,92,93) AND "
                          "%1.VINGRUPO IN ('024','028','032'))) ")
        .arg(a);
  // The first entry that lists the state is used.
  for (const Livre& l : livres)
    for (const char16_t* uf : l.ufs)
      if (FEstado == uf) return QStringLiteral(" ( CAST(") + a + QString::fromUtf16(l.cauda);
  return {};
}

QString TPCASP::FiltroGrupoRecursoCovidEmendas(const QString& Alias, int Tipo, ListaDeGrupos* Lista) {
  const QString a = apelido(Alias);
  // Reading ticks is type 3 and listing is type 4, just past the three group indices.
  return filtroDeGrupos(Tipo, 4, 3, kCovidEmendas, Lista, [&](int g) -> QString {
    if (g == 1) return QStringLiteral(" (%1.compfr_stn = '3110') ").arg(a);
    if (g == 2) return QStringLiteral(" (%1.compfr_stn = '3120') ").arg(a);
    // The MT and RS FONRO lists are used only when an alias is given.
    const QString w = covidDoEstado(a, FEstado, !a.trimmed().isEmpty());
    return ano() >= 2022 ? covid2022(a, w) : w;
  });
}

QString TPCASP::FiltroGrupoRecursoEnsinoSaude(const QString& Alias, int Tipo, ListaDeGrupos* Lista) {
  const QString a = apelido(Alias);
  // Reading ticks is type 8 and listing type 9; each condition reads this year's postings only.
  return filtroDeGrupos(Tipo, 9, 8, kEnsinoSaude, Lista, [&](int g) { return ensinoSaude(g, Onde{a, QString()}, ano(), FEstado); });
}

QString TPCASP::FiltroGrupoRecursoDetalhado(const QString& Alias, const QString& AliasAnterior, int Tipo, ListaDeGrupos* Lista) {
  // Both aliases are checked, and a blank AliasAnterior leaves last year's postings out of every
  // group.
  const QString a = apelido(Alias), b = apelido(AliasAnterior);
  QStringList legendas;
  // Legends are collected until DescricaoFonteRecurso returns empty, so the group count follows
  // that list.
  for (int g = 0; !DescricaoFonteRecurso(g).isEmpty(); ++g) legendas << DescricaoFonteRecurso(g);
  // Reading ticks is type 16 and listing type 17, just past the 16 group indices.
  return filtroDeGrupos(Tipo, 17, 16, legendas, Lista, [&](int g) { return grupoDetalhado(g, a, b, ano(), FEstado); });
}

}  // namespace murav::pcasp
