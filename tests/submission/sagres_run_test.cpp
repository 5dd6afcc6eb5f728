#include "core/program/program.h"
#include "core/database/database_login.h"
#include "core/database/location_codes.h"
#include "platform/files/file_set.h"
#include "platform/files/file_writing.h"
#include "platform/files/folder_lock.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/sagres_run.h"
#include "submission_fixture.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/other_user.h"
#include "support/running_statement.h"
#include "support/statement_log.h"
#include "test_screen.h"

#include <QElapsedTimer>
#include <QProcess>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSysInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <utility>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::FichaReceita;
using murav::submission::testing::registrosDe;
using murav::submission::testing::registrosLegiveis;
using murav::submission::testing::SubmissionTest;
using murav::submission::testing::TelaDeTeste;

namespace {

const QString kTabelaFaltando = QStringLiteral(
    "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares (Tabdef)\r\rInstale a Atualização ");

class RunTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    pasta = saida.path();
    tela.cam = saida.path() + QStringLiteral("/");
    for (const char* nome : {"MURAV_ELEMENTODESP_2020.XML", "MURAV_FONTE_RECURSO_2020.XML", "MURAV_DESPESAEXT_2015.XML"})
      tabela(QString::fromLatin1(nome));
    // The people the court asks for are registered.
    sql(QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (0, '11111111111', 'PREFEITO', '01.01.2024')"));
    sql(QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '01001', '01.01.2024', '31.12.2024')"));
    sql(QStringLiteral("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '01001', '01.01.2024', '31.12.2024')"));
    // The town hall is its own payroll's supplier, as the court knows it.
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, AUDESP_NUMERO, AUDESP_TIPO) VALUES (0, 'FOLHA DE "
                       "PAGAMENTO', '12.784.309/0000-18', '12784309000018', 2)"));
  }
  void tabela(const QString& nome) {
    db::ClientDataSet t;
    t.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
    t.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    t.createDataSet();
    t.saveToFile(files::joinPath(inst.tabdef(), nome));
  }
  QString parametro(const QString& chave) {
    return ini::readString(files::joinPath(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVPARAM.INI")),
                           QStringLiteral("MURAV_2014"), chave);
  }
  // The month has no journal entries at all: both journal questions are answered "go on".
  void semDiario() {
    person_.answer(mrYes);
    person_.answer(mrYes);
  }
  bool mostrou(const QString& titulo, const QString& texto) const {
    for (const auto& s : person_.shown())
      if (s.caption == titulo && s.text == texto) return true;
    return false;
  }
  QString ultimoTexto() const { return person_.shown().isEmpty() ? QString() : person_.shown().last().text; }
  QString arquivo(const QString& nome) const { return pasta + QStringLiteral("/201001032024") + nome; }
  // What a run left of its staging beside the output folder or inside it.
  QStringList restosDaEscrita() const {
    const QString nome = QFileInfo(pasta).fileName();
    QStringList restos;
    for (const QString& onde : {QFileInfo(pasta).path(), pasta})
      for (const QString& e : QDir(onde).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (e.startsWith(u'.' + nome + QStringLiteral(".murav-"))) restos << e;
    return restos;
  }
  // The output folder, from now on `caminho` (one inside `saida`, whose parent a test may
  // rename or reach another way).
  void usaPasta(const QString& caminho) {
    pasta = caminho;
    ASSERT_TRUE(QDir().mkpath(pasta));
    tela.cam = pasta + u'/';
  }

  // A file of another month in the output folder, which no run of this month touches.
  QString outroMes() const { return pasta + QStringLiteral("/201001022024Acao.txt"); }
  // The folder's earlier set (two files of this month, "anterior <name>", and one of
  // February's), and a placing of a new set ("novo") into it by the helper (files_helper.cpp,
  // `opcoes` before its arguments), which makes `movimentos` of its moves and is killed (by
  // default after the first two: the budget file came in, the units file replaced the
  // earlier one), or, told to hold, stays there as `colocacao`. Its staging folder stays
  // beside the output folder under the name a run gives it, of the helper's process and
  // machine. `anterior`: the earlier set's file names; `escrita`: the staging folder.
  void colocacaoInterrompida(QStringList& anterior, QProcess& colocacao, const QStringList& opcoes = {},
                             const QString& movimentos = QStringLiteral("2"), QString* escrita = nullptr) {
    murav::testing::writeBytes(outroMes(), "fevereiro");
    for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"})
      murav::testing::writeBytes(arquivo(QLatin1String(nome)), QByteArray("anterior ") + nome);
    anterior = QDir(pasta).entryList(QDir::Files, QDir::Name);
    const QString pai = QFileInfo(pasta).path();
    const QString nomeDaPasta = QFileInfo(pasta).fileName();
    QTemporaryDir temporaria(pai + QStringLiteral("/escrita-XXXXXX"));
    temporaria.setAutoRemove(false);
    QStringList conjunto;
    for (const ArquivoSagres& a : arquivosSagres()) {
      conjunto << QStringLiteral("201001032024") + a.nome;
      murav::testing::writeBytes(temporaria.filePath(conjunto.last()), "novo");
    }
    const bool segura = opcoes.contains(QStringLiteral("--hold"));
    colocacao.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    colocacao.start(QStringLiteral(MURAV_FILES_HELPER),
                    QStringList{QStringLiteral("place")} + opcoes + QStringList{temporaria.path(), pasta, movimentos} +
                        conjunto);
    ASSERT_TRUE(colocacao.waitForStarted(10000));
    const qint64 processo = colocacao.processId();
    if (segura) {
      ASSERT_TRUE(colocacao.waitForReadyRead(30000));
      ASSERT_EQ(colocacao.readLine().trimmed(), QByteArray("placing"));
    } else {
      ASSERT_TRUE(colocacao.waitForFinished(30000));
      ASSERT_EQ(colocacao.exitStatus(), QProcess::CrashExit) << colocacao.readAll().toStdString();
    }
    // ".<folder>.murav-<machine>-<process>-<random>"
    QStringList partes = QFileInfo(files::temporaryBeside(pai, nomeDaPasta)).fileName().split(u'-');
    partes[partes.size() - 2] = QString::number(processo);
    QString nome = partes.join(u'-');
    if (const qsizetype m = opcoes.indexOf(QStringLiteral("--machine")); m >= 0)
      nome = u'.' + nomeDaPasta + QStringLiteral(".murav-") + opcoes.at(m + 1) + u'-' +
             partes.mid(partes.size() - 2).join(u'-');
    const QString lugar = QDir(pai).filePath(nome);
    ASSERT_TRUE(QDir().rename(temporaria.path(), lugar));
    if (escrita) *escrita = lugar;
  }
  // Whether a placing of the helper in another machine can be made here.
  bool outraMaquinaPossivel() {
    QProcess p;
    p.start(QStringLiteral(MURAV_FILES_HELPER), {QStringLiteral("place"), QStringLiteral("--machine"),
                                                 QStringLiteral("outra-maquina")});
    p.waitForFinished(10000);
    return p.exitCode() != 3;
  }
  // Whether the case `caso`, whose placing has the helper's options `opcoes`, is skipped
  // here (it places as another machine, which cannot be made here); says so.
  bool pulada(const char* caso, const QStringList& opcoes) {
    if (!opcoes.contains(QStringLiteral("--machine"))) return false;
    if (!outraMaquina_) outraMaquina_ = outraMaquinaPossivel();
    if (*outraMaquina_) return false;
    std::cout << "skipped " << caso << ": the system lets this process make no namespace\n";
    return true;
  }
  // A run of the folder, cancelled once it is under way and before it writes anything.
  void execucaoCancelada() {
    tela.execucao.clear();
    SagresRun run(D(), tela);
    tela.aoProcessar = [&] {
      if (!tela.execucao.isEmpty()) run.cancela();
    };
    semDiario();
    run.executa();
    tela.aoProcessar = nullptr;
    EXPECT_EQ(ultimoTexto(), QStringLiteral("Operação Cancelada!!"));
  }

  // Rows of the registers a January run stamps, sent in May, and two bank accounts
  // without a class.
  void cadastrosDeJaneiro() {
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, BALCO, DT_INSERIR) VALUES (1, 1, '0201001', '331', "
                       "'01.05.2024')"));
    for (const char* conta : {"1", "2"})
      sql(QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA, DT_INSERIR) VALUES ('%1', '001', 1, "
                         "'01.05.2024')")
              .arg(QLatin1String(conta)));
    sql(QStringLiteral("INSERT INTO CONPLA_DORV (EMPRESA, BALCO, DT_INSERIR) VALUES (1, '111', '01.05.2024')"));
  }
  static constexpr int kLinhasDeJaneiro = 4;
  // The rows marked as sent in January, in every table the run stamps.
  qint64 carimbadas() {
    qint64 n = 0;
    for (const char* t : {"DESDIS", "RECDIS", "DESCON", "VINCODIGO", "CONPLA_DORV"})
      n += valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DT_INSERIR = '01.01.2024'").arg(QLatin1String(t)))
               .asInteger();
    return n;
  }
  qint64 contasSemClasse() { return valor(QStringLiteral("SELECT COUNT(*) FROM DESCON WHERE CLASSPI IS NULL")).asInteger(); }
  Value valor(const QString& texto) {
    const DataPacket p = dm->Conexao.select(texto);
    return p.rows.isEmpty() ? Value() : p.rows.first().first();
  }

  TelaDeTeste tela;
  QString pasta;  // the output folder
  std::optional<bool> outraMaquina_;
};

}  // namespace

