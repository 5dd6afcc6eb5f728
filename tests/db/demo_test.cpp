// The demo books: valid tax ids, the same books for the same seed, an installation laid
// out as the program looks for it, books consistent like real ones (payments follow
// liquidations follow commitments, the year's unpaid commitments carried into the next),
// the program's own submission run finding nothing wrong in any month, and each named
// fault making the check it names speak or the rule it names log its error.

#include "books.h"
#include "demo_run.h"
#include "court_tables.h"

#include "demo/faults.h"
#include "demo/tax_ids.h"
#include "demo/year_books.h"
#include "testing/installation.h"
#include "testing/testdb.h"

#include "core/util/tax_id_check.h"
#include "platform/value/errors.h"
#include "submission/check_texts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace murav::testing {
namespace {

using testdb::rowsOf;

db::ConnectionParams accounting(const QString& path) {
  db::ConnectionParams p;
  p.database = path;
  p.user = QStringLiteral("SYSDBA");
  return p;
}

TEST(DemoTaxIds, CarryTheirCheckDigits) {
  // Examples whose digits are published with the rule.
  EXPECT_EQ(demo::formattedCpf(529982247), QStringLiteral("529.982.247-25"));
  EXPECT_EQ(demo::formattedCnpj(11222333, 1), QStringLiteral("11.222.333/0001-81"));
  EXPECT_TRUE(demo::formattedCpf(1234567).startsWith(QStringLiteral("001.234.567-")));
  EXPECT_EQ(demo::digitsOf(QStringLiteral("11.222.333/0001-81")), QStringLiteral("11222333000181"));
  for (qint64 base = 100000000; base < 100000000 + 300 * 7919; base += 7919) {
    EXPECT_TRUE(isValidCpf(demo::formattedCpf(base))) << base;
    EXPECT_TRUE(isValidCnpj(demo::formattedCnpj(base % 100000000, int(base % 9) + 1))) << base;
  }
  EXPECT_FALSE(isValidCpf(QStringLiteral("529.982.247-52")));
  EXPECT_FALSE(isValidCnpj(QStringLiteral("11.222.333/0001-18")));
}

// Whether a CPF or CNPJ is one of the demo's own, which are nobody's (db/README.md): a
// valid CNPJ of order number 0000, or a valid CPF of fiscal region 4 whose sequence
// number starts with 99.
bool isInvented(const QString& taxId) {
  const QString d = demo::digitsOf(taxId);
  if (d.size() == 14) return isValidCnpj(d) && d.mid(8, 4) == u"0000";
  if (d.size() == 11) return isValidCpf(d) && d.startsWith(u"99") && d[8] == u'4';
  return false;
}

TEST(DemoTaxIds, InventedOnesAreOfTheirOwnRange) {
  // Check digits worked out by hand from the rule, at the ends of each range.
  const struct {
    QString made;
    const char* expected;
  } cases[] = {
      {demo::inventedCnpj(1), "00.000.001/0000-55"},
      {demo::inventedCnpj(12784309), "12.784.309/0000-18"},
      {demo::inventedCnpj(99999999), "99.999.999/0000-00"},
      {demo::inventedCpf(0), "990.000.004-83"},
      {demo::inventedCpf(52718), "990.527.184-82"},
      {demo::inventedCpf(999999), "999.999.994-84"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.made, QString::fromLatin1(c.expected));
    EXPECT_TRUE(isInvented(c.made)) << c.expected;
  }
  for (qint64 n = 1; n < 1000000; n += 7919) {
    EXPECT_TRUE(isInvented(demo::inventedCpf(n))) << n;
    EXPECT_TRUE(isInvented(demo::inventedCnpj(n * 99))) << n;
  }
  // A CNPJ of order 0001, as registrations have, and a CPF of another region are not.
  EXPECT_FALSE(isInvented(demo::formattedCnpj(12784309, 1)));
  EXPECT_FALSE(isInvented(demo::formattedCpf(990527185)));
}

// A digest of everything the generator decided.
QByteArray fingerprint(const demo::Books& b) {
  QCryptographicHash h(QCryptographicHash::Sha256);
  auto add = [&](const QString& s) { h.addData(s.toUtf8()); };
  for (const demo::Commitment& c : b.commitments)
    add(QStringLiteral("%1|%2|%3|%4|%5|%6;").arg(c.pkemp).arg(c.ficha).arg(c.supplier).arg(c.date.toJulianDay()).arg(c.amount).arg(c.history));
  for (const demo::Liquidation& l : b.liquidations)
    add(QStringLiteral("%1|%2|%3|%4;").arg(l.pkemp).arg(l.numsub).arg(l.amount).arg(l.paidOn.toJulianDay()));
  for (const demo::Payment& p : b.payments) add(QStringLiteral("%1|%2|%3;").arg(p.order).arg(p.amount).arg(p.account));
  for (const demo::Receipt& r : b.receipts) add(QStringLiteral("%1|%2|%3;").arg(r.ficha).arg(r.amount).arg(r.date.toJulianDay()));
  for (const demo::Supplier& s : b.suppliers) add(s.name + s.insmf);
  return h.result();
}

TEST(DemoBooks, TheSameSeedGivesTheSameBooks) {
  const demo::Books a = demo::generateBooks({2024, demo::Scale::Test, 7});
  const demo::Books b = demo::generateBooks({2024, demo::Scale::Test, 7});
  const demo::Books c = demo::generateBooks({2024, demo::Scale::Test, 8});
  EXPECT_EQ(fingerprint(a), fingerprint(b));
  EXPECT_NE(fingerprint(a), fingerprint(c));
  // The carried commitments follow from the previous year's books alone.
  const demo::Books withCarried = demo::generateBooks({2024, demo::Scale::Test, 7}, demo::unpaidAtYearEnd(c));
  EXPECT_EQ(fingerprint(withCarried), fingerprint(demo::generateBooks({2024, demo::Scale::Test, 7}, demo::unpaidAtYearEnd(c))));
}

// What the generator decides stays inside the fiscal year at every scale: a reinforcement or
// a reversal a few days after a movement late in December is still dated in December. (The
// bank may clear a payment or a receipt in the next year; that is the bank's date.)
TEST(DemoBooks, EveryMovementIsDatedInsideItsYearAtEveryScale) {
  for (const demo::Scale scale : {demo::Scale::Test, demo::Scale::Small, demo::Scale::Large, demo::Scale::Huge}) {
    const demo::Books previous = demo::generateBooks({2023, scale, 1});
    const demo::Books current = demo::generateBooks({2024, scale, 1}, demo::unpaidAtYearEnd(previous));
    for (const demo::Books* b : {&previous, &current}) {
      QStringList outside;
      const auto check = [&](const char* what, const QDate& date, int key) {
        if (date.isValid() && date.year() != b->year)
          outside << QStringLiteral("%1 %2 on %3").arg(QLatin1String(what)).arg(key).arg(date.toString(Qt::ISODate));
      };
      QSet<int> carried;  // an earlier year's commitment keeps the dates of that year
      for (const demo::Commitment& c : b->commitments) {
        if (c.oldYear != 0)
          carried.insert(c.pkemp);
        else
          check("commitment", c.date, c.pkemp);
      }
      for (const demo::Liquidation& l : b->liquidations) {
        if (!carried.contains(l.pkemp)) check("liquidation", l.date, l.pkemp);
        check("paid liquidation", l.paidOn, l.pkemp);
      }
      for (const demo::Withholding& w : b->withholdings) check("withholding", w.date, w.pkemp);
      for (const demo::Payment& p : b->payments) check("payment", p.date, p.order);
      for (const demo::Receipt& r : b->receipts) check("receipt", r.date, r.nlanc);
      for (const demo::Transfer& t : b->transfers) check("transfer", t.date, t.id);
      for (const demo::BudgetChange& c : b->budgetChanges) check("budget change", c.date, c.nlanc);
      EXPECT_TRUE(outside.isEmpty()) << "scale " << int(scale) << ", " << b->year << ": " << outside.size()
                                     << " outside, " << outside.mid(0, 5).join(QStringLiteral(", ")).toStdString();
    }
  }
}

// One clean installation for the suite; tests that change books work on a copy. The
// scale is "test" unless MURAV_DEMO_SCALE says "small", "large" or "huge", to hold the
// big books to the same rules now and then.
class Demo : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<QTemporaryDir>();
    inst_ = std::make_unique<testdb::DemoInstallation>(testdb::buildDemoForTests(dir_->filePath(QStringLiteral("demo"))));
    tables_ = std::make_unique<CourtTables>(CourtTables::load(inst_->tabdef));
  }
  static void TearDownTestSuite() {
    tables_.reset();
    inst_.reset();
    dir_.reset();
  }

  // A copy of the installation, for a test that lets the program or a fault change the books.
  testdb::DemoInstallation copy(const QString& name) {
    return testdb::copyDemoInstallation(*inst_, scratch_.filePath(name));
  }
  // The folder the runs write their files to.
  QString output() {
    const QString folder = scratch_.filePath(QStringLiteral("out"));
    QDir().mkpath(folder);
    return folder;
  }

  static std::unique_ptr<QTemporaryDir> dir_;
  static std::unique_ptr<testdb::DemoInstallation> inst_;
  static std::unique_ptr<CourtTables> tables_;
  QTemporaryDir scratch_;
};

