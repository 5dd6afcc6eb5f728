/*
 * Tests the SQL filter text that TPCASP builds for free resources, for the education and health
 * groups, for COVID and amendment sources, and for the detailed groups. The detailed groups join a
 * this-year alias with a last-year alias. ListaMarcavel stands in for a checkable list: the engine
 * fills its legends and reads back the positions the test has ticked. nucleo reduces a filter to
 * its core by collapsing blanks and stripping enclosing parentheses, so whole filters can be
 * compared no matter how they are framed. Engines come from motor(uf, year), whose data has no
 * rules rows.
 */
#include "fake_pcasp_data.h"
#include "pcasp/pcasp.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

// A checkable list: what it was filled with, and the positions ticked.
struct ListaMarcavel : ListaDeGrupos {
  // Legends as last handed over by the engine.
  QStringList legendas;
  // Positions the test ticks, returned to the engine as the user's choice.
  QList<int> ticados;
  void preenche(const QStringList& l) override { legendas = l; }
  QList<int> marcados() const override { return ticados; }
};

// The condition without the blanks and parentheses that only frame it.
QString nucleo(QString s) {
  // Collapses runs of whitespace to one blank and trims the ends, so spacing differences never
  // fail a comparison.
  s = s.simplified();
  // Loops so nested framing goes too: "((x))" becomes "x".
  while (s.startsWith(u'(') && s.endsWith(u')')) {
    // Strip a pair only when it encloses the whole text.
    int nivel = 0;
    bool inteiro = true;
    // Tracks the depth up to, but not including, the last character. If it drops to 0 before then,
    // the first '(' closes early and the pair does not enclose the whole text. For "(a) OR (b)"
    // the depth hits 0 after "(a)", so nothing is stripped. For "(a)" it stays at 1 and the text
    // becomes "a".
    for (qsizetype i = 0; i < s.size() - 1; ++i) {
      nivel += s[i] == u'(' ? 1 : s[i] == u')' ? -1 : 0;
      if (nivel == 0) inteiro = false;
    }
    if (!inteiro) break;
    // Drops the outer pair and tidies the blanks that were inside it.
    s = s.mid(1, s.size() - 2).simplified();
  }
  return s;
}

}  // namespace

// Each state has its own free-resource column: BA tests FONCODIGO, RR FONGRUPO and MG VINGRUPO. PR
// gets no filter at all, and GO joins several terms.
TEST(FiltroRecursoLivre, ByTheEntitysState) {
  EXPECT_EQ(motor("PR", "2024").FiltroRecursoLivre(QStringLiteral("A")), QString());
  EXPECT_EQ(motor("BA", "2024").FiltroRecursoLivre(QStringLiteral("D")), QStringLiteral(" ( CAST(D.FONCODIGO AS INTEGER) IN (0,01) ) "));
  EXPECT_EQ(motor("RR", "2024").FiltroRecursoLivre(QStringLiteral("D")), QStringLiteral(" ( CAST(D.FONGRUPO AS INTEGER) IN (1,901) ) "));
  EXPECT_EQ(motor("MG", "2024").FiltroRecursoLivre(QStringLiteral("D")), QStringLiteral(" ( CAST(D.VINGRUPO AS INTEGER) IN (000,001) ) "));
  // The alias is put before every column name, so "D" gives "D.FONCODIGO".
  const QString go = motor("GO", "2024").FiltroRecursoLivre(QStringLiteral("D"));
  EXPECT_TRUE(go.contains(QStringLiteral("CAST(D.FONCODIGO AS INTEGER) IN (0,5,16,17,89)")));
  EXPECT_TRUE(go.contains(QStringLiteral("CAST(D.FONCODIGO AS INTEGER) IN (90,91,92,93) AND D.VINGRUPO IN ('024','028','032')")));
  // Only a table alias can stand before the columns.
  EXPECT_THROW(motor("BA", "2024").FiltroRecursoLivre(QStringLiteral("D) OR 1=1 --")), Error);
}

