/*
 * Tests ListaTce, which loads one court code table into a client dataset, chosen by its list code,
 * and narrows it with pesquisa. gravaTabelaTce writes table files into the installation's Tabdef
 * folder from packages built by pacoteTce. A missing built-in table is written by the list itself,
 * while a missing budget revenue table only raises a warning. The tests read the dataset back with
 * codigos and check the scripted person's messages, the rule on synthetic codes, the visible
 * columns, and which table each list code reads.
 */
#include "support/court_table_fixture.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/value/errors.h"
#include "registers/court_code_list.h"
#include "support/scripted_person.h"

#include <QFile>

#include <gtest/gtest.h>

namespace murav::registers {
namespace {

using testing::gravaTabelaTce;
using testing::Installation;
using testing::pacoteTce;
using testing::ScriptedPerson;

// Walks from the first row to eof, so the cursor ends up past the last row.
QStringList codigos(db::ClientDataSet& dados) {
  QStringList c;
  for (dados.first(); !dados.eof(); dados.next()) c << dados.fieldByName(u"CODIGO").asString();
  return c;
}

class ListaTceTest : public ::testing::Test {
 protected:
  // Eight budget revenue rows. S marks synthetic codes and A the others. Two codes begin with 9,
  // and one description contains an apostrophe.
  void gravaReceitas() {
    gravaTabelaTce(inst_, QStringLiteral("MURAV_RECEITAORC_2021.XML"),
                   pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                             {
                                 {"11000000", "IMPOSTOS", "S"},
                                 {"11120000", "Impostos sobre o Patrimônio", "A"},
                                 {"17000000", "Transferências Correntes", "S"},
                                 {"17180000", "Transferências da União", "A"},
                                 {"17280000", "Transferências dos Estados", "A"},
                                 {"19990000", "Receita d'água", "A"},
                                 {"91110000", "Dedução de Impostos", "A"},
                                 {"97170000", "Dedução de Transferências", "A"},
                             }));
  }

  Installation inst_{2024, false};
  ScriptedPerson person_;
  PersonScope scope_{person_};
  db::ClientDataSet dados_;
};

// A code narrows the list only when a description or the code "9" comes with it. A blank
// description counts as none.
TEST_F(ListaTceTest, TheSearchFiltersByDescriptionAndByCodeOnlyWithADescriptionOrANine) {
  struct Caso {
    QString codigo, descricao;
    QStringList esperados;
  };
  const QStringList todos{"11000000", "11120000", "17000000", "17180000",
                          "17280000", "19990000", "91110000", "97170000"};
  // Each case gives the typed code, the typed description and the expected codes in order.
  const Caso casos[] = {
      {QString(), QString(), todos},
      {QStringLiteral("9"), QString(), {"91110000", "97170000"}},
      {QStringLiteral("9"), QStringLiteral("   "), {"91110000", "97170000"}},
      {QStringLiteral("9"), QStringLiteral("impostos"), {"91110000"}},
      // A code alone, such as the four-digit prefix a register presets, leaves the whole list.
      {QStringLiteral("1718"), QString(), todos},
      {QStringLiteral("17"), QStringLiteral("transf"), {"17000000", "17180000", "17280000"}},
      {QString(), QStringLiteral("dedução"), {"91110000", "97170000"}},
      {QString(), QStringLiteral("d'água"), {"19990000"}},
      {QStringLiteral("1'"), QStringLiteral("x"), {}},
  };
  gravaReceitas();
  // List "11" reads the budget revenue table that gravaReceitas wrote.
  ListaTce lista(QStringLiteral("11"), dados_);
  for (const Caso& c : casos) {
    lista.pesquisa(c.codigo, c.descricao);
    EXPECT_EQ(codigos(dados_), c.esperados) << c.codigo.toStdString() << " / " << c.descricao.toStdString();
  }
  // No case shows a message.
  EXPECT_TRUE(person_.shown().isEmpty());
}

TEST_F(ListaTceTest, SyntheticCodesAreShadedAndRefusedOnlyInTheBudgetRevenueLists) {
  gravaReceitas();
  // List "15" reads the same table but refuses synthetic codes.
  ListaTce lista(QStringLiteral("15"), dados_);
  lista.pesquisa(QString(), QString());
  // Row 0 is 11000000, which is of type S.
  EXPECT_TRUE(lista.sinteticaNa(0));
  EXPECT_FALSE(lista.sinteticaNa(1));

  ASSERT_TRUE(dados_.locate(u"CODIGO", Value(QStringLiteral("17000000"))));
  // Choosing a synthetic row is refused with one message.
  EXPECT_FALSE(lista.podeEscolher());
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].text, QStringLiteral("Conta Sintética não pode ser Relacionada!"));
  EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("MURAV"));

  ASSERT_TRUE(dados_.locate(u"CODIGO", Value(QStringLiteral("17180000"))));
  EXPECT_TRUE(lista.podeEscolher());
  EXPECT_EQ(lista.codigoAtual(), QStringLiteral("17180000"));
  // A code that can be chosen adds no message.
  EXPECT_EQ(person_.shown().size(), 1);

  // The same rows offered as extra-budget revenue codes carry no such rule.
  gravaTabelaTce(inst_, QStringLiteral("MURAV_RECEITAEXT_2015.XML"),
                 pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")},
                           {{"10000051", "Serviços da Dívida a Pagar", "S"}}));
  db::ClientDataSet extras;
  // List "08" reads the extra-budget revenue table, where an S row may be chosen and is not
  // shaded.
  ListaTce extra(QStringLiteral("08"), extras);
  extra.pesquisa(QString(), QString());
  EXPECT_FALSE(extra.sinteticaNa(0));
  EXPECT_TRUE(extra.podeEscolher());
}

