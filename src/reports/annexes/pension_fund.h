#pragma once

#include "platform/report/data_source.h"
#include "reports/frame/report_module.h"

#include <memory>

// "FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA": the pension fund's revenue by
// revenue code and its expenditure by economic category, each line with the amount of the
// period and of the year up to its end; only fichas marked as the fund's (TIPO 'PR') count.
// The lines and their conditions are fixed: a group's or total's condition is its own list,
// not the sum of the lines under it.
namespace murav::reports {

// A line's name indented by the level of its code (revenue "1210.29.01", expenditure
// "3.1.90.01").
QString nomeDaReceita(const QString& conta, const QString& nome);
QString nomeDaDespesa(const QString& conta, const QString& nome);

class TdmFunPrev_I final : public TdmRelatorio {
 public:
  TdmFunPrev_I();

  // The lines read by the last print (CONTA, NOME, VALMES, VALACU).
  const DataPacket& receitas() const { return qrRec_; }
  const DataPacket& despesas() const { return qrDes_; }

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;

 private:
  void IncluirConta(const QString& conta, const QString& filtro, const QDate& data1, const QDate& data2,
                    DataPacket& dataSet);

  DataPacket qrRec_;
  DataPacket qrDes_;
  std::unique_ptr<report::PacketSource> fonteRec_;
  std::unique_ptr<report::PacketSource> fonteDes_;
};

}  // namespace murav::reports