// Asked for group 9 with a list, the method returns no filter but fills the list with eight
// legends. Group 8 with a list joins the filters of the ticked positions.
TEST(FiltroGrupoRecurso, ListsTheGroupsThenJoinsTheTickedOnes) {
  TPCASP rs = motor("RS", "2021");
  ListaMarcavel lista;
  EXPECT_EQ(rs.FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 9, &lista), QString());
  ASSERT_EQ(lista.legendas.size(), 8);
  EXPECT_EQ(lista.legendas.at(3), QStringLiteral("Fundeb Outros"));
  // Ticking 3 and 4 gives group 3's own filter OR RS's FONRO term. The whole is wrapped in one
  // pair of parentheses, which nucleo strips before the comparison.
  lista.ticados = {3, 4};
  const QString grupo3 = rs.FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 3, nullptr);
  const QString juntos = rs.FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 8, &lista);
  EXPECT_TRUE(juntos.startsWith(u'(') && juntos.endsWith(u')'));
  EXPECT_EQ(nucleo(juntos), QStringLiteral("(%1) OR (A.FONRO in (3140,3150,3160))").arg(nucleo(grupo3)));
  EXPECT_TRUE(grupo3.contains(QStringLiteral("A.FONTE_STN LIKE '_.129.0040%'")));  // 2021 adds 119 and 129.0040
  // With nothing ticked, or no list at all, group 8 gives an empty text, never a bare pair of
  // parentheses.
  lista.ticados = {};
  EXPECT_EQ(rs.FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 8, &lista), QString());  // not "()"
  EXPECT_EQ(rs.FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 8, nullptr), QString());

  // The detailed list holds 16 legends, and number 16 itself has no description.
  ListaMarcavel detalhada;
  rs.FiltroGrupoRecursoDetalhado(QStringLiteral("A"), QStringLiteral("B"), 17, &detalhada);
  EXPECT_EQ(detalhada.legendas.size(), 16);
  EXPECT_EQ(detalhada.legendas.at(6), QStringLiteral("Fundeb Prof .Educação Básica - Fundamental"));
  EXPECT_EQ(DescricaoFonteRecurso(16), QString());
  // Numbers read from elsewhere: those without a group are left out.
  GruposEscolhidos escolhidos({14, 16, 15});
  // 16 is dropped and 14 and 15 remain: 14 tests complement 3110 and 15 tests 3120. The empty
  // second alias means no last-year part is added.
  EXPECT_EQ(nucleo(rs.FiltroGrupoRecursoDetalhado(QStringLiteral("A"), QString(), 16, &escolhidos)),
            QStringLiteral("(A.FUNCAO IS NOT NULL and A.compfr_stn = '3110') OR (A.FUNCAO IS NOT NULL and A.compfr_stn = '3120')"));
}

// MT's own sources appear as a FONRO list when there is an alias. Without one, an exists subquery
// is used instead.
TEST(FiltroGrupoRecurso, CovidAndAmendments) {
  // MT's own COVID-19 sources only where there is an alias to put before them.
  EXPECT_EQ(nucleo(motor("MT", "2021").FiltroGrupoRecursoCovidEmendas(QStringLiteral("A"), 0, nullptr)),
            QStringLiteral("A.FONRO IN (72000,73000,74000,75000,76000,77000,80000)"));
  EXPECT_TRUE(motor("MT", "2021").FiltroGrupoRecursoCovidEmendas(QString(), 0, nullptr).contains(QStringLiteral("exists (select z.vingrupo")));
  // SP in 2022 adds the vingrupo 312 term and the sources 602 and 603 to the filter.
  const QString sp2022 = motor("SP", "2022").FiltroGrupoRecursoCovidEmendas(QStringLiteral("A"), 0, nullptr);
  EXPECT_TRUE(sp2022.contains(QStringLiteral("OR (A.vingrupo = '312')")));
  EXPECT_TRUE(sp2022.contains(QStringLiteral("OR A.FONTE_STN LIKE '_.602%' OR A.FONTE_STN LIKE '_.603%'")));
  // For GO in 2022, group 2 is the 3120 complement alone, while groups 3 and 7 give no filter.
  EXPECT_EQ(nucleo(motor("GO", "2022").FiltroGrupoRecursoCovidEmendas(QStringLiteral("A"), 2, nullptr)),
            QStringLiteral("A.compfr_stn = '3120'"));
  EXPECT_EQ(motor("GO", "2022").FiltroGrupoRecursoCovidEmendas(QStringLiteral("A"), 3, nullptr), QString());
  EXPECT_EQ(motor("GO", "2022").FiltroGrupoRecursoCovidEmendas(QStringLiteral("A"), 7, nullptr), QString());
}