std::unique_ptr<QTemporaryDir> Demo::dir_;
std::unique_ptr<testdb::DemoInstallation> Demo::inst_;
std::unique_ptr<CourtTables> Demo::tables_;

TEST_F(Demo, IsLaidOutAsALocalInstallation) {
  const QDir root(inst_->folder);
  QFile ini(inst_->ini);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(ini.readAll());
  EXPECT_TRUE(text.startsWith(QStringLiteral("[DORV]\r\n")));
  for (const QString& line : {QStringLiteral("Ano=2024"), QStringLiteral("Servidor="), QStringLiteral("SO_Servidor=LINUX"),
                              QStringLiteral("Caminho_Base_Dados=") + inst_->folder + u'/'})
    EXPECT_TRUE(text.split(QStringLiteral("\r\n")).contains(line)) << line.toStdString();
  EXPECT_EQ(inst_->database, root.filePath(QStringLiteral("ARQ2024/DORV2024.FDB")));
  EXPECT_EQ(inst_->previousDatabase, root.filePath(QStringLiteral("ARQ2023/DORV2023.FDB")));
  EXPECT_EQ(inst_->rules, root.filePath(QStringLiteral("TABDEF/TCE_PCASP.FDB")));
  for (const QString& f : {inst_->database, inst_->previousDatabase, inst_->rules}) EXPECT_TRUE(QFileInfo::exists(f));
  for (const char* table : {"MURAV_ELEMENTODESP_2020.XML", "MURAV_SUBELEMDESP_2020.XML", "MURAV_RECEITAORC_2021.XML",
                            "MURAV_RECEITAEXT_2015.XML", "MURAV_DESPESAEXT_2015.XML", "MURAV_FONTE_RECURSO_2020.XML"})
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("TABDEF/") + QString::fromLatin1(table)))) << table;
  EXPECT_TRUE(QFileInfo(root.filePath(QStringLiteral("RTM"))).isDir());
  db::Connection previous(accounting(inst_->previousDatabase));
  EXPECT_EQ(rowsOf(previous, QStringLiteral("SELECT MEXER FROM CADCLI")), QStringList{QStringLiteral("2023")});
  // Every element the books use is in the court's table, and so is a sub-element of it.
  EXPECT_TRUE(tables_->elements.contains(QStringLiteral("30")));
  EXPECT_TRUE(tables_->subElements.contains(QStringLiteral("30/999")));
  EXPECT_FALSE(tables_->subElements.contains(QStringLiteral("14/999")));
}

