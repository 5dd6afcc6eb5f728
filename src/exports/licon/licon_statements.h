#pragma once

#include <QString>

// The statements of the LICON run: which bids and contracts each workbook writer exports,
// the lines of the workbooks, and the marking of what was sent. The end date goes bound
// as :DTFIM; the bid or contract marked as :NLICITACAO or :CONTRATO. `filtro` is the
// entity condition of the run (" AND TABEMPRESA.EMPRESA = ..."), pasted after its
// "TABEMPRESA." prefix is replaced by the statement's own alias.
namespace murav::licon {

enum class BidKind { Lots, Items, Engineering };
enum class BidList { Lots, LotItems, Items, EngineeringLots, Budget };

// What the bid lists draw on, each table read once for the bids a run may export (closed up
// to :DTFIM, not sent, of the run's entities):
// - Bids: one row per court record: NLICITACAO, NUMLIC, NR_LICITACAO, ANO_LICITACAO,
//   NR_PROCESSO, ANO_PROCESSO, MODALIDADE, DATAE, OBJETO, ESPECIETCE (null as '1';
//   natureOfBid names it), ADJ_GLOBAL (1 when awarded as a whole or by lot), ENGENHARIA (1 for
//   works and engineering services), SESSAO (the last session, null when none) and VENCEDOR (the
//   winner of lots and whole bids: the GANHOU of the bid's first released quotation won by
//   its own supplier at a price above zero);
// - Items: NUMLIC, ITEM, LOTELIC, QUAN1, VAMED1, PERC_BDI and, from the product, PRODUTO
//   (null without one), DISC1 (its first 500 characters) and SIGLA (of its unit);
// - Quotations: per detail row of an item (NUMLIC, ITEM, ID_CADORC, ITEMORC), each quotation
//   of the item it points to (CODIF,
//   GANHOU, POSITIVA: 1 when its unit price is above zero; all null without one) and the
//   quoting supplier's FORNECEDOR and AUDESP_NUMERO;
// - Statuses: NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP of every session;
// - Finals: the final prices awarded (SUBEM 1): NUMLIC, ULT_SESSAO, ITEMP, VAUNF, PERC_BDI, CODIF;
// - Bidders: the active ones (STATUS null or 'A'): NUMLIC, CODIF, SESSAO, FORNECEDOR,
//   AUDESP_NUMERO.
enum class BidRead { Bids, Items, Quotations, Statuses, Finals, Bidders };
QString bidReadSql(BidRead read, const QString& filtro);
QString natureOfBid(BidKind kind, const QString& especie);

enum class ContractList { Lots, LotItems, Items };
// One row per contract: CODIGO, NR_LICITACAO, ANO_LICITACAO, TIPOCO.
QString contractHeaderSql(const QString& filtro);
// The lines of a list for every contract of the run at once, each with its contract's
// CODIGO; a contract's lines in the order of its workbook.
QString contractLinesSql(ContractList list, const QString& filtro);
QString natureOfContract(const QString& tipoco);

// The marks of one exported bid (:NLICITACAO) and one exported contract (:CONTRATO), each
// only within the conditions under which a run exports and marks.
QString markBidSentSql(const QString& filtro);
QString markContractSentSql(const QString& filtro);

// The entity condition with the statement's alias in place of "TABEMPRESA.".
QString withAlias(const QString& filtro, const QString& alias);

}  // namespace murav::licon
