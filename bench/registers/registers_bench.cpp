// The registers, headless, on the large demo books with thousands of extra-budget fichas
// of each kind and tens of thousands of political agents added, each step against its
// floor.
//
//   registers_bench <folder> [--fichas 5000] [--agents 50000] [--passes 5]
//
// The installation is built in <folder> (the large demo books, then <fichas> extra-budget
// revenue fichas and as many expense fichas, and <agents> political agents, added to the
// year's books) unless it is there, in a child process of its own, so that the peak memory
// printed here is the steps' alone.
//
// The political agents' list (abreListaInicial, as the screen opens it), a search by a part
// of the name and one by code; then the ficha court-code mapping, on the revenue tab and
// then the expense tab:
//   open    the showing: the court table copy, the list, the count of fichas without a code;
//   filter  "Filtrar" for every entity;
//   mark    "Marcar Todos" (and "Desmarcar Todos" on the next pass);
//   save    "&Salvar", one transaction.
// A first round of every step, untimed, records each step's reads and reads the peak
// memory before any floor attaches. The input floor of a step that reads (support/
// input_floor.h) is its tables read once by the client library alone, registers read
// whole (a search by code by its key), only the columns the reads name; the output floor of
// one that marks, the same flag set in a plain copy of the rows; of the save, one bound
// UPDATE of the flag per row in one transaction on the client library (prepared once). Each step prints its figures (support/measure.h);
// the aim is within 2x of its floor.
//
//   registers_bench --build <folder> <fichas> <agents>
//       builds the installation, as the child does it.

#include "support/bare_read.h"
#include "support/input_floor.h"
#include "support/measure.h"
#include "support/process_stats.h"

#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/db/embedded_engine.h"
#include "platform/db/statement_observer.h"
#include "platform/value/errors.h"
#include "registers/agente_politico.h"
#include "registers/fichas_tce.h"
#include "platform/db/dataset/client_dataset.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

using namespace murav;
using registers::AbaFicha;

namespace {

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

using bench::peakKb;


class Silenciosa : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// Thousands of extra-budget fichas of each kind, on codes and units the books already hold.
void fichasExtras(db::Connection& c, int quantas) {
  const QString bloco = QStringLiteral(
      "EXECUTE BLOCK AS\n"
      "DECLARE I INTEGER = 0;\n"
      "DECLARE F INTEGER;\n"
      "DECLARE CODRE VARCHAR(20);\n"
      "DECLARE CODLO VARCHAR(10);\n"
      "BEGIN\n"
      "  SELECT MAX(FICHA) FROM (SELECT FICHA FROM RECDIS UNION ALL SELECT FICHA FROM DESDIS) INTO :F;\n"
      "  SELECT FIRST 1 CODRE FROM RECDIS WHERE EXTRA = 'S' INTO :CODRE;\n"
      "  SELECT FIRST 1 CODLO FROM DESDIS WHERE EXTRA = 'S' INTO :CODLO;\n"
      "  WHILE (I < %1) DO BEGIN\n"
      "    I = I + 1;\n"
      "    INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, BALCO, BALCO_TCE, COD_TCE, EXP_TCE)\n"
      "    VALUES (:F + :I, 1, :CODRE, 'S', '211101', '2188101' || LPAD(MOD(:I, 100), 2, '0'),\n"
      "            '100000' || (51 + MOD(:I, 7)), 'N');\n"
      "    INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, EXTRA, BALCO, BALCO_TCE, COD_TCE, EXP_TCE)\n"
      "    VALUES (:F + %1 + :I, 1, :CODLO, 'S', '211101', '2188101' || LPAD(MOD(:I, 100), 2, '0'),\n"
      "            '200000' || (51 + MOD(:I, 7)), 'N');\n"
      "  END\n"
      "END");
  c.executeDirect(bloco.arg(quantas));
}

// Tens of thousands of political agents.
void agentes(db::Connection& c, int quantos) {
  c.executeDirect(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
                                 "  WHILE (I < %1) DO BEGIN\n"
                                 "    INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, TIPO, DATA, UF) VALUES (0,\n"
                                 "      LPAD(:I, 11, '0'), 'Agente ' || :I || ' da Silva Jatobá', MOD(:I, 7) + 1,\n"
                                 "      DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'), 'PB');\n"
                                 "    I = I + 1;\n"
                                 "  END\n"
                                 "END")
                      .arg(quantos));
}

QString marcaDe(const QString& pasta, int fichas, int quantos) {
  return pasta + QStringLiteral("/.fichas-%1-agentes-%2").arg(fichas).arg(quantos);
}

