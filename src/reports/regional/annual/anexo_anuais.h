#pragma once

#include "reports/regional/annual/planilha_anual.h"

#include <QString>

// The annual commitments workbook: one line per commitment, sub-number and date of its
// events (emission, liquidation, payment) of a period, with the supplier, the budget
// classification, the amounts, the bid and contract, the bank data of its first payment
// allocation and its history.
namespace murav::reports::regional {

// The kinds of commitments of the screen's radio group, by item index.
enum TipoEmpenhos { Orcamentarios = 0, ExtraOrcamentarios = 1, RestosAPagar = 2, TodosEmpenhos = 3 };

// The category field untouched: the mask "9.9.99.99.99" with its points and blanks.
inline const QString kCategoriaIntocada = QStringLiteral(" . .  .  .  ");

// The text with every blank replaced by "_"; nothing else changes.
QString TrocaEspacoPorSublinhado(const QString& texto);

// The LIKE pattern of the category condition: the category text as typed, each unfilled
// position a one-character wildcard, followed by "%"; empty (no condition) when the text
// holds only blanks. The untouched field admits every code of the full dotted shape.
QString padraoCategoria(const QString& categoria);

// A supplier tax id as the workbook shows it: its digits, 11 as "000.000.000-00", 14 as
// "00.000.000/0000-00"; any other count gives the empty text.
QString formataInsmf(const QString& insmf);

// The workbook path remembered in the year's "MURAVPARAM.INI", [MURAV_2014] CAMINHO_ANUAIS.
QString caminhoAnuais();
// Raises murav::Error when the file cannot be written; it keeps what it held.
void gravaCaminhoAnuais(const QString& caminho);

class TdmAnexo_ANUAIS : public PlanilhaAnual {
 public:
  // The kind of commitments (radio index 0 to 3) and the category text as the masked field
  // holds it, for the next run.
  void preparaDadosPlanilha(const QString& categoria, int radioIndex);

  const QList<ColunaAnual>& colunas() const override;
  QString sql() const override;
  void parametros(db::Query& consulta, const QDate& inicio, const QDate& fim) const override;
  QStringList sqlFatos() const override;
  void esqueceFatos() override;
  void guardaFato(int fato, const db::Query& linha) override;
  void localiza(const db::Query& consulta) override;
  void escreve(const db::Query& consulta, LinhaAnual& linha) const override;

 private:
  QString condicoes_;
  QString categoria_;  // the bound LIKE pattern, when there is one
  QList<int> campos_;
  FatosPorChave primeiroPagamento_;
  FatosPorChave fornecedores_;
};

}  // namespace murav::reports::regional
