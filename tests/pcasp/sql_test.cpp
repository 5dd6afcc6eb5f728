#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "bases_de_teste.h"
#include "platform/value/errors.h"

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
      contabil().execute(
          QStringLiteral(
              "CREATE TABLE %1 (ID INTEGER, FONTE_STN VARCHAR(8), COMPFR_STN VARCHAR(8), TIPO_MSC VARCHAR(2), "
              "TIPO_DORV VARCHAR(2), CFPRO VARCHAR(21), CFPRO_ANT VARCHAR(21), FUNCAO VARCHAR(2), SUBFUNCAO "
              "VARCHAR(3), "
              "FONRO VARCHAR(8), FONCODIGO VARCHAR(4), FONGRUPO VARCHAR(3), VINGRUPO VARCHAR(3), VINCODIGO VARCHAR(3), "
              "EVGRUPO VARCHAR(3), EVCODIGO VARCHAR(3), BALCO VARCHAR(21), CONTA VARCHAR(12))")
              .arg(QLatin1String(t)));
    for (const char* sql : {
             "INSERT INTO VINGRUPO (VINGRUPO) VALUES ('001')",
             "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES ('001', '001', NULL)",
             "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, FILTROPADRAO) VALUES ('001', '019', 'covid19')",
         })
      contabil().execute(QString::fromLatin1(sql));
    // The current year's postings of one resource group each.
    const struct {
      int id;
      const char *grupo, *fonte, *complemento, *tipo, *funcional, *foncodigo, *vincodigo;
    } lancamentos[] = {
        {1, "education, own resources", "1.500", "1001", "EF", "12.361.0001.2001", "100", "001"},
        {2, "health, own resources", "1.500", "1002", "", "10.301.0002.2010", "100", "001"},
        {3, "FUNDEB teachers", "1.540", "1070", "EF", "12.361.0001.2002", "100", "001"},
        {4, "a COVID-19 link", "1.759", "0", "", "10.305.0002.2011", "100", "019"},
        {5, "free resources", "1.500", "0", "", "04.122.0003.2020", "001", "001"},
        {6, "education, linked", "1.550", "0", "EF", "12.361.0001.2003", "100", "001"},
    };
    for (const auto& l : lancamentos) {
      const QString funcional = QString::fromLatin1(l.funcional);
      contabil().execute(
          QStringLiteral("INSERT INTO LANC_ATUAL (ID, FONTE_STN, COMPFR_STN, TIPO_DORV, CFPRO, FUNCAO, SUBFUNCAO, "
                         "FONCODIGO, FONGRUPO, VINGRUPO, VINCODIGO, BALCO, CONTA) VALUES (%1, '%2', '%3', "
                         "NULLIF('%4', ''), '%5', '%6', '%7', '%8', '1', '001', '%9', '622130100', '%1')")
              .arg(l.id)
              .arg(QLatin1String(l.fonte), QLatin1String(l.complemento), QLatin1String(l.tipo), funcional,
                   funcional.left(2), funcional.mid(3, 3), QLatin1String(l.foncodigo), QLatin1String(l.vincodigo)));
    }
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
// prepares and runs. With the previous year's alias alone the texts keep the
// current year's account test ("A.BALCO" with a blank alias, a bare ".BALCO"): only the
// COVID-19 group, and from 2021 group 3 (linked education), which has no account test,
// can run so.
TEST_F(EngineSql, TheResourceFiltersRunInAQueryOverThePostings) {
  QStringList falhas;
  const auto tenta = [&](const QString& rotulo, const QString& filtro, bool deveRodar = true) {
    if (filtro.isEmpty()) return;
    const QString f =
        falha(QStringLiteral("SELECT A.ID FROM LANC_ATUAL A LEFT JOIN LANC_ANTERIOR B ON B.ID = A.ID WHERE ") + filtro);
    if (f.isEmpty() != deveRodar) falhas << rotulo + QStringLiteral(": ") + (f.isEmpty() ? QStringLiteral("runs") : f);
  };
  const QString A = QStringLiteral("A"), B = QStringLiteral("B");
  for (const char* uf : kUFs) {
    for (const char* ano : {"2019", "2020", "2021", "2022", "2024"}) {
      TPCASP m = motor(QString::fromLatin1(uf), QString::fromLatin1(ano));
      const QString r = QStringLiteral("%1 %2 ").arg(QLatin1String(uf), QLatin1String(ano));
      tenta(r + QStringLiteral("free"), m.FiltroRecursoLivre(A));
      for (int g = 0; g <= 2; ++g)
        tenta(r + QStringLiteral("covid/amendments %1").arg(g), m.FiltroGrupoRecursoCovidEmendas(A, g, nullptr));
      for (int g = 0; g <= 7; ++g)
        tenta(r + QStringLiteral("education/health %1").arg(g), m.FiltroGrupoRecursoEnsinoSaude(A, g, nullptr));
      for (int g = 0; g <= 15; ++g) {
        tenta(r + QStringLiteral("detailed A %1").arg(g), m.FiltroGrupoRecursoDetalhado(A, QString(), g, nullptr));
        tenta(r + QStringLiteral("detailed A B %1").arg(g), m.FiltroGrupoRecursoDetalhado(A, B, g, nullptr));
        const bool semConta = g == 10 || (g == 3 && QString::fromLatin1(ano).toInt() >= 2021);
        tenta(r + QStringLiteral("detailed B %1").arg(g), m.FiltroGrupoRecursoDetalhado(QString(), B, g, nullptr),
              semConta);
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
      {"fundamental education, own resources", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 2, nullptr); },
       "1"},
      {"FUNDEB teachers, fundamental", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 6, nullptr); }, "3"},
      {"health, own resources (detailed)", [&] { return m.FiltroGrupoRecursoDetalhado(A, QString(), 11, nullptr); },
       "2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.grupo);
    EXPECT_EQ(selecionados(contabil(), c.filtro()).toStdString(), c.ids);
  }
  GruposEscolhidos educacaoESaude({0, 5});
  EXPECT_EQ(selecionados(contabil(), m.FiltroGrupoRecursoEnsinoSaude(A, 8, &educacaoESaude)).toStdString(), "1 2");
}

