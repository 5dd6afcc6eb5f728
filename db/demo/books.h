#pragma once

#include <QDate>
#include <QList>
#include <QString>

// One fiscal year's books of a town's entities, as plain values: what the generator
// decides (year_books.cpp) and the writer stores (books_writer.cpp). Amounts are in
// cents; keys are the database's.
namespace murav::demo {

using Cents = qint64;

enum class Scale { Test, Small, Large, Huge };

struct Entity {
  int code = 0;
  QString name;
  int kind = 0;       // TABEMPRESA.TIPO: 1 town hall, 2 council, 4 fund, 6 agency, 8 pension fund
  int courtUnit = 0;  // CODAUDESP
  QString cnpj;       // formatted, 18 characters
  QList<int> areas;   // indexes into areas()
  // The consignments withheld last December and paid over in January: the year opens
  // owing them.
  Cents consignmentsOwed = 0;
};

struct Unit {
  QString codlo;  // power, organ and unit codes run together
  QString power;
  QString organ;
  QString unit;
  QString name;
  int entity = 0;
  int area = 0;
};

struct BankAccount {
  QString conta;
  QString bank;
  QString agency;
  QString title;
  QString balco;     // 311201 bank, 311101 cash
  QString balcoTce;  // 111110200 bank, 111110100 cash
  int entity = 0;
  QString classpi;   // empty for cash accounts
  QString source;    // FONRO of its only detail
  QString detail;    // CONTAD: the source's link group and code
  Cents opening = 0;
};

struct Supplier {
  int codif = 0;
  QString name;
  QString insmf;  // formatted tax id, or empty
  QString digits;
  bool person = false;
  QString street, number, complement, district, zip, city, state, phone;
  QString kind;   // CODTIP
  int courtKind = 0;  // AUDESP_TIPO: 1 individual, 2 company, 3 not a supplier of its own
};

struct ExpenseFicha {
  int ficha = 0;
  int entity = 0;
  QString codlo;
  int area = 0;
  QString classification;  // category.group.modality.element; empty for an extra-budget ficha
  QString action;          // PROJATIV
  QString source;          // FONRO
  Cents dotation = 0;
  enum class Role { Budget, PriorYears, ExtraBudget } role = Role::Budget;
  bool processed = false;  // RPROC of a prior-years ficha
  QString courtCode;       // COD_TCE of an extra-budget ficha
  int extraAccount = 0;    // EXTRA.EXTRA
  // CREDITO: OR the budget law's or a supplementary credit, ES special, EX extraordinary.
  QString credit = QStringLiteral("OR");
  // The month an additional credit opens the ficha, with no appropriation of its own
  // before; 0 for a ficha of the budget law.
  int openedIn = 0;
};

struct RevenueFicha {
  int ficha = 0;
  int entity = 0;
  QString code;
  QString source;
  Cents forecast = 0;
  enum class Role { Budget, Deduction, ExtraBudget } role = Role::Budget;
  QString courtCode;     // COD_TCE of an extra-budget ficha
  int extraAccount = 0;
  QString deducted;      // the code a deduction ficha deducts
};

// A commitment movement (DESPES): a commitment, its reinforcement or its annulment.
struct Commitment {
  int pkemp = 0;
  int parent = 0;  // PKEMPA: the commitment a reinforcement or annulment belongs to
  int nempg = 0;
  int ficha = 0;
  int supplier = 0;
  QDate date;
  Cents amount = 0;  // negative for an annulment
  bool reinforcement = false;
  QString kind;       // TPEM: OR, ES, GL
  QString catec;      // dotted, with breakdown
  QString breakdown;  // DESDOBRO
  QString source;
  QString history;
  QString bidding;     // LICIT
  QString process;     // PROCLIC
  QString contract;
  QString document;    // DOCUM
  int work = 0;        // CADOBRA.SEQUENCIAL
  // A commitment of an earlier year: its unit, functional programme and
  // classification of that year.
  QString oldUnit, oldProgramme, oldCatec;
  int oldYear = 0;
  // A purchase committed at the end of the year and delivered in the next: the month of
  // the next year it arrives in; 0 for every other commitment.
  int deliveredIn = 0;
};

// A liquidation (DESSUB) and its payment.  A reversal has a negative amount and names
// the liquidation it undoes.
struct Liquidation {
  int pkemp = 0;
  int numsub = 0;
  int reverses = 0;  // NUMSUBA
  QDate date;
  Cents amount = 0;
  QString document;
  QDate paidOn;     // DTPAG; null while unpaid
  Cents paid = 0;   // VAPAG
};

// What a payment withholds and books as revenue of a revenue ficha.
struct Withholding {
  int pkemp = 0;
  int numsub = 0;
  int ficha = 0;   // the revenue ficha
  Cents amount = 0;
  QDate date;
  QString account;
};

// One payment order and the allocation of its amount.
struct Payment {
  int order = 0;   // ORDPG
  int entity = 0;
  int pkemp = 0;
  int nempg = 0;
  int numsub = 0;
  int supplier = 0;
  QDate date;
  Cents amount = 0;  // negative for a reversal
  Cents withheld = 0;
  QString account;
  QString detail;
  QString cheque;   // CHEQN
  int document = 1; // TIPO_DOC_FINANCEIRO
  QString pix;
  QDate cleared;    // the bank's clearing day
  QString history;
};

struct Receipt {
  int nlanc = 0;
  int ficha = 0;
  int deduction = 0;  // FICHADEDUZ
  QDate date;
  Cents amount = 0;
  QString account;
  QString history;
  int order = 0;      // ORDCRE
  int pkemp = 0, numsub = 0;  // a withholding
  QDate cleared;
};

struct Transfer {
  int id = 0;
  int from = 0, to = 0;
  QString fromAccount, toAccount, fromDetail, toDetail;
  Cents amount = 0;
  QDate date;
};

struct BudgetChange {
  int nlanc = 0;
  int ficha = 0;
  int decree = 0;
  int kind = 1;  // IE
  Cents amount = 0;
  QDate date;
};

struct Decree {
  int number = 0;
  QString law;
  QDate date;
};

struct Agent {
  int code = 0;
  QString cpf, rg, issuer, name, city, email, kind;
  QDate registered;
};

struct Term {  // an expense authoriser's or a manager's term in a unit
  int agent = 0;
  QString unit;
  QDate from, to;
};

struct Bid {
  int numlic = 0;
  int entity = 0;
  int number = 0;
  QString process;  // 999999/99
  QString modality;
  QDate opened;
  QString object;
  int winner = 0;
  Cents value = 0;
  QString contract;  // CONTRATOS.CODIGO
  QDate signedOn;
};

struct Books {
  int year = 0;
  Scale scale = Scale::Test;
  QList<Entity> entities;
  QList<Unit> units;
  QList<BankAccount> accounts;
  QList<Supplier> suppliers;
  QList<ExpenseFicha> expenseFichas;
  QList<RevenueFicha> revenueFichas;
  QList<Commitment> commitments;
  QList<Liquidation> liquidations;
  QList<Withholding> withholdings;
  QList<Payment> payments;
  QList<Receipt> receipts;
  QList<Transfer> transfers;
  QList<BudgetChange> budgetChanges;
  QList<Decree> decrees;
  QList<Agent> agents;
  QList<Term> authorisers;
  QList<Term> managers;
  QList<Bid> bids;
  int works = 0;  // CADOBRA rows

  const Entity& entity(int code) const;
  const ExpenseFicha& expenseFicha(int ficha) const;
  const RevenueFicha& revenueFicha(int ficha) const;
  const Supplier& supplier(int codif) const;
  const Unit& unit(const QString& codlo) const;
  const BankAccount& account(const QString& conta) const;
  const Commitment& commitment(int pkemp) const;
};

}  // namespace murav::demo
