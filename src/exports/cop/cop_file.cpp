#include "exports/cop/cop_file.h"

#include "core/program/program.h"
#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/files/file_writing.h"
#include "platform/text/cp1252.h"
#include "platform/text/database_text.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace murav::exports::cop {

Value LinhaCOP::campo(QStringView coluna) const {
  if (query) return query->field(coluna);
  const qsizetype i = lidas->indexOf(coluna);
  if (i < 0) throw DatasetError(QStringLiteral("Field '%1' not found").arg(coluna));
  return lidas->rows.at(indice).at(i);
}

QString LinhaCOP::texto(QStringView coluna) const { return campo(coluna).asString(); }

Decimal LinhaCOP::valor(QStringView coluna) const {
  const Value v = campo(coluna);
  return v.isNull() ? Decimal() : v.asDecimal();
}

QString FormataValorSinal(const Decimal& valor) {
  const Decimal centavos = valor.rescaled(2);
  const qint64 u = centavos.units();
  const QString digitos = u < 0 ? QString::number(static_cast<quint64>(-(u + 1)) + 1) : QString::number(u);
  return (u < 0 ? QStringLiteral("-") : QStringLiteral("+")) + ZerosEsquerda(digitos, 17);
}

QString digitoNivel(QStringView balco, int empresa) {
  const QString conta = CompletaEspacos(6, balco);
  QString nivel = empresa == 0 ? QStringLiteral("5") : QStringLiteral("6");
  if (conta.mid(4, 2) == u"00") nivel = QStringLiteral("4");
  if (conta.mid(3, 3) == u"000") nivel = QStringLiteral("3");
  if (conta.mid(2, 4) == u"0000") nivel = QStringLiteral("2");
  if (conta.mid(1, 5) == u"00000") nivel = QStringLiteral("1");
  return nivel;
}

int UltimoDiaMesCOP(int mes, int ano) {
  const QDate primeiro = mes >= 12 ? QDate(ano + 1, 1, 1) : QDate(ano, mes + 1, 1);
  return primeiro.addDays(-1).day();
}

namespace {

// ---- Field kinds. Every text has its CR and LF blanked (a record is one line), then is cut
// or filled to its width by the frame.
FonteCOP texto(const QString& coluna) {
  return [coluna](const LinhaCOP& l) { return l.texto(coluna); };
}
FonteCOP limpo(const QString& coluna) {
  // A line break inside becomes a blank before the cleaning, which then shrinks the blanks
  // around it.
  return [coluna](const LinhaCOP& l) {
    QString t = l.texto(coluna);
    return LimpaTexto(t.replace(u'\r', u' ').replace(u'\n', u' '));
  };
}
FonteCOP digitos(const QString& coluna) {
  return [coluna](const LinhaCOP& l) { return SoNumeros(l.texto(coluna)); };
}
FonteCOP constante(const QString& t) {
  return [t](const LinhaCOP&) { return t; };
}
FonteCOP brancos() { return constante(QString()); }
FonteCOP mesInicio() {
  return [](const LinhaCOP& l) { return l.periodo.inicio.toString(QStringLiteral("MM")); };
}
FonteCOP mesFim() {
  return [](const LinhaCOP& l) { return l.periodo.fim.toString(QStringLiteral("MM")); };
}
FonteCOP anoFim() {
  return [](const LinhaCOP& l) { return QString::number(l.periodo.fim.year()).rightJustified(4, u'0'); };
}
FonteCOP nivel() {
  return [](const LinhaCOP& l) { return digitoNivel(l.texto(u"BALCO"), static_cast<int>(l.campo(u"EMPRESA").asInteger())); };
}

// Fields laid out one after the other from column 1: the positions follow from the widths,
// and the layout test checks them against the record widths.
class Leiaute {
 public:
  Leiaute& campo(int largura, FonteCOP fonte) {
    campos_.push_back({pos_, largura, std::move(fonte), false});
    pos_ += largura;
    return *this;
  }
  Leiaute& valor(const QString& coluna) {
    campos_.push_back({pos_, 18, [coluna](const LinhaCOP& l) { return FormataValorSinal(l.valor(coluna)); }, true});
    pos_ += 18;
    return *this;
  }
  Leiaute& zero() {
    campos_.push_back({pos_, 18, constante(FormataValorSinal(Decimal())), true});
    pos_ += 18;
    return *this;
  }
  std::vector<CampoCOP> campos() const { return campos_; }