TEST_F(RunTest, RequiredFieldsStopTheRunWithTheirMessageAndFocus) {
  const struct {
    int mes;
    const char* empresa;
    const char* caminho;
    const char* foco;
    const char* texto;  // "" where only the focus is checked
  } cases[] = {
      {-1, "1", "/tmp", "cboMesSAGRES", "Escolha o Mês de Referência !"},
      {2, "", "/tmp", "edEmpresa", "Entidade Contábil, Não Pode Ficar Vazio!"},
      {2, "1 OR 1=1", "/tmp", "edEmpresa", "O Código da Entidade Contábil (1 OR 1=1) deve ser numérico!"},
      {2, "x1", "/tmp", "edEmpresa", "O Código da Entidade Contábil (x1) deve ser numérico!"},
      {2, "99999999999", "/tmp", "edEmpresa",
       "O Código da Entidade Contábil (99999999999) é grande demais: o maior possível é 2147483647!"},
      {2, "2147483648", "/tmp", "edEmpresa",
       "O Código da Entidade Contábil (2147483648) é grande demais: o maior possível é 2147483647!"},
      {2, "77", "/tmp", "edEmpresa", "O Código da Entidade Contábil (77) não está cadastrado!"},
      {2, "1", "", "edCaminho", "Pasta dos Arquivos, Não Pode Ficar Vazia!"},
      {2, "1", "   ", "edCaminho", "Pasta dos Arquivos, Não Pode Ficar Vazia!"},
  };
  for (const auto& c : cases) {
    tela.mes = c.mes;
    tela.emp = QString::fromUtf8(c.empresa);
    tela.cam = QString::fromUtf8(c.caminho);
    tela.focos.clear();
    person_.clear();
    SagresRun run(D(), tela);
    murav::testing::StatementLog log;
    run.executa();
    EXPECT_EQ(tela.focos, QStringList{QString::fromLatin1(c.foco)}) << c.empresa << "|" << c.caminho;
    // Nothing but the fiscal year and the entity was read: no check, no file, no write.
    for (const QString& s : log.statements)
      EXPECT_TRUE(s.contains(u"CADCLI", Qt::CaseInsensitive) || s.contains(u"TABEMPRESA", Qt::CaseInsensitive))
          << c.empresa << ": " << s.toStdString();
    ASSERT_EQ(person_.shown().size(), 1);
    EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Atenção"));
    if (*c.texto) {
      EXPECT_EQ(ultimoTexto(), QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(run.status().isEmpty());
    EXPECT_FALSE(run.emExecucao());
    EXPECT_EQ(tela.execucao.last(), false);
    EXPECT_EQ(tela.ocupacao.last(), false);
    EXPECT_TRUE(tela.progressos.isEmpty());
  }
  EXPECT_TRUE(parametro(QStringLiteral("CAMINHO")).isEmpty());
}

TEST_F(RunTest, AMissingFolderIsCreatedOnlyWhenThePersonAgrees) {
  const QString pasta = saida.path() + QStringLiteral("/nova/remessa");
  tela.cam = pasta;
  const QString pergunta = QStringLiteral("Caminho : [ ") + pasta +
                           QStringLiteral(" ] \ronde serão salvos o(s) arquivo(s) não existe, qdeseja criá-lo ?");
  person_.answer(mrNo);
  {
    SagresRun run(D(), tela);
    run.executa();
  }
  EXPECT_EQ(ultimoTexto(), pergunta);
  EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
  EXPECT_FALSE(QFileInfo::exists(pasta));
  EXPECT_TRUE(parametro(QStringLiteral("CAMINHO")).isEmpty());

  // Yes creates it; the parameters keep the folder as typed; here the court tables are
  // missing, so the run stops before any check.
  QFile::remove(files::joinPath(inst.tabdef(), QStringLiteral("MURAV_FONTE_RECURSO_2020.XML")));
  tela.cam = pasta + QStringLiteral("/");
  person_.answer(mrYes);
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_TRUE(QFileInfo(pasta).isDir());
  EXPECT_TRUE(mostrou(QStringLiteral("Sucesso"), QStringLiteral("Caminho : [ ") + pasta + QStringLiteral(" ] \rcriado com sucesso")));
  EXPECT_EQ(parametro(QStringLiteral("CAMINHO")), pasta + QStringLiteral("/"));
  EXPECT_EQ(parametro(QStringLiteral("UNIDADE")), QStringLiteral("201001"));
  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("ATENÇÃO"));
  EXPECT_EQ(ultimoTexto(), kTabelaFaltando);
}

TEST_F(RunTest, AFolderTheParametersFileCannotHoldIsRefusedNotMangled) {
  const QString pasta = saida.path() + QString::fromUtf16(u"/remessa Gy\u0151r");
  ASSERT_TRUE(QDir().mkpath(pasta));
  tela.cam = pasta + QStringLiteral("/");
  const QString parametros = files::joinPath(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVPARAM.INI"));
  // A new parameters file is Windows-1252, which has no "ő".
  {
    SagresRun run(D(), tela);
    try {
      run.executa();
      ADD_FAILURE() << "the folder was saved";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(), QStringLiteral("O caminho \"%1\" tem o caractere \"%2\", que o arquivo de configuração "
                                            "\"%3\" (Windows-1252) não consegue guardar. Use um caminho sem esse "
                                            "caractere.")
                                 .arg(tela.cam, QString::fromUtf16(u"\u0151"), parametros));
    }
    EXPECT_FALSE(QFileInfo::exists(parametros));
    EXPECT_TRUE(run.status().isEmpty());
  }

  // A parameters file in UTF-8 holds it; the run goes on (and stops for the missing table).
  QFile f(parametros);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[MURAV_2014]\nCAMINHO=/srv/remessa mar\xC3\xA7o/\n");
  f.close();
  QFile::remove(files::joinPath(inst.tabdef(), QStringLiteral("MURAV_FONTE_RECURSO_2020.XML")));
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(ultimoTexto(), kTabelaFaltando);
  EXPECT_EQ(parametro(QStringLiteral("CAMINHO")), tela.cam);
}

TEST_F(RunTest, EachCourtTableIsRequiredBeforeTheChecks) {
  for (const char* nome : {"MURAV_ELEMENTODESP_2020.XML", "MURAV_FONTE_RECURSO_2020.XML", "MURAV_DESPESAEXT_2015.XML"}) {
    const QString caminho = files::joinPath(inst.tabdef(), QString::fromLatin1(nome));
    ASSERT_TRUE(QFile::remove(caminho));
    person_.clear();
    SagresRun run(D(), tela);
    run.executa();
    ASSERT_EQ(person_.shown().size(), 1) << nome;
    EXPECT_EQ(ultimoTexto(), kTabelaFaltando);
    EXPECT_FALSE(person_.answersLeft());
    EXPECT_TRUE(run.status().isEmpty());
    tabela(QString::fromLatin1(nome).toLower());  // found again whatever its letter case
  }
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(run.status().size(), 43);
}

TEST_F(RunTest, ARunWritesEveryFileInOrderAndGivesTheVerdict) {
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'EDUCACAO', '01.03.2024')"));
  sql(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, TITCO) VALUES ('1.0.0.0.0.00.00', 'ATIVO')"));
  tela.elenco = true;
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_FALSE(person_.answersLeft());

  const auto& arquivos = arquivosSagres();
  const auto& status = run.status();
  ASSERT_EQ(status.size(), arquivos.size());
  for (int i = 0; i < status.size(); ++i) EXPECT_EQ(status[i].arquivo, QStringLiteral("201001032024") + arquivos[i].nome);
  // No plan registered: the budget file is empty and logs its error; the programs file has
  // its row.
  EXPECT_EQ(status[0].estado, 3);
  EXPECT_EQ(status[2].estado, 1);
  EXPECT_EQ(status[2].linhas, QStringLiteral("1"));
  EXPECT_EQ(status[2].caminho, arquivo(QStringLiteral("Programas.txt")));
  EXPECT_EQ(status[5].estado, 3);
  EXPECT_TRUE(QFile::exists(arquivo(QStringLiteral("Acao.txt"))));
  // Every file of the run is written, rows or none.
  for (const ArquivoSagres& a : arquivos) EXPECT_TRUE(QFile::exists(arquivo(a.nome))) << a.nome.toStdString();
  // The chart of accounts has a writer, which no run calls, even when it is asked for.
  EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("ElencoContas.txt"))));

  // The supplier file shows its own text while it refreshes the suppliers sent.
  QStringList esperados{QString()};
  for (const ArquivoSagres& a : arquivos) {
    esperados << a.rotulo;
    if (a.numero == 32) esperados << QStringLiteral("10. GRAVANDO ... FORNECEDORES");
  }
  esperados << QString();
  EXPECT_EQ(tela.rotulos, esperados);
  EXPECT_EQ(tela.grades, (QList<int>{100, 70}));
  EXPECT_EQ(tela.execucao, (QList<bool>{true, false}));
  // Busy from the first check to the end; the overall bar moves once per file of the run.
  EXPECT_EQ(tela.ocupacao, (QList<bool>{true, false}));
  QList<std::pair<int, int>> passos;
  for (int i = 1; i <= arquivos.size(); ++i) passos.append({i, int(arquivos.size())});
  EXPECT_EQ(tela.progressos, passos);
  EXPECT_EQ(tela.botaoErros, (QList<bool>{false, true}));
  EXPECT_TRUE(mostrou(QStringLiteral("Resultado..."),
                      QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
  EXPECT_EQ(tela.ajudas, 0);

  // The log's file holds the run's errors.
  db::ClientDataSet lido;
  lido.loadFromFile(caminhoLogErros());
  ASSERT_EQ(lido.recordCount(), 1);
  lido.first();
  EXPECT_EQ(lido.fieldByName(u"ERRO").asString(), QStringLiteral("CADASTRO NÃO ENCONTRADO"));
  EXPECT_EQ(run.cdsXML_Erros.recordCount(), 1);
}

// Without data errors the submission is whole: the run says so and moves the journal lock to
// the month's last day.
TEST_F(RunTest, ACleanRunSaysSoAndMovesTheLock) {
  sql(QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '12', "
                     "'15.01.2023')"));
  sql(QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', '13', "
                     "'15.07.2023')"));
  sql(QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('14', '20.12.2023')"));
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(run.cdsXML_Erros.recordCount(), 0);
  EXPECT_TRUE(mostrou(QStringLiteral("Resultado..."), QStringLiteral("Arquivos Gerados Com Sucesso!")));
  EXPECT_TRUE(mostrou(QStringLiteral("Atenção"), QStringLiteral("Trava Diário adicionada com sucesso! Data('31/03/2024').")));
  EXPECT_EQ(dm->Conexao.select(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).rows[0][0].asDate(),
            QDate(2024, 3, 31));
  EXPECT_EQ(tela.botaoErros, (QList<bool>{false, false}));
}

