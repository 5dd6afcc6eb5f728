/*
 * Holds the answer tables for states PI, PR, RR and SE, in the same row shape as the other states.
 * Each row has a class number, the names list "A", the select list "S" and the grouping "G", and
 * the last two are often written by reference ("=A", "=A*", "=S", "=S-") or as "-". PI and SE both
 * take kTipoDeConta as their CONTA_TIPO* name. PI and RR split some classes by fiscal year, while
 * SE and PR do not, and PR has no names, substitutions or typed-year entries at all. Each exported
 * function passes its state's table, with the class, mode and reader, to responde.
 */
#include "conta_corrente_tabela.h"

// States PI, PR, RR and SE: "G" is a grouping list, as a rule the select items without
// their aliases.
namespace murav::pcasp::cc {
namespace {

// The account type is '0' for the entity's own cash account (chart accounts 111110100...).
constexpr const char16_t* kTipoDeConta =
    uR"~("CASE   WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0'   ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO")~";

// ---- PI ---------------------------------------------------------------------------------
const Nome kNomesPI[] = {
    {u"FONGRUPO*", uR"~("CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO")~"},
    {u"CONTA_TIPO*", kTipoDeConta},
};
// Maps FONGRUPO to the FONGRUPO* name above. Through that name a NULL resource group comes out as
// 0 via COALESCE, and the CAST makes the column an INTEGER, so text '2' gives 2.
const Substituicao kSubstituicoesPI[] = {{u"FONGRUPO", u"FONGRUPO*"}};
// Class 20 is the typed-year entry. Its rows split at 2021/2022, and from 2022 it adds
// TIPO_RECURSO and FORN_IDENT and writes G out in full rather than as "=S-".
const AnoTipado kTipadosPI[] = {{20}};

// The names of classes 11 and 14, and of class 15 up to 2015. Their select lists differ, so each
// of those rows spells "S" out.
constexpr const char16_t* kLiquidacaoPI = u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ";
// The names of classes 5 and 6, whose rows are identical. FONINDUSO sits before BALCO, as in
// classes 1, 2 and 4.
constexpr const char16_t* kReceitaPI = u"UG, FONINDUSO, BALCO, CODRE, FONRO, FONGRUPO";

// Many PI select lists add IE, CONTA, NDOC_TIPO or GRUPO that "A" does not name, or leave out
// ANO_DOC or FORN_TIPO that "A" names, so those rows write "S" in full instead of "=A". Classes 15
// and 16 split at 2015/2016 and class 20 at 2021/2022; every other class has one row.
const Linha kLinhasPI[] = {
    // class, {"A", "S", "G"}, years
    {0, {u"UG, BALCO", u"=A", u"-"}},
    {1, {u"UG, FONINDUSO, BALCO, FONRO, FONGRUPO, ISF", u"UG, FONINDUSO, BALCO, FONRO, FONGRUPO*, isf AS ISF, IE", u"=S-"}},
    {2, {u"UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF, FONRO, FONGRUPO, TIPO_MOV",
         u"UG, FONINDUSO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA, CONTA_TIPO*, isf AS ISF, FONRO, FONGRUPO*, TIPO_MOV, IE",
         u"=S-"}},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", u"UG, BALCO, FORN_IDENT, isf AS ISF", u"=S-"}},
    {4, {u"UG, FONINDUSO, IE, BALCO, CODRE, FONRO, FONGRUPO, ISF", u"=A*", u"=S-"}},
    {5, {kReceitaPI, u"=A*", u"=S-"}},
    {6, {kReceitaPI, u"=A*", u"=S-"}},
    // The resource group plain, without the cast.
    {7, {u"UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO, FONGRUPO, FONINDUSO", u"=A", u"=S"}},
    {8, {u"UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, UO, FONINDUSO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO, FONGRUPO, DECRETO_TIPOALT",
         u"=A*", u"=S-"}},
    {9, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC", u"UG, BALCO, CODLO, UO, NDOC", u"=S"}},
    {10, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOCA, TIPO_MOV", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, NDOCA, TIPO_MOV", u"=S"}},
    {11, {kLiquidacaoPI, u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ, GRUPO", u"=S"}},
    {12, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONRO, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA, FONINDUSO",
          u"UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONRO, FONGRUPO*, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, FORN_IDENT, NUMLIQ, CONTA, FONINDUSO, GRUPO",
          u"=S-"}},
    {13, {u"UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, NUMLIQ", u"UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", u"=S"}},
    {14, {kLiquidacaoPI, u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", u"=S"}},
    {15, {kLiquidacaoPI, u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", u"=S"}, ateAno(2015)},
    {15, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NDOC_TIPO, NUMLIQ", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO, NUMLIQ", u"=S"},
     desdeAno(2016)},
    {16, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ", u"=A", u"=S-"},
     ateAno(2015)},
    {16, {u"UG, BALCO, CODLO, UO, NDOC, NDOC_TIPO, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONRO, FONGRUPO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA, FONINDUSO",
          u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, NUMLIQ, FONRO, FONGRUPO, ATO_DATA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO, FORN_IDENT, CONTA, FONINDUSO",
          u"=S-"},
     desdeAno(2016)},
    {17, {u"UG, BALCO, CODLO, UO, DATA_XML, DATAE, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT", u"UG, BALCO, CODLO, UO, DATA_XML, DATAE, NDOC, FORN_IDENT", u"=S"}},
    {18, {u"UG, BALCO, ORGAORECEBEDOR", u"=A", u"=S"}},
    {19, {u"UG, BALCO, ORGAOCONCESSOR", u"=A", u"=S"}},
    // ANO_DOC is selected twice.
    {20, {u"UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ", u"UG, BALCO, isf AS ISF, NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, IE", u"=S-"},
     ateAno(2021)},
    {20, {u"UG, BALCO, ISF, ANO_DOC, DATA_XML, NUMLIQ, TIPO_RECURSO, FORN_IDENT",
          u"UG, BALCO, isf AS ISF, NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, FORN_IDENT, IE, TIPO_RECURSO",
          u"UG, BALCO, isf, NDOC, ANO_DOC, CODLO, ANO_DOC, DATA_XML, NUMLIQ, IE, FORN_IDENT, TIPO_RECURSO"},
     desdeAno(2022)},
    {21, {u"UG, BALCO, ISF", u"=A*", u"=S-"}},
};

// PI passes all six parts, with PorClasse as SE does; RR passes PorModo.
const Tabela kPI{{u"A", u"S", u"G"}, kLinhasPI, LeituraAno::PorClasse, kNomesPI, kSubstituicoesPI, kTipadosPI};

// ---- PR ---------------------------------------------------------------------------------
const Linha kLinhasPR[] = {
    // class, {"A", "S", "G"}
    {0, {u"UG, BALCO, ISF", u"UG, BALCO, VINGRUPO, VINCODIGO, isf AS ISF", u"=S-"}},
    {2, {u"UG, BALCO, BANCO, AGENCIA, CONTA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO", u"=A", u"-"}},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, VINGRUPO, VINCODIGO, ISF", u"=A*", u"=S-"}},
    {9, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT",
         u"=A", u"-"}},
    {14, {u"UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC", u"=A", u"-"}},
    {15, {u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", u"=A", u"-"}},
};

// PR passes only modes and rows, so it has no named expressions, substitutions, typed-year entries
// or year bands. Only classes 0, 2, 3, 9, 14 and 15 have rows. Class 0's "S" adds VINGRUPO and
// VINCODIGO, which its "A" does not name.
const Tabela kPR{{u"A", u"S", u"G"}, kLinhasPR};

// ---- RR ---------------------------------------------------------------------------------
// Up to 2018 the resource group is the court's code of the caller's FONGRUPO row, else
// that row's own group, else 0; from 2019 the journal's resource columns.
const Nome kNomesRR[] = {
    {u"FONGRUPO*", uR"~("CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS FONGRUPO")~"},
};

// The split shared by every RR class that changes by year, at the same point as the FONGRUPO*
// name. Up to 2018 rows select FONGRUPO*; from 2019 they use plain FONINDUSO, FONGRUPO, FONCODIGO
// and FONRO.
constexpr Anos ate2018 = ateAno(2018);
constexpr Anos desde2019 = desdeAno(2019);
// The names of classes 5 and 6 up to 2018. Their "S" swaps in FONGRUPO* and drops nothing else.
constexpr const char16_t* kReceitaAte2018RR = u"UG, BALCO, CODRE, FONGRUPO";
// From 2019 classes 5 and 6 select these seven columns as named and group by the same list.
constexpr const char16_t* kReceitaDesde2019RR = u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// Shared by classes 20 and 21, whose "S" and "G" are both derived.
constexpr const char16_t* kIsfRR = u"UG, BALCO, ISF";

// Classes 1, 4, 5, 6, 7, 8 and 12 each have two rows split at ate2018/desde2019. Class 15 spells
// out "G" with FONGRUPO, FONCODIGO and FONINDUSO in a different order from its "A". Class 17, like
// class 10, names ANO_DOC twice. FONGRUPO* example: FONGRUPOTCE '' and FONGRUPO '3' give NULL from
// the first NULLIF, then '3', cast to 3; if both are empty the result is 0.
const Linha kLinhasRR[] = {
    // class, {"A", "S", "G"}, years
    {0, {u"UG, BALCO", u"=A", u"-"}},
    {1, {u"UG, BALCO, FONGRUPO, ISF", u"UG, BALCO, FONGRUPO*, isf AS ISF", u"=S-"}, ate2018},
    {1, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF", u"=A*", u"=S-"}, desde2019},
    // "A" puts the resource columns before BALCO; the select list has BALCO second.
    {2, {u"UG, FONINDUSO, FONGRUPO, FONCODIGO, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF",
         u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, isf AS ISF", u"=S-"}},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", u"UG, BALCO, FORN_IDENT, isf AS ISF", u"=S-"}},
    {4, {u"UG, BALCO, CODRE, FONGRUPO, ISF", u"UG, BALCO, CODRE, FONGRUPO*, isf AS ISF", u"=S-"}, ate2018},
    {4, {u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ISF", u"=A*", u"=S-"}, desde2019},
    {5, {kReceitaAte2018RR, u"UG, BALCO, CODRE, FONGRUPO*", u"=S-"}, ate2018},
    {5, {kReceitaDesde2019RR, u"=A", u"=S"}, desde2019},
    {6, {kReceitaAte2018RR, u"UG, BALCO, CODRE, FONGRUPO*", u"=S-"}, ate2018},
    {6, {kReceitaDesde2019RR, u"=A", u"=S"}, desde2019},
    {7, {u"UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO",
         u"UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*", u"=S-"}, ate2018},
    {7, {u"UG, BALCO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", u"=A", u"=S"},
     desde2019},
    {8, {u"UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, DECRETO_TIPOALT",
         u"UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO*, DECRETO_TIPOALT", u"=S-"}, ate2018},
    {8, {u"UG, BALCO, NUMEROATO, CDCATEC, CODLO, UO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT",
         u"=A", u"=S"}, desde2019},
    {9, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC", u"UG, BALCO, CODLO, UO, NDOC", u"=S"}},
    // ANO_DOC is named twice.
    {10, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, ANO_DOC", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC", u"=S"}},
    {11, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, NUMLIQ", u"=S"}},
    {12, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO",
          u"UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONGRUPO*, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO",
          u"=S-"}, ate2018},
    {12, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT",
          u"UG, BALCO, CODLO, UO, NDOC, ORDPGSEQ, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, DATA_XML, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, NUMLIQ, FORN_IDENT",
          u"=S"}, desde2019},
    // The last name carries the table's prefix.
    {13, {u"UG, BALCO, CODLO, UO, DTREF, ANO_DOC, NDOC, CONDIA_TCE.NDOC_TIPO", u"UG, BALCO, CODLO, UO, DTREF, NDOC, ANO_DOC, NDOC_TIPO", u"=S"}},
    {14, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, TPEM_NDOC", u"=S"}},
    {15, {u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO",
          u"=A",
          u"UG, BALCO, CODLO, UO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, DVAGENCIA, FORN_IDENT, FONGRUPO, FONCODIGO, FONINDUSO, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, NDOC_TIPO"}},
    {16, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, NUMLIQ, NDOC_TIPO", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, ANO_DOC, NUMLIQ, NDOC_TIPO", u"=S"}},
    {17, {u"UG, BALCO, CODLO, UO, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, ANO_DOC", u"UG, BALCO, CODLO, UO, DATA_XML, NDOC, FORN_IDENT, ANO_DOC", u"=S"}},
    {18, {u"UG, BALCO, ORGAORECEBEDOR", u"=A", u"=S"}},
    {19, {u"UG, BALCO, ORGAOCONCESSOR", u"=A", u"=S"}},
    {20, {kIsfRR, u"=A*", u"=S-"}},
    {21, {kIsfRR, u"=A*", u"=S-"}},
};

// RR passes modes, rows, PorModo and kNomesRR, but no substitutions or typed-year entries.
const Tabela kRR{{u"A", u"S", u"G"}, kLinhasRR, LeituraAno::PorModo, kNomesRR};

// ---- SE ---------------------------------------------------------------------------------
const Nome kNomesSE[] = {{u"CONTA_TIPO*", kTipoDeConta}};
// The names of classes 5 and 6, identical rows with "=A" and "=S".
constexpr const char16_t* kReceitaSE = u"UG, BALCO, CODRE, FONRO";

// SE has no year bands. Classes 1 and 2 select IE, and class 2 also CONTA, none of which their "A"
// names; classes 4 and 8 name IE directly. Classes 10 to 12, 15 and 16 carry PKEMP.
const Linha kLinhasSE[] = {
    // class, {"A", "S", "G"}
    {0, {u"UG, BALCO", u"=A", u"-"}},
    {1, {u"UG, BALCO, FONRO, ISF", u"UG, BALCO, FONRO, isf AS ISF, IE", u"=S-"}},
    {2, {u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ISF",
         u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA, CONTA_TIPO*, isf AS ISF, IE", u"=S-"}},
    {3, {u"UG, BALCO, FORN_IDENT, ISF", u"=A*", u"=S-"}},
    {4, {u"UG, IE, BALCO, CODRE, FONRO, ISF", u"=A*", u"=S-"}},
    {5, {kReceitaSE, u"=A", u"=S"}},
    {6, {kReceitaSE, u"=A", u"=S"}},
    {7, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONRO", u"=A", u"=S"}},
    {8, {u"UG, IE, BALCO, NUMEROATO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, DECRETO_TIPOALT, FONRO", u"=A", u"=S"}},
    {9, {u"UG, BALCO, CODLO, NDOC", u"=A", u"=S"}},
    {10, {u"UG, BALCO, CODLO, DATA_XML, NDOC, PKEMP", u"=A", u"=S"}},
    {11, {u"UG, BALCO, CODLO, DATA_XML, NDOC, PKEMP, NUMLIQ", u"=A", u"=S"}},
    {12, {u"UG, BALCO, CODLO, NDOC, ORDPGSEQ, DATA_XML, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, CONTA, FONRO, PKEMP, CDCATEC", u"=A", u"=S"}},
    // Classes 13 to 16 select the document type, which "A" does not name.
    {13, {u"UG, BALCO, CODLO, DTREF, NDOC, ANO_DOC", u"UG, BALCO, CODLO, DTREF, NDOC, ANO_DOC, NDOC_TIPO", u"=S"}},
    {14, {u"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC", u"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC, NDOC_TIPO", u"=S"}},
    {15, {u"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC, PKEMP, NUMLIQ", u"UG, BALCO, CODLO, DATA_XML, NDOC, ANO_DOC, PKEMP, NUMLIQ, NDOC_TIPO", u"=S"}},
    {16, {u"UG, BALCO, CODLO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA, PKEMP, CDCATEC",
          u"UG, BALCO, CODLO, NDOC, ANO_DOC, DATA_XML, BANCO, AGENCIA, CONTA_XML, DVCONTA_XML, CONTA_TIPO, ORDPGSEQ, CONTA, NDOC_TIPO, PKEMP, CDCATEC", u"=S"}},
    {17, {u"UG, BALCO, CODLO, DATAE, NDOC, FORN_IDENT", u"=A", u"=S"}},
    {18, {u"UG, BALCO, ORGAORECEBEDOR", u"=A", u"=S"}},
    {19, {u"UG, BALCO, ORGAOCONCESSOR", u"=A", u"=S"}},
    {20, {u"UG, BALCO, CODLO, ISF, NDOC", u"=A*", u"=S-"}},
    {21, {u"UG, BALCO, ISF", u"=A*", u"=S-"}},
};

// SE passes PorClasse and kNomesSE but no substitutions. Class 2's "S" is the only SE list that
// writes CONTA_TIPO*.
const Tabela kSE{{u"A", u"S", u"G"}, kLinhasSE, LeituraAno::PorClasse, kNomesSE};

}  // namespace

// PI entry point; like the three below, it only forwards to responde with this file's table for
// that state.
QVariant contaCorrentePI(int classe, const QString& modo, Leitor& leitor) { return responde(kPI, classe, modo, leitor); }
QVariant contaCorrentePR(int classe, const QString& modo, Leitor& leitor) { return responde(kPR, classe, modo, leitor); }
QVariant contaCorrenteRR(int classe, const QString& modo, Leitor& leitor) { return responde(kRR, classe, modo, leitor); }
QVariant contaCorrenteSE(int classe, const QString& modo, Leitor& leitor) { return responde(kSE, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
