#pragma once

#include "reports/annexes/expense_measures.h"
#include "reports/frame/report_module.h"

#include <array>
#include <memory>
#include <vector>

// The budget expense of the year up to the chosen month (`FormTag`), per budget unit: by
// economic category, per ficha, and its evolution. Each per-row amount is a sum (a measure)
// read before the rows and looked up by the row's key; the changes, the commitments and the
// liquidations are each read once for all the measures (MedidasDaDespesa), or summed by the
// module as it streams them.
namespace murav::reports {

// What the three annexes share: measures opened with the month, the main rows, closing.
class TdmDespesaDoMes : public TdmRelatorio {
 public:
  ConsultaRelatorio qrContas;

  // A measure by its name; throws for an unknown one.
  const MedidaRelatorio& medida(const QString& nome) const;

 protected:
  TdmDespesaDoMes(QString formulario);
  // The measures are summed by `chave` (expressions over the ficha, D) and looked up by the
  // main rows' fields `campos`; `fichas` narrows the fichas whose movements count. Set before
  // the first measure.
  void somaPor(QStringList chave, QStringList campos, QString fichas = {});
  // A measure the main rows look up under its own name: the sum of its parts.
  void adicionaMedida(const QString& nome, QList<MedidasDaDespesa::Parte> partes);
  // A measure the module sums itself as it reads (MedidaRelatorio::acumula, in prepara), looked
  // up by `chaves` as the others; emptied with them.
  MedidaRelatorio& adicionaMedidaDoModulo(const QString& nome, const QStringList& chaves);
  // The appropriation changes before and in the month, positive and negative apart
  // (SuplePosAnt, SupleNegAnt, SuplePosMes, SupleNegMes), of the fichas `daFicha` admits.
  void adicionaAlteracoes(const QString& daFicha = {});
  // Payments of the month and up to it, of commitments paid directly (EmpPagMes, EmpPagAcu)
  // and of sub-commitments (SubPagMes, SubPagAcu), budget fichas only.
  void adicionaPagamentos();
  // DotacaoAtu, Suplementacao, PagosMes and PagosAcu from the measures above.
  void calculaDotacaoEPagos();
  // A field naming the row's code: `sql` reads the name table once (its key columns, then the
  // name) and each row looks its fields `chaves` up in it, as a LEFT JOIN on the table's key
  // would name it. Only for a table keyed on exactly those columns.
  void nomeia(const QString& campo, const QString& sql, const QStringList& chaves);
  // NOMEPODER, NOMEORGAO and NOMEUNIDADE from the rows' PODER, CODORGAO (the ficha's ORGAO)
  // and CODLO.
  void nomeiaAUnidade();
  // The measures and the main statement, with the parameters they name.
  void prepara(const EmpresaRelatorio& empresa) override;
  // The month (`MES`, from `FormTag`, refused outside 1 to 12) by default.
  virtual QList<std::pair<QString, Value>> parametros() const;
  void fecha() override;
  // The main statement.
  virtual QString sqlPrincipal() const = 0;

  // A field of the row, null read as 0.
  static Decimal d(const ConsultaRelatorio& r, const char16_t* campo) { return r.decimal(campo); }

 private:
  std::vector<std::unique_ptr<MedidaRelatorio>> medidas_;
  std::vector<std::unique_ptr<NomesPorChave>> nomes_;
  QStringList campos_;
  MedidasDaDespesa somas_;
};

// "DEMONSTRATIVO DA DESPESA REALIZADA POR CATEGORIA ECONOMICA": per unit and category.
class TdmAnexo_V final : public TdmDespesaDoMes {
 public:
  TdmAnexo_V();

 protected:
  QString sqlPrincipal() const override;
  void prepara(const EmpresaRelatorio& empresa) override;

 private:
  // The commitments and their liquidations read once each and summed per unit and category
  // on the client, into the measures below.
  void somaEmpenhosEPagamentos();

  enum Medida { EmpMes, EmpAcu, EmpReserva, EmpPagMes, EmpPagAcu, SubPagMes, SubPagAcu, kMedidas };
  std::array<MedidaRelatorio*, kMedidas> medidasDoModulo_{};
};

// "BALANCETE DA DESPESA": per ficha, appropriation, commitment, liquidation, annulment and
// payment of the month and of the year.
class TdmAnexo_VI final : public TdmDespesaDoMes {
 public:
  TdmAnexo_VI();

 protected:
  QString sqlPrincipal() const override;
};

// "DEMONSTRATIVO DA EVOLUÇÃO E EXECUÇÃO ORÇAMENTÁRIA": per ficha, the appropriation and its
// changes, commitment and payment of the month and of the year.
class TdmAnexo_XI final : public TdmDespesaDoMes {
 public:
  TdmAnexo_XI();

 protected:
  QString sqlPrincipal() const override;
};

// "COMPARATIVO DA DESPESA AUTORIZADA COM A REALIZADA": per ficha, the appropriation
// authorised up to the period's end, budget and extra-budget, against the committed amount.
class TdmAnexo_IX final : public TdmDespesaDoMes {
 public:
  TdmAnexo_IX();

 protected:
  QString sqlPrincipal() const override;
  QList<std::pair<QString, Value>> parametros() const override;
};

// "SUPLEMENTAÇÕES E REDUÇÕES ORÇAMENTÁRIAS": per ficha, the supplementations and reductions
// of the month and of the year up to it.
class TdmAnexo_X final : public TdmDespesaDoMes {
 public:
  TdmAnexo_X();

 protected:
  QString sqlPrincipal() const override;
};

// "QUADRO DEMONSTRATIVO DA DESPESA COM PESSOAL": per organ with personnel-expense fichas,
// committed and paid in the month and up to it.
class TdmAnexo_XIV final : public TdmDespesaDoMes {
 public:
  TdmAnexo_XIV();

 protected:
  QString sqlPrincipal() const override;
};

}  // namespace murav::reports
