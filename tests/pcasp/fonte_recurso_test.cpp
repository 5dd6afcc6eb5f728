/*
 * Tests how TPCASP shapes revenue codes and resource sources: the input masks by state and year,
 * the detail length of a source, and the complement codes offered for a source. Each engine is
 * built over the fake data from data(), which holds one company row and, unless given, no state
 * rules rows, so only state, year and the rows passed in decide each result. Complements are
 * checked both through the free functions complementosFonte2022 and complementosFonte and through
 * the engine methods that fill a ListaDeEscolhas. Most tests walk a table of cases and stream the
 * case into each failure message.
 */
#include "fake_pcasp_data.h"
#include "pcasp/pcasp.h"

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

// The two blocks of ten complement codes, one starting with 1 and one with 2, that the expected
// lists append whole with QStringList's + operator.
const QStringList kCapitalizacao = q({"1111", "1121", "1122", "1123", "1124", "1125", "1131", "1132", "1141", "1151"});
const QStringList kReparticao = q({"2111", "2121", "2122", "2123", "2124", "2125", "2131", "2132", "2141", "2151"});

// A list that keeps what it was given, and how often.
struct ListaGravada : ListaDeEscolhas {
  // Both start as {"antes"} rather than empty, so a test can tell a list never filled from one
  // filled with empty lists.
  QStringList legendas{QStringLiteral("antes")}, codigos{QStringLiteral("antes")};
  // Counts calls to preenche; it stays 0 when the engine leaves the list alone.
  int vezes = 0;
  // Each call replaces the lists rather than appending, so after several fills only the last one
  // is visible.
  void preenche(const QStringList& l, const QStringList& c) override {
    legendas = l;
    codigos = c;
    ++vezes;
  }
};

}  // namespace

