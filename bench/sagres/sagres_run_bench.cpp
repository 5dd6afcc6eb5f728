// The monthly SAGRES generation, headless, against the floor of its own statements.
//
//   sagres_run prepara <folder> [scale]
//       builds an installation under <folder>/DORV_8 (program folder "prog") with the
//       budget registers of a city-sized year times <scale> (default 1)
//   sagres_run <program folder> <unit> <entity> <month> <output folder>
//       runs the generation as "Gerar Arquivos" does, answering "go on" to every question,
//       and times it with its peak memory; then writes each generated file again and runs its
//       floor (the writer's statement, rows fetched and their values decoded, nothing
//       formatted or written), the best of three passes each, and prints one line per file
//       (name, state, lines, bytes, both times) and the ratio of the sums.

#include "core/program/person.h"
#include "core/program/program.h"
#include "core/database/main_data_module.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/db/query.h"
#include "platform/value/errors.h"
#include "submission/file_registry.h"
#include "submission/sagres_run.h"
#include "submission/writer_frame.h"
#include "testing/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace murav;
using namespace murav::submission;

namespace {

long picoKb() {
  rusage uso{};
  getrusage(RUSAGE_SELF, &uso);
  return uso.ru_maxrss;
}

void erro(const QString& texto) { std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData()); }

// Says "go on" wherever the run asks: No where the question is whether to stop, Yes
// elsewhere, and closes the journal dialog.
class PessoaQueSegue : public Person {
 public:
  // Carriage returns become spaces, so a message of several lines still prints as one stderr line,
  // with the caption in brackets before it.
  void show(const QString& caption, const QString& text, MessageIcon, bool) override {
    erro(QStringLiteral("[%1] %2").arg(caption, QString(text).replace(u'\r', u' ')));
  }
  // The buttons offered are ignored. Any text containing "nterromper" (so both "Interromper" and
  // "interromper") gets No, and every other question gets Yes.
  int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons) override {
    show(caption, text, icon, true);
    return text.contains(QStringLiteral("nterromper")) ? mrNo : mrYes;
  }
  // After echoing the message, it returns -1, so none of the offered options is picked.
  int choose(const QString& caption, const QString& text, MessageIcon icon, const QStringList&) override {
    show(caption, text, icon, true);
    return -1;
  }
  // It declines every input prompt, returns false and leaves the value untouched.
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// The screen's choices from the command line; it times the writing.
class TelaDoTerminal : public RunScreen {
 public:
  TelaDoTerminal(QString unidade, QString empresa, int mes, QString caminho)
      : unidade_(std::move(unidade)), empresa_(std::move(empresa)), mes_(mes), caminho_(std::move(caminho)) {}

  // The command line gives the month from 1, and the screen counts from 0. For example, month 3
  // gives index 2.
  int mesIndex() const override { return mes_ - 1; }
  // The month is zero-padded to two digits, so month 3 gives "03 - mês".
  QString mesTexto() const override { return QStringLiteral("%1 - mês").arg(mes_, 2, 10, QLatin1Char('0')); }
  QString empresa() const override { return empresa_; }
  QString unidade() const override { return unidade_; }
  QString caminho() const override { return caminho_; }
  bool naoExportarIniciais() const override { return false; }
  bool exportarElenco() const override { return false; }
  bool somentePrefeitura() const override { return false; }
  void foca(const QString&) override {}
  // The write timer starts at the first non-empty label only. The isValid check keeps later labels
  // from restarting it.
  void rotulo(const QString& texto) override {
    if (!texto.isEmpty() && !escrita.isValid()) escrita.start();
  }
  void statusMudou(const QList<StatusRow>& linhas) override {
    // While the timer runs, each update whose last row's estado is not 2 overwrites msEscrita.
    // msEscrita therefore ends as the time from the first label to the last such update.
    if (escrita.isValid() && !linhas.isEmpty() && linhas.last().estado != 2) msEscrita = escrita.nsecsElapsed() / 1e6;
  }
  void mostraGradeErros(int) override {}
  void emExecucao(bool) override {}
  void mostraBotaoErros(bool) override {}
  void visualiza(report::Report&) override {}
  void ajudaJaneiro() override {}
  void processaEventos() override {}