// A copy is an installation of its own: the program it runs reads and changes the copy's books.
TEST_F(Demo, ACopyIsAnInstallationOfItsOwn) {
  const testdb::DemoInstallation copied = copy(QStringLiteral("copy"));
  QFile ini(copied.ini);
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(ini.readAll())
                  .split(QStringLiteral("\r\n"))
                  .contains(QStringLiteral("Caminho_Base_Dados=") + copied.folder + u'/'));
  EXPECT_EQ(copied.year, inst_->year);
  for (const QString& f : {copied.database, copied.previousDatabase, copied.rules}) {
    EXPECT_TRUE(f.startsWith(copied.folder + u'/')) << f.toStdString();
    EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
  }
  EXPECT_EQ(QDir(copied.tabdef).entryList(QDir::Files), QDir(inst_->tabdef).entryList(QDir::Files));
  db::Connection c(accounting(copied.database));
  c.execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'COPIADA' WHERE EMPRESA = 1"));
  db::Connection original(accounting(inst_->database));
  EXPECT_NE(rowsOf(original, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 1")),
            QStringList{QStringLiteral("COPIADA")});
}

// What was unpaid at the end of the previous year is what this year carries, per entity.
TEST_F(Demo, CarriesThePreviousYearsUnpaidCommitments) {
  db::Connection previous(accounting(inst_->previousDatabase));
  db::Connection current(accounting(inst_->database));
  const QStringList carried = rowsOf(current, QStringLiteral("SELECT D.EMPRESA, SUM(P.VADEM) FROM DESPES P JOIN DESDIS D "
                                                             "ON D.FICHA = P.FICHA WHERE P.ANO_RESTO = 2023 AND "
                                                             "P.PKEMPA IS NULL GROUP BY 1 ORDER BY 1"));
  ASSERT_FALSE(carried.isEmpty());
  // Annulments of the previous year lower what is owed, so compare with them included.
  const QStringList owed = rowsOf(
      previous, QStringLiteral("SELECT D.EMPRESA, SUM(P.VADEM) - (SELECT COALESCE(SUM(S.VAPAG), 0) FROM DESSUB S JOIN "
                               "DESPES Q ON Q.PKEMP = S.PKEMP JOIN DESDIS E ON E.FICHA = Q.FICHA WHERE E.EMPRESA = "
                               "D.EMPRESA AND E.EXTRA = 'N') FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE "
                               "D.EXTRA = 'N' GROUP BY D.EMPRESA ORDER BY 1"));
  EXPECT_EQ(carried, owed);
}

// Consistent like real books: each query lists what would break the order of events.
TEST_F(Demo, BooksAreConsistent) {
  db::Connection c(accounting(inst_->database));
  const struct {
    const char* what;
    const char* sql;
  } rules[] = {
      {"a liquidation before its commitment",
       "SELECT S.PKEMP, S.NUMSUB FROM DESSUB S JOIN DESPES P ON P.PKEMP = S.PKEMP WHERE S.DATAE < P.DATAE"},
      {"a payment before its liquidation", "SELECT PKEMP, NUMSUB FROM DESSUB WHERE DTPAG < DATAE"},
      {"more paid than liquidated", "SELECT PKEMP, NUMSUB FROM DESSUB WHERE VAPAG > VADEM"},
      {"more liquidated than committed",
       "SELECT P.PKEMP FROM DESPES P WHERE P.PKEMPA IS NULL AND (SELECT SUM(S.VADEM) FROM DESSUB S WHERE S.PKEMP = "
       "P.PKEMP) > (SELECT SUM(A.VADEM) FROM DESPES A WHERE A.PKEMP = P.PKEMP OR A.PKEMPA = P.PKEMP)"},
      {"a reversal that names nothing", "SELECT PKEMP, NUMSUB FROM DESSUB WHERE VADEM < 0 AND NUMSUBA IS NULL"},
      {"an annulment that names nothing", "SELECT PKEMP FROM DESPES WHERE VADEM < 0 AND PKEMPA IS NULL"},
      {"a payment order of another commitment's instalment",
       "SELECT R.ID FROM RATEIO_PAGAMENTO R WHERE NOT EXISTS (SELECT 1 FROM DESSUB S WHERE S.PKEMP = R.PKEMP AND "
       "S.NUMSUB = R.NUMSUB)"},
      {"a journal entry whose sides differ",
       "SELECT UG, DATAE, IE FROM CONDIA_TCE GROUP BY 1, 2, 3 HAVING SUM(DEBIT) <> SUM(CREDI)"},
      {"a month balance that does not add up",
       "SELECT UG, MES, BALCO FROM CONPLA_TCE_MES WHERE SALDO_INICIAL + DEBIT - CREDI <> SALDO_FINAL"},
      {"a cash account that holds less than nothing",
       "SELECT M.CONTA, M.DTLAN FROM ORDCAI M JOIN DESCON D ON D.CONTA = M.CONTA WHERE D.BALCO LIKE '3111%' AND "
       "(SELECT SUM(COALESCE(X.CREDI, 0) - COALESCE(X.DEBIT, 0)) FROM ORDCAI X WHERE X.CONTA = M.CONTA AND X.DTLAN <= "
       "M.DTLAN) < 0"},
      {"a commitment number used twice in an entity",
       "SELECT D.EMPRESA, P.NEMPG FROM DESPES P JOIN DESDIS D ON D.FICHA = P.FICHA WHERE P.ANO_RESTO IS NULL "
       "GROUP BY 1, 2 HAVING COUNT(*) > 1"},
  };
  for (const auto& rule : rules)
    EXPECT_EQ(rowsOf(c, QString::fromLatin1(rule.sql)), QStringList()) << rule.what;
  // Real books have all of these.
  const struct {
    const char* what;
    const char* sql;
  } present[] = {
      {"annulments", "SELECT COUNT(*) FROM DESPES WHERE VADEM < 0"},
      {"reinforcements", "SELECT COUNT(*) FROM DESPES WHERE REFORCO = 'S'"},
      {"reversed payments", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE VALOR < 0"},
      {"withholdings", "SELECT COUNT(*) FROM DESCSUB"},
      {"histories on several lines", "SELECT COUNT(*) FROM DESPES WHERE PRODU LIKE '%' || ASCII_CHAR(13) || ASCII_CHAR(10) || '%'"},
      {"names with an apostrophe", "SELECT COUNT(*) FROM VELTO_AGENTEPOLITICO WHERE NOME LIKE '%''%'"},
      {"histories longer than the court's 510 characters", "SELECT COUNT(*) FROM DESPES WHERE CHAR_LENGTH(PRODU) > 510"},
      {"bank and cash accounts", "SELECT COUNT(DISTINCT BALCO_TCE) - 1 FROM DESCON"},
      {"payments from a cash account", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO R JOIN DESCON D ON D.CONTA = R.CONTA "
                                       "WHERE D.BALCO = '311101' AND R.VALOR > 0"},
      {"payments by cheque, debit, transfer and PIX",
       "SELECT COUNT(DISTINCT TIPODOCFINAN) - 3 FROM RATEIO_PAGAMENTO WHERE VALOR > 0"},
      {"payments by PIX with the key", "SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE DESFOR_PIX IS NOT NULL"},
      {"allocations of a payment and its withholdings",
       "SELECT COUNT(*) FROM (SELECT ID FROM RATEIO_PAGAMENTO GROUP BY ID HAVING COUNT(*) > 1)"},
      {"carried commitments paid from a cash account",
       "SELECT COUNT(*) FROM RATEIO_PAGAMENTO R JOIN DESPES P ON P.PKEMP = R.PKEMP JOIN DESDIS F ON F.FICHA = P.FICHA "
       "JOIN DESCON D ON D.CONTA = R.CONTA WHERE F.BALCO LIKE '3211%' AND D.BALCO LIKE '3111%' AND R.VALOR > 0"},
      {"withholdings a reversed payment gave back", "SELECT COUNT(*) FROM RECEIT R JOIN DESCSUB S ON S.PKEMP = R.PKEMP "
                                                    "AND S.NUMSUB = R.NUMSUB AND S.FICHA = R.FICHA WHERE R.VAREC < 0"},
      {"a month giving back more of a revenue than it takes in",
       "SELECT COUNT(*) FROM (SELECT R.FICHA FROM RECEIT R JOIN RECDIS D ON D.FICHA = R.FICHA WHERE D.EXTRA = 'N' "
       "AND D.CODRE NOT LIKE '9%' GROUP BY R.FICHA, EXTRACT(MONTH FROM R.DTLAN) HAVING SUM(R.VAREC) < 0) X"},
      {"withholdings on payments of earlier years' commitments, in January and in a later month",
       "SELECT IIF(COUNT(DISTINCT IIF(EXTRACT(MONTH FROM A.DTLAN) = 1, 1, 2)) = 2, 1, 0) FROM RECEIT A JOIN DESPES B ON "
       "B.PKEMP = A.PKEMP JOIN DESDIS C ON C.FICHA = B.FICHA WHERE C.BALCO LIKE '3211%'"},
      {"liquidations of earlier years paid this year", "SELECT COUNT(*) FROM DESSUB S JOIN DESPES P ON P.PKEMP = "
                                                       "S.PKEMP WHERE P.ANO_RESTO = 2023 AND S.DTPAG IS NOT NULL"},
  };
  for (const auto& p : present)
    EXPECT_NE(rowsOf(c, QString::fromLatin1(p.sql)), QStringList{QStringLiteral("0")}) << p.what;
  // A month's bank reconciliation has items of every group, in January as later: payments
  // the bank has not cleared, receipts it has not credited, its debits and its credits the
  // books have not taken yet.
  for (const char* month : {"'01.01.2024' AND '31.01.2024'", "'01.06.2024' AND '30.06.2024'"}) {
    const QString period = QString::fromLatin1(month);
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(DISTINCT GRUPO) FROM CONCILIA(%1) WHERE GRUPO > 0 AND DTLAN BETWEEN %2")
                            .arg(period.section(QStringLiteral(" AND "), 1, 1), period)),
              QStringList{QStringLiteral("4")})
        << month;
  }
  // Accented text reaches the program's connection as it was written.
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 3")),
            QStringList{QStringLiteral("CÂMARA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO")});
}

