/*
 * Tests the release side of the bid export. After a run marks bids and contracts as sent, the
 * first test lists them and filters the list through pesquisa_licitacao. It then releases one bid
 * and one contract and checks that the next run exports them again. A second test checks that a
 * release refused by the database, or by the row's own state, leaves the marks as they were and
 * fills MsgErro. A third checks how typed process and contract numbers are filled out with the
 * year, and when they are refused.
 */
#include "licon_fixture.h"

using namespace murav;
using namespace murav::licon;
using murav::licon::testing::LiconTest;

namespace {
// Walks the data set from first to eof, so it leaves the cursor past the last row; callers that
// then act on a row call first() or locate() again.
QStringList column(db::ClientDataSet& list, const char* field) {
  QStringList values;
  for (list.first(); !list.eof(); list.next()) values << list.fieldByName(QString::fromLatin1(field)).value().asString();
  return values;
}
}  // namespace

TEST_F(LiconTest, SentBidsAndContractsAreListedSearchedAndReleased) {
  ASSERT_TRUE(run());
  D().AbreTabela_SelecaoLicit();
  // Bids 140 and 150 are absent: the first closed after the end date and the second belongs to
  // entity 2. The rest come in descending record order.
  EXPECT_EQ(column(D().cdsLic, "NLICITACAO"), (QStringList{QStringLiteral("130"), QStringLiteral("120"), QStringLiteral("110")}));
  EXPECT_EQ(column(D().cdsLic, "SITUACAO"), QStringList(3, QStringLiteral("ENCERRADA")));
  EXPECT_EQ(column(D().cdsLic, "TIPOLIC"), (QStringList{QStringLiteral("GLOBAL"), QStringLiteral("LOTE"), QStringLiteral("ITEM")}));
  EXPECT_EQ(column(D().cdsContratos, "CODIGO"), (QStringList{QStringLiteral("001/24"), QStringLiteral("002/24")}));

  // The four texts are year, situation, description and start date, passed by position to
  // pesquisa_licitacao; an empty text filters nothing, as the first case shows.
  const struct {
    const char *ano, *situacao, *desc, *de;
    QStringList found;
  } searches[] = {
      {"", "", "", "", {QStringLiteral("130"), QStringLiteral("120"), QStringLiteral("110")}},
      {"2024", "", "", "", {QStringLiteral("130"), QStringLiteral("120"), QStringLiteral("110")}},
      {"24", "", "", "", {}},  // a two-digit year compares "" with the process year
      {"", "ENCERRADA", "", "", {QStringLiteral("130"), QStringLiteral("120"), QStringLiteral("110")}},
      {"", "ABERTA", "", "", {}},
      {"", "", "VIAS", "", {QStringLiteral("130")}},
      {"", "", "", "01/04/2024", {}},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(std::string(s.ano) + "|" + s.situacao + "|" + s.desc + "|" + s.de);
    // The process argument is a bare "/" here, and it narrows nothing: with every other filter
    // empty, all three bids are found.
    D().pesquisa_licitacao({}, QString::fromLatin1(s.de), {}, QStringLiteral("/"), QString::fromLatin1(s.ano), {}, {}, {}, {},
                           QString::fromLatin1(s.desc), QString::fromLatin1(s.situacao));
    EXPECT_EQ(column(D().cdsLic, "NLICITACAO"), s.found);
  }
  // An impossible start date throws ConvertError instead of giving an empty list.
  EXPECT_THROW(D().pesquisa_licitacao({}, QStringLiteral("31/02/2024"), {}, {}, {}, {}, {}, {}, {}, {}, {}), ConvertError);

  // Releasing bid 120 clears its court record's mark and the bid's own, and sets CADLIC.
  sql(QStringLiteral("UPDATE CADLIC SET ENVIOTCE = 'S', DTENVIO_TCE = '2024-03-31' WHERE NUMLIC = 20"));
  // The process number picks bid 20, court record 120, which was marked as sent just above.
  D().pesquisa_licitacao({}, {}, {}, QStringLiteral("000020/24"), {}, {}, {}, {}, {}, {}, {});
  ASSERT_EQ(column(D().cdsLic, "NLICITACAO"), QStringList{QStringLiteral("120")});
  D().cdsLic.first();
  EXPECT_TRUE(D().desbloqueiaLicitacao()) << D().MsgErro.toStdString();
  // Each column stands for "-" when null, so "--S" reads: ENVIOU_TCE null, DTENVIO_TCE null,
  // CADLIC set to 'S'.
  EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(ENVIOU_TCE, '-') || COALESCE(CAST(DTENVIO_TCE AS VARCHAR(10)), '-') || CADLIC "
                                  "FROM CADLICITACAO WHERE NLICITACAO = 120")),
            QStringLiteral("--S"));
  EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(ENVIOTCE, '-') || COALESCE(CAST(DTENVIO_TCE AS VARCHAR(10)), '-') "
                                  "FROM CADLIC WHERE NUMLIC = 20")),
            QStringLiteral("--"));
  EXPECT_TRUE(D().cdsLic.isEmpty()) << "the released bid leaves the list, the filter stays";

  D().pesquisa_contrato(QStringLiteral("002/24"), {}, {}, {}, {});
  ASSERT_EQ(column(D().cdsContratos, "CODIGO"), QStringList{QStringLiteral("002/24")});
  D().cdsContratos.first();
  EXPECT_TRUE(D().desbloqueiaContrato()) << D().MsgErro.toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(ENVIOU_TCE, '-') FROM CONTRATOS WHERE CODIGO = '002/24'")), QStringLiteral("-"));

  // The next run exports the released ones again.
  QDir(saida.path()).removeRecursively();
  // removeRecursively takes away the output folder itself, so it is made again before the run
  // writes into it.
  QDir().mkpath(saida.path());
  ASSERT_TRUE(run());
  // Only bid 120 and contract 002/24 were released. The bid's modality "TOMADA/PREÇOS" appears in
  // the file name with its "/" written as "-".
  EXPECT_EQ(written(), (QStringList{QStringLiteral("Contrato_por_itens_2024_5.xls"), QStringLiteral("Contrato_por_lotes_2024_5.xls"),
                                    QStringLiteral("Licitacao_por_lotes_Modalidade_TOMADA-PREÇOS_Proc_000020_AnoNro_2024_6.xls")}));
}