TEST_F(ListaTceTest, AMissingBudgetRevenueTableWarnsOnceAndLeavesAnEmptyList) {
  ListaTce lista(QStringLiteral("15"), dados_);
  // Two searches show only one warning.
  lista.pesquisa(QStringLiteral("9"), QString());
  lista.pesquisa(QStringLiteral("91"), QStringLiteral("x"));
  ASSERT_EQ(person_.shown().size(), 1);
  EXPECT_EQ(person_.shown()[0].caption, QStringLiteral("ATENÇÃO"));
  EXPECT_EQ(person_.shown()[0].icon, MessageIcon::Information);
  EXPECT_EQ(person_.shown()[0].text,
            QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                           "(Tabdef)\r\rInstale a Atualização "));
  // The list stays active and empty. With no current row, podeEscolher allows the choice and
  // codigoAtual is empty.
  EXPECT_TRUE(dados_.active());
  EXPECT_TRUE(dados_.isEmpty());
  EXPECT_TRUE(lista.podeEscolher());
  EXPECT_EQ(lista.codigoAtual(), QString());
  // A budget revenue table is never written by the list.
  EXPECT_FALSE(QFile::exists(inst_.tabdef() + QStringLiteral("/MURAV_RECEITAORC_2021.XML")));
}

TEST_F(ListaTceTest, ABuiltInListIsWrittenOnceAndThenReadFromItsFile) {
  ListaTce lista(QStringLiteral("03"), dados_);
  lista.pesquisa(QString(), QString());
  // With no file, the built-in list gives 26 rows and writes its file.
  EXPECT_EQ(dados_.recordCount(), 26);
  const QString arquivo = inst_.tabdef() + QStringLiteral("/MURAV_DESPESAEXT_2015.XML");
  ASSERT_TRUE(QFile::exists(arquivo));

  // The court's package replaced the file: the next search shows what the file holds.
  gravaTabelaTce(inst_, QStringLiteral("MURAV_DESPESAEXT_2015.XML"),
                 pacoteTce({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")}, {{"20000080", "Nova"}}));
  // Each search reads the file again, so the replaced content shows at once.
  lista.pesquisa(QString(), QString());
  EXPECT_EQ(codigos(dados_), QStringList{"20000080"});

  ASSERT_TRUE(QFile::remove(arquivo));
  lista.pesquisa(QString(), QString());
  // Removing the file brings the built-in rows back and rewrites the file.
  EXPECT_EQ(dados_.recordCount(), 26);
  EXPECT_TRUE(QFile::exists(arquivo));
  EXPECT_TRUE(person_.shown().isEmpty());
}

TEST_F(ListaTceTest, TheGridShowsCodeAndDescriptionOnly) {
  gravaReceitas();
  ListaTce lista(QStringLiteral("11"), dados_);
  lista.pesquisa(QString(), QString());
  QStringList visiveis;
  for (int i = 0; i < dados_.fieldCount(); ++i)
    if (dados_.field(i).visible()) visiveis << dados_.field(i).displayLabel();
  // Both labels begin with a space.
  EXPECT_EQ(visiveis, (QStringList{QStringLiteral(" Código"), QStringLiteral(" Descrição")}));
}

TEST_F(ListaTceTest, EachListCodeReadsItsTable) {
  const std::pair<const char*, TabelaTce> casos[] = {
      {"15", TabelaTce::ReceitaOrcamentaria}, {"11", TabelaTce::ReceitaOrcamentaria}, {"08", TabelaTce::ReceitaExtra},
      {"03", TabelaTce::DespesaExtra},        {"01", TabelaTce::FonteRecurso},
  };
  for (const auto& [codigo, tabela] : casos) EXPECT_EQ(ListaTce(QString::fromLatin1(codigo), dados_).tabela(), tabela);
  // A list code that maps to no table throws Error from the constructor.
  EXPECT_THROW(ListaTce(QStringLiteral("02"), dados_), Error);
}

}  // namespace
}  // namespace murav::registers
