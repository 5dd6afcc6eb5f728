/*
 * Chooses edit masks for revenue codes and resource sources by the year and structure in use, and
 * works out which complement codes, with their captions, a resource source admits.
 * complementosFonte2022 and complementosFonte derive the source's kind code and call a Lista. The
 * Lista appends code and caption pairs in call order to a ComplementosDaFonte and raises its
 * marcado flag for marking groups. The TPCASP wrappers skip empty sources and swallow any standard
 * exception. They hand the lists to a ListaDeEscolhas when one is given and return whether the
 * source is marked.
 */
#include "classificacao.h"
#include "pacote.h"
#include "pcasp.h"

#include <QRegularExpression>

#include <algorithm>
#include <span>

// Edit masks of revenue codes and resource sources, and the complements a resource source
// admits.
namespace murav::pcasp {
namespace {

// ---- Masks ---------------------------------------------------------------------------------

struct MascaraReceita {
  // Level 0 is the fallback row: the lookup returns the first row whose level matches or is 0, so
  // this row must stay last.
  int nivel;  // 0: any other depth
  const char16_t* nova;
  const char16_t* antiga;
};
// For level 9 the loop stops at the third row and returns its nova or antiga mask; a level 12 code
// falls through to the last row.
const MascaraReceita kMascarasReceita[] = {
    {11, u"0000\\.00\\.0\\.0\\.00\\.00\\.00\\.00;1;_", u"0000\\.00\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
    {10, u"0000\\.00\\.0\\.0\\.00\\.00\\.00;1;_", u"0000\\.00\\.00\\.00\\.00\\.00\\.00;1;_"},
    {9, u"0000\\.00\\.0\\.0\\.00\\.00;1;_", u"0000\\.00\\.00\\.00\\.00\\.00;1;_"},
    {8, u"0000\\.00\\.0\\.0\\.00;1;_", u"0000\\.00\\.00\\.00\\.00;1;_"},
    {0, u"0000\\.00\\.0\\.0\\.00;1;_", u"0000\\.00\\.00\\.00;1;_"},
};

// The chart standards that adopted the resource sources of 2022.
const char16_t* const kFonte2022[] = {u"AL", u"CE", u"ES", u"GO", u"MA", u"MG", u"MS", u"MT", u"PA",
                                      u"PB", u"PI", u"PR", u"RO", u"RR", u"RS", u"SP", u"TO"};

// ---- Complements ---------------------------------------------------------------------------

const char16_t* const kNaoSeAplica = u"0000-Não se Aplica";

// A complement's code and the caption a choice list shows for it.
struct Complemento {
  const char16_t* codigo;
  const char16_t* legenda;
};
// Looked up by code, so only codes listed here ever reach a list; a requested code missing from
// the catalogue is skipped without notice.
const Complemento kComplementos[] = {
    {u"1001", u"1001-Identificação das despesas com manutenção e desenvolvimento do ensino"},
    {u"1002", u"1002-Identificação das despesas com ações e serviços públicos de saúde"},
    {u"1070", u"1070-Identificação do percentual aplicado no pagamento da remuneração dos profissionais da educação básica em efetivo exercício"},
    {u"1111", u"1111-Benefícios previdenciários - Poder Executivo – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1121", u"1121-Benefícios previdenciários - Poder Legislativo – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1122", u"1122-Benefícios previdenciários - Tribunal de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1123", u"1123-Benefícios previdenciários - Tribunal de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1124", u"1124-Benefícios previdenciários - Ministério Público de Contas – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1125", u"1125-Benefícios previdenciários - Ministério Público de Contas dos Municípios – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1131", u"1131-Benefícios previdenciários - Tribunal de Justiça – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1132", u"1132-Benefícios previdenciários - Tribunal de Justiça Militar – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1141", u"1141-Benefícios previdenciários - Ministério Público – Fundo em Capitalização (Plano Previdenciário)"},
    {u"1151", u"1151-Benefícios previdenciários - Defensoria Pública - Fundo em Capitalização (Plano Previdenciário)"},
    {u"2111", u"2111-Benefícios previdenciários - Poder Executivo - Fundo em Repartição (Plano Financeiro)"},
    {u"2121", u"2121-Benefícios previdenciários - Poder Legislativo - Fundo em Repartição (Plano Financeiro)"},
    {u"2122", u"2122-Benefícios previdenciários - Tribunal de Contas - Fundo em Repartição (Plano Financeiro)"},
    {u"2123", u"2123-Benefícios previdenciários - Tribunal de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {u"2124", u"2124-Benefícios previdenciários - Ministério Público de Contas - Fundo em Repartição (Plano Financeiro)"},
    {u"2125", u"2125-Benefícios previdenciários - Ministério Público de Contas dos Municípios - Fundo em Repartição (Plano Financeiro)"},
    {u"2131", u"2131-Benefícios previdenciários - Tribunal de Justiça - Fundo em Repartição (Plano Financeiro)"},
    {u"2132", u"2132-Benefícios previdenciários - Tribunal de Justiça Militar - Fundo em Repartição (Plano Financeiro)"},
    {u"2141", u"2141-Benefícios previdenciários - Ministério Público - Fundo em Repartição (Plano Financeiro)"},
    {u"2151", u"2151-Benefícios previdenciários - Defensoria Pública - Fundo em Repartição (Plano Financeiro)"},
    {u"3110", u"3110-Transf.União Emenda Parlam. individual"},
    {u"3120", u"3120-Transf.União Emenda Parlam. bancada"},
    {u"3210", u"3210-Transf.Estados Emenda Parlam. individual"},
    {u"3220", u"3220-Transf.Estados Emenda Parlam. bancada"},
};

// The captions of the pension complements in the source structure before 2022.
const Complemento kComplementosAntigos[] = {
    {u"1111", u"1111-Plano Previdênciario - Poder Executivo"},
    {u"1121", u"1121-Plano Previdênciario - Poder Legislativo"},
    {u"1123", u"1123-Plano Previdênciario - Tribunal de Contas dos Municípios"},
    {u"2111", u"2111-Plano Financeiro - Poder Executivo"},
    {u"2121", u"2121-Plano Financeiro - Poder Legislativo"},
    {u"2123", u"2123-Plano Financeiro - Tribunal de Contas dos Municípios"},
};

// Groups of complements, by code.
const std::initializer_list<const char16_t*> kCapitalizacao = {u"1111", u"1121", u"1122", u"1123", u"1124",
                                                               u"1125", u"1131", u"1132", u"1141", u"1151"};
const std::initializer_list<const char16_t*> kReparticao = {u"2111", u"2121", u"2122", u"2123", u"2124",
                                                            u"2125", u"2131", u"2132", u"2141", u"2151"};

// Kind codes of sources that parliamentary amendments of the Union (U) and of the
// states (E) cannot be tied to.
const std::initializer_list<const char16_t*> kSemEmendaUniao = {
    u"500", u"501", u"540", u"541", u"542", u"543", u"544", u"550", u"551", u"552", u"553", u"571", u"572", u"574",
    u"576", u"621", u"622", u"632", u"633", u"634", u"701", u"702", u"705", u"710", u"750", u"751", u"753", u"754",
    u"755", u"756", u"757", u"758", u"760", u"800", u"801", u"802", u"803", u"860", u"861", u"862", u"869", u"880"};
const std::initializer_list<const char16_t*> kSemEmendaEstado = {
    u"500", u"501", u"540", u"541", u"542", u"543", u"544", u"550", u"551", u"552", u"553", u"570", u"572", u"574",
    u"600", u"601", u"602", u"603", u"604", u"621", u"622", u"631", u"633", u"662", u"700", u"702", u"704", u"706",
    u"707", u"708", u"709", u"712", u"713", u"714", u"750", u"751", u"752", u"753", u"755", u"756", u"757", u"758",
    u"760", u"800", u"801", u"802", u"803", u"860", u"861", u"862", u"869", u"880", u"898"};

bool em(QStringView valor, std::initializer_list<const char16_t*> lista) {
  return std::any_of(lista.begin(), lista.end(), [&](const char16_t* v) { return valor == QStringView(v); });
}

// Collects captions and codes in order.
class Lista {
 public:
  // Writes straight into the caller's result, which must outlive the Lista.
  explicit Lista(ComplementosDaFonte& r) : r_(r) {}
  void naoSeAplica() { poe(u"0", kNaoSeAplica); }
  // The complements of the codes, from the catalogue; `marca` when the group marks the
  // source.
  void codigos(std::initializer_list<const char16_t*> codigos, bool marca, std::span<const Complemento> catalogo = kComplementos) {
    // Output follows the order of codigos, not the order of the catalogue.
    for (const char16_t* c : codigos)
      for (const Complemento& k : catalogo)
        if (QStringView(c) == QStringView(k.codigo)) poe(k.codigo, k.legenda);
    // marca is ORed in even when no code was found, and nothing clears it, so one marking group
    // marks the whole result.
    r_.marcado = r_.marcado || marca;
  }

 private:
  void poe(const char16_t* codigo, const char16_t* legenda) {
    r_.codigos << QString::fromUtf16(codigo);
    r_.legendas << QString::fromUtf16(legenda);
  }
  ComplementosDaFonte& r_;
};

// The kind code of a source: the three digits after its first.
QString especificacao(const QString& dotless) { return dotless.mid(1, 3); }

bool fonteVazia(const QString& fonte) { return semPontos(fonte).trimmed().isEmpty(); }

void entrega(ListaDeEscolhas* controle, const ComplementosDaFonte& c, bool aceitaDescricao) {
  // A null control still lets the caller get marcado; only the filling is skipped.
  if (!controle) return;
  // The pre-2022 wrapper passes true and gets the filling that also takes a description; the 2022
  // wrapper passes false.
  if (aceitaDescricao)
    controle->preencheComDescricao(c.legendas, c.codigos);
  else
    controle->preenche(c.legendas, c.codigos);
}

}  // namespace

QString TPCASP::MascaraCodigoReceita() {
  const bool nova = NovaEstruturaReceita();
  const int nivel = NivelCodigoReceita();
  for (const MascaraReceita& m : kMascarasReceita)
    if (m.nivel == nivel || m.nivel == 0) return QString::fromUtf16(nova ? m.nova : m.antiga);
  return {};
}

QString TPCASP::MascaraFonteRecurso() {
  const int a = ano();
  // Sources of 2019 to 2021 get the longer mask with a detail part; any other year gets the
  // shorter one.
  return a >= 2019 && a <= 2021 ? QStringLiteral("9.999.9999;1;") : QStringLiteral("9.999;1;");
}

int TPCASP::TamanhoDetalheFonte(const QString& UF) { return int(detalheFonte(IndiceUF(UF)).size()); }

bool TPCASP::UtilizaFonteRecurso2022() {
  // Both the year and the chart standard must qualify: a state outside kFonte2022 keeps the old
  // sources after 2022.
  return ano() >= 2022 && std::any_of(std::begin(kFonte2022), std::end(kFonte2022), [&](const char16_t* uf) { return F_UF_PLANO == uf; });
}

ComplementosDaFonte complementosFonte2022(const QString& fonte, int n, int ano) {
  ComplementosDaFonte r;
  // Before 2022 the list stays empty, without even the Não se Aplica entry, and marcado stays
  // false.
  if (ano < 2022) return r;
  Lista l(r);
  // The kind code is the three characters after the first of the dotless source: 1500 gives 500.
  const QString k = especificacao(semPontos(fonte));
  // Pension complements are offered for kinds 500 and 501 only when n is 8.
  const bool previdencia = n == 8 && (k == u"500" || k == u"501");
  l.naoSeAplica();
  // Não se Aplica always comes first, then the groups in the order of these tests; for 500 with n
  // 8 that is 1001, 1002 and both pension groups, with no amendment codes since 500 is in both
  // exclusion lists, and marcado is true.
  if (k == u"500") l.codigos({u"1001", u"1002"}, true);
  if (em(k, {u"540", u"541", u"542", u"543"})) l.codigos({u"1070"}, true);
  if (k == u"800" || previdencia) l.codigos(kCapitalizacao, true);
  if (k == u"801" || previdencia) l.codigos(kReparticao, true);
  // Union amendments are offered to every kind not excluded, and they mark the source.
  if (!em(k, kSemEmendaUniao)) l.codigos({u"3110", u"3120"}, true);
  // State amendments exist from 2023 and do not mark the source, so a source offered only them
  // stays unmarked.
  if (ano >= 2023 && !em(k, kSemEmendaEstado)) l.codigos({u"3210", u"3220"}, false);
  return r;
}

// Before 2022 the source structure alone decides; from 2022 the record type picks the revenue
// rules (R, using the revenue code s3) or the expense rules (D, using s2), and any other type gets
// only Não se Aplica.
ComplementosDaFonte complementosFonte(const QString& fonte, const QString& tipoRD, const QString& s2, const QString& s3,
                                      int n, int ano, const QString& estado) {
  ComplementosDaFonte r;
  Lista l(r);
  const QString d = semPontos(fonte);
  const QString k = especificacao(d);
  if (ano < 2022) {
    // The source structure before 2022.
    if (k == u"410") {
      l.codigos({u"1111", u"1121", u"1123"}, true, kComplementosAntigos);
      l.naoSeAplica();
    } else if (k == u"420") {
      l.codigos({u"2111", u"2121", u"2123"}, true, kComplementosAntigos);
      l.naoSeAplica();
    } else if (k == u"550") {
      l.codigos({u"3110"}, true);
    } else if (k == u"940" || (estado == u"RS" && d.mid(1, 1) == u"2") || d.mid(1, 2) != u"97") {
      l.naoSeAplica();
      l.codigos({u"3110", u"3120"}, true);
    }
    return r;
  }
  const bool previdencia = n == 8 && (k == u"500" || k == u"501");
  l.naoSeAplica();
  if (tipoRD == u"R") {
    // digitos keeps only the digits of s3, for the four-digit test; receita is its semPontos form,
    // for the three- and six-digit prefixes.
    static const QRegularExpression naoDigitos(QStringLiteral("\\D"));
    const QString digitos = QString(s3).remove(naoDigitos);
    const QString receita = semPontos(s3);
    // Unlike on the expense side, kind 543 is not offered 1070 here.
    if (em(QStringView(digitos).left(4), {u"1715", u"1751"}) && em(k, {u"540", u"541", u"542"})) l.codigos({u"1070"}, true);
    // On the revenue side, Union amendments also need a revenue starting with 171 or 241; state
    // amendments below need 172 or 242.
    if (em(QStringView(receita).left(3), {u"171", u"241"}) && !em(k, kSemEmendaUniao)) l.codigos({u"3110", u"3120"}, true);
    if (ano >= 2023 && em(QStringView(receita).left(3), {u"172", u"242"}) && !em(k, kSemEmendaEstado))
      l.codigos({u"3210", u"3220"}, false);
    // A revenue starting with 111, or one of the six listed codes, offers 1001 and 1002 together,
    // but only for kind 500.
    if ((QStringView(receita).left(3) == u"111" ||
         em(QStringView(receita).left(6), {u"171151", u"171152", u"172150", u"172151", u"172152", u"132101"})) &&
        k == u"500")
      l.codigos({u"1001", u"1002"}, true);
    // Unlike complementosFonte2022, only two codes of each pension group are offered here: 1111
    // and 1121, or 2111 and 2121.
    if (k == u"800" || previdencia) l.codigos({u"1111", u"1121"}, true);
    if (k == u"801" || previdencia) l.codigos({u"2111", u"2121"}, true);
  } else if (tipoRD == u"D") {
    if (k == u"500") {
      // For kind 500 the prefix of s2 picks one code: 12 gives 1001, 10 gives 1002, and anything
      // else gives neither.
      if (s2.left(2) == u"12") l.codigos({u"1001"}, true);
      if (s2.left(2) == u"10") l.codigos({u"1002"}, true);
    }
    if (em(k, {u"540", u"541", u"542", u"543"})) l.codigos({u"1070"}, true);
    if (k == u"800" || previdencia) l.codigos({u"1111", u"1121"}, true);
    if (k == u"801" || previdencia) l.codigos({u"2111", u"2121"}, true);
    if (!em(k, kSemEmendaUniao)) l.codigos({u"3110", u"3120"}, true);
    if (ano >= 2023 && !em(k, kSemEmendaEstado)) l.codigos({u"3210", u"3220"}, false);
  }
  return r;
}

bool TPCASP::ComplementosFonte(ListaDeEscolhas* Controle, const QString& Fonte, const QString& TipoRD, const QString& S2,
                               const QString& S3, int N) {
  // An empty source returns false before the year is read and leaves the control untouched.
  if (fonteVazia(Fonte)) return false;
  try {
    // entrega runs only after the list is built, so an exception from the reading, ano() included,
    // leaves the control unfilled.
    const ComplementosDaFonte c = complementosFonte(Fonte, TipoRD, S2, S3, N, ano(), FEstado);
    entrega(Controle, c, true);
    return c.marcado;
  } catch (const std::exception&) {
    // A screen asks while the person types: a question it cannot answer offers nothing.
    return false;
  }
}

bool TPCASP::ComplementosFonte2022(ListaDeEscolhas* Controle, const QString& Fonte, int N) {
  if (fonteVazia(Fonte)) return false;
  try {
    // The 2022 rules ignore the record type and the revenue and expense codes; before 2022 the
    // control is handed empty lists.
    const ComplementosDaFonte c = complementosFonte2022(Fonte, N, ano());
    entrega(Controle, c, false);
    return c.marcado;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace murav::pcasp
