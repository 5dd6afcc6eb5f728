// The three annual workbooks (commitment events, revenue entries, expense events) written
// headless on demo books, against their floor.
//
//   annual_workbooks_bench <installation>... [--passes 3]
//
// Each installation is one murav-demo build (murav-demo install <folder> --scale large).
// Each workbook is measured over the whole fiscal year and over January alone (a workbook
// streamed row after row must not grow with the rows), each in a fresh child process so
// that its peak memory is its own.
//
// A pass is the floor and then the workbook. The floor is what no writer can beat: the
// workbook's statement, with its values pasted in as literals, fetched to its last row by
// the client library alone, plus libxlsxwriter alone writing a workbook of the same number
// of rows and columns, each cell of its column's kind (texts of 12 characters), in the
// same streaming mode. Printed: median time, median floor (its two parts), their ratio,
// rows, workbook size and peak resident memory (and as it stood after the first floor).
// MURAV_BENCH_KEEP=<folder> keeps each configuration's last workbook there.
//
//   annual_workbooks_bench --one <database> <passes> <workbook 1-3> <first month> <last month>
//       one configuration, as the children run it.
//   annual_workbooks_bench --plan <database> <workbook 1-3>
//       the engine's plan of the workbook's statement.

#include "support/bare_read.h"
#include "support/process_stats.h"
#include "support/year_runs.h"

#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/value/errors.h"
#include "reports/regional/annual/anexo_anuais.h"
#include "reports/regional/annual/anexo_anuais_ii.h"
#include "reports/regional/annual/anexo_anuais_iii.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <firebird/Interface.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace murav;
using namespace murav::reports::regional;

namespace {

void print(const QString& text) {
  std::printf("%s\n", text.toLocal8Bit().constData());
  std::fflush(stdout);
}

using bench::median;
using bench::peakKb;

class Calada : public Person {
 public:
  void show(const QString&, const QString&, MessageIcon, bool) override {}
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return mrNo; }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return -1; }
  bool input(const QString&, const QString&, QString&) override { return false; }
};

const char* const kNomes[] = {"", "ANUAIS (empenhos)", "ANUAIS II (receita)", "ANUAIS III (despesa)"};

std::unique_ptr<PlanilhaAnual> planilha(int qual) {
  if (qual == 1) {
    auto p = std::make_unique<TdmAnexo_ANUAIS>();
    // What the screen runs when it opens: every kind, the category field untouched.
    p->preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
    return p;
  }
  if (qual == 2) return std::make_unique<Tdm_Anexo_anuais_II>();
  return std::make_unique<Tdm_Anexo_anuais_III>();
}

// The statements as the floor runs them (the sums read before the rows, then the rows):
// the values pasted in as literals.
QList<QByteArray> comLiterais(int qual, const QDate& inicio, const QDate& fim) {
  const std::unique_ptr<PlanilhaAnual> p = planilha(qual);
  QList<QByteArray> r;
  QStringList todas = p->sqlMedidas();
  todas << p->sql();
  for (QString sql : todas) {
    sql.replace(QRegularExpression(QStringLiteral(":DTINI\\b")), inicio.toString(QStringLiteral("''dd.MM.yyyy''")));
    sql.replace(QRegularExpression(QStringLiteral(":DTFIM\\b")), fim.toString(QStringLiteral("''dd.MM.yyyy''")));
    sql.replace(QStringLiteral(":CATEGORIA"), u'\'' + padraoCategoria(kCategoriaIntocada) + u'\'');
    r << sql.toLatin1();
  }
  return r;
}

// libxlsxwriter alone: the same rows and columns, each cell of its column's kind.
void escritaNua(const QString& arquivo, const QList<ColunaAnual>& colunas, qint64 linhas) {
  lxw_workbook_options opcoes{};
  opcoes.constant_memory = LXW_TRUE;
  const QByteArray pasta = QFile::encodeName(QFileInfo(arquivo).absolutePath());
  opcoes.tmpdir = const_cast<char*>(pasta.constData());
  lxw_workbook* livro = workbook_new_opt(QFile::encodeName(arquivo).constData(), &opcoes);
  lxw_worksheet* folha = workbook_add_worksheet(livro, nullptr);
  lxw_format* negrito = workbook_add_format(livro);
  format_set_bold(negrito);
  lxw_format* valor = workbook_add_format(livro);
  format_set_num_format(valor, "#,##0.00");
  lxw_format* data = workbook_add_format(livro);
  format_set_num_format(data, "dd/mm/yyyy");
  lxw_format* inteiro = workbook_add_format(livro);
  format_set_num_format(inteiro, "0");
  for (int c = 0; c < colunas.size(); ++c) {
    worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), colunas[c].largura, nullptr);
    worksheet_write_string(folha, 0, lxw_col_t(c), colunas[c].titulo, negrito);
  }
  lxw_datetime dia{2024, 3, 5, 0, 0, 0};
  for (qint64 l = 1; l <= linhas; ++l) {
    for (int c = 0; c < colunas.size(); ++c) {
      switch (colunas[c].tipo) {
        case TipoCelula::Texto:
          worksheet_write_string(folha, lxw_row_t(l), lxw_col_t(c), "TEXTO 123456", nullptr);
          break;
        case TipoCelula::Data:
          worksheet_write_datetime(folha, lxw_row_t(l), lxw_col_t(c), &dia, data);
          break;
        case TipoCelula::Valor:
          worksheet_write_number(folha, lxw_row_t(l), lxw_col_t(c), 1234.56, valor);
          break;
        case TipoCelula::Inteiro:
          worksheet_write_number(folha, lxw_row_t(l), lxw_col_t(c), 1, inteiro);
          break;
      }
    }
  }
  if (workbook_close(livro) != LXW_NO_ERROR) throw Error(QStringLiteral("a escrita nua falhou"));
}