int constroi(const QString& pasta, int fichas, int quantos) {
  db::prepareEmbeddedEngine();
  QDir(pasta).removeRecursively();
  testdb::DemoOptions opcoes;
  opcoes.scale = demo::Scale::Large;
  opcoes.fixture = [fichas, quantos](db::Connection& c) {
    fichasExtras(c, fichas);
    agentes(c, quantos);
  };
  testdb::buildDemoInstallation(pasta, opcoes);
  QFile marca(marcaDe(pasta, fichas, quantos));
  return marca.open(QIODevice::WriteOnly) ? 0 : 1;
}

// A step: the work's times, and its floor's.
struct Passo {
  // `inteiro`: a list, whose tables are read whole; `escrita`: a step whose floor is the
  // bare cost of what it writes (an output floor).
  explicit Passo(QString n, bool inteiro = true, bool escrita = false)
      : nome(std::move(n)), inteiro(inteiro), escrita(escrita) {}
  QString nome;
  bool inteiro, escrita;
  bench::Series tempo, piso;
  qint64 linhasDoPiso = -1;
};

void imprime(const Passo& p, long pico) {
  bench::Figures f;
  f.bench = QStringLiteral("registers_bench");
  f.what = p.nome;
  f.work = p.tempo;
  (p.escrita ? f.output : f.input) = p.piso;
  f.inputRows = p.linhasDoPiso;
  f.peakKb = pico;
  f.aim = 2;
  bench::printFigures(f);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() == 5 && args[1] == u"--build") return constroi(args[2], args[3].toInt(), args[4].toInt());
  if (args.size() < 2 || args[1].startsWith(u'-')) {
    say(QStringLiteral("usage: registers_bench <folder> [--fichas 5000] [--agents 50000] [--passes 5]"));
    return 2;
  }
  int fichas = 5000, quantos = 50000, passes = 5;
  for (int i = 2; i + 1 < args.size(); i += 2) {
    if (args[i] == u"--fichas") fichas = args[i + 1].toInt();
    if (args[i] == u"--agents") quantos = args[i + 1].toInt();
    if (args[i] == u"--passes") passes = std::max(1, args[i + 1].toInt());
  }
  try {
    const QString pasta = QDir(args[1]).absolutePath();
    if (!QFile::exists(marcaDe(pasta, fichas, quantos))) {
      say(QStringLiteral("building the large demo with %1 extra-budget fichas of each kind and %2 agents...")
              .arg(fichas)
              .arg(quantos));
      QProcess filho;
      filho.setProcessChannelMode(QProcess::ForwardedChannels);
      filho.start(app.applicationFilePath(),
                  {QStringLiteral("--build"), pasta, QString::number(fichas), QString::number(quantos)});
      if (!filho.waitForFinished(-1) || filho.exitCode() != 0) throw Error(QStringLiteral("a construção falhou"));
    }
    db::prepareEmbeddedEngine();
    program::setFolder(pasta);
    Silenciosa pessoa;
    PersonScope escopo(pessoa);
    Tdm tdm;
    tdm.DataModuleCreate();
    db::Connection& conexao = tdm.Conexao;
    // Every table a list reads is a register: read whole. A search by code reads by its key.
    const QStringList registros{QStringLiteral("*")};
    std::map<QString, QList<bench::RecordedRead>> gravadas;
    std::map<QString, std::unique_ptr<bench::InputFloor>> pisos;
    // The first round records each step's reads; the floors attach when the second begins,
    // after the steps' peak memory is read.
    const auto gravaOuMede = [&](int rodada, Passo& passo, const std::function<void()>& trabalho) {
      if (rodada == 0) {
        bench::ReadRecorder gravacao;
        trabalho();
        gravacao.stop();
        gravadas[passo.nome] = gravacao.reads;
        return;
      }
      if (!pisos[passo.nome])
        pisos[passo.nome] =
            std::make_unique<bench::InputFloor>(gravadas[passo.nome], passo.inteiro ? registros : QStringList());
      passo.tempo.ms.push_back(bench::timed(trabalho));
      passo.piso.ms.push_back(bench::timed([&] { passo.linhasDoPiso = pisos[passo.nome]->read(); }));
    };

    // The political agents: a first untimed round records the reads.
    QList<Passo> doAgente{Passo(QStringLiteral("agents-list")), Passo(QStringLiteral("agents-search-name")),
                          Passo(QStringLiteral("agents-search-code"), false)};
    long picoDosPassos = 0;
    const auto doCadastro = [&](int rodada) {
      for (int p = 0; p < (rodada == 0 ? 1 : passes); ++p) {
        db::ClientDataSet registro;
        registers::CadastroAgentes cadastro(registro, conexao);
        gravaOuMede(rodada, doAgente[0], [&] { cadastro.abreListaInicial(); });
        gravaOuMede(rodada, doAgente[1], [&] { cadastro.pesquisa(false, QStringLiteral("123 da")); });
        gravaOuMede(rodada, doAgente[2], [&] { cadastro.pesquisa(true, QString::number(quantos / 2)); });
      }
    };

    // The fichas. The first round's one pass is numbered -1, so that it leaves the flags as
    // an odd pass does and the first timed pass changes every row.
    std::optional<bench::BareAttachment> nua;
    for (int rodada = 0; rodada < 2; ++rodada) {
      if (rodada == 1) {
        picoDosPassos = peakKb();
        nua.emplace(conexao.params().database);
      }
      doCadastro(rodada);
      for (const AbaFicha aba : {AbaFicha::Receita, AbaFicha::Despesa}) {
        const QString tabela = aba == AbaFicha::Receita ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
        const QString nomeAba = aba == AbaFicha::Receita ? QStringLiteral("revenue") : QStringLiteral("expense");
        QList<Passo> passos{Passo(nomeAba + QStringLiteral("-open")), Passo(nomeAba + QStringLiteral("-filter")),
                            Passo(nomeAba + QStringLiteral("-mark"), true, true),
                            Passo(nomeAba + QStringLiteral("-save"), true, true)};
        int linhas = 0;
        for (int p = rodada == 0 ? -1 : 0; p < (rodada == 0 ? 0 : passes); ++p) {
          registers::FichasTce f(conexao);
          db::ClientDataSet& lista = f.lista(aba);
          gravaOuMede(rodada, passos[0], [&] { f.mostra({aba}); });
          gravaOuMede(rodada, passos[1], [&] { f.filtra(0, {aba}); });
          linhas = lista.recordCount();

          const QString valor = p % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N");
          DataPacket copia = lista.data();
          const double marca = bench::timed([&] { f.marcaTodos(aba, p % 2 == 0); });
          const qsizetype coluna = copia.indexOf(u"EXP_TCE");
          const double pisoMarca = bench::timed([&] {
            for (QList<Value>& linha : copia.rows) linha[coluna] = Value(valor);
          });

          QList<qint64> mudadas;
          for (const QList<Value>& linha : copia.rows) mudadas.append(linha[copia.indexOf(u"FICHA")].asInteger());
          const double salva = bench::timed([&] { f.salva({aba}); });
          if (nua) {
            passos[2].tempo.ms.push_back(marca);
            passos[2].piso.ms.push_back(pisoMarca);
            passos[3].tempo.ms.push_back(salva);
            // The floor writes the flag back as it was before the save, so every pass changes rows.
            const QString antes = p % 2 == 0 ? QStringLiteral("N") : QStringLiteral("S");
            passos[3].piso.ms.push_back(bench::timed([&] {
              nua->begin(true);
              bench::BareStatement update(*nua, QStringLiteral("UPDATE %1 SET EXP_TCE = :V WHERE FICHA = :F").arg(tabela));
              update.set(QStringLiteral("V"), antes.toLatin1());
              for (const qint64 ficha : mudadas) {
                update.set(QStringLiteral("F"), ficha);
                update.run();
              }
              nua->commit();
            }));
          }
          // Back as the save left it, for the next pass.
          conexao.execute(QStringLiteral("UPDATE %1 SET EXP_TCE = :V WHERE EXTRA = 'S'").arg(tabela),
                          {{QStringLiteral("V"), Value(valor)}});
        }
        if (rodada == 0) continue;
        print(QStringLiteral("%1 tab, %2 rows, %3 passes").arg(nomeAba).arg(linhas).arg(passes));
        for (const Passo& passo : passos) imprime(passo, picoDosPassos);
      }
    }
    print(QStringLiteral("political agents: %1 added").arg(quantos));
    for (const Passo& passo : doAgente) imprime(passo, picoDosPassos);
    print(QStringLiteral("peak memory of the steps %1 MB (with the floor's attachments %2 MB)")
              .arg(picoDosPassos / 1024.0, 0, 'f', 1)
              .arg(peakKb() / 1024.0, 0, 'f', 1));
  } catch (const Error& e) {
    say(QStringLiteral("registers_bench: ") + e.message());
    return 1;
  }
  return 0;
}
