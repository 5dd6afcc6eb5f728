/*
 * Supplies the text pieces that a caller splices into a balance-matrix query for each information
 * type: select items, group-by items and joins. CamposInformacaoMSC takes from kInformacoes the
 * first row that matches the type and the year band of FExercicio, and returns its select text
 * (mode S), group-by text (G) or joins (L). For the revenue-nature types, juncaoNaturezaReceita
 * builds the join from the depth of the revenue code and the state. CamposInformacaoMSC2022 works
 * the same way from kInformacoes2022 for years after 2021, and can also list the table columns a
 * type needs (mode A).
 */
#include "pcasp.h"

#include <QStringList>

#include <algorithm>
#include <vector>

// The information fields of the balance matrix (power or body, financial indicator,
// consolidated debt, resource source and complement, revenue and expense nature, function,
// education or health marker, year of registration) as pieces of the caller's balance
// query: which fields a type carries, by fiscal-year band, is a table; the texts of the
// fields are the building blocks below.
namespace murav::pcasp {
namespace {

// One field: its expression, its alias in the select text, and how it is grouped (empty:
// the expression itself; a constant is not grouped at all).
struct Campo {
  // SQL expression placed in the select list.
  const char16_t* expressao;
  const char16_t* alias;
  // Group-by text; null means the expression itself is grouped.
  const char16_t* agrupamento = nullptr;
  // A constant appears in the select list but is left out of the group-by text.
  bool constante = false;
};

// ---- Fields up to 2021 (and in the current band) --------------------------------------------

const Campo PO{u"C.CONTA_MATRIZ", u"PO"};
// Accounts starting with 1 or 2 get '1' when the indicator (the posting's isf, else X's) is 'F'
// and '2' otherwise; other accounts get null.
const Campo FP{u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) "
               u"when 'F' then '1' else '2' end) else null end",
               u"FP",
               u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) "
               u"when 'F' then '1' else '2' end) else null END"};
const Campo DC0{u"'0'", u"DC", nullptr, true};
// Gives '1' for matrix accounts under 21, and for those under 22 whose indicator is 'F'; null
// otherwise.
const Campo DC{u"case when B.CONTA_MATRIZ like '21%' THEN '1' when B.CONTA_MATRIZ like '22%' AND "
               u"coalesce(a.isf, X.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end",
               u"DC"};
const Campo FR{u"A.FONTE_STN", u"FR"};
// A complement that is missing or all zeros, such as '0000', casts to 0 and yields NULL.
const Campo CF{u"CASE WHEN CAST(COALESCE(A.COMPFR_STN, '0') AS INTEGER) = 0 THEN NULL ELSE A.COMPFR_STN END", u"CF"};
const Campo NR_D{u"D.CONTA_MATRIZ", u"NR"};
// RE is joined only in the current band, which is also the only band whose type 6 uses this field.
const Campo NR_DRE{u"COALESCE(D.CONTA_MATRIZ, RE.CONTA_MATRIZ)", u"NR"};
const Campo FS{u"E.CONTA_MATRIZ", u"FS"};
const Campo ND{u"A.CDCATEC_STN", u"ND"};
// The first 8 characters of the joined TABCATEC row's matrix account; only type 7 in 2018 uses it,
// together with the JD_CATEC join.
const Campo ND_D{u"SUBSTRING(D.CONTA_MATRIZ FROM 1 FOR 8)", u"ND"};
// Any other TIPO_MSC gives NULL.
const Campo ES{u"CASE WHEN A.TIPO_MSC = 'ED' THEN '1' WHEN A.TIPO_MSC = 'SD' THEN '2' END", u"ES"};
const Campo AI{u"A.ANO_DOC", u"AI"};

// Each join carries leading and trailing spaces so joins can be concatenated directly.
const char16_t* const JC = u" LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG ";
const char16_t* const JE = u" LEFT JOIN TABFUNCAOSUBFUNCAO E ON E.FUNCAO = A.CDFUNCAO AND E.SUBFUNCAO = A.CDSUBFUNCAO ";
const char16_t* const JD_CATEC = u" LEFT JOIN TABCATEC D ON D.CATEC = A.CDCATEC ";

// The fiscal-year bands, told apart by the year's text.
enum Faixa { Corrente, F2018, F2019, F2020e2021 };

// Which joins mode L returns for a row.
enum class Juncao { Empresa, EmpresaFuncao, EmpresaCatecFuncao, NaturezaReceita };

// A table row: the type, the bands it covers, its fields in select order, and its joins.
struct Informacao {
  int tipo;
  std::vector<Faixa> faixas;
  std::vector<Campo> campos;
  Juncao juncao = Juncao::Empresa;
};