// The own-resources education groups of 2020 and 2021 fix the first digit of source 111
// only: a posting of source 001 marked "ED" counts whatever its first digit, in those years
// as before them.
TEST_F(EngineSql, OwnResourcesForEducationIn2020And2021) {
  contabil().execute(QStringLiteral(
      "CREATE TABLE LANC_ED2020 (ID INTEGER, FONTE_STN VARCHAR(8), COMPFR_STN VARCHAR(8), TIPO_MSC VARCHAR(2), "
      "TIPO_DORV VARCHAR(2), CFPRO VARCHAR(21), FUNCAO VARCHAR(2), SUBFUNCAO VARCHAR(3), BALCO VARCHAR(21), "
      "CONTA VARCHAR(12))"));
  const struct {
    int id;
    const char *fonte, *tipoMsc;
  } lancamentos[] = {{1, "1.111", ""}, {2, "2.111", ""}, {3, "1.001", "ED"}, {4, "2.001", "ED"}, {5, "2.001", "SD"}};
  for (const auto& l : lancamentos)
    contabil().execute(QStringLiteral("INSERT INTO LANC_ED2020 (ID, FONTE_STN, TIPO_MSC, TIPO_DORV, CFPRO, FUNCAO, "
                                      "SUBFUNCAO, BALCO, CONTA) VALUES (%1, '%2', NULLIF('%3', ''), 'CR', "
                                      "'12.365.0001.2001', '12', '365', '622130100', '%1')")
                           .arg(l.id)
                           .arg(QLatin1String(l.fonte), QLatin1String(l.tipoMsc)));
  const auto ids = [](const QString& filtro) {
    QStringList r;
    for (const QList<Value>& linha :
         contabil().select(QStringLiteral("SELECT A.ID FROM LANC_ED2020 A WHERE ") + filtro + QStringLiteral(" ORDER BY A.ID")).rows)
      r << linha.first().asString();
    return r.join(u' ').toStdString();
  };
  const struct {
    const char *uf, *ano, *esperado;
  } casos[] = {{"SC", "2019", "1 2 3 4"}, {"SC", "2020", "1 3 4"}, {"GO", "2021", "1 3 4"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(testing::Message() << c.uf << " " << c.ano);
    // Group 0 (infant and basic levels, daycare) without last year's alias.
    EXPECT_EQ(ids(motor(QString::fromLatin1(c.uf), QString::fromLatin1(c.ano))
                      .FiltroGrupoRecursoDetalhado(QStringLiteral("A"), QString(), 0, nullptr)),
              c.esperado);
  }
}

// The information fields of the balance matrix, for every type, each year band and states
// of each revenue-code depth (and the special cases of PB, PA and MS), pasted into a
// balance query over the journal A and its chart rows X and B: it prepares and runs.
TEST_F(EngineSql, TheBalanceMatrixFieldsRunInTheBalanceQuery) {
  contabil().execute(
      QStringLiteral("INSERT INTO CONPLA_TCE (BALCO, D_C, IDENTIFICADOR_SUP_FINAN, CONTA_MATRIZ) VALUES ('621100000', "
                     "'C', 'F', '621100000')"));
  contabil().execute(
      QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, BALCO, DEBIT, CREDI, CODRE, CDFUNCAO, CDSUBFUNCAO, FONRO, "
                     "FONTE_STN, COMPFR_STN, CDCATEC, ANO_DOC) VALUES (900001, 1, '621100000', 0, 10, '17115111', '12', "
                     "'361', '15001001', '1.500', '1001', '339030070', '2024')"));
  contabil().execute(
      QStringLiteral("INSERT INTO RECTAB (CODRE, CODRENUMERO, VALIDO, CONTA_MATRIZ) VALUES ('1.7.1.1.51.1.1', "
                     "'1711511100', 'S', '171151110')"));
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
          const QString f =
              falha(QStringLiteral("SELECT A.UG, A.BALCO, ") + s.toString() +
                    QStringLiteral(" SUM(A.DEBIT) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE X ON X.BALCO = A.BALCO "
                                   "INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO ") +
                    campo("L").toString() + QStringLiteral(" GROUP BY A.UG, A.BALCO ") + campo("G").toString());
          if (!f.isEmpty())
            falhas << QStringLiteral("%1 %2 %3 type %4: ")
                              .arg(QLatin1String(uf), QLatin1String(ano), de2022 ? u"2022" : u"")
                              .arg(tipo) +
                          f;
        }
    }
  }
  EXPECT_EQ(falhas.join(u'\n').toStdString(), "");

  // The fields of the posting: the entity's power code, the function and subfunction, the
  // source and its complement from the source code, the expense nature; the revenue nature
  // of the posting's revenue code, through the rules' revenue table.
  TPCASP pb = motor(QStringLiteral("PB"), QStringLiteral("2024"));
  const auto campos = [&](const QVariant& s, const QVariant& l, const QVariant& g) {
    return testdb::rowsOf(contabil(), QStringLiteral("SELECT ") + s.toString() +
                                          QStringLiteral(" COUNT(*) FROM CONDIA_TCE A INNER JOIN CONPLA_TCE X ON "
                                                         "X.BALCO = A.BALCO INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO ") +
                                          l.toString() + QStringLiteral(" WHERE A.NLANC = 900001 GROUP BY A.UG ") +
                                          g.toString())
        .join(u' ')
        .toStdString();
  };
  const QString S = QStringLiteral("S"), L = QStringLiteral("L"), G = QStringLiteral("G");
  EXPECT_EQ(campos(pb.CamposInformacaoMSC2022(7, S), pb.CamposInformacaoMSC2022(7, L), pb.CamposInformacaoMSC2022(7, G)),
            "10131|12361|1500|1001|339030070|1");
  EXPECT_EQ(campos(pb.CamposInformacaoMSC(6, S), pb.CamposInformacaoMSC(6, L), pb.CamposInformacaoMSC(6, G)),
            "|1.500|1001|171151110|1");
  contabil().execute(QStringLiteral("DELETE FROM RECTAB WHERE CODRE = '1.7.1.1.51.1.1'"));
  contabil().execute(QStringLiteral("DELETE FROM CONDIA_TCE WHERE NLANC = 900001"));
  contabil().execute(QStringLiteral("DELETE FROM CONPLA_TCE WHERE BALCO = '621100000'"));
}

