#include "bases_de_teste.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

#include <functional>

using namespace murav;
using namespace murav::pcasp;
using murav::pcasp::teste::Bases;

namespace {

const char* const kUFs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                            "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

class EngineSql : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bases_ = std::make_shared<Bases>();
    // The postings a report of resource groups reads: the current year's (A) and the
    // previous year's (B), with the columns the filters name.
    for (const char* t : {"LANC_ATUAL", "LANC_ANTERIOR"})
      contabil().execute(QStringLiteral(
          "CREATE TABLE %1 (ID INTEGER, FONTE_STN VARCHAR(8), COMPFR_STN VARCHAR(8), TIPO_MSC VARCHAR(2), "
          "TIPO_DORV VARCHAR(2), CFPRO VARCHAR(21), CFPRO_ANT VARCHAR(21), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), "
          "FONRO VARCHAR(8), FONCODIGO VARCHAR(4), FONGRUPO VARCHAR(3), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3), "
          "EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(3), BALCO VARCHAR(21), CONTA VARCHAR(12))")
                             .arg(QLatin1String(t)));
    for (const char* sql : {
             "INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')",
             "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES ('001', '001', NULL)",
             "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES ('001', '019', 'covid19')",
             // id 1 education (own resources), 2 health (own resources), 3 FUNDEB teachers,
             // 4 a COVID-19 link, 5 free resources, 6 education linked to its purpose.
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(1, '1.500', '1001', 'EF', '12.361.0001.2001', '12', '361', '100', '1', '001', '001', '622130100', '1')",
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(2, '1.500', '1002', NULL, '10.301.0002.2010', '10', '301', '100', '1', '001', '001', '622130100', '2')",
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(3, '1.540', '1070', 'EF', '12.361.0001.2002', '12', '361', '100', '1', '001', '001', '622130100', '3')",
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(4, '1.759', '0', NULL, '10.305.0002.2011', '10', '305', '100', '1', '001', '019', '622130100', '4')",
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(5, '1.500', '0', NULL, '04.122.0003.2020', '04', '122', '001', '1', '001', '001', '622130100', '5')",
             "INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, FONCODIGO, "
             "FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES "
             "(6, '1.550', '0', 'EF', '12.361.0001.2003', '12', '361', '100', '1', '001', '001', '622130100', '6')",
         })
      contabil().execute(QString::fromLatin1(sql));
  }
  static void TearDownTestSuite() { bases_.reset(); }
  static TPCASP motor(const QString& uf, const QString& ano) { return TPCASP(uf, ano, bases_, -1); }
  static db::Connection& contabil() { return bases_->contabil.connection(); }
  // Empty when the statement prepares and runs, else the database's message.
  static QString falha(const QString& sql) {
    try {
      contabil().select(sql);
      return {};
    } catch (const Error& e) {
      return e.message().simplified();
    }
  }
  static std::shared_ptr<Bases> bases_;
};
std::shared_ptr<Bases> EngineSql::bases_;


// The ids of the fixture's postings a condition on A (and B, the previous year's) selects.
QString selecionados(db::Connection& c, const QString& filtro) {
  QStringList ids;
  for (const QList<Value>& r :
       c.select(QStringLiteral("SELECT A.ID FROM LANC_ATUAL A LEFT JOIN LANC_ANTERIOR B ON B.ID = A.ID WHERE ") +
                filtro + QStringLiteral(" ORDER BY A.ID"))
           .rows)
    ids << r.first().asString();
  return ids.join(u' ');
}

