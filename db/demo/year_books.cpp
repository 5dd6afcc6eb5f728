#include "year_books.h"

#include "catalog.h"
#include "random.h"
#include "tax_ids.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <numeric>
#include <utility>

namespace murav::demo {
namespace {

// How big the town is at each scale.
struct Size {
  int unitsPerOrgan;
  int fichasPerClass;   // fichas per unit and classification
  int ordinaryPerFicha; // ordinary commitments per ficha and year
  int companies;
  int persons;
  int taxReceiptsPerMonth;
  int bids;
  int money;            // multiplies every amount
};

Size sizeOf(Scale scale) {
  switch (scale) {
    case Scale::Test: return {1, 1, 3, 12, 8, 2, 3, 1};
    case Scale::Small: return {2, 1, 8, 150, 100, 12, 20, 4};
    case Scale::Large: return {5, 8, 12, 2500, 1500, 45, 150, 12};
    // The large town's entities and units with twice the fichas, and so twice the
    // commitments, payments and journal, for a curve of the work against the books' size.
    case Scale::Huge: return {5, 16, 12, 5000, 3000, 90, 300, 12};
  }
  return {1, 1, 3, 12, 8, 2, 3, 1};
}

const QStringList kMonthNames = {QStringLiteral("JANEIRO"),  QStringLiteral("FEVEREIRO"), QStringLiteral("MARÇO"),
                                 QStringLiteral("ABRIL"),    QStringLiteral("MAIO"),      QStringLiteral("JUNHO"),
                                 QStringLiteral("JULHO"),    QStringLiteral("AGOSTO"),    QStringLiteral("SETEMBRO"),
                                 QStringLiteral("OUTUBRO"),  QStringLiteral("NOVEMBRO"),  QStringLiteral("DEZEMBRO")};

const QStringList kUnitSuffixes = {
    QStringLiteral("FUNDO MUNICIPAL"),
    QStringLiteral("COORDENADORIA DE PLANEJAMENTO, GESTÃO ESTRATÉGICA E ACOMPANHAMENTO DE PROGRAMAS ESPECIAIS"),
    QStringLiteral("DEPARTAMENTO OPERACIONAL"),
    QStringLiteral("DIVISÃO REGIONAL DO BAIXO TIBÚRCIO"),
    QStringLiteral("NÚCLEO D'ÁGUA DOS CAMBOINS")};

// Area indexes into areas(): see catalog.cpp.
enum AreaIndex {
  kGabinete = 0, kAdministracao, kFinancas, kEducacao, kSaude, kAssistencia, kInfraestrutura, kAgricultura,
  kEncargos, kPrevidencia, kAgua, kCamara, kFundacao, kEmpresa
};

Cents percentOf(Cents amount, int percent) { return amount * percent / 100; }

QString ascii(QString text) {
  text = text.normalized(QString::NormalizationForm_D);
  QString out;
  for (QChar c : text)
    if (c.unicode() < 128) out += c;
  return out;
}

class YearGenerator {
 public:
  YearGenerator(const BooksOptions& options, const QList<CarriedCommitment>& carried)
      : carried_(carried),
        random_(options.seed * 7919 + quint64(options.year)),
        reversals_(Random(options.seed * 104729 + quint64(options.year)).fork(8)),
        size_(sizeOf(options.scale)) {
    b_.year = options.year;
    b_.scale = options.scale;
  }

  Books run() {
    makeEntities();
    makeUnits();
    makeSuppliers();
    makeAccounts();
    makeExpenseFichas();
    makeRevenueFichas();
    makePeople();
    makeBids();
    Random r = random_.fork(1);
    for (const ExpenseFicha& f : QList<ExpenseFicha>(b_.expenseFichas))
      if (f.role == ExpenseFicha::Role::Budget && f.openedIn == 0) commitFicha(f, r);
    commitAddedCredits(random_.fork(14));
    reinforceAndAnnulInJanuary();
    orderLateInDecember(r);
    carryPriorYears(random_.fork(2));
    purchasesWithReversals();
    payOutConsignments(random_.fork(3));
    setDotations(random_.fork(4));
    makeTransfers(random_.fork(5));
    makeReceipts(random_.fork(6));
    makeBudgetChanges(random_.fork(7));
    keepCashInHand();
    renumberCommitments();
    return std::move(b_);
  }

 private:
  // ---- dates and amounts ----------------------------------------------------

  QDate day(int month, int d) const {
    const QDate first(b_.year, month, 1);
    return first.addDays(std::min(d, first.daysInMonth()) - 1);
  }
  QDate yearEnd() const { return QDate(b_.year, 12, 31); }
  Cents money(Random& r, qint64 lowReais, qint64 highReais) {
    return (r.between(lowReais, highReais) * size_.money) * 100 + r.between(0, 99);
  }

  // ---- structure -------------------------------------------------------------

  void makeEntities() {
    auto add = [&](int code, const QString& name, int kind, int unit, qint64 cnpjRoot, QList<int> areas) {
      b_.entities.append({code, name, kind, unit, inventedCnpj(cnpjRoot), areas});
    };
    const bool large = b_.scale == Scale::Large || b_.scale == Scale::Huge;
    QList<int> townAreas = {kGabinete, kAdministracao, kFinancas, kInfraestrutura, kAgricultura, kEncargos};
    if (!large) townAreas << kEducacao << kAssistencia;
    add(1, QStringLiteral("PREFEITURA MUNICIPAL DE ") + townName(), 1, 201001, 12784309, townAreas);
    add(2, QStringLiteral("FUNDO MUNICIPAL DE SAÚDE DE ") + townName(), 4, 201001, 23519640, {kSaude});
    add(3, QStringLiteral("CÂMARA MUNICIPAL DE ") + townName(), 2, 201002, 10946275, {kCamara});
    // The servants' pension fund, an autarchy of its own court unit, at every scale: the
    // pension fund's reports and annexes read its revenue, expense and unpaid commitments.
    add(4, QStringLiteral("INSTITUTO DE PREVIDÊNCIA DOS SERVIDORES MUNICIPAIS - TIBURPREV"), 8, 201003, 31207958,
        {kPrevidencia});
    if (large) {
      add(5, QStringLiteral("FUNDO MUNICIPAL DE MANUTENÇÃO E DESENVOLVIMENTO DA EDUCAÇÃO BÁSICA"), 4, 201001, 27863114,
          {kEducacao});
      add(6, QStringLiteral("FUNDO MUNICIPAL DE ASSISTÊNCIA SOCIAL"), 4, 201001, 28340671, {kAssistencia});
      add(7, QStringLiteral("SERVIÇO AUTÔNOMO DE ÁGUA E ESGOTO - SAAE"), 6, 201001, 6152883, {kAgua});
    }
    // The indirect administration's foundation and dependent company, which the town hall's
    // court unit sends with its own (the lists are kept in key order).
    add(8, QStringLiteral("FUNDAÇÃO CULTURAL DE ") + townName(), 6, 201001, 33410587, {kFundacao});
    add(9, QStringLiteral("COMPANHIA MUNICIPAL DE URBANIZAÇÃO DE ") + townName(), 6, 201001, 34926701, {kEmpresa});
  }

  void makeUnits() {
    for (const Entity& e : b_.entities) {
      for (int area : e.areas) {
        const Area& a = areas().at(area);
        const QString power = area == kCamara ? QStringLiteral("01") : QStringLiteral("02");
        const int count =
            (area == kCamara || area == kPrevidencia || area == kEncargos || area == kFundacao || area == kEmpresa)
                ? 1
                : size_.unitsPerOrgan;
        for (int u = 1; u <= count; ++u) {
          const QString name = u == 1 ? a.organName : a.organName + QStringLiteral(" - ") + kUnitSuffixes.at((u - 2) % 5);
          const QString unitCode = QStringLiteral("%1").arg(u, 2, 10, QLatin1Char('0'));
          b_.units.append({power + a.organ + unitCode, power, a.organ, unitCode, name, e.code, area});
        }
      }
    }
  }

  QString personName(Random& r) {
    QString name = r.pick(firstNames()) + u' ' + r.pick(surnames());
    if (r.chance(60)) name += u' ' + r.pick(surnames());
    return name;
  }

  void fillAddress(Supplier& s, Random& r) {
    s.street = r.pick(streets());
    s.number = r.chance(10) ? QStringLiteral("S/N") : QString::number(r.between(1, 2500));
    s.complement = r.chance(20) ? QStringLiteral("SALA %1").arg(r.between(1, 30)) : QString();
    s.district = r.pick(districts());
    s.city = r.pick(cities());
    s.state = QStringLiteral("PB");
    s.zip = QStringLiteral("58%1-000").arg(r.between(100, 999));
    s.phone = QStringLiteral("(83) 3%1-%2").arg(r.between(100, 999)).arg(r.between(1000, 9999));
  }

