/*
 * Turns expense classifications and revenue codes into the keys that the rules database is
 * searched by. Two per-state tables feed those keys. kDetalhes holds the filler appended when a
 * classification has no sub-breakdown, and kTamanhosReceita holds how many characters of a dotless
 * revenue code are kept in each fiscal-year band; each table has a default for states it does not
 * list. partesDelimitadas splits the dotted text that TCatec::de spreads over its fields, and
 * chave and chaveCodigoReceita build the keys from the result.
 */
#include "classificacao.h"

#include "pcasp.h"

#include <array>

namespace murav::pcasp {
namespace {

constexpr int kEstados = 27;

// The resource-source detail by state, in the order of the state list.
struct Detalhe {
  TPCASPUF uf;
  const char16_t* preenchimento;
};
const Detalhe kDetalhes[] = {
    {TPCASPUF::UfAL, u"00000000"}, {TPCASPUF::UfTO, u"00000000"},
    {TPCASPUF::UfRO, u"000000"},   {TPCASPUF::UfRS, u"000000"},
    {TPCASPUF::UfMT, u"0000"},     {TPCASPUF::UfPA, u"0000"},     {TPCASPUF::UfPR, u"0000"},
};
constexpr const char16_t* kDetalhePadrao = u"00";

// Characters of the dotless revenue code the rules keep, by fiscal-year band.
struct TamanhoReceita {
  TPCASPUF uf;
  int ate2017, em2018, em2019e2020, desde2021;
};
const TamanhoReceita kTamanhosReceita[] = {
    // state       to 2017  2018  2019-20  from 2021
    {TPCASPUF::UfAC, 8, 10, 10, 10},
    {TPCASPUF::UfAL, 16, 14, 14, 14},
    {TPCASPUF::UfBA, 8, 12, 12, 12},
    {TPCASPUF::UfCE, 8, 10, 10, 10},
    {TPCASPUF::UfMS, 8, 8, 8, 12},
    {TPCASPUF::UfMT, 10, 14, 14, 14},
    {TPCASPUF::UfPA, 10, 10, 10, 10},
    {TPCASPUF::UfPR, 12, 14, 14, 14},
    {TPCASPUF::UfRN, 8, 10, 10, 10},
    {TPCASPUF::UfRO, 14, 14, 14, 14},
    {TPCASPUF::UfRS, 14, 14, 14, 14},
    {TPCASPUF::UfSP, 8, 8, 10, 10},
    {TPCASPUF::UfTO, 16, 16, 16, 16},
};
constexpr TamanhoReceita kTamanhoReceitaPadrao{TPCASPUF::UfAC, 8, 8, 8, 8};

bool ehBranco(QChar c) { return c.unicode() >= 1 && c.unicode() <= u' '; }

}  // namespace

QString detalheFonte(int indiceUF) {
  for (const Detalhe& d : kDetalhes)
    if (int(d.uf) == indiceUF) return QString::fromUtf16(d.preenchimento);
  return QString::fromUtf16(kDetalhePadrao);
}

int tamanhoCodigoReceita(int indiceUF, int ano) {
  const TamanhoReceita* t = &kTamanhoReceitaPadrao;
  // A row counts only when the index is between 0 and kEstados - 1. Example: SP keeps 8 characters
  // in 2018 and 10 in 2019.
  for (const TamanhoReceita& e : kTamanhosReceita)
    if (int(e.uf) == indiceUF && indiceUF >= 0 && indiceUF < kEstados) t = &e;
  // The bands are checked newest first: after 2020, 2019 to 2020, 2018, then any earlier year,
  // zero and negative years included.
  if (ano > 2020) return t->desde2021;
  if (ano >= 2019) return t->em2019e2020;
  if (ano == 2018) return t->em2018;
  return t->ate2017;
}

QStringList partesDelimitadas(const QString& texto, QChar delimitador) {
  QStringList partes;
  qsizetype i = 0;
  const qsizetype n = texto.size();
  const auto pulaBrancos = [&] {
    while (i < n && ehBranco(texto[i])) ++i;
  };
  pulaBrancos();
  while (i < n) {
    QString parte;
    if (texto[i] == u'"') {
      // A quoted part: up to the closing quote; a doubled quote stands for one.
      ++i;
      while (i < n) {
        if (texto[i] == u'"') {
          if (i + 1 < n && texto[i + 1] == u'"') {
            parte += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        parte += texto[i++];
      }
    } else {
      const qsizetype inicio = i;
      while (i < n && !ehBranco(texto[i]) && texto[i] != delimitador && texto[i] != QChar()) ++i;
      parte = texto.mid(inicio, i - inicio);
    }
    partes << parte;
    pulaBrancos();
    if (i < n && texto[i] == delimitador) {
      // A delimiter at the very end adds one empty part, so "a.b." gives a, b and an empty part.
      // Two delimiters in a row give an empty part between them: "a..b" gives a, an empty part and
      // b.
      if (i + 1 == n) partes << QString();
      do ++i;
      while (i < n && ehBranco(texto[i]));
    }
  }
  return partes;
}

TCatec TCatec::de(const QString& valor) {
  TCatec c;
  if (valor.isEmpty()) return c;
  const QStringList p = partesDelimitadas(valor, u'.');
  QString* campos[] = {&c.Categoria, &c.Grupo, &c.Modalidade, &c.Elemento, &c.Desdobro};
  // Parts from the sixth on are joined without dots: 3.3.90.30.01.02.03 gives Subdesdobro "0203".
  for (qsizetype i = 0; i < p.size(); ++i) {
    if (i < 5) *campos[i] = p[i];
    else c.Subdesdobro += p[i];
  }
  return c;
}

QString TCatec::pontuado() const {
  QString s = Categoria + u'.' + Grupo + u'.' + Modalidade + u'.' + Elemento;
  // The first four parts always appear with their dots, even when empty; an empty breakdown or
  // sub-breakdown is dropped along with its dot.
  if (!Desdobro.isEmpty()) s += u'.' + Desdobro;
  if (!Subdesdobro.isEmpty()) s += u'.' + Subdesdobro;
  return s;
}

QString TCatec::chave(int indiceUF) const {
  return Categoria + Grupo + Modalidade + Elemento + Desdobro + (Subdesdobro.isEmpty() ? detalheFonte(indiceUF) : Subdesdobro);
}

QString chaveCodigoReceita(const QString& codre, int indiceUF, int ano) {
  QString s = codre;
  // The dots go before the cut, so 1.1.1.2.01.01.00 cut to 8 characters gives 11120101; a shorter
  // code is kept whole.
  s.remove(u'.');
  return s.left(tamanhoCodigoReceita(indiceUF, ano));
}

}  // namespace murav::pcasp