// A customer's revenue-level procedure may declare its revenue code with a collation of its
// own, under which codes that differ only by case or accent are one code: the forecast and
// the budget revenue files of a run group the codes under it, one record for the three
// spellings with the sum of their fichas, beside a code of its own.
TEST_F(RunTest, TheRevenueFilesGroupTheCodesUnderTheProceduresCollation) {
  comoDono(QStringLiteral(
      "CREATE OR ALTER PROCEDURE RECEITA_NIVEL (DTINI DATE, DTFIM DATE) "
      "RETURNS (FICHA INTEGER, N1 VARCHAR(20), N2 VARCHAR(20), N3 VARCHAR(20), N4 VARCHAR(20), N5 VARCHAR(20), "
      "N6 VARCHAR(20), N7 VARCHAR(20) CHARACTER SET WIN1252 COLLATE WIN_PTBR, NOME1 VARCHAR(150), "
      "NOME2 VARCHAR(150), NOME3 VARCHAR(150), NOME4 VARCHAR(150), NOME5 VARCHAR(150), NOME6 VARCHAR(150), "
      "NOME7 VARCHAR(150), ORCADA_INICIAL NUMERIC(15,2), ORCADA_ATUAL NUMERIC(15,2), MES NUMERIC(15,2), "
      "ATUAL NUMERIC(15,2)) AS "
      "BEGIN "
      "  FOR SELECT R.FICHA, R.CODRE, COALESCE(R.TOTOR, 0), (SELECT COALESCE(SUM(E.VAREC), 0) FROM RECEIT E "
      "        WHERE E.FICHA = R.FICHA AND E.DTLAN BETWEEN :DTINI AND :DTFIM) "
      "      FROM RECDIS R INTO :FICHA, :N7, :ORCADA_INICIAL, :MES "
      "  DO BEGIN ORCADA_ATUAL = ORCADA_INICIAL; ATUAL = MES; SUSPEND; END "
      "END"));
  sql(QStringLiteral("INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'RECURSOS DO TESOURO')"));
  sql(QStringLiteral("INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '001', 'LIVRE')"));
  sql(QStringLiteral("INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('15000000', 'RECURSOS NÃO VINCULADOS')"));
  const struct {
    const char* codigo;
    int previsao, recebido;
  } fichas[] = {
      {"1112.02.a.1.00", 100, 10},
      {"1112.02.A.1.00", 200, 20},
      {"1112.02.á.1.00", 300, 30},
      {"1112.02.0.2.00", 5, 1},
  };
  int ficha = 0;
  for (const auto& f : fichas) {
    ++ficha;
    insere(FichaReceita{
        .ficha = ficha, .empresa = 1, .codre = QString::fromUtf8(f.codigo), .totor = QString::number(f.previsao),
        .fonro = QStringLiteral("15000000"), .vingrupo = QStringLiteral("001"), .vincodigo = QStringLiteral("001")});
    sql(QStringLiteral("INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (%1, %1, '10.03.2024', %2)")
            .arg(ficha)
            .arg(f.recebido));
  }
  semDiario();
  SagresRun(D(), tela).executa();
  EXPECT_EQ(registrosDe(murav::testing::readBytes(arquivo(QStringLiteral("PrevisaoReceita.txt")))),
            registrosLegiveis({"000000" "2024" "11120210000" "0000000000600,00" "201001" "000000\r",
                               "000000" "2024" "11120202000" "0000000000005,00" "201001" "000000\r"}));
  EXPECT_EQ(registrosDe(murav::testing::readBytes(arquivo(QStringLiteral("ReceitaOrcamentaria.txt")))),
            registrosLegiveis({"000000" "11120210000" "1" "0000000000060,00" "201001" "150000" "000000\r",
                               "000000" "11120202000" "1" "0000000000001,00" "201001" "150000" "000000\r"}));
}

TEST_F(RunTest, JanuaryEndsWithTheCashAccountReminder) {
  tela.janeiro();
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(D().sDtIni, QStringLiteral("'01.01.2024'"));
  EXPECT_EQ(run.status().first().arquivo, QStringLiteral("201001012024Orcamento.txt"));
  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Instruções"));
  EXPECT_EQ(ultimoTexto(),
            QStringLiteral("Não Esqueça de Relacionar a Conta Caixa no Sagres \r\ncomo Mostra a Figura a Seguir!"));
  EXPECT_EQ(tela.ajudas, 1);
}

// Another user is editing a bank account that the January run stamps. Whether that user
// keeps the row or saves it while the run waits, the run stops within seconds with its
// message: nothing stamped in any table, no file written, and the program goes on. Once
// the other user is done, the run goes through.
TEST_F(RunTest, AJanuaryRunStopsWhenAnotherUserHoldsARowItStamps) {
  cadastrosDeJaneiro();
  tela.janeiro();
  db::ConnectionParams monitor = programLogin(inst.accountingDatabase());
  monitor.user = QStringLiteral("SYSDBA");

  for (const bool salva : {false, true}) {
    SCOPED_TRACE(salva ? "the other user saves" : "the other user keeps the row");
    person_.clear();
    murav::testing::OtherUser outro(programLogin(inst.accountingDatabase()),
                                    QStringLiteral("UPDATE DESCON SET AGENCIA = '0001' WHERE CONTA = '2'"), monitor,
                                    salva ? QStringLiteral("UPDATE DESCON SET DT_INSERIR%") : QString());
    semDiario();
    SagresRun run(D(), tela);
    QElapsedTimer relogio;
    relogio.start();
    run.executa();
    EXPECT_LT(relogio.elapsed(), 30000);
    outro.release();

    ASSERT_FALSE(person_.shown().isEmpty());
    EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Lançamento interrompido!!!"));
    EXPECT_TRUE(ultimoTexto().startsWith(QStringLiteral("Outro usuário está alterando"))) << ultimoTexto().toStdString();
    EXPECT_TRUE(ultimoTexto().contains(QStringLiteral("Nada foi alterado e nenhum arquivo foi gerado")));
    EXPECT_EQ(carimbadas(), 0);
    EXPECT_EQ(contasSemClasse(), 2);
    EXPECT_TRUE(run.status().isEmpty());
    EXPECT_TRUE(QDir(saida.path()).isEmpty());
    EXPECT_FALSE(program::endRequested());
    EXPECT_FALSE(run.emExecucao());
    EXPECT_EQ(valor(QStringLiteral("SELECT AGENCIA FROM DESCON WHERE CONTA = '2'")).asString(),
              salva ? QStringLiteral("0001") : QString());
  }

  person_.clear();
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Instruções"));
  EXPECT_EQ(carimbadas(), kLinhasDeJaneiro);
  EXPECT_EQ(contasSemClasse(), 0);
  EXPECT_EQ(run.status().size(), 43);
}