// Every CPF and CNPJ the books hold, of the entities, the suppliers, the people in the
// registers and the users, is one of the demo's own; and every mail address is under a
// domain kept for examples.
TEST_F(Demo, HoldsOnlyInventedTaxIdsAndMail) {
  for (const QString& path : {inst_->database, inst_->previousDatabase}) {
    db::Connection c(accounting(path));
    const char* taxIds[] = {
        "SELECT CGC FROM TABEMPRESA",
        "SELECT CGC FROM CADCLI",
        "SELECT INSMF FROM DESFOR WHERE INSMF IS NOT NULL",
        "SELECT AUDESP_NUMERO FROM DESFOR WHERE AUDESP_NUMERO IS NOT NULL",
        "SELECT CPF FROM VELTO_AGENTEPOLITICO",
        "SELECT CPF FROM SENHA",
        "SELECT CPF FROM VELTO_RESPOSANVEL",
        "SELECT CNPJ FROM VELTO_RESPOSANVEL",
    };
    for (const char* sql : taxIds) {
      const QStringList ids = rowsOf(c, QString::fromLatin1(sql));
      EXPECT_FALSE(ids.isEmpty()) << sql;
      for (const QString& id : ids) EXPECT_TRUE(isInvented(id)) << sql << ": " << id.toStdString();
    }
    for (const char* sql : {"SELECT EMAIL FROM VELTO_AGENTEPOLITICO", "SELECT EMAIL FROM VELTO_RESPOSANVEL"})
      for (const QString& mail : rowsOf(c, QString::fromLatin1(sql)))
        EXPECT_TRUE(mail.endsWith(u".example")) << sql << ": " << mail.toStdString();
  }
}

