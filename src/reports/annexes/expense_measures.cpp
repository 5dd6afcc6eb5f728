#include "reports/annexes/expense_measures.h"

#include "platform/value/errors.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace murav::reports {

namespace {

// The distinct conditions of one level (the fichas', the commitments'), each read as a mark
// of the row: "CASE WHEN (condition) THEN 1 END", 1 where the engine finds it true.
class Marcas {
 public:
  // The mark's bit of a condition (0: an empty condition, which every row meets).
  quint64 bit(const QString& condicao) {
    if (condicao.isEmpty()) return 0;
    qsizetype i = condicoes_.indexOf(condicao);
    if (i < 0) {
      if (condicoes_.size() == 64) throw Error(QStringLiteral("Condições demais para as somas do relatório."));
      condicoes_.append(condicao);
      i = condicoes_.size() - 1;
    }
    return quint64(1) << i;
  }
  QStringList colunas() const {
    QStringList c;
    for (const QString& condicao : condicoes_) c << QStringLiteral("CASE WHEN (%1) THEN 1 END").arg(condicao);
    return c;
  }
  int quantas() const { return int(condicoes_.size()); }
  // The marks a row's columns from `primeira` on carry.
  quint64 le(const db::Query& q, int primeira) const {
    quint64 m = 0;
    for (int i = 0; i < quantas(); ++i)
      if (!q.field(primeira + i).isNull()) m |= quint64(1) << i;
    return m;
  }

 private:
  QStringList condicoes_;
};

QString ou(const QStringList& condicoes) {
  QStringList c;
  for (const QString& o : condicoes) {
    if (o.isEmpty()) return {};  // a part that takes every row: no filter
    c << QStringLiteral("(%1)").arg(o);
  }
  return c.join(QStringLiteral(" OR "));
}

}  // namespace

MedidasDaDespesa::MedidasDaDespesa(QStringList chave, QString fichas)
    : chave_(std::move(chave)), fichas_(std::move(fichas)) {}

void MedidasDaDespesa::adiciona(MedidaRelatorio& medida, QList<Parte> partes) {
  for (Parte& p : partes) partes_.append({std::move(p), &medida});
}