  void makeSuppliers() {
    Random r = random_.fork(10);
    // The entity's own payroll: its servants are paid as one creditor.
    Supplier payroll;
    payroll.codif = 0;
    payroll.name = QStringLiteral("FOLHA DE PAGAMENTO DOS SERVIDORES");
    payroll.insmf = b_.entities.first().cnpj;
    payroll.kind = QStringLiteral("05");
    payroll.courtKind = 3;
    fillAddress(payroll, r);
    payroll.city = townName();
    b_.suppliers.append(payroll);
    // Every entity is registered as a supplier under its own tax id.
    for (const Entity& e : b_.entities) {
      Supplier s;
      s.codif = nextSupplier_++;
      s.name = e.name;
      s.insmf = e.cnpj;
      s.digits = digitsOf(e.cnpj);
      s.kind = QStringLiteral("05");
      s.courtKind = 2;
      fillAddress(s, r);
      s.city = townName();
      b_.suppliers.append(s);
    }
    auto company = [&](const QString& name, qint64 cnpjRoot) {
      Supplier s;
      s.codif = nextSupplier_++;
      s.name = name;
      s.insmf = inventedCnpj(cnpjRoot);
      s.digits = digitsOf(s.insmf);
      s.kind = QStringLiteral("03");
      s.courtKind = 2;
      fillAddress(s, r);
      b_.suppliers.append(s);
      return s.codif;
    };
    inss_ = company(QStringLiteral("INSTITUTO NACIONAL DO SEGURO SOCIAL - INSS"), 41526087);
    bank_ = company(lendingBank().name, 47190362);
    energy_ = company(powerCompany(), 35804219);
    water_ = company(waterCompany(), 36618470);
    for (int i = 0; i < size_.companies; ++i) {
      QString name = r.pick(companyActivities()) + u' ' + r.pick(companyWords());
      if (i % 7 == 0) name = r.pick(surnames()) + QStringLiteral(" & ") + r.pick(surnames()) + u' ' + name;
      if (i % 23 == 0)  // some registered names run past every field that shows them
        name += QStringLiteral(" COMÉRCIO, REPRESENTAÇÕES, IMPORTAÇÃO E EXPORTAÇÃO DE PRODUTOS E SERVIÇOS EM GERAL");
      name += r.chance(50) ? QStringLiteral(" LTDA") : QStringLiteral(" EIRELI - ME");
      companies_ << company(name, 10000000 + qint64(i) * 7919 % 89999999);
    }
    for (int i = 0; i < size_.persons; ++i) {
      Supplier s;
      s.codif = nextSupplier_++;
      s.name = personName(r);
      s.insmf = inventedCpf(100000 + qint64(i) * 7919 % 400000);
      s.digits = digitsOf(s.insmf);
      s.person = true;
      s.kind = QStringLiteral("04");
      s.courtKind = 1;
      fillAddress(s, r);
      b_.suppliers.append(s);
      persons_ << s.codif;
    }
  }

  void makeAccounts() {
    Random r = random_.fork(11);
    for (const Entity& e : b_.entities) {
      QSet<QString> sources = {QStringLiteral("15000000")};
      for (int area : e.areas) sources.insert(areas().at(area).source);
      if (e.kind == 8) sources.insert(QStringLiteral("18000000"));
      QStringList ordered = sources.values();
      ordered.sort();
      for (const QString& source : ordered) {
        const ResourceSource& s = resourceSource(source);
        BankAccount a;
        const qint64 number = 10000 + nextAccount_++ * 37;
        a.conta = QStringLiteral("%1-%2").arg(number).arg(number % 9);
        const Bank& bank = banks().at(r.between(0, banks().size() - 1));
        a.bank = bank.code;
        a.agency = QStringLiteral("%1-%2").arg(r.between(1000, 4999)).arg(r.between(0, 9));
        a.title = QStringLiteral("%1 - MOVIMENTO").arg(s.name.left(40));
        a.balco = QStringLiteral("311201");
        a.balcoTce = QStringLiteral("111110200");
        a.entity = e.code;
        a.classpi = s.linkClass == QStringLiteral("A") ? QStringLiteral("1") : QStringLiteral("2");
        a.source = source;
        a.detail = s.group + s.code;
        a.opening = money(r, 20000, 300000);
        b_.accounts.append(a);
        accountOf_[{e.code, source}] = a.conta;
      }
      BankAccount cash;
      cash.conta = QStringLiteral("CX%1").arg(e.code, 3, 10, QLatin1Char('0'));
      cash.bank = QStringLiteral("000");
      cash.agency = QStringLiteral("0000");
      cash.title = QStringLiteral("CAIXA - TESOURARIA");
      cash.balco = QStringLiteral("311101");
      cash.balcoTce = QStringLiteral("111110100");
      cash.entity = e.code;
      cash.source = QStringLiteral("15000000");
      cash.detail = QStringLiteral("001001");
      cash.opening = money(r, 500, 3000);
      b_.accounts.append(cash);
      cashOf_[e.code] = cash.conta;
    }
  }

  QString accountFor(int entity, const QString& source) const {
    return accountOf_.value({entity, source}, accountOf_.value({entity, QStringLiteral("15000000")}));
  }

  void makeExpenseFichas() {
    for (const Unit& u : b_.units) {
      const Area& a = areas().at(u.area);
      for (const QString& code : a.classifications) {
        const bool capital = code.startsWith(u'4');
        for (int variant = 0; variant < size_.fichasPerClass; ++variant) {
          ExpenseFicha f;
          f.ficha = nextFicha_++;
          f.entity = u.entity;
          f.codlo = u.codlo;
          f.area = u.area;
          f.classification = code;
          f.action = capital && !a.project.isEmpty() ? a.project : a.activity;
          f.source = variant % 2 == 0 ? a.source : QStringLiteral("15000000");
          b_.expenseFichas.append(f);
        }
      }
    }
    addCreditFichas();
    for (const Entity& e : b_.entities) {
      const Unit& first = *std::find_if(b_.units.cbegin(), b_.units.cend(), [&](const Unit& u) { return u.entity == e.code; });
      for (const bool processed : {true, false}) {
        ExpenseFicha f;
        f.ficha = nextFicha_++;
        f.entity = e.code;
        f.codlo = first.codlo;
        f.area = first.area;
        f.role = ExpenseFicha::Role::PriorYears;
        f.processed = processed;
        f.source = QStringLiteral("15000000");
        f.courtCode = e.kind == 2 ? QStringLiteral("20000063") : QStringLiteral("20000064");
        b_.expenseFichas.append(f);
        priorYearsFicha_[{e.code, processed}] = f.ficha;
      }
      // Paying out what payments withheld for the social security institute.
      ExpenseFicha payout;
      payout.ficha = nextFicha_++;
      payout.entity = e.code;
      payout.codlo = first.codlo;
      payout.area = first.area;
      payout.role = ExpenseFicha::Role::ExtraBudget;
      payout.source = QStringLiteral("15000000");
      payout.courtCode = e.kind == 2 ? QStringLiteral("20000068") : QStringLiteral("20000069");
      payout.extraAccount = 1;
      b_.expenseFichas.append(payout);
      payoutFicha_[e.code] = payout.ficha;
    }
  }

  // The town hall's fichas that additional credits open during the year, one of each kind:
  // a supplementary credit for services of persons in February, a special credit for
  // material in May, an extraordinary one in August. Each is spent in the month after.
  void addCreditFichas() {
    const auto unit = std::find_if(b_.units.cbegin(), b_.units.cend(),
                                   [](const Unit& u) { return u.entity == 1 && u.area == kAdministracao; });
    if (unit == b_.units.cend()) return;
    const Area& a = areas().at(unit->area);
    const struct {
      const char* credit;
      int month;
      const char* classification;
    } credits[] = {{"OR", 2, "3.3.90.36"}, {"ES", 5, "3.3.90.30"}, {"EX", 8, "3.3.90.39"}};
    for (const auto& c : credits) {
      ExpenseFicha f;
      f.ficha = nextFicha_++;
      f.entity = unit->entity;
      f.codlo = unit->codlo;
      f.area = unit->area;
      f.classification = QString::fromLatin1(c.classification);
      f.action = a.activity;
      f.source = QStringLiteral("15000000");
      f.credit = QString::fromLatin1(c.credit);
      f.openedIn = c.month;
      b_.expenseFichas.append(f);
    }
  }

  void addRevenueFicha(int entity, const QString& code, const QString& source, RevenueFicha::Role role) {
    RevenueFicha f;
    f.ficha = nextFicha_++;
    f.entity = entity;
    f.code = code;
    f.source = source;
    f.role = role;
    b_.revenueFichas.append(f);
    revenueFicha_[{entity, code}] = f.ficha;
  }