// clang-format off
const Informacao kInformacoes[] = {
    {1, {Corrente, F2018, F2019, F2020e2021}, {PO}},
    {2, {Corrente, F2018, F2019, F2020e2021}, {PO, FP}},
    {3, {Corrente, F2018, F2019, F2020e2021}, {PO, FP, DC0}},
    {4, {Corrente},                           {PO, FP, FR, CF}},
    {4, {F2018, F2019, F2020e2021},           {PO, FP, FR}},
    {5, {Corrente},                           {PO, FR, CF}},
    {5, {F2018, F2019, F2020e2021},           {PO, FR}},
    {6, {Corrente},                           {PO, FR, CF, NR_DRE}, Juncao::NaturezaReceita},
    {6, {F2018, F2019},                       {PO, FR, NR_D}, Juncao::NaturezaReceita},
    {6, {F2020e2021},                         {PO, FR, CF, NR_D}, Juncao::NaturezaReceita},
    {7, {Corrente},                           {PO, FS, FR, CF, ND}, Juncao::EmpresaFuncao},
    {7, {F2018},                              {PO, FS, FR, ND_D}, Juncao::EmpresaCatecFuncao},
    {7, {F2019},                              {PO, FS, FR, ND, ES}, Juncao::EmpresaFuncao},
    {7, {F2020e2021},                         {PO, FS, FR, CF, ND, ES}, Juncao::EmpresaFuncao},
    {8, {Corrente, F2019, F2020e2021},        {PO, FP, FR, DC}},
    {8, {F2018},                              {PO, FP, DC0, FR}},
    {9, {Corrente},                           {PO, FS, FR, CF, ND, AI}, Juncao::EmpresaFuncao},
    {9, {F2019},                              {PO, FS, FR, ND, ES, AI}, Juncao::EmpresaFuncao},
    {9, {F2020e2021},                         {PO, FS, FR, CF, ND, ES, AI}, Juncao::EmpresaFuncao},
};
// clang-format on

// ---- Fields from 2022 -------------------------------------------------------------------------

const Campo PO22{u"CASE WHEN C.TIPO = 1 THEN '10131' WHEN C.TIPO = 2 THEN '20231' WHEN C.TIPO = 8 THEN '10132' ELSE '10131' END",
                 u"PO"};
// Same as FP, but the indicator is read from B instead of X.
const Campo FP22{u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) "
                 u"when 'F' then '1' else '2' end) else null end",
                 u"FP",
                 u"case when (a.balco like '1%' or a.balco like '2%') then (case coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) "
                 u"when 'F' then '1' else '2' end) else null END"};
// Same as DC, but the posting's own BALCO is tested instead of a matrix account.
const Campo DC22{u"case when A.BALCO like '21%' THEN '1' when A.BALCO like '22%' AND "
                 u"coalesce(a.isf, B.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' else null end",
                 u"DC"};
const Campo FR22{u"SUBSTRING(A.FONRO FROM 1 FOR 4)", u"FR"};
// FONRO's first four characters are the source and characters 5 to 8 the complement. For example
// '12345678' gives FR '1234' and CO '5678', while a complement of '0000' or a missing FONRO gives
// NULL.
const Campo CO22{u"CASE   WHEN CAST(SUBSTRING(COALESCE(A.FONRO, '00000000') FROM 5 FOR 4) AS INTEGER) = 0 THEN NULL   "
                 u"ELSE SUBSTRING(A.FONRO FROM 5 FOR 4) END",
                 u"CO"};
const Campo NR22{u"SUBSTRING(A.CODRE FROM 1 FOR 8)", u"NR"};
// Concatenated in the select text, but grouped by the two columns separately.
const Campo FS22{u"A.CDFUNCAO||A.CDSUBFUNCAO", u"FS", u"A.CDFUNCAO, A.CDSUBFUNCAO"};
const Campo ND22{u"A.CDCATEC", u"ND"};

struct Informacao2022 {
  int tipo;
  // Comma-separated table columns the type needs, returned as a list in mode A.
  const char16_t* nomes;
  std::vector<Campo> campos;
};

// Type 0 carries no fields, only its columns.
const Informacao2022 kInformacoes2022[] = {
    {0, u"UG, BALCO", {}},
    {1, u"UG, BALCO", {PO22}},
    {2, u"UG, BALCO, ISF", {PO22, FP22}},
    {3, u"UG, BALCO, ISF", {PO22, FP22, DC0}},
    {4, u"UG, BALCO, ISF, FONRO", {PO22, FP22, FR22, CO22}},
    {5, u"UG, BALCO, FONRO", {PO22, FR22, CO22}},
    {6, u"UG, BALCO, CODRE, FONRO", {PO22, FR22, CO22, NR22}},
    {7, u"UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO", {PO22, FS22, FR22, CO22, ND22}},
    {8, u"UG, BALCO, ISF, FONRO", {PO22, FP22, FR22, DC22}},
    {9, u"UG, BALCO, CDCATEC, CDFUNCAO, CDSUBFUNCAO, FONRO, ANO_DOC, NDOC", {PO22, FS22, FR22, CO22, ND22, AI}},
};

