// The database's refusals carry the names the program's error translator looks for:
// foreign keys begin with FK_, primary keys with PK_, a duplicate in a unique index
// says "unique index", and the database's own rules raise named exceptions.

#include "books.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

namespace murav::testdb {
namespace {

struct Refusal {
  const char* what;
  QStringList setup;  // statements that prepare the case
  QString statement;  // the statement the database must refuse
  QStringList expected;  // texts the error message must contain
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class DatabaseRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(DatabaseRefusal, NamesWhatItRefused) {
  const Refusal& c = GetParam();
  Books books(Books::Kind::Accounting, true);
  for (const QString& sql : c.setup) books.connection().execute(sql);
  try {
    run(books.connection(), c.statement);
    FAIL() << "the database accepted: " << c.statement.toStdString();
  } catch (const DatabaseError& e) {
    for (const QString& text : c.expected)
      EXPECT_TRUE(e.message().contains(text)) << "missing \"" << text.toStdString() << "\" in:\n"
                                              << e.message().toStdString();
  }
}

// The discount chain: paying a liquidation takes its discount, books it as revenue on
// the paying account and gives the account the revenue ficha's detail, which clashes
// with the account's detail of the same resource source under another code.
const QStringList kDiscountDetailClash = {
    QStringLiteral("INSERT INTO CONFIG_DORV (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'RECEITA_DETALHE', 'N')"),
    QStringLiteral("UPDATE RECDIS SET VINGRUPO = '002', VINCODIGO = '001' WHERE FICHA = 3"),
    QStringLiteral("UPDATE DESSUB SET VAPAG = 150, DTPAG = '29.03.2024' WHERE PKEMP = 1 AND NUMSUB = 2"),
    QStringLiteral("INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, VALOR) VALUES (1, 2, 3, 10)"),
    QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, CODIF, COMP, DTPAG) VALUES (3, 3, 1, 1, 'S', '29.03.2024')"),
    QStringLiteral("INSERT INTO RATEIO_PAGAMENTO (ID, ORDPG, EMPRESA, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR, CONTA, "
                   "CONTAD, CHEQN, ITEM, TIPODOCFINAN) VALUES (10, 3, 1, 1, 1, 2, '29.03.2024', 140, '12345-6', "
                   "'001001', '850010', '1', 1)"),
};

INSTANTIATE_TEST_SUITE_P(
    Accounting, DatabaseRefusal,
    ::testing::Values(
        Refusal{"manager_of_an_unknown_agent", {},
                QStringLiteral("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, 999, '0200101')"),
                {QStringLiteral("FK_VELTO_GESTOR_AGENTE")}},
        Refusal{"agent_still_authorising_expense", {},
                QStringLiteral("DELETE FROM VELTO_AGENTEPOLITICO WHERE CODIGO = 1"),
                {QStringLiteral("FK_VELTO_")}},
        Refusal{"ficha_with_commitments", {}, QStringLiteral("DELETE FROM DESDIS WHERE FICHA = 1"),
                {QStringLiteral("FK_DESPES_DESDIS")}},
        Refusal{"entity_twice", {}, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'OUTRA')"),
                {QStringLiteral("PK_TABEMPRESA")}},
        Refusal{"supplier_snapshot_twice", {},
                QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF) VALUES ('58207316000058', '03.2024')"),
                {QStringLiteral("PK_SAGRES_FORNECEDOR")}},
        Refusal{"contribution_row_twice", {},
                QStringLiteral("INSERT INTO MURAV_CPP (EMPRESA, MES, TPREGIME, DESCREGIME, TPFOLHA, DESCFOLHA) "
                               "VALUES ('1', '03', 1, 'RGPS', 1, 'Folha normal')"),
                {QStringLiteral("unique index"), QStringLiteral("UNQ_MURAV_CPP")}},
        Refusal{"commitment_below_its_annulments", {},
                QStringLiteral("UPDATE DESPES SET VADEM = 99.99 WHERE PKEMP = 1"),
                {QStringLiteral("VALOR_MENOR_ANULADO")}},
        Refusal{"discount_detail_clash", kDiscountDetailClash,
                QStringLiteral("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (1, 2, 3)"),
                {QStringLiteral("UNQ1_DESCON_DETALHE"), QStringLiteral("_RECEIT_DESCON_DETALHE"),
                 QStringLiteral("_DESCSUB"), QStringLiteral("_SUBORD")}},
        Refusal{"register_while_locked",
                {QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ANA', BLOQMSG = 'Cópia de segurança'")},
                QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, 'NOVO')"),
                {QStringLiteral("BANCO_BLOQUEADO")}},
        Refusal{"unknown_column", {}, QStringLiteral("SELECT CODIGO_INEXISTENTE FROM VELTO_GESTOR"),
                {QStringLiteral("Column unknown"), QStringLiteral("CODIGO_INEXISTENTE")}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

// The error translator recognises the lock by its Portuguese text, which the engine
// sends as UTF-8 whatever the connection's character set.
TEST(DatabaseLock, RefusalReachesTheProgramInPortuguese) {
  Books books(Books::Kind::Accounting, true);
  books.connection().execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'"));
  try {
    books.connection().execute(QStringLiteral("DELETE FROM MURAV_CPP"));
    FAIL() << "the database accepted the change while locked";
  } catch (const DatabaseError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("Operação não permitida, banco de dados bloqueado!")))
        << e.message().toStdString();
  }
}

// Without the discount-detail control, or when the account already has the detail,
// paying takes the discount and books it as revenue; the detail is added only under
// the control.
TEST(DiscountChain, BooksTheDiscountAndAddsTheDetailOnlyUnderControl) {
  for (const bool controlled : {false, true}) {
    SCOPED_TRACE(controlled ? "controlled by the revenue ficha's detail" : "not controlled");
    Books books(Books::Kind::Accounting, true);
    db::Connection& c = books.connection();
    QStringList setup = kDiscountDetailClash;
    setup.replace(1, QStringLiteral("UPDATE RECDIS SET VINGRUPO = '003', VINCODIGO = '001', FONRO = '17000000' "
                                    "WHERE FICHA = 3"));
    if (!controlled) setup.removeFirst();
    for (const QString& sql : setup) c.execute(sql);
    c.execute(QStringLiteral("INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (1, 2, 3)"));

    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT COMP FROM DESCSUB WHERE PKEMP = 1 AND NUMSUB = 2")),
              QStringList{QStringLiteral("S")});
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT FICHA, DTLAN, VAREC, CONTA FROM RECEIT WHERE PKEMP = 1 AND NUMSUB = 2")),
              QStringList{QStringLiteral("3|29/03/2024|10|12345-6")});
    EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT FONRO FROM DESCON_DETALHE WHERE CONTA = '12345-6' AND CONTAD = '003001'")),
              controlled ? QStringList{QStringLiteral("17000000")} : QStringList{});
  }
}