// Every month of every court unit (the town hall's submission covers the entities of its
// unit; the council has a unit of its own) passes every check, the writers find no error,
// and the run says the submission is whole and locks the journal up to the month's end. The
// run changes the books as it goes (the January stamping, the lock), so it runs on a copy.
TEST_F(Demo, PassesEveryCheckAndRuleInEveryMonth) {
  const testdb::DemoInstallation books = copy(QStringLiteral("clean"));
  db::Connection c(accounting(books.database));
  const QStringList units = rowsOf(c, QStringLiteral("SELECT MIN(EMPRESA), CODAUDESP FROM TABEMPRESA GROUP BY 2"));
  ASSERT_GE(units.size(), 2);
  const QStringList councilUnits = rowsOf(c, QStringLiteral("SELECT DISTINCT CODAUDESP FROM TABEMPRESA WHERE TIPO = 2"));
  ASSERT_FALSE(councilUnits.isEmpty());
  for (const QString& unit : units) {
    const int entity = unit.section(u'|', 0, 0).toInt();
    const bool council = councilUnits.contains(unit.section(u'|', 1, 1));
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(QStringLiteral("entity %1, month %2").arg(entity).arg(month).toStdString());
      const MonthRun run = runMonth(books.folder, entity, unit.section(u'|', 1, 1).toInt(), month, output());
      EXPECT_EQ(run.checks, QStringList());
      EXPECT_TRUE(run.wroteEveryFile);
      EXPECT_EQ(run.errors, QStringList());
      ASSERT_FALSE(run.verdict.isEmpty());
      EXPECT_EQ(run.verdict.first(), QStringLiteral("Arquivos Gerados Com Sucesso!"));
      const QDate monthEnd = QDate(books.year, month, 1).addMonths(1).addDays(-1);
      EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT CAST(TRAVADIARIO AS VARCHAR(10)) FROM TABEMPRESA WHERE EMPRESA = %1")
                              .arg(entity)),
                QStringList{monthEnd.toString(QStringLiteral("yyyy-MM-dd"))});
      // In January every register is sent whole: each file the program writes has rows,
      // but for the relation of revenue codes, which a council does not send. Money passes
      // between the court units both ways in January and again in July.
      for (const submission::StatusRow& row : run.status) {
        const bool transfer = row.arquivo.endsWith(QStringLiteral("TransferenciaRecebida.txt")) ||
                              row.arquivo.endsWith(QStringLiteral("TransferenciaConcedida.txt"));
        if (month == 1 || (month == 7 && transfer)) {
          const bool notSent = council && row.arquivo.endsWith(u"RelacionamentoReceitaOrcamentaria.txt");
          EXPECT_EQ(row.estado, notSent ? 3 : 1) << row.arquivo.toStdString();
        }
      }
      // Each entity reverses a delivery and a payment of the year's and of the previous
      // year's purchases in January and again in March, and keeps its pension
      // contributions every month.
      if (month == 3) {
        for (const char* file : {"PagamentoEstorno.txt", "LiquidacaoEstorno.txt", "PagamentoRestoEstorno.txt",
                                 "LiquidacaoRestos.txt", "LiquidacaoRestosEstorno.txt",
                                 "ContribuicaoPrevidenciariaPatronal.txt", "ContribuicaoPrevidenciariaSegurado.txt"})
          EXPECT_TRUE(std::any_of(run.status.begin(), run.status.end(), [&](const submission::StatusRow& row) {
            return row.arquivo.endsWith(QLatin1String(file)) && row.estado == 1;
          })) << file;
      }
      // In June a new secretary takes office in the town hall: the people files send the
      // new agent and the terms that end and start, and the responsible as every month.
      if (entity == 1 && month == 6) {
        for (const char* file : {"AgentePolitico.txt", "Ordenador.txt", "Gestor.txt", "TecnicoResponsavel.txt"})
          EXPECT_TRUE(std::any_of(run.status.begin(), run.status.end(), [&](const submission::StatusRow& row) {
            return row.arquivo.endsWith(QLatin1String(file)) && row.estado == 1;
          })) << file;
      }
    }
  }
}

// A register row changed during the year is sent in its month: a month run on books that no
// January run has stamped sends each court unit's budget fichas and bank accounts of that
// month, and the relation of revenue codes, which does not depend on the month.
TEST_F(Demo, RegistersChangedDuringTheYearAreSentInTheirMonth) {
  const testdb::DemoInstallation books = copy(QStringLiteral("june"));
  db::Connection c(accounting(books.database));
  const QStringList units = rowsOf(c, QStringLiteral("SELECT MIN(EMPRESA), CODAUDESP FROM TABEMPRESA WHERE TIPO <> 2 "
                                                     "GROUP BY 2"));
  ASSERT_FALSE(units.isEmpty());
  for (const QString& unit : units) {
    SCOPED_TRACE(unit.toStdString());
    const MonthRun run = runMonth(books.folder, unit.section(u'|', 0, 0).toInt(), unit.section(u'|', 1, 1).toInt(), 6,
                                  output());
    EXPECT_EQ(run.checks, QStringList());
    EXPECT_EQ(run.errors, QStringList());
    for (const char* file : {"Dotacao.txt", "CadastroContas.txt", "RelacionamentoReceitaOrcamentaria.txt"}) {
      const auto row = std::find_if(run.status.begin(), run.status.end(), [&](const submission::StatusRow& r) {
        return r.arquivo.endsWith(QLatin1String(file));
      });
      ASSERT_NE(row, run.status.end()) << file;
      EXPECT_EQ(row->estado, 1) << file;
    }
  }
}

// ---- The files no run writes -----------------------------------------------------------

// The faults that show in a file no run writes, with the error it logs and the month.
const struct {
  const char* fault;
  const char* fails;
  int month;
} kOutsideRunFaults[] = {
    {"account-balance-off-by-a-cent",
     "SaldosContasContabeis.txt: SALDO FINAL NÃO CONFERE COM O SALDO INICIAL - CRED + DEBIT", 3},
};

// The records of a written file: each as wide as its layout, between the framing zeros,
// each ended by CR LF. Empty when the file is.
QList<QByteArray> recordsOf(const QString& path, int width) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "no file " << path.toStdString();
    return {};
  }
  const QByteArray bytes = f.readAll();
  if (bytes.isEmpty()) return {};
  EXPECT_TRUE(bytes.endsWith("\r\n")) << path.toStdString();
  QList<QByteArray> records = bytes.chopped(2).split('\n');
  for (QByteArray& r : records) {
    if (r.endsWith('\r')) r.chop(1);
    EXPECT_EQ(r.size(), width) << path.toStdString() << ": " << r.constData();
    EXPECT_TRUE(r.startsWith("000000") && r.endsWith("000000")) << r.constData();
  }
  return records;
}