// ---- Texts --------------------------------------------------------------------------------------

QString selecao(const std::vector<Campo>& campos) {
  // For {PO, FR} the result is " C.CONTA_MATRIZ AS PO, A.FONTE_STN AS FR, "; the trailing comma
  // lets the caller's own select items follow.
  if (campos.empty()) return {};
  QStringList itens;
  for (const Campo& c : campos) itens << QString::fromUtf16(c.expressao) + QStringLiteral(" AS ") + QString::fromUtf16(c.alias);
  return u' ' + itens.join(QStringLiteral(", ")) + QStringLiteral(", ");
}

QString agrupamento(const std::vector<Campo>& campos) {
  QStringList itens;
  for (const Campo& c : campos)
    if (!c.constante) itens << QString::fromUtf16(c.agrupamento ? c.agrupamento : c.expressao);
  // The leading comma lets these items follow the caller's own group-by items. With no fields, or
  // only constants such as DC0, the result is null.
  return itens.isEmpty() ? QString() : QStringLiteral(" ,") + itens.join(QStringLiteral(", ")) + u' ';
}

// The revenue-nature join: the row of RECTAB whose code the posting's revenue code stands
// for, by the depth of the revenue code (deductions, 9..., stand for the revenue they
// deduct).
QString juncaoNaturezaReceita(Faixa faixa, int nivel, const QString& ufReceita, const QString& estado) {
  QString j = QString::fromUtf16(JC);
  // Levels 9 to 11 first find row F by the code, then D as F's origin; other levels find D
  // directly.
  const bool porOrigem = nivel >= 9 && nivel <= 11;  // the code found is F's; D is its origin
  const QString linha = porOrigem ? QStringLiteral("F") : QStringLiteral("D");
  if (faixa == F2018) {
    // In 2018 the code is cut to 10, 12 or 14 characters for levels 9, 10 and 11 and padded with
    // '00'; other levels use 8 characters.
    const int n = nivel == 10 ? 12 : nivel == 11 ? 14 : 10;
    if (!porOrigem) return j + QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRENUMERO = substring(A.CODRE FROM 1 FOR 8)||'00' ");
    return j + QStringLiteral(" LEFT JOIN RECTAB F ON F.CODRENUMERO = substring(A.CODRE FROM 1 FOR %1)||'00' ").arg(n) +
           QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM ");
  }
  // Other bands cut the code to 12 or 14 characters for levels 10 and 11 and to 8 otherwise; level
  // 9 pads with '0000', the rest with '00'.
  const int n = nivel == 10 ? 12 : nivel == 11 ? 14 : 8;
  const QString sufixo = nivel == 9 ? QStringLiteral("'0000'") : QStringLiteral("'00'");
  // deducao reads from the second character, skipping the leading 9 of a deduction code; outro
  // reads from the first.
  QString deducao = QStringLiteral("substring(A.CODRE from 2 for %1)||%2").arg(n).arg(sufixo);
  QString outro = QStringLiteral("substring(A.CODRE from 1 for %1)||%2").arg(n).arg(sufixo);
  QString codigo999 = QStringLiteral("A.CODRE ||'0'");
  QString caso;
  // PB at levels up to 8 looks deductions up in RECORC_DEDUCOES by COD_TCE instead.
  if (ufReceita == u"PB" && nivel <= 8) {
    caso = QStringLiteral("CASE WHEN A.CODRE LIKE '999%' THEN A.CODRE ||'0' "
                          "WHEN A.CODRE LIKE '9%' THEN (SELECT FIRST 1 SUBSTRING(REPLACE(Z.CODRE, '.', '') FROM 1 FOR 8)||'00' "
                          "FROM RECORC_DEDUCOES Z WHERE Z.COD_TCE = A.CODRE ) "
                          "ELSE substring(A.CODRE from 1 for 8)||'00' END");
  } else {
    if (estado == u"PA" && nivel == 9) outro = QStringLiteral("substring(A.CODRE from 1 for 10)||'00'");
    if (estado == u"MS" && nivel == 10 && (faixa == F2020e2021 || faixa == Corrente))
      deducao = QStringLiteral("CASE WHEN COALESCE(SUBSTRING(A.CODRE FROM 10 FOR 1), '') <> '' "
                               "THEN substring(A.CODRE from 2 for 12)||%1 ELSE substring(A.CODRE from 2 for 12)||'000000' END")
                    .arg(faixa == Corrente ? QStringLiteral("'0000'") : QStringLiteral("'00'"));
    // In the current band, 999 codes at levels up to 8 take the number of their origin row through
    // PEGA_NUMERO.
    if (faixa == Corrente && nivel <= 8)
      codigo999 = QStringLiteral("(SELECT (SELECT H.NUMERO FROM PEGA_NUMERO(Y.CODRE_ORIGEM) H) FROM RECTAB Y WHERE Y.CODRENUMERO = A.CODRE)");
    // The branches are tried in order, so '97' and '999' codes are caught before the general '9'
    // case; a '97' code has every 9 replaced by 1.
    caso = QStringLiteral("CASE WHEN A.CODRE LIKE '97%' THEN replace(A.CODRE, '9', '1')||%1 "
                          "WHEN A.CODRE LIKE '999%' THEN %2 "
                          "WHEN A.CODRE LIKE '9%' THEN %3 "
                          "ELSE %4 END")
               .arg(sufixo, codigo999, deducao, outro);
  }
  // The row found must be valid; from 2020 the row the matrix account is read from must
  // have one.
  const QString comMatriz = faixa == F2019 ? QString() : QStringLiteral(" AND D.CONTA_MATRIZ IS NOT NULL");
  // Only row D must carry a matrix account, so when F comes first the test moves to D's own join.
  j += QStringLiteral(" LEFT JOIN RECTAB ") + linha + QStringLiteral(" ON ") + linha + QStringLiteral(".CODRENUMERO = ") + caso +
       QStringLiteral(" AND ") + linha + QStringLiteral(".VALIDO = 'S'") + (porOrigem ? QString() : comMatriz) + u' ';
  if (porOrigem) j += QStringLiteral(" LEFT JOIN RECTAB D ON D.CODRE = F.CODRE_ORIGEM") + comMatriz + u' ';
  // The current band also joins RE, D's origin, which NR_DRE falls back to.
  if (faixa == Corrente) j += QStringLiteral(" LEFT JOIN RECTAB RE ON RE.CODRE = D.CODRE_ORIGEM ");
  return j;
}

