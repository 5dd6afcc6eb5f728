#include "pending_writer_rules.h"

#include "core/util/fixed_width.h"
#include "core/util/tax_id_check.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/data_packet_xml.h"

#include <QDir>
#include <QFile>

namespace murav::testing {
namespace {

using Rows = QList<QList<Value>>;

Rows rows(db::Connection& c, const QString& sql) { return c.select(sql).rows; }

// The run's entity filter on another column than TABEMPRESA.EMPRESA.
QString filterOn(const QString& filter, const QString& column) {
  return QString(filter).replace(QStringLiteral("TABEMPRESA.EMPRESA"), column);
}

// The errors found, each once, in the order found.
class Log {
 public:
  void add(const QString& file, const QString& error) {
    const QString row = file + QStringLiteral(": ") + error;
    if (!rows_.contains(row)) rows_ << row;
  }
  QStringList rows() const { return rows_; }

 private:
  QStringList rows_;
};

// Supplier file: the entities registered as suppliers, tax ids used twice, the suppliers of the period.
void suppliers(db::Connection& c, const PendingMonth& m, Log& log) {
  const QString file = QStringLiteral("Fornecedores.txt");
  for (const QList<Value>& r :
       rows(c, QStringLiteral("SELECT E.CGC, E.NOME FROM TABEMPRESA E WHERE E.TIPO IN (1,2) UNION SELECT E.CGC, E.NOME "
                              "FROM TABEMPRESA E WHERE (NOT E.CGC IN(SELECT J.CGC FROM TABEMPRESA J WHERE J.TIPO IN (1,2)))")))
    if (rows(c, QStringLiteral("SELECT COUNT(*) EXISTE FROM DESFOR WHERE DESFOR.AUDESP_NUMERO = '%1'")
                    .arg(SoNumeros(r[0].asString())))
            .value(0)
            .value(0)
            .asInteger() == 0)
      log.add(file, QStringLiteral("FORNECEDOR NÃO CADASTRADO [") + r[1].asString() + u']');
  for (const QList<Value>& r : rows(c, QStringLiteral("SELECT A.INSMF, COUNT(*) FROM DESFOR A WHERE NOT A.INSMF IS NULL AND "
                                                      "A.AUDESP_TIPO <> 3 GROUP BY A.INSMF HAVING COUNT(*) > 1")))
    if (r[0].asString() != u"00.000.000/0000-00") log.add(file, QStringLiteral("FORNECEDOR EM DUPLICIDADE"));
  const QString columns = QStringLiteral(
      "SELECT DISTINCT A.INSMF, A.NOME, A.CODIF, COALESCE(A.CEPCI, (SELECT FIRST 1 CADCLI.CID FROM CADCLI)) AS CEPCI, "
      "COALESCE(A.UF, (SELECT FIRST 1 CADCLI.EST FROM CADCLI)) AS UF FROM DESFOR A ");
  const QString taxId = QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO");
  for (const QList<Value>& r : rows(
           c, columns +
                  QStringLiteral("INNER JOIN DESPES E ON E.CODIF = A.CODIF INNER JOIN DESDIS D ON D.FICHA = E.FICHA WHERE "
                                 "E.DATAE <= %1 AND ((D.EXTRA = 'N') OR (D.BALCO LIKE '3211%')) AND (E.VADEM <> 0) ")
                      .arg(m.sDtFim) +
                  filterOn(m.filtroEmpresa, QStringLiteral("D.EMPRESA")) + QStringLiteral(" UNION ") + columns +
                  QStringLiteral("INNER JOIN CONDIA_TCE E ON E.FORN_IDENT = A.AUDESP_NUMERO WHERE E.DATAE >= %1 AND "
                                 "E.DATAE <= %2 AND ((NOT A.INSMF IS NULL) and (A.INSMF <> '')) ")
                      .arg(m.sDtIni, m.sDtFim) +
                  filterOn(m.filtroEmpresa, QStringLiteral("E.UG")))) {
    const QString insmf = r[0].asString();
    const bool payroll = r[2].asInteger() == 0;
    if (insmf.isEmpty()) {
      log.add(file, taxId);
      continue;
    }
    if (r[1].asString().isEmpty())
      log.add(file, QStringLiteral("NOME DO FORNECEDOR INVALIDO"));
    else if (insmf.size() < 14)
      log.add(file, taxId);
    if (r[3].asString().isEmpty()) log.add(file, QStringLiteral("CIDADE DO FORNECEDOR INVALIDO"));
    if (r[4].asString().isEmpty()) log.add(file, QStringLiteral("UF DO FORNECEDOR INVALIDO"));
    if (!payroll && insmf.size() == 14 && !isValidCpf(insmf.trimmed())) log.add(file, taxId);
    if (!payroll && insmf.size() == 18 && !isValidCnpj(insmf.trimmed())) log.add(file, taxId);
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
  for (const QList<Value>& r : read("MURAV_ELEMENTODESP_2020.XML").rows) t.elements.insert(r[0].asString());
  for (const QList<Value>& r : read("MURAV_SUBELEMDESP_2020.XML").rows)
    t.subElements.insert(r[0].asString() + u'/' + r[1].asString());
  return t;
}

QStringList pendingWriterErrors(db::Connection& c, const PendingMonth& m, const CourtTables& /*tables*/) {
  Log log;
  suppliers(c, m, log);
  return log.rows();
}

}  // namespace murav::testing