// Three program instances on this machine start a January run on the same database at
// the same moment (the engine's shared mode), while another user edits a bank account;
// that user saves once all three wait on the registers. Each run ends, within a generous
// bound, either done or refused with the other-user message, never with a raw error and
// never waiting forever; a refused run wrote no file, and the registers end stamped whole.
TEST_F(RunTest, ThreeJanuaryRunsAtOnceEachEndDoneOrRefused) {
  cadastrosDeJaneiro();
  db::Connection outro(programLogin(inst.accountingDatabase()));
  outro.startTransaction();
  outro.execute(QStringLiteral("UPDATE DESCON SET AGENCIA = '0001' WHERE CONTA = '2'"));
  constexpr int kRuns = 3;
  QTemporaryDir pastas[kRuns];
  QProcess runs[kRuns];
  const auto linha = [](QProcess& p) {
    while (!p.canReadLine())
      if (!p.waitForReadyRead(60000)) return QByteArray("<nothing>");
    return p.readLine().trimmed();
  };
  for (int i = 0; i < kRuns; ++i) {
    runs[i].setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runs[i].start(QStringLiteral(MURAV_SAGRES_RUNNER), {inst.programFolder(), pastas[i].path() + u'/'});
    ASSERT_TRUE(runs[i].waitForStarted(10000));
  }
  for (QProcess& run : runs) ASSERT_EQ(linha(run), QByteArray("ready"));
  for (QProcess& run : runs) {
    run.write("go\n");
    ASSERT_TRUE(run.waitForBytesWritten(10000));  // now, not when this thread next waits on the process
  }
  db::ConnectionParams monitor = programLogin(inst.accountingDatabase());
  monitor.user = QStringLiteral("SYSDBA");
  // On a slow machine a run may give up on the row before the last one reaches it; that run
  // is refused like the others would be, so the wait is only a chance for all three to meet.
  murav::testing::waitForRunningStatement(monitor, QStringLiteral("UPDATE % SET DT_INSERIR%"), kRuns);
  outro.commit();

  int feitas = 0;
  for (int i = 0; i < kRuns; ++i) {
    SCOPED_TRACE(i);
    QProcess& run = runs[i];
    if (!run.waitForFinished(120000)) {
      run.kill();
      run.waitForFinished();
      ADD_FAILURE() << "the run did not end";
      continue;
    }
    const QStringList saida = QString::fromUtf8(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(run.exitCode(), 0) << saida.join(u'\n').toStdString();
    ASSERT_FALSE(saida.isEmpty());
    EXPECT_EQ(saida.last(), QStringLiteral("end"));
    const QString ultima = saida.size() > 1 ? saida[saida.size() - 2] : QString();
    const bool feita = ultima.startsWith(QStringLiteral("shown Instruções|"));
    const bool recusada =
        ultima.startsWith(QStringLiteral("shown Lançamento interrompido!!!|Outro usuário está alterando"));
    EXPECT_TRUE(feita || recusada) << saida.join(u'\n').toStdString();
    if (feita) ++feitas;
    if (recusada) {
      EXPECT_TRUE(QDir(pastas[i].path()).isEmpty());
    }
  }
  // The registers are stamped whole by a run that was done, or not at all.
  EXPECT_EQ(carimbadas(), feitas > 0 ? kLinhasDeJaneiro : 0);
  if (feitas > 0) {
    EXPECT_EQ(contasSemClasse(), 0);
  }
  EXPECT_EQ(valor(QStringLiteral("SELECT AGENCIA FROM DESCON WHERE CONTA = '2'")).asString(), QStringLiteral("0001"));
}

// The folder keeps the earlier run's set byte for byte: the files this run wrote before
// the cancel never reach it, and nothing of the run is left beside it.
TEST_F(RunTest, CancelStopsBetweenFilesAndLeavesTheEarlierSetAsItWas) {
  const QStringList anteriores{QStringLiteral("Acao.txt"), QStringLiteral("UnidadeOrcamentaria.txt")};
  for (const QString& nome : anteriores) murav::testing::writeBytes(arquivo(nome), "anterior " + nome.toUtf8());
  SagresRun run(D(), tela);
  tela.aoProcessar = [&] {
    if (tela.linhas.size() == 2 && tela.linhas[1].estado != 2) run.cancela();
  };
  semDiario();
  run.executa();

  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Gerando Arquivo"));
  EXPECT_EQ(ultimoTexto(), QStringLiteral("Operação Cancelada pelo Usuário!"));
  EXPECT_EQ(person_.shown().last().icon, MessageIcon::Error);
  ASSERT_EQ(run.status().size(), 2);
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList{QStringLiteral("201001032024Acao.txt"), QStringLiteral("201001032024UnidadeOrcamentaria.txt")}));
  for (const QString& nome : anteriores) EXPECT_EQ(murav::testing::readBytes(arquivo(nome)), "anterior " + nome.toUtf8());
  EXPECT_EQ(restosDaEscrita(), QStringList());
  // No verdict: the journal lock stays where it was.
  EXPECT_FALSE(mostrou(QStringLiteral("Resultado..."),
                       QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!")));
  EXPECT_TRUE(dm->Conexao.select(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).rows[0][0].isNull());
  EXPECT_EQ(tela.execucao.last(), false);
  EXPECT_EQ(tela.rotulos.last(), QString());
}

// A run that ends well puts its whole set in place at once: each earlier file of the month
// replaced, whatever its letter case, and what a run killed mid-way left beside the folder
// removed; another month's files stay.
TEST_F(RunTest, AFinishedRunReplacesTheEarlierSetWholeAndClearsAKilledRunsStaging) {
  const QString outroMes = saida.filePath(QStringLiteral("201001022024Acao.txt"));
  murav::testing::writeBytes(outroMes, "fevereiro");
  const QString emOutraGrafia = saida.filePath(QStringLiteral("201001032024ACAO.TXT"));
  murav::testing::writeBytes(emOutraGrafia, "anterior");
  // The staging folder of a run whose process has ended.
  const pid_t filho = ::fork();
  if (filho == 0) ::_exit(0);
  ::waitpid(filho, nullptr, 0);
  QStringList partes = QFileInfo(files::temporaryBeside(QFileInfo(saida.path()).path(), QFileInfo(saida.path()).fileName()))
                           .fileName()
                           .split(u'-');
  partes[partes.size() - 2] = QString::number(filho);
  const QString morta = QDir(QFileInfo(saida.path()).path()).filePath(partes.join(u'-'));
  ASSERT_TRUE(QDir().mkpath(morta));
  murav::testing::writeBytes(morta + QStringLiteral("/201001032024Orcamento.txt"), "metade");

  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  ASSERT_EQ(run.status().size(), 43);
  EXPECT_FALSE(QFileInfo::exists(morta));
  EXPECT_EQ(restosDaEscrita(), QStringList());
  EXPECT_FALSE(QFileInfo::exists(emOutraGrafia));
  EXPECT_EQ(murav::testing::readBytes(outroMes), "fevereiro");
  for (const StatusRow& linha : run.status()) {
    if (linha.estado == 3) continue;
    // The row names the file in place, with its size read there.
    EXPECT_EQ(linha.caminho, saida.filePath(linha.arquivo));
    EXPECT_TRUE(QFileInfo(linha.caminho).isFile()) << linha.arquivo.toStdString();
  }
  const QStringList outros = QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).filter(
      QRegularExpression(QStringLiteral("^(?!201001032024)")));
  EXPECT_EQ(outros, QStringList{QFileInfo(outroMes).fileName()});
}

namespace {

const QString kOutraGeracao = QStringLiteral(
    "Já há uma geração dos arquivos do SAGRES em andamento na pasta [ %1 ].\rAguarde que ela termine e gere os "
    "arquivos novamente.");

}  // namespace

// A second run of the folder, started while the first writes its files (from another window
// of the program), is refused before it asks or writes anything; the first goes on, and the
// folder ends holding the first run's whole set, the earlier files all replaced, and no lock.
TEST_F(RunTest, ASecondRunOfTheFolderWhileTheFirstRunsIsRefused) {
  for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"})
    murav::testing::writeBytes(arquivo(QLatin1String(nome)), "anterior");
  TdmGeraArquivoTxt outroModulo;
  outroModulo.Mexer = QStringLiteral("2024");
  TelaDeTeste outraTela;
  outraTela.cam = tela.cam;
  bool tentou = false;
  SagresRun run(D(), tela);
  tela.aoProcessar = [&] {
    if (tela.linhas.size() != 3 || tentou) return;
    tentou = true;
    SagresRun outra(outroModulo, outraTela);
    outra.executa();
    EXPECT_TRUE(outra.status().isEmpty());
  };
  semDiario();
  run.executa();
  ASSERT_TRUE(tentou);
  EXPECT_TRUE(mostrou(QStringLiteral("Atenção"), kOutraGeracao.arg(saida.path())));
  EXPECT_EQ(outraTela.focos, QStringList{QStringLiteral("edCaminho")});
  EXPECT_FALSE(outraTela.execucao.contains(true));
  ASSERT_EQ(run.status().size(), 43);
  for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"})
    EXPECT_NE(murav::testing::readBytes(arquivo(QLatin1String(nome))), "anterior") << nome;
  const QStringList noFim = QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_EQ(noFim.filter(QRegularExpression(QStringLiteral("^(?!201001032024)"))), QStringList());
  EXPECT_EQ(restosDaEscrita(), QStringList());
}

// A run of the folder in another program instance holds it while it asks the person: a run
// here is refused. Killed there, it holds nothing: the next run here goes through.
TEST_F(RunTest, ARunInAnotherProcessHoldsTheFolderUntilItEndsEvenKilled) {
  QProcess outro;
  outro.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  outro.start(QStringLiteral(MURAV_SAGRES_RUNNER), {inst.programFolder(), tela.cam, QStringLiteral("hold")});
  ASSERT_TRUE(outro.waitForStarted(10000));
  const auto linha = [&outro] {
    while (!outro.canReadLine())
      if (!outro.waitForReadyRead(60000)) return QByteArray("<nothing>");
    return outro.readLine().trimmed();
  };
  ASSERT_EQ(linha(), QByteArray("ready"));
  outro.write("go\n");
  ASSERT_TRUE(outro.waitForBytesWritten(10000));
  ASSERT_EQ(linha(), QByteArray("asked"));

  {
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_EQ(ultimoTexto(), kOutraGeracao.arg(saida.path()));
    EXPECT_TRUE(run.status().isEmpty());
  }
  outro.kill();
  ASSERT_TRUE(outro.waitForFinished(10000));

  person_.clear();
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(run.status().size(), 43);
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".murav")), QStringList());
}

// A program that holds the folder's lock file open with a read lock is no run (runs lock it
// for writing): the run is refused, saying so and naming the file, before it asks or writes
// anything. Once the program lets go, a run goes through.
TEST_F(RunTest, AProgramHoldingTheLockFileOpenIsToldAsSuchNotAsARun) {
  const QString trava = saida.filePath(QStringLiteral(".murav-sagres.lock"));
  murav::testing::writeBytes(trava, "");
  {
    const int leitor = ::open(QFile::encodeName(trava).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(leitor, 0);
    const auto fecha = qScopeGuard([leitor] { ::close(leitor); });
    struct flock leitura {};
    leitura.l_type = F_RDLCK;
    leitura.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(leitor, F_OFD_SETLK, &leitura), 0);
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_EQ(ultimoTexto(),
              QStringLiteral("O arquivo de trava [ %1 ] da pasta está aberto em outro programa, que o mantém travado "
                             "para leitura. Não é uma geração dos arquivos do SAGRES em andamento, mas enquanto esse "
                             "programa o mantiver assim nenhuma geração pode usar a pasta.\rFeche o programa que "
                             "está com o arquivo aberto (ele pode ser de outro usuário ou de outra máquina) e gere os "
                             "arquivos novamente, ou escolha outra pasta.")
                  .arg(trava));
    EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
    EXPECT_TRUE(run.status().isEmpty());
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".murav-sagres.lock")});
  }
  person_.clear();
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(run.status().size(), 43);
}