// ---- Lookups in the rules database ------------------------------------------------------

// A fresh pair of databases per test: these tests add rows of their own.
class EngineLookups : public ::testing::Test {
 protected:
  std::shared_ptr<Bases> bases = std::make_shared<Bases>();
  TPCASP motor(const char* uf, const char* ano) {
    return TPCASP(QString::fromLatin1(uf), QString::fromLatin1(ano), bases, -1);
  }
  db::Connection& regras() { return bases->regras.connection(); }
  db::Connection& contabil() { return bases->contabil.connection(); }
  // The rows of the rules' national list of 2024 a condition on TABCATEC.CATEC selects.
  QString catecs(const QString& filtro) {
    QStringList r;
    for (const QList<Value>& l :
         regras()
             .select(QStringLiteral("SELECT CATEC FROM TABCATEC WHERE UF = 'ZZ' AND ANO = '2024' AND ") + filtro +
                     QStringLiteral(" ORDER BY CATEC"))
             .rows)
      r << l.first().asString();
    return r.join(u' ');
  }
  // Court accounts the rules' conditions on BALCO select among.
  void plano(std::initializer_list<const char*> contas) {
    for (const char* balco : contas)
      contabil().execute(QStringLiteral("INSERT INTO CONPLA_TCE (BALCO) VALUES ('%1')").arg(QLatin1String(balco)));
  }
  // The court accounts of the chart a condition on BALCO selects.
  QString contas(const QString& filtro) {
    QStringList r;
    for (const QList<Value>& l :
         contabil()
             .select(QStringLiteral("SELECT BALCO FROM CONPLA_TCE WHERE ") + filtro + QStringLiteral(" ORDER BY BALCO"))
             .rows)
      r << l.first().asString();
    return r.join(u' ');
  }
};

