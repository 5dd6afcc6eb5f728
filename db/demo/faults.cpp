/*
 * Builds a catalogue of named faults and applies one of them to a demo database. Each fault is a
 * short list of SQL statements that damages one spot of the data, so that one particular check or
 * file writer reports an error. The helpers compose subqueries that mostly pick the lowest key
 * among the matching rows, often only those of the town hall (EMPRESA = 1). They leave the year in
 * date literals as a %1 marker. build assembles the list, faults caches it once, findFault looks a
 * fault up by name, and applyFault fills in the year and runs the statements in one transaction,
 * rolling back if any statement fails or changes nothing.
 */
#include "faults.h"

#include "platform/db/connection.h"
#include "platform/value/errors.h"

namespace murav::demo {
namespace {

// March, the month most faults show in.
const QString kMarch = QStringLiteral("BETWEEN '01.03.%1' AND '31.03.%1'");

// Appends the March range to a column. The two %1 markers survive until applyFault, and
// QString::arg replaces every copy of the lowest marker, so both dates get the same year. For
// example, inMarch("P.DATAE") gives "P.DATAE BETWEEN '01.03.%1' AND '31.03.%1'".
QString inMarch(const QString& column) { return column + u' ' + kMarch; }

// The first budget commitment of the town hall in March (not a reinforcement or an
// annulment), as a subquery giving its PKEMP.
QString marchCommitment(const QString& extra = {}) {
  // `extra` is pasted after the March range and before the closing parenthesis, so it must begin
  // with " AND ". If no row qualifies, MIN yields NULL. A "PKEMP = " comparison against it then
  // matches nothing, and applyFault reports that the fault found nothing to change.
  return QStringLiteral("(SELECT MIN(P.PKEMP) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA "
                        "WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND P.PKEMPA IS NULL AND P.VADEM > 0 AND ") +
         inMarch(QStringLiteral("P.DATAE")) + extra + u')';
}

// The first commitment carried from the previous year.
const QString kFirstCarried =
    QStringLiteral("(SELECT MIN(PKEMP) FROM DESPES WHERE ANO_RESTO IS NOT NULL AND PKEMPA IS NULL)");

// The first commitment carried from the previous year whose payment the town hall reversed
// in March.
QString marchPriorYearReversal() {
  // Only negative apportionment rows (VALOR < 0) count as reversals.
  // prior-year-reversal-without-source calls this twice. Its statements change neither VALOR,
  // DTLAN nor ANO_RESTO, so both calls resolve to the same commitment.
  return QStringLiteral("(SELECT MIN(R.PKEMP) FROM RATEIO_PAGAMENTO R JOIN DESPES P ON P.PKEMP = R.PKEMP "
                        "WHERE P.ANO_RESTO IS NOT NULL AND R.EMPRESA = 1 AND R.VALOR < 0 AND ") +
         inMarch(QStringLiteral("R.DTLAN")) + u')';
}

// The town hall's first bank account (not a cash account).
const QString kFirstBankAccount =
    QStringLiteral("(SELECT MIN(CONTA) FROM DESCON WHERE EMPRESA = 1 AND BALCO_TCE = '111110200')");

// The town hall's first apportionment of a March payment, as a subquery giving its ID.
QString marchApportionment() {
  // The VALOR > 1000 filter keeps out the rows of value 1 that payment-split-over-cheques and
  // payment-without-liquidation insert. Those rows also get IDs above every existing one. So later
  // calls within the same fault still resolve to the original apportionment.
  return QStringLiteral("(SELECT MIN(R.ID) FROM RATEIO_PAGAMENTO R JOIN DESPES P ON P.PKEMP = R.PKEMP "
                        "WHERE R.EMPRESA = 1 AND R.CHEQN <> 'DESCONTO' AND R.VALOR > 1000 AND P.VADEM > 0 AND ") +
         inMarch(QStringLiteral("R.DTLAN")) + u')';
}

// The part that apportionment paid (not a withholding, which is an item of the same ID), as
// a condition on `alias`'s row.
QString marchApportionmentPaid(const QString& alias = {}) {
  // With alias "R" the condition reads "R.ID = (...) AND R.CHEQN <> 'DESCONTO'"; with no alias the
  // columns stay bare, for statements whose FROM has no alias. The outer CHEQN test is needed
  // because the subquery only chooses the ID. Without it, the withholding rows carrying that ID
  // would match as well.
  const QString a = alias.isEmpty() ? QString() : alias + u'.';
  return a + QStringLiteral("ID = ") + marchApportionment() + QStringLiteral(" AND ") + a +
         QStringLiteral("CHEQN <> 'DESCONTO'");
}

// The first budget ficha of the town hall with a budget update in March, registered before
// March, as a subquery giving its FICHA.
QString marchUpdatedFicha() {
  // The ficha must be registered before March (DT_INSERIR) and have a DESALD row dated in March.
  // The two update-* faults change only ELEMENTO or FONRO, which leave these criteria untouched.
  return QStringLiteral("(SELECT MIN(D.FICHA) FROM DESDIS D JOIN DESALD A ON A.FICHA = D.FICHA "
                        "WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND D.DT_INSERIR < '01.03.%1' AND ") +
         inMarch(QStringLiteral("A.DTLAN")) + u')';
}

// The town hall's first commitment carried from the previous year that is not personnel
// expense and has a creditor, as a subquery giving its PKEMP.
const QString kTownHallCarried =
    QStringLiteral("(SELECT MIN(P.PKEMP) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EMPRESA = 1 AND "
                   "P.ANO_RESTO IS NOT NULL AND P.PKEMPA IS NULL AND P.CODIF > 0 AND P.CATEC_ANT NOT LIKE '3.1.%')");

// The statement that changes a column of the town hall's carried commitment (kTownHallCarried)
// to `value`, an SQL expression that may read the column's old value.
QString changeCarried(const QString& column, const QString& value) {
  // The two-argument arg fills %1 and %2 in one pass, so nothing inside `value` is scanned again.
  // kTownHallCarried is appended after arg, which keeps its LIKE pattern away from it. For
  // example, changeCarried("CFPRO_ANT", "''") gives "UPDATE DESPES SET CFPRO_ANT = '' WHERE PKEMP
  // = (SELECT MIN(P.PKEMP) ...)".
  return QStringLiteral("UPDATE DESPES SET %1 = %2 WHERE PKEMP = ").arg(column, value) + kTownHallCarried;
}

// The statement that sets the history of the town hall's carried commitment, and of every
// movement that shares its number and old unit (where the file may read it from), to `value`.
QString carriedHistory(const QString& value) {
  // Both %2 markers become the same subquery. Every row with a non-null CODLO_ANT and the same
  // NEMPG and CODLO_ANT as the chosen commitment gets `value`, the chosen row included. The result
  // holds no %1, so applyFault runs it unchanged.
  return QStringLiteral("UPDATE DESPES SET PRODU = %1 WHERE CODLO_ANT IS NOT NULL AND "
                        "NEMPG = (SELECT NEMPG FROM DESPES WHERE PKEMP = %2) AND "
                        "CODLO_ANT = (SELECT CODLO_ANT FROM DESPES WHERE PKEMP = %2)")
      .arg(value, kTownHallCarried);
}

// A commitment of the town hall carried from an earlier year and paid in January, as a
// subquery giving its PKEMP: the first (`first`) or the last.
QString carriedPaidInJanuary(bool first) {
  // The second argument is the text "%1". arg turns %1 into MIN or MAX and each %2 into a fresh
  // %1, so the January dates keep a year marker for applyFault. Trace: "%1(P.PKEMP)" becomes
  // "MIN(P.PKEMP)", and "'01.01.%2'" becomes "'01.01.%1'". applyFault later replaces that %1 with
  // the year. The pattern '3211%' holds no digit after %, so arg leaves it alone.
  return QStringLiteral("(SELECT %1(P.PKEMP) FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA "
                        "JOIN RATEIO_PAGAMENTO R ON R.PKEMP = P.PKEMP WHERE D.EMPRESA = 1 AND D.BALCO LIKE '3211%' "
                        "AND R.VALOR > 0 AND R.DTLAN BETWEEN '01.01.%2' AND '31.01.%2')")
      .arg(first ? QStringLiteral("MIN") : QStringLiteral("MAX"), QStringLiteral("%1"));
}

// The first supplier of the kind (CODTIP: '03' a company, '04' a person) committed by the
// town hall in March, as a subquery giving its CODIF.
QString marchSupplier(const QString& kind) {
  // arg(kind) runs before inMarch is appended. In the other order, arg would replace every %1,
  // including the two year markers of the March range, with the kind.
  return QStringLiteral("(SELECT MIN(P.CODIF) FROM DESPES P JOIN DESFOR F ON F.CODIF = P.CODIF JOIN DESDIS D ON "
                        "D.FICHA = P.FICHA WHERE F.CODTIP = '%1' AND D.EMPRESA = 1 AND P.VADEM <> 0 AND ")
             .arg(kind) +
         inMarch(QStringLiteral("P.DATAE")) + u')';
}

// A formatted CPF or CNPJ in `column` with its check digits changed, so that they are wrong.
QString wrongCheckDigits(const QString& column) {
  // Cuts the last two characters and appends '00', or '01' when they already were '00', so the new
  // ending always differs from the old one. For example, an ending "-45" becomes "-00", and an
  // ending "-00" becomes "-01". arg fills all four %1 markers with the column name.
  return QStringLiteral("SUBSTRING(%1 FROM 1 FOR CHAR_LENGTH(%1) - 2) || IIF(RIGHT(%1, 2) = '00', '01', '00')")
      .arg(column);
}

// The order of the add calls is the order of the returned list. The section headings tie that
// order to the order of the consistency checks and writers.
QList<Fault> build() {
  QList<Fault> all;
  // The lambda captures `all` by reference and takes the statements by value, so each braced list
  // can be moved into its Fault. The name is read as Latin-1 and the two prose texts as UTF-8.
  auto add = [&](const char* name, const char* fails, const char* description, int month, QStringList statements) {
    // Braced initialisation fills the Fault's members in declaration order, so these five values
    // must keep that order.
    all.append({QString::fromLatin1(name), QString::fromUtf8(fails), QString::fromUtf8(description), month,
                std::move(statements)});
  };

  // ---- the consistency checks, in their order ---------------------------------------
  add("prior-year-unit-missing",
      "the check of the budget units of outstanding commitments; the unit file's error for a unit that no "
      "longer exists (in January, when every unit is sent)",
      "a commitment carried from the previous year names a budget unit that no longer exists", 0,
      {QStringLiteral("UPDATE DESPES SET CODLO_ANT = '029999' WHERE PKEMP = ") + kFirstCarried});
  // This update touches every revenue code whose origin starts with 1111. If there is none, the
  // statement changes no row and applyFault rejects the fault.
  add("outdated-revenue-table", "the check that the registers are filled and the revenue table is current",
      "a revenue code of the structure before 2018 is still marked valid", 0,
      {QStringLiteral("UPDATE RECTAB SET VALIDO = 'S' WHERE CODRE_ORIGEM LIKE '1111%'")});
  add("no-expense-authorisers", "the check that the registers are filled",
      "the register of expense authorisers is empty", 0,
      {QStringLiteral("DELETE FROM VELTO_ORDENADOR")});
  // Deletes every apportionment row of the lowest-numbered completed March order of the town hall,
  // so the order remains with none.
  add("payment-order-without-apportionment", "the check of the payment orders without apportionment",
      "a completed March payment order of the town hall has no apportionment row", 3,
      {QStringLiteral("DELETE FROM RATEIO_PAGAMENTO WHERE ORDPG = (SELECT MIN(ORDPG) FROM ORDPAG "
                      "WHERE EMPRESA = 1 AND COMP = 'S' AND ") +
       inMarch(QStringLiteral("DTPAG")) + u')'});
  // The two inserts must run in this order. The first adds an order numbered MAX(ORDPG) + 1; the
  // second reads MAX(ORDPG) to attach its row (instalment 99, VALOR 1) to that new order. The
  // first statement does not touch RATEIO_PAGAMENTO, so both statements select the same
  // apportionment.
  add("payment-without-liquidation", "the check of the apportionments against what was paid",
      "a March payment order pays 1,00 on a liquidation (instalment 99) the commitment does not have", 3,
      {QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, CODIF, COMP, DTPAG, PRODU) "
                      "SELECT (SELECT MAX(ORDPG) + 1 FROM ORDPAG), 9999, R.EMPRESA, P.CODIF, 'S', R.DTLAN, "
                      "'Pagamento de parcela sem liquidação' FROM RATEIO_PAGAMENTO R "
                      "JOIN DESPES P ON P.PKEMP = R.PKEMP WHERE ") +
           marchApportionmentPaid(QStringLiteral("R")),
       QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, CONTA, "
                      "CONTAD, CHEQN, ITEM, TIPODOCFINAN) "
                      "SELECT (SELECT MAX(ID) + 1 FROM RATEIO_PAGAMENTO), (SELECT MAX(ORDPG) FROM ORDPAG), EMPRESA, "
                      "PKEMP, NEMPG, 99, DTLAN, 1, CONTA, CONTAD, '999999', '1', TIPODOCFINAN "
                      "FROM RATEIO_PAGAMENTO WHERE ") +
           marchApportionmentPaid()});
  add("entity-without-kind", "the check of the entity's kind", "the town hall's kind of entity is blank", 0,
      {QStringLiteral("UPDATE TABEMPRESA SET TIPO = NULL WHERE EMPRESA = 1")});
  // The insert adds a second cheque row of 1 under the same order and instalment; the update then
  // takes 1 from the original, so the total paid is unchanged. For example, a row of 1500 becomes
  // 1499 plus a row of 1. The update still finds the original because the new row fails VALOR >
  // 1000.
  add("payment-split-over-cheques", "the check of instalments paid in several cheques or accounts",
      "a March instalment of the town hall is paid by one order in two cheques", 3,
      {QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, CONTA, "
                      "CONTAD, CHEQN, ITEM, TIPODOCFINAN) "
                      "SELECT (SELECT MAX(ID) + 1 FROM RATEIO_PAGAMENTO), ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, "
                      "1, CONTA, CONTAD, '859999', '2', 1 FROM RATEIO_PAGAMENTO WHERE ") +
           marchApportionmentPaid(),
       QStringLiteral("UPDATE RATEIO_PAGAMENTO SET VALOR = VALOR - 1 WHERE ") + marchApportionmentPaid()});
  // Only rows dated in March are deleted, so the IE 1 to 4 entries of other months stay.
  add("journal-opening-missing", "the check of the month's opening and monthly journal entries",
      "March's monthly quota and budget-change entries are missing from the journal", 3,
      {QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE IN (1, 2, 3, 4) AND ") + inMarch(QStringLiteral("DATAE"))});
  // IE > 3 AND IE < 32 selects kinds 4 to 31. Only rows from the first of December of the applied
  // year onward go, so every earlier month keeps its entries.
  add("journal-routine-missing",
      "the check that the journal's routine entries reach the month; in December also the checks of the "
      "revenue and the commitments against the journal",
      "the journal's routine entries stop at the end of November", 12,
      {QStringLiteral("DELETE FROM CONDIA_TCE WHERE IE > 3 AND IE < 32 AND DATAE >= '01.12.%1'")});
  // Setting CODAUDESP to 0 rather than NULL keeps the column filled but with a code of zero.
  add("entity-without-court-unit", "the check of the entities' court unit codes",
      "the health fund (entity 2) has no court unit code", 0,
      {QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 0 WHERE EMPRESA = 2")});
  // Picks the lowest-coded authoriser whose term starts in month 6 of any year.
  add("authoriser-without-unit", "the check of the expense authorisers (one without a unit)",
      "an expense authoriser whose term starts in June has no budget unit", 6,
      {QStringLiteral("UPDATE VELTO_ORDENADOR SET UNIDADE = NULL WHERE CODIGO = (SELECT MIN(CODIGO) FROM "
                      "VELTO_ORDENADOR WHERE EXTRACT(MONTH FROM DTINI) = 6)")});
  // Inserts an authoriser coded 0 for the newest political agent. It takes the unit of the first
  // March commitment and a term covering all of March, so that unit has two authorisers on the
  // commitment's date.
  add("two-authorisers-same-day",
      "the check of the expense authorisers (two for a unit on a commitment's date); the commitment "
      "file's query of the authoriser's CPF",
      "a second expense authoriser is registered for all of March for a unit that commits in March", 3,
      {QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) "
                      "SELECT 0, (SELECT MAX(CODIGO) FROM VELTO_AGENTEPOLITICO), D.CODLO, '01.03.%1', '31.03.%1' "
                      "FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE P.PKEMP = ") +
       marchCommitment()});
  // kFirstCarried, unlike kTownHallCarried, is not limited to the town hall or to commitments with
  // a creditor.
  add("prior-year-commitment-dated-this-year", "the check of outstanding commitments dated in this year",
      "a commitment carried from the previous year is dated in January of this year", 0,
      {QStringLiteral("UPDATE DESPES SET DATAE = '15.01.%1' WHERE PKEMP = ") + kFirstCarried});
  // Only the receipt with the lowest NLANC among the town hall's March budget receipts changes.
  add("revenue-not-journaled", "the check of the month's revenue against the journal",
      "a March receipt of the town hall was raised by 1,00 after the journal was posted", 3,
      {QStringLiteral("UPDATE RECEIT SET VAREC = VAREC + 1 WHERE NLANC = (SELECT MIN(R.NLANC) FROM RECEIT R "
                      "JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.EMPRESA = 1 AND D.EXTRA = 'N' AND ") +
       inMarch(QStringLiteral("R.DTLAN")) + u')'});
  // Raising VADEM by 1 keeps it above 0, so marchCommitment still picks this commitment for any
  // fault applied later on the same books.
  add("commitment-not-journaled", "the check of the month's commitments against the journal",
      "a March commitment of the town hall was raised by 1,00 after the journal was posted", 3,
      {QStringLiteral("UPDATE DESPES SET VADEM = VADEM + 1 WHERE PKEMP = ") + marchCommitment()});
  add("month-balance-missing", "the check of the monthly balances",
      "the March balance of the court's chart is missing for the health fund (entity 2)", 3,
      {QStringLiteral("DELETE FROM CONPLA_TCE_MES WHERE MES = '03' AND UG = 2")});
  // The copy differs from the first account only in the separator of CONTA and CONTAC and in an
  // opening balance of 0. Once separators are ignored, the two numbers are equal.
  add("duplicate-bank-account", "the check of duplicated bank accounts",
      "a bank account was registered a second time with a point where the first has a hyphen", 0,
      {QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, BALCO_TCE, EMPRESA, CLASSPI, "
                      "TIPO, VINGRUPO, VINCODIGO, SALDOINICIAL, DTLAN, DT_INSERIR) "
                      "SELECT REPLACE(CONTA, '-', '.'), BANCO, AGENCIA, REPLACE(CONTAC, '-', '.'), RECUR, BALCO, "
                      "BALCO_TCE, EMPRESA, CLASSPI, TIPO, VINGRUPO, VINCODIGO, 0, DTLAN, DT_INSERIR FROM DESCON "
                      "WHERE CONTA = ") +
       kFirstBankAccount});

  // ---- data errors the writers log ---------------------------------------------------
  add("budget-law-missing",
      "the budget file's error for a plan law not registered", "the plan (PPA) law is not registered", 0,
      {QStringLiteral("DELETE FROM PPA_CADASTRO WHERE MODULO = 'PPA'")});
  // Empties the name of the lowest programme code; the action fault below does the same for the
  // lowest action code.
  add("program-without-name",
      "the programme file's error for a programme without a name", "a government programme has no name", 1,
      {QStringLiteral("UPDATE TABPROGRAMA SET NOME = '' WHERE PROGRAMA = (SELECT MIN(PROGRAMA) FROM TABPROGRAMA)")});
  add("action-without-name",
      "the action file's error for an action without a name", "a project or activity has no name", 1,
      {QStringLiteral("UPDATE TABPROJATIV SET NOME = '' WHERE PROJATIV = (SELECT MIN(PROJATIV) FROM TABPROJATIV)")});
  // Any town-hall budget ficha qualifies here. The lowest FICHA is not necessarily one with a
  // March commitment.
  add("ficha-element-invalid", "the appropriation file's error for an element the court does not know",
      "a budget ficha of the town hall has an expense element the court does not know (98)", 1,
      {QStringLiteral("UPDATE DESDIS SET ELEMENTO = '98' WHERE FICHA = (SELECT MIN(FICHA) FROM DESDIS "
                      "WHERE EXTRA = 'N' AND EMPRESA = 1)")});
  add("ficha-function-invalid",
      "the appropriation file's error for a function code past the court's table of functions",
      "a budget ficha of the town hall has the function 30, which the court's table (up to 28, and 99) "
      "does not have",
      1,
      {QStringLiteral("UPDATE DESDIS SET FUNCAO = '30' WHERE FICHA = (SELECT MIN(FICHA) FROM DESDIS "
                      "WHERE EXTRA = 'N' AND EMPRESA = 1)")});
  // All the bank-account faults change the single account chosen by kFirstBankAccount. Applied
  // together on the same books, they pile onto that one row.
  add("bank-account-without-title",
      "the bank-account file's error for a missing title", "a bank account of the town hall has no title",
      1, {QStringLiteral("UPDATE DESCON SET RECUR = '' WHERE CONTA = ") + kFirstBankAccount});
  add("bank-account-title-short",
      "the bank-account file's error for a title of fewer than five characters",
      "a bank account of the town hall is titled only \"MOV.\"", 1,
      {QStringLiteral("UPDATE DESCON SET RECUR = 'MOV.' WHERE CONTA = ") + kFirstBankAccount});
  add("bank-account-bank-zero", "the bank-account file's error for a bank numbered zero",
      "a bank account of the town hall has the bank number 000", 1,
      {QStringLiteral("UPDATE DESCON SET BANCO = '000' WHERE CONTA = ") + kFirstBankAccount});
  // The copy keeps every other field of the first account, with '7' as both CONTA and CONTAC and
  // an opening balance of 0.
  add("bank-account-number-short",
      "the bank-account file's error for an account number of a single character",
      "a bank account of the town hall was registered a second time with only its check digit (7) as its "
      "number",
      1,
      {QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, RECUR, BALCO, BALCO_TCE, EMPRESA, CLASSPI, "
                      "TIPO, VINGRUPO, VINCODIGO, SALDOINICIAL, DTLAN, DT_INSERIR) "
                      "SELECT '7', BANCO, AGENCIA, '7', RECUR, BALCO, BALCO_TCE, EMPRESA, CLASSPI, TIPO, VINGRUPO, "
                      "VINCODIGO, 0, DTLAN, DT_INSERIR FROM DESCON WHERE CONTA = ") +
       kFirstBankAccount});
  add("bank-account-without-agency", "the bank-account file's error for a missing agency",
      "a bank account of the town hall has no agency", 1,
      {QStringLiteral("UPDATE DESCON SET AGENCIA = '' WHERE CONTA = ") + kFirstBankAccount});
  // The classification becomes an empty text, not NULL, so the run's filling of null
  // classifications does not restore it.
  add("bank-account-without-class",
      "the bank-account file's error for a missing classification (the run fills only a null one)",
      "a bank account of the town hall has its classification erased to an empty text", 1,
      {QStringLiteral("UPDATE DESCON SET CLASSPI = '' WHERE CONTA = ") + kFirstBankAccount});
  add("bank-account-class-invalid", "the bank-account file's error for a classification outside 1 to 6",
      "a bank account of the town hall has the classification 9", 1,
      {QStringLiteral("UPDATE DESCON SET CLASSPI = '9' WHERE CONTA = ") + kFirstBankAccount});
  // The budget updates: a ficha of the town hall updated in March and sent with the
  // appropriations in January, so that in March only the budget-update file sees it; its
  // errors are logged under the appropriation file's number.
  add("update-element-invalid", "the budget-update file's error for an element the court does not know",
      "a budget ficha of the town hall updated in March has an expense element the court does not know (98)", 3,
      {QStringLiteral("UPDATE DESDIS SET ELEMENTO = '98' WHERE FICHA = ") + marchUpdatedFicha()});
  // Clears FONRO of the same ficha that update-element-invalid alters, since both use
  // marchUpdatedFicha.
  add("update-without-source", "the budget-update file's error for a ficha without a resource source",
      "a budget ficha of the town hall updated in March has no resource source", 3,
      {QStringLiteral("UPDATE DESDIS SET FONRO = NULL WHERE FICHA = ") + marchUpdatedFicha()});
  // Both statements must change a row. If no decree is dated in March or PARAMORC is empty, the
  // whole fault is rolled back.
  add("decree-without-law", "the decree file's error for a decree without a law",
      "March's decree names no law, and the budget parameters have lost the budget law it would fall back on", 3,
      {QStringLiteral("UPDATE CADDECRETO SET LEI = NULL WHERE ") + inMarch(QStringLiteral("DTLAN")),
       QStringLiteral("UPDATE PARAMORC SET LEI = NULL")});
  // Targets the agent coded 1. The CPF keeps its formatting and only the last two characters
  // change.
  add("agent-invalid-cpf", "the political-agent file's error for an invalid CPF",
      "the mayor's CPF has wrong check digits (the mayor is registered in January)", 1,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET CPF = ") + wrongCheckDigits(QStringLiteral("CPF")) +
       QStringLiteral(" WHERE CODIGO = 1")});
  // The source is named by a fixed code. Books without a FONRO row of that code make applyFault
  // fail.
  add("source-name-too-short",
      "the source-relation file's error for a name that is too short",
      "a resource source's name is shorter than five letters",
      0, {QStringLiteral("UPDATE FONRO SET DESCRICAO = 'R.O.' WHERE FONRO = '15000000'")});
  // Several faults call marchCommitment, and each resolves to the same commitment as long as VADEM
  // stays above 0.
  add("commitment-element-invalid", "the commitment file's error for an element the court does not know",
      "a March commitment of the town hall has an expense element the court does not know (98)", 3,
      {QStringLiteral("UPDATE DESPES SET ELEMENTO = '98' WHERE PKEMP = ") + marchCommitment()});
  add("commitment-history-short", "the commitment file's error for a history of fewer than 50 characters",
      "a March commitment of the town hall has a history of fewer than 50 characters", 3,
      {QStringLiteral("UPDATE DESPES SET PRODU = 'Material para a secretaria.' WHERE PKEMP = ") +
       marchCommitment()});
  // Not limited to the town hall or to a month. The lowest daily-allowance commitment of any
  // budget ficha with VADEM > 0 is changed.
  add("commitment-sub-element-invalid", "the commitment file's error for a sub-element the court does not know",
      "a commitment of daily allowances (element 14, which has no catch-all sub-element) has the breakdown 77, "
      "a sub-element the court does not know; the month is the commitment's",
      0,
      {QStringLiteral("UPDATE DESPES SET DESDOBRO = '77' WHERE PKEMP = (SELECT MIN(P.PKEMP) FROM DESPES P "
                      "JOIN DESDIS D ON D.FICHA = P.FICHA WHERE D.EXTRA = 'N' AND P.ELEMENTO = '14' "
                      "AND P.PKEMPA IS NULL AND P.VADEM > 0)")});
  // `extra` narrows the pick to a commitment with a creditor, an element other than 11 and a
  // company supplier. Both INSMF and AUDESP_NUMERO are cleared, and the trailing ')' closes the
  // outer SELECT CODIF.
  add("creditor-without-tax-id",
      "the commitment file's error for a creditor without CPF/CNPJ; the supplier file's error for "
      "a supplier without one",
      "the company of a March commitment of the town hall has no CPF/CNPJ", 3,
      {QStringLiteral("UPDATE DESFOR SET INSMF = NULL, AUDESP_NUMERO = NULL WHERE CODIF = (SELECT CODIF FROM DESPES "
                      "WHERE PKEMP = ") +
       marchCommitment(QStringLiteral(" AND P.CODIF > 0 AND P.ELEMENTO <> '11' AND "
                                      "EXISTS (SELECT 1 FROM DESFOR F WHERE F.CODIF = P.CODIF AND F.CODTIP = '03')")) +
       u')'});
  // ---- the commitment files: a March commitment of the town hall; and, in January, the
  // town hall's first commitment carried from the previous year.
  add("commitment-without-source", "the commitment file's error for a commitment without a resource source",
      "a March commitment of the town hall names an empty resource source", 3,
      {QStringLiteral("UPDATE DESPES SET FONRO = '' WHERE PKEMP = ") + marchCommitment()});
  // Deletes every authoriser row of that unit, however many terms it has.
  add("unit-without-authoriser", "the commitment file's error for a unit without an expense authoriser",
      "the budget unit of a March commitment of the town hall has no expense authoriser", 3,
      {QStringLiteral("DELETE FROM VELTO_ORDENADOR WHERE UNIDADE = (SELECT D.CODLO FROM DESPES P JOIN DESDIS D ON "
                      "D.FICHA = P.FICHA WHERE P.PKEMP = ") +
       marchCommitment() + u')'});
  // Changes every town-hall extra-budget ficha marked EXP_TCE = 'S', not just one.
  add("extra-expense-code-invalid",
      "the extra-budget expense file's error for a court code the court's table does not have",
      "the town hall's ficha that pays the withheld consignments over to the INSS carries the court code 20000075, "
      "which the court's table of extra-budget expense codes skips",
      0,
      {QStringLiteral("UPDATE DESDIS SET COD_TCE = '20000075' WHERE EMPRESA = 1 AND EXTRA = 'S' AND EXP_TCE = 'S'")});
  // The value is quoted because changeCarried pastes it as an SQL expression.
  add("carried-unit-invalid", "the carried commitments file's error for an invalid budget unit",
      "a commitment carried from the previous year names the budget unit 990001, a code of no unit", 1,
      {changeCarried(QStringLiteral("CODLO_ANT"), QStringLiteral("'990001'"))});
  // Only INSMF is cleared here, unlike creditor-without-tax-id, which also clears AUDESP_NUMERO.
  add("carried-creditor-without-tax-id", "the carried commitments file's error for a creditor without CPF/CNPJ",
      "the creditor of a commitment carried from the previous year has no CPF/CNPJ", 1,
      {QStringLiteral("UPDATE DESFOR SET INSMF = NULL WHERE CODIF = (SELECT CODIF FROM DESPES WHERE PKEMP = ") +
       kTownHallCarried + u')'});
  add("carried-unit-without-authoriser",
      "the carried commitments file's error for a unit without an expense authoriser",
      "the old budget unit of a commitment carried from the previous year has no expense authoriser", 1,
      {QStringLiteral("DELETE FROM VELTO_ORDENADOR WHERE UNIDADE = (SELECT CODLO_ANT FROM DESPES WHERE PKEMP = ") +
       kTownHallCarried + u')'});
  add("carried-programme-missing",
      "the carried commitments file's error for a missing function, subfunction, programme or action",
      "a commitment carried from the previous year has lost its functional programme", 1,
      {changeCarried(QStringLiteral("CFPRO_ANT"), QStringLiteral("''"))});
  // Keeps the first 12 characters of CFPRO_ANT and appends '9999' as the action part.
  add("carried-action-unknown", "the carried commitments file's error for an unknown project or activity",
      "a commitment carried from the previous year names the action 9999, which no longer exists", 1,
      {changeCarried(QStringLiteral("CFPRO_ANT"), QStringLiteral("SUBSTRING(CFPRO_ANT FROM 1 FOR 12) || '9999'"))});
  // Replaces characters 8 and 9 of CATEC_ANT. For example, "3.3.90.30.00" becomes "3.3.90." + "98"
  // + ".00" = "3.3.90.98.00".
  add("carried-element-invalid", "the carried commitments file's error for an element the court does not know",
      "a commitment carried from the previous year has an expense element the court does not know (98)", 1,
      {changeCarried(QStringLiteral("CATEC_ANT"),
                     QStringLiteral("SUBSTRING(CATEC_ANT FROM 1 FOR 7) || '98' || SUBSTRING(CATEC_ANT FROM 10)"))});
  add("carried-without-history", "the carried commitments file's error for a commitment without a history",
      "a commitment carried from the previous year has no history", 1, {carriedHistory(QStringLiteral("NULL"))});
  // The whole history group found by carriedHistory gets this text of 24 characters, below the 50
  // the file requires.
  add("carried-history-short",
      "the carried commitments file's error for a history of fewer than 50 characters",
      "a commitment carried from the previous year has a history of fewer than 50 characters", 1,
      {carriedHistory(QStringLiteral("'Material de expediente.'"))});
  // Overwrites the whole CATEC_ANT, unlike carried-element-invalid, which keeps the rest of the
  // code.
  add("carried-sub-element-invalid", "the carried commitments file's error for a sub-element the court does not know",
      "a commitment carried from the previous year is of daily allowances (element 14, which has no catch-all "
      "sub-element) with the breakdown 77, a sub-element the court does not know",
      1, {changeCarried(QStringLiteral("CATEC_ANT"), QStringLiteral("'3.3.90.14.77'"))});
  // Kind '04' selects a person, so the changed number is a CPF.
  add("supplier-invalid-cpf", "the supplier file's error for an invalid CPF/CNPJ",
      "a person paid by a March commitment has a CPF with wrong check digits", 3,
      {QStringLiteral("UPDATE DESFOR SET INSMF = ") + wrongCheckDigits(QStringLiteral("INSMF")) +
       QStringLiteral(" WHERE CODIF = ") + marchSupplier(QStringLiteral("04"))});

  // ---- the supplier file: a company or a person of a March commitment of the town hall
  // with one fault in the supplier register.
  add("supplier-without-name", "the supplier file's error for a supplier without a name",
      "a company of a March commitment has its name blank", 3,
      {QStringLiteral("UPDATE DESFOR SET NOME = '' WHERE CODIF = ") + marchSupplier(QStringLiteral("03"))});
  // The fixed ten-character value replaces the CNPJ outright rather than cutting the existing one.
  add("supplier-tax-id-short", "the supplier file's error for a CPF/CNPJ shorter than a formatted CPF",
      "a company of a March commitment has its CNPJ cut to the root's ten characters", 3,
      {QStringLiteral("UPDATE DESFOR SET INSMF = '31.415.926' WHERE CODIF = ") + marchSupplier(QStringLiteral("03"))});
  // An empty text rather than NULL, so the fallback to the entity's city does not apply.
  add("supplier-without-city", "the supplier file's error for a supplier without a city",
      "a company of a March commitment has its city blank (blank, not missing: a missing city is the "
      "entity's)",
      3, {QStringLiteral("UPDATE DESFOR SET CEPCI = '' WHERE CODIF = ") + marchSupplier(QStringLiteral("03"))});
  add("supplier-without-state", "the supplier file's error for a supplier without a state",
      "a person of a March commitment has the state blank (blank, not missing: a missing state is the "
      "entity's)",
      3, {QStringLiteral("UPDATE DESFOR SET UF = '' WHERE CODIF = ") + marchSupplier(QStringLiteral("04"))});
  // Kind '03' selects a company, so the same digit change hits a CNPJ.
  add("supplier-invalid-cnpj", "the supplier file's error for an invalid CPF/CNPJ",
      "a company of a March commitment has a CNPJ with wrong check digits", 3,
      {QStringLiteral("UPDATE DESFOR SET INSMF = ") + wrongCheckDigits(QStringLiteral("INSMF")) +
       QStringLiteral(" WHERE CODIF = ") + marchSupplier(QStringLiteral("03"))});
  // Copies the CNPJ of the lowest-coded company with AUDESP_TIPO 2 onto the highest-coded company.
  // If both are the same supplier, the value does not change, yet the row still counts as updated.
  add("supplier-duplicated",
      "the supplier file's error for a CPF/CNPJ used by two suppliers", "two suppliers share one CNPJ", 0,
      {QStringLiteral("UPDATE DESFOR SET INSMF = (SELECT INSMF FROM DESFOR WHERE CODIF = (SELECT MIN(CODIF) FROM "
                      "DESFOR WHERE CODTIP = '03' AND AUDESP_TIPO = 2 AND INSMF IS NOT NULL)) WHERE CODIF = "
                      "(SELECT MAX(CODIF) FROM DESFOR WHERE CODTIP = '03')")});
  // The entity's CGC is stripped of '.', '/' and '-' to compare with AUDESP_NUMERO. Every supplier
  // holding that number loses it.
  add("entity-not-supplier",
      "the supplier file's error for an entity not registered as a supplier",
      "the council (entity 3) is not registered as a supplier", 0,
      {QStringLiteral("UPDATE DESFOR SET AUDESP_NUMERO = NULL WHERE AUDESP_NUMERO = (SELECT "
                      "REPLACE(REPLACE(REPLACE(CGC, '.', ''), '/', ''), '-', '') FROM TABEMPRESA WHERE EMPRESA = 3)")});

  // ---- the reversal files ----------------------------------------------------------------
  add("prior-year-reversal-without-source",
      "the error of the file of payment reversals of earlier years' commitments for a commitment without a "
      "resource source",
      "a commitment carried from the previous year, whose payment was reversed in March, has no resource source, "
      "and neither has the town hall's ficha of the unprocessed commitments of earlier years", 3,
      {QStringLiteral("UPDATE DESPES SET FONRO = NULL WHERE PKEMP = ") + marchPriorYearReversal(),
       QStringLiteral("UPDATE DESDIS SET FONRO = NULL WHERE FICHA = (SELECT FICHA FROM DESPES WHERE PKEMP = ") +
           marchPriorYearReversal() + u')'});

  // ---- the people files: an agent is sent in the month of registration (the mayor and
  // the vice-mayor in January, the new secretaries in June and September); the responsible
  // technician every month.
  add("agent-without-kind", "the political-agent file's error for an agent without a kind",
      "the mayor's kind of agent is blank (the mayor is registered in January)", 1,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET TIPO = NULL WHERE CODIGO = 1")});
  // Every agent registered in any January loses DATA. With no such agent, the update changes
  // nothing and the fault is rejected.
  add("agents-without-registration-date",
      "the political-agent file's error for a January without any agent of the month (an agent without a "
      "registration date is never selected, so the file's own rule for a missing date cannot speak)",
      "the agents registered in January have lost their registration date", 1,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET DATA = NULL WHERE EXTRACT(MONTH FROM DATA) = 1")});
  // Matches the exact date 15 June of the applied year, since applyFault fills the %1.
  add("agent-without-email", "the political-agent file's error for an agent without an e-mail address",
      "the secretary who takes office in June has no e-mail address", 6,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET EMAIL = NULL WHERE CODIGO = (SELECT MIN(CODIGO) FROM "
                      "VELTO_AGENTEPOLITICO WHERE DATA = '15.06.%1')")});
  add("agent-without-id-card", "the political-agent file's error for an agent without an identity card",
      "the vice-mayor's identity-card number is blank (registered in January)", 1,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET RG = '' WHERE CODIGO = 2")});
  // Same pattern as agent-without-email, for the agent registered on 1 September of the applied
  // year.
  add("agent-without-issuer", "the political-agent file's error for an identity card without its issuer",
      "the secretary who takes office in September has no issuer of the identity card", 9,
      {QStringLiteral("UPDATE VELTO_AGENTEPOLITICO SET ORGAO = '' WHERE CODIGO = (SELECT MIN(CODIGO) FROM "
                      "VELTO_AGENTEPOLITICO WHERE DATA = '01.09.%1')")});
  // No WHERE clause: every responsible row gets wrong check digits.
  add("technician-invalid-cpf", "the responsible-technician file's error for an invalid CPF",
      "the responsible accountant's CPF has wrong check digits", 0,
      {QStringLiteral("UPDATE VELTO_RESPOSANVEL SET CPF = ") + wrongCheckDigits(QStringLiteral("CPF"))});
  add("technician-without-kind", "the responsible-technician file's error for a responsible without a kind",
      "the responsible accountant's kind (accountant or technician) was never chosen", 0,
      {QStringLiteral("UPDATE VELTO_RESPOSANVEL SET TIPO = NULL")});
  // An empty text, set on every responsible row.
  add("technician-without-email",
      "the responsible-technician file's error for a responsible without an e-mail address",
      "the responsible accountant has no e-mail address", 0,
      {QStringLiteral("UPDATE VELTO_RESPOSANVEL SET EMAIL = ''")});
  // Marks every responsible row as inactive, not only one.
  add("technician-deactivated",
      "the responsible-technician file's error for a January without an active responsible",
      "the only responsible accountant is marked as deactivated", 1,
      {QStringLiteral("UPDATE VELTO_RESPOSANVEL SET ATIVO = 'N'")});

  // ---- the payments of commitments carried from earlier years
  add("prior-year-payment-without-unit",
      "the prior-year payment and payment-item files' error for a commitment without its budget unit",
      "a commitment carried from the previous year and paid in January has lost its budget unit", 1,
      {QStringLiteral("UPDATE DESPES SET CODLO_ANT = NULL WHERE PKEMP = ") + carriedPaidInJanuary(true)});
  // MAX rather than MIN, so the two prior-year payment faults hit different commitments whenever
  // more than one qualifies.
  add("prior-year-payment-without-source",
      "the prior-year payment-item file's error for a commitment without a resource source",
      "a commitment carried from the previous year and paid in January has its resource source erased to an "
      "empty text, so that its ficha's is not taken either",
      1, {QStringLiteral("UPDATE DESPES SET FONRO = '' WHERE PKEMP = ") + carriedPaidInJanuary(false)});

  // ---- the writers no run calls -------------------------------------------------------
  add("account-balance-off-by-a-cent",
      "the account-balances file's error for a closing balance that the opening balance, credits and debits "
      "do not give (a file no run writes)",
      "the town hall's March closing balance of its bank accounts in the court's chart is one cent more than "
      "the month's figures give",
      3,
      {QStringLiteral("UPDATE CONPLA_TCE_MES SET SALDO_FINAL = SALDO_FINAL + 0.01 "
                      "WHERE MES = '03' AND UG = 1 AND BALCO = '111110200'")});
  // `all` is returned by value into the static in faults().
  return all;
}

}  // namespace

