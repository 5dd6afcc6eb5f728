#pragma once

#include <QList>
#include <QString>

// Reference data of the demo books: classifications, revenue codes, resource sources,
// the budget's areas and the name pools, modelled on the public classification lists of
// Brazilian municipal budgets.
namespace murav::demo {

// What an expense classification pays for; it decides the supplier, the history, the
// withholdings and how the commitment is liquidated.
enum class ExpenseKind {
  Payroll,      // salaries, paid to the entity's payroll
  Employer,     // employer contributions, paid to the social security institutes
  Material,     // goods bought from companies
  Service,      // services of companies (ISS withheld)
  PersonService,  // services of individuals (ISS and INSS withheld)
  Utility,      // energy, water: estimated monthly bills
  Travel,       // daily allowances to servants
  Benefit,      // food allowance, paid through the payroll
  Grant,        // grants to institutions
  Works,        // public works
  Equipment,    // equipment
  Debt,         // repayment of loans
};

struct ExpenseClassification {
  QString code;        // category.group.modality.element, "3.3.90.30"
  QString name;
  ExpenseKind kind;
  QStringList breakdowns;  // the breakdowns (DESDOBRO) commitments use; empty: none
};

enum class RevenueKind {
  Tax,          // taxes the entity collects
  Transfer,     // transfers from the Union and the state
  Financial,    // yields of investments
  Contribution, // servants' contributions to the pension institute
  Capital,      // agreements for works
  Withholding,  // taxes withheld from payments (ISS, income tax)
};

struct RevenueCode {
  QString code;    // fourteen characters, 1112.02.0.1.00
  QString name;
  QString origin;  // the code in the structure of earlier years
  RevenueKind kind;
  QString source;  // FONRO of its fichas
  int weight;      // share of the entity's revenue, per thousand
};

// A deduction of revenue (for FUNDEB): the deduction ficha's code and the revenue it
// deducts a fifth of.
struct Deduction {
  QString code;
  QString name;
  QString deducted;
};

struct ResourceSource {
  QString fonro;  // eight digits
  QString name;
  QString group;  // VINGRUPO of its link
  QString code;   // VINCODIGO of its link
  QString kind;   // link kind (VINCODIGO.TIPO): R ordinary, U or O linked; A, F or E an indirect
                  // administration's (autarchy, foundation, dependent company)
  QString linkClass;  // A free, L linked: the class of its bank accounts
  QString administration;  // VINCODIGO.CLASSE: D direct administration, A indirect
};

// A budget area: the function and subfunction of its fichas, its program and actions,
// and the classifications it spends on.
struct Area {
  QString organ;       // TABORGAO.ORGAO of the executive power
  QString organName;
  QString function;
  QString subfunction;
  QString program;
  QString programName;
  QString programGoal;
  QString activity;     // an activity (TIPO 2)
  QString activityName;
  QString project;      // a project (TIPO 1), empty when none
  QString projectName;
  QString source;       // FONRO of its fichas
  QStringList classifications;  // codes of ExpenseClassification
};

struct CourtCode {
  QString code;
  QString name;
};

struct Bank {
  QString code;
  QString shortName;
  QString name;
};

const QList<ExpenseClassification>& expenseClassifications();
const ExpenseClassification& expenseClassification(const QString& code);
const QList<RevenueCode>& revenueCodes();
const QList<Deduction>& deductions();
const QList<ResourceSource>& resourceSources();
const ResourceSource& resourceSource(const QString& fonro);
const QList<Area>& areas();
const QList<Bank>& banks();
// The bank that lent the town its contractual debt, one of banks().
const Bank& lendingBank();
// The companies that bring the town its power and its water.
QString powerCompany();
QString waterCompany();
// Names of the synthetic levels of the revenue codes, by their filled code.
QString revenueLevelName(const QString& code);
// The name of an expense classification at any level (dotted, with breakdown).
QString expenseLevelName(const QString& catec);

// The court's code tables of the auxiliary folder.
const QList<CourtCode>& courtElements();
const QList<CourtCode>& courtExtraBudgetRevenue();
const QList<CourtCode>& courtExtraBudgetExpense();
const QList<CourtCode>& courtFundingSources();
// Sub-elements of an element (its integer code as text, "30"): three-digit codes.
QList<CourtCode> courtSubElements(int element);
// Elements that have no catch-all sub-element "999".
bool elementWithoutCatchAll(int element);

// The town of the demo books, whose town hall, funds and council are named after it, and
// the domain of their mail. Like every name in the demo, both are invented; the domain is
// one of those kept for examples, so no mail can reach anyone.
QString townName();
QString townMailDomain();

// Name pools, invented or common words (see db/README.md).
const QStringList& firstNames();
const QStringList& surnames();
const QStringList& companyWords();
const QStringList& companyActivities();
const QStringList& streets();
const QStringList& districts();
const QStringList& cities();

}  // namespace murav::demo
