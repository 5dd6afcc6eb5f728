/*
 * Checks a month's commitments against the data-error rules of the court's commitment file and
 * returns the errors found. `commitments` selects the month's commitments, limited by the run's
 * entity filter and period. It tests each row against the element and sub-element sets that
 * `CourtTables::load` reads from the court's XML tables. Each error goes into a `Log` as "file:
 * error", kept once in the order first found, and `pendingWriterErrors` returns that list.
 */
#include "pending_writer_rules.h"

#include "core/util/fixed_width.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/data_packet_xml.h"

#include <QDir>
#include <QFile>

namespace murav::testing {
namespace {

using Rows = QList<QList<Value>>;

// Only the row values are kept; the column indexes used below follow the order of each SELECT's
// column list.
Rows rows(db::Connection& c, const QString& sql) { return c.select(sql).rows; }

// The run's entity filter on another column than TABEMPRESA.EMPRESA.
QString filterOn(const QString& filter, const QString& column) {
  // Every occurrence of the text is replaced, so a filter that never names TABEMPRESA.EMPRESA
  // passes through unchanged.
  return QString(filter).replace(QStringLiteral("TABEMPRESA.EMPRESA"), column);
}

// The errors found, each once, in the order found.
class Log {
 public:
  void add(const QString& file, const QString& error) {
    const QString row = file + QStringLiteral(": ") + error;
    // An error hit on many rows is logged once, at the place of its first hit.
    if (!rows_.contains(row)) rows_ << row;
  }
  QStringList rows() const { return rows_; }

 private:
  QStringList rows_;
};

// Commitment file.
void commitments(db::Connection& c, const PendingMonth& m, const CourtTables& tables, Log& log) {
  const QString file = QStringLiteral("Empenhos.txt");
  for (const QList<Value>& r : rows(
           c, QStringLiteral(
                  "SELECT DISTINCT B.CODLO, A.CATEGORIA, A.GRUPO, A.MODALIDADE, A.ELEMENTO, A.DESDOBRO, A.NEMPG, "
                  "C.INSMF, COALESCE(A.FONRO, B.FONRO), "
                  "(SELECT FIRST 1 H.PRODU FROM DESPES H WHERE H.NEMPG = A.NEMPG AND H.FICHA = A.FICHA), "
                  "(SELECT DISTINCT X.CPF FROM VELTO_ORDENADOR Z INNER JOIN VELTO_AGENTEPOLITICO X ON Z.CODIGO_AG = "
                  "X.CODIGO WHERE (Z.DTINI <= A.DATAE) AND (Z.DTFIM >= A.DATAE) AND (Z.UNIDADE = B.CODLO)) "
                  "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
                  "INNER JOIN TABPROJATIV E ON E.PROJATIV = B.PROJATIV "
                  "WHERE (A.VADEM > 0) AND (A.REFORCO = '' OR A.REFORCO IS NULL) AND (B.EXTRA = 'N')") +
                  filterOn(m.filtroEmpresa, QStringLiteral("B.EMPRESA")) +
                  QStringLiteral(" AND (A.DATAE >= %1 AND A.DATAE <= %2) ORDER BY A.NEMPG").arg(m.sDtIni, m.sDtFim))) {
    // An empty element skips the table check; the element table holds CODIGO values as read from
    // its XML.
    const QString element = r[4].asString().trimmed();
    if (!element.isEmpty() && !tables.elements.contains(element))
      log.add(file, QStringLiteral("ELEMENTO DE DESPESA INVÁLIDO"));
    if (r[8].asString().trimmed().isEmpty()) log.add(file, QStringLiteral("FONTE DE RECURSO DE DESPESA INVÁLIDO"));
    const QString cls = r[1].asString() + u'.' + r[2].asString() + u'.' + r[3].asString() + u'.' + r[4].asString();
    static const QStringList personnel = {QStringLiteral("3.1.90.01"), QStringLiteral("3.1.90.03"), QStringLiteral("3.1.90.04"),
                                          QStringLiteral("3.1.90.05"), QStringLiteral("3.1.90.08"), QStringLiteral("3.1.90.09"),
                                          QStringLiteral("3.1.90.11"), QStringLiteral("3.1.90.16"), QStringLiteral("3.1.90.91"),
                                          QStringLiteral("3.1.90.92")};
    if (!personnel.contains(cls) && r[7].asString().isEmpty()) log.add(file, QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"));
    if (SoNumeros(r[10].asString()).isEmpty()) log.add(file, QStringLiteral("UNIDADE ORÇ. SEM ORDENADOR DE DESPESA"));
    QString history = r[9].asString();
    // Carriage returns become spaces and line feeds vanish before trimming, so a history split
    // over lines keeps one space per break.
    history.replace(u'\r', u' ').remove(u'\n');
    history = history.trimmed().left(510);
    // The placeholder has 14 characters, so an empty history also logs the short-history error.
    if (history.isEmpty()) history = QStringLiteral("NADA INFORMADO");
    if (history.size() < 50) log.add(file, QStringLiteral("HISTÓRIO MENOR QUE 50 CARACTERES"));
    const QString breakdown = r[5].asString();
    if (!breakdown.isEmpty()) {
      const QString sub = cls == u"3.1.90.11" ? (breakdown == u"03" ? QStringLiteral("001") : QStringLiteral("999"))
                                              : (u'0' + breakdown).right(3).rightJustified(3, u'0');
      // `toInt` drops leading zeros, e.g. "01" gives "1", so the key looks like "1/005".
      const QString el = QString::number(element.toInt());
      // A "999" entry for the element accepts any sub-element of it.
      if (!tables.subElements.contains(el + u'/' + sub) && !tables.subElements.contains(el + QStringLiteral("/999")))
        log.add(file, QStringLiteral("SUBELEMENTO INFORMADO NO EMPENHO - [") + cls + QStringLiteral(" (") + sub +
                          QStringLiteral(") ] NÃO É VÁLIDO"));
    }
  }
}

}  // namespace

CourtTables CourtTables::load(const QString& tabdef) {
  auto read = [&](const char* name) {
    QFile f(QDir(tabdef).filePath(QString::fromLatin1(name)));
    f.open(QIODevice::ReadOnly);
    return db::readXmlPacket(f.readAll());
  };
  CourtTables t;
  // Keys are built like the lookups in `commitments`: the first column for elements, and
  // "element/sub" for sub-elements.
  for (const QList<Value>& r : read("MURAV_ELEMENTODESP_2020.XML").rows) t.elements.insert(r[0].asString());
  for (const QList<Value>& r : read("MURAV_SUBELEMDESP_2020.XML").rows)
    t.subElements.insert(r[0].asString() + u'/' + r[1].asString());
  return t;
}

QStringList pendingWriterErrors(db::Connection& c, const PendingMonth& m, const CourtTables& tables) {
  Log log;
  // Only the commitment rules run, so every returned line starts with "Empenhos.txt: ".
  commitments(c, m, tables, log);
  return log.rows();
}

}  // namespace murav::testing