// Every condition of the resource groups, for every state and a year of each band, pasted
// into a query over the current year's postings A joined to the previous year's B: it
// prepares and runs. With the previous year's alias alone the Part's texts keep the
// current year's account test ("A.BALCO" with a blank alias, a bare ".BALCO"): only the
// COVID-19 group, and from 2021 group 3 (linked education), which has no account test,
// can run so.
TEST_F(EngineSql, TheResourceFiltersRunInAQueryOverThePostings) {
  QStringList falhas;
  const auto tenta = [&](const QString& rotulo, const QString& filtro, bool deveRodar = true) {
    if (filtro.isEmpty()) return;
    const QString f = falha(QStringLiteral("SELECT A.ID FROM LANC_ATUAL A LEFT JOIN LANC_ANTERIOR B ON B.ID = A.ID WHERE ") + filtro);
    if (f.isEmpty() != deveRodar) falhas << rotulo + QStringLiteral(": ") + (f.isEmpty() ? QStringLiteral("runs") : f);
  };
  const QString A = QStringLiteral("A"), B = QStringLiteral("B");
  for (const char* uf : kUFs) {
    for (const char* ano : {"2019", "2020", "2021", "2022", "2024"}) {
      TPCASP m = motor(QString::fromLatin1(uf), QString::fromLatin1(ano));
      const QString r = QStringLiteral("%1 %2 ").arg(QLatin1String(uf), QLatin1String(ano));
      tenta(r + QStringLiteral("free"), m.FiltroRecursoLivre(A));
      for (int g = 0; g <= 2; ++g) tenta(r + QStringLiteral("covid/amendments %1").arg(g), m.FiltroGrupoRecursoCovidEmendas(A, g, nullptr));
      for (int g = 0; g <= 7; ++g) tenta(r + QStringLiteral("education/health %1").arg(g), m.FiltroGrupoRecursoEnsinoSaude(A, g, nullptr));
      for (int g = 0; g <= 15; ++g) {
        tenta(r + QStringLiteral("detailed A %1").arg(g), m.FiltroGrupoRecursoDetalhado(A, QString(), g, nullptr));
        tenta(r + QStringLiteral("detailed A B %1").arg(g), m.FiltroGrupoRecursoDetalhado(A, B, g, nullptr));
        const bool semConta = g == 10 || (g == 3 && QString::fromLatin1(ano).toInt() >= 2021);
        tenta(r + QStringLiteral("detailed B %1").arg(g), m.FiltroGrupoRecursoDetalhado(QString(), B, g, nullptr), semConta);
      }
      // The ticked groups together.
      GruposEscolhidos todos({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
      tenta(r + QStringLiteral("detailed ticked"), m.FiltroGrupoRecursoDetalhado(A, B, 16, &todos));
    }
  }
  EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
}

// The conditions select the postings of their groups (PB, 2024).
TEST_F(EngineSql, TheResourceFiltersSelectTheirGroupsPostings) {
  TPCASP m = motor(QStringLiteral("PB"), QStringLiteral("2024"));
  const QString A = QStringLiteral("A");
  const struct {
    const char* grupo;
    std::function<QString()> filtro;
    const char* ids;
  } casos[] = {
      {"free resources", [&] { return m.FiltroRecursoLivre(A); }, "5"},
      {"education, own resources", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 0, nullptr); }, "1"},
      {"education, linked", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 1, nullptr); }, "6"},
      {"FUNDEB teachers", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 2, nullptr); }, "3"},
      {"COVID-19 (the link's mark in any case)", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 4, nullptr); }, "4"},
      {"health, own resources", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 5, nullptr); }, "2"},
      {"not linked", [&] { return m.FiltroGrupoRecursoEnsinoSaude(A, 7, nullptr); }, "5"},
      {"COVID-19", [&] { return m.FiltroGrupoRecursoCovidEmendas(A, 0, nullptr); }, "4"},
      {"fundamental education, own resources", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 2, nullptr); }, "1"},
      {"FUNDEB teachers, fundamental", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 6, nullptr); }, "3"},
      {"health, own resources (detailed)", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 11, nullptr); }, "2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    EXPECT_EQ(selecionados(contabil(), c.filtro()).toStdString(), c.ids);
  }
  GruposEscolhidos educacaoESaude({0, 5});
  EXPECT_EQ(selecionados(contabil(), m.FiltroGrupoRecursoEnsinoSaude(A, 8, &educacaoESaude)).toStdString(), "1 2");
}

// The information fields of the balance matrix, for every type, each year band and states
// of each revenue-code depth (and the special cases of PB, PA and MS), pasted into a
// balance query over the journal A and its chart rows X and B: it prepares and runs.
TEST_F(EngineSql, TheBalanceMatrixFieldsRunInTheBalanceQuery) {
  contabil().execute(QStringLiteral(
      "INSERT INTO CONPLA_TCE (BALCO, D_C, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('621100000', 'C', 'F', '621100000')"));
  contabil().execute(QStringLiteral(
      "INSERT INTO CONDIA_TCE (NLANC, UG, BALCO, DEBIT, CREDI, CODRE, CDFUNCAO, CDSUBFUNCAO, FONRO, COMPFR_STN, ANO_DOC) "
      "VALUES (900001, 1, '621100000', 0, 10, '17115111', '12', '361', '15001001', '1001', '2024')"));
  QStringList falhas;
  for (const char* uf : {"PB", "SP", "RN", "PA", "BA", "MS", "RS", "AC", "CE", "TO"}) {
    for (const char* ano : {"2017", "2018", "2019", "2020", "2021", "2022", "2024"}) {
      TPCASP m = motor(QString::fromLatin1(uf), QString::fromLatin1(ano));
      for (const bool de2022 : {false, true})
        for (int tipo = 0; tipo <= 9; ++tipo) {
          const auto campo = [&](const char* modo) {
            return de2022 ? m.CamposInformacaoMSC2022(tipo, QString::fromLatin1(modo))
                          : m.CamposInformacaoMSC(tipo, QString::fromLatin1(modo));
          };
          const QVariant s = campo("S");
          if (!s.isValid()) continue;
          const QString f = falha(QStringLiteral("SELECT A.UG, A.BALCO, ") + s.toString() +
                                  QStringLiteral(" SUM(A.DEBIT) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE X ON X.BALCO = A.BALCO "
                                                 "INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO ") +
                                  campo("L").toString() + QStringLiteral(" GROUP BY A.UG, A.BALCO ") + campo("G").toString());
          if (!f.isEmpty())
            falhas << QStringLiteral("%1 %2 %3 type %4: ").arg(QLatin1String(uf), QLatin1String(ano), de2022 ? u"2022" : u"").arg(tipo) + f;
        }
    }
  }
  EXPECT_EQ(falhas.join(u'\n').toStdString(), "");
  contabil().execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE NLANC = 900001"));
  contabil().execute(QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '621100000'"));
}

}  // namespace
