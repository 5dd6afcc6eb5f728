#pragma once

#include "reports/frame/report_module.h"

namespace murav::reports {

// What is wrong with a date of the statement as typed ("dd/mm/yyyy"): nothing typed ("Entre
// com a data inicial"), or a text that is no date ("Data inicial : 31/02/2024 inválida").
// Empty when the text is a date.
QString problemaDaDataDoExtrato(const QString& texto, bool inicial);

// "EXTRATO DE CONTAS CORRENTES": the movements of one account, of every account of one
// bank or of every account in a period, each account with its balance before the period,
// its entries with the running balance, and its totals.
class Tdm_Extrato final : public TdmRelatorio {
 public:
  Tdm_Extrato();

  QString CONTA = QStringLiteral("%");  // the account, or "%" for all
  QString BANCO = QStringLiteral("%");  // the bank, or "%" for all
  QString datainicial;                  // the period as typed, "dd/mm/yyyy"
  QString datafinal;
  QString chordem = QStringLiteral("Cheque");  // "Cheque" or "Valor"
  bool CHCAIXA = false;        // leave out the cash accounts
  bool checkdesconto = false;  // leave out the discount entries of cash accounts
  bool chpage = false;         // a new page for each account

  // What stops the printing before it starts: the first date not typed or not a date, as
  // the screen says it (problemaDaDataDoExtrato); empty when both are dates.
  QString periodoIncompleto() const;
  // Prints the statement, or says that the period has no movement and prints nothing.
  void IMPRIMIR();

  ConsultaRelatorio cdsMovimento;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsMovimento.fecha(); }

 private:
  // The statement and its parameters, bound.
  void monta(ConsultaRelatorio& consulta, const QString& colunas) const;
};

// Whether the typed account is in the chart (DESCON) or the typed bank among the banks
// (BANCOS); the code is bound.
bool contaCadastrada(db::Connection& conexao, const QString& conta);
bool bancoCadastrado(db::Connection& conexao, const QString& banco);

}  // namespace murav::reports