// A link put in a shared output folder under the name of the folder's lock is not followed:
// the file it points to keeps its mode and content, a missing one is not made, and the run
// is refused, naming the lock's file, before it asks or writes anything.
TEST_F(RunTest, ALinkPutAsTheFoldersLockIsNotFollowedAndTheRunIsRefused) {
  const QString trava = saida.filePath(QStringLiteral(".murav-sagres.lock"));
  const QString alvo = inst.programFolder() + QStringLiteral("/particular.txt");
  murav::testing::writeBytes(alvo, "particular");
  ASSERT_EQ(::chmod(QFile::encodeName(alvo).constData(), 0600), 0);
  const QString faltando = inst.programFolder() + QStringLiteral("/faltando.txt");
  for (const QString& destino : {alvo, faltando}) {
    SCOPED_TRACE(destino.toStdString());
    ASSERT_TRUE(QFile::link(destino, trava));
    tela.focos.clear();
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_EQ(ultimoTexto(), QStringLiteral("O arquivo de trava \"%1\" não pode ser usado: é um link simbólico. "
                                            "Remova-o ou escolha outra pasta.")
                                 .arg(trava));
    EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
    EXPECT_TRUE(run.status().isEmpty());
    EXPECT_EQ(QFile::permissions(alvo) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    EXPECT_EQ(murav::testing::readBytes(alvo), "particular");
    EXPECT_FALSE(QFileInfo::exists(faltando));
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".murav-sagres.lock")});
    ASSERT_TRUE(QFile::remove(trava));
  }
}

// Where the output folder's file system keeps no locks (a network folder without a lock
// service), the run goes on without one, as before there was one, and says nothing of it.
TEST_F(RunTest, WhereTheFoldersFileSystemKeepsNoLocksTheRunGoesOn) {
  const files::testing::LockFailure semTravas(saida.path(), ENOLCK);
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(run.status().size(), 43);
  bool veredito = false;
  for (const auto& s : person_.shown()) {
    EXPECT_FALSE(s.text.contains(QStringLiteral("trava")) || s.text.contains(QStringLiteral("andamento")))
        << s.text.toStdString();
    veredito = veredito || s.caption == QStringLiteral("Resultado...");
  }
  EXPECT_TRUE(veredito);
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral(".murav")), QStringList());
}

// A run killed while it moved its files into the folder left there a mix of its files and
// the earlier run's. The next run of the folder puts the earlier set back first, whatever
// path reaches the folder now (its parent renamed, as a disk plugged in again under another
// name, through a link, mounted elsewhere): here it is cancelled before it writes anything,
// and the folder holds the earlier set, byte for byte, and nothing of the killed run.
TEST_F(RunTest, ARunKilledWhilePlacingItsFilesLeavesTheEarlierSetToTheNextWhateverPathReachesIt) {
  struct Caminho {
    const char* como;
    // The folder that holds the output folder, reached another way; "" where it cannot be.
    std::function<QString(const QString&)> outro;
  };
  std::optional<QString> montada;
  const Caminho caminhos[] = {
      {"the same path", [](const QString& pai) { return pai; }},
      {"its parent renamed",
       [&](const QString& pai) {
         const QString novo = saida.filePath(QStringLiteral("PENDRIVE-2"));
         return QDir().rename(pai, novo) ? novo : QString();
       }},
      {"a link to its parent",
       [&](const QString& pai) {
         const QString atalho = saida.filePath(QStringLiteral("atalho"));
         return QFile::link(pai, atalho) ? atalho : QString();
       }},
      {"its parent mounted elsewhere",
       [&](const QString& pai) {
         const QString ponto = saida.filePath(QStringLiteral("montagem"));
         if (!QDir().mkpath(ponto) || ::mount(QFile::encodeName(pai).constData(), QFile::encodeName(ponto).constData(),
                                              nullptr, MS_BIND, nullptr) != 0)
           return QString();
         montada = ponto;
         return ponto;
       }},
  };
  for (const Caminho& c : caminhos) {
    SCOPED_TRACE(c.como);
    const QString pai = saida.filePath(QStringLiteral("PENDRIVE"));
    usaPasta(pai + QStringLiteral("/SAGRES"));
    QStringList anterior;
    QProcess colocacao;
    ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(anterior, colocacao));
    const QString outro = c.outro(pai);
    if (outro.isEmpty() && QByteArray(c.como) == "its parent mounted elsewhere") {
      std::cout << "skipped " << c.como << ": the system lets this process mount nothing\n";
      QDir(pai).removeRecursively();
      continue;
    }
    ASSERT_FALSE(outro.isEmpty());
    usaPasta(outro + QStringLiteral("/SAGRES"));

    person_.clear();
    execucaoCancelada();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), anterior);
    for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"})
      EXPECT_EQ(murav::testing::readBytes(arquivo(QLatin1String(nome))), QByteArray("anterior ") + nome);
    EXPECT_EQ(murav::testing::readBytes(outroMes()), "fevereiro");
    EXPECT_EQ(restosDaEscrita(), QStringList());
    if (montada) ::umount2(QFile::encodeName(*std::exchange(montada, std::nullopt)).constData(), MNT_DETACH);
    for (const QString& e : QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
      if (!QFile::remove(saida.filePath(e))) QDir(saida.filePath(e)).removeRecursively();
  }
}

// A placing left unfinished whose process may still be at work is not undone under it, and
// no run places over it (undoing it later would bring the earlier set back over the new
// one): the run is refused, naming the machine, with the folder as it is. One of a program
// instance of this machine that still runs is undone where the run holds the folder's lock
// (every placing holds it, so that one places nothing now), and, where the folder's file
// system keeps no locks, once that instance has ended. One of another machine, whose
// processes cannot be seen from here, is undone once it is an hour old.
TEST_F(RunTest, APlacingThatMayStillBeUnderWayIsUndoneOnlyWhenItCannotBe) {
  struct Caso {
    const char* quem;
    QStringList opcoes;
    bool semTravas;    // the folder's file system keeps no locks
    bool velha;        // an hour old
    QString recusada;  // the machine the refusal names, or "" when the run undoes it
  };
  const QString aqui = QSysInfo::machineHostName();
  const QString outra = QStringLiteral("outra-maquina");
  const QString segura = QStringLiteral("--hold");
  const QString maquina = QStringLiteral("--machine");
  const Caso casos[] = {
      {"a running instance here, the lock held", {segura}, false, false, QString()},
      {"a running instance here, no locks", {segura}, true, false, aqui},
      {"another machine, young", {maquina, outra}, false, false, outra},
      {"another machine, an hour old", {maquina, outra}, false, true, QString()},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.quem);
    if (pulada(c.quem, c.opcoes)) continue;
    usaPasta(saida.filePath(QStringLiteral("SAGRES")));
    QStringList anterior;
    QProcess colocacao;
    QString escrita;
    ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(anterior, colocacao, c.opcoes, QStringLiteral("2"), &escrita));
    if (c.velha) {
      const time_t horaAntiga = ::time(nullptr) - files::FileSetPlacement::kOtherMachineSeconds - 60;
      const timeval antes[2] = {{horaAntiga, 0}, {horaAntiga, 0}};
      QDirIterator it(escrita, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
      while (it.hasNext()) ASSERT_EQ(::utimes(QFile::encodeName(it.next()).constData(), antes), 0);
    }
    const QStringList misturada = QDir(pasta).entryList(QDir::Files, QDir::Name);
    std::optional<files::testing::LockFailure> semTravas;
    if (c.semTravas) semTravas.emplace(pasta, ENOLCK);
    person_.clear();
    if (!c.recusada.isEmpty()) {
      tela.focos.clear();
      SagresRun run(D(), tela);
      run.executa();
      EXPECT_EQ(ultimoTexto(),
                QStringLiteral("Uma geração dos arquivos do SAGRES iniciada na máquina [ %2 ] começou a colocar os "
                               "arquivos na pasta [ %1 ] e não terminou: ela pode ainda estar em andamento.\rAguarde "
                               "que ela termine e gere os arquivos novamente.")
                        .arg(pasta, c.recusada) +
                    (c.recusada == aqui ? QString()
                                        : QStringLiteral("\rSe ela foi interrompida, gerar os arquivos novamente "
                                                         "naquela máquina devolve à pasta os arquivos anteriores; uma "
                                                         "hora depois do início dela, isso também é feito aqui.")));
      EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
      EXPECT_TRUE(run.status().isEmpty());
      EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), misturada);
      EXPECT_EQ(murav::testing::readBytes(arquivo(QStringLiteral("UnidadeOrcamentaria.txt"))), "novo");
      EXPECT_TRUE(files::FileSetPlacement::pending(escrita));
      if (c.recusada != aqui) {
        QDir(saida.path()).removeRecursively();
        continue;
      }
      // The instance ends: the next run undoes what it left.
      colocacao.kill();
      colocacao.waitForFinished();
      person_.clear();
    }
    execucaoCancelada();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), anterior);
    EXPECT_EQ(murav::testing::readBytes(arquivo(QStringLiteral("UnidadeOrcamentaria.txt"))),
              "anterior UnidadeOrcamentaria.txt");
    EXPECT_EQ(restosDaEscrita(), QStringList());
    colocacao.kill();
    colocacao.waitForFinished();
    QDir(pasta).removeRecursively();
  }
}

