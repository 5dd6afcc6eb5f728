#include "platform/value/errors.h"
#include "submission/transfer_files.h"
#include "submission_fixture.h"

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::SubmissionTest;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;

namespace {

// The town hall (unit 201001, of the seed) and its health fund share a court unit; the
// council (kind 2) and the pension institute have units of their own. Each entity has a
// bank account with a detail of source 15000000; the institute's account has a second
// detail whose source is not one of eight characters.
class TransfersTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'FUNDO DE SAÚDE', 4, 201001)"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (3, 'CÂMARA', 2, 201002)"));
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (4, 'INSTITUTO', 5, 201003)"));
    for (int e = 1; e <= 4; ++e) {
      sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA) VALUES ('100%1-%1', '001', %1)").arg(e));
      sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONRO) VALUES ('100%1-%1', '001001', '%2')")
              .arg(e)
              .arg(e == 4 ? QStringLiteral("18000000") : QStringLiteral("15000000")));
    }
    sql(QStringLiteral("INSERT INTO DESCON_DETALHE (CONTA, CONTAD, FONRO) VALUES ('1004-4', '002001', '1800')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS NÃO VINCULADOS')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('18000000', 'RECURSOS DO RPPS')"));
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('1800', 'RPPS')"));
  }
  void transferencia(int de, int para, const char* valor, const char* data, const char* detalheOrigem = "001001") {
    sql(QStringLiteral("INSERT INTO TRANSFENTIDADE (ID, ENTIDADEORIGEM, ENTIDADEDESTINO, CONTAORIGEM, CONTADORIGEM, "
                       "CONTADESTINO, CONTADDESTINO, VALOR, DTLAN) VALUES (%1, %2, %3, '100%2-%2', '%4', '100%3-%3', "
                       "'001001', %5, '%6')")
            .arg(++id_)
            .arg(de)
            .arg(para)
            .arg(QLatin1String(detalheOrigem), QLatin1String(valor), QLatin1String(data)));
  }
  QByteArray escreve(const DescricaoArquivo& arquivo, const QString& unidade) {
    D().camposValidacao.Unidade = unidade;
    D().escreveArquivo(arquivo, nullptr);
    return bytes(arquivo.nome);
  }

 private:
  int id_ = 0;
};

}  // namespace

// Each court unit sees a transfer from its own side: what it received in file 40, what it
// passed on in file 41, the run's unit first in both, with the source of its own account.
// Money between the town hall and its fund (one unit) is in neither file; within a pair of
// units, a kind and a source the month's transfers are summed.
TEST_F(TransfersTest, EachUnitSendsWhatItReceivedAndWhatItPassedOn) {
  transferencia(1, 3, "100", "01.03.2024");
  transferencia(1, 3, "50", "31.03.2024");
  transferencia(1, 3, "-30", "15.03.2024");  // a reversal
  transferencia(1, 2, "500", "10.03.2024");  // within the town hall's unit
  transferencia(3, 1, "20", "20.03.2024");
  transferencia(3, 1, "-25", "21.03.2024");
  transferencia(4, 1, "10", "22.03.2024", "002001");  // from a source of four characters
  transferencia(1, 4, "80", "10.03.2024");
  transferencia(1, 3, "999", "29.02.2024");
  transferencia(1, 3, "999", "01.04.2024");

  const struct {
    const char* unidade;
    QList<QByteArray> recebidas;
    QList<QByteArray> concedidas;
  } casos[] = {
      {"201001",
       {// From a council the kind is "1" whatever the sign; a negative sum loses its sign.
        "000000" "201001" "201002" "1" "0000000000005,00" "150000" "000000\r",
        // The receiving account's source, not the transferring one's.
        "000000" "201001" "201003" "5" "0000000000010,00" "150000" "000000\r"},
       {"000000" "201001" "201002" "1" "0000000000120,00" "150000" "000000\r",
        "000000" "201001" "201003" "5" "0000000000080,00" "150000" "000000\r"}},
      {"201002",
       {// A reversal is a record of its own, of kind "4", written without its sign.
        "000000" "201002" "201001" "4" "0000000000030,00" "150000" "000000\r",
        "000000" "201002" "201001" "5" "0000000000150,00" "150000" "000000\r"},
       {"000000" "201002" "201001" "4" "0000000000025,00" "150000" "000000\r",
        "000000" "201002" "201001" "5" "0000000000020,00" "150000" "000000\r"}},
      {"201003",
       {"000000" "201003" "201001" "5" "0000000000080,00" "180000" "000000\r"},
       // The transferring account's source has no code of the accounting product.
       {"000000" "201003" "201001" "5" "0000000000010,00" "000000" "000000\r"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.unidade);
    const QString unidade = QString::fromLatin1(c.unidade);
    D().ARQUIVOEXPORTAR = false;
    EXPECT_EQ(linhasOrdenadas(escreve(arquivoTransferenciaRecebida(), unidade)), c.recebidas);
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
    EXPECT_TRUE(D().ARQUIVOEXPORTAR);
    EXPECT_EQ(linhasOrdenadas(escreve(arquivoTransferenciaConcedida(), unidade)), c.concedidas);
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("1"));
    EXPECT_EQ(c.recebidas.first().size(), 47 + 1);
  }
}