 private:
  std::vector<CampoCOP> campos_;
  int pos_ = 1;
};

bool todosZero(const LinhaCOP& l, std::initializer_list<const char16_t*> colunas) {
  for (const char16_t* c : colunas)
    if (!l.valor(c).isZero()) return false;
  return true;
}

// Texts as the engine's GROUP BY orders them (the database's character set, WIN1252, in
// its byte order; trailing blanks do not count; nulls first).
bool antesNoGrupo(const Value& a, const Value& b) {
  if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
  return text::databaseOrderKey(a.asString()) < text::databaseOrderKey(b.asString());
}

// The period's entries of the entity's journal, for "C", "T" and "M".
QString sqlContabil(const PeriodoCOP&) {
  return QStringLiteral(
      "SELECT C.BALCO, C.TITCO, C.EMPRESA, C.DEBIT, C.CREDI "
      "FROM CONDIA C WHERE (C.EMPRESA = :EMPRESA) AND (C.BALCO IS NOT NULL) "
      "AND (C.DATAE >= :DTINI AND C.DATAE <= :DTFIM)");
}

// The period's debits and credits per account and title ("C", "T", "M"): the entries stream
// once and are summed per account and title as the rows come, one entry kept per group (the
// entity is the run's, the same on every entry). Grouping them in the engine sorted every
// entry of the period first, which cost more than reading them. The groups are those of a
// GROUP BY (texts equal but for their trailing blanks are one; a null is a group of its own;
// a sum over nulls only is null) and come in its order, by account and title
// (`antesNoGrupo`).
DataPacket somaPorConta(const QString& sql, const PeriodoCOP&, const LeituraCOP& le) {
  struct Grupo {
    QList<Value> colunas;  // account, title, entity, as the group's first entry has them
    Value debito, credito;
  };
  std::vector<Grupo> grupos;
  QHash<QString, int> doGrupo;
  DataPacket r;
  QString k;
  r.fields = le(sql, [&](const db::Query& q) {
    QList<Value> colunas{q.field(0), q.field(1), q.field(2)};
    // The account and the title, each with its length or "-" for a null: no two keys run
    // together.
    k.clear();
    for (const Value& v : {colunas.at(0), colunas.at(1)}) {
      if (v.isNull()) {
        k += u'-';
      } else {
        const QString t = text::withoutTrailingBlanks(v.asString());
        k += QString::number(t.size()) + u':' + t;
      }
    }
    auto it = doGrupo.find(k);
    if (it == doGrupo.end()) {
      it = doGrupo.insert(k, int(grupos.size()));
      grupos.push_back({std::move(colunas), {}, {}});
    }
    Grupo& g = grupos[*it];
    for (const auto& [coluna, soma] : {std::pair{3, &g.debito}, std::pair{4, &g.credito}}) {
      const Value v = q.field(coluna);
      if (!v.isNull()) *soma = Value(soma->isNull() ? v.asDecimal() : soma->asDecimal() + v.asDecimal());
    }
  });
  std::sort(grupos.begin(), grupos.end(), [](const Grupo& a, const Grupo& b) {
    if (antesNoGrupo(a.colunas.at(0), b.colunas.at(0))) return true;
    if (antesNoGrupo(b.colunas.at(0), a.colunas.at(0))) return false;
    return antesNoGrupo(a.colunas.at(1), b.colunas.at(1));
  });
  for (Grupo& g : grupos) r.rows.append(g.colunas + QList<Value>{g.debito, g.credito});
  return r;
}

// The entity's expense fichas, for "D" and "U" alike, one row each, by ficha (their
// categories are joined by `fichasDeDespesa`, their period's movements added by
// `somaMovimentos`). The action and the resource are joined without losing a ficha: "D"
// writes only the fichas that have a category and an action, "U" totals every ficha by its
// resource's kind ("TIPO_RECURSO", null when the resource is not registered, so that its
// movements count in neither column).
QString sqlFichasDeDespesa(const PeriodoCOP&) {
  return QStringLiteral(
      "SELECT D.FICHA, D.ORGAO, (D.ORGAO || D.UNIDADE) AS \"UNIDADE\", D.FUNCAO, D.SUBFUNCAO, "
      "D.PROGRAMA, D.PROJATIV, D.ACAO, D.CATEC, D.FONGRUPO, D.DOTAC, "
      "CASE P.TIPO WHEN 1 THEN 1 WHEN 2 THEN 2 WHEN 3 THEN 0 WHEN 4 THEN 0 END AS \"TIPO_ACAO\", "
      "CASE WHEN D.DOTAC > 0 THEN '1' "
      "WHEN D.DOTAC = 0 AND (D.CREDITO IS NULL OR D.CREDITO = 'ES') THEN '2' "
      "WHEN D.CREDITO = 'EX' THEN '3' END AS \"TIPO_DESPESA\", "
      "V.TIPO AS \"TIPO_RECURSO\", "
      "CASE WHEN P.PROJATIV IS NOT NULL THEN 1 ELSE 0 END AS \"COM_ACAO\", "
      "D.CATEGORIA, D.GRUPO, D.MODALIDADE, D.ELEMENTO, D.DESDOBRO "
      "FROM DESDIS D "
      "LEFT JOIN TABPROJATIV P ON P.PROJATIV = D.PROJATIV "
      "LEFT JOIN VINCODIGO V ON V.VINGRUPO = D.VINGRUPO AND V.VINCODIGO = D.VINCODIGO "
      "WHERE D.EMPRESA = :EMPRESA AND D.EXTRA = 'N' ORDER BY D.FICHA");
}

// The fichas with their category's name ("NOME") and whether they have a category and an
// action ("CLASSIFICADA"), as a left join of the categories on the five parts of the
// classification and a DISTINCT over the row would give: a ficha without a registered
// category comes once, with no name; one whose classification two categories share comes
// once per name, in the names' order (nulls first, WIN1252 bytes, trailing blanks not
// counted), a name repeated once. The categories have no index on those parts: joined in
// the engine, they were read whole for every ficha.
DataPacket fichasDeDespesa(const QString& sql, const LeituraCOP& le) {
  // The five parts of a classification, each with its length so that no two run together;
  // none when one is null (a null equals nothing).
  const auto classificacao = [](const db::Query& q, int primeira) -> std::optional<QString> {
    QString k;
    for (int i = primeira; i < primeira + 5; ++i) {
      const Value v = q.field(i);
      if (v.isNull()) return std::nullopt;
      const QString t = text::withoutTrailingBlanks(v.asString());
      k += QString::number(t.size()) + u':' + t;
    }
    return k;
  };
  QHash<QString, QList<Value>> nomes;  // classification -> its categories' names, in order, once each
  FieldDef campoNome;
  {
    const QList<FieldDef> campos =
        le(QStringLiteral("SELECT T.CATEGORIA, T.GRUPO, T.MODALIDADE, T.ELEMENTO, T.DESDOBRO, T.NOME FROM TABCATEC T"),
           [&](const db::Query& q) {
             if (const std::optional<QString> k = classificacao(q, 0)) nomes[*k].append(q.field(5));
           });
    campoNome = campos.value(5);
  }
  for (QList<Value>& n : nomes) {
    std::sort(n.begin(), n.end(), antesNoGrupo);
    n.erase(std::unique(n.begin(), n.end(),
                        [](const Value& a, const Value& b) { return !antesNoGrupo(a, b) && !antesNoGrupo(b, a); }),
            n.end());
  }

  // The statement's last six columns say whether the action is registered and give the
  // five parts; the others are the ficha's row as written.
  DataPacket r;
  qsizetype mantidas = -1;
  const auto junta = [&](const db::Query& q) {
    if (mantidas < 0) mantidas = q.fields().size() - 6;
    QList<Value> linha;
    linha.reserve(mantidas + 2);
    for (qsizetype i = 0; i < mantidas; ++i) linha.append(q.field(int(i)));
    const std::optional<QString> k = classificacao(q, int(mantidas) + 1);
    const auto it = k ? nomes.constFind(*k) : nomes.constEnd();
    if (it == nomes.constEnd()) {
      linha << Value() << Value(qint64(0));
      r.rows.append(std::move(linha));
      return;
    }
    const Value classificada(q.field(int(mantidas)).asInteger());
    for (const Value& nome : *it) r.rows.append(linha + QList<Value>{nome, classificada});
  };
  r.fields = le(sql, junta);
  r.fields.resize(r.fields.size() - 6);
  r.fields << campoNome << FieldDef{QStringLiteral("CLASSIFICADA"), FieldType::Integer, 0, 0};
  return r;
}

// A period shorter than this (in days from its first to its last) is short: up to a quarter
// its movements are fewer than the books' commitments, and the engine's look-up per movement
// costs less than reading every commitment (on the demo books a month has 8,600 movements
// against 28,000 commitments; the two ways are about even at a quarter, and the map wins
// from half a year on).
constexpr int kDiasDaConsultaPorChave = 92;

// Adds to the fichas' rows their period's movements, ten columns summed per ficha: the
// appropriation changes (supplemented, reduced), the commitments and their cancellations,
// the liquidations and their reversals, the payments and theirs, the retentions and theirs;
// an amount of 0 counts with the positive ones, a null in neither, a ficha without movement
// has zeros.
//
// Each movement table is read once by its date, only its commitment's ficha (or the ficha)
// and its amount, and summed into the ficha as it streams; nothing is kept per movement. A
// movement names its commitment, of whatever date (one of January may be of an earlier
// year). How its ficha is found depends on the period's length:
// - a short period has a few thousand movements: the engine looks each one's commitment up
//   by its key, and only the period's own commitments are read besides;
// - a long one has several movements per commitment of the books: every commitment is read
//   once into a commitment -> ficha map (one entry per commitment of the entity's fichas),
//   which costs less than a look-up per movement.
// Either way a movement of another entity's ficha (or of an extra-budget one), or of a
// commitment that is not there, finds no ficha and counts nowhere.
void somaMovimentos(DataPacket& fichas, const PeriodoCOP& periodo, const LeituraCOP& le) {
  enum Coluna { Suplementado, Reduzido, Empenhado, Anulado, Liquidado, Estornado, Pago, PagoEstornado, Retido,
                RetidoEstornado, kColunas };
  static const char16_t* const kNomes[kColunas] = {u"SUPLEMENTADO", u"REDUZIDO",  u"EMPENHADO",      u"ANULADO",
                                                   u"LIQUIDADO",    u"ESTORNADO", u"PAGO",           u"PAGO_ESTORNADO",
                                                   u"RETIDO",       u"RETIDO_ESTORNADO"};
  // The movements that name their commitment: the source, its amount and its date.
  struct PorEmpenho {
    const char* fonte;
    const char* valor;
    const char* data;
    Coluna coluna;
  };
  static const PorEmpenho kPorEmpenho[] = {
      {"VIEWLIQ", "VADEM", "DATAE", Liquidado},
      {"RATEIO_PAGAMENTO", "VALOR", "DTLAN", Pago},
      {"DESSUB", "VADEM", "DATAE", Retido},
  };
  const qsizetype colunaFicha = fichas.indexOf(u"FICHA");
  if (colunaFicha < 0) throw DatasetError(QStringLiteral("Field 'FICHA' not found"));
  QHash<qint64, int> daFicha;  // ficha -> its sums
  for (const QList<Value>& linha : fichas.rows) {
    const qint64 ficha = linha.at(colunaFicha).asInteger();
    if (!daFicha.contains(ficha)) daFicha.insert(ficha, int(daFicha.size()));
  }
  std::vector<std::array<Decimal, kColunas>> somas(daFicha.size());

  const auto posicao = [](const QHash<qint64, int>& de, const Value& chave) {
    return chave.isNull() ? -1 : de.value(chave.asInteger(), -1);
  };
  // A positive amount (or 0) in `coluna`, a negative one in the column after it.
  const auto soma = [&](int i, Coluna coluna, const Value& valor) {
    if (i < 0 || valor.isNull()) return;
    const Decimal v = valor.asDecimal();
    somas[i][v.isNegative() ? coluna + 1 : coluna] += v;
  };
  const auto naFicha = [&](Coluna coluna) {
    return [&, coluna](const db::Query& q) { soma(posicao(daFicha, q.field(0)), coluna, q.field(1)); };
  };

  le(QStringLiteral("SELECT A.FICHA, A.VALOR FROM DESALD A WHERE A.DTLAN >= :DTINI AND A.DTLAN <= :DTFIM"),
     naFicha(Suplementado));
  if (periodo.inicio.daysTo(periodo.fim) < kDiasDaConsultaPorChave) {
    le(QStringLiteral("SELECT E.FICHA, E.VADEM FROM DESPES E WHERE E.DATAE >= :DTINI AND E.DATAE <= :DTFIM"),
       naFicha(Empenhado));
    // The outer join keeps the movements' date index in front: the engine never reads the
    // commitments to look for their movements.
    for (const PorEmpenho& m : kPorEmpenho)
      le(QStringLiteral("SELECT E.FICHA, M.%1 FROM %2 M LEFT JOIN DESPES E ON E.PKEMP = M.PKEMP "
                        "WHERE M.%3 >= :DTINI AND M.%3 <= :DTFIM")
             .arg(QLatin1String(m.valor), QLatin1String(m.fonte), QLatin1String(m.data)),
         naFicha(m.coluna));
  } else {
    QHash<qint64, int> doEmpenho;  // commitment (PKEMP) -> its ficha's sums
    // Every commitment, of whatever date, for the movements of the period to find their
    // ficha; those of the period count as commitments.
    le(QStringLiteral("SELECT E.PKEMP, E.FICHA, CASE WHEN E.DATAE >= :DTINI AND E.DATAE <= :DTFIM THEN E.VADEM END "
                      "FROM DESPES E"),
       [&](const db::Query& q) {
         const int i = posicao(daFicha, q.field(1));
         if (i < 0) return;
         doEmpenho.insert(q.field(0).asInteger(), i);
         soma(i, Empenhado, q.field(2));
       });
    for (const PorEmpenho& m : kPorEmpenho)
      le(QStringLiteral("SELECT M.PKEMP, M.%1 FROM %2 M WHERE M.%3 >= :DTINI AND M.%3 <= :DTFIM")
             .arg(QLatin1String(m.valor), QLatin1String(m.fonte), QLatin1String(m.data)),
         [&, coluna = m.coluna](const db::Query& q) { soma(posicao(doEmpenho, q.field(0)), coluna, q.field(1)); });
  }

  for (const char16_t* nome : kNomes) fichas.fields.append({QString::fromUtf16(nome), FieldType::Decimal, 8, 2});
  for (QList<Value>& linha : fichas.rows) {
    const std::array<Decimal, kColunas>& s = somas[daFicha.value(linha.at(colunaFicha).asInteger())];
    for (const Decimal& v : s) linha.append(Value(v.rescaled(2)));
  }
}

// "D" and "U": the entity's fichas with their period's movements.
DataPacket fichasComMovimentos(const QString& sql, const PeriodoCOP& periodo, const LeituraCOP& le) {
  DataPacket fichas = fichasDeDespesa(sql, le);
  somaMovimentos(fichas, periodo, le);
  return fichas;
}

// "D": the fichas with a category and an action, as an inner join to both would give.
DataPacket despesasClassificadas(const DataPacket& fichas) {
  DataPacket r;
  r.fields = fichas.fields;
  const qsizetype classificada = fichas.indexOf(u"CLASSIFICADA");
  for (const QList<Value>& linha : fichas.rows)
    if (linha.at(classificada).asInteger() == 1) r.rows.append(linha);
  return r;
}

// "U": the expense totals per function, subfunction, programme and category, ordinary
// (resource kind "R") and linked ("U", "O") resources apart, summed from the fichas'
// movements: commitments net of their cancellations, liquidations net of their reversals,
// payments net of theirs. Every ficha of the entity makes its group, also one without
// movement (written or left out by its totals as the section says); a ficha that came on
// several rows counts once.
DataPacket totaisPorRecurso(const DataPacket& fichas) {
  static const char16_t* const kChave[] = {u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"CATEC"};
  // Each total: the ficha's columns it sums, for the ordinary and for the linked column.
  struct Total {
    const char16_t* ordinario;
    const char16_t* vinculado;
    const char16_t* parcelas[2];
  };
  static const Total kTotais[] = {
      {u"EMPENHADO_ORD", u"EMPENHADO_VIN", {u"EMPENHADO", u"ANULADO"}},
      {u"LIQUIDADO_ORD", u"LIQUIDADO_VIN", {u"LIQUIDADO", u"ESTORNADO"}},
      {u"PAGO_ORD", u"PAGO_VIN", {u"PAGO", u"PAGO_ESTORNADO"}},
  };
  const auto coluna = [&](const char16_t* nome) {
    const qsizetype i = fichas.indexOf(nome);
    if (i < 0) throw DatasetError(QStringLiteral("Field '%1' not found").arg(QString::fromUtf16(nome)));
    return i;
  };
  const auto menor = [](const QList<Value>& a, const QList<Value>& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), antesNoGrupo);
  };
  std::map<QList<Value>, std::array<Decimal, 6>, decltype(menor)> grupos(menor);
  const qsizetype ficha = coluna(u"FICHA");
  const qsizetype tipo = coluna(u"TIPO_RECURSO");
  QSet<qint64> contadas;
  for (const QList<Value>& linha : fichas.rows) {
    QList<Value> chave;
    for (const char16_t* c : kChave) chave.append(linha.at(coluna(c)));
    std::array<Decimal, 6>& somas = grupos[chave];
    if (contadas.contains(linha.at(ficha).asInteger())) continue;
    contadas.insert(linha.at(ficha).asInteger());
    const QString recurso = linha.at(tipo).asString();
    const int lado = recurso == u"R" ? 0 : (recurso == u"U" || recurso == u"O") ? 1 : -1;
    if (lado < 0) continue;
    for (int t = 0; t < 3; ++t)
      for (const char16_t* parcela : kTotais[t].parcelas) {
        const Value v = linha.at(coluna(parcela));
        if (!v.isNull()) somas[2 * t + lado] += v.asDecimal();
      }
  }
  DataPacket r;
  for (const char16_t* c : kChave) r.fields.append(fichas.fields.at(coluna(c)));
  for (const Total& t : kTotais)
    for (const char16_t* nome : {t.ordinario, t.vinculado}) r.fields.append({QString::fromUtf16(nome), FieldType::Decimal, 8, 2});
  for (const auto& [chave, somas] : grupos) {
    QList<Value> linha = chave;
    for (const Decimal& d : somas) linha.append(Value(d.rescaled(2)));
    r.rows.append(linha);
  }
  return r;
}

