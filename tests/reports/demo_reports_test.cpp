// The statutory reports on the demo installation: every annex of the monthly chooser and both
// fiscal-responsibility reports print rows with amounts, so the demo shows each of them at
// work. The books are the demo's at test scale (MURAV_DEMO_SCALE chooses another, as in the
// demo's own tests).

#include "reports/annexes/annex_chooser.h"
#include "reports/annexes/financial_balance.h"
#include "reports/lc101/net_current_revenue.h"
#include "reports/lc101/personnel_expense.h"
#include "reports/regional/commitment_events.h"
#include "reports/regional/procurement_table.h"
#include "reports/regional/regional_tables.h"
#include "reports_fixture.h"
#include "testing/installation.h"

#include <QRegularExpression>

namespace murav::reports {
namespace {

constexpr int kAno = 2024;

// What the chooser passes for a month of the fiscal year (the typed period of the education
// and health annex is the whole year up to the month's end).
PedidoAnexo pedidoDoMes(int linha, int mes) {
  PedidoAnexo p;
  p.linha = linha;
  const QDate inicio(kAno, mes, 1);
  p.DTAINICIO = mes == 1 ? QStringLiteral("02.01.%1").arg(kAno) : textoDoPeriodo(inicio);
  p.DTAFIM = textoDoPeriodo(QDate(kAno, mes, inicio.daysInMonth()));
  if (linha == kLinhaPeriodoDigitado) p.DTAINICIO = textoDoPeriodo(QDate(kAno, 1, 1));
  p.FormTag = linha == kLinhaBimestre ? (mes + 1) / 2 : mes;
  p.mes = text::nomeDoMes(mes);
  p.empresa = QStringLiteral("00");
  p.nomeEmpresa = QStringLiteral("CONSOLIDADO");
  return p;
}

// A printed amount other than zero ("1.234,56"), anywhere on the pages.
bool temValor(const QStringList& paginas) {
  static const QRegularExpression valor(QStringLiteral("(?<![\\d,.])-?\\d{1,3}(\\.\\d{3})*,\\d{2}(?!\\d)"));
  static const QRegularExpression zero(QStringLiteral("^[-0.,]*$"));
  for (const QString& p : paginas) {
    for (const QString& l : report::test::lines(p)) {
      for (auto m = valor.globalMatch(l); m.hasNext();) {
        if (!zero.match(m.next().captured(0)).hasMatch()) return true;
      }
    }
  }
  return false;
}

// The line of the pages that starts with the text (blanks before it aside); empty when none.
QString linhaQueComeca(const QStringList& paginas, const QString& texto) {
  for (const QString& p : paginas)
    for (const QString& l : report::test::lines(p))
      if (l.trimmed().startsWith(texto)) return l;
  return {};
}

// Rows whose lines the demo must fill in December: each kind of credit; health and
// education money; the earlier years' commitments of the health, education and other
// functions, unpaid, paid and cancelled; the pension fund's own.
struct LinhasComValor {
  int linha;
  QStringList linhas;
};
const QList<LinhasComValor>& linhasComValor() {
  static const QStringList porFuncao{QStringLiteral("Subtotal da Função 10 - SAÚDE"),
                                     QStringLiteral("Subtotal da Função 12 - EDUCAÇÃO"),
                                     QStringLiteral("Subtotal da Função 04 - ADMINISTRAÇÃO")};
  static const QStringList rpps{QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DO RPPS")};
  static const QList<LinhasComValor> l{
      {18, {QStringLiteral("1321.00.00"), QStringLiteral("3.1.90.01")}},
      {19, {QStringLiteral("311201")}},
      {22, porFuncao},
      {23, rpps},
      {24, porFuncao},
      {25, rpps},
      {26, porFuncao},
      {27, porFuncao},
      {kLinhaTiposDeCredito,
       {QStringLiteral("Inicial"), QStringLiteral("Suplementares"), QStringLiteral("Especiais"),
        QStringLiteral("Extraordinários")}},
      {kLinhaPeriodoDigitado,
       {QStringLiteral("TOTAL DE RECURSOS VINCULADOS À SAÚDE"), QStringLiteral("TOTAL DE RECURSOS VINCULADOS À EDUCAÇÃO")}},
  };
  return l;
}

// The reports' own fixture, its program folder moved to the demo installation the suite
// builds once.
class DemoReports : public testing::ReportsTest {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<QTemporaryDir>();
    inst_ = std::make_unique<testdb::DemoInstallation>(testdb::buildDemoForTests(dir_->filePath(QStringLiteral("demo"))));
  }
  static void TearDownTestSuite() {
    inst_.reset();
    dir_.reset();
  }

  void SetUp() override {
    program::setFolder(inst_->folder);
    ReportsTest::SetUp();
  }

  // Prints the module; the pages of every report it shows, as text.
  QStringList imprimeTudo(TdmRelatorio& m) {
    impressos.clear();
    ReportsTest::imprime(m);
    QStringList todas;
    for (const QStringList& p : impressos) todas << p;
    return todas;
  }

  static std::unique_ptr<QTemporaryDir> dir_;
  static std::unique_ptr<testdb::DemoInstallation> inst_;
};

std::unique_ptr<QTemporaryDir> DemoReports::dir_;
std::unique_ptr<testdb::DemoInstallation> DemoReports::inst_;

// Every row of the chooser that prints a report, in December (the month that reaches every
// movement of the year, the commitments still unpaid at its end included), and in a month of
// the year for the reports of the earlier years' commitments.
TEST_F(DemoReports, EveryAnnexOfTheChooserPrintsRowsWithAmounts) {
  for (int mes : {12, 6}) {
    for (int linha = 0; linha < linhasDosAnexos().size(); ++linha) {
      const PedidoAnexo pedido = pedidoDoMes(linha, mes);
      std::unique_ptr<TdmRelatorio> m = criaModuloAnexo(pedido);
      // The covering letter, the extra-budget revenue and the bank statement print through
      // forms of their own; the separator prints nothing.
      if (!m) continue;
      const LinhaAnexo& l = linhasDosAnexos()[linha];
      SCOPED_TRACE(QStringLiteral("%1 - %2, month %3").arg(l.anexo, l.demonstrativo).arg(mes).toStdString());
      qint64 linhas = 0;
      if (auto* anexoI = dynamic_cast<TdmAnexo_I*>(m.get())) {
        imprimeTudo(*anexoI);
        linhas = anexoI->qrReceita.rows.size() + anexoI->qrDespesa.rows.size();
        m = criaModuloAnexo(pedido);
      } else {
        linhas = m->leDados();
        m = criaModuloAnexo(pedido);
      }
      EXPECT_GT(linhas, 0);
      const QStringList paginas = imprimeTudo(*m);
      EXPECT_FALSE(paginas.isEmpty());
      EXPECT_TRUE(temValor(paginas)) << paginas.value(0).left(1500).toStdString();
      for (const LinhasComValor& c : linhasComValor()) {
        if (c.linha != linha || mes != 12) continue;
        for (const QString& texto : c.linhas) {
          const QString achada = linhaQueComeca(paginas, texto);
          EXPECT_TRUE(temValor({achada})) << texto.toStdString() << ": \"" << achada.toStdString() << '"';
        }
      }
      EXPECT_TRUE(person.texts().isEmpty()) << person.texts().join(u'\n').toStdString();
      person.clear();
    }
  }
}

// The net current revenue: the direct and indirect administration's rows have revenue in the
// months of both years, and what is left net of the deductions is positive.
TEST_F(DemoReports, TheNetCurrentRevenueReadsBothYearsAndIsPositive) {
  lc101::Tdm_RCL m;
  m.MesRef = QStringLiteral("04 - Abril");
  m.Exercicio = QString::number(kAno);
  const QStringList paginas = imprimeTudo(m);
  EXPECT_FALSE(paginas.isEmpty());
  const DataPacket& t = m.cdsImp;
  const auto campo = [&t](const char* nome) {
    for (qsizetype i = 0; i < t.fields.size(); ++i)
      if (t.fields[i].name == QLatin1String(nome)) return i;
    return qsizetype(-1);
  };
  const qsizetype id = campo("ID");
  ASSERT_GE(id, 0);
  const auto linha = [&](const char* codigo) -> const QList<Value>* {
    for (const QList<Value>& r : t.rows)
      if (r[id].asString() == QLatin1String(codigo)) return &r;
    return nullptr;
  };
  // Slot 0 is the reference month (April); slots 9 to 13 are months of the previous year.
  // The direct administration (00010), the autarchy, the foundation and the dependent
  // company (00030 to 00050, summed in 00020), their subtotal and the net revenue.
  for (const char* codigo : {"00010", "00020", "00030", "00040", "00050", "00060", "00300"}) {
    SCOPED_TRACE(codigo);
    const QList<Value>* r = linha(codigo);
    ASSERT_NE(r, nullptr);
    for (int faixa = 0; faixa <= 13; ++faixa) {
      const qsizetype c = campo(faixa == 0 ? "MES" : QStringLiteral("MES%1").arg(faixa).toLatin1().constData());
      ASSERT_GE(c, 0);
      const Decimal v = (*r)[c].asDecimal();
      EXPECT_FALSE(v.isZero()) << "slot " << faixa;
      if (std::string(codigo) == "00300") EXPECT_FALSE(v.isNegative()) << "slot " << faixa;
    }
  }
}

// The personnel expense: the payroll of all 24 months of its window, both years.
TEST_F(DemoReports, ThePersonnelExpenseHasTheTwentyFourMonthsOfPayroll) {
  lc101::Tdm_Anexo10 m;
  m.COMBOMES = QStringLiteral("05 - Maio");
  const QStringList paginas = imprimeTudo(m);
  EXPECT_TRUE(temValor(paginas));
  const DataPacket& t = m.cdsAnx10;
  qsizetype id = -1;
  for (qsizetype i = 0; i < t.fields.size(); ++i)
    if (t.fields[i].name == QLatin1String("ID")) id = i;
  ASSERT_GE(id, 0);
  bool achou = false;
  for (const QList<Value>& r : t.rows) {
    if (r[id].asString() != QLatin1String("00020")) continue;  // the active staff
    achou = true;
    for (int mes = 1; mes <= 24; ++mes) {
      qsizetype c = -1;
      for (qsizetype i = 0; i < t.fields.size(); ++i)
        if (t.fields[i].name == QStringLiteral("VALOR%1").arg(mes)) c = i;
      ASSERT_GE(c, 0);
      EXPECT_FALSE(r[c].asDecimal().isZero()) << "month " << mes;
    }
  }
  EXPECT_TRUE(achou);
}

}  // namespace
}  // namespace murav::reports

