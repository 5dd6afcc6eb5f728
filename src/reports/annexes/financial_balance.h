#pragma once

#include "reports/frame/report_module.h"

#include <QDate>

#include <memory>

// "BALANCETE FINANCEIRO": receipts on the left, expenditure on the right, each closed by the
// cash balance carried in and carried on, so that both sides total the same. Three ways to
// build the rows: from the balance codes of the daily entries (budget), or from receipts,
// payments and cash movements with the budget expenditure split by function or by
// economic group.
namespace murav::reports {

class TdmAnexo_I final : public TdmRelatorio {
 public:
  enum Modo { Orcamentario, Funcao, Grupo };

  TdmAnexo_I();

  // Chosen on the option form before each print.
  Modo modo = Orcamentario;

  // The rows of each side: BALCO, NOME_CONTA (40 characters at most), VALOR1 (detail),
  // VALOR2 (sub-group), VALOR3 (group; only this column enters the totals).
  DataPacket qrReceita;
  DataPacket qrDespesa;
  Decimal TotRec;
  Decimal TotDes;

  // Builds both sides in the budget mode.
  void anexoI_financeiro_orcamentario();
  // Builds both sides split by function ("F") or by economic group (anything else).
  void anexoI_financeiro_funcao_ou_grupo(const QString& TIPO);

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;

 private:
  enum class Lado { Receita, Despesa };
  void LeLancamentos();
  // One row summed from the daily entries of the balance codes the filter admits.
  void Incluir_Conta(const QString& Filtro, const QString& Codigo, const QString& Titulo, Lado lado);
  // One row summed from receipts, payments or cash movements; `chave` is bound to the
  // filter's :CHAVE.
  void Incluir_Conta2(const QString& Filtro, const QString& Codigo, int coluna, const QString& Titulo, Lado lado,
                      const Value& chave = {});
  // One row per extra-budget ficha that moved in the period: the statement gives its
  // number and name, the filter sums it.
  void fichasExtraorcamentarias(const QString& sql, const QString& filtro, const QString& codigo, Lado lado);
  // The two "Empenhos a Pagar" rows from the month's commitments and payments.
  void corrige_empenhos_a_pagar();
  void cria();
  DataPacket& linhas(Lado lado) { return lado == Lado::Receita ? qrReceita : qrDespesa; }
  void acrescenta(Lado lado, const QString& codigo, const QString& titulo, int coluna, const Decimal& valor);
  Decimal soma(const QString& sql, const QList<std::pair<QString, Value>>& parametros);
  void totaliza();

  SomasPorCodigo lancamentos_;
  QDate inicio_;
  QDate fim_;
  std::unique_ptr<report::PacketSource> receitas_;
  std::unique_ptr<report::PacketSource> despesas_;
};

}  // namespace murav::reports
