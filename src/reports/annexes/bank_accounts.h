#pragma once

#include "reports/frame/report_module.h"

#include <memory>

namespace murav::reports {

// "QUADRO DE DETALHAMENTO POR CONTA BANCÁRIA": per bank, the balance of each account of the
// chosen entities at the last day of the month (`FormTag`); then, once its preview is
// closed, the "TERMO DE CONFERÊNCIA DE SALDO" stating the total in figures and in words.
class TdmAnexo_XV final : public TdmRelatorio {
 public:
  // `empresa`: "00" for every entity, else entity codes joined by ","; `nomeEmpresa`: the
  // name the headers print.
  TdmAnexo_XV(QString empresa, QString nomeEmpresa);

  report::Report Termo;

  // The statement's body for a total at a date.
  static QString textoDoTermo(const QDate& fim, const Decimal& total);

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
  void imprimeSeguintes(const EmpresaRelatorio& empresa) override;
  void fecha() override { pacote_.rows.clear(); }

 private:
  // One row per account, the few the entities hold: bank, its initials, account, resource,
  // balance.
  DataPacket pacote_;
  std::unique_ptr<report::PacketSource> fonte_;
  QString empresa_;
  QString nomeEmpresa_;
  QDate fim_;
};

}  // namespace murav::reports