// For GO, the same group number gives a different filter in each band of years. Group 5 tests
// sources '_.211%' in 2019 but '1.211%' from 2020. Group 6 uses source 560 in 2021 and source
// 2.500 with complement 1002 in 2022.
TEST(FiltroGrupoRecurso, EducationAndHealthByBandOfYears) {
  struct Caso {
    const char* ano;
    int grupo;
    const char* tem;
  };
  const Caso casos[] = {
      {"2019", 0, "(A.FONTE_STN LIKE '_.111%') OR (A.FONTE_STN LIKE '_.001%' AND A.TIPO_MSC = 'ED')"},
      {"2022", 0, "A.FONTE_STN LIKE '_.500%' AND A.COMPFR_STN = '1001'"},
      {"2020", 2, "A.FONTE_STN LIKE '_.117.0060%')"},
      {"2022", 3, "A.FONTE_STN LIKE '_.54%' AND COALESCE(A.COMPFR_STN,0) <> 1070"},
      {"2019", 5, "(A.fonte_stn like '_.211%')"},
      {"2020", 5, "(A.fonte_stn like '1.211%')"},
      {"2021", 6, "A.fonte_stn like '_.560%'"},
      {"2022", 6, "(A.fonte_stn like '2.500%' and coalesce(A.COMPFR_STN, '0') = '1002')"},
      {"2021", 7, "A.CONTA IS NOT NULL and (A.fonte_stn like '_.001%' OR A.fonte_stn like '_.090%' OR A.fonte_stn like '_.910%') and coalesce(A.tipo_msc, 'N') = 'N'"},
      {"2022", 7, "coalesce(A.compfr_stn, '0') = '0'"},
  };
  // Only a fragment is checked, so other terms may change without failing the case.
  for (const Caso& c : casos)
    EXPECT_TRUE(motor("GO", c.ano).FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), c.grupo, nullptr).contains(QString::fromUtf8(c.tem)))
        << c.ano << " group " << c.grupo;
  // 2019's group 6 has no 560 term; it first appears in 2021.
  EXPECT_FALSE(motor("GO", "2019").FiltroGrupoRecursoEnsinoSaude(QStringLiteral("A"), 6, nullptr).contains(QStringLiteral("_.560%")));
}

