#pragma once

#include "reports/frame/report_module.h"

#include <QString>

#include <memory>

// The personnel expense of the fiscal-responsibility law: 25 rows of expense, deductions
// and contributions over the 24 months of last year and this year, printed for the twelve
// months that end with the reference month. Each run rebuilds the empty work table
// "LC101_ANX10.XML", computes into "LC101_ANX10C.XML", which is gone when the preview
// closes, and keeps a copy "LC101_DP<MM>.XML" for the months 04, 08 and 12.
namespace murav::reports::lc101 {

struct LinhaAnexo10 {
  int seq;
  QString id;
  QString titulo;  // "TI" title or total, "VA" expense, "VC" contribution (revenue)
  QString nome;
  QString filtro;
};

// The 25 rows in print order.
const QList<LinhaAnexo10>& linhasAnexo10();

// "PODER EXECUTIVO MUNICIPAL - Junho/2023 a Maio/2024": the window of twelve months that
// ends with `mes` of `ano`, each month with its own year.
QString periodoAnexo10(const QString& entidade, int mes, int ano);

class Tdm_Anexo10 final : public TdmRelatorio {
 public:
  Tdm_Anexo10();
  ~Tdm_Anexo10() override;

  // The chooser's month entry ("05 - Maio").
  QString COMBOMES;

  // The computed table: ID, NOME, TITULO, SEQ, VALOR1..VALOR24 (last year's months, then
  // this year's), TOTAL, FILTRO.
  DataPacket cdsAnx10;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  int mes_ = 0;
  QString pasta_;
  std::function<void(report::Report&)> visualizaOriginal_;
  DataPacket pagina1_, pagina2_;
  std::unique_ptr<report::PacketSource> fontes_[4];
};

}  // namespace murav::reports::lc101
