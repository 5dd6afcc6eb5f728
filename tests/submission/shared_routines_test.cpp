#include "submission/budget_files.h"
#include "submission/budget_update_files.h"
#include "submission/people_files.h"
#include "submission/revenue_files.h"
#include "submission/shared_routines.h"
#include "submission_fixture.h"
#include "support/statement_log.h"

#include <optional>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Deducao;
using murav::submission::testing::FichaDespesa;
using murav::submission::testing::FichaReceita;
using murav::submission::testing::SubmissionTest;

namespace {

// What files wrote, one after the other: each file's bytes and error rows, and the
// statements that named the routine.
struct Escrita {
  QList<QByteArray> arquivos;
  QList<QStringList> erros;
  QStringList chamadas;
};

// The town hall and the council (another court code), both entities of the run.
class SharedRoutinesTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1,2) OR TABEMPRESA.EMPRESA IS NULL) ");
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201002)"));
  }
  // The files written in order, as a run writes them (sharing the routines' rows) or each
  // on its own, from a module that starts afresh as a run does.
  Escrita escreve(const QList<const DescricaoArquivo*>& arquivos, const QString& rotina, bool emExecucao) {
    D().iniciaExecucao();
    murav::testing::StatementLog comandos;
    std::optional<RotinasDaExecucao> execucao;
    if (emExecucao) execucao.emplace(D());
    Escrita e;
    for (const DescricaoArquivo* a : arquivos) {
      log.emptyDataSet();
      D().escreveArquivo(*a, &log);
      e.arquivos << bytes(a->nome);
      e.erros << erros();
    }
    e.chamadas = comandos.naming(rotina + u'(');
    return e;
  }
  // Each file written in a run is what it is on its own. The run asks the routine
  // `naExecucao` times where the files on their own ask it `sozinhos` times; where the file
  // that asks is its last reader and none before it kept the rows (`comoSozinho`), it asks
  // as it does on its own.
  void comparaComOsArquivosSozinhos(const QList<const DescricaoArquivo*>& arquivos, const QString& rotina,
                                    int naExecucao, int sozinhos, bool comoSozinho) {
    const Escrita cada = escreve(arquivos, rotina, false);
    const Escrita juntos = escreve(arquivos, rotina, true);
    for (int i = 0; i < arquivos.size(); ++i) {
      SCOPED_TRACE(arquivos[i]->nome.toStdString());
      EXPECT_EQ(juntos.arquivos[i], cada.arquivos[i]);
      EXPECT_EQ(juntos.erros[i], cada.erros[i]);
    }
    EXPECT_EQ(juntos.chamadas.size(), naExecucao) << juntos.chamadas.join(u'\n').toStdString();
    EXPECT_EQ(cada.chamadas.size(), sozinhos);
    if (comoSozinho) EXPECT_EQ(juntos.chamadas, cada.chamadas);
  }
};

// Revenue fichas of both entities, read through a customer's procedure that gives each
// ficha's register code, forecast and month's receipts as they are (a null where the register
// has none, a code with a quote in it) and one ficha the register lacks.
class SharedRevenueLevelsTest : public SharedRoutinesTest {
 protected:
  void SetUp() override {
    SharedRoutinesTest::SetUp();
    sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'RECURSOS DO TESOURO')"));
    sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '001', 'LIVRE')"));
    sql(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE, VALIDO) VALUES ('1718.01.2.1.00', 'FPM', 'S')"));
    comoDono(procedimento(QString()));
    ficha(1, 1, QStringLiteral("1112.02.0.1.00"), QStringLiteral("150000.50"));
    ficha(2, 2, QStringLiteral("1112.02.0.1.00"), QStringLiteral("-30"));
    ficha(3, 1, QStringLiteral("1321.0'.0.1.00"), {});
    ficha(4, 1, {}, QStringLiteral("500"));
    ficha(5, 1, QStringLiteral("9510.18.0.1.00"), QStringLiteral("-300"));
    ficha(6, 1, QStringLiteral("1718.01.2.1.00"), QStringLiteral("800"), QStringLiteral("16590001"));
    insere(Deducao{.ficha = 5, .codreRef = QStringLiteral("9510.18.0.1.00"), .codre = QStringLiteral("1718.01.2.1.00"),
                   .valor = QStringLiteral("-300")});
    for (const char* mes : {"01", "03"}) {
      recebe(1, "100.10", mes);
      recebe(2, "-10.25", mes);
      recebe(3, "20", mes);
      recebe(4, "7", mes);
      recebe(6, "55.55", mes);
      recebe(6, "-5", mes, 5);
    }
  }
  // The procedure, with `mais` among its statements after the register's rows.
  static QString procedimento(const QString& mais) {
    return QStringLiteral(
               "CREATE OR ALTER PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE) "
               "RETURNS (FICHA INTEGER, N1 VARCHAR(20), N2 VARCHAR(20), N3 VARCHAR(20), N4 VARCHAR(20), "
               "N5 VARCHAR(20), N6 VARCHAR(20), N7 VARCHAR(20), NOME1 VARCHAR(150), NOME2 VARCHAR(150), "
               "NOME3 VARCHAR(150), NOME4 VARCHAR(150), NOME5 VARCHAR(150), NOME6 VARCHAR(150), NOME7 VARCHAR(150), "
               "ORCADA_INICIAL NUMERIC(15,2), ORCADA_ATUAL NUMERIC(15,2), MES NUMERIC(15,2), ATUAL NUMERIC(15,2)) AS "
               "BEGIN "
               "  FOR SELECT R.FICHA, R.CODRE, R.TOTOR, (SELECT SUM(E.VAREC) FROM RECEIT E "
               "        WHERE E.FICHA = R.FICHA AND E.DTLAN BETWEEN :DTINI AND :DTFIM) "
               "      FROM RECDIS R INTO :FICHA, :N7, :ORCADA_INICIAL, :MES "
               "  DO SUSPEND; "
               "  FICHA = 99; N7 = '1112.02.0.1.00'; ORCADA_INICIAL = 1; MES = 1; SUSPEND; ") +
           mais + QStringLiteral(" END");
  }
  void ficha(int ficha, int empresa, const QString& codigo, const QString& previsao,
             const QString& fonte = QStringLiteral("15000000")) {
    insere(FichaReceita{.ficha = ficha, .empresa = empresa, .codre = codigo, .totor = previsao, .fonro = fonte,
                        .vingrupo = QStringLiteral("001"), .vincodigo = QStringLiteral("001")});
  }
  void recebe(int ficha, const char* valor, const char* mes, int deduz = 0) {
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, FICHADEDUZ, DTLAN, VAREC) VALUES (%1, %2, %3, '10.%4.2024', %5)")
            .arg(++nlanc_)
            .arg(ficha)
            .arg(deduz ? QString::number(deduz) : QStringLiteral("NULL"), QLatin1String(mes), QLatin1String(valor)));
  }
  const QList<const DescricaoArquivo*> arquivos{&arquivoPrevisaoReceita(), &arquivoReceitaOrcamentaria()};

 private:
  int nlanc_ = 0;
};