// The entity's chart accounts inserted in the period, analytic ones also as synthetic; a
// period from January also brings the entity-independent accounts ending in "00".
QString sqlPlanoDeContas(const PeriodoCOP& p) {
  const QString nivelESistema = QStringLiteral(
      "CASE SUBSTRING(C.BALCO FROM 1 FOR 1) WHEN '1' THEN 'O' WHEN '2' THEN 'F' WHEN '3' THEN 'P' "
      "WHEN '4' THEN 'C' END AS \"SISTEMA\" ");
  const QString nivel = QStringLiteral(
      "CASE WHEN SUBSTRING(C.BALCO FROM 5 FOR 2) = '00' THEN 'S' ELSE 'A' END AS \"NIVEL\", ");
  const QString daEntidade = QStringLiteral(
      "FROM CONPLA_DORV C LEFT JOIN CONPLA_FUNCAO F ON F.BALCO = C.BALCO "
      "WHERE C.BALCO IS NOT NULL AND C.DT_INSERIR >= :DTINI AND C.DT_INSERIR <= :DTFIM "
      "AND C.EMPRESA = :EMPRESA ");
  QString sql = QStringLiteral("SELECT DISTINCT C.BALCO, C.TITCO, C.D_C, ") + nivel + nivelESistema + daEntidade +
                QStringLiteral("UNION SELECT DISTINCT C.BALCO, C.TITCO, C.D_C, 'S' AS \"NIVEL\", ") + nivelESistema +
                daEntidade;
  if (p.inicio.month() == 1)
    sql += QStringLiteral("UNION SELECT DISTINCT C.BALCO, C.TITCO, C.D_C, ") + nivel + nivelESistema +
           QStringLiteral("FROM CONPLA C LEFT JOIN CONPLA_FUNCAO F ON F.BALCO = C.BALCO WHERE C.BALCO LIKE '%00'");
  return sql;
}