// A placing a killed run left that cannot be undone (a move back refused: here a folder was
// made where an earlier file goes back) stops the next run before it changes anything, and
// says why and where the earlier file is kept; every other move back is made. The run after
// the cause is gone undoes the rest.
TEST_F(RunTest, APlacingThatCannotBeUndoneStopsTheRunAndSaysWhy) {
  QStringList anterior;
  QProcess colocacao;
  QString escrita;
  // Killed between the two moves of the units file (after the budget file came in): its
  // earlier file is aside.
  ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(anterior, colocacao, {}, QStringLiteral("1+1"), &escrita));
  const QString obstaculo = arquivo(QStringLiteral("UnidadeOrcamentaria.txt"));
  ASSERT_TRUE(QDir().mkpath(obstaculo + QStringLiteral("/dentro")));

  SagresRun run(D(), tela);
  run.executa();
  EXPECT_EQ(ultimoTexto(),
            QStringLiteral("Uma geração anterior foi interrompida enquanto colocava os arquivos na pasta [ %1 ], e não "
                           "foi possível devolver à pasta os arquivos anteriores:\rNão foi possível gravar o arquivo "
                           "\"%2\": o caminho é de uma pasta.\rEles continuam guardados em [ %3 ]. Nada foi gerado; "
                           "resolva o problema e gere os arquivos novamente.")
                .arg(pasta, obstaculo, escrita));
  EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
  EXPECT_TRUE(run.status().isEmpty());
  EXPECT_EQ(QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
            QStringList(anterior));
  EXPECT_TRUE(QFileInfo(obstaculo).isDir());
  EXPECT_EQ(murav::testing::readBytes(arquivo(QStringLiteral("Acao.txt"))), "anterior Acao.txt");
  EXPECT_TRUE(files::FileSetPlacement::pending(escrita));

  ASSERT_TRUE(QDir(obstaculo).removeRecursively());
  person_.clear();
  execucaoCancelada();
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), anterior);
  EXPECT_EQ(murav::testing::readBytes(obstaculo), "anterior UnidadeOrcamentaria.txt");
  EXPECT_EQ(restosDaEscrita(), QStringList());
}

// The staging folder of a dead run that holds a journal keeps the earlier files of its
// placing: the clean-up of what dead runs left passes it by while its placing is not undone
// (here one this run cannot tell is its folder's: another folder's, under this folder's
// name).
TEST_F(RunTest, AStagingThatHoldsAJournalOutlivesTheCleanUp) {
  usaPasta(saida.filePath(QStringLiteral("OUTRA")));
  QStringList anterior;
  QProcess colocacao;
  QString escrita;
  ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(anterior, colocacao, {}, QStringLiteral("2"), &escrita));
  usaPasta(saida.filePath(QStringLiteral("SAGRES")));
  const QString comONomeDesta = saida.filePath(QStringLiteral(".SAGRES") + QFileInfo(escrita).fileName().mid(6));
  ASSERT_TRUE(QDir().rename(escrita, comONomeDesta));

  execucaoCancelada();
  EXPECT_TRUE(files::FileSetPlacement::pending(comONomeDesta));
  EXPECT_EQ(murav::testing::readBytes(comONomeDesta + QStringLiteral("/.earlier/201001032024UnidadeOrcamentaria.txt")),
            "anterior UnidadeOrcamentaria.txt");
}

namespace {

// Everything under `pasta`, following no link: each entry's path under it, owner, group and
// mode, and a file's bytes or a link's target; in path order.
QStringList arvore(const QString& pasta) {
  QStringList r;
  QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString caminho = it.next();
    struct stat st {};
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0) continue;
    QString linha = QStringLiteral("%1 %2:%3 %4")
                        .arg(caminho.mid(pasta.size() + 1))
                        .arg(st.st_uid)
                        .arg(st.st_gid)
                        .arg(st.st_mode, 0, 8);
    if (S_ISREG(st.st_mode)) linha += u' ' + QString::fromUtf8(murav::testing::readBytes(caminho));
    if (S_ISLNK(st.st_mode)) linha += u' ' + QFileInfo(caminho).symLinkTarget();
    r << linha;
  }
  r.sort();
  return r;
}

// The files of the folder and their bytes, "name=bytes", in name order.
QStringList conteudo(const QString& pasta) {
  QStringList r;
  for (const QString& nome : QDir(pasta).entryList(QDir::Files, QDir::Name))
    r << nome + u'=' + QString::fromUtf8(murav::testing::readBytes(QDir(pasta).filePath(nome)));
  return r;
}

// Another user of this machine ("nobody"), and their own group.
constexpr uid_t kOutroUsuario = 65534;
const QString kDeOutro = QStringLiteral("65534:65534");

bool passaPara(const QString& dono, const QString& caminho) {
  return QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-hR"), dono, caminho}) == 0;
}
bool modo(const QString& caminho, mode_t m) { return ::chmod(QFile::encodeName(caminho).constData(), m) == 0; }

}  // namespace

// Where others may write the output folder's parent (a shared folder), anyone may make a
// folder under the name a run gives its staging folder, with a journal that names the output
// folder and files in its earlier files' folder named as the set's. Such a folder made by a
// user who may not write the output folder, or that anyone beyond the folder's writers could
// have changed (the folder itself, its journal or its earlier files' folder), is no placing
// of the folder: nothing moves between it and the folder, it stays as it is, and the run
// neither stops nor fails for it, whatever its journal says (a placing of another machine,
// one whose earlier files cannot be reached). A placing killed midway is undone as before
// when it is the person's own, or a colleague's where the folder is shared with their group.
TEST_F(RunTest, WhatAnotherUserLeftUnderARunsNameMovesNothingUnlessTheyMayWriteTheFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's entries need the administrator";
  struct Caso {
    const char* oQue;
    // A staging folder made to move the person's file out and another file in, with nothing
    // of the folder moved yet; else one a placing killed after two moves left.
    bool plantada;
    bool dentro;         // inside the output folder, not beside it
    bool compartilhada;  // the output folder's group, the other user's, may write it
    QStringList opcoes;  // the placing's (files_helper.cpp)
    std::function<bool(const QString& escrita)> muda;
    bool desfeita;
  };
  const auto deOutro = [&](const QString& escrita) { return passaPara(kDeOutro, escrita); };
  const Caso casos[] = {
      {"another user's, 700", true, false, false, {},
       [&](const QString& e) { return deOutro(e) && modo(e, 0700); }, false},
      {"another user's, 777", true, false, false, {},
       [&](const QString& e) { return deOutro(e) && modo(e, 0777) && modo(e + QStringLiteral("/.earlier"), 0777); },
       false},
      {"another user's killed placing, inside the folder", false, true, false, {}, deOutro, false},
      // Everyone may add to a folder with the sticky bit, but change only their own entries.
      {"another user's, inside a folder everyone may add to", true, true, false, {},
       [&](const QString& e) { return deOutro(e) && modo(pasta, 01777); }, false},
      {"the person's own, its journal anyone may write, in a folder everyone may add to", false, false, false, {},
       [&](const QString& e) { return modo(pasta, 01777) && modo(e + QStringLiteral("/.placing"), 0666); }, false},
      {"another user's, begun on another machine", false, false, false,
       {QStringLiteral("--machine"), QStringLiteral("outra-maquina")}, deOutro, false},
      {"another user's, its earlier files' folder a link", false, false, false, {},
       [&](const QString& e) {
         const QString anteriores = e + QStringLiteral("/.earlier");
         return QDir(anteriores).removeRecursively() && QFile::link(saida.path(), anteriores) && deOutro(e);
       },
       false},
      {"the person's own, anyone may write it", false, false, false, {},
       [&](const QString& e) { return modo(e, 0777); }, false},
      {"the person's own, its journal another user's", false, false, false, {},
       [&](const QString& e) { return passaPara(kDeOutro, e + QStringLiteral("/.placing")); }, false},
      {"the person's own, its earlier files' folder open to a group that may not write the folder", false, false,
       false, {}, [&](const QString& e) { return modo(e + QStringLiteral("/.earlier"), 0775); }, false},
      {"a colleague's, in a folder their group may write", false, false, true, {},
       [&](const QString& e) {
         return deOutro(e) && modo(e, 02775) && modo(e + QStringLiteral("/.earlier"), 02775) &&
                modo(e + QStringLiteral("/.placing"), 0664);
       },
       true},
      {"the person's own", false, false, false, {}, [](const QString&) { return true; }, true},
  };
  const QStringList anterior{QStringLiteral("201001022024Acao.txt=fevereiro"),
                             QStringLiteral("201001032024Acao.txt=anterior Acao.txt"),
                             QStringLiteral("201001032024UnidadeOrcamentaria.txt=anterior UnidadeOrcamentaria.txt")};
  ASSERT_TRUE(modo(saida.path(), 01777));
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.oQue);
    if (pulada(c.oQue, c.opcoes)) continue;
    usaPasta(saida.filePath(QStringLiteral("SAGRES")));
    if (c.compartilhada) {
      ASSERT_TRUE(passaPara(QStringLiteral("0:65534"), pasta));
      ASSERT_TRUE(modo(pasta, 02775));
    }
    QStringList nomes;
    QProcess colocacao;
    QString escrita;
    ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(nomes, colocacao, c.opcoes,
                                                  c.plantada ? QStringLiteral("0") : QStringLiteral("2"), &escrita));
    if (c.plantada) {
      ASSERT_TRUE(QFile::remove(escrita + QStringLiteral("/201001032024Acao.txt")));
      murav::testing::writeBytes(escrita + QStringLiteral("/.earlier/201001032024Orcamento.txt"), "plantado");
    }
    if (c.dentro) {
      const QString dentro = pasta + u'/' + QFileInfo(escrita).fileName();
      ASSERT_TRUE(QDir().rename(escrita, dentro));
      escrita = dentro;
    }
    ASSERT_TRUE(c.muda(escrita));
    const QStringList pastaAntes = conteudo(pasta);
    const QStringList escritaAntes = arvore(escrita);

    person_.clear();
    execucaoCancelada();
    if (c.desfeita) {
      EXPECT_EQ(conteudo(pasta), anterior);
      EXPECT_FALSE(files::FileSetPlacement::pending(escrita));
    } else {
      EXPECT_EQ(conteudo(pasta), pastaAntes);
      EXPECT_EQ(arvore(escrita), escritaAntes);
    }
    QDir(pasta).removeRecursively();
    QDir(escrita).removeRecursively();
  }
}