  // Both fields are public so that gera can read the writing time after the run.
  QElapsedTimer escrita;
  double msEscrita = 0;

 private:
  QString unidade_, empresa_;
  int mes_;
  QString caminho_;
};

// The best of a few passes, in milliseconds: the machine's other work disturbs single passes.
double melhor(int passes, const std::function<void()>& passo) {
  // Starting at 1e300 lets the first pass always replace it. With zero passes the function returns
  // 1e300.
  double ms = 1e300;
  for (int i = 0; i < passes; ++i) {
    QElapsedTimer t;
    t.start();
    passo();
    // Dividing nanoseconds by 1e6 keeps fractions of a millisecond, so two passes of 3.4 and 3.1
    // ms give 3.1.
    ms = std::min(ms, t.nsecsElapsed() / 1e6);
  }
  return ms;
}

// A writer's statement as the run left it, each row fetched and every value decoded.
qint64 busca(TdmGeraArquivoTxt& D, const DescricaoArquivo& arquivo) {
  qint64 linhas = 0;
  // The statement is built from D, so it reflects whatever state the run left in D.
  db::Query q(D.conexao());
  q.setSql(arquivo.sql(D));
  for (q.open(); !q.eof(); q.next()) {
    // The value returned is discarded. Only the fetch and decode of each field is timed, with
    // nothing formatted or written.
    for (int i = 0; i < q.fields().size(); ++i) q.field(i);
    ++linhas;
  }
  return linhas;
}

int gera(const QStringList& args) {
  const QString pasta = args.at(1);
  program::setFolder(pasta);
  PessoaQueSegue pessoa;
  // The scope object lives until gera returns, so every question asked during the run reaches
  // pessoa.
  PersonScope escopo(pessoa);
  Tdm tdm;
  tdm.DataModuleCreate();
  TdmGeraArquivoTxt D;
  D.Mexer = TdmGeraArquivoTxt::exercicio();
  TelaDoTerminal tela(args.at(2), args.at(3), args.at(4).toInt(), args.at(5));
  SagresRun run(D, tela);

  QElapsedTimer total;
  total.start();
  // This time covers the whole generation, not only the writing. The writing alone is
  // tela.msEscrita.
  run.executa();
  const double msTotal = total.nsecsElapsed() / 1e6;
  // Peak memory is read right after the run, so the writer and floor passes below do not raise it.
  const long memoria = picoKb();

  // Each generated file again, writer and floor in turn, the best of three passes each.
  double escrita = 0, piso = 0;
  std::printf("%-52s %5s %8s %10s %10s %10s\n", "file", "state", "lines", "bytes", "write ms", "floor ms");
  // Status row i and entry i of arquivosSagres() are read together. Both lists must describe the
  // same files in the same order.
  for (int i = 0; i < run.status().size(); ++i) {
    const StatusRow& s = run.status()[i];
    const ArquivoSagres& a = arquivosSagres()[i];
    // The size is taken from the output folder, and a missing file prints -1.
    const QString caminho = QDir(args.at(5)).filePath(s.arquivo);
    double msEscrita = 0, msPiso = 0;
    // Entries with no descricao print zero times and are left out of both sums.
    if (a.descricao) {
      msEscrita = melhor(3, [&] { D.escreveArquivo(a.descricao(), &run.cdsXML_Erros); });
      msPiso = melhor(3, [&] { busca(D, a.descricao()); });
      escrita += msEscrita;
      piso += msPiso;
    }
    // A non-empty nota marks the file "(não gerado)", whatever its estado.
    std::printf("%-52s %5d %8s %10lld %10.1f %10.1f%s\n", s.arquivo.toLocal8Bit().constData(), s.estado,
                s.linhas.toLocal8Bit().constData(), QFileInfo(caminho).exists() ? QFileInfo(caminho).size() : -1LL,
                msEscrita, msPiso, s.nota.isEmpty() ? "" : "  (não gerado)");
  }
  // The ratio is writing over floor. For example, 900 ms against 300 ms prints 3.00, and it prints
  // 0 when the floor sum is 0.
  std::printf("run %.0f ms (writing %.0f ms of it); files again: writing %.0f ms, floor %.0f ms, ratio %.2f; "
              "peak %ld KB\n",
              msTotal, tela.msEscrita, escrita, piso, piso > 0 ? escrita / piso : 0.0, memoria);
  return 0;
}