// Revenue masks differ by state within one year and by year within one state: GO gets a shorter
// mask in 2024 than RS, and a different grouping of digits in 2017. Every case ends in the same
// ";1;_" tail.
TEST(Mascaras, RevenueCodeByStructureAndDepthSourceByYear) {
  struct Caso {
    const char* uf;
    const char* ano;
    const char* mascara;
  };
  const Caso casos[] = {
      {"RS", "2024", "0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_"},  // new structure, 11 levels
      {"BA", "2024", "0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_"},       // 10
      {"AC", "2024", "0000\\.00\\.0\\.0\\.00\\.00;1;_"},            // 9
      {"GO", "2024", "0000\\.00\\.0\\.0\\.00;1;_"},                 // 8
      {"TO", "2018", "0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},  // old structure, 11
      {"RO", "2017", "0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},     // 10
      {"PR", "2017", "0000\\.00\\.00\\.00\\.00\\.00;1;_"},          // 9
      {"MT", "2017", "0000\\.00\\.00\\.00\\.00;1;_"},               // 8
      {"GO", "2017", "0000\\.00\\.00\\.00;1;_"},                    // 7
  };
  for (const Caso& c : casos) {
    // A fresh engine per case, so no mask carries over from the previous state or year.
    TPCASP e(QString::fromUtf8(c.uf), QString::fromUtf8(c.ano), data(), -1);
    EXPECT_EQ(e.MascaraCodigoReceita(), QString::fromUtf8(c.mascara)) << c.uf << " " << c.ano;
  }
  // For GO the source mask has the long form "9.999.9999" only for 2019 to 2021; both 2018 and
  // 2022 give the short "9.999".
  for (const auto& [ano, mascara] : {std::pair{"2018", "9.999;1;"}, std::pair{"2019", "9.999.9999;1;"},
                                     std::pair{"2021", "9.999.9999;1;"}, std::pair{"2022", "9.999;1;"}}) {
    TPCASP e(QStringLiteral("GO"), QString::fromUtf8(ano), data(), -1);
    EXPECT_EQ(e.MascaraFonteRecurso(), QString::fromUtf8(mascara)) << ano;
  }
}

// TamanhoDetalheFonte reads the state it is given, not the engine's own: a GO engine answers 6 for
// RS. "mt" in lower case still gives MT's 4, while SP and an unknown "XX" both fall to 2.
TEST(FonteRecurso, DetailLengthAndTheSourcesOf2022ByTheChartsState) {
  TPCASP go(QStringLiteral("GO"), QStringLiteral("2022"), data(), -1);
  EXPECT_EQ(go.TamanhoDetalheFonte(QStringLiteral("RS")), 6);
  EXPECT_EQ(go.TamanhoDetalheFonte(QStringLiteral("mt")), 4);
  EXPECT_EQ(go.TamanhoDetalheFonte(QStringLiteral("TO")), 8);
  EXPECT_EQ(go.TamanhoDetalheFonte(QStringLiteral("SP")), 2);
  EXPECT_EQ(go.TamanhoDetalheFonte(QStringLiteral("XX")), 2);
  // For GO the answer turns on the year alone: true in 2022 and false in 2021.
  EXPECT_TRUE(go.UtilizaFonteRecurso2022());
  EXPECT_FALSE(TPCASP(QStringLiteral("GO"), QStringLiteral("2021"), data(), -1).UtilizaFonteRecurso2022());
  // BA in 2024 with no rules rows is false; the next case gives BA a row whose plano field is "S",
  // and the answer becomes true.
  EXPECT_FALSE(TPCASP(QStringLiteral("BA"), QStringLiteral("2024"), data(), -1).UtilizaFonteRecurso2022());
  // A state that follows the standard chart counts as the standard's.
  EXPECT_TRUE(TPCASP(QStringLiteral("BA"), QStringLiteral("2024"), data({{"BA", "N", "N", "S", "2015"}}), -1)
                  .UtilizaFonteRecurso2022());
}

// Cases for complementosFonte2022(source, n, year). With n = 8, source 500 gains both ten-code
// blocks, while with n = 0 it keeps only 0, 1001 and 1002. Sources 800 and 801 get one block each
// even with n = 0. 3210 and 3220 appear for source 999 only in 2023, and 2021 yields an empty,
// unmarked result.
TEST(ComplementosFonte2022, ByTheSourcesKindCode) {
  struct Caso {
    const char* fonte;
    int n, ano;
    QStringList codigos;
    bool marcado;
  };
  const Caso casos[] = {
      {"1.500.0000", 8, 2023, q({"0", "1001", "1002"}) + kCapitalizacao + kReparticao, true},
      {"1.500.0000", 0, 2023, q({"0", "1001", "1002"}), true},
      {"1.501.0000", 8, 2023, q({"0"}) + kCapitalizacao + kReparticao, true},
      {"1.542.0000", 0, 2023, q({"0", "1070"}), true},
      {"1.800.0000", 0, 2023, q({"0"}) + kCapitalizacao, true},
      {"1.801.0000", 0, 2023, q({"0"}) + kReparticao, true},
      {"1.600.0000", 0, 2023, q({"0", "3110", "3120"}), true},        // 600 admits the Union's amendments only
      {"1.999.0000", 0, 2023, q({"0", "3110", "3120", "3210", "3220"}), true},
      {"1.999.0000", 0, 2022, q({"0", "3110", "3120"}), true},       // the states' amendments from 2023
      {"1.898.0000", 0, 2022, q({"0", "3110", "3120"}), true},
      {"1.576.0000", 0, 2023, q({"0", "3210", "3220"}), false},     // the states' amendments do not mark
      {"1.500.0000", 8, 2021, {}, false},
  };
  for (const Caso& c : casos) {
    const ComplementosDaFonte r = complementosFonte2022(QString::fromUtf8(c.fonte), c.n, c.ano);
    EXPECT_EQ(r.codigos, c.codigos) << c.fonte << " " << c.ano;
    EXPECT_EQ(r.marcado, c.marcado) << c.fonte << " " << c.ano;
    // Legends run parallel to codes, one per code, in every case.
    EXPECT_EQ(r.legendas.size(), r.codigos.size());
  }
  // A legend is the code, padded to four digits as "0000" for "0", then a dash and its text.
  const ComplementosDaFonte r = complementosFonte2022(QStringLiteral("1.999.0000"), 0, 2023);
  EXPECT_EQ(r.legendas.first(), QStringLiteral("0000-Não se Aplica"));
  EXPECT_EQ(r.legendas.last(), QStringLiteral("3220-Transf.Estados Emenda Parlam. bancada"));
}

// Cases for complementosFonte with the posting kind ("D" expense, "R" revenue, anything else), the
// function, the revenue code, n, year and state. Before 2022 the order differs ("0" comes last for
// 410 and 420) and source 970 gets nothing. From 2022 an expense's function picks 1001 for "12" or
// 1002 for "10". With n = 8 and another function, only the first two codes of each block are
// offered. Kind "X" gets just "0", unmarked.
TEST(ComplementosFonte, BeforeAndFrom2022ByKindOfPosting) {
  struct Caso {
    const char* fonte;
    const char* tipo;
    const char* s2;
    const char* s3;
    int n, ano;
    const char* estado;
    QStringList codigos;
    bool marcado;
  };
  const Caso casos[] = {
      // Before 2022, the old source structure.
      {"1.410.0000", "D", "", "", 0, 2021, "GO", q({"1111", "1121", "1123", "0"}), true},
      {"1.420.0000", "D", "", "", 0, 2021, "GO", q({"2111", "2121", "2123", "0"}), true},
      {"1.550.0000", "D", "", "", 0, 2021, "GO", q({"3110"}), true},
      {"1.940.0000", "D", "", "", 0, 2021, "GO", q({"0", "3110", "3120"}), true},
      {"1.970.0000", "D", "", "", 0, 2021, "GO", {}, false},
      {"1.200.0000", "D", "", "", 0, 2021, "GO", q({"0", "3110", "3120"}), true},
      {"1.970.0000", "D", "", "", 0, 2021, "RS", {}, false},
      {"1.297.0000", "D", "", "", 0, 2021, "RS", q({"0", "3110", "3120"}), true},
      // Expense from 2022: the function tells education from health.
      {"1.500.0000", "D", "12", "", 0, 2022, "GO", q({"0", "1001"}), true},
      {"1.500.0000", "D", "10", "", 0, 2022, "GO", q({"0", "1002"}), true},
      {"1.500.0000", "D", "04", "", 8, 2022, "GO", q({"0", "1111", "1121", "2111", "2121"}), true},
      {"1.543.0000", "D", "12", "", 0, 2022, "GO", q({"0", "1070"}), true},
      {"1.999.0000", "D", "04", "", 0, 2023, "GO", q({"0", "3110", "3120", "3210", "3220"}), true},
      // Revenue from 2022: the revenue code tells which.
      {"1.540.0000", "R", "", "1.7.5.1.50.0.0", 0, 2022, "GO", q({"0", "1070"}), true},
      {"1.543.0000", "R", "", "1.7.5.1.50.0.0", 0, 2022, "GO", q({"0"}), false},
      {"1.999.0000", "R", "", "1.7.1.1.50.0.0", 0, 2022, "GO", q({"0", "3110", "3120"}), true},
      {"1.999.0000", "R", "", "2.4.2.1.50.0.0", 0, 2023, "GO", q({"0", "3210", "3220"}), false},
      {"1.500.0000", "R", "", "1.1.1.2.50.0.0", 0, 2022, "GO", q({"0", "1001", "1002"}), true},
      {"1.500.0000", "R", "", "1.3.2.1.01.0.0", 0, 2022, "GO", q({"0", "1001", "1002"}), true},
      {"1.801.0000", "R", "", "1.2.1.5.01.0.0", 0, 2022, "GO", q({"0", "2111", "2121"}), true},
      {"1.500.0000", "X", "", "", 0, 2022, "GO", q({"0"}), false},
  };
  for (const Caso& c : casos) {
    // The empty function and revenue code arrive as empty QStrings, not null ones.
    const ComplementosDaFonte r = complementosFonte(QString::fromUtf8(c.fonte), QString::fromUtf8(c.tipo), QString::fromUtf8(c.s2),
                                                    QString::fromUtf8(c.s3), c.n, c.ano, QString::fromUtf8(c.estado));
    EXPECT_EQ(r.codigos, c.codigos) << c.fonte << " " << c.tipo << " " << c.s3 << " " << c.ano;
    EXPECT_EQ(r.marcado, c.marcado) << c.fonte << " " << c.tipo << " " << c.s3 << " " << c.ano;
  }
  // Pre-2022 legends use the same "code-text" form.
  EXPECT_EQ(complementosFonte(QStringLiteral("1.410.0000"), QStringLiteral("D"), {}, {}, 0, 2021, QStringLiteral("GO")).legendas.first(),
            QStringLiteral("1111-Plano Previdênciario - Poder Executivo"));
}

// The engine methods return false and never call preenche for an empty source. The text " . . ",
// holding only the mask's separators, counts as empty just as a null QString does.
TEST(ComplementosFonte, TheEngineFillsTheListButLeavesItAloneForAnEmptySource) {
  TPCASP e(QStringLiteral("GO"), QStringLiteral("2023"), data(), -1);
  ListaGravada lista;
  EXPECT_FALSE(e.ComplementosFonte2022(&lista, QStringLiteral(" . . "), 0));
  EXPECT_FALSE(e.ComplementosFonte(&lista, QString(), QStringLiteral("D"), {}, {}, 0));
  // vezes still 0 and the "antes" marker intact prove the list was not touched at all.
  EXPECT_EQ(lista.vezes, 0);
  EXPECT_EQ(lista.legendas, q({"antes"}));
  // A filled 2022 source reports true and hands the list the same three codes the free function
  // gives for 1.600.
  EXPECT_TRUE(e.ComplementosFonte2022(&lista, QStringLiteral("1.600.0000"), 0));
  EXPECT_EQ(lista.codigos, q({"0", "3110", "3120"}));
  EXPECT_EQ(lista.legendas.at(1), QStringLiteral("3110-Transf.União Emenda Parlam. individual"));
  // A null list is accepted, and the result is still reported.
  EXPECT_TRUE(e.ComplementosFonte(nullptr, QStringLiteral("1.600.0000"), QStringLiteral("D"), {}, {}, 0));
  // Before 2022 the list is emptied.
  TPCASP antigo(QStringLiteral("GO"), QStringLiteral("2021"), data(), -1);
  // Unlike an empty source, a pre-2022 engine does call preenche, with empty lists, while still
  // returning false.
  EXPECT_FALSE(antigo.ComplementosFonte2022(&lista, QStringLiteral("1.600.0000"), 0));
  EXPECT_TRUE(lista.legendas.isEmpty() && lista.codigos.isEmpty());
}
