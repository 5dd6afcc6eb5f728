/*
 * Builds, for states PB and PE, per-class answers from constant tables. Each Linha gives a class
 * number, the names list "A", the select list "S" (written out, or as "=A" or "=A*") and the SQL
 * text "G", and some carry an Anos band of fiscal years. Each Nome is a reusable named expression,
 * and where it has a band it is chosen by year. The two Tabela objects bundle these arrays with
 * the mode order and the year-reading rule, and the two exported functions hand a table, class,
 * mode and reader to responde. Every array is a file-local const, so nothing here changes at run
 * time.
 */
#include "conta_corrente_tabela.h"

// States PB and PE: "G" is one expression that runs the class's attributes together into a
// single current-account code (without UG and BALCO, except PE's class 0).
namespace murav::pcasp::cc {
namespace {

// ---- PB ---------------------------------------------------------------------------------
const Nome kNomesPB[] = {
    // The revenue code: a deduction (95...) takes its deduction row's code; any other the
    // revenue ficha's court code, or the journal's code cut to 8 characters; then the
    // resource's court code, twice.
    {u"G1", uR"~("case  when CONDIA_TCE.CODRE like '95%' then (select first 1                                        left(replace(D.CODRE, '.', ''), 8)                                         from RECORC_DEDUCOES D                                         where D.COD_TCE = CONDIA_TCE.CODRE)  else coalesce((select first 1 RECDIS.COD_TCE                 from RECDIS                 inner join RECTAB on RECDIS.CODRE = RECTAB.CODRE                 where RECTAB.CODRENUMERO = CONDIA_TCE.CODRE), (replace(left(CONDIA_TCE.CODRE, 8), '.', ''))) end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE")~"},
    // Bank, agency and account padded, a digit for the kind of bank account, and the
    // financial-surplus indicator.
    {u"G2", uR"~("DESCON.BANCO||RIGHT('000000'||replace(DESCON.AGENCIA, '-', ''),6)||RIGHT('0000000000000'||replace(CONDIA_TCE.CONTA, '-', ''),13)||CASE DESCON_DETALHE.BALCO_TCE WHEN '111115000' THEN 2 WHEN '111115001' THEN 3 WHEN '111115002' THEN 4 WHEN '111115003' THEN 5 WHEN '111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END|| COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")~"},
    // Budget unit, function, subfunction, programme, project or activity, classification.
    {u"G3", uR"~("REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||CONDIA_TCE.CDCATEC,'.','') ")~"},
    {u"G4", uR"~("REPLACE(COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('00'||CONDIA_TCE.CDFUNCAO,2)||RIGHT('000'||CONDIA_TCE.CDSUBFUNCAO,3)||RIGHT('0000'||CONDIA_TCE.CDPROGRAMA,4)||RIGHT('0000'||CONDIA_TCE.CDPROJATIV,4)||LEFT(CONDIA_TCE.CDCATEC,9),'.','')||VINCODIGO.VINCODIGO_TCE")~"},
    {u"G5", uR"~("COALESCE(RIGHT('00000000000000'||CONDIA_TCE.FORN_IDENT,14), '00000000000000')||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")~"},
    {u"G6", uR"~("CONDIA_TCE.ANO_DOC||COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)||RIGHT('0000000'||CONDIA_TCE.NUMLIQ,7)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")~"},
};

// kReceitaPB and kDespesaPB name VINCODIGO_TCE bare. This entry maps it to the VINCODIGO table's
// column, the same one that G1, G4 and class 3's G up to 2021 read, rather than to a CONDIA_TCE
// column.
const Substituicao kSubstituicoesPB[] = {
    {u"VINCODIGO_TCE", uR"~("VINCODIGO.VINCODIGO_TCE")~"},
};

// The year is read only by the modes whose answer changes with it; these with the typed
// conversion message.
const AnoTipado kTipadosPB[] = {{3, u"G"}, {4, u"A, S"}};

// Shared by class 4 up to 2021, across both the raw-code band and the G1 band. From 2022 class 4
// names FONCODIGO instead, yet G1 still ends with VINCODIGO.VINCODIGO_TCE twice.
constexpr const char16_t* kReceitaPB = u"UG, BALCO, CODRE, VINCODIGO_TCE";
// Class 5's names in both bands. Up to 2016, G pads CONTA to 13 characters without removing '-'.
// From 2017 it uses G2. Example for G2: AGENCIA '1234-5' becomes '12345' and then '012345'. CONTA
// '998877-1' becomes '0000009988771'. BALCO_TCE '111115001' adds '3', and any unlisted value adds
// '1'.
constexpr const char16_t* kContaPB = u"UG, BALCO, CONTA, ISF";
constexpr const char16_t* kDespesaPB = u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, VINCODIGO_TCE";

// Class 3 splits at 2021/2022, class 4 into up to 2016, 2017 to 2021 and from 2022, and classes 5
// and 6 at 2016/2017. A G of "G1" to "G6" refers to kNomesPB, and the others are literal SQL;
// class 0's G is only the quoted text 'Sem conta corrente'. Class 9 pads CODLO on the left with
// RIGHT, while classes 2 and 8 (through G6) pad on the right with LEFT: CODLO '201' gives '00201'
// in class 9 but '20100' in class 2.
const Linha kLinhasPB[] = {
    // class, {"A", "S", "G"}, years
    {0, {u"UG, BALCO", u"=A", uR"~("'Sem conta corrente'")~"}},
    {1, {u"UG, BALCO, ISF", u"=A*", uR"~("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")~"}},
    // ANO_DOC is named but not selected.
    {2, {u"UG, BALCO, CODLO, NDOC, ANO_DOC", u"UG, BALCO, CODLO, NDOC",
         uR"~("COALESCE(LEFT(CONDIA_TCE.CODLO||'00000',5),'XXXXX')||RIGHT('0000000'||CONDIA_TCE.NDOC,7)")~"}},
    {3, {u"UG, BALCO, VINGRUPO, VINCODIGO", u"=A", uR"~("COALESCE(VINCODIGO.VINCODIGO_TCE, '00')")~"}, ateAno(2021)},
    {3, {u"UG, BALCO, VINGRUPO, VINCODIGO", u"=A", uR"~("CONDIA_TCE.FONCODIGO")~"}, desdeAno(2022)},
    {4, {kReceitaPB, u"=A*", uR"~("REPLACE(CONDIA_TCE.CODRE,'.','') ")~"}, ateAno(2016)},
    {4, {kReceitaPB, u"=A*", u"G1"}, entreAnos(2017, 2021)},
    {4, {u"UG, BALCO, CODRE, FONCODIGO", u"=A", u"G1"}, desdeAno(2022)},
    {5, {kContaPB, u"=A*", uR"~("RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) ")~"},
     ateAno(2016)},
    {5, {kContaPB, u"=A*", u"G2"}, desdeAno(2017)},
    {6, {kDespesaPB, u"=A*", u"G3"}, ateAno(2016)},
    {6, {kDespesaPB, u"=A*", u"G4"}, desdeAno(2017)},
    {7, {u"UG, BALCO, FORN_IDENT, ISF", u"=A*", u"G5"}},
    // ANO_DOC is selected but not named.
    {8, {u"UG, BALCO, CODLO, NDOC, NUMLIQ, ISF", u"UG, BALCO, CODLO, ANO_DOC, NDOC, NUMLIQ, isf AS ISF", u"G6"}},
    {9, {u"UG, BALCO, CODLO, NDOC, ANO_DOC", u"=A",
         uR"~("COALESCE(RIGHT('00000'||CONDIA_TCE.CODLO,5),'XXXXX')||CONDIA_TCE.NDOC||CONDIA_TCE.ANO_DOC ")~"}},
    {10, {u"UG, BALCO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", u"=A",
          uR"~("CONDIA_TCE.EXERC_COMPET||CONDIA_TCE.CDPROGRAMA||CONDIA_TCE.CDPROJATIV ")~"}},
};

