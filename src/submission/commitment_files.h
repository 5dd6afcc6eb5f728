#pragma once

#include "submission/writer_frame.h"

// The files of the budget commitments: the month's commitments, the annulments and the
// reinforcements of commitments; and those of the commitments of earlier years still to be
// paid: the list carried into the year (sent in January) and the month's annulments of them.
namespace murav::submission {

const DescricaoArquivo& arquivoEmpenhos();
const DescricaoArquivo& arquivoEmpenhoEstorno();
const DescricaoArquivo& arquivoEmpenhoReforco();
const DescricaoArquivo& arquivoRestosInscritos();
const DescricaoArquivo& arquivoEstornoRestos();

// What the list of commitments carried from earlier years shares with the month's
// commitments: both describe a commitment the same way, with a few differences of their own.
namespace empenho {

// The classifications of personnel expense, whose creditor is the entity's own staff: no
// creditor document is sent for them.
bool despesaComPessoal(const QString& classificacao);
// "3.1.90.11": category, group, modality and element of the row.
QString classificacao(const Linha& l);

// The bidding process number (NUMLIC, "123/21") as the court reads it: the number (its last
// five digits before the "/") followed by the year in four digits, nine digits in all. The
// year is completed with "20" when its first digit is one of `seculo20`, with "19" when it
// is "9"; any other year is dropped. A number without a year is filled to nine digits.
QString numeroLicitacao(const QString& numlic, QStringView seculo20);

// The court's bidding modality of a LICIT text, searched for its words in order, letter case
// as written: "0" pregão, "1" concorrência, "2" tomada de preços, "3" convite, "4" concurso,
// "5" leilão; with `dispensaEInexigibilidade`, "6" dispensa and "8" inexigibilidade; "9"
// anything else.
QString modalidadeLicitacao(const QString& licit, bool dispensaEInexigibilidade);

// The court's kind of commitment from TPEM: "1" ordinary (OR, AD, and EX where
// `comExercicioAnterior`), "2" estimated (ES, RD), "3" global (GL), "" for any other.
QString tipoEmpenho(const QString& tpem, bool comExercicioAnterior);

// A history as the files send it: line breaks removed, cleaned, cut to `largura`.
QString historico(const QString& produ, int largura);

// The history of PRODU (historico), or `seVazio` when the row has none.
Fonte historicoOu(int largura, const QString& seVazio);

// Whether the court's element table (cdsElemXML) has the code (trimmed); an empty code is
// never looked up.
bool elementoDesconhecido(const Linha& l, const QString& coluna);

// The sub-element a breakdown (DESDOBRO) gives under a classification: "999" without one;
// under "3.1.90.11" breakdown "03" is "001" and any other "999"; elsewhere "0" + breakdown.
QString subelemento(const QString& desdobro, const QString& classificacao);

// The court's sub-element table (MURAV_SUBELEMDESP_2020.XML, in cdsSUB), loaded before a
// file's rows; false, and cdsSUB closed, when the installation lacks the file, in which case
// no sub-element is checked.
bool carregaSubelementos(TdmGeraArquivoTxt& D);
// Whether the table has the sub-element under the element (both as whole numbers): a row
// whose ELEMENTO is the element's number ("30", "1" for element 01) and whose SUB is the
// sub-element in three digits ("005") or as a plain number ("5"), as either form of the
// court's file holds it.
bool subelementoNaTabela(const TdmGeraArquivoTxt& D, int elemento, int sub);

// The creditor's document: fourteen zeros for personnel expense; else the tax id, or the
// creditor's code when it has none, each made a number by `comoNumero` and filled to
// fourteen digits; before 2011 a creditor without a tax id is "99999999999999".
QString documentoCredor(const Linha& l, const QString& classificacao, const std::function<QString(const QString&)>& comoNumero);

// The fields from position 7 to 53, the same in both files: the commitment's year, the unit,
// the functional classification, the programme, the action and its type (TIPO_ACAO), zeros,
// the category, group and modality, the element in `elemento`, the sub-element (SUBELEMENTO)
// and the bidding modality (MODALIDADE_LICITACAO); then `seguintes`, from 54 on.
std::vector<Campo> camposDoEmpenho(const QString& elemento, std::vector<Campo> seguintes);

// The texts of the errors both files log.
inline const QString kElementoInvalido = QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO");
inline const QString kSolucaoElemento =
    QStringLiteral("INFORME NO MODULO CONTAS MENU DESPESA > \"EMPENHOS\", ALTERE E CORRIJA O ELEMENTO DE DESPESA");
inline const QString kHistoricoCurto = QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES");
inline const QString kSemOrdenador = QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA");
inline const QString kSolucaoEmpenhos = QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", 1-EMPENHOS");
// "SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.30 (005) ] NÃO É VÁLIDO", of the row's
// classification (CLASSIFICACAO) and the sub-element it was sent (SUBELEMENTO_INFORMADO).
Texto erroSubelemento();

}  // namespace empenho

}  // namespace murav::submission
