#pragma once

#include "reports/frame/report_module.h"

#include <QList>

// "DEMONSTRATIVO DOS RECURSOS VINCULADOS ÀS FUNÇÕES EDUCAÇÃO E SAÚDE POR FONTE DE RECURSOS":
// per resource source bound to health or to education, the transfers received and the
// expenditure committed, liquidated and paid in the period typed in the chooser.
namespace murav::reports {

// One row of the annex: a source of a group ("SAÚDE" or "EDUCAÇÃO") and kind.
struct LinhaAnexoXVIII {
  QString grupo;
  int idGrupo = 0;
  QString tipo;
  int id = 0;
  int fonte = 0;
  QString fonteNome;
  Decimal receita, empenhado, liquidado, pago;
};

// The rows as the blocks are read: a source already stored for the same group, kind and
// name adds to its row; amounts not above zero count as zero. Health before education, then
// by kind id and source code.
class RegistrosAnexoXVIII {
 public:
  void inclui(const QString& grupo, LinhaAnexoXVIII linha);
  QList<LinhaAnexoXVIII> linhas() const;

 private:
  QList<LinhaAnexoXVIII> linhas_;
};

class TdmAnexo_XVIII final : public TdmRelatorio {
 public:
  TdmAnexo_XVIII();

  // The four block statements; their parameters are INICIO and FIM.
  static QStringList blocos();

  const RegistrosAnexoXVIII& registros() const { return registros_; }

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  RegistrosAnexoXVIII registros_;
  DataPacket pacote_;
  std::unique_ptr<report::PacketSource> fonte_;
};

}  // namespace murav::reports
