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

// One row per bid: NLICITACAO, NR_LICITACAO, ANO_LICITACAO, NR_PROCESSO, ANO_PROCESSO,
// MODALIDADE, DATAE, OBJETO, ESPECIETCE (null as '1'; natureOfBid names it).
QString bidHeaderSql(BidKind kind, const QString& filtro);
// The lines of a list for every bid of the run at once, each with its bid's NLICITACAO and
// the description column DS_LOTE or DS_ITEM; a bid's lines in the order of its workbook.
QString bidLinesSql(BidList list, const QString& filtro);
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