// On clean books the files no run writes find nothing wrong, January and a later month, for
// the town hall's unit and the council's: the balances and the debt have records, the two
// files without a source stay empty, and the stored current-account balances of each month
// are the file's records.
TEST_F(Demo, TheFilesNoRunWritesFindNothingWrongOnCleanBooks) {
  const testdb::DemoInstallation books = copy(QStringLiteral("outside"));
  db::Connection c(accounting(books.database));
  const QHash<QString, int> widths = {
      {QStringLiteral("SaldosContasContabeis.txt"), 130},      {QStringLiteral("SaldosContasCorrentes.txt"), 160},
      {QStringLiteral("RemuneracaoAgentesEletivos.txt"), 171}, {QStringLiteral("ContribuicaoPrevidenciaria.txt"), 171},
      {QStringLiteral("DividaFundada.txt"), 139},              {QStringLiteral("DividaFundadaOutraOperacao.txt"), 171},
  };
  const QStringList empty = {QStringLiteral("RemuneracaoAgentesEletivos.txt"),
                             QStringLiteral("ContribuicaoPrevidenciaria.txt")};
  for (const auto& [entity, unit] : {std::pair{1, 201001}, std::pair{3, 201002}}) {
    for (int month : {1, 3}) {
      SCOPED_TRACE(QStringLiteral("unit %1, month %2").arg(unit).arg(month).toStdString());
      const OutsideRun run = runOutside(books.folder, entity, unit, month, output());
      EXPECT_EQ(run.errors, QStringList());
      ASSERT_EQ(run.outcomes.size(), widths.size() + 1);  // and the chart of accounts
      for (const auto& [name, outcome] : run.outcomes) {
        if (!widths.contains(name)) continue;
        const QList<QByteArray> records = recordsOf(run.prefix + name, widths.value(name));
        EXPECT_EQ(outcome, empty.contains(name) ? QStringLiteral("3") : QStringLiteral("1")) << name.toStdString();
        EXPECT_EQ(records.isEmpty(), empty.contains(name)) << name.toStdString();
        if (name == QLatin1String("SaldosContasCorrentes.txt")) {
          EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM MURAV_SALDO_CC WHERE EMPRESA = %1 AND MES = '%2'")
                                  .arg(unit)
                                  .arg(month, 2, 10, QLatin1Char('0'))),
                    QStringList{QString::number(records.size())});
        }
      }
    }
  }
}

// Each fault of a file no run writes, on a copy of the books, logs its error in the town
// hall's files of its month.
TEST_F(Demo, EachFaultOfTheFilesNoRunWritesLogsItsError) {
  for (const auto& t : kOutsideRunFaults) {
    SCOPED_TRACE(t.fault);
    const demo::Fault* fault = demo::findFault(QString::fromLatin1(t.fault));
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(fault->month, t.month);
    const testdb::DemoInstallation books = copy(QString::fromLatin1(t.fault));
    db::Connection c(accounting(books.database));
    demo::applyFault(c, *fault, books.year);
    const OutsideRun run = runOutside(books.folder, 1, 201001, t.month, output());
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8(t.fails))) << run.errors.join(u"\n ").toStdString();
  }
}

