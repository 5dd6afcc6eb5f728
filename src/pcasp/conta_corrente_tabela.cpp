/*
 * Answers, from a static per-state table, which column expressions a current-account class gives
 * for a mode. responde gathers the class's rows and reads the fiscal year as the table's
 * LeituraAno demands. It then hands the chosen row to valor, which returns the names of mode "A"
 * as a list, or a text mode's items joined with commas. itensDaCelula follows "=X" references
 * between the cells of one row, and Expansor turns each item into its expression. The Leitor
 * converts the year once; while semAno is set it throws PrecisaDoAno instead, which lets responde
 * learn whether an answer depends on the year at all.
 */
#include "conta_corrente_tabela.h"

#include "exercicio.h"

#include <QRegularExpression>

#include <stdexcept>
#include <vector>

namespace murav::pcasp::cc {
namespace {

// Thrown while a question is asked without the year, to learn that the answer needs it.
struct PrecisaDoAno {};

const QString kIsf = QStringLiteral("COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");

// Splits at `separador` where it stands outside parentheses and quotes.
QStringList divide(QStringView texto, QChar separador) {
  // A quote opens only outside quotes and closes only on the same character, so the other quote
  // and any separator or parenthesis inside it are text: divide("F(a,b), 'x,y', C", ',') gives
  // F(a,b), 'x,y' and C.
  QStringList partes;
  int profundidade = 0;
  QChar aspas;
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (!aspas.isNull()) {
      if (c == aspas) aspas = QChar();
    } else if (c == u'"' || c == u'\'') {
      aspas = c;
    } else if (c == u'(') {
      ++profundidade;
    } else if (c == u')') {
      --profundidade;
    } else if (c == separador && profundidade == 0) {
      partes << texto.mid(inicio, i - inicio).trimmed().toString();
      inicio = i + 1;
    }
  }
  if (!aspas.isNull() || profundidade != 0)
    throw std::logic_error("unbalanced quotes or parentheses in a current-account cell: " + texto.toString().toStdString());
  partes << texto.mid(inicio).trimmed().toString();
  return partes;
}

bool ehNomeDeColuna(const QString& s) {
  static const QRegularExpression nome(QStringLiteral("^[A-Z_][A-Z0-9_]*$"));
  return nome.match(s).hasMatch();
}

QString semAlias(const QString& item) {
  static const QRegularExpression alias(QStringLiteral("\\s*\\bAS\\s+[A-Za-z_][A-Za-z0-9_]*\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  QString s = item;
  s.remove(alias);
  return s;
}

// Picks, among the entries of one name, the one for the fiscal year (reading the year only
// when the entries differ by year).
template <class Entrada>
const Entrada* paraOAno(const std::vector<const Entrada*>& entradas, Leitor& leitor) {
  if (entradas.empty()) return nullptr;
  // A single entry for every year answers without touching the Leitor, so neither a conversion
  // error nor PrecisaDoAno can arise here.
  if (entradas.size() == 1 && entradas.front()->anos.sempre()) return entradas.front();
  const int ano = leitor.ano();
  // The first entry whose range holds the year wins, so the order of entries decides overlapping
  // ranges; when no range holds the year the result is null.
  for (const Entrada* e : entradas)
    if (e->anos.contem(ano)) return e;
  return nullptr;
}

class Expansor {
 public:
  Expansor(const Tabela& tabela, Leitor& leitor) : t_(tabela), l_(leitor) {}

  // Splits at + outside parentheses and quotes, expands each piece and joins them with nothing
  // between, so the operators must live inside the quoted pieces.
  QString item(const QString& texto) {
    QStringList pecas = divide(texto, u'+');
    QString alias;
    QString& ultima = pecas.last();
    // An alias is sought only on the last piece, only when it is not a quoted text, and
    // case-sensitively, unlike semAlias: "UG AS UNIDADE" expands UG alone and gives "CONDIA_TCE.UG
    // AS UNIDADE".
    if (!ultima.startsWith(u'"')) {
      static const QRegularExpression comAlias(QStringLiteral("^(\\S+)\\s+AS\\s+([A-Za-z_][A-Za-z0-9_]*)$"));
      const auto m = comAlias.match(ultima);
      if (m.hasMatch()) {
        alias = m.captured(2);
        ultima = m.captured(1);
      }
    }
    QString resultado;
    for (const QString& peca : pecas) resultado += this->peca(peca);
    if (!alias.isEmpty()) resultado += QStringLiteral(" AS ") + alias;
    return resultado;
  }

  QStringList itens(const QString& celula) {
    QStringList resultado;
    for (const QString& i : divide(celula, u',')) resultado << item(i);
    return resultado;
  }

  // "=A*": the "A" names with the table's substitutions.
  QStringList substituidos(const QStringList& nomes) {
    QStringList resultado;
    for (qsizetype i = 0; i < nomes.size();) {
      qsizetype usados = 0;
      const Substituicao* s = substituicao(nomes, i, usados);
      if (s) {
        if (*s->item) resultado << item(QString::fromUtf16(s->item));
        i += usados;
        continue;
      }
      resultado << (nomes[i] == u"ISF" ? item(QStringLiteral("isf AS ISF")) : item(nomes[i]));
      ++i;
    }
    return resultado;
  }

 private:
  QString peca(const QString& p) {
    // Order of tests: a quoted text loses its quotes, then isf, then the table's names, then a
    // bare column, so a table name shadows a column of the same name.
    if (p.size() >= 2 && p.startsWith(u'"') && p.endsWith(u'"')) return p.mid(1, p.size() - 2);
    if (p == u"isf") return kIsf;
    std::vector<const Nome*> entradas;
    for (const Nome& n : t_.nomes)
      if (p == n.nome) entradas.push_back(&n);
    if (!entradas.empty()) {
      const Nome* n = paraOAno(entradas, l_);
      if (!n) throw std::logic_error("no text for this year: " + p.toStdString());
      // A computed text comes from the engine through the Leitor; otherwise the name's item is
      // expanded again, so names may be built from other names.
      return n->calcula ? n->calcula(l_) : item(QString::fromUtf16(n->item));
    }
    if (ehNomeDeColuna(p)) return QStringLiteral("CONDIA_TCE.") + p;
    throw std::logic_error("unknown item in a current-account cell: " + p.toStdString());
  }

  const Substituicao* substituicao(const QStringList& nomes, qsizetype i, qsizetype& usados) {
    std::vector<const Substituicao*> entradas;
    qsizetype tamanho = 0;
    for (const Substituicao& s : t_.substituicoes) {
      const QStringList chave = divide(QString::fromUtf16(s.nomes), u',');
      if (nomes.mid(i, chave.size()) == chave) {
        entradas.push_back(&s);
        tamanho = chave.size();
      }
    }
    const Substituicao* s = paraOAno(entradas, l_);
    usados = tamanho;
    return s;
  }

  const Tabela& t_;
  Leitor& l_;
};

qsizetype indiceDoModo(const Tabela& t, const QString& modo) {
  for (qsizetype i = 0; i < qsizetype(t.modos.size()); ++i)
    if (t.modos[i] && modo == t.modos[i]) return i;
  return -1;
}

QStringList nomesDoA(const QString& celula) {
  QStringList nomes;
  for (const QString& n : divide(celula, u',')) nomes << (n == u"''" ? QString() : n);
  return nomes;
}

// The items of one cell, following "=X" references to the row's other cells.
QStringList itensDaCelula(const Tabela& t, const Linha& linha, qsizetype modo, Leitor& l, int profundidade = 0) {
  // References nested deeper than five cells are treated as a cycle rather than followed.
  if (profundidade > 4) throw std::logic_error("current-account cells refer to each other in a circle");
  const QString celula = QString::fromUtf16(linha.valores[modo]);
  Expansor e(t, l);
  if (!celula.startsWith(u'=')) return e.itens(celula);
  QString ref = celula.mid(1);
  const bool estrela = ref.endsWith(u'*');
  const bool menosAlias = ref.endsWith(u'-');
  if (estrela || menosAlias) ref.chop(1);
  const qsizetype outro = indiceDoModo(t, ref);
  if (outro < 0 || !linha.valores[outro]) throw std::logic_error("a cell refers to a mode the row lacks");
  // A reference to "A" reads its bare names, which works only when "A" is the table's first mode;
  // a trailing * applies the substitutions, and a trailing - changes nothing here.
  if (outro == 0 && QString::fromUtf16(t.modos[0]) == u"A") {
    const QStringList nomes = nomesDoA(QString::fromUtf16(linha.valores[0]));
    if (estrela) return e.substituidos(nomes);
    QStringList itens;
    for (const QString& n : nomes) itens << e.item(n);
    return itens;
  }
  QStringList itens = itensDaCelula(t, linha, outro, l, profundidade + 1);
  if (menosAlias)
    for (QString& i : itens) i = semAlias(i);
  return itens;
}

QVariant valor(const Tabela& t, const Linha& linha, qsizetype modo, Leitor& l) {
  const char16_t* celula = linha.valores[modo];
  // A null cell and "-" both mean the class does not answer the mode, giving an invalid QVariant
  // that leaves the caller's result alone.
  if (!celula || QStringView(celula) == u"-") return {};
  if (QStringView(t.modos[modo]) == u"A") return nomesDoA(QString::fromUtf16(celula));
  if (!*celula) return QString(u""_qs);
  return itensDaCelula(t, linha, modo, l).join(QStringLiteral(", "));
}

bool tipado(const Tabela& t, int classe, const QString& modo) {
  for (const AnoTipado& a : t.tipados)
    if (a.classe == classe && (!a.modos || divide(QString::fromUtf16(a.modos), u',').contains(modo))) return true;
  return false;
}

}  // namespace

int Leitor::ano() {
  // While responde probes for year-independent answers, any need of the year aborts the probe
  // instead of converting.
  if (semAno) throw PrecisaDoAno{};
  // Only a successful conversion is cached; a failing text throws again on each call, in the
  // message form mensagemTipada has at that time.
  if (!ano_) ano_ = anoDaContaCorrente(exercicio_, mensagemTipada);
  return *ano_;
}

bool conhece(const Tabela& tabela, int classe) {
  for (const Linha& l : tabela.linhas)
    if (l.classe == classe) return true;
  return false;
}

QVariant responde(const Tabela& t, int classe, const QString& modo, Leitor& l) {
  l.mensagemTipada = tipado(t, classe, modo);
  // Sempre converts the year even when the class has no row, so a bad year fails every question on
  // such a table.
  if (t.leitura == LeituraAno::Sempre) l.ano();
  std::vector<const Linha*> linhas;
  for (const Linha& linha : t.linhas)
    if (linha.classe == classe) linhas.push_back(&linha);
  if (linhas.empty()) return {};
  const bool variantes = linhas.size() > 1 || !linhas.front()->anos.sempre();
  if (variantes && t.leitura == LeituraAno::PorClasse) l.ano();
  const qsizetype m = indiceDoModo(t, modo);
  if (m < 0) return {};
  if (variantes && t.leitura == LeituraAno::PorModo) {
    // The year is read only when the class's rows answer this mode differently.
    l.semAno = true;
    try {
      const QVariant primeira = valor(t, *linhas.front(), m, l);
      bool iguais = true;
      // The first row is compared with itself too; a row that needs the year throws PrecisaDoAno
      // out of the whole probe.
      for (const Linha* linha : linhas) iguais = iguais && valor(t, *linha, m, l) == primeira;
      l.semAno = false;
      // Equal answers from every row make the year irrelevant, so it is never converted; differing
      // answers fall through to choosing a row by year.
      if (iguais) return primeira;
    } catch (const PrecisaDoAno&) {
      l.semAno = false;
    }
  }
  const Linha* escolhida = paraOAno(linhas, l);
  return escolhida ? valor(t, *escolhida, m, l) : QVariant();
}

QStringList itensDoTexto(QStringView texto) { return divide(texto, u','); }

}  // namespace murav::pcasp::cc