// The rules of an expense classification: its accounts, and conditions that select the
// accounts of the commitment's legs in the court's chart.
TEST_F(EngineLookups, AnExpenseClassificationsRules) {
  plano({"622110000", "622110101", "622130100", "622130300", "631100000"});
  TPCASP pb = motor("PB", "2024");
  const struct {
    const char* catec;
    const char *debito, *credito, *debitadas, *creditadas;
  } casos[] = {
      {"3.3.90.30.07", "331110100", "213110100", "622110000", "622130100"},
      {"4.4.90.52.00", "123110100", "213110100", "622110000", "622130100"},
      {"3.3.90.30.00", "", "", "", ""},  // synthetic: the rules name no accounts
      {"3.3.90.77.00", "", "", "", ""},  // not in the list
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.catec);
    const DespesaResult r = pb.BuscaDespesa(QString::fromLatin1(c.catec));
    EXPECT_EQ(r.ContaDebito.toStdString(), c.debito);
    EXPECT_EQ(r.ContaCredito.toStdString(), c.credito);
    if (r.FiltroDebito.isEmpty()) {
      EXPECT_EQ(std::string(c.debitadas), "");
      continue;
    }
    EXPECT_EQ(contas(r.FiltroDebito).toStdString(), c.debitadas);
    EXPECT_EQ(contas(r.FiltroCredito).toStdString(), c.creditadas);
  }
  // A year the rules do not hold.
  EXPECT_EQ(motor("PB", "2031").BuscaDespesa(QStringLiteral("3.3.90.30.07")).ContaDebito, QString());
}

// The rules of a revenue code, the code cut to the length the state keeps: its accounts and
// the conditions on BALCO of its variation and accrual legs; a code the rules lack has none.
TEST_F(EngineLookups, ARevenueCodesRules) {
  plano({"411210100", "411310100", "452110100", "112110101"});
  TPCASP pb = motor("PB", "2024");
  const struct {
    const char* codre;
    const char *variacao, *competencia, *variadas, *competentes;
  } casos[] = {
      {"1.1.1.2.50.0.1.1.00", "411210100", "112110101", "411210100", "112110101"},
      {"1.7.1.1.51.1.1", "452110100", "", "452110100", ""},
      {"1.1.1.2.99.0.1", "", "", "", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codre);
    const ReceitaResult r = pb.BuscaReceita(QString::fromLatin1(c.codre));
    EXPECT_EQ(r.CONTA_BALCO_PATRIM_V.toStdString(), c.variacao);
    EXPECT_EQ(r.CONTA_BALCO_PATRIM_C.toStdString(), c.competencia);
    EXPECT_EQ(r.FILTRO_BALCO_PATRIM_V.isEmpty() ? std::string() : contas(r.FILTRO_BALCO_PATRIM_V).toStdString(),
              c.variadas);
    EXPECT_EQ(r.FILTRO_BALCO_PATRIM_C.isEmpty() ? std::string() : contas(r.FILTRO_BALCO_PATRIM_C).toStdString(),
              c.competentes);
  }
}