void MedidasDaDespesa::abre(db::Connection& conexao, const QList<std::pair<QString, Value>>& parametros) {
  QList<MedidaRelatorio*> medidas;
  for (const ParteDe& p : partes_) {
    p.medida->fecha();
    if (!medidas.contains(p.medida)) medidas.append(p.medida);
  }
  if (partes_.isEmpty()) return;

  // What each part asks of its ficha and of its commitment, as marks.
  Marcas daFicha;
  Marcas doEmpenho;
  struct Soma {
    Movimentos de;
    int medida;
    quint64 ficha;
    quint64 empenho;
  };
  std::vector<Soma> somas;
  bool liquidacoes = false;
  for (const ParteDe& p : partes_) {
    somas.push_back({p.parte.de, int(medidas.indexOf(p.medida)), daFicha.bit(p.parte.daFicha),
                     p.parte.de == Movimentos::Liquidacoes ? doEmpenho.bit(p.parte.doEmpenho) : 0});
    liquidacoes = liquidacoes || p.parte.de == Movimentos::Liquidacoes;
  }

  // Each ficha's row of the key and its marks.
  struct Ficha {
    int linha;
    quint64 marcas;
  };
  QHash<qint64, Ficha> fichas;
  QList<QStringList> linhas;
  QHash<QString, int> daLinha;
  {
    QStringList colunas{QStringLiteral("D.FICHA")};
    colunas += chave_;
    colunas += daFicha.colunas();
    const QString sql = QStringLiteral("SELECT %1 FROM DESDIS D").arg(colunas.join(QStringLiteral(", "))) +
                        (fichas_.isEmpty() ? QString() : QStringLiteral(" WHERE ") + fichas_);
    const int k = int(chave_.size());
    leLinhas(conexao, QStringLiteral("qrFichasDasSomas"), sql, parametros, [&](const db::Query& q) {
      QStringList chave;
      for (int i = 0; i < k; ++i) chave << q.field(1 + i).asString();
      const QString texto = MedidaRelatorio::chaveDe(chave);
      auto l = daLinha.constFind(texto);
      if (l == daLinha.cend()) {
        l = daLinha.insert(texto, int(linhas.size()));
        linhas.append(chave);
      }
      fichas.insert(q.field(0).asInteger(), {*l, daFicha.le(q, 1 + k)});
    });
  }

  const int nMedidas = int(medidas.size());
  std::vector<std::optional<Decimal>> total(size_t(linhas.size()) * size_t(nMedidas));
  // The row's amounts of the parts of `de`, from column `primeira` on, into the ficha's row
  // (a null amount is a part whose conditions the row did not meet).
  const auto soma = [&](const db::Query& q, int primeira, Movimentos de, const Ficha& f, quint64 empenho) {
    int coluna = primeira;
    for (const Soma& s : somas) {
      if (s.de != de) continue;
      const Value v = q.field(coluna++);
      if (v.isNull() || (f.marcas & s.ficha) != s.ficha || (empenho & s.empenho) != s.empenho) continue;
      std::optional<Decimal>& t = total[size_t(f.linha) * size_t(nMedidas) + size_t(s.medida)];
      t = t.value_or(Decimal()) + v.asDecimal();
    }
  };
  // The statement over the rows of `de` (from `tabela`, which reaches them from the fichas
  // when these are narrowed): its link to the ficha or the commitment first, then
  // `alemDaLigacao`, then one column per part of `de`: a sum per link where `agrupa`, the
  // row's own amount otherwise; null where the part's condition admits no row.
  const auto le = [&](Movimentos de, const QString& tabela, const QString& ligacao, const QStringList& alemDaLigacao,
                      bool agrupa, const std::function<void(const db::Query&)>& linha) {
    QStringList colunas{ligacao};
    colunas += alemDaLigacao;
    QStringList condicoes;
    for (const ParteDe& p : partes_) {
      if (p.parte.de != de) continue;
      const QString valor = p.parte.onde.isEmpty()
                                ? QStringLiteral("COALESCE(%1, 0)").arg(p.parte.valor)
                                : QStringLiteral("CASE WHEN %1 THEN COALESCE(%2, 0) END").arg(p.parte.onde, p.parte.valor);
      colunas << (agrupa ? QStringLiteral("SUM(%1)").arg(valor) : valor);
      condicoes << p.parte.onde;
    }
    QStringList onde;
    if (!fichas_.isEmpty()) onde << QStringLiteral("(%1)").arg(fichas_) << ligacao + QStringLiteral(" IS NOT NULL");
    // Every commitment when its liquidations are read after it.
    const QString algumaParte = de == Movimentos::Empenhos && liquidacoes ? QString() : ou(condicoes);
    if (!algumaParte.isEmpty()) onde << QStringLiteral("(%1)").arg(algumaParte);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral(", ")), tabela);
    if (!onde.isEmpty()) sql += QStringLiteral(" WHERE ") + onde.join(QStringLiteral(" AND "));
    if (agrupa) sql += QStringLiteral(" GROUP BY ") + ligacao;
    leLinhas(conexao, QStringLiteral("qrSomas"), sql, parametros, linha);
  };
  const auto tem = [&](Movimentos de) {
    return std::any_of(somas.begin(), somas.end(), [de](const Soma& s) { return s.de == de; });
  };
  // Narrowed fichas are read first and their rows reached through the indexes: the outer
  // joins keep that order (an inner join lets the engine read every row and look its ficha
  // up), and the rows a ficha without movements gives are left out by their link.
  const QString deFichas = fichas_.isEmpty() ? QString() : QStringLiteral("DESDIS D LEFT JOIN ");

  if (tem(Movimentos::Alteracoes)) {
    le(Movimentos::Alteracoes,
       fichas_.isEmpty() ? QStringLiteral("DESALD A") : deFichas + QStringLiteral("DESALD A ON A.FICHA = D.FICHA"),
       QStringLiteral("A.FICHA"), {}, true, [&](const db::Query& q) {
         const auto f = fichas.constFind(q.field(0).asInteger());
         if (f != fichas.cend()) soma(q, 1, Movimentos::Alteracoes, *f, 0);
       });
  }

  // Each commitment's ficha and marks, for its liquidations.
  struct Empenho {
    Ficha ficha;
    quint64 marcas;
  };
  QHash<qint64, Empenho> empenhos;
  const QString tabelaDosEmpenhos =
      fichas_.isEmpty() ? QStringLiteral("DESPES E") : deFichas + QStringLiteral("DESPES E ON E.FICHA = D.FICHA");
  if (liquidacoes) {
    // One row per commitment: its key, its ficha, its marks, then its parts' amounts.
    QStringList alem{QStringLiteral("E.FICHA")};
    alem += doEmpenho.colunas();
    const int primeira = 2 + doEmpenho.quantas();
    le(Movimentos::Empenhos, tabelaDosEmpenhos, QStringLiteral("E.PKEMP"), alem, false, [&](const db::Query& q) {
      const auto f = fichas.constFind(q.field(1).asInteger());
      if (f == fichas.cend()) return;
      empenhos.insert(q.field(0).asInteger(), {*f, doEmpenho.le(q, 2)});
      soma(q, primeira, Movimentos::Empenhos, *f, 0);
    });
    le(Movimentos::Liquidacoes,
       fichas_.isEmpty() ? QStringLiteral("DESSUB S")
                         : tabelaDosEmpenhos + QStringLiteral(" LEFT JOIN DESSUB S ON S.PKEMP = E.PKEMP"),
       QStringLiteral("S.PKEMP"), {}, false, [&](const db::Query& q) {
         const auto e = empenhos.constFind(q.field(0).asInteger());
         if (e != empenhos.cend()) soma(q, 1, Movimentos::Liquidacoes, e->ficha, e->marcas);
       });
  } else if (tem(Movimentos::Empenhos)) {
    le(Movimentos::Empenhos, tabelaDosEmpenhos, QStringLiteral("E.FICHA"), {}, true, [&](const db::Query& q) {
      const auto f = fichas.constFind(q.field(0).asInteger());
      if (f != fichas.cend()) soma(q, 1, Movimentos::Empenhos, *f, 0);
    });
  }

  for (qsizetype l = 0; l < linhas.size(); ++l)
    for (int m = 0; m < nMedidas; ++m)
      if (const std::optional<Decimal>& t = total[size_t(l) * size_t(nMedidas) + size_t(m)]) medidas[m]->acumula(linhas[l], *t);
}

}  // namespace murav::reports