TEST(FiltroGrupoRecurso, TheDetailedFilterReadsLastYearsPostingsByTheirProgramme) {
  TPCASP e = motor("GO", "2021");
  // This year's part, then last year's on the unpaid commitments of the previous year.
  const QString g14 = e.FiltroGrupoRecursoDetalhado(QStringLiteral("D"), QStringLiteral("E"), 14, nullptr);
  // The last-year part applies only to postings whose BALCO starts with 3211, and it tests the
  // complement on the second alias E.
  EXPECT_EQ(nucleo(g14), QStringLiteral("(D.FUNCAO IS NOT NULL and D.compfr_stn = '3110') OR ((D.BALCO LIKE '3211%') AND (E.compfr_stn = '3110'))"));
  const QString g11 = e.FiltroGrupoRecursoDetalhado(QStringLiteral("D"), QStringLiteral("E"), 11, nullptr);
  // Group 11 (health) filters function '10' on this year's postings and the programme code prefix
  // '10' on last year's.
  EXPECT_TRUE(g11.contains(QStringLiteral("D.FUNCAO = '10' and")));
  EXPECT_TRUE(g11.contains(QStringLiteral("E.CFPRO_ANT LIKE '10%' and (E.fonte_stn like '1.211%'")));
  // Group 3 from 2021 on last year's postings has no account test; function and
  // subfunction come from the programme code.
  const QString g3 = e.FiltroGrupoRecursoDetalhado(QString(), QStringLiteral("E"), 3, nullptr);
  // With no first alias the account test drops out, so no BALCO term appears.
  EXPECT_FALSE(g3.contains(QStringLiteral("BALCO")));
  EXPECT_TRUE(g3.contains(QStringLiteral("E.CFPRO_ANT LIKE '12%' AND SUBSTRING(E.CFPRO_ANT FROM 4 FOR 3) IN ('362','363','364')")));
  // Last year's postings know no source 560.
  EXPECT_TRUE(e.FiltroGrupoRecursoDetalhado(QStringLiteral("D"), QString(), 12, nullptr).contains(QStringLiteral("_.560%")));
  // Only the last-year part loses the 560 source; the this-year part keeps it.
  EXPECT_FALSE(e.FiltroGrupoRecursoDetalhado(QString(), QStringLiteral("E"), 12, nullptr).contains(QStringLiteral("_.560%")));
  // The own-resources source is one term: a posting of source 001 outside the programmes
  // does not count.
  const QString g0 = motor("GO", "2020").FiltroGrupoRecursoDetalhado(QStringLiteral("D"), QString(), 0, nullptr);
  // Source 111 and the ED-typed source 001 sit inside one bracketed OR, so the 'CR' test applies
  // to both.
  EXPECT_TRUE(g0.contains(QStringLiteral("AND (D.TIPO_DORV IN ('CR')) AND ((D.FONTE_STN LIKE '1.111%') OR (D.FONTE_STN LIKE '_.001%' AND D.TIPO_MSC = 'ED'))")))
      << g0.toStdString();
  // In 2022 group 2 reads last year's programmes 12.361 and 12.366, and only EF-typed postings of
  // source 500 with complement 1001.
  const QString g2 = motor("GO", "2022").FiltroGrupoRecursoDetalhado(QStringLiteral("D"), QStringLiteral("E"), 2, nullptr);
  EXPECT_TRUE(g2.contains(QStringLiteral("((D.BALCO LIKE '3211%') AND (E.CFPRO_ANT LIKE '12.361%' OR E.CFPRO_ANT LIKE '12.366%')) OR")));
  EXPECT_TRUE(g2.contains(QStringLiteral("and E.TIPO_DORV = 'EF')) AND (E.FONTE_STN LIKE '_.500%' AND COALESCE(E.COMPFR_STN,0) = 1001)")));
}

// Detailed COVID filter (group 10, 2024) by state and by which aliases are given. MT with only D
// lists FONRO 72000 to 76000. With only E it lists 77000 and 80000 and checks the fonro table.
// With both it takes coalesce(E.FONRO, D.FONRO). Each case also names a text that must be absent.
TEST(FiltroGrupoRecurso, DetailedCovidByStateAndAliases) {
  struct Caso {
    const char* uf;
    const char* a;
    const char* b;
    const char* tem;
    const char* naoTem;
  };
  const Caso casos[] = {
      {"MT", "D", "", "(D.FONRO IN (72000,73000,74000,75000,76000))", "evcodigo"},
      {"MT", "", "E", "(E.FONRO IN (77000,80000) and exists (select first 1 xf.fonro from fonro xf where xf.fonro = E.FONRO", "D."},
      {"MT", "D", "E", "coalesce(E.FONRO,D.FONRO) IN (77000,80000)", "evcodigo"},
      {"RS", "D", "E", "(coalesce(E.FONRO,D.FONRO) IN (3140,3150,3160)) or (exists (select z.evgrupo from evcodigo z", "BALCO"},
      {"RS", "", "E", "(E.FONRO IN (3140,3150,3160) )", "evcodigo"},
      {"SP", "", "E", "OR (E.vingrupo = '312') OR (exists (select z.evgrupo", "D."},
      {"GO", "D", "E", "z.vincodigo = E.vincodigo", "BALCO"},
  };
  for (const Caso& c : casos) {
    // All cases ask for group 10, so only state and aliases vary; failures print the whole filter.
    const QString t = motor(c.uf, "2024").FiltroGrupoRecursoDetalhado(QString::fromUtf8(c.a), QString::fromUtf8(c.b), 10, nullptr);
    EXPECT_TRUE(t.contains(QString::fromUtf8(c.tem))) << c.uf << " " << c.a << "/" << c.b << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QString::fromUtf8(c.naoTem))) << c.uf << " " << c.a << "/" << c.b << "\n" << t.toStdString();
  }
}