// The national classification list of the year: membership (analytic only, or any row),
// the list itself with its accented names, and the condition that picks the most specific
// level the list holds, run on the list.
TEST_F(EngineLookups, TheNationalClassificationList) {
  TPCASP m = motor("PB", "2024");
  const struct {
    const char* catec;
    bool analitica, qualquer;
  } casos[] = {
      {"3.3.90.30.07", true, true},   {"3.3.90.30.00", false, true},  // synthetic
      {"3.3.90.30.99", false, false}, {"4.6.90.71.00", true, true},  {"9.9.99.99.99", true, true},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(m.ExisteCatecNacional(QString::fromLatin1(c.catec), true), c.analitica) << c.catec;
    EXPECT_EQ(m.ExisteCatecNacional(QString::fromLatin1(c.catec), false), c.qualquer) << c.catec;
  }
  EXPECT_FALSE(motor("PB", "2031").ExisteCatecNacional(QStringLiteral("3.3.90.30.07"), false));

  const DataPacket lista = m.ListaCatecNacional();
  EXPECT_EQ(lista.rows.size(), 32);
  const qsizetype catec = lista.indexOf(u"CATEC"), descricao = lista.indexOf(u"DESCRICAO"),
                  tipo = lista.indexOf(u"TIPO");
  ASSERT_GE(catec, 0);
  ASSERT_GE(descricao, 0);
  ASSERT_GE(tipo, 0);
  bool achou = false;
  for (const QList<Value>& l : lista.rows)
    if (l[catec].asString() == u"3390300700") {
      achou = true;
      EXPECT_EQ(l[descricao].asString(), QStringLiteral("GÊNEROS DE ALIMENTAÇÃO"));
      EXPECT_EQ(l[tipo].asString(), QStringLiteral("A"));
    }
  EXPECT_TRUE(achou);
  EXPECT_TRUE(motor("PB", "2031").ListaCatecNacional().rows.isEmpty());

  const struct {
    const char *catec, *desdobro, *selecionadas;
  } filtros[] = {
      {"3.3.90.30.07", "", "3390300000 3390300100 3390300700 3390301600"},  // the element
      {"3.3.90.77.00", "",
       "3390000000 3390140000 3390300000 3390300100 3390300700 3390301600 3390360000 3390390000 "
       "3390390500 3390394300 3390394400 3390460000 3390480000 3390930000"},  // the modality
      {"3.2.90.21.00", "",
       "3000000000 3100000000 3190000000 3190040000 3190110000 3190110100 3190110300 3190130000 "
       "3191130000 3300000000 3350430000 3371700000 3390000000 3390140000 3390300000 3390300100 "
       "3390300700 3390301600 3390360000 3390390000 3390390500 3390394300 3390394400 3390460000 "
       "3390480000 3390930000"},  // the category
      {"5.1.00.00.00", "", ""},   // nothing: a condition that matches no row
  };
  for (const auto& f : filtros) {
    SCOPED_TRACE(f.catec);
    EXPECT_EQ(
        catecs(m.FiltroCatecNacional(QString::fromLatin1(f.catec), QString::fromLatin1(f.desdobro))).toStdString(),
        f.selecionadas);
  }
}

// The counterpart of a liability account in the previous year's opening-balance event: the
// credit leg of the debit leg's entry, whichever account code sorts first in the entry.
TEST_F(EngineLookups, TheCounterpartOfALiabilityAccount) {
  for (const char* sql : {
           "INSERT INTO GRUPO VALUES (10, '218810100', 'D', '8.13-22', '2023', 'PB')",
           "INSERT INTO GRUPO VALUES (10, '211110101', 'C', '8.13-22', '2023', 'PB')",
           "INSERT INTO GRUPO VALUES (11, '221110100', 'D', '8.13-22', '2023', 'PB')",
           "INSERT INTO GRUPO VALUES (11, '228110100', 'C', '8.13-22', '2023', 'PB')",
           "INSERT INTO GRUPO VALUES (12, '231110100', 'D', '8.13-22', '2023', 'PB')",
           "INSERT INTO GRUPO VALUES (13, '241110100', 'D', '8.13-22', '2022', 'PB')",
           "INSERT INTO GRUPO VALUES (13, '242110100', 'C', '8.13-22', '2022', 'PB')",
       })
    regras().execute(QString::fromLatin1(sql));
  TPCASP m = motor("PB", "2024");
  const struct {
    const char *conta, *contrapartida;
  } casos[] = {
      {"221110100", "228110100"},  // the credit leg sorts after the debit leg
      {"218810100", "211110101"},  // and before it
      {"211110101", ""},           // a credit leg
      {"231110100", ""},           // a debit leg alone in its entry
      {"241110100", ""},           // another year's event
      {"299999999", ""},           // not in the event
      {"2'1", ""},                 // a quote is a character of the account
  };
  for (const auto& c : casos)
    EXPECT_EQ(m.ContaContrapartida(QString::fromLatin1(c.conta)).toStdString(), c.contrapartida) << c.conta;
}