// The function-local static is built on the first call, with thread-safe initialisation since
// C++11, and lives until the program ends. References and pointers into it therefore stay valid.
const QList<Fault>& faults() {
  static const QList<Fault> all = build();
  return all;
}

// Linear, case-sensitive search that returns the first fault with this name, or nullptr if none
// matches.
const Fault* findFault(const QString& name) {
  for (const Fault& f : faults())
    if (f.name == name) return &f;
  return nullptr;
}

// `year` fills every %1 marker. The statements run in list order because later ones can depend on
// rows the earlier ones insert.
void applyFault(db::Connection& connection, const Fault& fault, int year) {
  // One transaction for all statements, so a fault is either applied whole or leaves the books
  // untouched.
  connection.startTransaction();
  try {
    // Loops by value so that arg changes only the copy; the cached catalogue keeps its markers for
    // later calls.
    for (QString statement : fault.statements) {
      // The contains test skips arg on statements without a marker, where QString::arg would warn
      // about a missing placeholder. Every %1 gets the same year.
      if (statement.contains(QStringLiteral("%1"))) statement = statement.arg(year);
      // A result of 0 counts as failure, for instance when a MIN subquery found no row and yielded
      // NULL. The message names the fault and shows the statement with the year already filled in.
      if (connection.execute(statement) == 0)
        throw Error(QStringLiteral("The fault %1 found nothing to change in these books: %2").arg(fault.name, statement));
    }
    connection.commit();
  } catch (...) {
    // Catches anything, including a failing commit, so no partial change survives.
    connection.rollback();
    // Rethrows the original exception unchanged, so callers see the Error raised above or the
    // connection's own error.
    throw;
  }
}

}  // namespace murav::demo