namespace murav::reports::regional {
namespace {

// The regional tables and the list of commitment events on the demo books, in March: each
// prints suppliers or events with amounts; every kind of commitment has events; table III
// prints the processes the demo keeps in the year's work file.
TEST_F(DemoReports, TheRegionalTablesAndTheListOfEventsPrintRows) {
  TdmTabela_I tabelaI;
  tabelaI.Tag = 3;
  const QStringList i = imprimeTudo(tabelaI);
  EXPECT_FALSE(linhaQueComeca(i, QStringLiteral("Razão Social")).isEmpty());
  EXPECT_GT(report::test::lines(i.value(0)).size(), 10);

  TdmTabela_II tabelaII;
  tabelaII.Tag = 3;
  EXPECT_TRUE(temValor(imprimeTudo(tabelaII)));

  for (TipoEmpenho tipo : {TipoEmpenho::Orcamentario, TipoEmpenho::ExtraOrcamentario, TipoEmpenho::RestosAPagar}) {
    SCOPED_TRACE(condicaoDoTipo(tipo).toStdString());
    TdmAnexoExtra lista;
    lista.Tag = 3;
    lista.tipo = tipo;
    lista.mesDoEscolhedor = QStringLiteral("03 - Março");
    const QStringList p = imprimeTudo(lista);
    EXPECT_TRUE(temValor(p));
    EXPECT_FALSE(linhaQueComeca(p, QStringLiteral("Total Pago:")).isEmpty());
  }

  ListaDeProcessos processos;
  processos.abre(arquivoDeProcessos());
  EXPECT_EQ(processos.linhas().rows.size(), 5);
  TdmTabela_III tabelaIII(processos);
  tabelaIII.Tag = 3;
  const QStringList iii = imprimeTudo(tabelaIII);
  EXPECT_FALSE(linhaQueComeca(iii, QStringLiteral("001/2024")).isEmpty());
  EXPECT_TRUE(temValor(iii));
}

}  // namespace
}  // namespace murav::reports::regional
