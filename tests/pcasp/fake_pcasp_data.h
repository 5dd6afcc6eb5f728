#pragma once

#include "pcasp/pcasp.h"

#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <memory>
#include <optional>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']'; }

namespace murav::pcasp::teste {

// The two databases as the engine sees them: a company table and the states' rules.
class FakeData : public IPCASPDataAccess {
 public:
  QList<QList<Value>> cadcli;  // rows of (CGC, PCASP)
  struct Estado {
    QString uf, receita, despesa, plano, inicial;
  };
  QList<Estado> estados;
  QStringList asked;
  // Results by the table a statement reads first (the word after its first FROM, in
  // lower case), in place of the company and state rows above.
  QMap<QString, DataPacket> tabelas;
  // Answers chosen by the statement itself, before the tables above.
  std::function<std::optional<DataPacket>(const QString& sql)> porConsulta;

  static QString primeiraTabela(const QString& sql) {
    static const QRegularExpression from(QStringLiteral("\\bfrom\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    return from.match(sql).captured(1).toLower();
  }

  DataPacket ConsultaBasePCASP(const QString& sql) override {
    asked << sql;
    if (porConsulta)
      if (auto p = porConsulta(sql)) return *p;
    if (tabelas.contains(primeiraTabela(sql))) return tabelas.value(primeiraTabela(sql));
    DataPacket p;
    const QString uf = sql.section(u'\'', 1, 1);
    const bool inicial = sql.startsWith(QStringLiteral("select exerc_inicial"));
    if (inicial) p.fields = {{QStringLiteral("EXERC_INICIAL")}};
    else
      p.fields = {{QStringLiteral("UTILIZA_RECEITA_PADRAO")}, {QStringLiteral("UTILIZA_DESPESA_PADRAO")},
                  {QStringLiteral("UTILIZA_PLANO_PADRAO")}};
    for (const auto& e : estados)
      if (e.uf == uf) p.rows.append(inicial ? QList<Value>{e.inicial} : QList<Value>{e.receita, e.despesa, e.plano});
    return p;
  }
  DataPacket ConsultaBasePrincipal(const QString& sql) override {
    asked << sql;
    if (porConsulta)
      if (auto p = porConsulta(sql)) return *p;
    if (tabelas.contains(primeiraTabela(sql))) return tabelas.value(primeiraTabela(sql));
    DataPacket p;
    if (sql.startsWith(QStringLiteral("select count(CGC)"))) {
      qint64 n = 0;
      for (const auto& r : cadcli) n += r[0].isNull() ? 0 : 1;
      p.fields = {{QStringLiteral("COUNT")}};
      p.rows = {{n}};
    } else if (sql.startsWith(QStringLiteral("select pcasp"))) {
      p.fields = {{QStringLiteral("PCASP")}};
      for (const auto& r : cadcli) p.rows.append({r[1]});
    } else {
      p.fields = {{QStringLiteral("CGC")}};
      for (const auto& r : cadcli) p.rows.append({r[0]});
    }
    return p;
  }
};

inline std::shared_ptr<FakeData> data(QList<FakeData::Estado> estados = {}) {
  auto d = std::make_shared<FakeData>();
  d->cadcli = {{QStringLiteral("58207316000058"), QStringLiteral("S")}};
  d->estados = std::move(estados);
  return d;
}

// A result with these columns and rows.
inline DataPacket pacote(QStringList colunas, QList<QList<Value>> linhas) {
  DataPacket p;
  for (const QString& c : colunas) p.fields.append({c});
  p.rows = std::move(linhas);
  return p;
}

inline QStringList q(std::initializer_list<const char*> textos) {
  QStringList r;
  for (const char* s : textos) r << QString::fromUtf8(s);
  return r;
}

// An engine of a state and year over a company with one entity and no rules rows.
inline TPCASP motor(const char* uf, const char* ano) { return TPCASP(QString::fromUtf8(uf), QString::fromUtf8(ano), data(), -1); }

}  // namespace murav::pcasp::teste
