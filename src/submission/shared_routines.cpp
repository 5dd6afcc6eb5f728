#include "submission/shared_routines.h"

#include "platform/db/connection.h"
#include "platform/text/sql_literal.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/writer_frame.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace murav::submission {

namespace {

// The engine prepares a column of the kept rows (a CASE of one branch per row) in a time that
// grows faster than its rows: a hundred rows take milliseconds, a thousand most of a second
// for each reader. Beyond this the readers call the routine themselves, as a run always did.
// Where the routine's key table bounds its rows (RotinaCompartilhada::limite), a table too
// large is seen before the routine is asked; otherwise the call that found the rows too many
// is spent, and such a run asks the routine once more than its readers alone would.
constexpr qsizetype kLinhasNoMaximo = 500;

bool inteiro(FieldType t) { return t == FieldType::Smallint || t == FieldType::Integer || t == FieldType::Largeint; }

// The type a kept column has in the statement, or "" for a type that is not kept. A decimal
// keeps its scale; a text, its length.
QString tipoSql(const FieldDef& f) {
  switch (f.type) {
    case FieldType::String:
      return QStringLiteral("VARCHAR(%1)").arg(std::max(f.size, 1));
    case FieldType::Smallint:
      return QStringLiteral("SMALLINT");
    case FieldType::Integer:
      return QStringLiteral("INTEGER");
    case FieldType::Largeint:
      return QStringLiteral("BIGINT");
    case FieldType::Decimal:
      return QStringLiteral("NUMERIC(18,%1)").arg(f.scale);
    default:
      return {};
  }
}

// A kept value as the statement's literal: a number as its digits (the decimal's point and
// every decimal of its scale), a text between quotes with its quotes doubled.
QString literal(const FieldDef& f, const Value& v) {
  if (f.type == FieldType::String) return text::sqlString(v.asString());
  if (f.type == FieldType::Decimal) return v.asDecimal().toString();
  return QString::number(v.asInteger());
}

// The rows as a table that stands for the routine in a statement: the rows of `tabela` with
// the kept keys, each with its kept values, in columns of the kept names and types. Nothing
// when they cannot stand for it. A row without a key is left out: every reader joins the
// table on the key, which no row without one meets.
std::optional<QString> comoTabela(const DataPacket& guardadas, const QString& tabela, const QString& chave) {
  const qsizetype k = guardadas.indexOf(chave);
  if (k < 0 || !inteiro(guardadas.fields[k].type) || guardadas.rows.size() > kLinhasNoMaximo) return std::nullopt;
  QStringList chaves;
  QList<const QList<Value>*> linhas;
  QSet<qint64> vistas;
  for (const QList<Value>& linha : guardadas.rows) {
    if (linha[k].isNull()) continue;
    const qint64 c = linha[k].asInteger();
    // A key given twice would need two rows of the table.
    if (vistas.contains(c)) return std::nullopt;
    vistas.insert(c);
    chaves << QString::number(c);
    linhas << &linha;
  }
  const QString chaveK = QStringLiteral("K.") + chave;
  QStringList colunas{chaveK + QStringLiteral(" AS ") + chave};
  for (qsizetype i = 0; i < guardadas.fields.size(); ++i) {
    if (i == k) continue;
    const FieldDef& f = guardadas.fields[i];
    const QString tipo = tipoSql(f);
    if (tipo.isEmpty()) return std::nullopt;
    QString ramos;
    for (qsizetype j = 0; j < linhas.size(); ++j) {
      const Value& v = linhas[j]->at(i);
      if (!v.isNull()) ramos += QStringLiteral(" WHEN ") + chaves[j] + QStringLiteral(" THEN ") + literal(f, v);
    }
    const QString valor = ramos.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("CASE ") + chaveK + ramos + QStringLiteral(" END");
    colunas << QStringLiteral("CAST(") + valor + QStringLiteral(" AS ") + tipo + QStringLiteral(") AS ") + f.name;
  }
  return QStringLiteral("(SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabela +
         QStringLiteral(" K WHERE ") + (chaves.isEmpty() ? QStringLiteral("1 = 0") : naLista(chaveK, chaves)) +
         QStringLiteral(")");
}

}  // namespace

RotinasDaExecucao::RotinasDaExecucao(TdmGeraArquivoTxt& D) : D_(D) { D_.rotinasDaExecucao = this; }

RotinasDaExecucao::~RotinasDaExecucao() { D_.rotinasDaExecucao = nullptr; }

QString leRotina(TdmGeraArquivoTxt& D, const RotinaCompartilhada& rotina) {
  const QString chamada = rotina.chamada(D);
  RotinasDaExecucao* execucao = D.rotinasDaExecucao;
  if (!execucao) return chamada;
  const bool lidaDepois = std::any_of(rotina.leitores.begin(), rotina.leitores.end(),
                                      [&](int leitor) { return leitor > execucao->arquivo; });
  const QString consulta = rotina.linhas(D, chamada);
  auto guardada = execucao->guardadas_.find(consulta);
  if (guardada == execucao->guardadas_.end()) {
    if (!lidaDepois) return chamada;
    const bool demais = !rotina.limite.isEmpty() &&
                        D.conexao().select(rotina.limite).rows.value(0).value(0).asInteger() > kLinhasNoMaximo;
    guardada = execucao->guardadas_.insert(
        consulta, demais ? chamada
                         : comoTabela(D.conexao().select(consulta), rotina.tabela, rotina.chave).value_or(chamada));
  }
  const QString lida = *guardada;
  // The last reader has them: they go.
  if (!lidaDepois) execucao->guardadas_.erase(guardada);
  return lida;
}

const RotinaCompartilhada& rotinaReceitaNivel() {
  static const RotinaCompartilhada r{
      [](const TdmGeraArquivoTxt& D) {
        return QStringLiteral("RECEITA_NIVEL(") + D.sDtIni + QStringLiteral(",") + D.sDtFim + QStringLiteral(")");
      },
      // A ficha's code, its initial forecast and the month's revenue; the rows with a code and
      // a forecast or the month's revenue, which hold every row either file selects.
      [](const TdmGeraArquivoTxt&, const QString& chamada) {
        return QStringLiteral("SELECT A.FICHA, A.N7, A.ORCADA_INICIAL, A.MES FROM ") + chamada +
               QStringLiteral(" A WHERE (A.N7 IS NOT NULL) AND ((COALESCE(A.ORCADA_INICIAL, 0) <> 0) OR (A.MES <> 0))");
      },
      QStringLiteral("RECDIS"),
      QStringLiteral("FICHA"),
      {11, 21},
      // The procedure gives a row for each revenue ficha: the register's count bounds them.
      QStringLiteral("SELECT COUNT(*) FROM RECDIS"),
  };
  return r;
}

const RotinaCompartilhada& rotinaAPagar() {
  static const RotinaCompartilhada r{
      [](const TdmGeraArquivoTxt& D) { return QStringLiteral("CALCULA_APAGAR(") + D.sDtIni + QStringLiteral(")"); },
      // The files read of a row only its commitment's old unit and its ficha's entity: their
      // joins and conditions hang on those two (and on the ficha's account and the balance,
      // which every row kept here meets), and each keeps its units distinct. So one row stands
      // for all the rows of a unit and an entity: the least commitment and the least ficha
      // among them, which carry that unit and that entity as each of those rows does.
      [](const TdmGeraArquivoTxt& D, const QString& chamada) {
        return QStringLiteral("SELECT MIN(C.PKEMP) AS PKEMP, MIN(C.FICHA) AS FICHA, MIN(C.VADEM) AS VADEM ") +
               aPagarDasUnidades(D, chamada, {}) + QStringLiteral(" GROUP BY P.CODLO_ANT, D.EMPRESA");
      },
      QStringLiteral("DESPES"),
      QStringLiteral("PKEMP"),
      {2, 37},
      // One row per unit and entity: no cheap count bounds them (the commitments are many),
      // and a municipality's units stay far under the most a run keeps.
      {},
  };
  return r;
}

QString aPagarDasUnidades(const TdmGeraArquivoTxt& D, const QString& aPagar, const QString& juncoes) {
  return QStringLiteral("FROM ") + aPagar +
         QStringLiteral(
             " C "
             "INNER JOIN DESDIS D ON D.FICHA = C.FICHA "
             "INNER JOIN DESPES P ON P.PKEMP = C.PKEMP ") +
         juncoes +
         QStringLiteral("WHERE (D.BALCO LIKE '3211%') AND (C.VADEM > 0) AND (P.CODLO_ANT IS NOT NULL) AND (P.CODLO_ANT <> '') ") +
         filtroEmpresa(D, QStringLiteral("D"));
}

}  // namespace murav::submission