db::ConnectionParams parametros(const QString& base) {
  db::ConnectionParams p;
  p.database = base;
  p.user = QStringLiteral("SYSDBA");
  p.password = QStringLiteral("masterkey");
  p.charset = QStringLiteral("NONE");
  return p;
}

int umaConfiguracao(const QString& base, int qual, int passes, int mesIni, int mesFim) {
  Calada calada;
  const PersonScope escopo(calada);
  db::Connection conexao(parametros(base));
  const int ano = conexao.select(QStringLiteral("SELECT MEXER FROM CADCLI")).rows.value(0).value(0).asString().toInt();
  const QDate inicio(ano, mesIni, 1);
  const QDate fim(ano, mesFim, QDate(ano, mesFim, 1).daysInMonth());
  const QString dataFormato = QStringLiteral("dd/MM/yyyy");
  bench::BareAttachment nua(base);
  QTemporaryDir saida;
  const QString arquivo = saida.filePath(QStringLiteral("anuais.xlsx"));
  const QString arquivoPiso = saida.filePath(QStringLiteral("piso.xlsx"));
  const QList<QByteArray> sql = comLiterais(qual, inicio, fim);

  std::vector<double> tempos, leituras, escritas, pisos;
  int linhas = 0;
  qint64 linhasPiso = 0;
  long picoPiso = 0;
  for (int i = 0; i < passes; ++i) {
    QElapsedTimer t;
    t.start();
    // The rows are the last statement's; the sums before them are read all the same.
    for (const QByteArray& s : sql) linhasPiso = nua.fetchAll(s);
    leituras.push_back(double(t.nsecsElapsed()) / 1e6);
    t.restart();
    escritaNua(arquivoPiso, planilha(qual)->colunas(), linhasPiso);
    escritas.push_back(double(t.nsecsElapsed()) / 1e6);
    pisos.push_back(leituras.back() + escritas.back());
    if (i == 0) picoPiso = peakKb();
    std::unique_ptr<PlanilhaAnual> p = planilha(qual);
    t.restart();
    linhas = geraPlanilhaAnual(conexao, *p, arquivo, inicio.toString(dataFormato), fim.toString(dataFormato)).linhas;
    tempos.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  const long pico = peakKb();
  // MURAV_BENCH_KEEP names a folder that keeps the last workbook of each configuration.
  const QString guarda = qEnvironmentVariable("MURAV_BENCH_KEEP");
  if (!guarda.isEmpty())
    QFile::copy(arquivo, QStringLiteral("%1/anuais%2-meses%3-%4.xlsx").arg(guarda).arg(qual).arg(mesIni).arg(mesFim));
  const double tempo = median(tempos), piso = median(pisos);
  print(QStringLiteral("  %1, months %2-%3: rows %4 (floor fetched %5), workbook %6 KB")
            .arg(QString::fromLatin1(kNomes[qual]))
            .arg(mesIni)
            .arg(mesFim)
            .arg(linhas)
            .arg(linhasPiso)
            .arg(QFileInfo(arquivo).size() / 1024));
  print(QStringLiteral("  RESULT time %1 ms, floor %2 ms (read %3 + write %4), ratio %5, peak %6 MB (after the floor %7 MB)")
            .arg(tempo, 0, 'f', 1)
            .arg(piso, 0, 'f', 1)
            .arg(median(leituras), 0, 'f', 1)
            .arg(median(escritas), 0, 'f', 1)
            .arg(piso > 0 ? tempo / piso : 0, 0, 'f', 2)
            .arg(pico / 1024.0, 0, 'f', 1)
            .arg(picoPiso / 1024.0, 0, 'f', 1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  try {
    if (args.size() == 7 && args.at(1) == u"--one")
      return umaConfiguracao(args.at(2), args.at(4).toInt(), args.at(3).toInt(), args.at(5).toInt(), args.at(6).toInt());
    if (args.size() == 4 && args.at(1) == u"--plan") {
      bench::BareAttachment nua(args.at(2));
      for (const QByteArray& sql : comLiterais(args.at(3).toInt(), QDate(2024, 1, 1), QDate(2024, 12, 31)))
        print(nua.plan(sql));
      return 0;
    }
    const bench::OpcoesDoAno opcoes = bench::leOpcoesDoAno(args, 3, 0, "usage: annual_workbooks_bench <installation>... [--passes 3]\n");
    if (opcoes.instalacoes.isEmpty()) return 2;
    const QStringList& instalacoes = opcoes.instalacoes;
    const int passes = opcoes.passes;
    for (const QString& pasta : instalacoes)
      for (int qual = 1; qual <= 3; ++qual) {
        print(QStringLiteral("---- %1 ----").arg(QString::fromLatin1(kNomes[qual])));
        bench::medeAnoEJaneiro(app.applicationFilePath(), pasta, bench::livrosDoAno(pasta), passes, qual);
      }
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  } catch (const Firebird::FbException& e) {
    std::fprintf(stderr, "%s\n", bench::failureText(e.getStatus()).toLocal8Bit().constData());
    return 1;
  }
}
