/*
 * Supplies the current-account tables of states AC and AM. Each table pairs a list of mode names
 * with rows keyed by class, and each row holds one column text per mode. The two exported
 * functions hand a class, a mode and a reader straight to responde with the matching table. A row
 * entry such as "=S" takes another mode's text from the same row, so the AC rows spell out only
 * "A". AM's table also carries kNomesAM, whose short names E1 to E3 stand in its select texts for
 * longer expressions, and it sets LeituraAno::PorClasse, which AC does not set.
 */
#include "conta_corrente_tabela.h"

// States AC and AM: the same answer in every fiscal year.
namespace murav::pcasp::cc {
namespace {

// AC: the grouping text is the select text itself; class 0 has no columns to select.
const Linha kLinhasAC[] = {
    // class, {"A", "S", "G"}
    {0, {u"UG, BALCO", u"", u""}},
    {1, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A", u"=S"}},
    {2, {u"UG, BALCO, CODRE", u"=A", u"=S"}},
    {3, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO", u"=A", u"=S"}},
    {4, {u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", u"=A", u"=S"}},
    {5, {u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO", u"=A", u"=S"}},
    {6, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", u"=A", u"=S"}},
    {7, {u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, FONGRUPO, FORN_IDENT, FORN_TIPO", u"=A", u"=S"}},
    {8, {u"UG, BALCO, CONTRATO, ANO_CONTRATO", u"=A", u"=S"}},
    {9, {u"UG, BALCO, CONTRATO, ANO_CONTRATO", u"=A", u"=S"}},
};

// The order of the mode names fixes which place in each row's braces belongs to which mode: first
// A, then S, then G. AC rows carry no year span, and each class from 0 to 9 appears once.
const Tabela kAC{{u"A", u"S", u"G"}, kLinhasAC};

// AM: the select lists leave out the account, and bring the supplier's and the revenue's
// names from the caller's joins (DESFOR, RECTAB, DF_CONTR for the contract's supplier,
// DF_CONC for the agreement's).
const Nome kNomesAM[] = {
    {u"E1", uR"~("COALESCE(CONDIA_TCE.CONTRATO, CONDIA_TCE.NUMCONTRATO) AS CONTRATO")~"},
    {u"E2", uR"~("COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT")~"},
    // Expense fichas 8000 to 8999 spend resources of earlier years.
    {u"E3", uR"~("CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO")~"},
};

// Shared by classes 10 and 11. The double-quoted item is a whole expression that takes the
// supplier's name from the caller's DESFOR join; the raw string keeps its quotes, and the other
// items are bare column names.
constexpr const char16_t* kFornecedorAM = uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME")~";
// Shared by classes 20, 21 and 23 to 25. Class 22 spells out its own text because its name falls
// back to DF_CONC.NOME.
constexpr const char16_t* kConvenioAM = uR"~(UG, ANO_CONV, NUMCONV, "DESFOR.NOME AS DESFOR_NOME")~";
// Shared by classes 26, 27 and 29. It differs from kFornecedorAM only in putting FORN_TIPO before
// FORN_IDENT, so the selected columns come out in that order.
constexpr const char16_t* kFornecedorPorTipoAM = uR"~(UG, FORN_TIPO, FORN_IDENT, "DESFOR.NOME AS DESFOR_NOME")~";

// One row per class from 0 to 33, in order. The "A" lists and the select lists differ in content,
// not just in order. For class 5, "A" is "CODRE" and "S" is "UG, CODRE", and "G", written "=S",
// takes "UG, CODRE" as well. Classes 13 and 14 select E1, class 13 also selects E2, and class 19
// selects E3; these are the names listed in kNomesAM.
const Linha kLinhasAM[] = {
    // class, {"A", "S", "G"}
    {0, {u"UG, BALCO, CODLO, ISF", u"UG, BALCO, CODLO, isf AS ISF", u"-"}},
    {1, {u"UG, CODLO, FONCODIGO", u"UG, FONCODIGO", u"=S"}},
    {2, {u"FONCODIGO, BANCO, AGENCIA, CONTA", u"UG, FONCODIGO, BANCO, AGENCIA, CONTA", u"=S"}},
    {3, {u"BANCO, AGENCIA, CONTA", u"UG, BANCO, AGENCIA, CONTA", u"=S"}},
    {4, {u"CODLO, CDCATEC", u"UG, CDCATEC", u"=S"}},
    {5, {u"CODRE", u"UG, CODRE", u"=S"}},
    {6, {u"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF", uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME", CODIF)~", u"=S-"}},
    {7, {u"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, NUMLIC, LICIT",
         uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME", LICIT, NUMLIC, ANO_DOC, NDOC, CODIF)~", u"=S-"}},
    {8, {u"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML", uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME", CODIF, DATA_XML)~", u"=S-"}},
    {9, {u"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, DATA_XML", uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME", DATA_XML)~", u"=S-"}},
    {10, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", kFornecedorAM, u"=S-"}},
    {11, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", kFornecedorAM, u"=S-"}},
    {12, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC",
          uR"~(UG, FORN_IDENT, FORN_TIPO, "DESFOR.NOME AS DESFOR_NOME", ANO_DOC, NDOC, CODIF, CODLO)~", u"=S-"}},
    // The contract's number, supplier and name fall back to the contract's own rows.
    {13, {u"UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, CODIF",
          uR"~(UG, E1, ANO_CONTRATO, CONTRATO_ADIT, CONTRATO_ADIT_ANO, E2, "COALESCE(CONDIA_TCE.FORN_TIPO, DF_CONTR.CODTIP) AS FORN_TIPO", "COALESCE(DESFOR.NOME, DF_CONTR.NOME) AS DESFOR_NOME")~",
          u"=S-"}},
    {14, {u"UG, BALCO, CONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO",
          u"UG, E1, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", u"=S-"}},
    {15, {u"UG, BALCO, CODRE", uR"~(UG, CODRE, "RECTAB.NOMRE AS RECTAB_NOME")~", u"=S-"}},
    {16, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", uR"~(UG, FORN_TIPO, FORN_IDENT, "DESFOR.NOME AS DESFOR_NOME", CODIF)~", u"=S-"}},
    {17, {u"UG, BALCO, CODLO, FORN_TIPO, FORN_IDENT, CODIF, FONCODIGO", u"UG, FORN_IDENT, CODIF, FONCODIGO", u"=S"}},
    {18, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODIF", u"UG, FORN_IDENT, CODIF", u"=S"}},
    {19, {u"UG, BALCO, CODLO, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, ANO_DOC, NDOC",
          uR"~(UG, FONCODIGO, CDFUNCAO, CDSUBFUNCAO, "SUBSTRING(CONDIA_TCE.CDCATEC FROM 3 FOR 1) AS CATEC_GRUPO", ANO_DOC, NDOC, E3)~", u"=S-"}},
    {20, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", kConvenioAM, u"=S-"}},
    {21, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", kConvenioAM, u"=S-"}},
    {22, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT",
          uR"~(UG, ANO_CONV, NUMCONV, "COALESCE(DESFOR.NOME, DF_CONC.NOME) AS DESFOR_NOME")~", u"=S-"}},
    {23, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", kConvenioAM, u"=S-"}},
    {24, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", kConvenioAM, u"=S-"}},
    {25, {u"UG, BALCO, ANO_CONV, NUMCONV, FORN_TIPO, FORN_IDENT", kConvenioAM, u"=S-"}},
    {26, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", kFornecedorPorTipoAM, u"=S-"}},
    {27, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", kFornecedorPorTipoAM, u"=S-"}},
    {28, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, CODLO, NDOC", uR"~(UG, "DESFOR.NOME AS DESFOR_NOME", ANO_DOC, NDOC)~", u"=S-"}},
    {29, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", kFornecedorPorTipoAM, u"=S-"}},
    {30, {u"UG, BALCO, CODRE", uR"~(UG, CODRE, "RECTAB.NOMRE AS RECTAB_NOME")~", u"=S-"}},
    {31, {u"UG, BALCO, CODRE", uR"~(UG, "RECTAB.NOMRE AS RECTAB_NOME")~", u"=S-"}},
    {32, {u"UG, BALCO, CODRE", uR"~(UG, "RECTAB.NOMRE AS RECTAB_NOME")~", u"=S-"}},
    {33, {u"UG, BALCO, CODLO, CDPROGRAMA, CDPROJATIV, CDACAO", u"UG, CDPROGRAMA, CDPROJATIV, CDACAO", u"=S"}},
};

// Unlike kAC, this table names its year-reading rule and passes kNomesAM, the list where E1 to E3
// in kLinhasAM are defined.
const Tabela kAM{{u"A", u"S", u"G"}, kLinhasAM, LeituraAno::PorClasse, kNomesAM};

}  // namespace

// Neither function checks the class, the mode or the year. Each forwards its arguments unchanged
// to responde with its own table and returns whatever that call yields.
QVariant contaCorrenteAC(int classe, const QString& modo, Leitor& leitor) { return responde(kAC, classe, modo, leitor); }
QVariant contaCorrenteAM(int classe, const QString& modo, Leitor& leitor) { return responde(kAM, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