// Each fault, on a copy of the books, makes its check speak or its rule log an error in the
// town hall's submission (entity 1, unit 201001). A check is named by what it says, a rule
// by its file and error text.
TEST_F(Demo, EachFaultMakesItsCheckOrRuleFail) {
  namespace v = submission::verificacoes;
  // What must fail, and where it shows (month 0: some month of the year).
  const struct {
    const char* fault;
    QStringList fails;
    int month;
  } cases[] = {
      {"prior-year-unit-missing",
       {v::kUnidadesDeRestos,
        QStringLiteral("UnidadeOrcamentaria.txt: CÓDIGO DA UNIDADE ORÇAMENTÁRIA INEXISTENTE NO EXERCÍCIO ATUAL")},
       1},
      {"outdated-revenue-table", {v::kReceitaDesatualizada}, 1},
      {"no-expense-authorisers", {v::kSemOrdenadores}, 3},
      {"payment-order-without-apportionment", {v::kPagamentosSemRateio}, 3},
      {"payment-without-liquidation", {v::kRateioDivergente}, 3},
      {"entity-without-kind", {v::kTipoEntidadeIndefinido}, 3},
      {"payment-split-over-cheques", {v::kPagamentosEmVariosCheques}, 3},
      {"journal-opening-missing", {v::kSemLancamentosIniciais}, 3},
      {"journal-routine-missing", {v::kRotinaAntesDoMes, v::kReceitasForaDoDiario, v::kDespesasForaDoDiario}, 12},
      {"entity-without-court-unit", {v::kEntidadesSemCodigoSagres}, 3},
      {"authoriser-without-unit", {v::kOrdenadoresSemUnidade}, 6},
      {"two-authorisers-same-day", {v::kVariosOrdenadores}, 3},
      {"prior-year-commitment-dated-this-year", {v::kRestosDoExercicio}, 1},
      {"revenue-not-journaled", {v::kReceitasForaDoDiario}, 3},
      {"commitment-not-journaled", {v::kDespesasForaDoDiario}, 3},
      {"month-balance-missing", {v::kSemBalancete}, 3},
      {"duplicate-bank-account", {v::kContasDuplicadas}, 1},
      {"budget-law-missing", {QStringLiteral("Orcamento.txt: CADASTRO NÃO ENCONTRADO")}, 1},
      {"program-without-name", {QStringLiteral("Programas.txt: DENOMINACAO DO PROGRAMA INVALIDO")}, 1},
      {"action-without-name", {QStringLiteral("Acao.txt: DENOMINACAO DA ACAO INVALIDA")}, 1},
      {"ficha-element-invalid", {QStringLiteral("Dotacao.txt: ELEMENTO DE DESPESA INVÁLIDO")}, 1},
      {"ficha-function-invalid",
       {QStringLiteral("Dotacao.txt: CODIGO DA FUNÇÃO INVÁLIDO-CONFORME TABELA INTERNA 05 DO MURAV")},
       1},
      {"bank-account-without-title", {QStringLiteral("CadastroContas.txt: TITULO DA CONTA INVALIDO")}, 1},
      {"bank-account-title-short", {QStringLiteral("CadastroContas.txt: TITULO DA CONTA INVALIDO")}, 1},
      {"bank-account-bank-zero", {QStringLiteral("CadastroContas.txt: NUMERO DO BANCO INVALIDO")}, 1},
      {"bank-account-number-short",
       {QStringLiteral("CadastroContas.txt: NÚMERO DA CONTA INVALIDO 7(MENOR QUE 3 CARACTERES), CONSIDERAR NÚMEROS!")},
       1},
      {"bank-account-without-agency", {QStringLiteral("CadastroContas.txt: NUMERO DA AGENCIA INVALIDO")}, 1},
      {"bank-account-without-class", {QStringLiteral("CadastroContas.txt: CLASSIF. PE NÃO INFORMADA")}, 1},
      {"bank-account-class-invalid", {QStringLiteral("CadastroContas.txt: CLASSIF. PE INVÁLIDA")}, 1},
      // The budget-update file logs under the appropriation file's number.
      {"update-element-invalid", {QStringLiteral("Dotacao.txt: ELEMENTO DE DESPESA INVÁLIDO")}, 3},
      {"update-without-source", {QStringLiteral("Dotacao.txt: FONTE DE RECURSO DE DESPESA INVÁLIDO")}, 3},
      {"decree-without-law", {QStringLiteral("NormaAtualizacao.txt: NUMERO DA LEI INVALIDO")}, 3},
      {"agent-invalid-cpf", {QStringLiteral("AgentePolitico.txt: CPF AGENTE POLITICO INVALIDO")}, 1},
      {"source-name-too-short",
       {QStringLiteral("RelacionamentoFonteRecurso.txt: NOME DADO A FONTE DE RECURSO É MUITO CURTO")},
       1},
      {"commitment-element-invalid", {QStringLiteral("Empenhos.txt: ELEMENTO DE DESPESA INVÁLIDO")}, 3},
      {"commitment-history-short", {QStringLiteral("Empenhos.txt: HISTÓRIO MENOR QUE 50 CARACTERES")}, 3},
      {"commitment-sub-element-invalid", {QStringLiteral("Empenhos.txt: SUBELEMENTO INFORMADO NO EMPENHO - [")}, 0},
      {"creditor-without-tax-id",
       {QStringLiteral("Empenhos.txt: CPF/CNPJ DO CREDOR INVALIDO"),
        QStringLiteral("Fornecedores.txt: CPF/CNPJ DO FORNECEDOR INVALIDO")},
       3},
      {"commitment-without-source", {QStringLiteral("Empenhos.txt: FONTE DE RECURSO DE DESPESA INVÁLIDO")}, 3},
      {"unit-without-authoriser", {QStringLiteral("Empenhos.txt: UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")}, 3},
      {"extra-expense-code-invalid", {QStringLiteral("DespesaExtra.txt: CÓDIGO TCE INVÁLIDO")}, 3},
      {"carried-unit-invalid",
       {QStringLiteral("RestosInscritos.txt: EMPENHO/ENTIDADE - UNIDADE ORÇAMENTÁRIA INVÁLIDA")},
       1},
      {"carried-creditor-without-tax-id", {QStringLiteral("RestosInscritos.txt: CPF/CNPJ CREDOR INVALIDO")}, 1},
      {"carried-unit-without-authoriser",
       {QStringLiteral("RestosInscritos.txt: UNIDADE ORÇ. SEM ORDENADOR DE DESPESA")},
       1},
      {"carried-programme-missing",
       {QStringLiteral("RestosInscritos.txt: EMPENHO - FUNCAO, SUB, PROG,PROJATIV IVALIDO")},
       1},
      {"carried-action-unknown",
       {QStringLiteral("RestosInscritos.txt: EMPENHO - PROJETO ATIVIDADE INVALIDO(9999)")},
       1},
      {"carried-element-invalid", {QStringLiteral("RestosInscritos.txt: ELEMENTO DE DESPESA INVÁLIDO")}, 1},
      {"carried-without-history",
       {QStringLiteral("RestosInscritos.txt: HISTÓRICO É DE PREENCHIMENTO OBRIGATÓRIO")},
       1},
      {"carried-history-short", {QStringLiteral("RestosInscritos.txt: HISTÓRIO MENOR QUE 50 CARACTERES")}, 1},
      {"carried-sub-element-invalid",
       {QStringLiteral("RestosInscritos.txt: SUBELEMENTO INFORMADO NO EMPENHO - [3.3.90.14 (077) ] NÃO É VÁLIDO")},
       1},
      {"supplier-invalid-cpf", {QStringLiteral("Fornecedores.txt: CPF/CNPJ DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-without-name", {QStringLiteral("Fornecedores.txt: NOME DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-tax-id-short", {QStringLiteral("Fornecedores.txt: CPF/CNPJ DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-without-city", {QStringLiteral("Fornecedores.txt: CIDADE DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-without-state", {QStringLiteral("Fornecedores.txt: UF DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-invalid-cnpj", {QStringLiteral("Fornecedores.txt: CPF/CNPJ DO FORNECEDOR INVALIDO")}, 3},
      {"supplier-duplicated", {QStringLiteral("Fornecedores.txt: FORNECEDOR EM DUPLICIDADE")}, 1},
      {"entity-not-supplier", {QStringLiteral("Fornecedores.txt: FORNECEDOR NÃO CADASTRADO [")}, 1},
      {"prior-year-reversal-without-source",
       {QStringLiteral("PagamentoRestoEstorno.txt: RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS")},
       3},
      {"agent-without-kind", {QStringLiteral("AgentePolitico.txt: TIPO INVÁLIDO OU NÃO INFORMADO")}, 1},
      {"agents-without-registration-date",
       {QStringLiteral("AgentePolitico.txt: NENHUM AGENTE POLITICO CADASTRADO OU DATA NÃO INFORMADA!")},
       1},
      {"agent-without-email", {QStringLiteral("AgentePolitico.txt: EMAIL NO CADASTRO INVALIDA")}, 6},
      {"agent-without-id-card", {QStringLiteral("AgentePolitico.txt: RG NO CADASTRO INVALIDA")}, 1},
      {"agent-without-issuer", {QStringLiteral("AgentePolitico.txt: ORGAO EXPEDITOR NO CADASTRO INVALIDA")}, 9},
      {"technician-invalid-cpf", {QStringLiteral("TecnicoResponsavel.txt: CPF DO TÉCNICO INVALIDO")}, 3},
      {"technician-without-kind", {QStringLiteral("TecnicoResponsavel.txt: TIPO INVÁLIDO OU NÃO INFORMADO")}, 7},
      {"technician-without-email", {QStringLiteral("TecnicoResponsavel.txt: EMAIL NO CADASTRO INVALIDA")}, 11},
      {"technician-deactivated",
       {QStringLiteral("TecnicoResponsavel.txt: NENHUM TÉCNICO RESPONSÁVEL CADASTRADO!")},
       1},
      {"prior-year-payment-without-unit",
       {QStringLiteral("PagamentosRestos.txt: UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO"),
        QStringLiteral("ItemPagamentosRestos.txt: UNINADE NÃO INFORMADA NO CADASTRO DO EMPENHO")},
       1},
      {"prior-year-payment-without-source",
       {QStringLiteral("ItemPagamentosRestos.txt: RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS")},
       1},
  };
  ASSERT_EQ(std::size(cases) + std::size(kOutsideRunFaults), size_t(demo::faults().size()))
      << "every fault has its case";
  for (const auto& t : cases) {
    SCOPED_TRACE(t.fault);
    const demo::Fault* fault = demo::findFault(QString::fromLatin1(t.fault));
    ASSERT_NE(fault, nullptr);
    EXPECT_TRUE(t.month == fault->month || fault->month == 0);
    const testdb::DemoInstallation books = copy(QString::fromLatin1(t.fault));
    db::Connection c(accounting(books.database));
    demo::applyFault(c, *fault, books.year);
    QStringList found;
    for (int month = t.month ? t.month : 1; month <= (t.month ? t.month : 12); ++month) {
      const MonthRun run = runMonth(books.folder, 1, 201001, month, output());
      found << run.checks << run.errors;
    }
    for (const QString& expected : t.fails)
      EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const QString& f) { return f.startsWith(expected); }))
          << expected.toStdString() << "\n not in:\n " << found.join(u"\n ").toStdString();
  }
}

TEST_F(Demo, AFaultThatFindsNothingToSpoilSaysSo) {
  const QString path = scratch_.filePath(QStringLiteral("empty.FDB"));
  testdb::freshAccounting(scratch_.path(), QStringLiteral("empty.FDB"));
  db::Connection c(accounting(path));
  EXPECT_THROW(demo::applyFault(c, *demo::findFault(QStringLiteral("payment-without-liquidation")), 2024), Error);
  // Nothing of it stays behind.
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM ORDPAG")), QStringList{QStringLiteral("0")});
}

TEST(DemoInstallation, UnknownFaultIsRefusedBeforeAnythingIsBuilt) {
  QTemporaryDir dir;
  testdb::DemoOptions options;
  options.faults << QStringLiteral("no-such-fault");
  EXPECT_THROW(testdb::buildDemoInstallation(dir.filePath(QStringLiteral("x")), options), Error);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x"))));
}

// An installation is complete when its "DORV.INI" is there, the way the program and
// scripts/run find it: one that stops half-way has none, even over a complete one, and the
// next one made in its folder is whole, not doubled where a file is only ever added to.
TEST(DemoInstallation, OneStoppedHalfWayHasNoIniAndTheNextIsWhole) {
  QTemporaryDir dir;
  const QString ini = dir.filePath(QStringLiteral("DORV.INI"));
  const QString processos = dir.filePath(QStringLiteral("ARQ2024/MURAVLICITPROCESSO.XML"));
  const auto contaProcessos = [&] {
    QFile f(processos);
    return f.open(QIODevice::ReadOnly) ? f.readAll().count("<ROW ") : -1;
  };
  testdb::DemoOptions semLivros;
  semLivros.books = false;
  testdb::buildDemoInstallation(dir.path(), semLivros);
  ASSERT_TRUE(QFileInfo::exists(ini));

  testdb::DemoOptions interrompida;
  interrompida.fixture = [](db::Connection&) { throw Error(QStringLiteral("interrompida")); };
  EXPECT_THROW(testdb::buildDemoInstallation(dir.path(), interrompida), Error);
  EXPECT_FALSE(QFileInfo::exists(ini));
  EXPECT_EQ(contaProcessos(), 5) << "written before the stop";

  testdb::DemoOptions completa;
  bool semIniAoCompletar = false;
  completa.completing = [&](const testdb::DemoInstallation& inst) { semIniAoCompletar = !QFileInfo::exists(inst.ini); };
  const testdb::DemoInstallation inst = testdb::buildDemoInstallation(dir.path(), completa);
  EXPECT_TRUE(semIniAoCompletar);
  EXPECT_TRUE(QFileInfo::exists(ini));
  EXPECT_EQ(inst.ini, ini);
  EXPECT_EQ(contaProcessos(), 5);
  db::Connection c(accounting(inst.database));
  EXPECT_NE(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM DESPES")), QStringList{QStringLiteral("0")});
}

// A test's own rows on the empty schema: the fixture runs on the fiscal year's database.
TEST(DemoInstallation, TakesAFixtureOnTheEmptySchema) {
  QTemporaryDir dir;
  testdb::DemoOptions options;
  options.year = 2025;
  options.books = false;
  options.fixture = [](db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME) VALUES (7, 'FORNECEDOR DO TESTE')"));
  };
  const testdb::DemoInstallation inst = testdb::buildDemoInstallation(dir.path(), options);
  db::Connection c(accounting(inst.database));
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT MEXER FROM CADCLI")), QStringList{QStringLiteral("2025")});
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT CODIF, NOME FROM DESFOR")), QStringList{QStringLiteral("7|FORNECEDOR DO TESTE")});
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COUNT(*) FROM DESPES")), QStringList{QStringLiteral("0")});
  EXPECT_TRUE(QFileInfo::exists(QDir(inst.folder).filePath(QStringLiteral("ARQ2024/DORV2024.FDB"))));
}

}  // namespace
}  // namespace murav::testing