  void makeRevenueFichas() {
    for (const Entity& e : b_.entities) {
      QStringList codes;
      if (e.kind == 1) {
        codes << QStringLiteral("1112.02.0.1.00") << QStringLiteral("1112.08.0.1.00") << QStringLiteral("1113.05.0.1.00")
              << QStringLiteral("1121.01.0.1.00") << QStringLiteral("1718.01.2.1.00") << QStringLiteral("1728.01.1.1.00")
              << QStringLiteral("1718.05.1.1.00") << QStringLiteral("2418.05.1.1.00");
        if (e.areas.contains(kEducacao)) codes << QStringLiteral("1751.00.1.1.00");
        if (e.areas.contains(kAssistencia)) codes << QStringLiteral("1718.10.1.1.00");
      }
      if (e.areas.contains(kSaude)) codes << QStringLiteral("1718.03.1.1.00");
      if (e.kind == 4 && e.areas.contains(kEducacao)) codes << QStringLiteral("1751.00.1.1.00");
      if (e.kind == 4 && e.areas.contains(kAssistencia)) codes << QStringLiteral("1718.10.1.1.00");
      if (e.kind == 8) codes << QStringLiteral("1215.01.1.1.00");
      if (e.kind == 6) codes << QStringLiteral("1610.01.1.1.00");
      codes << QStringLiteral("1321.00.0.1.00") << QStringLiteral("1112.04.3.1.00");
      if (!codes.contains(QStringLiteral("1113.05.0.1.00"))) codes << QStringLiteral("1113.05.0.1.00");
      // What an entity of the indirect administration takes in of its own, its deposits'
      // yields and the contributions, is under its own resources.
      const QString own = areas().at(e.areas.first()).source;
      const bool indirect = resourceSource(own).administration == QStringLiteral("A");
      for (const QString& code : codes) {
        const RevenueCode& c = *std::find_if(revenueCodes().cbegin(), revenueCodes().cend(),
                                             [&](const RevenueCode& rc) { return rc.code == code; });
        addRevenueFicha(e.code, code, indirect && (c.kind == RevenueKind::Financial || c.kind == RevenueKind::Contribution) ? own : c.source,
                        RevenueFicha::Role::Budget);
      }
      if (e.kind == 1) {
        for (const Deduction& d : deductions()) {
          addRevenueFicha(e.code, d.code, QStringLiteral("15000000"), RevenueFicha::Role::Deduction);
          b_.revenueFichas.last().deducted = d.deducted;
        }
      }
      addRevenueFicha(e.code, QStringLiteral("8000.00.0.0.01"), QStringLiteral("15000000"), RevenueFicha::Role::ExtraBudget);
      b_.revenueFichas.last().courtCode = e.kind == 2 ? QStringLiteral("10000068") : QStringLiteral("10000069");
      b_.revenueFichas.last().extraAccount = 1;
    }
  }

  // ---- people ------------------------------------------------------------------

  int addAgent(Random& r, const QString& kind, const QDate& registered, const QString& name = {}) {
    Agent a;
    a.code = b_.agents.size() + 1;
    a.name = name.isEmpty() ? personName(r) : name;
    a.cpf = inventedCpf(600000 + qint64(a.code) * 7877 % 300000);
    a.rg = QString::number(r.between(1000000, 9999999));
    a.issuer = QStringLiteral("SSP/PB");
    a.city = townName();
    QStringList parts = ascii(a.name).toLower().split(u' ');
    a.email = parts.first() + u'.' + parts.last().remove(u'\'') + u'@' + townMailDomain();
    a.kind = kind;
    a.registered = registered;
    b_.agents.append(a);
    return a.code;
  }

  void makePeople() {
    Random r = random_.fork(12);
    const QDate termStart(b_.year - 3, 1, 1);
    const QDate termEnd(b_.year, 12, 31);
    const int mayor = addAgent(r, QStringLiteral("1"), termStart);
    addAgent(r, QStringLiteral("2"), termStart);
    const int president = addAgent(r, QStringLiteral("4"), termStart);
    for (int i = 0; i < 8; ++i) addAgent(r, QStringLiteral("3"), termStart);
    QHash<int, int> secretary;
    for (int area = kGabinete; area <= kAgua; ++area) {
      const QDate registered(b_.year - int(r.between(0, 3)), int(r.between(1, 12)), int(r.between(1, 28)));
      const QString kind = area == kPrevidencia || area == kAgua ? QStringLiteral("6") : QStringLiteral("5");
      secretary[area] = area == kGabinete ? mayor : addAgent(r, kind, std::min(registered, QDate(b_.year, 1, 1)));
    }
    secretary[kCamara] = president;
    for (int area : {kFundacao, kEmpresa}) secretary[area] = addAgent(r, QStringLiteral("6"), QDate(b_.year - 1, 2, 1));
    // Two areas change secretary in the middle of the year.
    QHash<int, QDate> change;
    change[kAdministracao] = day(6, 15);
    change[kInfraestrutura] = day(9, 1);
    QHash<int, int> successor;
    for (auto it = change.cbegin(); it != change.cend(); ++it)
      successor[it.key()] = addAgent(r, QStringLiteral("5"), it.value());
    for (const Unit& u : b_.units) {
      const int agent = secretary.value(u.area, mayor);
      if (change.contains(u.area)) {
        b_.authorisers.append({agent, u.codlo, termStart, change[u.area].addDays(-1)});
        b_.authorisers.append({successor[u.area], u.codlo, change[u.area], termEnd});
      } else {
        b_.authorisers.append({agent, u.codlo, termStart, termEnd});
      }
    }
    b_.managers = b_.authorisers;
  }

  void makeBids() {
    Random r = random_.fork(13);
    static const QStringList modalities = {QStringLiteral("PREGÃO PRESENCIAL"), QStringLiteral("PREGÃO ELETRÔNICO"),
                                           QStringLiteral("CONCORRÊNCIA"), QStringLiteral("TOMADA DE PREÇOS"),
                                           QStringLiteral("CONVITE")};
    static const QStringList objects = {
        QStringLiteral("Aquisição de gêneros alimentícios para a merenda escolar e os programas sociais"),
        QStringLiteral("Aquisição de combustíveis e lubrificantes para a frota municipal"),
        QStringLiteral("Contratação de empresa para serviços de limpeza urbana e coleta de resíduos sólidos"),
        QStringLiteral("Aquisição de material de expediente e suprimentos de informática"),
        QStringLiteral("Contratação de empresa de engenharia para pavimentação em paralelepípedo de vias urbanas"),
        QStringLiteral("Aquisição de medicamentos e material médico-hospitalar para a rede básica de saúde")};
    for (int i = 0; i < size_.bids; ++i) {
      Bid bid;
      bid.numlic = i + 1;
      bid.entity = b_.entities.at(i % std::min<int>(2, b_.entities.size())).code;
      bid.number = i + 1;
      bid.process = QStringLiteral("%1/%2").arg(i + 1, 6, 10, QLatin1Char('0')).arg((b_.year - 1) % 100, 2, 10, QLatin1Char('0'));
      bid.modality = modalities.at(i % modalities.size());
      bid.opened = QDate(b_.year - 1, int(r.between(9, 12)), int(r.between(1, 28)));
      bid.object = objects.at(i % objects.size());
      bid.winner = companies_.at(r.between(0, companies_.size() - 1));
      bid.value = money(r, 20000, 400000);
      if (i % 2 == 0) {
        bid.contract = QStringLiteral("%1/%2").arg(i / 2 + 1, 3, 10, QLatin1Char('0')).arg(b_.year % 100, 2, 10, QLatin1Char('0'));
        bid.signedOn = QDate(b_.year, int(r.between(1, 3)), int(r.between(1, 28)));
      }
      b_.bids.append(bid);
    }
  }

  // ---- commitments -------------------------------------------------------------

  Commitment& commit(const ExpenseFicha& f, int supplier, const QDate& date, Cents amount, const QString& kind,
                     const QString& breakdown, const QString& history) {
    Commitment c;
    c.pkemp = nextPkemp_++;
    c.ficha = f.ficha;
    c.supplier = supplier;
    c.date = date;
    c.amount = amount;
    c.kind = kind;
    c.breakdown = breakdown;
    // An extra-budget ficha (paying out consignments) has no classification.
    if (!f.classification.isEmpty())
      c.catec = f.classification + u'.' + (breakdown.isEmpty() ? QStringLiteral("00") : breakdown);
    c.source = f.source;
    c.history = history;
    c.document = QStringLiteral("NF %1").arg(nextDocument_++);
    b_.commitments.append(c);
    return b_.commitments.last();
  }

  // A reinforcement or an annulment of commitment `of`.
  void change(const Commitment& of, const QDate& date, Cents amount, const QString& history) {
    Commitment c = of;
    c.pkemp = nextPkemp_++;
    c.parent = of.pkemp;
    c.date = date;
    c.amount = amount;
    c.reinforcement = amount > 0;
    c.history = history;
    c.work = 0;
    b_.commitments.append(c);
  }

  Liquidation& liquidate(const Commitment& c, const QDate& date, Cents amount) {
    Liquidation l;
    l.pkemp = c.pkemp;
    l.numsub = ++liquidationCount_[c.pkemp];
    l.date = date;
    l.amount = amount;
    l.document = QStringLiteral("NF %1").arg(nextDocument_++);
    b_.liquidations.append(l);
    return b_.liquidations.last();
  }

  // Reverses `percent` of liquidation `index` the day after it (what was delivered fell
  // short); appended right after it, before its payment. Returns the amount reversed,
  // negative.
  Cents reverseLiquidation(int index, int percent) {
    const Liquidation& of = b_.liquidations.at(index);
    Liquidation back;
    back.pkemp = of.pkemp;
    back.numsub = ++liquidationCount_[of.pkemp];
    back.reverses = of.numsub;
    back.date = std::min(of.date.addDays(1), yearEnd());
    back.amount = -percentOf(of.amount, percent);
    back.document = of.document;
    b_.liquidations.append(back);
    return back.amount;
  }

  struct Retention {
    QString code;  // revenue code of the withheld tax, or empty for the social security consignment
    int percent;
  };

