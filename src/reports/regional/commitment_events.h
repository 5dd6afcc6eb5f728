#pragma once

#include "reports/frame/report_module.h"

#include <QDate>
#include <QHash>

// The list of commitments, liquidations and payments of a month ("ANEXO EXTRA"): one line
// per commitment event, with the supplier, the budget classification, the three amounts and
// the history, the totals and three signatures.
namespace murav::reports::regional {

// Which commitments the list covers.
enum class TipoEmpenho { Orcamentario, ExtraOrcamentario, RestosAPagar };

// The condition on the ficha (DESDIS) that selects the kind's commitments.
QString condicaoDoTipo(TipoEmpenho tipo);

// The month's period: from its 1st (January from the 2nd) to its last day.
struct PeriodoDoMes {
  QDate inicio;
  QDate fim;
};
// A month outside 1 to 12 or a year that is not a number throws murav::Error.
PeriodoDoMes periodoDoMes(int mes, const QString& exercicio);

class TdmAnexoExtra : public TdmRelatorio {
 public:
  TdmAnexoExtra();

  // The month (1 to 12), the kind, and the chooser's month as its list shows it
  // ("03 - Março"), which the header prints.
  int Tag = 0;
  TipoEmpenho tipo = TipoEmpenho::Orcamentario;
  QString mesDoEscolhedor;

  ConsultaRelatorio QSITUACAO;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  // Per commitment, its supplier and classification, read once.
  QHash<qint64, QList<Value>> lookup_;
};

}  // namespace murav::reports::regional