// The forecast file and the budget revenue file of a run ask the revenue-level procedure
// once and send what each sends on its own; with "Não Exportar Arquivos Iniciais" the
// revenue file is its only reader and asks it itself.
TEST_F(SharedRevenueLevelsTest, TheRevenueFilesOfARunAskTheProcedureOnce) {
  const struct {
    const char* mes;
    bool iniciais;
    int naExecucao, sozinhos;
    bool comoSozinho;
  } casos[] = {
      {"01", false, 1, 2, false},
      {"03", false, 1, 2, false},
      {"03", true, 1, 1, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.mes) + (c.iniciais ? " without the initial files" : ""));
    mes(QLatin1String(c.mes));
    D().camposValidacao.CheckInicialAtivado = c.iniciais;
    comparaComOsArquivosSozinhos(arquivos, QStringLiteral("RECEITA_NIVEL"), c.naExecucao, c.sozinhos, c.comoSozinho);
    EXPECT_TRUE(bytes(arquivoReceitaOrcamentaria().nome).contains("11120201000"));
  }
}

// Rows the kept table cannot hold as they are (one ficha given twice) leave each file to ask
// the procedure itself: the files are still those they are on their own.
TEST_F(SharedRevenueLevelsTest, AProcedureThatGivesAFichaTwiceIsAskedByEachFile) {
  comoDono(procedimento(QStringLiteral("FICHA = 1; N7 = '1112.02.0.2.00'; ORCADA_INICIAL = 40; MES = 4; SUSPEND;")));
  const Escrita cada = escreve(arquivos, QStringLiteral("RECEITA_NIVEL"), false);
  const Escrita juntos = escreve(arquivos, QStringLiteral("RECEITA_NIVEL"), true);
  EXPECT_EQ(juntos.arquivos, cada.arquivos);
  EXPECT_TRUE(juntos.arquivos[1].contains("11120202000"));
}

// A register of more revenue fichas than a run keeps: each file asks the procedure itself, as
// it does on its own, and the run asks it no more than that.
TEST_F(SharedRevenueLevelsTest, MoreFichasThanARunKeepsLeaveEachFileToAskTheProcedure) {
  sql(QStringLiteral("EXECUTE BLOCK AS DECLARE F INTEGER = 100; BEGIN WHILE (F < 600) DO BEGIN "
                     "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR, FONRO, VINGRUPO, VINCODIGO) "
                     "VALUES (:F, 1, '1112.02.0.1.00', 'N', 1, '15000000', '001', '001'); F = F + 1; END END"));
  mes(QStringLiteral("03"));
  comparaComOsArquivosSozinhos(arquivos, QStringLiteral("RECEITA_NIVEL"), 2, 2, true);
}