  QList<Retention> retentionsFor(ExpenseKind kind, Cents amount) const {
    switch (kind) {
      case ExpenseKind::Service: return {{QStringLiteral("1113.05.0.1.00"), 5}, {QStringLiteral("1112.04.3.1.00"), 1}};
      case ExpenseKind::PersonService:
        return amount > 200000 ? QList<Retention>{{QStringLiteral("1113.05.0.1.00"), 5}, {{}, 11},
                                                  {QStringLiteral("1112.04.3.1.00"), 7}}
                               : QList<Retention>{{QStringLiteral("1113.05.0.1.00"), 5}, {{}, 11}};
      case ExpenseKind::Payroll: return {{QStringLiteral("1112.04.3.1.00"), 6}, {{}, 11}};
      default: return {};
    }
  }

  // Pays liquidation `numsub` of commitment `c` on `date`, withholding what the kind of
  // expense withholds; a few payments go out to the wrong account first and are
  // reversed the same day, then paid again some days later. Each entity's first payment
  // of a service by a person between February and September is found in the next month to
  // have gone to the wrong account: it is reversed on the 3rd, its withholdings given back
  // to the revenue (negative entries on the liquidation's discounts), and it is paid again,
  // withholding anew, on the 6th of the month after.
  // `reversed`: the payment goes to the wrong account first whatever the chance says.
  void pay(Random& r, const Commitment& c, int liquidationIndex, QDate date, ExpenseKind kind, bool reversed = false) {
    Liquidation& l = b_.liquidations[liquidationIndex];
    const ExpenseFicha& f = b_.expenseFicha(c.ficha);
    const Cents gross = l.amount + reversedOf(c.pkemp, l.numsub);
    if (gross <= 0 || date > yearEnd()) return;
    const bool reversal =
        kind != ExpenseKind::Payroll && (r.chance(2) || reversed) && date.addDays(10) <= yearEnd();
    const bool lateReversal = !reversal && kind == ExpenseKind::PersonService && c.oldYear == 0 &&
                              date.month() >= 2 && date.month() <= 9 && !lateReversed_.contains(f.entity);
    QList<Retention> retentions = reversal ? QList<Retention>{} : retentionsFor(kind, gross);
    Cents withheld = 0;
    const QDate back = lateReversal ? day(date.month() + 1, 3) : QDate();
    const QDate again = lateReversal ? day(date.month() + 2, 6) : QDate();
    for (const Retention& rt : retentions) {
      const Cents amount = percentOf(gross, rt.percent);
      if (amount <= 0) continue;
      const int ficha = rt.code.isEmpty() ? revenueFicha_[{f.entity, QStringLiteral("8000.00.0.0.01")}]
                                          : revenueFicha_[{f.entity, rt.code}];
      const QString account = accountFor(f.entity, f.source);
      b_.withholdings.append({c.pkemp, l.numsub, ficha, amount, date, account});
      withheld += amount;
      if (rt.code.isEmpty()) consignment_[{f.entity, date.month()}] += amount;
      if (!lateReversal) continue;
      b_.withholdings.append({c.pkemp, l.numsub, ficha, -amount, back, account});
      b_.withholdings.append({c.pkemp, l.numsub, ficha, amount, again, account});
      if (rt.code.isEmpty()) {
        consignment_[{f.entity, back.month()}] -= amount;
        consignment_[{f.entity, again.month()}] += amount;
      }
    }
    const bool travelCash = kind == ExpenseKind::Travel && r.chance(40);
    // Each entity pays its first commitment carried from last year out of the cash account.
    const bool carriedCash = c.oldYear != 0 && !reversal && !carriedPaidFromCash_.contains(f.entity);
    if (carriedCash) carriedPaidFromCash_.insert(f.entity);
    const bool cash = travelCash || carriedCash;
    auto order = [&](const QDate& on, Cents amount, const QString& history) {
      Payment p;
      p.order = nextOrder_++;
      p.entity = f.entity;
      p.pkemp = c.pkemp;
      p.numsub = l.numsub;
      p.supplier = c.supplier;
      p.date = on;
      p.amount = amount;
      p.account = cash ? cashOf_[f.entity] : accountFor(f.entity, f.source);
      p.detail = b_.account(p.account).detail;
      p.document = cash ? 3 : (kind == ExpenseKind::Payroll || kind == ExpenseKind::Debt ? 2 : int(r.between(1, 4)));
      p.cheque = p.document == 1 ? QString::number(850000 + nextCheque_++) : QString::number(nextTransferDoc_++);
      if (p.document == 4) p.pix = b_.supplier(c.supplier).insmf;
      p.cleared = on.addDays(p.document == 1 ? r.between(1, 6) : 0);
      p.history = history;
      return p;
    };
    const QString history = QStringLiteral("Pagamento do empenho nº %1, liquidação %2").arg(c.nempg).arg(l.numsub);
    if (reversal) {
      b_.payments.append(order(date, gross, history));
      b_.payments.append(order(date, -gross, QStringLiteral("Estorno de pagamento creditado em conta divergente")));
      date = date.addDays(r.between(2, 10));
    }
    Payment p = order(date, gross, history);
    p.withheld = withheld;
    b_.payments.append(p);
    if (lateReversal && withheld != 0) {
      lateReversed_.insert(f.entity);
      // The same account and document, without drawing again.
      Payment undone = p;
      undone.order = nextOrder_++;
      undone.date = back;
      undone.cleared = back;
      undone.amount = -gross;
      undone.withheld = -withheld;
      undone.history = QStringLiteral("Estorno de pagamento creditado em conta divergente");
      b_.payments.append(undone);
      Payment paid = p;
      paid.order = nextOrder_++;
      paid.date = again;
      paid.cleared = again;
      paid.cheque = p.document == 1 ? QString::number(850000 + nextCheque_++) : QString::number(nextTransferDoc_++);
      b_.payments.append(paid);
      date = again;
    }
    l.paidOn = date;
    l.paid = gross;
  }

  Cents reversedOf(int pkemp, int numsub) const {
    Cents sum = 0;
    for (int i = b_.liquidations.size() - 1; i >= 0 && b_.liquidations[i].pkemp == pkemp; --i)
      if (b_.liquidations[i].reverses == numsub) sum += b_.liquidations[i].amount;
    return sum;
  }

  int supplierFor(Random& r, ExpenseKind kind, const QString& breakdown) {
    switch (kind) {
      case ExpenseKind::Payroll:
      case ExpenseKind::Benefit: return 0;
      case ExpenseKind::Employer: return inss_;
      case ExpenseKind::Debt: return bank_;
      case ExpenseKind::Travel:
      case ExpenseKind::PersonService: return persons_.at(r.between(0, persons_.size() - 1));
      case ExpenseKind::Service:
        if (breakdown == u"43") return energy_;
        if (breakdown == u"44") return water_;
        return companies_.at(r.between(0, companies_.size() - 1));
      default: return companies_.at(r.between(0, companies_.size() - 1));
    }
  }

  QString historyFor(ExpenseKind kind, const QString& what, int month, Random& r) {
    const QString monthName = kMonthNames.at(month - 1);
    switch (kind) {
      case ExpenseKind::Payroll:
        return QStringLiteral("Folha de pagamento dos servidores lotados nesta unidade, referente ao mês de %1/%2, "
                              "conforme resumo da folha.")
            .arg(monthName)
            .arg(b_.year);
      case ExpenseKind::Employer:
        return QStringLiteral("Contribuição patronal ao regime de previdência sobre a folha de %1/%2 dos servidores desta unidade.")
            .arg(monthName)
            .arg(b_.year);
      case ExpenseKind::Benefit:
        return QStringLiteral("Auxílio-alimentação dos servidores referente ao mês de %1/%2, conforme lei municipal.")
            .arg(monthName)
            .arg(b_.year);
      case ExpenseKind::Debt:
        return QStringLiteral("Amortização mensal da dívida contratual com o %1, parcela de %2/%3.")
            .arg(lendingBank().name)
            .arg(monthName)
            .arg(b_.year);
      default: break;
    }
    QString history = QStringLiteral("Despesa com %1 para atender às necessidades desta unidade, conforme processo "
                                     "administrativo e nota de empenho.")
                          .arg(what.toLower());
    // Histories as users type them: with line breaks, quotes, and now and then very long.
    if (r.chance(10)) history.replace(QStringLiteral(", conforme"), QStringLiteral(",\r\nconforme"));
    if (r.chance(5)) history += QStringLiteral(" Obs.: entrega no almoxarifado \"Dona Zulmira\" d'Água dos Camboins.");
    if (r.chance(3))
      history += QStringLiteral(" ") + QStringLiteral("Detalhamento conforme termo de referência, anexos e "
                                                      "especificações técnicas aprovadas pela comissão. ")
                                           .repeated(6);
    return history;
  }

  // Attaches a bid (its modality and process) to an ordinary purchase.
  void attachBid(Random& r, Commitment& c, Cents amount) {
    if (b_.bids.isEmpty() || amount < 800000 * size_.money / 4 || r.chance(30)) {
      const bool waiver = amount < 1700000;
      c.bidding = waiver ? QStringLiteral("DISPENSA DE LICITAÇÃO") : QStringLiteral("INEXIGIBILIDADE");
      // A waiver's process is numbered within the year; an "inexigibilidade" keeps the
      // number of its administrative process alone.
      const qint64 number = r.between(1, 300);
      c.process = waiver ? QStringLiteral("%1/%2").arg(number).arg(b_.year % 100, 2, 10, QLatin1Char('0'))
                         : QString::number(number);
      return;
    }
    const Bid& bid = b_.bids.at(r.between(0, b_.bids.size() - 1));
    c.bidding = bid.modality;
    c.process = QStringLiteral("%1/%2").arg(bid.number).arg((b_.year - 1) % 100, 2, 10, QLatin1Char('0'));
    c.contract = bid.contract.left(7);
  }

