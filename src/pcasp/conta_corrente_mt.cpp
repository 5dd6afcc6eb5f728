/*
 * Supplies state MT's current-account answers from two tables built on shared column lists. Many
 * lists come in pairs: the plain one is the "A" text, and the one ending in S is the select text,
 * which mostly puts E1 or E2 from kNomes in place of CDCATEC and SUBDESDOBRO. When the reader's
 * year reads "2015", contaCorrenteMT first asks conhece whether k2015 lists the class and answers
 * from it if so. Otherwise it hands the class to responde with kPrincipal, or returns nothing for
 * 2015 classes above 27.
 */
#include "conta_corrente_tabela.h"

// State MT: only "A" and "S". The fiscal year is compared as text: "2015" has a table of
// its own for classes 0 to 27 (the classes it does not list answer as in every other
// year); any other text, whatever it holds, takes the main table. The expense
// classification is selected joined to its sub-breakdown (E1), while "A" names the two
// apart.
namespace murav::pcasp::cc {
namespace {

// Both join the classification and its sub-breakdown with a dot, counting a missing sub-breakdown
// as '00': CDCATEC 339039 with no SUBDESDOBRO gives '339039.00'. E1 aliases the result back to
// CDCATEC. E2 leaves it unaliased and is used by kPagamentoS and by class 24 in 2015.
const Nome kNomes[] = {
    {u"E1", uR"~("CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC")~"},
    {u"E2", uR"~("CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')")~"},
};

// Used by classes 8 and 68, and as the "A" text of class 47.
constexpr const char16_t* kFonte = u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// Used by classes 4, 27 and 74, and as the "A" text of classes 4 and 27 in 2015.
constexpr const char16_t* kFornecedorFonte = u"UG, BALCO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// Used by classes 12, 19 and 65.
constexpr const char16_t* kDocumento = u"UG, BALCO, CODLO, NDOC, ANO_DOC";
// Used by classes 13, 43, 44 and 58 to 61.
constexpr const char16_t* kReceita = u"UG, BALCO, CODRE";
// Used by classes 41 and 78; kReceitaFonte is the same list without MES and NDOC_TIPO.
constexpr const char16_t* kReceitaFonteMes = u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES, NDOC_TIPO";
constexpr const char16_t* kReceitaFonte = u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// Used by classes 55 and 80.
constexpr const char16_t* kBancoMovimento =
    u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV, FORN_TIPO, FORN_IDENT";
// Used by classes 56 and 76.
constexpr const char16_t* kFonteMovimento = u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MOV";
// The "A" text of classes 48, 49, 57 and 77.
constexpr const char16_t* kDocumentoFonte = u"UG, BALCO, CODLO, NDOC, ANO_DOC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// The select text of the same classes: a FONINDUSO the journal lacks comes out as 0, under an
// alias that keeps the column's name.
constexpr const char16_t* kDocumentoFonteS =
    uR"~(UG, BALCO, CODLO, NDOC, ANO_DOC, "COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO", FONGRUPO, FONCODIGO, FONRO)~";
// The "A" text of classes 11, 31 and 71. It names CDCATEC and SUBDESDOBRO apart, 13 items in all.
constexpr const char16_t* kDotacao =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// E1 takes the place of the two classification columns, so 12 items are selected against the 13
// named in kDotacao.
constexpr const char16_t* kDotacaoS =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO";
// The "A" text of classes 32 and 72; kEmpenhoS swaps its classification pair for E1.
constexpr const char16_t* kEmpenho =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT";
constexpr const char16_t* kEmpenhoS =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT";
// The "A" text of classes 40 and 70; kAlteracaoS replaces CDCATEC and SUBDESDOBRO with E1 and
// keeps the rest in order.
constexpr const char16_t* kAlteracao =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO, DECRETO_DATA, TIPO_RECURSO, TIPO_ALTERACAO_LOA";
constexpr const char16_t* kAlteracaoS =
    u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT, TIPOATO, DECRETO_DATA, TIPO_RECURSO, TIPO_ALTERACAO_LOA";
// The "A" text of classes 25 and 75, paired with kLiquidacaoS.
constexpr const char16_t* kLiquidacao =
    u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT";
constexpr const char16_t* kLiquidacaoS =
    u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT";
// Classes 24 and 82 name no FONRO in "A" but select it, with the classification unaliased.
constexpr const char16_t* kPagamento =
    u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FORN_TIPO, FORN_IDENT";
// The select text of classes 24 and 82. It uses E2, so the joined classification is selected
// without the CDCATEC alias that the E1 lists carry.
constexpr const char16_t* kPagamentoS =
    u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E2, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, FORN_TIPO, FORN_IDENT";
// The "A" text of classes 66 and 81.
constexpr const char16_t* kContrato =
    u"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, CONTRATO_ADIT_ANO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MSC";
// Adds CONTRATO ahead of NUMCONTRATO, which kContrato does not name, and puts E1 where kContrato
// has CDCATEC.
constexpr const char16_t* kContratoS =
    u"UG, BALCO, CONTRATO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, CONTRATO_ADIT_ANO, FORN_TIPO, FORN_IDENT, CDFUNCAO, CDSUBFUNCAO, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MSC";
// The "A" text of classes 6 and 69. The select text differs only in quoting the two body columns.
constexpr const char16_t* kTransferencia =
    u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, FORN_TIPO, FORN_IDENT";
// The receiving and granting bodies are the caller's columns, not the journal's.
constexpr const char16_t* kTransferenciaS =
    uR"~(UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "ORGAORECEBEDOR", "ORGAOCONCESSOR", FORN_TIPO, FORN_IDENT)~";
// The "A" text of classes 63 and 73; kDividaS puts E1 where this list has CDCATEC.
constexpr const char16_t* kDivida = u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, CDCATEC, DIVIDACONSOLIDADA";
constexpr const char16_t* kDividaS = u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, E1, DIVIDACONSOLIDADA";

// One row per listed class, from 0 to 83 with gaps (35, 36, 38, 39, 45, 46, 51 to 54 and 67), and
// many classes share a list, such as 11, 31 and 71. Class 15's select text adds CODRE and class
// 16's adds CONTRATO, neither of which their "A" text names.
const Linha kPrincipal[] = {
    // class, {"A", "S"}
    {0, {u"UG, BALCO, ISF", u"UG, BALCO, isf AS ISF"}},
    {1, {u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO", u"=A"}},
    {2, {u"UG, BALCO, BANCO, AGENCIA, CONTA_XML, CONTA_TIPO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", u"=A"}},
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"=A"}},
    {4, {kFornecedorFonte, u"=A"}},
    {5, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET", u"=A"}},
    {6, {kTransferencia, kTransferenciaS}},
    {7, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET", u"=A"}},
    {8, {kFonte, u"=A"}},
    {9, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES", u"=A"}},
    {10, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT",
          u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT"}},
    {11, {kDotacao, kDotacaoS}},
    {12, {kDocumento, u"=A"}},
    {13, {kReceita, u"=A"}},
    {14, {u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, MES", u"=A"}},
    {15, {u"UG, BALCO, GRUPO_PAT, CHAPA_PAT", u"UG, BALCO, CODRE, GRUPO_PAT, CHAPA_PAT"}},
    {16, {u"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, CONTRATO_ADIT_ANO",
          u"UG, BALCO, CONTRATO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_XML, CONTRATO_ADIT, CONTRATO_ADIT_ANO"}},
    {17, {u"UG, BALCO, NUMCONV, ANO_CONV, CONVENIO_ADIT, CONVENIO_ADIT_ANO", u"=A"}},
    {18, {u"UG, BALCO, DOC_FIN, DOC_FIN_TIPO, ORDPGSEQ", u"=A"}},
    {19, {kDocumento, u"=A"}},
    {20, {u"UG, BALCO, CODLO, NDOC, ANO_DOC, EXERC_COMPET, MES", u"=A"}},
    {21, {u"UG, BALCO, GRUPO_PAT, CHAPA_PAT", u"=A"}},
    {22, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, EXERC_COMPET", u"=A"}},
    {23, {u"UG, BALCO, OBRA_NUMERO, OBRA_ANO", u"=A"}},
    {24, {kPagamento, kPagamentoS}},
    {25, {kLiquidacao, kLiquidacaoS}},
    {26, {u"UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
          u"UG, BALCO, MES, EXERC_COMPET, CDFUNCAO, CDSUBFUNCAO, E1, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
    {27, {kFornecedorFonte, u"=A"}},
    {28, {u"UG, BALCO, CODDIVIDA_FUNDADA, PROCESSO", u"=A"}},
    {29, {u"UG, BALCO, CODDIVIDA_FUNDADA", u"=A"}},
    {30, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT",
          u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, NUMEROATO, DECRETO, DECRETO_TIPOALT"}},
    {31, {kDotacao, kDotacaoS}},
    {32, {kEmpenho, kEmpenhoS}},
    {33, {u"UG, BALCO, NDOC, ANO_DOC", u"=A"}},
    {34, {u"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
          u"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
    {37, {u"UG, BALCO", u"=A"}},
    {40, {kAlteracao, kAlteracaoS}},
    {41, {kReceitaFonteMes, u"=A"}},
    {42, {kReceitaFonte, u"=A"}},
    {43, {kReceita, u"=A"}},
    {44, {kReceita, u"=A"}},
    // The resource-use indicator counts as 0 where the journal has none.
    {47, {kFonte, uR"~(UG, BALCO, "COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO", FONGRUPO, FONCODIGO, FONRO)~"}},
    {48, {kDocumentoFonte, kDocumentoFonteS}},
    {49, {kDocumentoFonte, kDocumentoFonteS}},
    {50, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, EXERC_COMPET, NUMEROATO", u"=A"}},
    {55, {kBancoMovimento, u"=A"}},
    {56, {kFonteMovimento, u"=A"}},
    {57, {kDocumentoFonte, kDocumentoFonteS}},
    {58, {kReceita, u"=A"}},
    {59, {kReceita, u"=A"}},
    {60, {kReceita, u"=A"}},
    {61, {kReceita, u"=A"}},
    {62, {u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, CDCATEC, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MSC",
          u"UG, BALCO, CDFUNCAO, CDSUBFUNCAO, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, TIPO_MSC"}},
    {63, {kDivida, kDividaS}},
    {64, {u"UG, BALCO, CDCATEC, DIVIDACONSOLIDADA", u"UG, BALCO, E1, DIVIDACONSOLIDADA"}},
    {65, {kDocumento, u"=A"}},
    {66, {kContrato, kContratoS}},
    {68, {kFonte, u"=A"}},
    {69, {kTransferencia, kTransferenciaS}},
    {70, {kAlteracao, kAlteracaoS}},
    {71, {kDotacao, kDotacaoS}},
    {72, {kEmpenho, kEmpenhoS}},
    {73, {kDivida, kDividaS}},
    {74, {kFornecedorFonte, u"=A"}},
    {75, {kLiquidacao, kLiquidacaoS}},
    {76, {kFonteMovimento, u"=A"}},
    {77, {kDocumentoFonte, kDocumentoFonteS}},
    {78, {kReceitaFonteMes, u"=A"}},
    {79, {kReceitaFonte, u"=A"}},
    {80, {kBancoMovimento, u"=A"}},
    {81, {kContrato, kContratoS}},
    {82, {kPagamento, kPagamentoS}},
    {83, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT",
          u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, DECRETO_TIPOALT"}},
};

// Fiscal year 2015: only the classes whose answer differs. The supplier's type is left out
// of "S" in classes 3, 4, 5 and 27 though "A" names it.
const Linha k2015[] = {
    // class, {"A", "S"}
    {3, {u"UG, BALCO, FORN_TIPO, FORN_IDENT", u"UG, BALCO, FORN_IDENT"}},
    {4, {kFornecedorFonte, u"UG, BALCO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
    {5, {u"UG, BALCO, FORN_TIPO, FORN_IDENT, MES, EXERC_COMPET", u"UG, BALCO, FORN_IDENT, MES, EXERC_COMPET"}},
    {6, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR",
         uR"~(UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, "ORGAORECEBEDOR", "ORGAOCONCESSOR")~"}},
    {10, {u"UG, BALCO, FONINDUSO, FONGRUPO, FONCODIGO, FONRO, GRUPO_DES, MES, EXERC_COMPET", u"=A"}},
    {11, {u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO",
          u"UG, BALCO, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1"}},
    {12, {u"UG, BALCO, NDOC, ANO_DOC, FORN_TIPO, FORN_IDENT", u"UG, BALCO, NDOC, ANO_DOC, FORN_IDENT, FORN_TIPO"}},
    {14, {u"UG, BALCO, CODRE, FONINDUSO, FONGRUPO, FONCODIGO, FONRO", u"=A"}},
    {16, {u"UG, BALCO, NUMCONTRATO, ANO_CONTRATO, CONTRATO_TIPO, CONTRATO_ADIT, CONTRATO_ADIT_ANO", u"=A"}},
    {24, {u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT",
          u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E2, FORN_TIPO, FORN_IDENT"}},
    {25, {u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT",
          u"UG, BALCO, NDOC, ANO_DOC, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FORN_TIPO, FORN_IDENT"}},
    {26, {u"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, CDCATEC, SUBDESDOBRO, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO",
          u"UG, BALCO, MES, EXERC_COMPET, CODLO, CDFUNCAO, CDSUBFUNCAO, CDPROGRAMA, CDPROJATIV, E1, FORN_TIPO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
    {27, {kFornecedorFonte, u"UG, BALCO, FORN_IDENT, FONINDUSO, FONGRUPO, FONCODIGO, FONRO"}},
};

// Both tables share kNomes, so the 2015 rows can use E1 and E2 too, and both use
// LeituraAno::PorClasse.
const Tabela kMT{{u"A", u"S"}, kPrincipal, LeituraAno::PorClasse, kNomes};
// k2015 lists classes 3 to 27 with gaps. The fallback to kPrincipal for the classes it lacks
// happens in contaCorrenteMT, not in this table.
const Tabela kMT2015{{u"A", u"S"}, k2015, LeituraAno::PorClasse, kNomes};
// Matches the highest class in k2015. A 2015 class above it gets no answer, while one at or below
// it that k2015 lacks goes to kPrincipal. A class added to k2015 above this bound would still
// answer, because conhece is checked first.
constexpr int kUltimaClasse2015 = 27;

}  // namespace

// Worked cases: in year "2015", class 3 is in k2015 and its "S" lacks FORN_TIPO. Class 8 is not in
// k2015, is at most 27, and falls to kPrincipal. Class 40 is above 27 and returns an empty
// QVariant. In year "2016", class 40 answers from kPrincipal.
QVariant contaCorrenteMT(int classe, const QString& modo, Leitor& leitor) {
  // Only this exact string turns on the 2015 path, so the reader's exercicio must come in that
  // form for the 2015 rows to apply.
  if (leitor.exercicio() == u"2015") {
    // conhece is asked first so that a class k2015 lacks is never put to it; such a class goes on
    // to the bound check below.
    if (conhece(kMT2015, classe)) return responde(kMT2015, classe, modo, leitor);
    // A default QVariant is invalid, so 2015 classes from 28 up answer nothing, even those
    // kPrincipal lists, such as 40 or 83.
    if (classe > kUltimaClasse2015) return {};
  }
  // Reached for every year other than "2015", and for 2015 classes up to 27 that k2015 lacks, such
  // as 0, 1, 2, 7 or 8.
  return responde(kMT, classe, modo, leitor);
}

}  // namespace murav::pcasp::cc