// ---- A city-sized year of budget registers.

void executa(db::Connection& c, const QString& sql) { c.executeDirect(sql); }

void preenche(db::Connection& c, int escala) {
  // The counts grow with the scale. At scale 2 there are 1200 units, 60000 fichas, 16000 restos,
  // 120000 empenhos and 120000 DESORC rows. The ações are capped: scale 4 gives min(9000, 12000) =
  // 9000.
  const int unidades = 600 * escala, fichas = 30000 * escala, restos = 8000 * escala, empenhos = 60000 * escala;
  const int programas = 3000 * escala, acoes = std::min(9000, 3000 * escala), orcamento = 60000 * escala;
  executa(c, QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP) VALUES (2, 'CAMARA', 2, 201001)"));
  executa(c, QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '1200', '20.12.2021')"));
  executa(c, QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'LDO', 'NV', '1300', '10.07.2023')"));
  executa(c, QStringLiteral("INSERT INTO PARAMORC (LEI, DTLEI) VALUES ('1350', '20.12.2023')"));
  executa(c, QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (0, '11111111111', 'PREFEITO', '01.01.2024')"));
  executa(c, QStringLiteral("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '0200001', '01.01.2024', '31.12.2024')"));
  executa(c, QStringLiteral("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '0200001', '01.01.2024', '31.12.2024')"));
  // Unit codes are LPAD(I + 200000, 7, '0'), so I = 0 gives '0200000' and I = 1 gives '0200001',
  // the unit used for the ordenador and gestor rows above. Insertion dates spread over 90 days
  // from January 1.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO TABUNIDADE (CODLO, NOME, DT_INSERIR) VALUES (LPAD(:I + 200000, 7, '0'), "
                 "'SECRETARIA MUNICIPAL DE ADMINISTRAÇÃO E PLANEJAMENTO ' || :I, DATEADD(MOD(:I, 90) DAY TO DATE '2024-01-01')); "
                 "I = I + 1; END END")
                 .arg(unidades));
  // Fichas are numbered from 1, alternate between empresa 1 and 2, cycle over the units and are
  // marked EXTRA 'N'.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (:I + 1, MOD(:I, 2) + 1, "
                 "LPAD(MOD(:I, %2) + 200000, 7, '0'), 'N', '333903'); I = I + 1; END END")
                 .arg(fichas)
                 .arg(unidades));
  // Restos continue the ficha numbers after the year's ones and are marked EXTRA 'S'. At scale 1
  // they run from 30001 to 38000.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO) VALUES (:I + %2, MOD(:I, 2) + 1, "
                 "LPAD(MOD(:I, %3) + 200000, 7, '0'), 'S', '321101'); I = I + 1; END END")
                 .arg(restos)
                 .arg(fichas + 1)
                 .arg(unidades));
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, CODLO_ANT) VALUES (:I + 1, :I + 1, "
                 "IIF(MOD(:I, 4) = 0, %2 + MOD(:I, %3), 1 + MOD(:I, %4)), IIF(MOD(:I, 4) = 0, DATE '2023-11-10', DATE '2024-03-05'), "
                 "150.25, LPAD(MOD(:I, %5) + 200000, 7, '0')); I = I + 1; END END")
                 .arg(empenhos)
                 .arg(fichas + 1)
                 .arg(restos)
                 .arg(fichas)
                 .arg(unidades));
  // Program numbers are capped at 9999. Each program gets one row in each of the two tables under
  // the same number.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, DT_INSERIR) VALUES (:I + 1, "
                 "'PROGRAMA DE GESTÃO E MANUTENÇÃO DOS SERVIÇOS PÚBLICOS MUNICIPAIS DE EDUCAÇÃO BÁSICA ' || :I, "
                 "DATE '2024-03-10'); "
                 "INSERT INTO PPATABPROGRAMAS (PROGRAMA, OBJETIVOS) VALUES (:I + 1, "
                 "'Garantir o acesso e a permanência dos alunos na rede municipal de ensino, com qualidade, "
                 "alimentação escolar, transporte e formação continuada dos professores - meta ' || :I); "
                 "I = I + 1; END END")
                 .arg(std::min(9999, programas)));
  // TIPO cycles through 1 to 4, so action 5 (I = 4) has TIPO 1.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, DT_INSERIR) VALUES (:I + 1, "
                 "'MANUTENÇÃO DAS ATIVIDADES DA SECRETARIA MUNICIPAL ' || :I, MOD(:I, 4) + 1, DATE '2024-03-10'); "
                 "I = I + 1; END END")
                 .arg(acoes));
  // DESORC rows cycle over the actions. At scale 1 there are 3000 actions, so ID 3001 points at
  // PROJATIV 1.
  executa(c, QStringLiteral(
                 "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                 "WHILE (I < %1) DO BEGIN "
                 "INSERT INTO DESORC (ID, PROJATIV) VALUES (:I + 1, MOD(:I, %2) + 1); I = I + 1; END END")
                 .arg(orcamento)
                 .arg(acoes));
}