  // A breakdown of the classification's: drawn among several, the only one without a draw.
  static QString breakdownOf(const ExpenseClassification& cls, Random& r) {
    if (cls.breakdowns.isEmpty()) return {};
    return cls.breakdowns.size() == 1 ? cls.breakdowns.first() : r.pick(cls.breakdowns);
  }

  void commitFicha(const ExpenseFicha& f, Random& r) {
    const ExpenseClassification& cls = expenseClassification(f.classification);
    switch (cls.kind) {
      case ExpenseKind::Payroll:
      case ExpenseKind::Benefit:
      case ExpenseKind::Employer:
      case ExpenseKind::Debt: monthly(f, cls, r); break;
      case ExpenseKind::Works: works(f, cls, r); break;
      case ExpenseKind::Service:
        if (r.chance(35)) {
          estimated(f, cls, r);
          break;
        }
        [[fallthrough]];
      default: ordinary(f, cls, r); break;
    }
  }

  // One commitment a month, liquidated and paid in the month; December's is paid in
  // January of the next year.
  void monthly(const ExpenseFicha& f, const ExpenseClassification& cls, Random& r) {
    Cents base = cls.kind == ExpenseKind::Debt ? money(r, 8000, 30000)
                 : cls.kind == ExpenseKind::Benefit ? money(r, 3000, 12000)
                                                    : money(r, 15000, 120000);
    if (cls.kind == ExpenseKind::Employer) base = percentOf(base, 22);
    for (int month = 1; month <= 12; ++month) {
      const Cents amount = base + percentOf(base, int(r.between(-5, 5)));
      const QString breakdown = cls.breakdowns.isEmpty() ? QString() : (month == 12 ? cls.breakdowns.last() : cls.breakdowns.first());
      const int supplier = supplierFor(r, cls.kind, breakdown);
      Commitment& c = commit(f, supplier, day(month, 2), amount, QStringLiteral("OR"), breakdown,
                             historyFor(cls.kind, cls.name, month, r));
      const Commitment committed = c;
      const int l = b_.liquidations.size();
      liquidate(committed, day(month, 25), amount);
      if (month < 12) pay(r, committed, l, day(month, 28), cls.kind);
    }
  }

  // An estimated yearly commitment liquidated every month (energy, water, services
  // under contract); what the estimate left over is annulled in December.
  void estimated(const ExpenseFicha& f, const ExpenseClassification& cls, Random& r) {
    const QString breakdown = r.chance(50) ? QStringLiteral("43") : QStringLiteral("44");
    const Cents monthly = money(r, 2000, 15000);
    const Cents estimate = monthly * 13;
    Commitment& c = commit(f, supplierFor(r, cls.kind, breakdown), day(1, 3), estimate, QStringLiteral("ES"),
                           breakdown,
                           QStringLiteral("Empenho estimativo para as faturas mensais de %1 das unidades desta "
                                          "secretaria durante o exercício de %2.")
                               .arg(breakdown == u"43" ? QStringLiteral("energia elétrica") : QStringLiteral("água e esgoto"))
                               .arg(b_.year));
    const Commitment committed = c;
    Cents liquidated = 0;
    for (int month = 1; month <= 12; ++month) {
      const Cents bill = monthly + percentOf(monthly, int(r.between(-15, 15)));
      const int l = b_.liquidations.size();
      liquidate(committed, day(month, 10), bill);
      liquidated += bill;
      pay(r, committed, l, day(month, 20), cls.kind);
    }
    if (estimate > liquidated)
      change(committed, day(12, 28), liquidated - estimate,
             QStringLiteral("Anulação do saldo não utilizado do empenho estimativo."));
  }

  // What the fichas of additional credits spend: one purchase in the month after the credit,
  // liquidated and paid within it.
  void commitAddedCredits(Random r) {
    for (const ExpenseFicha& f : QList<ExpenseFicha>(b_.expenseFichas)) {
      if (f.openedIn == 0) continue;
      const ExpenseClassification& cls = expenseClassification(f.classification);
      const QDate date = day(f.openedIn + 1, int(r.between(2, 10)));
      const QString breakdown = breakdownOf(cls, r);
      const Cents amount = money(r, 800, 9000);
      const Commitment committed = commit(f, supplierFor(r, cls.kind, breakdown), date, amount, QStringLiteral("OR"),
                                          breakdown, historyFor(cls.kind, cls.name, date.month(), r));
      const int l = b_.liquidations.size();
      liquidate(committed, date.addDays(r.between(2, 6)), amount);
      pay(r, committed, l, date.addDays(r.between(8, 15)), cls.kind);
    }
  }

  // Ordinary purchases: committed, liquidated once (now and then less than committed,
  // the rest annulled), paid; late ones are left for the next year.
  void ordinary(const ExpenseFicha& f, const ExpenseClassification& cls, Random& r) {
    const int count = std::max(1, size_.ordinaryPerFicha + int(r.between(-2, 2)));
    for (int i = 0; i < count; ++i) {
      const QDate date = day(int(r.between(1, 12)), int(r.between(1, 28)));
      const QString breakdown = breakdownOf(cls, r);
      const Cents amount = cls.kind == ExpenseKind::Travel ? money(r, 150, 1200)
                           : cls.kind == ExpenseKind::Equipment ? money(r, 2000, 60000)
                                                                : money(r, 500, 25000);
      // Daily allowances are paid in advance.
      Commitment& c = commit(f, supplierFor(r, cls.kind, breakdown), date, amount,
                             cls.kind == ExpenseKind::Travel ? QStringLiteral("AD") : QStringLiteral("OR"), breakdown,
                             historyFor(cls.kind, cls.name, date.month(), r));
      if (cls.kind != ExpenseKind::Travel) attachBid(r, c, amount);
      const Commitment committed = c;
      Cents total = amount;
      if (r.chance(4)) {
        const Cents more = percentOf(amount, int(r.between(10, 30)));
        change(committed, std::min(date.addDays(r.between(1, 5)), yearEnd()), more,
               QStringLiteral("Reforço do empenho por acréscimo de quantitativos."));
        total += more;
      }
      const QDate liquidatedOn = date.addDays(r.between(3, 25));
      if (liquidatedOn > yearEnd()) continue;
      Cents liquidated = r.chance(10) ? percentOf(total, int(r.between(70, 95))) : total;
      const int l = b_.liquidations.size();
      liquidate(committed, liquidatedOn, liquidated);
      if (liquidated < total)
        change(committed, std::min(liquidatedOn.addDays(r.between(1, 10)), yearEnd()), liquidated - total,
               QStringLiteral("Anulação parcial do empenho por entrega menor que a contratada."));
      if (r.chance(2)) liquidated += reverseLiquidation(l, 20);  // part of it is reversed before payment
      pay(r, committed, l, liquidatedOn.addDays(r.between(2, 30)), cls.kind);
    }
  }

  // A works contract: one global commitment, liquidated by monthly measurements.
  void works(const ExpenseFicha& f, const ExpenseClassification& cls, Random& r) {
    const QDate date = day(int(r.between(2, 6)), int(r.between(1, 28)));
    const Cents amount = money(r, 80000, 900000);
    ++b_.works;
    Commitment& c = commit(f, companies_.at(r.between(0, companies_.size() - 1)), date, amount, QStringLiteral("GL"), {},
                           QStringLiteral("Execução da obra nº %1: %2, conforme contrato, cronograma físico-financeiro e "
                                          "boletins de medição.")
                               .arg(b_.works)
                               .arg(areas().at(f.area).projectName.isEmpty() ? cls.name : areas().at(f.area).projectName));
    c.work = b_.works;
    attachBid(r, c, amount);
    const Commitment committed = c;
    Cents liquidated = 0;
    for (QDate on = date.addDays(30); on <= yearEnd() && liquidated < amount; on = on.addDays(r.between(30, 50))) {
      const Cents measured = std::min(amount - liquidated, percentOf(amount, int(r.between(12, 25))));
      const int l = b_.liquidations.size();
      liquidate(committed, on, measured);
      liquidated += measured;
      pay(r, committed, l, on.addDays(r.between(5, 20)), cls.kind);
    }
  }

  // Each entity reinforces its first commitment of the year in January and annuls the
  // reinforcement, unused, before the month ends: every court unit sends reinforcements and
  // annulments in January.
  void reinforceAndAnnulInJanuary() {
    for (const Entity& e : b_.entities) {
      const auto first = std::find_if(b_.commitments.cbegin(), b_.commitments.cend(), [&](const Commitment& c) {
        // Committed by the 12th, so that the reinforcement never predates its commitment.
        return c.parent == 0 && c.oldYear == 0 && c.date.month() == 1 && c.date.day() <= 12 && c.amount > 0 &&
               b_.expenseFicha(c.ficha).entity == e.code &&
               b_.expenseFicha(c.ficha).role == ExpenseFicha::Role::Budget;
      });
      if (first == b_.commitments.cend()) continue;
      const Commitment of = *first;
      const Cents more = std::max<Cents>(1, percentOf(of.amount, 5));
      change(of, day(1, 12), more, QStringLiteral("Reforço do empenho para cobrir o reajuste previsto no contrato."));
      change(of, day(1, 29), -more, QStringLiteral("Anulação do reforço do empenho, não utilizado no mês."));
    }
  }

