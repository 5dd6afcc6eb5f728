#pragma once

#include "reports/frame/report_module.h"

#include <QHash>

#include <memory>

// The budget revenue by revenue code, each code followed by its subcodes: the revenue trial
// balance and the comparison of the forecast with the collection.
namespace murav::reports {

// "BALANCETE ORÇAMENTÁRIO DAS RECEITAS": forecast, collected in the period and up to its
// end, still to collect.
class TdmAnexo_II final : public TdmRelatorio {
 public:
  TdmAnexo_II();

  ConsultaRelatorio cdsContas;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsContas.fecha(); }
};

// "COMPARATIVO DA RECEITA ORÇADA COM A ARRECADADA": forecast against collection, the
// difference split into excess (+) and shortfall (-).
class TdmAnexo_VIII final : public TdmRelatorio {
 public:
  TdmAnexo_VIII();

  ConsultaRelatorio cdsReceitas;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { cdsReceitas.fecha(); }
};

// "BALANCETE DE METAS DE ARRECADAÇÃO": the forecast's goals of the bimester (`FormTag`, 1
// to 6) and of the year against the collection, with a summary of the bimesters so far
// and their running difference.
class TdmAnexo_III final : public TdmRelatorio {
 public:
  TdmAnexo_III();

  ConsultaRelatorio qrContas;
  // The summary of the bimesters up to the chosen one: BIMESTRE, MetaBim1, ArrecBim1,
  // Diferenca and the running Acumulado.
  DataPacket qrResumo;

  // The running difference of the summary after its last row.
  Decimal Acumulado;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { qrContas.fecha(); }

 private:
  struct Arrecadacao {
    Decimal bimestre;
    Decimal ano;
  };
  // Collection of the bimester and of the year up to its end, per first- and second-level
  // code.
  QHash<QString, Arrecadacao> qrReceitaNivel_;
  std::unique_ptr<report::PacketSource> resumo_;
};

// The first and last day of a bimester of the year; the first starts on 2 January.
std::pair<QDate, QDate> limitesDoBimestre(int bimestre, int ano);

}  // namespace murav::reports
