/*
 * Holds the answer tables for the standard chart and for states PA and RO. Each row gives a class
 * and the names list "A" with the select list "S", and there is no grouping mode. Substitutions
 * carry the state-specific parts: the standard chart maps CA_COMPLETO to empty text, PA maps EVTCE
 * and HISTOTCE to empty text and merges CDCATEC with SUBDESDOBRO, and RO gives default values to
 * NULL resource codes up to 2020. contaCorrenteSPGO, contaCorrentePA and contaCorrenteRO each pass
 * the matching table to responde.
 */
#include "conta_corrente_tabela.h"

// The standard chart (states SP and GO share it, and every state that follows the
// standard chart is answered by it) and states PA and RO. Only "A" and "S".
namespace murav::pcasp::cc {
namespace {

// ---- SP and GO --------------------------------------------------------------------------
// Many "A" arrays name CA_COMPLETO, which no select list has.
const Substituicao kSubstituicoesSP[] = {
    {u"CA_COMPLETO", u""},
};

// The classes of a year range read the year before the mode; 22 to 24 read it with the
// typed conversion message.
const AnoTipado kTipadosSP[] = {{22}, {23}, {24}};

// The names of classes 10, 11, 15, 16, 17 and 29, all with "S" written as "=A".
constexpr const char16_t* kDocumento = u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC";
// Adds the supplier to kDocumento; used by classes 20 and 21.
constexpr const char16_t* kDocumentoFornecedor = u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT";
// Classes 22 to 24 up to 2020, which select the list as named.
constexpr const char16_t* kConvenioAte2020 = u"UG, BALCO, ANO_CONV, NUMCONV, DATA_XML, FORN_TIPO, FORN_IDENT";
// From 2021 classes 22 to 24 add the resource columns and CA_COMPLETO, and so switch to "=A*".
constexpr const char16_t* kConvenioDesde2021 =
    u"UG, BALCO, ANO_CONV, NUMCONV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, DATA_XML, FORN_TIPO, FORN_IDENT";

// Every row whose "A" names CA_COMPLETO writes "S" as "=A*". Rows without it use "=A", except
// class 0, class 30 from 2020 and class 36. Year splits: class 8 at 2013/2014, class 2 at
// 2017/2018, classes 9, 27 and 30 at 2019/2020, and classes 22 to 24 at 2020/2021.
const Linha kLinhasSP[] = {
    // class, {"A", "S"}, years
    {0, {u"UG, BALCO, ISF", u"=A*"}},
    {1, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO", u"=A*"}},
    {2, {u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML", u"=A"}, ateAno(2017)},
    {2, {u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO", u"=A*"}, desdeAno(2018)},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}},
    {4, {u"UG, BALCO, CODRE", u"=A"}},
    {5, {u"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO", u"=A*"}},
    {6, {u"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, MES", u"=A*"}},
    {7, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO", u"=A*"}},
    {8, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML", u"=A"},
     ateAno(2013)},
    {8, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, CA_COMPLETO, VINCODIGO, DATA_XML, NUMEROATO, TIPOATO", u"=A*"},
     desdeAno(2014)},
    {9, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT", u"=A"},
     ateAno(2019)},
    {9, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, CONVENIO_TIPO, CONTRATO_TIPO, FORN_TIPO, FORN_IDENT", u"=A*"},
     desdeAno(2020)},
    {10, {kDocumento, u"=A"}},
    {11, {kDocumento, u"=A"}},
    {12, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, GRUPO_DES, MES", u"=A*"}},
    {13, {u"UG, BALCO", u"=A"}},
    {14, {u"UG, BALCO, UO, UE, DATA_XML, ANO_DOC, NDOC", u"=A"}},
    {15, {kDocumento, u"=A"}},
    {16, {kDocumento, u"=A"}},
    {17, {kDocumento, u"=A"}},
    {18, {u"UG, BALCO, CODRE, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, DATA_XML", u"=A*"}},
    {19, {u"UG, BALCO, CODLO, UO, UE, DATA_XML, ANO_DOC, NDOC, FORN_TIPO, FORN_IDENT, AD_PERIODO", u"=A"}},
    {20, {kDocumentoFornecedor, u"=A"}},
    {21, {kDocumentoFornecedor, u"=A"}},
    {22, {kConvenioAte2020, u"=A"}, ateAno(2020)},
    {22, {kConvenioDesde2021, u"=A*"}, desdeAno(2021)},
    {23, {kConvenioAte2020, u"=A"}, ateAno(2020)},
    {23, {kConvenioDesde2021, u"=A*"}, desdeAno(2021)},
    {24, {kConvenioAte2020, u"=A"}, ateAno(2020)},
    {24, {kConvenioDesde2021, u"=A*"}, desdeAno(2021)},
    {25, {u"UG, BALCO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT", u"=A"}},
    {26, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, PROCESSO, DATA_XML", u"=A*"}},
    {27, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO", u"=A"}, ateAno(2019)},
    {27, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, CONVENIO_TIPO", u"=A*"},
     desdeAno(2020)},
    {28, {u"UG, BALCO, CODLO, UO, UE, NDOC, ANO_DOC", u"=A"}},
    {29, {kDocumento, u"=A"}},
    {30, {u"UG, BALCO, ORGAORECEBEDOR", u"=A"}, ateAno(2019)},
    // The counterpart's nature is selected though "A" does not name it.
    {30, {u"UG, BALCO, ORGAORECEBEDOR, BALCOC, DATA_XML", u"UG, BALCO, ORGAORECEBEDOR, BALCOC, NATCONTRAPARTIDA, DATA_XML"}, desdeAno(2020)},
    {31, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO", u"=A*"}},
    {32, {u"UG, BALCO, ORGAOCONCESSOR", u"=A"}},
    {33, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES", u"=A*"}},
    {34, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ORGAOCONCESSOR, ORGAORECEBEDOR, MES, ANO_DOC, CODCONTRIBUICAO", u"=A*"}},
    {35, {u"UG, BALCO, FONGRUPO, VINGRUPO, VINCODIGO, CA_COMPLETO, ANO_CONTRATO, NUMCONTRATO, FORN_TIPO, FORN_IDENT, DATA_XML", u"=A*"}},
    {36, {u"UG, BALCO, BALCOC, DATA_XML", u"UG, BALCO, BALCOC, NATCONTRAPARTIDA, DATA_XML"}},
};

// No G mode and an empty names list. Rows, PorClasse, the CA_COMPLETO entry and the typed classes
// 22 to 24 make up the table.
const Tabela kSP{{u"A", u"S"}, kLinhasSP, LeituraAno::PorClasse, {}, kSubstituicoesSP, kTipadosSP};

// ---- PA ---------------------------------------------------------------------------------
// The court's event and history (EVTCE, HISTOTCE) end most arrays and are never selected;
// the classification and its sub-breakdown are selected as one column.
const Substituicao kSubstituicoesPA[] = {
    {u"EVTCE", u""},
    {u"HISTOTCE", u""},
    {u"CDCATEC, SUBDESDOBRO", uR"~("CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC")~"},
};

// The names of classes 0 and 12.
constexpr const char16_t* kEventoPA = u"UG, BALCO, EVTCE, HISTOTCE";
// The names of classes 1, 15, 17 and 18; class 16 has no row.
constexpr const char16_t* kIsfPA = u"UG, BALCO, ISF, EVTCE, HISTOTCE";
// The names of classes 10 and 11.
constexpr const char16_t* kFontePA = u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE";

const Linha kLinhasPA[] = {
    // class, {"A", "S"}
    {0, {kEventoPA, u"=A*"}},
    {1, {kIsfPA, u"=A*"}},
    {2, {u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, EVTCE, HISTOTCE", u"=A*"}},
    {3, {u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", u"=A*"}},
    {4, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", u"=A*"}},
    {5, {u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", u"=A*"}},
    {6, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}},
    {7, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, '', ''", u"UG, BALCO, FORN_IDENT"}},
    {8, {u"UG, BALCO, CDCATEC, CODLO, UO, UE, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, DATA_XML, ANO_DOC, NDOC, TPEM_NDOC, LICIT, NUMLIC, REGIMEDESPESA, FORN_TIPO, FORN_IDENT, EVTCE, HISTOTCE", u"=A*"}},
    {9, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, ISF, EVTCE, HISTOTCE", u"=A*"}},
    {10, {kFontePA, u"=A*"}},
    {11, {kFontePA, u"=A*"}},
    {12, {kEventoPA, u"=A*"}},
    {13, {u"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, EVTCE, HISTOTCE", u"=A*"}},
    {14, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET, EVTCE, HISTOTCE", u"=A*"}},
    {15, {kIsfPA, u"=A*"}},
    {17, {kIsfPA, u"=A*"}},
    {18, {kIsfPA, u"=A*"}},
};

// PA passes modes, rows, PorClasse and its substitutions, with no names or typed-year entries.
const Tabela kPA{{u"A", u"S"}, kLinhasPA, LeituraAno::PorClasse, {}, kSubstituicoesPA};

// ---- RO ---------------------------------------------------------------------------------
// Three year bands, chosen on every question. Up to 2020 the resource code and source are
// selected as '00' and 0 where the journal has none.
constexpr Anos ate2016 = ateAno(2016);
// Classes 5, 7, 8 and 12 have no row in the 2017 to 2020 band.
constexpr Anos de2017a2020 = entreAnos(2017, 2020);
// From 2021 each class from 0 to 17 has exactly one row.
constexpr Anos desde2021 = desdeAno(2021);

// Both entries are limited to years up to 2020, so none applies from 2021. Example up to 2020: a
// NULL FONRO is selected as 0, and FONCODIGO '07' stays '07'.
const Substituicao kSubstituicoesRO[] = {
    {u"FONCODIGO", uR"~("COALESCE(CONDIA_TCE.FONCODIGO,'00')AS FONCODIGO")~", ateAno(2020)},
    {u"FONRO", uR"~("COALESCE(CONDIA_TCE.FONRO,0)AS FONRO")~", ateAno(2020)},
};

// Up to 2016 these are the names of class 1; from 2017 to 2020 they are the names of classes 3, 9,
// 10, 11 and 13. So the same class number names different columns in each band.
constexpr const char16_t* kFonteRO = u"UG, BALCO, FONGRUPO, FONCODIGO, FONRO, VINGRUPO, VINCODIGO, ISF";
// Class 2's names in both bands up to 2020.
constexpr const char16_t* kBancoRO = u"UG, BALCO, BANCO, AGENCIA, DVAGENCIA, CONTA_XML, DVCONTA_XML, ISF";

// Up to 2016 only classes 0 to 4 have rows. From 2021, class 14's "S" mixes plain names with two
// quoted SQL items that alias the contract and agreement years as ANO_CONTRATO_TCE and
// ANO_CONVENIO_TCE.
const Linha kLinhasRO[] = {
    // year <= 2016: class, {"A", "S"}
    {0, {u"UG, BALCO, ISF", u"=A*"}, ate2016},
    {1, {kFonteRO, u"=A*"}, ate2016},
    {2, {kBancoRO, u"=A*"}, ate2016},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", u"=A*"}, ate2016},
    {4, {u"UG, BALCO, CODRE, ISF", u"=A*"}, ate2016},

    // 2017 to 2020
    {0, {u"UG, BALCO, ISF", u"=A*"}, de2017a2020},
    {1, {u"UG, BALCO, ISF", u"=A*"}, de2017a2020},
    {2, {kBancoRO, u"=A*"}, de2017a2020},
    {3, {kFonteRO, u"=A*"}, de2017a2020},
    {4, {u"UG, BALCO, CODRE, ISF", u"=A*"}, de2017a2020},
    {6, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, ISF", u"=A*"}, de2017a2020},
    {9, {kFonteRO, u"=A*"}, de2017a2020},
    {10, {kFonteRO, u"=A*"}, de2017a2020},
    {11, {kFonteRO, u"=A*"}, de2017a2020},
    {13, {kFonteRO, u"=A*"}, de2017a2020},

    // year >= 2021: classes 1, 2, 3 and 8 select ISF though "A" does not name it
    {0, {u"UG, BALCO, ISF", u"=A*"}, desde2021},
    {1, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CODRE",
         u"UG, BALCO, isf AS ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CODRE"}, desde2021},
    {2, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", u"UG, BALCO, isf AS ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}, desde2021},
    {3, {u"UG, BALCO, CODLO, CDCATEC, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
         u"UG, BALCO, CODLO, isf AS ISF, CDCATEC, CDPROJATIV, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}, desde2021},
    {4, {u"UG, BALCO, DESALD", u"=A"}, desde2021},
    {5, {u"UG, BALCO, BANCO, AGENCIA, CONTA, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", u"=A"}, desde2021},
    {6, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}, desde2021},
    {7, {u"UG, BALCO, NDOC, ANO_DOC", u"=A"}, desde2021},
    {8, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV",
         u"UG, BALCO, isf AS ISF, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV"}, desde2021},
    {9, {u"UG, BALCO", u"=A"}, desde2021},
    {10, {u"UG, BALCO, DIVIDA", u"=A"}, desde2021},
    {11, {u"UG, BALCO, DIVIDA", u"=A"}, desde2021},
    {12, {u"UG, BALCO, ATO_DATA, NUMEROATO, FORN_TIPO, FORN_IDENT", u"=A"}, desde2021},
    {13, {u"UG, BALCO", u"=A"}, desde2021},
    {14, {u"UG, BALCO, CONTRATO, CONVENIO, FORN_TIPO, FORN_IDENT",
          uR"~(UG, BALCO, CONTRATO, "CONDIA_TCE.ANO_CONTRATO AS ANO_CONTRATO_TCE", CONVENIO, "CONDIA_TCE.ANO_CONV AS ANO_CONVENIO_TCE", FORN_TIPO, FORN_IDENT)~"},
     desde2021},
    {15, {u"UG, BALCO", u"=A"}, desde2021},
    {16, {u"UG, BALCO, ANO_DOC, FORN_TIPO, FORN_IDENT", u"=A"}, desde2021},
    {17, {u"UG, BALCO, CDPROJATIV", u"=A"}, desde2021},
};

// Passes Sempre with the three bands above, and no names list or typed-year entries.
const Tabela kRO{{u"A", u"S"}, kLinhasRO, LeituraAno::Sempre, {}, kSubstituicoesRO};

}  // namespace

// Standard-chart entry point, shared by SP and GO; it forwards to responde with kSP.
QVariant contaCorrenteSPGO(int classe, const QString& modo, Leitor& leitor) { return responde(kSP, classe, modo, leitor); }
// PA entry point, forwarding with kPA.
QVariant contaCorrentePA(int classe, const QString& modo, Leitor& leitor) { return responde(kPA, classe, modo, leitor); }
// RO entry point, forwarding with kRO.
QVariant contaCorrenteRO(int classe, const QString& modo, Leitor& leitor) { return responde(kRO, classe, modo, leitor); }

}  // namespace murav::pcasp::cc