// The budgeted revenue and, per month, the forecast less what was collected in that month
// up to the period's end. The collections are read once and summed per month in the same
// pass (a sub-select per month read them twelve times).
QString sqlExcesso(const PeriodoCOP&) {
  static const char* const kMeses[] = {"VJANEIRO", "VFEVEREIRO", "VMARCO",    "VABRIL",   "VMAIO",     "VJUNHO",
                                       "VJULHO",   "VAGOSTO",    "VSETEMBRO", "VOUTUBRO", "VNOVEMBRO", "VDEZEMBRO"};
  QString saldos, previsto, arrecadado;
  for (int m = 0; m < 12; ++m) {
    const QLatin1String mes(kMeses[m]);
    saldos += QStringLiteral(", P.%1 - C.%1 AS \"%1\"").arg(mes);
    previsto += QStringLiteral("%1COALESCE(SUM(P.%2), 0) AS %2").arg(m ? QStringLiteral(", ") : QString(), mes);
    arrecadado += QStringLiteral("%1COALESCE(SUM(CASE WHEN EXTRACT(MONTH FROM C.DTLAN) = %2 THEN C.VAREC END), 0) AS %3")
                      .arg(m ? QStringLiteral(", ") : QString())
                      .arg(m + 1)
                      .arg(mes);
  }
  return QStringLiteral("SELECT (SELECT COALESCE(SUM(R.TOTOR), 0) FROM RECDIS R WHERE R.EXTRA = 'N') AS \"TOTOR\"") +
         saldos + QStringLiteral(" FROM (SELECT ") + previsto + QStringLiteral(" FROM PREREC P) P CROSS JOIN (SELECT ") +
         arrecadado + QStringLiteral(" FROM RECEIT C WHERE C.DTLAN <= :DTFIM) C");
}

