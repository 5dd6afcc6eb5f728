#pragma once

#include "reports/frame/report_module.h"

#include <QDate>
#include <QHash>

// Regional tables I and II: the suppliers of the commitments of expense elements "3..." up
// to the reference month's last day, with their addresses and bids (I) or their commitment
// numbers and what is still committed, liquidated but unpaid, and paid (II).
namespace murav::reports::regional {

// The address as the table prints it: the street, then " - " and the complement, " - " and
// the city, "/" and the state, " - " and the postal code, each only when it is not empty.
QString enderecoCompleto(const QString& ender, const QString& compl_, const QString& cidade, const QString& uf,
                         const QString& cep);
// The bid a supplier came through: "não há" for a waiver of bidding, otherwise the kind of
// bid, a blank and its number.
QString licitacaoDeOrigem(const QString& licit, const QString& numlic);
// Commitment numbers joined by ", ", cut at 256 characters.
QString listaDeEmpenhos(const QList<qint64>& numeros);

// What the three regional tables share: the month in `Tag` and the reference "MM/yyyy".
class TdmTabelaRegional : public TdmRelatorio {
 public:
  int Tag = 0;

 protected:
  using TdmRelatorio::TdmRelatorio;
  // Takes the month from Tag; the reference date of the fiscal year.
  QDate referencia(const EmpresaRelatorio& empresa);
};

class TdmTabela_I : public TdmTabelaRegional {
 public:
  TdmTabela_I();

  ConsultaRelatorio qrTabela;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override { qrTabela.fecha(); }
};

class TdmTabela_II : public TdmTabelaRegional {
 public:
  TdmTabela_II();

  ConsultaRelatorio qrTabela;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void fecha() override;

 private:
  // The commitment numbers of each supplier up to the reference date, read once.
  QHash<qint64, QList<qint64>> empenhos_;
};

}  // namespace murav::reports::regional
