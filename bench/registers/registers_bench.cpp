// The ficha court-code mapping, headless, on the large demo books with thousands of
// extra-budget fichas of each kind added, each step against its floor.
//
//   registers_bench <folder> [--fichas 5000] [--passes 5]
//
// The installation is built in <folder> (the large demo books, then <fichas> extra-budget
// revenue fichas and as many expense fichas added to the year's books) unless it is there.
// Each pass, on the revenue tab and then the expense tab:
//   open    the showing: the court table copy, the list, the count of fichas without a code;
//           floor: the same statements (recorded as the step runs them) fetched whole by the
//           bare client library;
//   filter  "Filtrar" for every entity; floor as for open;
//   mark    "Marcar Todos" (and "Desmarcar Todos" on the next pass); floor: the same flag set
//           in a plain copy of the rows;
//   save    "&Salvar", one transaction; floor: one bound UPDATE of the flag per row, in one
//           transaction, on the bare client library (prepared once).
// Prints per step the median time, the median floor, their ratio (aim: within 2x), and the
// peak memory at the end.

#include "support/bare_read.h"
#include "support/process_stats.h"

#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "core/program/program.h"
#include "platform/db/embedded_engine.h"
#include "platform/db/statement_observer.h"
#include "platform/value/errors.h"
#include "registers/fichas_tce.h"
#include "testing/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace murav;
using registers::AbaFicha;

namespace {

void say(const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); }
void print(const QString& text) { std::printf("%s\n", text.toLocal8Bit().constData()); }

using bench::median;
using bench::peakKb;

double ms(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return t.nsecsElapsed() / 1e6;
}

class Silenciosa : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

// The reads a step ran, to fetch them again for its floor.
class Leituras : public db::StatementObserver {
 public:
  void started(const db::Connection&, const QString&) override {}
  void ended(const db::Connection&, const QString& sql, qint64) override {
    if (sql.trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) && !sql.contains(u'?'))
      comandos.append(sql);
  }
  QStringList comandos;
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