std::vector<SecaoCOP> montaSecoes() {
  std::vector<SecaoCOP> s;
  const auto sqlFixo = [](const char* texto) {
    const QString sql = QString::fromUtf8(texto);
    return [sql](const PeriodoCOP&) { return sql; };
  };

  s.push_back({QStringLiteral(" "), QStringLiteral("Identificação da Entidade"),
               QStringLiteral("Tabela de Identificação da Entidade"), 113,
               sqlFixo("SELECT  nome, cgc,  CASE tipo    WHEN 1 THEN 1    WHEN 4 THEN 2    WHEN 6 THEN 3    "
                       "WHEN 5 THEN 4    WHEN 2 THEN 5    WHEN 8 THEN 6  END AS tipo  FROM TABEMPRESA "
                       "WHERE EMPRESA = :EMPRESA"),
               Leiaute()
                   .campo(1, constante(QStringLiteral(" ")))
                   .campo(4, [](const LinhaCOP& l) { return l.periodo.exercicio; })
                   .campo(2, mesInicio())
                   .campo(2, mesFim())
                   .campo(80, texto(QStringLiteral("NOME")))
                   .campo(18, digitos(QStringLiteral("CGC")))
                   .campo(1, texto(QStringLiteral("TIPO")))
                   .campo(5, constante(QStringLiteral("00000")))
                   .campos()});

  s.push_back({QStringLiteral("R"), QStringLiteral("R - Registro de Receitas"), QStringLiteral("Registro de Receitas"), 160,
               sqlFixo("SELECT DISTINCT   R.FICHA,   SUBSTRING(COALESCE(A.N6,'') FROM 1 FOR 10) AS \"CODRE\",   "
                       "N.NOMRE,   R.FONGRUPO,   SUM(A.ORCADA_INICIAL) AS \"PREVISAO\",   SUM(A.MES) AS \"ARRECADADO\",   "
                       "CAST('1' AS VARCHAR(1)) AS \"TIPO\" FROM RECEITA_NIVEL(:DTINI, :DTFIM) A "
                       "INNER JOIN RECDIS R ON R.FICHA = A.FICHA INNER JOIN RECTAB N ON N.CODRE = R.CODRE "
                       "WHERE A.N6 <> '' AND R.EMPRESA = :EMPRESA GROUP BY 1, 2, 3, 4"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("R")))
                   .campo(5, texto(QStringLiteral("FICHA")))
                   .campo(10, digitos(QStringLiteral("CODRE")))
                   .campo(80, limpo(QStringLiteral("NOMRE")))
                   .campo(2, mesFim())
                   .valor(QStringLiteral("PREVISAO"))
                   .valor(QStringLiteral("ARRECADADO"))
                   .campo(1, texto(QStringLiteral("TIPO")))
                   .campo(15, brancos())
                   .campo(5, constante(QStringLiteral("00000")))
                   .campo(5, texto(QStringLiteral("FONGRUPO")))
                   .campos()});

  s.push_back({QStringLiteral("D"), QStringLiteral("D - Registro de Despesas"), QStringLiteral("Registro de Despesas"), 431,
               sqlFichasDeDespesa,
               Leiaute()
                   .campo(1, constante(QStringLiteral("D")))
                   .campo(5, texto(QStringLiteral("FICHA")))
                   .campo(5, texto(QStringLiteral("ORGAO")))
                   .campo(5, texto(QStringLiteral("UNIDADE")))
                   .campo(5, texto(QStringLiteral("FUNCAO")))
                   .campo(5, texto(QStringLiteral("SUBFUNCAO")))
                   .campo(5, texto(QStringLiteral("PROGRAMA")))
                   .campo(1, texto(QStringLiteral("TIPO_ACAO")))
                   .campo(6, texto(QStringLiteral("PROJATIV")))
                   .campo(6, texto(QStringLiteral("ACAO")))
                   .campo(10, digitos(QStringLiteral("CATEC")))
                   .campo(5, texto(QStringLiteral("FONGRUPO")))
                   .campo(1, texto(QStringLiteral("TIPO_DESPESA")))
                   .campo(80, limpo(QStringLiteral("NOME")))
                   .campo(2, mesFim())
                   .valor(QStringLiteral("DOTAC"))
                   .valor(QStringLiteral("SUPLEMENTADO"))
                   .valor(QStringLiteral("REDUZIDO"))
                   .valor(QStringLiteral("EMPENHADO"))
                   .valor(QStringLiteral("ANULADO"))
                   .zero()
                   .valor(QStringLiteral("LIQUIDADO"))
                   .valor(QStringLiteral("ESTORNADO"))
                   .valor(QStringLiteral("PAGO"))
                   .valor(QStringLiteral("PAGO_ESTORNADO"))
                   .valor(QStringLiteral("RETIDO"))
                   .valor(QStringLiteral("RETIDO_ESTORNADO"))
                   .campo(1, constante(QStringLiteral("1")))
                   .campo(15, digitos(QStringLiteral("CATEC")))
                   .zero()
                   .campo(5, constante(QStringLiteral("00000")))
                   .zero()
                   .campo(1, constante(QStringLiteral("N")))
                   .campo(15, brancos())
                   .campos(),
               // Outside January only fichas that moved in the period; the appropriation
               // alone does not count.
               [](const LinhaCOP& l) {
                 return l.periodo.fim.month() != 1 &&
                        todosZero(l, {u"SUPLEMENTADO", u"REDUZIDO", u"EMPENHADO", u"ANULADO", u"LIQUIDADO",
                                      u"ESTORNADO", u"PAGO", u"PAGO_ESTORNADO", u"RETIDO", u"RETIDO_ESTORNADO"});
               },
               despesasClassificadas, fichasComMovimentos});

  s.push_back({QStringLiteral("U"), QStringLiteral("U - Despesas - Total por Recurso Ordinário/Vinculado"),
               QStringLiteral("Despesas - Total por Recurso Ordinário/Vinculado"), 141, sqlFichasDeDespesa,
               Leiaute()
                   .campo(1, constante(QStringLiteral("U")))
                   .campo(5, texto(QStringLiteral("FUNCAO")))
                   .campo(5, texto(QStringLiteral("SUBFUNCAO")))
                   .campo(5, texto(QStringLiteral("PROGRAMA")))
                   .campo(2, mesFim())
                   .valor(QStringLiteral("EMPENHADO_ORD"))
                   .valor(QStringLiteral("EMPENHADO_VIN"))
                   .valor(QStringLiteral("LIQUIDADO_ORD"))
                   .valor(QStringLiteral("LIQUIDADO_VIN"))
                   .valor(QStringLiteral("PAGO_ORD"))
                   .valor(QStringLiteral("PAGO_VIN"))
                   .campo(15, digitos(QStringLiteral("CATEC")))
                   .campos(),
               [](const LinhaCOP& l) {
                 return todosZero(l, {u"EMPENHADO_ORD", u"EMPENHADO_VIN", u"LIQUIDADO_ORD", u"LIQUIDADO_VIN",
                                      u"PAGO_ORD", u"PAGO_VIN"});
               },
               totaisPorRecurso, fichasComMovimentos});

  s.push_back({QStringLiteral("B"), QStringLiteral("B - Registro de Plano de Contas"),
               QStringLiteral("Registro de Plano de Contas"), 110, sqlPlanoDeContas,
               Leiaute()
                   .campo(1, constante(QStringLiteral("B")))
                   .campo(10, texto(QStringLiteral("BALCO")))
                   .campo(80, limpo(QStringLiteral("TITCO")))
                   .campo(1, texto(QStringLiteral("D_C")))
                   .campo(1, texto(QStringLiteral("NIVEL")))
                   .campo(1, constante(QStringLiteral("1")))
                   .campo(15, brancos())
                   .campo(1, texto(QStringLiteral("SISTEMA")))
                   .campos()});

  // "C" and "T" share their opening fields.
  const auto contabil = [](const char* codigo) {
    Leiaute l;
    l.campo(1, constante(QString::fromUtf8(codigo)))
        .campo(6, texto(QStringLiteral("BALCO")))
        .campo(10, nivel())
        .campo(80, limpo(QStringLiteral("TITCO")))
        .campo(2, mesFim())
        .zero()
        .valor(QStringLiteral("DEBIT"))
        .valor(QStringLiteral("CREDI"))
        .campo(1, constante(QStringLiteral("1")))
        .campo(15, brancos())
        .zero();
    return l;
  };
  s.push_back({QStringLiteral("C"), QStringLiteral("C - Registro Contábeis"), QStringLiteral("Registro Contábeis"), 426,
               sqlContabil,
               contabil("C")
                   .campo(5, brancos())
                   .campo(10, brancos())
                   .zero()
                   .zero()
                   .zero()
                   .zero()
                   .zero()
                   .campo(3, brancos())
                   .campo(2, constante(QStringLiteral("Re")))
                   .campo(3, brancos())
                   .campo(3, brancos())
                   .campo(16, brancos())
                   .zero()
                   .zero()
                   .campo(5, brancos())
                   .zero()
                   .zero()
                   .campo(2, constante(QStringLiteral("Ou")))
                   .campo(20, brancos())
                   .campo(8, brancos())
                   .campos(),
               {},
               {},
               somaPorConta});

  s.push_back({QStringLiteral("T"), QStringLiteral("T - Registro de Contas Contábeis (TC01 Balancete do Razão)"),
               QStringLiteral("Registro de Contas Contábeis (TC01 Balancete do Razão)"), 203, sqlContabil,
               contabil("T").campo(6, brancos()).campo(10, brancos()).campos(), {}, {}, somaPorConta});

  s.push_back({QStringLiteral("1"), QStringLiteral("1 - Registro Orgão/Unidade"), QStringLiteral("Registro Orgão/Unidade"),
               171,
               sqlFixo("SELECT T.ORGAO, O.NOME AS \"NORCAO\", (T.ORGAO||T.UNIDADE) AS \"UNIDADE\", T.NOME AS \"NUNIDADE\" "
                       "FROM TABUNIDADE T INNER JOIN TABORGAO O ON O.PODER = T.PODER AND O.ORGAO = T.ORGAO "
                       "WHERE NOT T.PODER LIKE '9%' ORDER BY 1, 3"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("1")))
                   .campo(5, texto(QStringLiteral("ORGAO")))
                   .campo(80, limpo(QStringLiteral("NORCAO")))
                   .campo(5, texto(QStringLiteral("UNIDADE")))
                   .campo(80, limpo(QStringLiteral("NUNIDADE")))
                   .campos()});

  s.push_back({QStringLiteral("1"), QStringLiteral("1 - Registro Projetos/Atividades/Operações"),
               QStringLiteral("Registro Projetos/Atividades/Operações"), 494,
               sqlFixo("SELECT T.PROJATIV, T.NOME, T.INDICADOR,  CASE T.TIPO    WHEN 1 THEN 1    WHEN 2 THEN 2    "
                       "WHEN 3 THEN 0    WHEN 4 THEN 0  END AS \"TIPO\" FROM TABPROJATIV T"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("1")))
                   .campo(1, texto(QStringLiteral("TIPO")))
                   .campo(6, texto(QStringLiteral("PROJATIV")))
                   .campo(80, limpo(QStringLiteral("NOME")))
                   .campo(6, brancos())
                   .campo(80, brancos())
                   .campo(320, limpo(QStringLiteral("INDICADOR")))
                   .campos()});

  s.push_back({QStringLiteral("3"), QStringLiteral("3 - Registro SubPrograma"), QStringLiteral("Registro SubPrograma"), 406,
               sqlFixo("SELECT T.PROGRAMA, T.NOME, T.OBJETIVO FROM TABPROGRAMA T"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("3")))
                   .campo(5, texto(QStringLiteral("PROGRAMA")))
                   .campo(80, limpo(QStringLiteral("NOME")))
                   .campo(320, limpo(QStringLiteral("OBJETIVO")))
                   .campos()});

  s.push_back({QStringLiteral("4"), QStringLiteral("4 - Registro Fonte de Recursos"),
               QStringLiteral("Registro Fonte de Recursos"), 101,
               sqlFixo("SELECT T.FONGRUPO, T.FONGRUPODESC FROM FONGRUPO T"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("4")))
                   .campo(5, texto(QStringLiteral("FONGRUPO")))
                   .campo(80, limpo(QStringLiteral("FONGRUPODESC")))
                   .campo(15, brancos())
                   .campos()});

  {
    Leiaute e;
    e.campo(1, constante(QStringLiteral("E"))).campo(4, anoFim()).valor(QStringLiteral("TOTOR"));
    for (const char* m : {"VJANEIRO", "VFEVEREIRO", "VMARCO", "VABRIL", "VMAIO", "VJUNHO", "VJULHO", "VAGOSTO",
                          "VSETEMBRO", "VOUTUBRO", "VNOVEMBRO", "VDEZEMBRO"})
      e.valor(QString::fromUtf8(m));
    s.push_back({QStringLiteral("E"), QStringLiteral("E - Registro Excesso de Arrecadação"),
                 QStringLiteral("Registro Excesso de Arrecadação"), 239, sqlExcesso, e.campos()});
  }

  s.push_back({QStringLiteral("M"), QStringLiteral("M - Registro Movimentação Contábil"),
               QStringLiteral("Registro Movimentação Contábil"), 268, sqlContabil,
               Leiaute()
                   .campo(1, constante(QStringLiteral("M")))
                   .campo(10, texto(QStringLiteral("BALCO")))
                   .campo(15, nivel())
                   .campo(80, limpo(QStringLiteral("TITCO")))
                   .campo(4, anoFim())
                   .campo(2, mesFim())
                   .campo(10, brancos())
                   .campo(10, brancos())
                   .campo(16, brancos())
                   .campo(2, constante(QStringLiteral("Ou")))
                   .campo(20, brancos())
                   .campo(8, brancos())
                   .zero()
                   .valor(QStringLiteral("DEBIT"))
                   .valor(QStringLiteral("CREDI"))
                   .zero()
                   .zero()
                   .campos(),
               {},
               {},
               somaPorConta});

  s.push_back({QStringLiteral("O"), QStringLiteral("O - Registro de Baixa de Empenhos de Restos a Pagar"),
               QStringLiteral("Registro de Baixa de Empenhos de Restos a Pagar"), 21,
               // The payments of the carried-over commitments' fichas, found from those few
               // fichas through their commitments (the outer joins keep that order and the
               // date is tested on each payment found, so that the engine does not read every
               // payment of the period to keep a handful); a ficha with none adds no row.
               sqlFixo("SELECT EXTRACT(MONTH FROM R.DTLAN) AS \"MES\", COALESCE(SUM(R.VALOR),0) AS \"VALOR\" "
                       "FROM DESDIS D LEFT JOIN DESPES E ON E.FICHA = D.FICHA "
                       "LEFT JOIN RATEIO_PAGAMENTO R ON R.PKEMP = E.PKEMP "
                       "AND R.DTLAN + 0 >= :DTINI AND R.DTLAN + 0 <= :DTFIM "
                       "WHERE D.BALCO LIKE '3211%' AND R.PKEMP IS NOT NULL GROUP BY 1"),
               Leiaute()
                   .campo(1, constante(QStringLiteral("O")))
                   .campo(2, [](const LinhaCOP& l) { return NumeroSemPonto(l.texto(u"MES"), 2); })
                   .valor(QStringLiteral("VALOR"))
                   .campos()});
  return s;
}