// PB passes all six parts. kPE below passes only the first four, so PE has no substitutions or
// typed-year entries.
const Tabela kPB{{u"A", u"S", u"G"}, kLinhasPB, LeituraAno::PorModo, kNomesPB, kSubstituicoesPB, kTipadosPB};

// ---- PE ---------------------------------------------------------------------------------
const Nome kNomesPE[] = {
    // The resource source, by fiscal year.
    {u"F", uR"~("VINCODIGO.VINCODIGO_TCE")~", ateAno(2014)},
    {u"F", uR"~("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)")~", entreAnos(2015, 2020)},
    {u"F", uR"~("(CONDIA_TCE.FONRO)")~", desdeAno(2021)},
    // The financial-surplus code: '1' financial, '2' permanent, '99' anything else.
    {u"K", uR"~("CASE   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1'   WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END")~"},
};

constexpr const char16_t* kFuncaoPE =
    uR"~("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||" + F + "),'.','') ")~";
// Class 3 from 2018. Example: CODRE '1.1.1.2.01.1' is cut to '1.1.1.2.', gets '000' to make 11
// characters, and after REPLACE gives '1112000' followed by F. Up to 2017 the whole CODRE is
// padded instead, so a 10-character code loses its first 2 characters to RIGHT(...,11).
constexpr const char16_t* kReceita8PE =
    uR"~("REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||" + F + "), '.', '')")~";