// Any text other than 2018 to 2021, including earlier years, is the current band.
Faixa faixaDoAno(const QString& exercicio) {
  if (exercicio == u"2018") return F2018;
  if (exercicio == u"2019") return F2019;
  if (exercicio == u"2020" || exercicio == u"2021") return F2020e2021;
  return Corrente;
}

}  // namespace

QVariant TPCASP::CamposInformacaoMSC(int Tipo, const QString& Modo) {
  // Any other mode gives a null QVariant, and type 0 gives an empty string.
  if (Modo != u"S" && Modo != u"L" && Modo != u"G") return {};
  if (Tipo == 0) return QString();
  const Faixa faixa = faixaDoAno(FExercicio);
  for (const Informacao& i : kInformacoes) {
    // The first row whose type and band match is used; a type with no row for the band, such as 9
    // in 2018, gives a null QVariant.
    if (i.tipo != Tipo || std::find(i.faixas.begin(), i.faixas.end(), faixa) == i.faixas.end()) continue;
    if (Modo == u"S") return selecao(i.campos);
    if (Modo == u"G") return agrupamento(i.campos);
    switch (i.juncao) {
      case Juncao::Empresa: return QString::fromUtf16(JC);
      case Juncao::EmpresaFuncao: return QString::fromUtf16(JC) + QString::fromUtf16(JE);
      case Juncao::EmpresaCatecFuncao: return QString::fromUtf16(JC) + QString::fromUtf16(JD_CATEC) + QString::fromUtf16(JE);
      // The revenue join also depends on NivelCodigoReceita, F_UF_RECEITA and FEstado.
      case Juncao::NaturezaReceita: return juncaoNaturezaReceita(faixa, NivelCodigoReceita(), F_UF_RECEITA, FEstado);
    }
  }
  return {};
}

QVariant TPCASP::CamposInformacaoMSC2022(int Tipo, const QString& Modo) {
  // Years up to 2021 give a null QVariant here; they are served by CamposInformacaoMSC.
  if (ano() <= 2021) return {};
  for (const Informacao2022& i : kInformacoes2022) {
    if (i.tipo != Tipo) continue;
    if (Modo == u"A") {
      QStringList nomes;
      // Names are split on commas and trimmed, so "UG, BALCO" gives ["UG", "BALCO"].
      for (const QString& n : QString::fromUtf16(i.nomes).split(u',')) nomes << n.trimmed();
      return nomes;
    }
    if (Modo == u"S") return selecao(i.campos);
    if (Modo == u"G") return agrupamento(i.campos);
    // Only JC is joined, since the 2022 fields read function, subfunction and nature from the
    // posting itself; type 0 gives an empty string.
    if (Modo == u"L") return i.campos.empty() ? QString() : QString::fromUtf16(JC);
    // An unknown mode for a known type gives a null QVariant.
    return {};
  }
  return {};
}

}  // namespace murav::pcasp