struct Passo {
  QString nome;
  std::vector<double> tempo, piso;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    say(QStringLiteral("usage: registers_bench <folder> [--fichas 5000] [--passes 5]"));
    return 2;
  }
  int fichas = 5000, passes = 5;
  for (int i = 2; i + 1 < args.size(); i += 2) {
    if (args[i] == u"--fichas") fichas = args[i + 1].toInt();
    if (args[i] == u"--passes") passes = std::max(1, args[i + 1].toInt());
  }
  try {
    db::prepareEmbeddedEngine();
    const QString pasta = QDir(args[1]).absolutePath();
    const QString marca = pasta + QStringLiteral("/.fichas-%1").arg(fichas);
    if (!QFile::exists(marca)) {
      say(QStringLiteral("building the large demo with %1 extra-budget fichas of each kind...").arg(fichas));
      testdb::DemoOptions opcoes;
      opcoes.scale = demo::Scale::Large;
      opcoes.fixture = [fichas](db::Connection& c) { fichasExtras(c, fichas); };
      testdb::buildDemoInstallation(pasta, opcoes);
      QFile(marca).open(QIODevice::WriteOnly);
    }
    program::setFolder(pasta);
    Silenciosa pessoa;
    PersonScope escopo(pessoa);
    Tdm tdm;
    tdm.DataModuleCreate();
    db::Connection& conexao = tdm.Conexao;
    // A first round of every step on both tabs, untimed and without floors, so that the
    // steps' own peak memory is read before the floor's attachment exists: a second
    // attachment brings its own page cache and locks, which are not the steps' memory.
    std::optional<bench::BareAttachment> nua;
    long picoDosPassos = 0;
    for (int rodada = 0; rodada < 2; ++rodada) {
      if (rodada == 1) {
        picoDosPassos = peakKb();
        nua.emplace(conexao.params().database);
      }
      for (const AbaFicha aba : {AbaFicha::Receita, AbaFicha::Despesa}) {
        const QString tabela = aba == AbaFicha::Receita ? QStringLiteral("RECDIS") : QStringLiteral("DESDIS");
        QList<Passo> passos{{QStringLiteral("open")}, {QStringLiteral("filter")}, {QStringLiteral("mark")},
                            {QStringLiteral("save")}};
        int linhas = 0;
        // The first round's one pass is numbered -1, so that it leaves the flags as an odd
        // pass does and the first timed pass changes every row.
        for (int p = rodada == 0 ? -1 : 0; p < (rodada == 0 ? 0 : passes); ++p) {
          registers::FichasTce f(conexao);
          db::ClientDataSet& lista = f.lista(aba);
          const auto medida = [&](std::vector<double>& onde, const std::function<void()>& trabalho) {
            const double t = ms(trabalho);
            if (nua) onde.push_back(t);
          };
          const auto leitura = [&](Passo& passo, const std::function<void()>& trabalho) {
            Leituras gravadas;
            db::setStatementObserver(&gravadas);
            medida(passo.tempo, trabalho);
            db::setStatementObserver(nullptr);
            if (nua)
              passo.piso.push_back(ms([&] {
                for (const QString& sql : gravadas.comandos) nua->fetchAll(sql.toLatin1());
              }));
          };
          leitura(passos[0], [&] { f.mostra({aba}); });
          leitura(passos[1], [&] { f.filtra(0, {aba}); });
          linhas = lista.recordCount();

          const QString valor = p % 2 == 0 ? QStringLiteral("S") : QStringLiteral("N");
          DataPacket copia = lista.data();
          medida(passos[2].tempo, [&] { f.marcaTodos(aba, p % 2 == 0); });
          const qsizetype coluna = copia.indexOf(u"EXP_TCE");
          medida(passos[2].piso, [&] {
            for (QList<Value>& linha : copia.rows) linha[coluna] = Value(valor);
          });

          QList<qint64> mudadas;
          for (const QList<Value>& linha : copia.rows) mudadas.append(linha[copia.indexOf(u"FICHA")].asInteger());
          medida(passos[3].tempo, [&] { f.salva({aba}); });
          // The floor writes the flag back as it was before the save, so every pass changes rows.
          const QString antes = p % 2 == 0 ? QStringLiteral("N") : QStringLiteral("S");
          if (nua)
            passos[3].piso.push_back(ms([&] {
              nua->begin(true);
              bench::BareStatement update(*nua, QStringLiteral("UPDATE %1 SET EXP_TCE = :V WHERE FICHA = :F").arg(tabela));
              update.set(QStringLiteral("V"), antes.toLatin1());
              for (const qint64 ficha : mudadas) {
                update.set(QStringLiteral("F"), ficha);
                update.run();
              }
              nua->commit();
            }));
          // Back as the save left it, for the next pass.
          conexao.execute(QStringLiteral("UPDATE %1 SET EXP_TCE = :V WHERE EXTRA = 'S'").arg(tabela),
                          {{QStringLiteral("V"), Value(valor)}});
        }
        if (rodada == 0) continue;
        print(QStringLiteral("%1 tab, %2 rows, %3 passes")
                  .arg(aba == AbaFicha::Receita ? QStringLiteral("revenue") : QStringLiteral("expense"))
                  .arg(linhas)
                  .arg(passes));
        print(QStringLiteral("  step      median ms   floor ms   ratio"));
        for (const Passo& passo : passos) {
          const double t = median(passo.tempo), piso = median(passo.piso);
          print(QStringLiteral("  %1 %2 %3 %4")
                    .arg(passo.nome, -8)
                    .arg(t, 11, 'f', 1)
                    .arg(piso, 10, 'f', 1)
                    .arg(piso > 0 ? t / piso : 0, 7, 'f', 2));
        }
      }
    }
    print(QStringLiteral("peak memory of the steps %1 MB (with the floor's attachment %2 MB)")
              .arg(picoDosPassos / 1024.0, 0, 'f', 1)
              .arg(peakKb() / 1024.0, 0, 'f', 1));
  } catch (const Error& e) {
    say(QStringLiteral("registers_bench: ") + e.message());
    return 1;
  }
  return 0;
}