  // Each entity orders goods a few days before the year ends, for delivery in the next year:
  // every entity carries a commitment not liquidated into the next year.
  void orderLateInDecember(Random& r) {
    // One order of each entity's every function, on its first ficha of material.
    QSet<QString> ordered;
    for (auto ficha = b_.expenseFichas.cbegin(); ficha != b_.expenseFichas.cend(); ++ficha) {
      if (ficha->role != ExpenseFicha::Role::Budget || ficha->openedIn != 0 ||
          expenseClassification(ficha->classification).kind != ExpenseKind::Material)
        continue;
      const QString function = QStringLiteral("%1/%2").arg(ficha->entity).arg(areas().at(ficha->area).function);
      if (ordered.contains(function)) continue;
      ordered.insert(function);
      const ExpenseClassification& cls = expenseClassification(ficha->classification);
      const QString breakdown = cls.breakdowns.isEmpty() ? QString() : cls.breakdowns.first();
      Commitment& c = commit(*ficha, companies_.at(r.between(0, companies_.size() - 1)), day(12, 20),
                             money(r, 500, 5000), QStringLiteral("OR"), breakdown,
                             QStringLiteral("Aquisição de %1 para a reposição do almoxarifado, com entrega prevista "
                                            "para janeiro do próximo exercício.")
                                 .arg(cls.name.toLower()));
      attachBid(r, c, c.amount);
    }
  }

  // ---- commitments of earlier years ---------------------------------------------

  void carryPriorYears(Random r) {
    // Entity and function: each cancels part of one in January, and leaves one owing at the
    // end of the year, so that the earlier years' commitments paid, cancelled and still
    // unpaid are found under every function.
    QSet<QString> cancelledInJanuary, leftOwing;
    for (const CarriedCommitment& carried : carried_) {
      const Commitment& old = carried.commitment;
      const QString function = QStringLiteral("%1/%2").arg(carried.entity).arg(carried.programme.left(2));
      Cents processed = 0;
      for (const Liquidation& l : carried.unpaid) processed += l.amount - l.paid;
      const ExpenseFicha& f = b_.expenseFicha(priorYearsFicha_.value({carried.entity, processed > 0}));
      Commitment c = old;
      c.pkemp = nextPkemp_++;
      c.parent = 0;
      c.ficha = f.ficha;
      c.amount = carried.outstanding;
      c.reinforcement = false;
      c.oldUnit = carried.unit;
      c.oldProgramme = carried.programme;
      c.oldCatec = old.catec;
      c.oldYear = b_.year - 1;
      c.work = 0;
      c.deliveredIn = 0;
      b_.commitments.append(c);
      // The liquidations left unpaid last year, carried with their dates.
      int numsub = 0;
      QList<int> toPay;
      for (const Liquidation& l : carried.unpaid) {
        Liquidation kept = l;
        kept.pkemp = c.pkemp;
        kept.numsub = ++numsub;
        kept.reverses = 0;
        kept.amount = l.amount - l.paid;
        kept.paid = 0;
        kept.paidOn = QDate();
        toPay << b_.liquidations.size();
        b_.liquidations.append(kept);
      }
      liquidationCount_[c.pkemp] = numsub;
      Cents notProcessed = carried.outstanding - processed;
      if (old.deliveredIn && toPay.isEmpty() && notProcessed > 0) {
        liquidateWithReversals(reversals_, c, day(old.deliveredIn, 10), notProcessed, ExpenseKind::Material);
        continue;
      }
      // Every court unit sends annulments of earlier years' commitments in January.
      if (notProcessed > 1 && !cancelledInJanuary.contains(function)) {
        cancelledInJanuary.insert(function);
        const Cents part = notProcessed / 4 + 1;
        change(c, day(1, 22), -part,
               QStringLiteral("Cancelamento parcial de restos a pagar não processados, por redução do objeto."));
        notProcessed -= part;
      }
      if (notProcessed > 0 && !leftOwing.contains(function)) {
        leftOwing.insert(function);  // its delivery still awaited at the end of the year
      } else if (notProcessed > 0) {
        if (r.chance(25)) {
          change(c, day(int(r.between(2, 6)), int(r.between(1, 28))), -notProcessed,
                 QStringLiteral("Cancelamento de restos a pagar não processados por falta de execução."));
        } else {
          toPay << b_.liquidations.size();
          liquidate(c, day(int(r.between(1, 4)), int(r.between(1, 28))), notProcessed);
        }
      }
      const ExpenseKind kind = expenseClassification(old.catec.left(9)).kind;
      for (int index : toPay) {
        const Liquidation& l = b_.liquidations.at(index);
        const QDate start = l.date.year() < b_.year ? day(1, 5) : l.date;
        pay(r, c, index, start.addDays(r.between(0, 40)), kind);
      }
    }
  }

  // ---- cash in hand ---------------------------------------------------------------

  // A cash box never holds less than nothing: each cash account opens the year with what it
  // pays out before it takes anything in, beside the small sum it keeps.
  void keepCashInHand() {
    for (BankAccount& a : b_.accounts) {
      if (a.balco != u"311101") continue;
      QMap<QDate, Cents> moved;
      for (const Payment& p : b_.payments)
        if (p.account == a.conta) moved[p.date] -= p.amount - p.withheld;
      for (const Receipt& r : b_.receipts)
        if (r.account == a.conta && !r.pkemp) moved[r.date] += r.amount;
      Cents balance = 0, lowest = 0;
      for (const Cents m : moved) lowest = std::min(lowest, balance += m);
      a.opening -= lowest;
    }
  }

  // ---- reversals ----------------------------------------------------------------------

  // Liquidates `amount` of commitment `c` on `on`, reverses a tenth of it the next day, and
  // pays the rest a few days later with a payment that goes to a wrong account first, is
  // reversed the same day and is paid again. Returns the amount reversed, negative.
  Cents liquidateWithReversals(Random& r, const Commitment& c, const QDate& on, Cents amount, ExpenseKind kind) {
    const int l = b_.liquidations.size();
    liquidate(c, on, amount);
    const Cents reversed = reverseLiquidation(l, 10);
    pay(r, c, l, on.addDays(4), kind, true);
    return reversed;
  }

  // Every entity buys material in January and in March and reverses part of the delivery
  // and a payment made to a wrong account; and at the end of the year it commits two
  // purchases delivered in January and in March of the next year, which that year
  // liquidates and pays with the same reversals (carryPriorYears). So every court unit
  // sends reversals of the year's commitments and the liquidations and reversals of
  // earlier years' in those months, whatever the chances of the rest of the books.
  void purchasesWithReversals() {
    Random& r = reversals_;
    static const QList<int> months = {1, 3};
    for (const Entity& e : b_.entities) {
      const auto f = std::find_if(b_.expenseFichas.cbegin(), b_.expenseFichas.cend(), [&](const ExpenseFicha& x) {
        return x.entity == e.code && x.role == ExpenseFicha::Role::Budget && x.classification == u"3.3.90.30";
      });
      if (f == b_.expenseFichas.cend()) continue;
      const ExpenseFicha ficha = *f;
      const ExpenseClassification& cls = expenseClassification(ficha.classification);
      for (int month : months) {
        const Cents amount = money(r, 800, 6000);
        const QString breakdown = r.pick(cls.breakdowns);
        Commitment& c = commit(ficha, supplierFor(r, cls.kind, breakdown), day(month, 5), amount, QStringLiteral("OR"),
                               breakdown, historyFor(cls.kind, cls.name, month, r));
        attachBid(r, c, amount);
        const Commitment committed = c;
        // What was not delivered is annulled, so the purchase is not carried into the next year.
        change(committed, day(month, 9), liquidateWithReversals(r, committed, day(month, 8), amount, cls.kind),
               QStringLiteral("Anulação parcial do empenho por entrega menor que a contratada."));
      }
      for (int month : months) {
        const Cents amount = money(r, 800, 6000);
        const QString breakdown = r.pick(cls.breakdowns);
        Commitment& c = commit(ficha, supplierFor(r, cls.kind, breakdown), day(12, 18), amount, QStringLiteral("OR"),
                               breakdown,
                               QStringLiteral("Aquisição de %1 para o início do exercício de %2, com entrega prevista "
                                              "para %3 do próximo exercício.")
                                   .arg(cls.name.toLower())
                                   .arg(b_.year + 1)
                                   .arg(kMonthNames.at(month - 1).toLower()));
        attachBid(r, c, amount);
        c.deliveredIn = month;
      }
    }
  }

  // ---- extra-budget ----------------------------------------------------------------

  // Each month pays the social security institute what payments withheld for it the
  // month before; January pays last December's, which the year opens owing. These books
  // do not hold last year's withholdings: a month's worth, this January's, stands for them.
  void payOutConsignments(Random r) {
    for (Entity& e : b_.entities) {
      const ExpenseFicha& f = b_.expenseFicha(payoutFicha_.value(e.code));
      e.consignmentsOwed = consignment_.value({e.code, 1});
      for (int month = 1; month <= 12; ++month) {
        const Cents amount = month == 1 ? e.consignmentsOwed : consignment_.value({e.code, month - 1});
        if (amount <= 0) continue;
        Commitment& c = commit(f, inss_, day(month, 15), amount, QStringLiteral("OR"), {},
                               QStringLiteral("Repasse ao INSS das contribuições retidas dos prestadores de serviço e "
                                              "servidores em %1/%2.")
                                   .arg(kMonthNames.at((month + 10) % 12))
                                   .arg(month == 1 ? b_.year - 1 : b_.year));
        const Commitment committed = c;
        const int l = b_.liquidations.size();
        liquidate(committed, day(month, 15), amount);
        pay(r, committed, l, day(month, 20), ExpenseKind::Employer);
      }
    }
  }