// Units of both entities, last year's commitments (two of a unit this year's register lacks,
// two of a unit whose code has a quote), and the terms of the units' authorisers and managers. A customer's procedure gives what is still
// payable under this year's fichas of earlier years, of either entity or of none, whatever
// ficha the commitment itself is on.
class SharedUnpaidTest : public SharedRoutinesTest {
 protected:
  void SetUp() override {
    SharedRoutinesTest::SetUp();
    unidade(QStringLiteral("01001"), QStringLiteral("05.03.2024"));
    unidade(QStringLiteral("04001"), QStringLiteral("12.02.2024"));
    unidade(QStringLiteral("07''01"), QStringLiteral("20.03.2024"));
    insere(FichaDespesa{.ficha = 1, .empresa = 1, .codlo = QStringLiteral("01001"), .balco = QStringLiteral("333903")});
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (6, 1, '01001', 'S', '321101')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (7, NULL, '01001', 'S', '321101')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (8, 2, '01001', 'S', '321101')"));
    const QStringList unidades{QStringLiteral("07''01"), QStringLiteral("04001"), QStringLiteral("07''01"),
                               QStringLiteral("09001"), QStringLiteral("04001"), QStringLiteral("09001")};
    for (int pkemp = 1; pkemp <= unidades.size(); ++pkemp)
      sql(QStringLiteral("INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (%1, 1, '10.10.2023', %2, "
                         "'%3')")
              .arg(pkemp)
              .arg(100 * pkemp)
              .arg(unidades[pkemp - 1]));
    comoDono(QStringLiteral(
        "CREATE OR ALTER PROCEDURE CALCULA_APAGAR (DATA DATE) "
        "RETURNS (FICHA INTEGER, PKEMP INTEGER, CODIF INTEGER, VADEM NUMERIC(15,2), PROCESSADO NUMERIC(15,2), "
        "NPROCESSADO NUMERIC(15,2)) AS "
        "BEGIN "
        "  FOR SELECT P.PKEMP, P.VADEM FROM DESPES P WHERE P.DATAE < :DATA INTO :PKEMP, :VADEM "
        "  DO BEGIN FICHA = 6 + MOD(PKEMP, 3); SUSPEND; END "
        "END"));
    sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (0, '99000000483', 'ANA', "
                       "'01.01.2024')"));
    mandato(QStringLiteral("07''01"), QStringLiteral("04.03.2024"), QStringLiteral("31.12.2024"));
    mandato(QStringLiteral("04001"), QStringLiteral("10.01.2024"), QStringLiteral("15.05.2024"));
  }
  void unidade(const QString& codlo, const QString& data) {
    sql(QStringLiteral("INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES ('%1', 'UNIDADE %1', '%2')").arg(codlo, data));
  }
  void mandato(const QString& unidade, const QString& de, const QString& ate) {
    for (const char* t : {"VELTO_ORDENADOR", "VELTO_GESTOR"})
      sql(QStringLiteral("INSERT INTO %1 (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, (SELECT MAX(CODIGO) FROM "
                         "VELTO_AGENTEPOLITICO), '%2', '%3', '%4')")
              .arg(QLatin1String(t), unidade, de, ate));
  }
};

// The budget units' file and the authorisers' and managers' files of a run ask the
// unpaid-commitments procedure once and send what each sends on its own, whichever of them
// asks it in the month: all of them (January; March, with units registered and a term
// starting), the units' file alone (February), the terms' files alone (May), none (July).
TEST_F(SharedUnpaidTest, TheUnitsAndTermsFilesOfARunAskTheProcedureOnce) {
  const struct {
    const char* mes;
    int naExecucao, sozinhos;
    bool comoSozinho;
  } casos[] = {
      {"01", 1, 2, false},
      {"03", 1, 2, false},
      // The units' file keeps the rows for the authorisers' file, which has no term to send.
      {"02", 1, 1, false},
      {"05", 1, 1, true},
      {"07", 0, 0, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.mes);
    mes(QLatin1String(c.mes));
    comparaComOsArquivosSozinhos({&arquivoUnidadeOrcamentaria(), &arquivoOrdenador(), &arquivoGestor()},
                                 QStringLiteral("CALCULA_APAGAR"), c.naExecucao, c.sozinhos, c.comoSozinho);
  }
  // What the files send of the procedure's units, in a run.
  mes(QStringLiteral("03"));
  escreve({&arquivoUnidadeOrcamentaria(), &arquivoOrdenador()}, QStringLiteral("CALCULA_APAGAR"), true);
  EXPECT_TRUE(bytes(arquivoUnidadeOrcamentaria().nome).contains("0000007'01"));
  EXPECT_TRUE(bytes(arquivoOrdenador().nome).contains("0000007'0104032024"));
}

// A month in which no row of the procedure is one the files read keeps an empty table in its
// place: the files are what they are on their own.
TEST_F(SharedUnpaidTest, AProcedureWithNoRowForTheFilesKeepsAnEmptyTable) {
  sql(QStringLiteral("UPDATE DESPES SET CODLO_ANT = NULL"));
  mes(QStringLiteral("03"));
  comparaComOsArquivosSozinhos({&arquivoUnidadeOrcamentaria(), &arquivoOrdenador(), &arquivoGestor()},
                               QStringLiteral("CALCULA_APAGAR"), 1, 2, false);
}

}  // namespace
