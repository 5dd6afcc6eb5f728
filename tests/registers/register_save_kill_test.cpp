#include "core/database/database_login.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "support/installation.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

// A register save killed outright (kill -9) at a moment of chance, several times over, by a
// program that saves again and again (register_save_probe): what is left is always one
// whole save. A register list is written in one transaction, and a court table's file is
// replaced in one step.
namespace murav {
namespace {

// Starts the probe, lets it save at least once, kills it at a moment of chance during a
// later save and returns how many saves it had reported.
int mataDuranteUmaGravacao(const QStringList& argumentos) {
  QProcess probe;
  probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  probe.start(QStringLiteral(MURAV_REGISTER_SAVE_PROBE), argumentos);
  EXPECT_TRUE(probe.waitForStarted(10000));
  int gravacoes = 0;
  while (gravacoes < 1 && probe.waitForReadyRead(60000))
    while (probe.canReadLine())
      if (probe.readLine().startsWith("gravou")) ++gravacoes;
  EXPECT_GE(gravacoes, 1) << "the probe never saved";
  QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
  probe.kill();  // SIGKILL: no handler runs, nothing is closed
  probe.waitForFinished(10000);
  EXPECT_EQ(probe.exitStatus(), QProcess::CrashExit);
  while (probe.canReadLine())
    if (probe.readLine().startsWith("gravou")) ++gravacoes;
  return gravacoes;
}

TEST(RegisterSaveKilled, ARegisterListIsSavedWholeOrNotAtAll) {
  testing::Installation inst;
  const db::ConnectionParams login = programLogin(inst.accountingDatabase());
  {
    db::Connection c(login);
    c.executeDirect(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
        "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES (LPAD(:I, 6, '0'), '001', '111101', 1); "
        "I = I + 1; END END"));
  }
  for (int vez = 0; vez < 5; ++vez) {
    SCOPED_TRACE(vez);
    const int gravacoes =
        mataDuranteUmaGravacao({QStringLiteral("lista"), login.database, login.user, login.password});
    db::Connection c(login);
    const QList<Value> r = c.select(QStringLiteral(
                                        "SELECT COUNT(DISTINCT DT_INSERIR), COUNT(*) - COUNT(DT_INSERIR), "
                                        "MAX(EXTRACT(MONTH FROM DT_INSERIR)) FROM DESCON"))
                               .rows.at(0);
    EXPECT_EQ(r.at(0).asInteger(), 1) << "the rows of one save carry one date";
    EXPECT_EQ(r.at(1).asInteger(), 0);
    // The last save reported, or the one after it when the kill came between its commit
    // and its report.
    const qint64 mes = r.at(2).asInteger();
    EXPECT_TRUE(mes == 1 + gravacoes % 12 || mes == 1 + (gravacoes + 1) % 12) << mes << " after " << gravacoes;
  }
}

TEST(RegisterSaveKilled, ACourtTableFileIsReplacedWholeOrNotAtAll) {
  QTemporaryDir pasta;
  const QString arquivo = pasta.filePath(QStringLiteral("MURAV_DESPESAEXT_2015.XML"));
  for (int vez = 0; vez < 5; ++vez) {
    SCOPED_TRACE(vez);
    mataDuranteUmaGravacao({QStringLiteral("tabela"), arquivo});
    db::ClientDataSet t;
    ASSERT_NO_THROW(t.loadFromFile(arquivo));
    ASSERT_EQ(t.recordCount(), 20000);
    QSet<QString> descricoes;
    for (t.first(); !t.eof(); t.next()) descricoes.insert(t.fieldByName(u"DESCRICAO").asString());
    EXPECT_EQ(descricoes.size(), 1) << "one save's rows, all of them";
  }
}

}  // namespace
}  // namespace murav