// The kFuncaoPE pieces with the document year in front; class 4 in both bands.
constexpr const char16_t* kDocumentoPE =
    uR"~("REPLACE((CONDIA_TCE.ANO_DOC||CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||" + F + "),'.','') ")~";
// The same pieces with the document year last; class 5. Year 2023 after F '1500' ends the code
// with '15002023'.
constexpr const char16_t* kFuncaoAnoPE =
    uR"~("REPLACE((CONDIA_TCE.CDFUNCAO||CONDIA_TCE.CDSUBFUNCAO||SUBSTRING(CONDIA_TCE.CDCATEC from 1 for 9)||" + F + "||CONDIA_TCE.ANO_DOC),'.','') ")~";
// Up to 2020 classes 4 and 5 name the source as VINGRUPO and VINCODIGO, although up to 2014 F
// reads VINCODIGO.VINCODIGO_TCE instead.
constexpr const char16_t* kDocumentoAte2020PE = u"UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO";
// From 2021 the source is FONRO, the same column F reads in that band.
constexpr const char16_t* kDocumentoDesde2021PE = u"UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONRO";
// Class 3's names in its three bands up to 2020; from 2021 FONRO replaces VINGRUPO and VINCODIGO.
constexpr const char16_t* kReceitaPE = u"UG, BALCO, CODRE, VINGRUPO, VINCODIGO";

// Classes 0 and 6 splice K into the code, class 1's G is K alone, and class 7's G is F followed by
// a space. Class 0 example: UG '001', BALCO '111110000' and ISF 'F' give '001111110000' followed
// by '1'. Class 6 example: BANCO '1' gives '001', AGENCIA '123' gives '00123' and CONTA_XML '4567'
// gives '00000004567'. The two class-3 rows up to 2017 differ only by a space after '||'. They
// split at 2014/2015, where F changes.
const Linha kLinhasPE[] = {
    // class, {"A", "S", "G"}, years
    {0, {u"UG, BALCO, ISF", u"=A*", uR"~("CONDIA_TCE.UG||CONDIA_TCE.BALCO||" + K + "  AS ISF ")~"}},
    {1, {u"UG, BALCO, ISF", u"=A*", u"K"}},
    {2, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, VINGRUPO, VINCODIGO", u"=A", kFuncaoPE}, ateAno(2020)},
    {2, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONRO", u"=A", kFuncaoPE}, desdeAno(2021)},
    {3, {kReceitaPE, u"=A", uR"~("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| " + F + "), '.', '')")~"}, ateAno(2014)},
    {3, {kReceitaPE, u"=A", uR"~("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||" + F + "), '.', '')")~"}, entreAnos(2015, 2017)},
    {3, {kReceitaPE, u"=A", kReceita8PE}, entreAnos(2018, 2020)},
    {3, {u"UG, BALCO, CODRE, FONRO", u"=A", kReceita8PE}, desdeAno(2021)},
    {4, {kDocumentoAte2020PE, u"=A", kDocumentoPE}, ateAno(2020)},
    {4, {kDocumentoDesde2021PE, u"=A", kDocumentoPE}, desdeAno(2021)},
    {5, {kDocumentoAte2020PE, u"=A", kFuncaoAnoPE}, ateAno(2020)},
    // The classification is no longer selected, though "A" and "G" use it.
    {5, {kDocumentoDesde2021PE, u"UG, BALCO, ANO_DOC, CDFUNCAO, CDSUBFUNCAO, FONRO", kFuncaoAnoPE}, desdeAno(2021)},
    {6, {u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF", u"=A*",
         uR"~("REPLACE(( RIGHT(('000'||CONDIA_TCE.BANCO),3)    || RIGHT(('000000'||CONDIA_TCE.AGENCIA),5) || RIGHT(('0'||CONDIA_TCE.DVAGENCIA),1) ||  RIGHT(('00000000000'||CONDIA_TCE.CONTA_XML),11) || RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || " + K + "),'.','') ")~"}},
    {7, {u"UG, BALCO, VINGRUPO, VINCODIGO", u"=A", uR"~(F + " ")~"}, ateAno(2020)},
    {7, {u"UG, BALCO, FONRO", u"=A", uR"~(F + " ")~"}, desdeAno(2021)},
};

// Modes, rows, PorModo and kNomesPE.
const Tabela kPE{{u"A", u"S", u"G"}, kLinhasPE, LeituraAno::PorModo, kNomesPE};

}  // namespace

// PB entry point: returns whatever responde gives for kPB and the caller's class, mode and reader.
QVariant contaCorrentePB(int classe, const QString& modo, Leitor& leitor) { return responde(kPB, classe, modo, leitor); }
// PE entry point, the same forwarding with kPE.
QVariant contaCorrentePE(int classe, const QString& modo, Leitor& leitor) { return responde(kPE, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