// Whether an entity moved: the year (an open journal on 1 January) and a month (any
// movement the month's statements find), for one entity or all.
TEST_F(EngineLookups, WhetherAnEntityMoved) {
  for (const char* sql : {
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, ABERTURA_DIARIO) VALUES (2, 'FUNDO', 4, 'N')",
           "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, DATA_INICIO) VALUES (3, 'CAMARA', 2, '01.03.2024')",
           "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.50.0.1', 'IPTU')",
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1.1.1.2.50.0.1', 'N')",
           "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (2, 2, '1.1.1.2.50.0.1', 'S')",
           "INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 1, 150, '10.03.2024')",
           "INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 2, 150, '10.04.2024')",
           "INSERT INTO RECALP (NLANC, FICHA, VALOR, DTLAN) VALUES (3, 1, -20, '10.05.2024')",
       })
    contabil().execute(QString::fromLatin1(sql));
  TPCASP m = motor("PB", "2024");
  const struct {
    int tipo;
    const char* empresa;
    bool moveu;
  } casos[] = {
      // The year: entity 2's journal is closed, entity 3 starts in March.
      {0, "1", true},
      {0, "2", false},
      {0, "3", false},
      {0, "", true},
      // March: entity 1's collection.
      {3, "1", true},
      {3, "", true},
      {3, "2", false},
      // April: only a collection of a ficha outside the budget; May: a negative amount.
      {4, "", false},
      {5, "1", false},
      {13, "", false},
  };
  for (const auto& c : casos)
    EXPECT_EQ(m.EntidadeComMovimento(c.tipo, QString::fromLatin1(c.empresa)), c.moveu) << c.tipo << " " << c.empresa;
  // A quote stays inside the literal: the database refuses the text as an entity number
  // rather than reading a condition of its own.
  EXPECT_THROW(m.EntidadeComMovimento(3, QStringLiteral("1' OR '1' = '1")), Error);
}

// An auxiliary file by its name in any letter case; none gives Null.
TEST_F(EngineLookups, AnAuxiliaryFileByName) {
  regras().execute(QStringLiteral("INSERT INTO ARQ_AUX VALUES (2, 'D''ÁGUA.TXT', 'conteúdo')"));
  TPCASP m = motor("PB", "2024");
  EXPECT_TRUE(m.DadosArquivoAuxiliar(QStringLiteral("leiaute_msc.txt"))
                  .asString()
                  .startsWith(QStringLiteral("Leiaute da matriz")));
  EXPECT_EQ(m.DadosArquivoAuxiliar(QStringLiteral("d'água.txt")).asString(), QStringLiteral("conteúdo"));
  EXPECT_TRUE(m.DadosArquivoAuxiliar(QStringLiteral("OUTRO.TXT")).isNull());
}