  // ---- appropriations and revenue ---------------------------------------------------

  void setDotations(Random r) {
    QHash<int, Cents> committed;
    for (const Commitment& c : b_.commitments)
      if (c.amount > 0) committed[c.ficha] += c.amount;
    for (ExpenseFicha& f : b_.expenseFichas) {
      if (f.role != ExpenseFicha::Role::Budget) continue;
      if (f.openedIn != 0) {  // no appropriation but what its credit gives
        credits_[f.ficha] = (committed.value(f.ficha) + percentOf(committed.value(f.ficha), 20)) / 10000 * 10000 + 10000;
        spending_[f.entity] += committed.value(f.ficha);
        continue;
      }
      const Cents base = committed.value(f.ficha, money(r, 1000, 20000));
      f.dotation = (base + percentOf(base, int(r.between(5, 30)))) / 10000 * 10000;
      spending_[f.entity] += committed.value(f.ficha);
    }
  }

  // What the town hall passes every month to the council and the funds, and to the pension
  // institute to cover what its contributions do not; and what comes back from the entities
  // of another court unit: in January what was left of last year's money, in July what the
  // first half of the year did not use. Part of March's share of the council, sent in
  // excess, is taken back with a negative transfer.
  void makeTransfers(Random r) {
    const Entity& town = b_.entities.first();
    const QString townSource = QStringLiteral("15000000");
    for (const Entity& e : b_.entities) {
      if (e.code == town.code) continue;
      const bool pension = e.kind == 8;
      const QString source = pension ? QStringLiteral("18000000") : townSource;
      const int share = e.kind == 2 ? 105 : pension ? 15 : 45;
      const Cents monthly = percentOf(spending_.value(e.code), share) / 12;
      for (int month = 1; month <= 12; ++month)
        transfer(town, townSource, e, source, monthly + percentOf(monthly, int(r.between(-3, 3))),
                 day(month, pension ? 10 : 5));
      if (e.courtUnit == town.courtUnit) continue;
      for (int month : {1, 7}) transfer(e, source, town, townSource, percentOf(monthly, int(r.between(2, 8))), day(month, 20));
      if (e.kind == 2) transfer(town, townSource, e, source, -percentOf(monthly, 10), day(3, 12));
    }
  }

  void transfer(const Entity& from, const QString& fromSource, const Entity& to, const QString& toSource, Cents amount,
                const QDate& on) {
    Transfer t;
    t.id = b_.transfers.size() + 1;
    t.from = from.code;
    t.to = to.code;
    t.fromAccount = accountFor(from.code, fromSource);
    t.toAccount = accountFor(to.code, toSource);
    t.fromDetail = b_.account(t.fromAccount).detail;
    t.toDetail = b_.account(t.toAccount).detail;
    t.amount = amount;
    t.date = on;
    b_.transfers.append(t);
    received_[to.code] += amount;
    given_[from.code] += amount;
  }

  struct Schedule {
    QList<int> days;  // receipts per month on these days
    int firstMonth = 1;
    int lastMonth = 12;
  };

  Schedule scheduleOf(const RevenueCode& c) const {
    if (c.code.startsWith(u"1718.01")) return {{10, 20, 30}};
    if (c.code.startsWith(u"1728")) return {{7, 14, 21, 28}};
    if (c.code.startsWith(u"1751")) return {{15, 28}};
    if (c.code.startsWith(u"2418")) return {{12}, 4, 10};
    if (c.kind == RevenueKind::Financial) return {{31}};
    if (c.kind == RevenueKind::Transfer || c.kind == RevenueKind::Contribution) return {{10}};
    QList<int> days;
    for (int i = 0; i < size_.taxReceiptsPerMonth; ++i) days << 1 + (i * 27) / std::max(1, size_.taxReceiptsPerMonth);
    return {days};
  }

  Cents targetRevenue(const Entity& e) const {
    const Cents own = spending_.value(e.code) + given_.value(e.code);
    return percentOf(std::max<Cents>(own - received_.value(e.code), 0), 104) + 100000 * size_.money;
  }

  void receive(int ficha, const QDate& date, Cents amount, const QString& history, Random& r, int deduction = 0) {
    const RevenueFicha& f = b_.revenueFicha(ficha);
    Receipt rc;
    rc.nlanc = nextReceipt_++;
    rc.ficha = ficha;
    rc.deduction = deduction;
    rc.date = date;
    rc.amount = amount;
    rc.account = accountFor(f.entity, f.source);
    rc.history = history;
    if (f.code.startsWith(u'1') && f.code.mid(1, 1) == u"1") rc.order = nextRevenueOrder_++;
    rc.cleared = date.addDays(r.chance(15) ? r.between(1, 3) : 0);
    // The books take a deposit's yield on the month's last day; the bank credits it the day
    // after, so every month's reconciliation has a receipt the bank has not credited yet.
    if (codeOf(f.code).kind == RevenueKind::Financial && rc.cleared == date) rc.cleared = date.addDays(1);
    b_.receipts.append(rc);
    receivedByFicha_[ficha] += amount;
  }

  void makeReceipts(Random r) {
    for (const Entity& e : b_.entities) {
      QList<const RevenueFicha*> fichas;
      int weights = 0;
      for (const RevenueFicha& f : b_.revenueFichas) {
        if (f.entity != e.code || f.role != RevenueFicha::Role::Budget) continue;
        const RevenueCode& c = codeOf(f.code);
        if (c.kind == RevenueKind::Withholding) continue;
        fichas << &f;
        weights += std::max(c.weight, 60);
      }
      const Cents target = targetRevenue(e);
      for (const RevenueFicha* f : fichas) {
        const RevenueCode& c = codeOf(f->code);
        const Cents yearly = target * std::max(c.weight, 60) / std::max(weights, 1);
        const Schedule s = scheduleOf(c);
        const int months = s.lastMonth - s.firstMonth + 1;
        const Cents each = yearly / std::max<qint64>(1, qint64(months) * s.days.size());
        const int deduction = deductionFichaOf(e.code, f->code);
        for (int month = s.firstMonth; month <= s.lastMonth; month += (c.kind == RevenueKind::Capital ? 3 : 1)) {
          for (int d : s.days) {
            Cents amount = each + percentOf(each, int(r.between(-20, 20)));
            if (c.code.startsWith(u"1112.02") && month <= 4) amount *= 3;  // property tax is paid early in the year
            if (amount <= 0) continue;
            const QDate on = day(month, d);
            receive(f->ficha, on, amount, QStringLiteral("%1 - recebimento de %2").arg(c.name.left(60)).arg(on.toString(u"dd/MM/yyyy")),
                    r);
            if (deduction) receive(deduction, on, -percentOf(amount, 20), QStringLiteral("Dedução para formação do FUNDEB"), r, deduction);
          }
        }
      }
    }
    // What April's grant for works left unused goes back to the grantor in May, a month
    // without grants: the month gives back more of that revenue than it takes in.
    for (const RevenueFicha& f : b_.revenueFichas) {
      if (f.role != RevenueFicha::Role::Budget || !f.code.startsWith(u"2418")) continue;
      Cents april = 0;
      for (const Receipt& rc : b_.receipts)
        if (rc.ficha == f.ficha && rc.date.month() == 4) april += rc.amount;
      if (april > 0)
        receive(f.ficha, day(5, 12), -percentOf(april, 10),
                QStringLiteral("Devolução ao concedente do saldo não aplicado do convênio"), r);
    }
    // What payments withheld comes in as revenue of the withholding fichas.
    for (const Withholding& w : b_.withholdings) {
      const RevenueFicha& f = b_.revenueFicha(w.ficha);
      Receipt rc;
      rc.nlanc = nextReceipt_++;
      rc.ficha = w.ficha;
      rc.date = w.date;
      rc.amount = w.amount;
      rc.account = w.account;
      rc.history = w.amount < 0 ? QStringLiteral("Estorno de retenção de pagamento estornado")
                   : f.role == RevenueFicha::Role::ExtraBudget ? QStringLiteral("Consignação retida em pagamento")
                                                              : QStringLiteral("Retenção na fonte sobre pagamento");
      rc.pkemp = w.pkemp;
      rc.numsub = w.numsub;
      rc.cleared = w.date;
      b_.receipts.append(rc);
      receivedByFicha_[w.ficha] += w.amount;
    }
    std::sort(b_.receipts.begin(), b_.receipts.end(), [](const Receipt& a, const Receipt& b) {
      return a.date != b.date ? a.date < b.date : a.nlanc < b.nlanc;
    });
    for (int i = 0; i < b_.receipts.size(); ++i) b_.receipts[i].nlanc = i + 1;
    // The forecast: close to what came in, as a well made budget is.
    for (RevenueFicha& f : b_.revenueFichas) {
      const Cents got = receivedByFicha_.value(f.ficha);
      f.forecast = f.role == RevenueFicha::Role::ExtraBudget ? 0 : (got + percentOf(got, int(r.between(-8, 8)))) / 10000 * 10000;
    }
  }