// The file is written as an empty two-column data set, CODIGO and DESCRICAO, each a 256-character
// string.
void tabelaVazia(const QString& caminho) {
  db::ClientDataSet t;
  t.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
  t.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
  t.createDataSet();
  t.saveToFile(caminho);
}

int prepara(const QStringList& args) {
  // The installation root is always <folder>/DORV_8, made absolute.
  const QString raiz = QDir(args.at(2)).absoluteFilePath(QStringLiteral("DORV_8"));
  // A scale that is not a number reads as 0, which leaves every filled register empty; only the
  // seven single rows are inserted.
  const int escala = args.size() > 3 ? args.at(3).toInt() : 1;
  for (const char* sub : {"prog", "ARQ2024", "TABDEF"}) QDir(raiz).mkpath(QString::fromLatin1(sub));
  QFile ini(raiz + QStringLiteral("/prog/DORV.INI"));
  // If the INI cannot be written, prepara returns 1 before any database is made.
  if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
  // The INI uses CRLF line ends and gives the base path with a trailing slash.
  ini.write(QByteArray("[DORV]\r\nAno=2024\r\nCaminho_Base_Dados=") + raiz.toUtf8() + "/\r\n");
  ini.close();
  const QString banco = testdb::freshAccounting(raiz + QStringLiteral("/ARQ2024"), QStringLiteral("DORV2024.FDB"));
  testdb::freshRules(raiz + QStringLiteral("/TABDEF"));
  for (const char* t : {"MURAV_ELEMENTODESP_2020.XML", "MURAV_FONTE_RECURSO_2020.XML", "MURAV_DESPESAEXT_2015.XML"})
    tabelaVazia(raiz + QStringLiteral("/TABDEF/") + QString::fromLatin1(t));
  db::ConnectionParams p;
  p.database = banco;
  p.user = QStringLiteral("SYSDBA");
  db::Connection c(p);
  preenche(c, escala);
  std::printf("installation: %s/prog\n", raiz.toLocal8Bit().constData());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    // "prepara" is checked first, so a prepara call with six arguments is never taken for a
    // generation. A generation needs exactly five arguments after the program name.
    if (args.size() >= 3 && args.at(1) == QLatin1String("prepara")) return prepara(args);
    if (args.size() == 6) return gera(args);
  } catch (const std::exception& e) {
    erro(QString::fromUtf8(e.what()));
    return 1;
  }
  erro(QStringLiteral("uso: sagres_run prepara <pasta> [escala] | sagres_run <pasta do programa> <unidade> "
                      "<entidade> <mês> <pasta de saída>"));
  return 2;
}
