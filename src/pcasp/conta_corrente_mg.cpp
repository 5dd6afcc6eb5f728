/*
 * Supplies state MG's current-account table to responde through one exported function. Besides
 * plain column lists, the rows use names from kNomes. FFiltroFonte gets its text from the calling
 * reader through filtroFonte. E1 and E2 are fixed expressions, and E1 itself names FFiltroFonte.
 * Several classes have one row up to fiscal year 2020 and another from 2021, and classes 29 to 31
 * have rows only from 2021, so the reader's year takes part in choosing a row.
 */
#include "conta_corrente_tabela.h"

// State MG. Besides "A", "S" and "G" the court's layout asks for "TCES" and "TCEG": the
// same lists in the court's codes, where the journal's resource-source columns give way to
// one computed FONTERECURSO (the engine's resource-source expression) and, in classes 11
// and 30, the budget unit to the court's unit code. The rows change at fiscal year 2021.
namespace murav::pcasp::cc {
namespace {

// The two spans split the rows at 2021. Rows written without a span carry no year limit.
constexpr Anos ate2020 = ateAno(2020);
// From 2021, classes 17, 22 and 28 stop selecting CONTA in "S" though "A" still names it. Class
// 16's TCES also swaps FFiltroFonte AS FONTERECURSO for E1, which yields the source only where ISF
// is 'F'.
constexpr Anos desde2021 = desdeAno(2021);

// Adapts the reader's filtroFonte to the function form a Nome entry holds, so FFiltroFonte's text
// depends on the Leitor passed to each call rather than being fixed in the table.
QString filtroFonte(Leitor& l) { return l.filtroFonte(); }

// FFiltroFonte has no fixed text (nullptr) and is filled from the function, while E1 and E2 carry
// fixed texts. Worked E2 example: a document with ANO_DOC 2019, when the first CADCLI.MEXER is
// 2020, yields '2'||2019, that is '22019'. ANO_DOC 2020 or NULL yields '10000'.
const Nome kNomes[] = {
    {u"FFiltroFonte", nullptr, {}, filtroFonte},
    // The resource source only where the financial-surplus indicator is 'F'.
    {u"E1", uR"~("CASE   WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN " + FFiltroFonte + " " + "  ELSE NULL " + "END AS FONTERECURSO")~"},
    // '10000' for a document of the company's fiscal year (or without a year), else '2'
    // followed by the document's year.
    {u"E2", uR"~("CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR (CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' " + "ELSE '2'||CONDIA_TCE.ANO_DOC END AS  TIPORECURSO")~"},
};

// Classes 13, 19, 23 and 24 answer every mode after "A" with the "S" text. Class 0 has "-" for G,
// TCES and TCEG. In class 14, G lists VINGRUPO and VINCODIGO before FONCODIGO and leaves the
// CDACAO expression without its alias. From 2021, class 20 wraps CDACAO in NULLIF, so an empty
// code becomes NULL and then '0000'. In class 20, TCES ends with E2, while TCEG keeps ANO_DOC and
// an unaliased FFiltroFonte.
const Linha kLinhas[] = {
    // class, {"A", "S", "G", "TCES", "TCEG"}, years
    {0, {u"UG, BALCO, ISF", u"UG, BALCO, isf AS ISF", u"-", u"-", u"-"}},
    {11, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO", u"=A", u"=S",
          uR"~(UG, BALCO, CDCATEC, "TABUNIDADE.CODTCE", CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FFiltroFonte AS FONTERECURSO)~", u"=TCES-"}},
    {12, {u"UG, BALCO, CODRE, FONCODIGO, VINGRUPO, VINCODIGO", u"=A", u"=S",
          u"UG, BALCO, CODRE, FFiltroFonte AS FONTERECURSO", u"=TCES-"}},
    {13, {u"UG, BALCO, CDPROGRAMA, CDPROJATIV, CDACAO", u"=A", u"=S", u"=S", u"=S"}},
    {14, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO", FONCODIGO, VINGRUPO, VINCODIGO, NDOC, ANO_DOC)~",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(CONDIA_TCE.CDACAO, '0000')", VINGRUPO, VINCODIGO, FONCODIGO, NDOC, ANO_DOC)~",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(CONDIA_TCE.CDACAO, '0000') AS CDACAO", FFiltroFonte AS FONTERECURSO, NDOC, ANO_DOC)~",
          u"=TCES-"}},
    {15, {u"UG, BALCO, ISF", u"UG, BALCO, isf AS ISF, IE", u"=S-", u"=S", u"=S-"}},
    {16, {u"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO", u"UG, BALCO, isf AS ISF, VINGRUPO, VINCODIGO, FONCODIGO",
          u"UG, BALCO, isf, FONCODIGO, VINCODIGO, VINGRUPO", u"UG, BALCO, isf AS ISF, FFiltroFonte AS FONTERECURSO", u"=TCES-"}, ate2020},
    {16, {u"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO", u"UG, BALCO, isf AS ISF, VINGRUPO, VINCODIGO, FONCODIGO",
          u"UG, BALCO, isf, FONCODIGO, VINCODIGO, VINGRUPO", u"UG, BALCO, isf AS ISF, E1", u"=TCES-"}, desde2021},
    {17, {u"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", u"UG, BALCO, isf AS ISF, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", u"=S-",
          u"UG, BALCO, isf AS ISF, FFiltroFonte AS FONTERECURSO, CONTA", u"=TCES-"}, ate2020},
    {17, {u"UG, BALCO, ISF, FONCODIGO, VINGRUPO, VINCODIGO, CONTA", u"UG, BALCO, isf AS ISF, FONCODIGO, VINGRUPO, VINCODIGO", u"=S-",
          u"UG, BALCO, isf AS ISF, FFiltroFonte AS FONTERECURSO", u"=TCES-"}, desde2021},
    {18, {u"UG, BALCO, FONCODIGO, VINGRUPO, VINCODIGO", u"=A", u"=S", u"UG, BALCO, FFiltroFonte AS FONTERECURSO", u"=TCES-"}},
    {19, {u"UG, BALCO, FORN_IDENT, FORN_TIPO", u"UG, BALCO, FORN_IDENT", u"=S", u"=S", u"=S"}},
    {20, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC",
          u"=A", u"=S",
          u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FFiltroFonte AS FONTERECURSO, FORN_IDENT, FORN_TIPO, E2",
          u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FFiltroFonte, FORN_IDENT, FORN_TIPO, ANO_DOC"}, ate2020},
    {20, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000') AS CDACAO", FONCODIGO, VINGRUPO, VINCODIGO, FORN_IDENT, FORN_TIPO, ANO_DOC)~",
          u"=S-",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000') AS CDACAO", FFiltroFonte AS FONTERECURSO, FORN_IDENT, FORN_TIPO, E2)~",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, "COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000')", FFiltroFonte, FORN_IDENT, FORN_TIPO, ANO_DOC)~"}, desde2021},
    {21, {u"UG, BALCO, FONCODIGO, VINGRUPO, FORN_IDENT, FORN_TIPO", u"UG, BALCO, FORN_IDENT, FORN_TIPO, FONCODIGO, VINGRUPO", u"=S",
          u"UG, BALCO, FORN_IDENT, FORN_TIPO, FFiltroFonte AS FONTERECURSO", u"=TCES-"}},
    {22, {u"UG, BALCO, ISF, CONTA", u"UG, BALCO, isf AS ISF, CONTA", u"=S-", u"=S", u"=S-"}, ate2020},
    {22, {u"UG, BALCO, ISF, CONTA", u"UG, BALCO, isf AS ISF", u"=S-", u"=S", u"=S-"}, desde2021},
    {23, {u"UG, BALCO, CODRE", u"=A", u"=S", u"=S", u"=S"}},
    {24, {u"UG, BALCO, CODLO", u"=A", u"=S", u"=S", u"=S"}},
    {25, {u"UG, BALCO, CODRE, ISF", u"UG, BALCO, CODRE, isf AS ISF", u"=S-", u"=S", u"=S-"}},
    {26, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", u"UG, BALCO, FORN_TIPO, FORN_IDENT, isf AS ISF", u"=S-", u"=S", u"=S-"}},
    {27, {u"UG, BALCO, CODLO, FONCODIGO, VINGRUPO, ISF", u"UG, BALCO, CODLO, FONCODIGO, VINGRUPO, isf AS ISF", u"=S-",
          u"UG, BALCO, CODLO, FFiltroFonte AS FONTERECURSO, isf AS ISF", u"=TCES-"}},
    {28, {u"UG, BALCO, CONTA, FONCODIGO, VINGRUPO", u"=A", u"=S", u"UG, BALCO, CONTA, FFiltroFonte AS FONTERECURSO", u"=TCES-"}, ate2020},
    {28, {u"UG, BALCO, CONTA, FONCODIGO, VINGRUPO", u"UG, BALCO, FONCODIGO, VINGRUPO", u"=S", u"UG, BALCO, FFiltroFonte AS FONTERECURSO", u"=TCES-"}, desde2021},
    {29, {u"UG, BALCO, FONCODIGO, VINGRUPO, ISF", u"UG, BALCO, FONCODIGO, VINGRUPO, isf AS ISF", u"=S-",
          u"UG, BALCO, FFiltroFonte AS FONTERECURSO, isf AS ISF", u"=TCES-"}, desde2021},
    {30, {u"UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, TIPO_MOV",
          uR"~(UG, BALCO, CDCATEC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FONCODIGO, VINGRUPO, VINCODIGO, "CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS")~",
          u"=S-",
          uR"~(UG, BALCO, CDCATEC, "TABUNIDADE.CODTCE", CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDACAO, FFiltroFonte AS FONTERECURSO, "CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS")~",
          u"=TCES-"}, desde2021},
    {31, {u"UG, BALCO, CODRE, FONCODIGO, VINGRUPO, VINCODIGO, COMPFR_STN", u"=A", u"=S",
          u"UG, BALCO, CODRE, FFiltroFonte AS FONTERECURSO, COMPFR_STN", u"=TCES-"}, desde2021},
};

// The year is converted on every question, whatever the class.
const Tabela kMG{{u"A", u"S", u"G", u"TCES", u"TCEG"}, kLinhas, LeituraAno::Sempre, kNomes};

}  // namespace

// Forwards unchanged to responde with kMG. The reader passed here is the one filtroFonte consults
// for FFiltroFonte.
QVariant contaCorrenteMG(int classe, const QString& modo, Leitor& leitor) { return responde(kMG, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