// A month without transfers to or from other units leaves both files empty, and nothing to
// send; a transfer inside the unit does not count.
TEST_F(TransfersTest, AMonthWithoutTransfersToOtherUnitsLeavesBothFilesEmpty) {
  transferencia(1, 2, "500", "10.03.2024");
  transferencia(1, 3, "100", "10.04.2024");
  D().ARQUIVOEXPORTAR = false;
  for (const DescricaoArquivo* a : {&arquivoTransferenciaRecebida(), &arquivoTransferenciaConcedida()}) {
    EXPECT_EQ(escreve(*a, QStringLiteral("201001")), QByteArray()) << a->nome.toStdString();
    EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  }
  EXPECT_FALSE(D().ARQUIVOEXPORTAR);
}

// The unit code goes into the query as a number of the program's own making: any other
// text ends the run with the unit's message and reaches no statement.
TEST_F(TransfersTest, AUnitCodeThatIsNotANumberEndsTheRunBeforeAnyQuery) {
  transferencia(3, 1, "20", "20.03.2024");
  D().iniciaExecucao();
  try {
    escreve(arquivoTransferenciaRecebida(), QStringLiteral("201001) OR (1=1"));
    FAIL() << "no failure";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r(O Código da Unidade Gestora ("))) << e.message().toStdString();
  }
  EXPECT_EQ(bytes(QStringLiteral("TransferenciaRecebida.txt")), QByteArray());
  D().iniciaExecucao();
  // Blanks around a number are the number.
  EXPECT_EQ(linhasOrdenadas(escreve(arquivoTransferenciaRecebida(), QStringLiteral(" 201001 "))).size(), 1);
}

namespace {

class SourcesTest : public SubmissionTest {
 protected:
  void fonte(const char* codigo, const char* nome) {
    sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('%1', %2)")
            .arg(QLatin1String(codigo), nome ? QLatin1Char('\'') + QString::fromUtf8(nome) + QLatin1Char('\'')
                                              : QStringLiteral("NULL")));
  }
  // The rows of the error log as "SEQ|TIPO|ID|ERRO|SOLUCAO".
  QStringList errosComSolucao() {
    QStringList linhas;
    for (log.first(); !log.eof(); log.next())
      linhas << QStringLiteral("%1|%2|%3|%4|%5")
                    .arg(log.fieldByName(u"SEQ").asString(), log.fieldByName(u"TIPO").asString(),
                         log.fieldByName(u"ID").asString(), log.fieldByName(u"ERRO").asString(),
                         log.fieldByName(u"SOLUCAO").asString());
    return linhas;
  }
};

}  // namespace

// Every source of eight characters, in code order, with the accounting product's code and
// its cleaned name; a name shorter than five characters is an error (once per cleaned
// name) and is written all the same; a longer one is cut to 80 without one.
TEST_F(SourcesTest, EverySourceWithItsProductCodeAndShortNamesLogged) {
  fonte("15000000", "Recursos não vinculados de impostos");
  fonte("12140150", "IPTU");
  fonte("16000000", "I-P-T-U");  // cleaned, the same name as the one above
  fonte("17000000", "ISSQN");
  fonte("14100250",
        "RECURSOS DE CONVENIOS COM O ESTADO PARA OBRAS DE PAVIMENTACAO E DRENAGEM DAS VIAS URBANAS E RURAIS");
  fonte("19990500", nullptr);
  fonte("1500", "CURTO");
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(arquivoRelacionamentoFonteRecurso(), &log);
  const auto registro = [](const QByteArray& dorv, const QByteArray& nome, const QByteArray& codigo) {
    return "000000" + dorv + pad(nome, 80) + codigo + "000000\r\n";
  };
  EXPECT_EQ(bytes(QStringLiteral("RelacionamentoFonteRecurso.txt")),
            registro("121421", "IPTU", "12140150") +
                registro("141002",
                         "RECURSOS DE CONVENIOS COM O ESTADO PARA OBRAS DE PAVIMENTACAO E DRENAGEM DAS VIA",
                         "14100250") +
                registro("150000", "RECURSOS NAO VINCULADOS DE IMPOSTOS", "15000000") +
                registro("160000", "IPTU", "16000000") + registro("170000", "ISSQN", "17000000") +
                // No code of the product: zeros.
                registro("000000", "", "19990500"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("0"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  const QString regra = QStringLiteral(
      "|NOME DADO A FONTE DE RECURSO É MUITO CURTO, DEVE TER DE 5 A 80 CARACTERES|INFORME NO MÓDULO CONTAS NO MENU "
      "\"CADASTROS AUXILIARES\"> \"5- FONTES DE RECURSOS(FONRO)\"");
  EXPECT_EQ(errosComSolucao(), (QStringList{
                                   QStringLiteral("42|RELACIONAMENTO DAS FONTES DE RECURSO|DESCRIÇÃO: IPTU") + regra,
                                   QStringLiteral("42|RELACIONAMENTO DAS FONTES DE RECURSO|DESCRIÇÃO: VÁZIO") + regra,
                               }));
}

// The list belongs to every submission: an empty table leaves the file empty ("nothing
// found") and the run still has something to send.
TEST_F(SourcesTest, AnEmptyTableLeavesTheFileEmptyAndTheRunWithSomethingToSend) {
  D().ARQUIVOEXPORTAR = false;
  D().escreveArquivo(arquivoRelacionamentoFonteRecurso(), &log);
  EXPECT_EQ(bytes(QStringLiteral("RelacionamentoFonteRecurso.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral("3"));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_TRUE(erros().isEmpty());
}