// The file beside its final name, in blocks: a year of any size costs one write per block
// and no more memory than the block. Nothing reaches the final name before commit().
class Saida {
 public:
  explicit Saida(const QString& caminho) : arquivo_(caminho) { buffer_.reserve(kBloco + 1024); }
  void escreve(QStringView registro) {
    buffer_ += text::toCp1252(registro);
    if (buffer_.size() >= kBloco) descarrega();
  }
  void conclui() {
    descarrega();
    arquivo_.commit();
  }

 private:
  static constexpr qsizetype kBloco = 256 * 1024;
  void descarrega() {
    if (!buffer_.isEmpty()) arquivo_.write(buffer_);
    buffer_.clear();
  }
  files::SaveFile arquivo_;
  QByteArray buffer_;
};

// Whether the run goes on after the follower heard of the work: not when it says so or the
// program's stop request is raised.
bool segue(bool seguidor) { return seguidor && !program::stopRequested(); }

// How often the screen hears of the rows read: often enough for the gauge to move and a
// cancellation to be taken at once, seldom enough to cost nothing.
constexpr int kAvisoACada = 256;
// How often a statement read only to complete another's rows tells the screen of its rows
// (so a click on "Cancelar" is taken) and looks at the stop request.
constexpr int kParadaACada = 4096;

}  // namespace