TEST(RegisterKeys, TheDatabaseHandsOutTheKeysOfNewRows) {
  Books books;
  db::Connection& c = books.connection();
  for (const char* nome : {"ANA", "BIA"})
    c.execute(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, NOME) VALUES (0, '%1')").arg(QLatin1String(nome)));
  c.execute(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE) VALUES (0, 2, '0200101')"));
  c.execute(QStringLiteral("INSERT INTO LOG_DB (PK_LOG_DB, DB, USUARIO, ACAO) VALUES (-1, -1, 'ANA', 'ENTROU')"));
  c.execute(QStringLiteral("INSERT INTO LOG_DB (USUARIO, ACAO) VALUES ('BIA', 'SAIU')"));

  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT CODIGO, NOME FROM VELTO_AGENTEPOLITICO ORDER BY CODIGO")),
            (QStringList{QStringLiteral("1|ANA"), QStringLiteral("2|BIA")}));
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT CODIGO, CODIGO_AG FROM VELTO_ORDENADOR")), QStringList{QStringLiteral("1|2")});
  EXPECT_EQ(rowsOf(c, QStringLiteral("SELECT PK_LOG_DB, USUARIO FROM LOG_DB ORDER BY PK_LOG_DB")),
            (QStringList{QStringLiteral("1|ANA"), QStringLiteral("2|BIA")}));
}

}  // namespace
}  // namespace murav::testdb
