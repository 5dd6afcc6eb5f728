#include "fake_pcasp_data.h"
#include "pcasp/pcasp.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

DataPacket umaLinha() { return pacote({QStringLiteral("X")}, {{Value(1)}}); }
DataPacket nenhumaLinha() { return pacote({QStringLiteral("X")}, {}); }

}  // namespace

TEST(ContaContrapartida, TheCreditLegThatFollowsTheDebitLegOfTheSameEntry) {
  auto d = data();
  // Two entries of the opening-balance event, ordered by entry; the last debit leg has no
  // credit leg after it.
  d->tabelas[QStringLiteral("grupo")] = pacote({QStringLiteral("GRUPO"), QStringLiteral("CONTA"), QStringLiteral("D_C")},
                                               {{Value(1), Value(u"211110100"), Value(u"D")},
                                                {Value(1), Value(u"237110300"), Value(u"C")},
                                                {Value(2), Value(u"218810100"), Value(u"D")},
                                                {Value(3), Value(u"228810199"), Value(u"D")}});
  TPCASP e(QStringLiteral("BA"), QStringLiteral("2024"), d, -1);
  EXPECT_EQ(e.ContaContrapartida(QStringLiteral("211110100")), QStringLiteral("237110300"));
  EXPECT_EQ(e.ContaContrapartida(QStringLiteral("237110300")), QString());  // a credit leg
  EXPECT_EQ(e.ContaContrapartida(QStringLiteral("299999999")), QString());  // not in the event
  // A debit leg whose entry has no other leg: not the next entry's account, nor its own.
  EXPECT_EQ(e.ContaContrapartida(QStringLiteral("218810100")), QString());
  EXPECT_EQ(e.ContaContrapartida(QStringLiteral("228810199")), QString());
  // The rules of the previous year, for the chart's state.
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("ANO='2023'"))) << d->asked.last().toStdString();
  EXPECT_TRUE(d->asked.last().contains(QStringLiteral("UF = 'BA'"))) << d->asked.last().toStdString();
}

TEST(EntidadeComMovimento, AsksEachKindOfMovementUntilOneIsFound) {
  struct Caso {
    const char* comLinhas;  // tables that hold a movement of the month
    int tipo;
    bool esperado;
    int consultas;  // statements run
  };
  const Caso casos[] = {
      {"recalp", 3, true, 5},   // only a revenue collection: found by the last question
      {"ordcai", 3, true, 1},   // a cash posting ends the search at once
      {"viewliq", 12, true, 3},
      {"", 7, false, 5},
      {"tabempresa", 0, true, 1},  // the year: an open journal on 1 January
      {"", 0, false, 1},
      {"recalp", 13, false, 0},  // no month: no question
      {"recalp", 14, false, 0},
      {"recalp", 15, false, 0},
      {"recalp", -1, false, 0},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.comLinhas << " tipo " << c.tipo);
    auto d = data();
    for (const char* t : {"ordcai", "despes", "viewliq", "desald", "recalp", "tabempresa"})
      d->tabelas[QString::fromUtf8(t)] = QByteArray(t) == c.comLinhas ? umaLinha() : nenhumaLinha();
    TPCASP e(QStringLiteral("PB"), QStringLiteral("2024"), d, -1);
    const qsizetype antes = d->asked.size();
    EXPECT_EQ(e.EntidadeComMovimento(c.tipo, QString()), c.esperado);
    EXPECT_EQ(d->asked.size() - antes, c.consultas);
  }
}

TEST(EntidadeComMovimento, TheMonthTheYearAndTheEntityReachTheStatementsAsLiterals) {
  auto d = data();
  for (const char* t : {"ordcai", "despes", "viewliq", "desald", "recalp", "tabempresa"})
    d->tabelas[QString::fromUtf8(t)] = nenhumaLinha();
  TPCASP e(QStringLiteral("PB"), QStringLiteral("2024"), d, -1);
  const qsizetype antes = d->asked.size();
  e.EntidadeComMovimento(3, QStringLiteral("0'1%2"));
  const QStringList feitas = d->asked.mid(antes);
  ASSERT_EQ(feitas.size(), 5);
  for (const QString& sql : feitas) {
    EXPECT_TRUE(sql.contains(QStringLiteral("= '03'"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("empresa  = '0''1%2'"))) << sql.toStdString();
  }
  EXPECT_TRUE(feitas.first().contains(QStringLiteral("'01.01.2024'")));
  // A blank entity: every entity counts, no condition at all.
  const qsizetype depois = d->asked.size();
  e.EntidadeComMovimento(0, QStringLiteral("  "));
  EXPECT_FALSE(d->asked.at(depois).contains(QStringLiteral("empresa  =")));
}

TEST(DadosArquivoAuxiliar, FindsTheFileByItsNameInUpperCase) {
  auto d = data();
  TPCASP e(QStringLiteral("SC"), QStringLiteral("2024"), d, -1);
  d->tabelas[QStringLiteral("arq_aux")] =
      pacote({QStringLiteral("CODIGO"), QStringLiteral("DADOS")}, {{Value(7), Value(QByteArray("conteudo"))}});
  EXPECT_EQ(e.DadosArquivoAuxiliar(QStringLiteral("leiaute.xml")).asBytes(), QByteArray("conteudo"));
  EXPECT_TRUE(d->asked.last().endsWith(QStringLiteral("nomearq = 'LEIAUTE.XML'")));
  e.DadosArquivoAuxiliar(QStringLiteral("d'agua"));
  EXPECT_TRUE(d->asked.last().endsWith(QStringLiteral("nomearq = 'D''AGUA'")));
  d->tabelas[QStringLiteral("arq_aux")] = pacote({QStringLiteral("CODIGO"), QStringLiteral("DADOS")}, {});
  EXPECT_TRUE(e.DadosArquivoAuxiliar(QStringLiteral("falta.xml")).isNull());
}