const std::vector<SecaoCOP>& secoesCOP() {
  static const std::vector<SecaoCOP> secoes = montaSecoes();
  return secoes;
}

QString problemaDeLeiaute(const SecaoCOP& secao) {
  int proxima = 1;
  for (const CampoCOP& c : secao.campos) {
    if (c.largura < 1) return QStringLiteral("campo na posição %1 sem largura").arg(c.pos);
    if (c.pos != proxima) return QStringLiteral("campo na posição %1, esperado na %2").arg(c.pos).arg(proxima);
    proxima += c.largura;
  }
  if (proxima - 1 != secao.largura)
    return QStringLiteral("os campos somam %1, o registro tem %2").arg(proxima - 1).arg(secao.largura);
  return {};
}

namespace {

void escreveCOP(db::Connection& conexao, const PeriodoCOP& periodo, const QString& caminho,
                AcompanhamentoCOP* acompanhamento) {
  Saida saida(caminho);
  // Every section reads the same moment of the books.
  db::ReadScope leitura(conexao);
  db::Query query(conexao, QStringLiteral("cdsAux"));
  const std::vector<SecaoCOP>& secoes = secoesCOP();

  // A statement that several sections share (the period's journal totals per account feed
  // "C", "T" and "M"; the expense fichas with their movements feed "D" and "U") is run once
  // and its rows kept for the others: each run reads the whole period of the journal or of
  // the expense movements. Such results are one row per account or per ficha, small whatever
  // the size of the books; every other section streams its rows as it reads them. Where the
  // rows are made on the client (the journal's sums per account, the fichas' sums of their
  // movements), the entries stream through once and only those rows are kept.
  QHash<QString, int> vezes;
  for (const SecaoCOP& secao : secoes) ++vezes[secao.sql(periodo)];
  QHash<QString, DataPacket> lidas;

  const auto abre = [&](const QString& sql) {
    query.setSql(sql);
    for (const QString& nome : query.paramNames()) {
      const QString n = nome.toUpper();
      if (n == u"EMPRESA") query.setParam(nome, Value(static_cast<qint64>(periodo.empresa)));
      else if (n == u"DTINI") query.setParam(nome, Value(periodo.inicio));
      else if (n == u"DTFIM") query.setParam(nome, Value(periodo.fim));
    }
    query.open();
  };
  const LeituraCOP leLinhas = [&](const QString& sql, const std::function<void(const db::Query&)>& linha) {
    abre(sql);
    const QList<FieldDef> colunas = query.fields();
    for (qint64 n = 1; !query.eof(); query.next(), ++n) {
      linha(query);
      if (n % kParadaACada == 0 && !segue(!acompanhamento || acompanhamento->linhasLidas(int(n)))) {
        query.close();
        throw CancelamentoCOP();
      }
    }
    query.close();
    return colunas;
  };

  QString registro;
  for (int i = 0; i < static_cast<int>(secoes.size()); ++i) {
    const SecaoCOP& secao = secoes[i];
    if (!segue(!acompanhamento || acompanhamento->inicioSecao(i, secao))) throw CancelamentoCOP();
    const QString sql = secao.sql(periodo);
    const DataPacket* guardadas = nullptr;
    DataPacket derivadas;
    if (vezes.value(sql) > 1 || secao.derivadas || secao.le) {
      auto it = lidas.find(sql);
      if (it == lidas.end()) {
        if (secao.le) {
          it = lidas.insert(sql, secao.le(sql, periodo, leLinhas));
        } else {
          abre(sql);
          it = lidas.insert(sql, query.fetchAll());
        }
      }
      guardadas = &*it;
      if (secao.derivadas) {
        derivadas = secao.derivadas(*guardadas);
        guardadas = &derivadas;
      }
    } else {
      abre(sql);
    }
    int linhas = 0;
    const auto escreve = [&](const LinhaCOP& linha) {
      if (!secao.pulaLinha || !secao.pulaLinha(linha)) {
        registro.clear();
        for (const CampoCOP& c : secao.campos) {
          QString t = c.fonte(linha);
          if (c.exato) {
            if (t.size() != c.largura)
              throw Error(QStringLiteral("O valor %1 não cabe no campo de %2 posições (coluna %3) da seção \"%4\", "
                                         "linha %5.")
                              .arg(t)
                              .arg(c.largura)
                              .arg(c.pos)
                              .arg(secao.status)
                              .arg(linha.numero));
            registro += t;
          } else {
            t.replace(u'\r', u' ').replace(u'\n', u' ');
            registro += CompletaEspacos(c.largura, t);
          }
        }
        registro += QStringLiteral("\r\n");
        saida.escreve(registro);
      }
      if (linha.numero % kAvisoACada == 0 && !segue(!acompanhamento || acompanhamento->linhasLidas(linha.numero))) {
        query.close();
        throw CancelamentoCOP();
      }
    };
    if (guardadas) {
      for (int r = 0; r < guardadas->rows.size(); ++r) escreve(LinhaCOP{nullptr, guardadas, r, periodo, ++linhas});
    } else {
      for (; !query.eof(); query.next()) escreve(LinhaCOP{&query, nullptr, 0, periodo, ++linhas});
      query.close();
    }
    if (linhas % kAvisoACada != 0 && !segue(!acompanhamento || acompanhamento->linhasLidas(linhas)))
      throw CancelamentoCOP();
    if (acompanhamento) acompanhamento->fimSecao(i, secao, linhas);
  }
  saida.conclui();
}

}  // namespace

CancelamentoCOP::CancelamentoCOP() : Error(program::kOperacaoCancelada) {}

void geraArquivoCOP(db::Connection& conexao, const PeriodoCOP& periodo, const QString& caminho,
                    AcompanhamentoCOP* acompanhamento) {
  program::clearStopRequest();
  try {
    escreveCOP(conexao, periodo, caminho, acompanhamento);
  } catch (const DatabaseError& e) {
    // A statement cancelled because the program is ending: the old file stays.
    if (db::isCancellation(e)) throw CancelamentoCOP();
    throw;
  }
}

}  // namespace murav::exports::cop