  const RevenueCode& codeOf(const QString& code) const {
    return *std::find_if(revenueCodes().cbegin(), revenueCodes().cend(), [&](const RevenueCode& c) { return c.code == code; });
  }

  int deductionFichaOf(int entity, const QString& code) const {
    for (const RevenueFicha& f : b_.revenueFichas)
      if (f.entity == entity && f.role == RevenueFicha::Role::Deduction && f.deducted == code) return f.ficha;
    return 0;
  }

  // Every month, January too, one decree moves appropriation between fichas of each entity,
  // so that every court unit sends budget updates every month. A ficha gives at most a
  // tenth of what it has at the time, so no appropriation goes below zero.
  void makeBudgetChanges(Random r) {
    QMap<int, QList<const ExpenseFicha*>> budget;  // per entity
    QHash<int, Cents> dotation;                    // per ficha, as the changes leave it
    QList<const ExpenseFicha*> credited;
    for (const ExpenseFicha& f : b_.expenseFichas) {
      if (f.role != ExpenseFicha::Role::Budget) continue;
      if (f.openedIn != 0) {
        credited << &f;
        continue;
      }
      budget[f.entity] << &f;
      dotation[f.ficha] = f.dotation;
    }
    for (int month = 1; month <= 12; ++month) {
      Decree d;
      d.number = b_.decrees.size() + 1;
      d.law = month == 7 ? QStringLiteral("1301") : QStringLiteral("1250");
      d.date = day(month, int(r.between(5, 25)));
      b_.decrees.append(d);
      for (const QList<const ExpenseFicha*>& fichas : std::as_const(budget)) {
        if (fichas.size() < 2) continue;
        const int pairs = std::max(1, int(fichas.size() / 40));
        for (int i = 0; i < pairs; ++i) {
          const qint64 a = r.between(0, fichas.size() - 1);
          qint64 b = r.between(0, fichas.size() - 2);
          if (b >= a) ++b;
          const ExpenseFicha* to = fichas.at(a);
          const ExpenseFicha* from = fichas.at(b);
          const Cents amount = std::min(percentOf(dotation.value(from->ficha), 10), money(r, 1000, 30000));
          if (amount <= 0) continue;
          dotation[from->ficha] -= amount;
          dotation[to->ficha] += amount;
          b_.budgetChanges.append({nextChange_++, to->ficha, d.number, 1, amount, d.date});
          b_.budgetChanges.append({nextChange_++, from->ficha, d.number, 4, -amount, d.date});
        }
      }
      // The month's additional credits, each covered by cutting the entity's largest
      // appropriation.
      for (const ExpenseFicha* f : credited) {
        if (f->openedIn != month) continue;
        const Cents amount = credits_.value(f->ficha);
        const ExpenseFicha* from = nullptr;
        for (const ExpenseFicha* g : budget.value(f->entity))
          if (!from || dotation.value(g->ficha) > dotation.value(from->ficha)) from = g;
        if (!from || dotation.value(from->ficha) < amount) continue;
        dotation[from->ficha] -= amount;
        b_.budgetChanges.append({nextChange_++, f->ficha, d.number, 1, amount, d.date});
        b_.budgetChanges.append({nextChange_++, from->ficha, d.number, 4, -amount, d.date});
      }
    }
  }

  // ---- numbering ---------------------------------------------------------------------

  // Commitments get their keys in date order, and numbers per entity, as the
  // accounting product gives them; the previous year's keep their numbers.
  void renumberCommitments() {
    QList<int> order(b_.commitments.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const Commitment& x = b_.commitments[a];
      const Commitment& y = b_.commitments[b];
      if ((x.oldYear != 0) != (y.oldYear != 0)) return x.oldYear != 0;
      return x.date < y.date;
    });
    QHash<int, int> newKey;
    QHash<int, int> numbers;
    QList<Commitment> sorted;
    sorted.reserve(order.size());
    for (int index : order) {
      Commitment c = b_.commitments[index];
      newKey[c.pkemp] = sorted.size() + 1;
      c.pkemp = sorted.size() + 1;
      const int entity = b_.expenseFicha(c.ficha).entity;
      if (c.oldYear == 0) c.nempg = ++numbers[entity];
      sorted.append(c);
    }
    for (Commitment& c : sorted)
      if (c.parent) c.parent = newKey.value(c.parent);
    for (Liquidation& l : b_.liquidations) l.pkemp = newKey.value(l.pkemp);
    for (Withholding& w : b_.withholdings) w.pkemp = newKey.value(w.pkemp);
    for (Receipt& rc : b_.receipts)
      if (rc.pkemp) rc.pkemp = newKey.value(rc.pkemp);
    b_.commitments = sorted;
    // An annulment or reinforcement is numbered too; payments name the commitment's number.
    std::stable_sort(b_.payments.begin(), b_.payments.end(),
                     [](const Payment& a, const Payment& b) { return a.date < b.date; });
    for (int i = 0; i < b_.payments.size(); ++i) {
      Payment& p = b_.payments[i];
      p.order = i + 1;
      p.pkemp = newKey.value(p.pkemp);
      p.nempg = b_.commitment(p.pkemp).nempg;
      if (p.amount > 0) p.history = QStringLiteral("Pagamento do empenho nº %1, liquidação %2").arg(p.nempg).arg(p.numsub);
    }
    std::sort(b_.liquidations.begin(), b_.liquidations.end(), [](const Liquidation& a, const Liquidation& b) {
      return a.pkemp != b.pkemp ? a.pkemp < b.pkemp : a.numsub < b.numsub;
    });
  }

 private:
  Books b_;
  const QList<CarriedCommitment>& carried_;
  Random random_;
  // The draws of the purchases with reversals, apart from the rest of the books, which
  // are decided as they would be without them.
  Random reversals_;
  Size size_;
  int nextSupplier_ = 1;
  int nextFicha_ = 1;
  int nextPkemp_ = 1;
  int nextOrder_ = 1;
  int nextReceipt_ = 1;
  int nextRevenueOrder_ = 1;
  int nextChange_ = 1;
  int nextDocument_ = 1001;
  int nextCheque_ = 1;
  int nextTransferDoc_ = 700001;
  qint64 nextAccount_ = 1;
  int inss_ = 0, bank_ = 0, energy_ = 0, water_ = 0;
  QList<int> companies_, persons_;
  QHash<QPair<int, QString>, QString> accountOf_;
  QHash<int, QString> cashOf_;
  QHash<QPair<int, bool>, int> priorYearsFicha_;
  QHash<int, int> payoutFicha_;
  QHash<QPair<int, QString>, int> revenueFicha_;
  QHash<int, int> liquidationCount_;
  QHash<QPair<int, int>, Cents> consignment_;
  QSet<int> lateReversed_;  // entities whose payment was reversed in the month after
  QSet<int> carriedPaidFromCash_;  // entities that paid a carried commitment from the cash account
  QHash<int, Cents> spending_;
  QHash<int, Cents> credits_;  // what the additional credit of a ficha opened during the year gives it
  QHash<int, Cents> received_;  // transfers received, per entity
  QHash<int, Cents> given_;     // transfers made, per entity
  QHash<int, Cents> receivedByFicha_;
};

}  // namespace

QList<CarriedCommitment> unpaidAtYearEnd(const Books& books) {
  QHash<int, Cents> committed;
  QHash<int, Cents> paid;
  for (const Commitment& c : books.commitments) committed[c.parent ? c.parent : c.pkemp] += c.amount;
  QHash<int, QList<Liquidation>> unpaid;
  for (const Liquidation& l : books.liquidations) {
    paid[l.pkemp] += l.paid;
    if (l.amount > 0 && l.amount + 0 > l.paid && l.paid == 0) unpaid[l.pkemp].append(l);
  }
  QList<CarriedCommitment> carried;
  for (const Commitment& c : books.commitments) {
    if (c.parent || c.oldYear != 0) continue;
    const ExpenseFicha& f = books.expenseFicha(c.ficha);
    if (f.role != ExpenseFicha::Role::Budget) continue;
    const Cents outstanding = committed.value(c.pkemp) - paid.value(c.pkemp);
    if (outstanding <= 0) continue;
    CarriedCommitment cc;
    cc.commitment = c;
    cc.entity = f.entity;
    const Area& a = areas().at(f.area);
    cc.unit = f.codlo;
    cc.programme = a.function + u'.' + a.subfunction + u'.' + a.program + u'.' + f.action;
    // A liquidation partly reversed carries what is left of it.
    for (Liquidation l : unpaid.value(c.pkemp)) {
      for (const Liquidation& back : books.liquidations)
        if (back.pkemp == c.pkemp && back.reverses == l.numsub) l.amount += back.amount;
      if (l.amount > 0) cc.unpaid.append(l);
    }
    Cents processed = 0;
    for (const Liquidation& l : cc.unpaid) processed += l.amount;
    cc.outstanding = std::max(outstanding, processed);
    carried.append(cc);
  }
  return carried;
}

Books generateBooks(const BooksOptions& options, const QList<CarriedCommitment>& carried) {
  YearGenerator generator(options, carried);
  return generator.run();
}

}  // namespace murav::demo
