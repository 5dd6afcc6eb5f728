#pragma once

#include "submission/writer_frame.h"

#include <QString>
#include <QStringList>

// The court files that no monthly run writes: the month balances of the court's chart, the
// balances per current account (kept in MURAV_SALDO_CC too), the pay of elected agents and
// the pension contributions (both always empty), and the funded debt. Each is written on
// its own (escreveArquivoSagres with a row of arquivosForaDaExecucao()), once the module
// holds what a run gives it: folder and prefix, period, entity filter, fiscal year, court
// unit and the month as the screen names it.
//
// Two files have a closing variant, for the year-end figures: chosen when the month's text
// (camposValidacao.MesSagres) starts with "13".
namespace murav::submission {

const DescricaoArquivo& arquivoSaldosContasContabeis();
const DescricaoArquivo& arquivoRemuneracaoAgentesEletivos();
const DescricaoArquivo& arquivoContribuicaoPrevidenciaria();
const DescricaoArquivo& arquivoDividaFundada();
const DescricaoArquivo& arquivoDividaFundadaOutraOperacao();

// ---- Balances per current account.
//
// `contasCorrentes` holds what the rules engine answers for the current accounts of the
// classes 1 to 7, in class order, in its mode "G": for each class one SQL value expression
// over CONDIA_TCE, CONPLA_TCE, TABUNIDADE and VINCODIGO that makes the class's current
// account of a journal entry (no alias, no trailing AS).
//
// The file of one record per account and current account moved in the period: the balance
// before the period, the period's debits and credits and the balance after them. Each
// record is kept for MURAV_SALDO_CC (cdsCC) as it is written; the frame's layout check
// reads this description.
DescricaoArquivo arquivoSaldosContasCorrentes(const QStringList& contasCorrentes);
// Writes the file and replaces the stored balances of the court unit, fiscal year and month
// with its records, all in one transaction: a failure is the run's failure, with the stored
// balances as they were.
void escreveSaldosContasCorrentes(TdmGeraArquivoTxt& D, const ArgumentosEscritor& argumentos,
                                  const QStringList& contasCorrentes);
// The same with the expressions asked of the rules engine the main data module holds.
void escreveSaldosContasCorrentesDoMotor(TdmGeraArquivoTxt& D, const ArgumentosEscritor& argumentos);

// The month the balances are stored under and the period's first day ('dd.mm.yyyy', quoted):
// the run's month and first day, but the 2nd of January in January (the year's opening
// entries of the 1st are the balance before it); the closing variant stores "14" and starts
// on the 2nd of January. The module's own period is left as it is.
struct PeriodoContasCorrentes {
  QString mes;
  QString inicio;
  bool encerramento = false;
};
PeriodoContasCorrentes periodoContasCorrentes(const TdmGeraArquivoTxt& D);
// The two statements: the balance before the period per account and current account
// (BALCO, CONTACORRENTE, TIPO, D_C, SALDO) and the period's movement (BALCO, CONTACORRENTE,
// TIPO, D_C, CREDITO, DEBITO).
QString sqlSaldoContasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& contasCorrentes);
QString sqlMovimentoContasCorrentes(const TdmGeraArquivoTxt& D, const QStringList& contasCorrentes);
// Copies of both statements for whoever debugs them, when the program was started with
// "design" as its second argument: "SQL_CC_PE.TXT" (the movement) and "SQL_SD_PE.TXT" (the
// balances), one line each, in `pasta`.
void gravaCopiasDepuracao(const QString& pasta, const QString& movimento, const QString& saldo);

}  // namespace murav::submission