// A run whose output folder is shared with a group moves the earlier set, another user's
// files, aside into its own staging folder as it places its own: the staging folder is the
// run's own, and it goes whole with what the run moved into it.
TEST_F(RunTest, ARunOverAnotherUsersEarlierSetLeavesNoStagingFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's files need the administrator";
  usaPasta(saida.filePath(QStringLiteral("SAGRES")));
  ASSERT_TRUE(passaPara(QStringLiteral("0:65534"), pasta));
  ASSERT_TRUE(modo(pasta, 02775));
  for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"}) {
    murav::testing::writeBytes(arquivo(QLatin1String(nome)), "anterior");
    ASSERT_TRUE(passaPara(kDeOutro, arquivo(QLatin1String(nome))));
  }
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  ASSERT_EQ(run.status().size(), 43);
  EXPECT_EQ(restosDaEscrita(), QStringList());
  for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"}) {
    EXPECT_NE(murav::testing::readBytes(arquivo(QLatin1String(nome))), "anterior") << nome;
    EXPECT_NE(QFileInfo(arquivo(QLatin1String(nome))).ownerId(), kOutroUsuario) << nome;
  }
}

// Whatever the person's file mode, the run's staging folder beside the output folder is
// writable by nobody beyond the folder's writers from the moment it exists: where others may
// write the parent, none of them can put a folder of their own in it (where the earlier files
// would go aside, for them to take) while the run writes its files.
TEST_F(RunTest, NobodyElseCanPutAnythingInTheRunsStagingFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user needs the administrator";
  usaPasta(saida.filePath(QStringLiteral("SAGRES")));
  ASSERT_TRUE(modo(saida.path(), 01777));
  murav::testing::writeBytes(arquivo(QStringLiteral("Acao.txt")), "anterior");
  const mode_t mascara = ::umask(0);
  const auto devolve = qScopeGuard([mascara] { ::umask(mascara); });
  // What another user's attempt gave: the errno of the folder they tried to make in each
  // staging folder of the run's, while it wrote its files.
  QList<int> tentativas;
  tela.aoProcessar = [&] {
    for (const QString& escrita : files::temporaries(saida.path(), QStringLiteral("SAGRES"))) {
      if (QFileInfo::exists(escrita + QStringLiteral("/.earlier"))) continue;
      const QByteArray alvo = QFile::encodeName(escrita + QStringLiteral("/.earlier"));
      const pid_t outro = ::fork();
      if (outro == 0) {
        const bool feita = ::setgid(kOutroUsuario) == 0 && ::setuid(kOutroUsuario) == 0 &&
                           ::mkdir(alvo.constData(), 0777) == 0;
        ::_exit(feita ? 0 : errno == EACCES ? 1 : 2);
      }
      int estado = 0;
      ::waitpid(outro, &estado, 0);
      tentativas << (WIFEXITED(estado) ? WEXITSTATUS(estado) : -1);
    }
  };
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  ASSERT_EQ(run.status().size(), 43);
  ASSERT_FALSE(tentativas.isEmpty());
  EXPECT_EQ(tentativas, QList<int>(tentativas.size(), 1)) << "0: made; 1: refused";
  EXPECT_NE(murav::testing::readBytes(arquivo(QStringLiteral("Acao.txt"))), "anterior");
  EXPECT_EQ(restosDaEscrita(), QStringList());
}

// A placing killed midway belongs to its folder, not to the folder's name: with the folder
// renamed away and a new one made under its name, a run of the new folder leaves the old
// placing alone (it moves none of the old folder's earlier files into the new one), and the
// old folder, once a run reaches it again, gets its earlier set back.
TEST_F(RunTest, AKilledPlacingStaysWithItsFolderWhenAnotherTakesItsName) {
  usaPasta(saida.filePath(QStringLiteral("SAGRES")));
  QStringList anterior;
  QProcess colocacao;
  QString escrita;
  ASSERT_NO_FATAL_FAILURE(colocacaoInterrompida(anterior, colocacao, {}, QStringLiteral("2"), &escrita));
  const QString velha = saida.filePath(QStringLiteral("SAGRES-velha"));
  ASSERT_TRUE(QDir().rename(pasta, velha));
  const QStringList misturada = conteudo(velha);
  usaPasta(saida.filePath(QStringLiteral("SAGRES")));

  execucaoCancelada();
  EXPECT_EQ(conteudo(pasta), QStringList());
  EXPECT_EQ(conteudo(velha), misturada);
  EXPECT_TRUE(files::FileSetPlacement::pending(escrita));

  ASSERT_TRUE(QDir(pasta).removeRecursively());
  ASSERT_TRUE(QDir().rename(velha, pasta));
  person_.clear();
  execucaoCancelada();
  EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name), anterior);
  for (const char* nome : {"Acao.txt", "UnidadeOrcamentaria.txt"})
    EXPECT_EQ(murav::testing::readBytes(arquivo(QLatin1String(nome))), QByteArray("anterior ") + nome);
  EXPECT_EQ(restosDaEscrita(), QStringList());
}

// A folder that is not what the person sees (a NUL, half a surrogate pair) is refused with
// the character's position before anything is saved or written.
TEST_F(RunTest, AFolderWithAControlCharacterOrABrokenPairIsRefused) {
  const QString pasta = saida.filePath(QStringLiteral("b"));
  const QString casos[] = {pasta + QChar(u'\0') + QStringLiteral("resto"), pasta + QChar(char16_t(0xDC00))};
  for (const QString& caminho : casos) {
    tela.cam = caminho;
    tela.focos.clear();
    person_.clear();
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edCaminho")});
    ASSERT_EQ(person_.shown().size(), 1);
    EXPECT_EQ(ultimoTexto(), files::pathProblem(caminho));
    EXPECT_TRUE(ultimoTexto().contains(QStringLiteral("posição %1").arg(pasta.size() + 1))) << ultimoTexto().toStdString();
  }
  EXPECT_TRUE(parametro(QStringLiteral("CAMINHO")).isEmpty());
  EXPECT_EQ(QDir(saida.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// What a file writes in the database stays once the file is whole: a run cancelled right
// after the supplier file keeps the month's snapshot it refreshed. No transaction stays open
// between the files, so what another window saves meanwhile on the same connection is its
// own and stays, whatever the run does next.
TEST_F(RunTest, WhatAFileWritesStaysOnceItIsWholeAndOtherWindowsKeepTheirOwn) {
  sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '331')"));
  sql(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CATEGORIA, GRUPO, ELEMENTO) "
                     "VALUES (1, 1, 1, 0, '05.03.2024', 100, '3', '3', '39')"));
  // A row an earlier run of March filed.
  sql(QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, TIPO) VALUES ('99000001455', '03.2024', "
                     "'ANTIGO', '1')"));
  const auto snapshot = [] {
    QStringList linhas;
    for (const QList<Value>& r :
         dm->Conexao.select(QStringLiteral("SELECT REF, CPFCNPJ FROM SAGRES_FORNECEDOR ORDER BY CPFCNPJ")).rows)
      linhas << r[0].asString() + u'|' + r[1].asString();
    return linhas;
  };
  // The year's first run: its supplier goes under January, and March keeps none.
  const QStringList refeito{QStringLiteral("01.2024|12784309000018")};
  const auto& arquivos = arquivosSagres();
  const auto fornecedores = std::find_if(arquivos.begin(), arquivos.end(), [](const ArquivoSagres& a) {
    return a.nome == QStringLiteral("Fornecedores.txt");
  });
  ASSERT_NE(fornecedores, arquivos.end());
  const qsizetype linha = fornecedores - arquivos.begin();
  {
    SagresRun run(D(), tela);
    tela.aoProcessar = [&] {
      if (tela.linhas.size() == linha + 1 && tela.linhas[linha].estado != 2 && !program::stopRequested()) {
        sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME) VALUES ('0099', 'SALVO EM OUTRA JANELA')"));
        run.cancela();
      }
    };
    semDiario();
    run.executa();
    EXPECT_EQ(ultimoTexto(), QStringLiteral("Operação Cancelada pelo Usuário!"));
    ASSERT_EQ(run.status().size(), linha + 1);
    // The file was whole, but the run was not: the folder does not get it.
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Fornecedores.txt"))));
  }
  EXPECT_EQ(snapshot(), refeito);
  EXPECT_EQ(dm->Conexao.select(QStringLiteral("SELECT NOME FROM TABPROGRAMA WHERE PROGRAMA = '0099'")).rows.size(), 1);

  tela.aoProcessar = {};
  person_.clear();
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  ASSERT_EQ(run.status().size(), 43);
  EXPECT_EQ(snapshot(), refeito);
}

TEST_F(RunTest, CancelBeforeTheFirstFileWritesNothing) {
  SagresRun run(D(), tela);
  tela.aoProcessar = [&] {
    if (!tela.execucao.isEmpty()) run.cancela();
  };
  semDiario();
  run.executa();
  EXPECT_EQ(person_.shown().last().caption, QStringLiteral("Atenção"));
  EXPECT_EQ(ultimoTexto(), QStringLiteral("Operação Cancelada!!"));
  EXPECT_TRUE(run.status().isEmpty());
  EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("Orcamento.txt"))));
}