// The current-account texts of every state's chart, class and mode, over the journal
// joined to its chart row and to what the states' texts name (the resource link, the
// bank account and its detail, the supplier, the revenue code, the resource group, the
// budget unit; the join conditions are plausible keys, the test asks only that the texts
// prepare and run): a select text is a select list, a grouping text (a list, or one
// expression) a grouping. The journals of the states whose charts these are hold columns
// the PB product's journal lacks; they are added here, as text, to the test's copy.
TEST(EngineCurrentAccountTexts, RunOverTheJournalAndItsJoins) {
  auto bases = std::make_shared<Bases>();
  db::Connection& c = bases->contabil.connection();
  for (const char* coluna : {"AD_PERIODO",
                             "ATO_DATA",
                             "BALCOC",
                             "CHAPA_PAT",
                             "CODCONTRIBUICAO",
                             "CODDIVIDA_FUNDADA",
                             "CODIF",
                             "CONTRATO_ADIT",
                             "CONTRATO_ADIT_ANO",
                             "CONTRATO_TIPO",
                             "CONTRATO_XML",
                             "CONVENIO",
                             "CONVENIO_ADIT",
                             "CONVENIO_ADIT_ANO",
                             "CONVENIO_TIPO",
                             "DATA_XML",
                             "DECRETO",
                             "DECRETO_DATA",
                             "DECRETO_TIPOALT",
                             "DESALD",
                             "DIVIDA",
                             "DIVIDACONSOLIDADA",
                             "DOC_FIN",
                             "DOC_FIN_TIPO",
                             "DTREF",
                             "GRUPO",
                             "GRUPO_DES",
                             "GRUPO_PAT",
                             "LICIT",
                             "MES",
                             "NATCONTRAPARTIDA",
                             "NDOCA",
                             "NUMCONV",
                             "NUMEROATO",
                             "NUMLIC",
                             "OBRA_ANO",
                             "OBRA_NUMERO",
                             "ORDPGSEQ",
                             "ORGAOCONCESSOR",
                             "ORGAORECEBEDOR",
                             "PKEMP",
                             "PROCESSO",
                             "REGIMEDESPESA",
                             "TIPOATO",
                             "TIPO_ALTERACAO_LOA",
                             "TIPO_RECURSO",
                             "TPEM_NDOC",
                             "UE",
                             "UO"})
    c.execute(QStringLiteral("ALTER TABLE CONDIA_TCE ADD %1 VARCHAR(40)").arg(QLatin1String(coluna)));
  const QString from = QStringLiteral(
      " FROM CONDIA_TCE INNER JOIN CONPLA_TCE ON CONPLA_TCE.BALCO = CONDIA_TCE.BALCO "
      "LEFT JOIN VINCODIGO ON VINCODIGO.VINGRUPO = CONDIA_TCE.VINGRUPO AND VINCODIGO.VINCODIGO = CONDIA_TCE.VINCODIGO "
      "LEFT JOIN TABUNIDADE ON TABUNIDADE.CODLO = CONDIA_TCE.CODLO "
      "LEFT JOIN DESCON ON DESCON.CONTA = CONDIA_TCE.CONTA "
      "LEFT JOIN DESCON_DETALHE ON DESCON_DETALHE.CONTA = CONDIA_TCE.CONTA AND DESCON_DETALHE.FONRO = CONDIA_TCE.FONRO "
      "LEFT JOIN DESFOR ON DESFOR.INSMF = CONDIA_TCE.FORN_IDENT "
      "LEFT JOIN RECTAB ON RECTAB.CODRENUMERO = CONDIA_TCE.CODRE "
      "LEFT JOIN FONGRUPO ON FONGRUPO.FONGRUPO = CONDIA_TCE.FONGRUPO ");
  std::set<std::string> falhas;
  for (const char* uf : kUFs) {
    for (const char* ano : {"2013", "2015", "2016", "2017", "2018", "2019", "2020", "2021", "2022", "2024"}) {
      TPCASP m(QString::fromLatin1(uf), QString::fromLatin1(ano), bases, -1);
      for (int classe = 0; classe <= 90; ++classe) {
        for (const char* modo : {"S", "G", "TCES", "TCEG"}) {
          const QVariant v = m.CamposContaCorrente(classe, QString::fromLatin1(modo));
          // An empty text is an answer, but not a piece of SQL.
          if (!v.isValid() || v.toString().trimmed().isEmpty()) continue;
          const bool selecao = QByteArray(modo).endsWith('S');
          const QString sql =
              selecao ? QStringLiteral("SELECT FIRST 1 ") + v.toString() + from
                      : QStringLiteral("SELECT COUNT(*)") + from + QStringLiteral(" GROUP BY ") + v.toString();
          try {
            c.select(sql);
          } catch (const Error&) {
            falhas.insert(
                QStringLiteral("%1 %2 %3").arg(QLatin1String(uf)).arg(classe).arg(QLatin1String(modo)).toStdString());
          }
        }
      }
    }
  }
  const std::set<std::string> esperadas = {
      // PE's class 0 groups by an expression that ends in an alias ("... AS ISF").
      "PE 0 G",
      // AM's contracts, grants and expense fichas: tables of that state's product
      // (DF_CONTR, DF_CONC, and a table with FICHA_DES) the caller would join.
      "AM 13 S",
      "AM 13 G",
      "AM 19 S",
      "AM 19 G",
      "AM 22 S",
      "AM 22 G",
  };
  EXPECT_EQ(falhas, esperadas);
}

}  // namespace
