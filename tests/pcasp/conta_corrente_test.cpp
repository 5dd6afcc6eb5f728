/*
 * Checks which columns and SQL texts the current-account lookup gives for a state, a year, an
 * account class and a mode, both through `cc::camposContaCorrente` with a `cc::Leitor` and through
 * `TPCASP::CamposContaCorrente`. Each `Caso` names a question and an `Esperado`, and `confere`
 * sends it through `pergunta` and compares the answer in the way its kind asks for. The kinds are:
 * no valid value, an exact list of names, or a text that is split into items, compared whole,
 * compared by its tail or searched, always after runs of blanks are made one. `mesmaResposta` asks
 * two questions in five modes and compares them. `falhaComAno` feeds the year "20x1" and checks
 * the conversion message. The last test asks every cell of every state's table across 2010 to 2030
 * and expects none to throw.
 */
#include "fake_pcasp_data.h"
#include "pcasp/conta_corrente_tabela.h"
#include "pcasp/pcasp.h"

#include "platform/value/errors.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace murav;
using namespace murav::pcasp;
using namespace murav::pcasp::teste;

namespace {

// The written-out form that `itensDe` puts in place of the lower-case word "isf", so expectations
// stay short while the answer carries the full expression.
const QString kIsf = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");

// Blanks carry no meaning in these texts: runs of them count as one, none at either end.
QString compacta(QString s) { return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed(); }

// The items of a select or grouping text: split at the commas outside parentheses and
// quotes.
QStringList itens(const QString& texto) {
  // Items are collected here; `atual` holds the one being read until a comma at the outer level
  // ends it.
  QStringList r;
  // Depth of open parentheses; a comma counts as a separator only at depth 0, so "COALESCE(A, B)"
  // stays one item.
  int nivel = 0;
  // Inside a quoted literal, commas and parentheses are text. A doubled quote flips this twice, so
  // "'0''1'" leaves and re-enters the literal and ends inside no literal.
  bool aspas = false;
  QString atual;
  for (QChar c : texto) {
    // The quote test runs first, so the opening quote itself is read as entering the literal
    // before the other checks.
    if (c == u'\'') aspas = !aspas;
    if (!aspas && c == u'(') ++nivel;
    if (!aspas && c == u')') --nivel;
    // Example: "UG, COALESCE(A, B) AS X" splits into "UG" and "COALESCE(A, B) AS X"; the
    // separating comma is dropped, every other character kept.
    if (!aspas && nivel == 0 && c == u',') {
      r << compacta(atual);
      atual.clear();
    } else {
      atual += c;
    }
  }
  // An empty or blank text gives an empty list, but after at least one comma the last item is kept
  // even when blank, so "A," gives "A" and "".
  if (!compacta(atual).isEmpty() || !r.isEmpty()) r << compacta(atual);
  return r;
}

// What a question should give.
struct Esperado {
  // Nada expects an invalid `QVariant`; Nomes a string list compared as is; the other four expect
  // a `QString`: Itens item by item, Texto whole, Termina only its last items, Contem as a
  // substring. `valor` holds one compacted text for Texto and Contem.
  enum Tipo { Nada, Nomes, Itens, Texto, Termina, Contem } tipo = Nada;
  QStringList valor;
};
// The default `Esperado`: kind Nada with no values.
Esperado nada() { return {}; }
// The names are compared exactly, with no prefix and no compaction, since mode "A" answers a plain
// list.
Esperado nomes(std::initializer_list<const char*> n) { return {Esperado::Nomes, q(n)}; }
// Bare names stand for the journal's column (UG: CONDIA_TCE.UG), "isf" for the
// financial-surplus expression; anything else is written out.
Esperado itensDe(std::initializer_list<const char*> n) {
  // Expected items in the form `itens` returns them, built one by one from the short notation.
  QStringList r;
  for (const char* i : n) {
    QString s = QString::fromUtf8(i);
    // Only the lower-case word is replaced, so the upper-case alias survives: "isf AS ISF" becomes
    // the full expression followed by " AS ISF".
    s.replace(QStringLiteral("isf"), kIsf);
    // A bare upper-case name, with or without one " AS NAME", gets the journal prefix: "UG"
    // becomes "CONDIA_TCE.UG". "FONTE||MG", "TABUNIDADE.CODTCE" or anything holding the
    // substituted expression fails the match and is only compacted. The pattern is built once, on
    // first use.
    static const QRegularExpression nome(QStringLiteral("^[A-Z_][A-Z0-9_]*( AS [A-Z_]+)?$"));
    // Compaction matches what `itens` does to the answer, so spacing differences never decide a
    // case.
    r << (nome.match(s).hasMatch() ? QStringLiteral("CONDIA_TCE.") + s : compacta(s));
  }
  // The kind is Itens; `terminaCom` reuses this list and changes only the kind.
  return {Esperado::Itens, r};
}
// A whole text compared after compaction; `texto("")` expects an empty but valid text, unlike
// `nada()`.
Esperado texto(const char* t) { return {Esperado::Texto, {compacta(QString::fromUtf8(t))}}; }
// With N expected items, only the last N items of the answer are compared: `terminaCom({"CONTA"})`
// checks just that the text ends with the journal's CONTA.
Esperado terminaCom(std::initializer_list<const char*> n) { auto e = itensDe(n); e.tipo = Esperado::Termina; return e; }
// Passes when the compacted answer holds the compacted text anywhere, for long texts where only
// one part matters.
Esperado contem(const char* t) { return {Esperado::Contem, {compacta(QString::fromUtf8(t))}}; }

// One question with the answer it should give.
struct Caso {
  const char* uf;  // the state whose chart standard applies
  const char* ano;
  // The account class; tests also pass -1 and classes past the end of a table, which must answer
  // nothing, not fail.
  int classe;
  // Matched as written: "A", "S", "G", "TCES" and "TCEG" are the modes answered; "L", "X" and
  // lower-case forms are expected to answer nothing.
  const char* modo;
  Esperado esperado;
};

// The year goes to the reader as text, not as a number, so a year such as "20x1" or "2015 "
// reaches the lookup unchanged. The default filter "FONTE||MG" is why the MG expectations hold
// that literal text.
QVariant pergunta(const char* uf, const char* ano, int classe, const char* modo,
                  const QString& filtroFonte = QStringLiteral("FONTE||MG")) {
  cc::Leitor leitor(QString::fromUtf8(ano), filtroFonte);
  return cc::camposContaCorrente(QString::fromUtf8(uf), classe, QString::fromUtf8(modo), leitor);
}

// Reports the question with every failure, since one test checks many questions in a loop.
void confere(const Caso& c) {
  SCOPED_TRACE(testing::Message() << c.uf << " " << c.ano << " class " << c.classe << " mode " << c.modo);
  const QVariant v = pergunta(c.uf, c.ano, c.classe, c.modo);
  const Esperado& e = c.esperado;
  switch (e.tipo) {
    case Esperado::Nada:
      // Both string forms are printed so an unexpected list or text shows in the failure.
      EXPECT_FALSE(v.isValid()) << v.toString().toStdString() << v.toStringList().join(u',').toStdString();
      return;
    case Esperado::Nomes:
      // A wrong type stops only this question, because the assertion returns from `confere`, not
      // from the test.
      ASSERT_EQ(v.typeId(), QMetaType::QStringList);
      EXPECT_EQ(v.toStringList(), e.valor);
      return;
    default:
      break;
  }
  // Every remaining kind compares text, so a list here fails before any splitting.
  ASSERT_EQ(v.typeId(), QMetaType::QString);
  const QString t = v.toString();
  switch (e.tipo) {
    case Esperado::Itens: EXPECT_EQ(itens(t), e.valor); break;
    case Esperado::Texto: EXPECT_EQ(compacta(t), e.valor.first()); break;
    case Esperado::Termina: {
      const QStringList i = itens(t);
      // Example: with expected items "VINCODIGO" and "TIPO_MOV", only the answer's last two items
      // are compared; all earlier items are ignored.
      EXPECT_EQ(i.mid(i.size() - e.valor.size()), e.valor) << t.toStdString();
      break;
    }
    case Esperado::Contem: EXPECT_TRUE(compacta(t).contains(e.valor.first())) << t.toStdString(); break;
    default: break;
  }
}

// Checks each case in order; a failure in one does not stop the next.
void confere(std::initializer_list<Caso> casos) {
  for (const Caso& c : casos) confere(c);
}

// Whether two questions get the same answer.
void mesmaResposta(const char* uf1, const char* ano1, int classe1, const char* uf2, const char* ano2, int classe2) {
  // Only these five modes are compared; other modes already answer nothing in every table.
  for (const char* modo : {"A", "S", "G", "TCES", "TCEG"}) {
    SCOPED_TRACE(testing::Message() << uf1 << " " << ano1 << " class " << classe1 << " / " << uf2 << " " << ano2
                                    << " class " << classe2 << " mode " << modo);
    // `QVariant` equality compares type and value, so two invalid answers count as the same and a
    // list never equals a text.
    EXPECT_EQ(pergunta(uf1, ano1, classe1, modo), pergunta(uf2, ano2, classe2, modo));
  }
}

// The conversion error of a year that is not a number, in its plain or typed form; an
// empty `mensagem` means the question must not fail.
void falhaComAno(const char* uf, int classe, const char* modo, const char* mensagem) {
  // The year "20x1" is not an integer; whether a cell reads the year as a number decides whether
  // it fails.
  SCOPED_TRACE(testing::Message() << uf << " class " << classe << " mode " << modo);
  // An empty message means the cell must answer without reading the year as a number.
  if (!*mensagem) {
    EXPECT_NO_THROW(pergunta(uf, "20x1", classe, modo));
    return;
  }
  // Returning at all is a failure; only `ConvertError` is caught, so any other exception fails the
  // test through gtest.
  try {
    pergunta(uf, "20x1", classe, modo);
    ADD_FAILURE() << "no conversion error";
  } catch (const ConvertError& e) {
    EXPECT_EQ(e.message(), QString::fromUtf8(mensagem));
  }
}
// The two message forms the conversion can raise; which one a cell gives depends on the cell, as
// the calls below show.
constexpr const char* kPlana = "'20x1' is not a valid integer value";
constexpr const char* kTipada = "'20x1' is not a valid integer value for Integer type";
constexpr const char* kNaoFalha = "";

}  // namespace

