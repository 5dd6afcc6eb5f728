/*
 * Supplies state BA's current-account table to responde, through one exported function that passes
 * on the caller's class, mode and reader. Each row carries the span of fiscal years it covers, so
 * one class number can have several rows and the year picks among them. The shared column lists
 * below are reused by rows whose texts are identical, some of them under different class numbers
 * in the two periods.
 */
#include "conta_corrente_tabela.h"

// State BA: only "A" and "S", and a numbering of classes of its own up to 2015 and another
// from 2016 (class 1 is the resource source up to 2015, the financial-surplus indicator
// from 2016). From 2016 class 9 selects the journal's own ISF.
namespace murav::pcasp::cc {
namespace {

// Named spans for the two numbering periods, used by every row except the two class-8 rows of the
// early period.
constexpr Anos ate2015 = ateAno(2015);
constexpr Anos desde2016 = desdeAno(2016);

// Bank-account columns, used by class 2 in both periods.
constexpr const char16_t* kBanco = u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML";
// Used by classes 7 and 27 up to 2015 and by class 4 from 2016, so the same text moves to a new
// class number with the renumbering.
constexpr const char16_t* kDespesa =
    u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO";
// Used by classes 20 and 21 up to 2015. Class 19 has the same list with AD_PERIODO added.
constexpr const char16_t* kDocumento = u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT";
// Used by classes 22 to 24 up to 2015.
constexpr const char16_t* kConvenio = u"UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT";
// Used by class 5 in both periods and by classes 17 and 18 from 2016.
constexpr const char16_t* kReceitaFonte = u"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO";

// Class 8 splits its early period further: fiscal year 2013 or earlier takes the first row, and
// 2014 and 2015 take the second, which adds NUMEROATO and TIPOATO, so class 8 in 2014 selects 16
// columns against 14. Only the ISF rows (class 0 up to 2015, class 1 from 2016) have an "S" of
// their own, which selects the lowercase isf under the alias ISF. Every other row's "=A" reuses
// its "A" text. Class 99 has the same text in both periods.
const Linha kLinhas[] = {
    // fiscal year 2015 or earlier: class, {"A", "S"}
    {0, {u"UG, BALCO, ISF", u"UG, BALCO, isf AS ISF"}, ate2015},
    {1, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", u"=A"}, ate2015},
    {2, {kBanco, u"=A"}, ate2015},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}, ate2015},
    {4, {u"UG, BALCO, CODRE", u"=A"}, ate2015},
    {5, {kReceitaFonte, u"=A"}, ate2015},
    {6, {u"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, MES", u"=A"}, ate2015},
    {7, {kDespesa, u"=A"}, ate2015},
    {8, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML", u"=A"},
     ateAno(2013)},
    {8, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO", u"=A"},
     entreAnos(2014, 2015)},
    {19, {u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO", u"=A"}, ate2015},
    {20, {kDocumento, u"=A"}, ate2015},
    {21, {kDocumento, u"=A"}, ate2015},
    {22, {kConvenio, u"=A"}, ate2015},
    {23, {kConvenio, u"=A"}, ate2015},
    {24, {kConvenio, u"=A"}, ate2015},
    {25, {u"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT", u"=A"}, ate2015},
    {27, {kDespesa, u"=A"}, ate2015},
    {28, {u"UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", u"=A"}, ate2015},
    {29, {u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC", u"=A"}, ate2015},
    {30, {u"UG, BALCO, ORGAORECEBEDOR", u"=A"}, ate2015},
    {31, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", u"=A"}, ate2015},
    {32, {u"UG, BALCO, ORGAOCONCESSOR", u"=A"}, ate2015},
    {33, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES", u"=A"}, ate2015},
    {34, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, CODCONTRIBUICAO", u"=A"}, ate2015},
    {35, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML", u"=A"}, ate2015},
    {99, {u"UG, BALCO, FICHA_DES", u"=A"}, ate2015},

    // fiscal year 2016 or later
    {1, {u"UG, BALCO, ISF", u"UG, BALCO, isf AS ISF"}, desde2016},
    {2, {kBanco, u"=A"}, desde2016},
    {3, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO", u"=A"}, desde2016},
    {4, {kDespesa, u"=A"}, desde2016},
    {5, {kReceitaFonte, u"=A"}, desde2016},
    {6, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}, desde2016},
    {7, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}, desde2016},
    {8, {u"UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", u"=A"}, desde2016},
    {9, {u"UG, BALCO, FONGRUPO, ISF", u"=A"}, desde2016},
    {10, {u"UG, BALCO, FONGRUPO", u"=A"}, desde2016},
    {11, {u"UG, BALCO, FONGRUPO", u"=A"}, desde2016},
    {14, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", u"=A"}, desde2016},
    {17, {kReceitaFonte, u"=A"}, desde2016},
    {18, {kReceitaFonte, u"=A"}, desde2016},
    {99, {u"UG, BALCO, FICHA_DES", u"=A"}, desde2016},
};

// The year is converted on every question, whatever the class.
const Tabela kBA{{u"A", u"S"}, kLinhas, LeituraAno::Sempre};

}  // namespace

// Forwards its arguments unchanged to responde with kBA; the function itself does not choose among
// rows by year.
QVariant contaCorrenteBA(int classe, const QString& modo, Leitor& leitor) { return responde(kBA, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