TEST_F(LiconTest, ARefusedReleaseRollsBackAndSaysWhy) {
  ASSERT_TRUE(run());
  // The bid itself refuses the change: the court record's change, made first, must not stay.
  {
    // The exception and trigger are made through an owner connection of their own, which closes at
    // the end of this block before the release is tried.
    db::ConnectionParams owner;
    owner.database = inst.accountingDatabase();
    owner.user = QStringLiteral("SYSDBA");
    db::Connection c(owner);
    c.executeDirect(QStringLiteral("CREATE EXCEPTION E_BLOQUEADA 'licitação bloqueada'"));
    // Every update of CADLIC now fails, after the release has already changed CADLICITACAO. The
    // ENVIOU_TCE still at 'S' below shows that change was undone.
    c.executeDirect(QStringLiteral("CREATE TRIGGER T_CADLIC_BLOQUEIO FOR CADLIC BEFORE UPDATE AS BEGIN EXCEPTION E_BLOQUEADA; END"));
  }
  D().AbreTabela_SelecaoLicit();
  ASSERT_TRUE(D().cdsLic.locate(u"NLICITACAO", Value(110)));
  EXPECT_FALSE(D().desbloqueiaLicitacao());
  EXPECT_TRUE(D().MsgErro.startsWith(QStringLiteral("Erro:"))) << D().MsgErro.toStdString();
  EXPECT_TRUE(D().MsgErro.endsWith(QStringLiteral("\r\rOperação Cancelada!"))) << D().MsgErro.toStdString();
  EXPECT_EQ(scalar(QStringLiteral("SELECT ENVIOU_TCE FROM CADLICITACAO WHERE NLICITACAO = 110")), QStringLiteral("S"));
  // The refused release leaves the list as it was, with all three rows.
  EXPECT_EQ(D().cdsLic.recordCount(), 3);

  // A row that is not sent is refused before anything.
  sql(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_TCE = 'N' WHERE CODIGO = '001/24'"));
  // The mark is set to 'N' in both the table and the data set's copy; the refusal then comes with
  // a fixed message.
  D().cdsContratos.first();
  D().cdsContratos.edit();
  D().cdsContratos.fieldByName(u"ENVIOU_TCE").setValue(Value(QStringLiteral("N")));
  D().cdsContratos.post();
  EXPECT_FALSE(D().desbloqueiaContrato());
  EXPECT_EQ(D().MsgErro, QStringLiteral("Contrato não Enviado ao TCE!!!"));

  // A contract another user removed meanwhile: nothing was released, and it says so.
  D().cdsContratos.edit();
  D().cdsContratos.fieldByName(u"ENVIOU_TCE").setValue(Value(QStringLiteral("S")));
  D().cdsContratos.post();
  // The row goes from the database only, while the data set still shows it as sent, so the release
  // reaches the database and finds nothing to change.
  sql(QStringLiteral("DELETE FROM CONTRATOS WHERE CODIGO = '001/24'"));
  EXPECT_FALSE(D().desbloqueiaContrato());
  EXPECT_TRUE(D().MsgErro.contains(QStringLiteral("não foi encontrado ou foi alterado por outro usuário")))
      << D().MsgErro.toStdString();
}

TEST(LiconFields, ProcessAndContractFieldsTakeTheirFullFormWhenLeft) {
  // The number part is zero-padded to six digits for a process and four for a contract. A missing
  // year takes the last two digits of the given year, and a one-digit year is padded: "12/3" gives
  // "000012/03". "/" and "" stay as typed.
  const struct {
    const char* typed;
    const char* process;
    const char* contract;
  } cases[] = {
      {"12/", "000012/24", "0012/24"},
      {"12", "000012/24", "0012/24"},
      {"12/3", "000012/03", "0012/03"},
      {"000345/23", "000345/23", "0345/23"},
      {"/", "/", "/"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(TdmLicon::formataProcesso(QString::fromLatin1(c.typed), QStringLiteral("2024")), QString::fromLatin1(c.process));
    EXPECT_EQ(TdmLicon::formataContrato(QString::fromLatin1(c.typed), QStringLiteral("2024")), QString::fromLatin1(c.contract));
  }
  // A number part without a digit is refused, as the field's own conversion would be.
  EXPECT_THROW(TdmLicon::formataProcesso(QStringLiteral("ab/24"), QStringLiteral("2024")), ConvertError);
  // A number part without a digit throws ConvertError in both forms.
  EXPECT_THROW(TdmLicon::formataContrato(QStringLiteral("x"), QStringLiteral("2024")), ConvertError);
}