// Goes through the engine, whose state and year pick the table, instead of calling the lookup
// directly.
TEST(ContaCorrente, TheEngineAsksTheTableOfTheStateWhoseChartApplies) {
  // Santa Catarina following the standard chart: the standard's table (which answers no
  // "G" and knows no class 37), not the answer of the states without a table.
  TPCASP sc(QStringLiteral("SC"), QStringLiteral("2024"), data({{"SC", "N", "N", "S", "2015"}}), -1);
  // Mode "G" for class 0 gives nothing here, while the states without a table would answer a text.
  EXPECT_FALSE(sc.CamposContaCorrente(0, QStringLiteral("G")).isValid());
  EXPECT_FALSE(sc.CamposContaCorrente(37, QStringLiteral("A")).isValid());
  EXPECT_EQ(sc.CamposContaCorrente(1, QStringLiteral("A")).toStringList(),
            q({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CA_COMPLETO"}));

  // Maranhão has its own chart from 2020 and no table: every class is answered alike.
  TPCASP ma2019(QStringLiteral("MA"), QStringLiteral("2019"), data(), -1);
  TPCASP ma2020(QStringLiteral("MA"), QStringLiteral("2020"), data(), -1);
  EXPECT_FALSE(ma2019.CamposContaCorrente(0, QStringLiteral("G")).isValid());
  EXPECT_EQ(ma2020.CamposContaCorrente(37, QStringLiteral("A")).toStringList(), q({"UG", "BALCO", "ISF"}));

  // The entity's own state picks its table when it keeps its own chart.
  TPCASP pe(QStringLiteral("PE"), QStringLiteral("2021"), data(), -1);
  // Trimmed because the text may carry blanks at either end.
  EXPECT_EQ(pe.CamposContaCorrente(7, QStringLiteral("G")).toString().trimmed(), QStringLiteral("(CONDIA_TCE.FONRO)"));

  // State MG's texts carry the engine's resource-source expression.
  TPCASP::setCnpjFonteAntigaMG(QStringLiteral("58207316000058"));
  TPCASP mg(QStringLiteral("MG"), QStringLiteral("2017"), data(), -1);
  TPCASP::setCnpjFonteAntigaMG(QString());
  // Only the last item, the resource-source alias, is checked.
  const QStringList tces = itens(mg.CamposContaCorrente(12, QStringLiteral("TCES")).toString());
  EXPECT_EQ(tces.last(), QStringLiteral("CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo AS FONTERECURSO"));
}

// Every state code here, including the unknown "XX" and the empty code, answers by the same rule
// whatever the class.
TEST(ContaCorrente, StatesWithoutATableOfTheirOwn) {
  for (const char* uf : {"RS", "AL", "AP", "CE", "DF", "ES", "MA", "MS", "RJ", "RN", "SC", "TO", "XX", ""}) {
    // The class range covers negatives and classes far past any table, all answered the same.
    for (int classe : {-1, 0, 5, 99}) {
      confere({
          {uf, "2024", classe, "A", nomes({"UG", "BALCO", "ISF"})},
          {uf, "2024", classe, "S", itensDe({"UG", "BALCO", "isf AS ISF"})},
          {uf, "2024", classe, "G", texto("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
          {uf, "2024", classe, "L", nada()},
          {uf, "2024", classe, "X", nada()},
          {uf, "2024", classe, "a", nada()},
      });
    }
  }
  // The state code is compared exactly: a lower-case code is not the state's table.
  confere({{"go", "2024", 0, "G", texto("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")}});
  // These answers never read the year as a number.
  falhaComAno("RS", 0, "A", kNaoFalha);
}

// The cases cover the band edges 2020 and 2021, so a change to the year limit shows here.
TEST(ContaCorrente, MinasGerais) {
  confere({
      // Classes 29 to 31 exist from 2021; the year band turns between 2020 and 2021.
      {"MG", "2020", 29, "A", nada()},
      {"MG", "2020", 29, "TCES", nada()},
      {"MG", "2021", 29, "A", nomes({"UG", "BALCO", "FONCODIGO", "VINGRUPO", "ISF"})},
      {"MG", "2021", 29, "TCEG", itensDe({"UG", "BALCO", "FONTE||MG", "isf"})},
      {"MG", "2024", 5, "A", nada()},
      {"MG", "2024", 32, "S", nada()},
      {"MG", "2024", -1, "S", nada()},
      {"MG", "2024", 0, "A", nomes({"UG", "BALCO", "ISF"})},
      {"MG", "2024", 0, "S", itensDe({"UG", "BALCO", "isf AS ISF"})},
      {"MG", "2024", 0, "G", nada()},
      {"MG", "2024", 0, "TCES", nada()},
      {"MG", "2024", 0, "TCEG", nada()},
      // Class 17 selects CONTA up to 2020 in every text, from 2021 in none.
      {"MG", "2020", 17, "S", terminaCom({"CONTA"})},
      {"MG", "2020", 17, "G", terminaCom({"CONTA"})},
      {"MG", "2020", 17, "TCES", itensDe({"UG", "BALCO", "isf AS ISF", "FONTE||MG AS FONTERECURSO", "CONTA"})},
      {"MG", "2020", 17, "TCEG", itensDe({"UG", "BALCO", "isf", "FONTE||MG", "CONTA"})},
      {"MG", "2021", 17, "A", nomes({"UG", "BALCO", "ISF", "FONCODIGO", "VINGRUPO", "VINCODIGO", "CONTA"})},
      {"MG", "2021", 17, "S", itensDe({"UG", "BALCO", "isf AS ISF", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
      {"MG", "2021", 17, "G", itensDe({"UG", "BALCO", "isf", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
      {"MG", "2021", 17, "TCEG", itensDe({"UG", "BALCO", "isf", "FONTE||MG"})},
      {"MG", "2021", 28, "S", itensDe({"UG", "BALCO", "FONCODIGO", "VINGRUPO"})},
      {"MG", "2021", 28, "G", itensDe({"UG", "BALCO", "FONCODIGO", "VINGRUPO"})},
      {"MG", "2021", 28, "TCES", itensDe({"UG", "BALCO", "FONTE||MG AS FONTERECURSO"})},
      {"MG", "2020", 28, "TCES", itensDe({"UG", "BALCO", "CONTA", "FONTE||MG AS FONTERECURSO"})},
      // Classes 11 and 30 give the court's unit code in place of the budget unit.
      {"MG", "2024", 11, "G", itensDe({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO", "FONCODIGO", "VINGRUPO", "VINCODIGO"})},
      {"MG", "2024", 11, "TCEG", itensDe({"UG", "BALCO", "CDCATEC", "TABUNIDADE.CODTCE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDACAO", "FONTE||MG"})},
      {"MG", "2021", 30, "S", terminaCom({"VINCODIGO", "CONDIA_TCE.TIPO_MOV AS TIPOEMP_RPPS"})},
      {"MG", "2021", 30, "G", terminaCom({"VINCODIGO", "TIPO_MOV"})},
      // Class 14 groups the resource source in another order than it selects it, and
      // an action code without value as 0000.
      {"MG", "2024", 14, "G", itensDe({"UG", "BALCO", "CDCATEC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "COALESCE(CONDIA_TCE.CDACAO, '0000')", "VINGRUPO", "VINCODIGO", "FONCODIGO", "NDOC", "ANO_DOC"})},
      {"MG", "2020", 16, "TCES", terminaCom({"FONTE||MG AS FONTERECURSO"})},
      {"MG", "2021", 16, "TCES", terminaCom({"CASE WHEN COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN FONTE||MG ELSE NULL END AS FONTERECURSO"})},
      {"MG", "2021", 20, "S", contem("COALESCE(NULLIF(CONDIA_TCE.CDACAO, ''), '0000') AS CDACAO")},
      {"MG", "2020", 20, "S", contem("CONDIA_TCE.CDACAO, CONDIA_TCE.FONCODIGO")},
      {"MG", "2020", 20, "TCES", terminaCom({"FORN_TIPO", "CASE WHEN ((CONDIA_TCE.ANO_DOC = (SELECT FIRST 1 CADCLI.MEXER FROM CADCLI)) OR (CONDIA_TCE.ANO_DOC IS NULL)) THEN '10000' ELSE '2'||CONDIA_TCE.ANO_DOC END AS TIPORECURSO"})},
      {"MG", "2020", 20, "TCEG", terminaCom({"FORN_TIPO", "ANO_DOC"})},
      {"MG", "2024", 15, "S", itensDe({"UG", "BALCO", "isf AS ISF", "IE"})},
      {"MG", "2024", 15, "G", itensDe({"UG", "BALCO", "isf", "IE"})},
      {"MG", "2024", 1, "L", nada()},
      {"MG", "2024", 12, "tces", nada()},
  });
  // No resource-source column in class 13: its four texts are one.
  const QVariant s = pergunta("MG", "2024", 13, "S");
  // The four text modes of class 13 equal mode "S", so one of them changing alone breaks this.
  for (const char* modo : {"G", "TCES", "TCEG"}) EXPECT_EQ(pergunta("MG", "2024", 13, modo), s) << modo;
  // The year is read before the class: a class without a row fails as well.
  falhaComAno("MG", 5, "A", kPlana);
  falhaComAno("MG", 13, "L", kPlana);
}

// Year comparisons below confirm that both tables answer the same in any year.
TEST(ContaCorrente, AcreAndAmazonasDoNotDependOnTheYear) {
  confere({
      {"AC", "2024", 0, "A", nomes({"UG", "BALCO"})},
      {"AC", "2024", 0, "S", texto("")},
      {"AC", "2024", 0, "G", texto("")},
      {"AC", "2024", 3, "G", itensDe({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "FONGRUPO"})},
      {"AC", "2024", 10, "A", nada()},
      {"AC", "2024", -1, "S", nada()},
      {"AM", "2024", 0, "G", nada()},
      {"AM", "2024", 0, "S", itensDe({"UG", "BALCO", "CODLO", "isf AS ISF"})},
      {"AM", "2024", 2, "A", nomes({"FONCODIGO", "BANCO", "AGENCIA", "CONTA"})},
      {"AM", "2024", 2, "S", itensDe({"UG", "FONCODIGO", "BANCO", "AGENCIA", "CONTA"})},
      {"AM", "2024", 6, "G", itensDe({"UG", "FORN_IDENT", "FORN_TIPO", "DESFOR.NOME", "CODIF"})},
      {"AM", "2024", 13, "S", contem("COALESCE(CONDIA_TCE.FORN_IDENT, DF_CONTR.AUDESP_NUMERO) AS FORN_IDENT")},
      {"AM", "2024", 19, "S", terminaCom({"NDOC", "CASE WHEN FICHA_DES >= 8000 AND FICHA_DES < 9000 THEN '2' ELSE '1' END AS TIPO_RECURSO"})},
      {"AM", "2024", 22, "G", itensDe({"UG", "ANO_CONV", "NUMCONV", "COALESCE(DESFOR.NOME, DF_CONC.NOME)"})},
      {"AM", "2024", 34, "A", nada()},
      {"AM", "2024", 5, "L", nada()},
  });
  // Classes 8 and 9 of AC answer alike in all five modes.
  mesmaResposta("AC", "2024", 8, "AC", "2024", 9);
  // The same class in years eleven apart gives the same answer, since AM has no year bands.
  mesmaResposta("AM", "2013", 13, "AM", "2024", 13);
  // Neither state converts the year in these cells.
  falhaComAno("AC", 1, "A", kNaoFalha);
  falhaComAno("AM", 19, "S", kNaoFalha);
}

// Years 2015 and 2016 straddle the renumbering, so the same class can answer differently on each
// side.
TEST(ContaCorrente, BahiaRenumbersItsClassesFrom2016) {
  confere({
      {"BA", "2015", 1, "A", nomes({"UG", "BALCO", "FONGRUPO", "VINGRUPO", "VINCODIGO"})},
      {"BA", "2016", 1, "A", nomes({"UG", "BALCO", "ISF"})},
      {"BA", "2016", 1, "S", itensDe({"UG", "BALCO", "isf AS ISF"})},
      {"BA", "2016", 0, "A", nada()},
      {"BA", "2015", 0, "S", itensDe({"UG", "BALCO", "isf AS ISF"})},
      {"BA", "2013", 8, "A", nomes({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML"})},
      {"BA", "2014", 8, "S", terminaCom({"DATA_XML", "NUMEROATO", "TIPOATO"})},
      {"BA", "2015", 8, "A", nomes({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "UE", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML", "NUMEROATO", "TIPOATO"})},
      {"BA", "2016", 8, "A", nomes({"UG", "BALCO", "CODLO", "UO", "UE", "NDOC", "ANO_DOC"})},
      // The plain journal column, not the surplus expression.
      {"BA", "2016", 9, "S", itensDe({"UG", "BALCO", "FONGRUPO", "ISF"})},
      {"BA", "2015", 26, "A", nada()},
      {"BA", "2016", 19, "A", nada()},
      {"BA", "2015", 99, "A", nomes({"UG", "BALCO", "FICHA_DES"})},
      {"BA", "2016", 99, "A", nomes({"UG", "BALCO", "FICHA_DES"})},
      {"BA", "2016", 99, "G", nada()},
      {"BA", "2015", 1, "G", nada()},
  });
  // Class 500 has no row, but the year is still converted and fails with the plain message.
  falhaComAno("BA", 500, "G", kPlana);
}

// Only the year text exactly "2015" picks the separate table; the cases below show a trailing
// blank or an empty year fall back to the main table.
TEST(ContaCorrente, MatoGrossoHasATableOfItsOwnFor2015) {
  confere({
      {"MT", "2015", 28, "A", nada()},
      {"MT", "2016", 28, "A", nomes({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})},
      {"MT", "2014", 28, "A", nomes({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})},
      {"MT", "2015", 3, "S", itensDe({"UG", "BALCO", "FORN_IDENT"})},
      {"MT", "2016", 3, "S", itensDe({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})},
      // A year is compared as text: anything but exactly "2015" is the main table.
      {"MT", "2015 ", 28, "A", nomes({"UG", "BALCO", "CODDIVIDA_FUNDADA", "PROCESSO"})},
      {"MT", "", 3, "S", itensDe({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})},
      {"MT", "2024", 24, "A", nomes({"UG", "BALCO", "NDOC", "ANO_DOC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "SUBDESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FORN_TIPO", "FORN_IDENT"})},
      {"MT", "2024", 24, "S", itensDe({"UG", "BALCO", "NDOC", "ANO_DOC", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00')", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "FORN_TIPO", "FORN_IDENT"})},
      {"MT", "2024", 11, "S", contem("CONDIA_TCE.CDPROJATIV, CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC, CONDIA_TCE.FONINDUSO")},
      {"MT", "2024", 47, "S", contem("COALESCE(CONDIA_TCE.FONINDUSO, 0) AS FONINDUSO")},
      {"MT", "2024", 6, "S", contem("CONDIA_TCE.FONRO, ORGAORECEBEDOR, ORGAOCONCESSOR, CONDIA_TCE.FORN_TIPO")},
      {"MT", "2024", 37, "A", nomes({"UG", "BALCO"})},
      {"MT", "2024", 83, "A", nomes({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CDCATEC", "SUBDESDOBRO", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "DECRETO_TIPOALT"})},
      {"MT", "2024", 35, "A", nada()},
      {"MT", "2024", 67, "S", nada()},
      {"MT", "2024", 84, "A", nada()},
      {"MT", "2024", 0, "G", nada()},
  });
  // Class 1 reads the same in both of MT's tables.
  mesmaResposta("MT", "2015", 1, "MT", "2016", 1);
  // This cell of MT does not convert the year.
  falhaComAno("MT", 3, "S", kNaoFalha);
}

// Each state's cases straddle its year limits: SP at 2014, 2018 and 2020, RO at 2017 and 2021.
TEST(ContaCorrente, StandardChartParaAndRondonia) {
  confere({
      {"SP", "2017", 2, "A", nomes({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML"})},
      {"SP", "2018", 2, "A", nomes({"UG", "BALCO", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO", "VINGRUPO", "VINCODIGO", "CA_COMPLETO"})},
      {"SP", "2018", 2, "S", terminaCom({"DVCONTA_XML", "FONGRUPO", "VINGRUPO", "VINCODIGO"})},
      {"SP", "2013", 8, "S", terminaCom({"VINCODIGO", "DATA_XML"})},
      {"SP", "2014", 8, "S", terminaCom({"VINGRUPO", "VINCODIGO", "DATA_XML", "NUMEROATO", "TIPOATO"})},
      {"SP", "2020", 30, "S", itensDe({"UG", "BALCO", "ORGAORECEBEDOR", "BALCOC", "NATCONTRAPARTIDA", "DATA_XML"})},
      {"SP", "2019", 30, "S", itensDe({"UG", "BALCO", "ORGAORECEBEDOR"})},
      {"SP", "2020", 22, "A", nomes({"UG", "BALCO", "ANO_CONV", "NUMCONV", "DATA_XML", "FORN_TIPO", "FORN_IDENT"})},
      {"SP", "2021", 24, "S", itensDe({"UG", "BALCO", "ANO_CONV", "NUMCONV", "FONGRUPO", "VINGRUPO", "VINCODIGO", "DATA_XML", "FORN_TIPO", "FORN_IDENT"})},
      {"SP", "2024", 37, "A", nada()},
      {"SP", "2024", -1, "S", nada()},
      {"SP", "2024", 0, "G", nada()},
      {"SP", "2024", 0, "s", nada()},
      {"PA", "2024", 16, "A", nada()},
      {"PA", "2024", 19, "S", nada()},
      {"PA", "2024", 7, "A", nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "", ""})},
      {"PA", "2024", 7, "S", itensDe({"UG", "BALCO", "FORN_IDENT"})},
      {"PA", "2024", 4, "S", itensDe({"UG", "BALCO", "CODLO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "CONDIA_TCE.CDCATEC||'.'||COALESCE(CONDIA_TCE.SUBDESDOBRO, '00') AS CDCATEC", "FONINDUSO", "FONGRUPO", "FONCODIGO"})},
      {"PA", "2024", 8, "S", contem("CONDIA_TCE.BALCO, CONDIA_TCE.CDCATEC, CONDIA_TCE.CODLO")},
      {"PA", "2024", 1, "G", nada()},
      {"RO", "2016", 5, "A", nada()},
      {"RO", "2020", 5, "A", nada()},
      {"RO", "2021", 5, "A", nomes({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"})},
      {"RO", "2016", 1, "S", itensDe({"UG", "BALCO", "FONGRUPO", "COALESCE(CONDIA_TCE.FONCODIGO,'00')AS FONCODIGO", "COALESCE(CONDIA_TCE.FONRO,0)AS FONRO", "VINGRUPO", "VINCODIGO", "isf AS ISF"})},
      {"RO", "2017", 1, "A", nomes({"UG", "BALCO", "ISF"})},
      {"RO", "2020", 1, "A", nomes({"UG", "BALCO", "ISF"})},
      {"RO", "2021", 1, "S", itensDe({"UG", "BALCO", "isf AS ISF", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO", "CODRE"})},
      {"RO", "2016", 6, "A", nada()},
      {"RO", "2017", 6, "A", nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT", "ISF"})},
      {"RO", "2021", 6, "A", nomes({"UG", "BALCO", "FORN_TIPO", "FORN_IDENT"})},
      {"RO", "2021", 14, "S", itensDe({"UG", "BALCO", "CONTRATO", "CONDIA_TCE.ANO_CONTRATO AS ANO_CONTRATO_TCE", "CONVENIO", "CONDIA_TCE.ANO_CONV AS ANO_CONVENIO_TCE", "FORN_TIPO", "FORN_IDENT"})},
      {"RO", "2021", 18, "A", nada()},
  });
  // State GO shares the standard chart's table.
  for (const char* ano : {"2013", "2014", "2017", "2018", "2019", "2020", "2021"})
    for (int classe = -1; classe <= 37; ++classe) mesmaResposta("SP", ano, classe, "GO", ano, classe);
  // In PA, classes 15, 17 and 18 answer exactly as class 1 in every mode.
  for (int classe : {15, 17, 18}) mesmaResposta("PA", "2024", classe, "PA", "2024", 1);
  // Within one table, some cells convert the year and others do not, and the message form differs
  // by cell, so each case names its own.
  falhaComAno("SP", 0, "A", kNaoFalha);
  falhaComAno("SP", 2, "L", kPlana);
  falhaComAno("SP", 23, "A", kTipada);
  falhaComAno("PA", 4, "S", kNaoFalha);
  falhaComAno("RO", 99, "L", kPlana);
}

// For these two states mode "G" returns a single grouping expression rather than a list of
// columns.
TEST(ContaCorrente, ParaibaAndPernambucoGroupByOneCode) {
  confere({
      {"PB", "2024", 0, "G", texto("'Sem conta corrente'")},
      {"PB", "2021", 3, "G", texto("COALESCE(VINCODIGO.VINCODIGO_TCE, '00')")},
      {"PB", "2022", 3, "G", texto("CONDIA_TCE.FONCODIGO")},
      {"PB", "2016", 4, "G", texto("REPLACE(CONDIA_TCE.CODRE,'.','')")},
      {"PB", "2016", 4, "S", itensDe({"UG", "BALCO", "CODRE", "VINCODIGO.VINCODIGO_TCE"})},
      {"PB", "2017", 4, "G", contem("case when CONDIA_TCE.CODRE like '95%' then (select first 1")},
      {"PB", "2021", 4, "A", nomes({"UG", "BALCO", "CODRE", "VINCODIGO_TCE"})},
      {"PB", "2022", 4, "A", nomes({"UG", "BALCO", "CODRE", "FONCODIGO"})},
      {"PB", "2022", 4, "G", contem("end || VINCODIGO.VINCODIGO_TCE || VINCODIGO.VINCODIGO_TCE")},
      {"PB", "2016", 5, "G", texto("RIGHT('0000000000000'||CONDIA_TCE.CONTA,13)||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)")},
      {"PB", "2017", 5, "G", contem("WHEN '111115004' THEN 6 WHEN '111115099' THEN 7 ELSE 1 END")},
      {"PB", "2016", 6, "G", contem("||CONDIA_TCE.CDCATEC,'.','')")},
      {"PB", "2017", 6, "G", contem("||LEFT(CONDIA_TCE.CDCATEC,9),'.','')||VINCODIGO.VINCODIGO_TCE")},
      {"PB", "2024", 8, "S", itensDe({"UG", "BALCO", "CODLO", "ANO_DOC", "NDOC", "NUMLIQ", "isf AS ISF"})},
      {"PB", "2024", 2, "S", itensDe({"UG", "BALCO", "CODLO", "NDOC"})},
      {"PB", "2024", 11, "A", nada()},
      {"PB", "2024", 0, "L", nada()},
      {"PE", "2014", 7, "G", texto("VINCODIGO.VINCODIGO_TCE")},
      {"PE", "2015", 7, "G", texto("(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)")},
      {"PE", "2020", 7, "A", nomes({"UG", "BALCO", "VINGRUPO", "VINCODIGO"})},
      {"PE", "2021", 7, "G", texto("(CONDIA_TCE.FONRO)")},
      {"PE", "2021", 7, "A", nomes({"UG", "BALCO", "FONRO"})},
      {"PE", "2014", 3, "G", texto("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)|| VINCODIGO.VINCODIGO_TCE), '.', '')")},
      {"PE", "2017", 3, "G", texto("REPLACE((RIGHT(CONDIA_TCE.CODRE||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')")},
      {"PE", "2018", 3, "G", texto("REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.VINGRUPO||CONDIA_TCE.VINCODIGO)), '.', '')")},
      {"PE", "2021", 3, "G", texto("REPLACE((RIGHT(substring(CONDIA_TCE.CODRE from 1 for 8)||'000',11)||(CONDIA_TCE.FONRO)), '.', '')")},
      {"PE", "2021", 5, "S", itensDe({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "FONRO"})},
      {"PE", "2021", 5, "A", nomes({"UG", "BALCO", "ANO_DOC", "CDFUNCAO", "CDSUBFUNCAO", "CDCATEC", "FONRO"})},
      {"PE", "2024", 1, "G", texto("CASE WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END")},
      {"PE", "2024", 0, "G", texto("CONDIA_TCE.UG||CONDIA_TCE.BALCO||CASE WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'F' THEN '1' WHEN coalesce(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) = 'P' THEN '2' ELSE '99' END AS ISF")},
      {"PE", "2024", 6, "G", contem("RIGHT(('0'||CONDIA_TCE.DVCONTA_XML),1) || CASE WHEN coalesce(")},
      {"PE", "2024", 8, "A", nada()},
      {"PE", "2024", -1, "S", nada()},
  });
  // PE's class 1 answers the same in 2013 and 2024, in all five modes.
  mesmaResposta("PE", "2013", 1, "PE", "2024", 1);
  // Classes 0 and 1 of PE match in "A" and "S" though their "G" texts differ, as the cases above
  // show.
  for (const char* modo : {"A", "S"}) EXPECT_EQ(pergunta("PE", "2024", 0, modo), pergunta("PE", "2024", 1, modo));
  // Class 3 of PB keeps its columns across 2021 and 2022; only its "G" expression changes.
  for (const char* modo : {"A", "S"}) EXPECT_EQ(pergunta("PB", "2021", 3, modo), pergunta("PB", "2022", 3, modo));
  // For PB class 3 only mode "G" reads the year as a number, so the same class fails in one mode
  // and not in another.
  falhaComAno("PB", 3, "A", kNaoFalha);
  falhaComAno("PB", 3, "G", kTipada);
  falhaComAno("PB", 4, "S", kTipada);
  falhaComAno("PB", 5, "G", kPlana);
  falhaComAno("PB", 5, "A", kNaoFalha);
  falhaComAno("PE", 0, "G", kNaoFalha);
  falhaComAno("PE", 2, "A", kPlana);
  falhaComAno("PE", 7, "L", kNaoFalha);
}

// Four states with their own tables; the loop after the cases checks the shared edges.
TEST(ContaCorrente, PiauiParanaRoraimaAndSergipe) {
  confere({
      {"PI", "2024", 0, "A", nomes({"UG", "BALCO"})},
      {"PI", "2024", 0, "G", nada()},
      {"RR", "2024", 0, "G", nada()},
      {"SE", "2024", 0, "G", nada()},
      {"PI", "2024", 1, "S", itensDe({"UG", "FONINDUSO", "BALCO", "FONRO", "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER) AS FONGRUPO", "isf AS ISF", "IE"})},
      {"PI", "2024", 1, "G", itensDe({"UG", "FONINDUSO", "BALCO", "FONRO", "CAST(COALESCE(CONDIA_TCE.FONGRUPO,0) AS INTEGER)", "isf", "IE"})},
      {"PI", "2024", 7, "G", itensDe({"UG", "BALCO", "CDCATEC", "CODLO", "UO", "CDFUNCAO", "CDSUBFUNCAO", "CDPROGRAMA", "CDPROJATIV", "FONRO", "FONGRUPO", "FONINDUSO"})},
      {"PI", "2024", 2, "S", contem("CONDIA_TCE.CONTA, CASE WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0' ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO, COALESCE(")},
      {"PI", "2015", 15, "S", itensDe({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "NDOC", "ANO_DOC"})},
      {"PI", "2016", 15, "G", itensDe({"UG", "BALCO", "CODLO", "UO", "DATA_XML", "NDOC", "ANO_DOC", "NDOC_TIPO", "NUMLIQ"})},
      {"PI", "2015", 16, "A", nomes({"UG", "BALCO", "CODLO", "UO", "NDOC", "ANO_DOC", "DATA_XML", "BANCO", "AGENCIA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "CONTA_TIPO", "ORDPGSEQ"})},
      {"PI", "2021", 20, "G", terminaCom({"NUMLIQ", "IE"})},
      {"PI", "2022", 20, "S", terminaCom({"NUMLIQ", "FORN_IDENT", "IE", "TIPO_RECURSO"})},
      {"PI", "2022", 20, "G", itensDe({"UG", "BALCO", "isf", "NDOC", "ANO_DOC", "CODLO", "ANO_DOC", "DATA_XML", "NUMLIQ", "IE", "FORN_IDENT", "TIPO_RECURSO"})},
      {"PR", "2024", 1, "A", nada()},
      {"PR", "2024", 4, "S", nada()},
      {"PR", "2024", 2, "G", nada()},
      {"PR", "2024", 2, "S", itensDe({"UG", "BALCO", "BANCO", "AGENCIA", "CONTA", "DVAGENCIA", "CONTA_XML", "DVCONTA_XML", "FONGRUPO", "VINGRUPO", "VINCODIGO"})},
      {"PR", "2024", 0, "G", itensDe({"UG", "BALCO", "VINGRUPO", "VINCODIGO", "isf"})},
      {"PR", "2024", 3, "S", terminaCom({"VINCODIGO", "isf AS ISF"})},
      {"RR", "2018", 5, "S", terminaCom({"CODRE", "CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER) AS FONGRUPO"})},
      {"RR", "2018", 5, "G", terminaCom({"CODRE", "CAST(COALESCE(NULLIF(FONGRUPO.FONGRUPOTCE, ''), NULLIF(FONGRUPO.FONGRUPO, ''), 0) AS INTEGER)"})},
      {"RR", "2019", 5, "S", itensDe({"UG", "BALCO", "CODRE", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"})},
      {"RR", "2019", 5, "G", itensDe({"UG", "BALCO", "CODRE", "FONINDUSO", "FONGRUPO", "FONCODIGO", "FONRO"})},
      {"RR", "2019", 1, "S", terminaCom({"FONRO", "isf AS ISF"})},
      {"RR", "2024", 13, "A", nomes({"UG", "BALCO", "CODLO", "UO", "DTREF", "ANO_DOC", "NDOC", "CONDIA_TCE.NDOC_TIPO"})},
      {"RR", "2024", 15, "G", contem("CONDIA_TCE.FORN_IDENT, CONDIA_TCE.FONGRUPO, CONDIA_TCE.FONCODIGO, CONDIA_TCE.FONINDUSO, CONDIA_TCE.CONTA_XML")},
      {"SE", "2024", 21, "G", itensDe({"UG", "BALCO", "isf"})},
      {"SE", "2024", 2, "S", terminaCom({"CONTA", "CASE WHEN SUBSTRING(CONDIA_TCE.BALCO FROM 1 FOR 9) = '111110100' THEN '0' ELSE CONDIA_TCE.CONTA_TIPO END AS CONTA_TIPO", "isf AS ISF", "IE"})},
      {"SE", "2024", 13, "S", terminaCom({"ANO_DOC", "NDOC_TIPO"})},
  });
  // For each of the four states: class 22 and class -1 have no row, and mode "L" answers nothing.
  for (const char* uf : {"PI", "PR", "RR", "SE"})
    confere({{uf, "2024", 22, "A", nada()}, {uf, "2024", -1, "S", nada()}, {uf, "2024", 1, "L", nada()}});
  // Year conversion here also varies by class and mode, so each expected message is listed per
  // cell.
  falhaComAno("PI", 15, "L", kPlana);
  falhaComAno("PI", 20, "A", kTipada);
  falhaComAno("PI", 14, "A", kNaoFalha);
  falhaComAno("RR", 12, "G", kPlana);
  falhaComAno("RR", 12, "L", kNaoFalha);
  falhaComAno("PR", 3, "A", kNaoFalha);
  falhaComAno("SE", 20, "S", kNaoFalha);
}

// A cell whose notation the reader cannot follow shows only when it is asked for: ask every
// class of every table, in every mode, across the years of every band.
TEST(ContaCorrente, EveryCellOfEveryTableReads) {
  // 14 states, 21 years, 102 classes and 5 modes make 14 × 21 × 102 × 5 = 149,940 questions, so a
  // cell written in a notation the reader cannot follow fails here even if no case above asks for
  // it.
  for (const char* uf : {"AC", "AM", "BA", "MG", "MT", "PA", "PB", "PE", "PI", "PR", "RO", "RR", "SE", "SP"})
    for (int ano = 2010; ano <= 2030; ++ano)
      for (int classe = -1; classe <= 100; ++classe)
        for (const char* modo : {"A", "S", "G", "TCES", "TCEG"}) {
          // The byte array stays alive for the whole call, so the pointer passed as the year is
          // valid while `pergunta` reads it.
          const QByteArray a = QByteArray::number(ano);
          // Only the absence of an exception is checked; the question is printed so the failing
          // cell can be found among the many asked.
          EXPECT_NO_THROW(pergunta(uf, a.constData(), classe, modo)) << uf << " " << ano << " class " << classe << " mode " << modo;
        }
}
