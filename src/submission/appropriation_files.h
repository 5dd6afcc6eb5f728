#pragma once

#include "submission/writer_frame.h"

// The files of the budget's appropriations and of the entity's accounts: the initial
// appropriation of each classification, the court's chart of accounts (a file no run
// writes), the bank accounts, and how the entity's revenue codes relate to the court's.
namespace murav::submission {

const DescricaoArquivo& arquivoDotacao();
const DescricaoArquivo& arquivoElencoContas();
const DescricaoArquivo& arquivoCadastroContas();
const DescricaoArquivo& arquivoRelacionamentoReceitaOrcamentaria();

// What the budget-update file shares with the appropriation file, as both send a ficha's
// classification and report its errors as the appropriation's (SEQ 5, TIPO "DOTAÇÃO"), so
// that an appropriation reported by one is not reported again by the other.
namespace dotacao {
// A ficha's record up to position 48, the same in both files: the fiscal year, the unit, the
// functional classification, the programme, the action and its type (TIPO_ACAO), the
// resource source (VINCODIGO_TCE) and the zeros at 43; then `seguintes`, from 49 on.
std::vector<Campo> camposDaFicha(std::vector<Campo> seguintes);
// The fields that name the action an expense is made for: the year field given (at 7), then
// the unit (11), the functional classification, the programme, the action and its type
// (TIPO_ACAO, at 36); then `seguintes`, from 37 on.
std::vector<Campo> camposDaAcao(Campo ano, std::vector<Campo> seguintes);
// The element the court reads for a ficha's element: "99" for one blank or "00"; otherwise
// the element as it is.
Value elementoTce(const Value& elemento);
// Defines ELEMENTO_TCE, the element the record carries ("99" for a ficha without one, blank
// or "00"; otherwise the element as it is), and ELEMENTO_VALIDO, whether the court's table of
// elements (cdsElemXML) has it; a ficha without one is valid.
void elemento(Linha& l);
// An appropriation's error: SEQ 5, TIPO "DOTAÇÃO", the classification and unit as its ID
// ("CATEC: 3.3.90.30  - UNIDADE: 020101"), the solution in the fichas' register.
Regra regra(const QString& ERRO, Condicao falha);
// The appropriation's error for an element the court does not know.
Regra elementoInvalido();
}  // namespace dotacao

}  // namespace murav::submission