// The end of the session cancels the run as "Cancelar" does, wherever it comes: during the
// checks, even when the question then open was answered "go on", the run changes nothing;
// before the first file it writes nothing; after a file it stops there. Never a verdict, so
// the journal lock stays.
TEST_F(RunTest, TheSessionsEndCancelsTheRunAsCancelarDoes) {
  // Answers as scripted; the session ends while the first question is open.
  class EndsAtTheFirstQuestion : public murav::testing::ScriptedPerson {
   public:
    int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons buttons) override {
      if (!program::interrupted()) program::interrupt(128 + 15);
      return ScriptedPerson::ask(caption, text, icon, buttons);
    }
  };
  struct Case {
    const char* when;
    bool atTheFirstQuestion;
    std::function<void(TelaDeTeste&)> interrupts;
    QStringList written;  // besides the earlier run's file
    const char* lastMessage;
  };
  const Case cases[] = {
      {"during the checks", true, {}, {}, nullptr},
      {"before the first file",
       false,
       [](TelaDeTeste& t) {
         if (!t.execucao.isEmpty()) program::interrupt(128 + 15);
       },
       {},
       "Operação Cancelada!!"},
      {"after the second file",
       false,
       [](TelaDeTeste& t) {
         if (t.linhas.size() == 2 && t.linhas[1].estado != 2) program::interrupt(128 + 15);
       },
       {},
       "Operação Cancelada pelo Usuário!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    program::clearEndRequest();
    QFile::remove(caminhoLogErros());
    EndsAtTheFirstQuestion endsAtTheQuestion;
    murav::testing::ScriptedPerson answers;
    murav::testing::ScriptedPerson& pessoa = c.atTheFirstQuestion ? endsAtTheQuestion : answers;
    const PersonScope escopo(pessoa);
    pessoa.answer(mrYes);
    pessoa.answer(mrYes);
    QTemporaryDir pasta;
    const QString anterior = pasta.filePath(QStringLiteral("201001032024Orcamento.txt"));
    murav::testing::writeBytes(anterior, "da execução anterior");
    TelaDeTeste t;
    t.cam = pasta.path() + QStringLiteral("/");
    t.aoProcessar = [&] {
      if (c.interrupts) c.interrupts(t);
    };
    SagresRun run(D(), t);
    run.executa();
    program::clearEndRequest();

    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(anterior).fileName()} + c.written);
    EXPECT_EQ(murav::testing::readBytes(anterior), "da execução anterior");
    EXPECT_EQ(QFile::exists(caminhoLogErros()), !c.atTheFirstQuestion);
    const QString last = pessoa.shown().isEmpty() ? QString() : pessoa.shown().last().text;
    if (c.lastMessage)
      EXPECT_EQ(last, QString::fromUtf8(c.lastMessage));
    else
      EXPECT_EQ(pessoa.shown().last().kind, murav::testing::ScriptedPerson::Shown::Question);
    EXPECT_TRUE(
        dm->Conexao.select(QStringLiteral("SELECT TRAVADIARIO FROM TABEMPRESA WHERE EMPRESA = 1")).rows[0][0].isNull());
    EXPECT_FALSE(run.emExecucao());
  }
}

TEST_F(RunTest, AWriterFailureEndsTheRunWithTheCausesOfThatRunOnly) {
  // Two budget registers: the budget file's query refuses to pick one.
  sql(QStringLiteral("INSERT INTO PARAMORC (LEI) VALUES ('1')"));
  sql(QStringLiteral("INSERT INTO PARAMORC (LEI) VALUES ('2')"));
  sql(QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI) VALUES (1, 'PPA', 'NV', '3')"));
  QString primeira;
  for (int vez = 0; vez < 2; ++vez) {
    semDiario();
    SagresRun run(D(), tela);
    try {
      run.executa();
      FAIL() << "no failure";
    } catch (const Error& e) {
      if (vez == 0) primeira = e.message();
      // The second run's message holds its own cause, not the first run's as well.
      EXPECT_EQ(e.message(), primeira);
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Erro gerando arquivos \r\r(")));
      EXPECT_TRUE(e.message().contains(QStringLiteral("singleton"))) << e.message().toStdString();
    }
    // The failing file's row stays "being written"; nothing after it was written.
    ASSERT_EQ(run.status().size(), 1);
    EXPECT_EQ(run.status()[0].estado, 2);
    EXPECT_FALSE(QFile::exists(arquivo(QStringLiteral("UnidadeOrcamentaria.txt"))));
    EXPECT_FALSE(run.emExecucao());
    EXPECT_EQ(tela.execucao.last(), false);
    EXPECT_EQ(tela.ocupacao.last(), false);
  }
}

class RunOnAFullDisk : public RunTest, public ::testing::WithParamInterface<murav::testing::DiskFault> {};

TEST_P(RunOnAFullDisk, EndsWithTheReasonAndTheFile) {
  murav::testing::FullDisk disk(GetParam());
  if (!disk.ready()) GTEST_SKIP() << "no right to mount a small file system";
  disk.fill();
  tela.cam = disk.path() + QStringLiteral("/");
  // The programs file is the first with a record to write.
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'EDUCACAO', '01.03.2024')"));
  semDiario();
  SagresRun run(D(), tela);
  try {
    run.executa();
    FAIL() << "the run ended well on a full disk";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Erro gerando arquivos \r\r(Não foi possível gravar o arquivo \"%1\": "
                                          "não há espaço livre no disco.)")
                               .arg(disk.file(QStringLiteral("201001032024Programas.txt"))))
        << e.message().toStdString();
  }
  ASSERT_EQ(run.status().size(), 3);
  EXPECT_EQ(run.status()[2].estado, 2);
  EXPECT_FALSE(run.emExecucao());
}

INSTANTIATE_TEST_SUITE_P(, RunOnAFullDisk, murav::testing::kDiskFaults, murav::testing::diskFaultName);

TEST_F(RunTest, AnErrorLogThatCannotBeSavedAtTheEndIsTold) {
  sql(QStringLiteral("INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES ('0001', 'EDUCACAO', '01.03.2024')"));
  // The program's folder fills up once the files are being written.
  std::optional<files::testing::WriteFailure> cheio;
  tela.aoProcessar = [&] {
    if (!tela.execucao.isEmpty() && !cheio) cheio.emplace(inst.programFolder(), ENOSPC);
  };
  semDiario();
  SagresRun run(D(), tela);
  run.executa();
  ASSERT_EQ(run.cdsXML_Erros.recordCount(), 1);
  // What it means for the person first, then why.
  EXPECT_TRUE(mostrou(QStringLiteral("Atenção"),
                      QStringLiteral("Os erros encontrados continuam na grade, mas não foram guardados para a "
                                     "próxima vez que esta tela for aberta.\r\rNão foi possível gravar o arquivo "
                                     "\"%1\": não há espaço livre no disco.")
                          .arg(caminhoLogErros())))
      << person_.texts().join(u'|').toStdString();
  // The file keeps what it had: the empty log of the run's start.
  db::ClientDataSet lido;
  lido.loadFromFile(caminhoLogErros());
  EXPECT_EQ(lido.recordCount(), 0);
}

TEST_F(RunTest, TheJournalDialogStopsOrGoesOnAsChosen) {
  // A completed payment order of the month without its apportionment.
  sql(QStringLiteral("INSERT INTO ORDPAG (ORDPG, ORDPGSEQ, EMPRESA, COMP, DTPAG) VALUES (7, 70, 1, 'S', '15.03.2024')"));
  const struct {
    int escolha;
    bool avisa;    // "&Já efetuei!" shows the detail
    bool segue;    // the run reaches the next question
  } cases[] = {{0, false, false}, {1, true, false}, {-1, false, true}};
  for (const auto& c : cases) {
    person_.clear();
    person_.answer(c.escolha);
    if (c.segue) person_.answer(mrNo);  // and stops at the journal question
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_FALSE(person_.answersLeft()) << c.escolha;
    const auto& shown = person_.shown();
    ASSERT_GE(shown.size(), 1);
    EXPECT_EQ(shown[0].caption, QStringLiteral("DIARIO TCE"));
    EXPECT_EQ(shown[0].buttons, (QStringList{QStringLiteral("&Vou efetuar!"), QStringLiteral("&Já efetuei!")}));
    EXPECT_EQ(shown.size(), c.avisa || c.segue ? 2 : 1) << c.escolha;
    if (c.avisa) {
      EXPECT_EQ(shown[1].icon, MessageIcon::Warning);
      EXPECT_TRUE(shown[1].text.contains(QStringLiteral("70"))) << shown[1].text.toStdString();
    }
    EXPECT_TRUE(run.status().isEmpty());
  }
}

// A unit code that is not a number is turned away with the required fields, before any
// check or file: message and focus on the unit.
TEST_F(RunTest, ANonNumericUnitNeverReachesTheFiles) {
  for (const char* unidade : {"2010A1", "", "201001 OR 1=1"}) {
    tela.uni = QString::fromLatin1(unidade);
    tela.focos.clear();
    person_.clear();
    SagresRun run(D(), tela);
    run.executa();
    EXPECT_TRUE(run.status().isEmpty()) << unidade;
    EXPECT_FALSE(run.emExecucao());
    EXPECT_EQ(tela.focos, QStringList{QStringLiteral("edUnidade")}) << unidade;
    ASSERT_EQ(person_.shown().size(), 1) << unidade;
    EXPECT_EQ(person_.shown()[0].text, QStringLiteral("O Código da Unidade Gestora (") + tela.uni +
                                     QStringLiteral(") não é Válido!\rInforme o Código da Unidade Gestora do SAGRES "
                                                    "somente com números."));
  }
}

TEST_F(RunTest, TheFileNamesCarryTheUnitInSixDigitsAndTheMonth) {
  const struct {
    const char* unidade;
    const char* prefixo;
  } cases[] = {{"1001", "001001032024"}, {"201001", "201001032024"}, {"12345678", "12345678032024"},
               {" 201001 ", "201001032024"}};
  for (const auto& c : cases) {
    sql(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = %1 WHERE EMPRESA = 1")
            .arg(QString::fromLatin1(c.unidade).trimmed()));
    tela.uni = QString::fromLatin1(c.unidade);
    semDiario();
    SagresRun run(D(), tela);
    run.executa();
    ASSERT_EQ(run.status().size(), 43) << c.unidade;
    EXPECT_EQ(run.status()[3].arquivo, QString::fromLatin1(c.prefixo) + QStringLiteral("Acao.txt"));
    EXPECT_TRUE(QFile::exists(saida.path() + QStringLiteral("/") + QString::fromLatin1(c.prefixo) +
                              QStringLiteral("Acao.txt")));
  }
}
