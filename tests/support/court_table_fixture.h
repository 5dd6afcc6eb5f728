#pragma once

#include "platform/text/cp1252.h"
#include "support/installation.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// Court table files as the court's auxiliary-files package brings them: data packets in
// Windows-1252 with fixed text fields of 256 characters.
namespace murav::testing {

// Each row holds one value per field, in the fields' order.
inline QByteArray pacoteTce(const QStringList& campos, const QList<QStringList>& linhas) {
  QString xml = QStringLiteral(
      "<?xml version=\"1.0\" encoding=\"windows-1252\" standalone=\"yes\"?>\r\n"
      "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
  for (const QString& c : campos) xml += QStringLiteral("<FIELD attrname=\"%1\" fieldtype=\"string\" WIDTH=\"256\"/>").arg(c);
  xml += QStringLiteral("</FIELDS><PARAMS/></METADATA><ROWDATA>");
  for (const QStringList& linha : linhas) {
    xml += QStringLiteral("<ROW");
    for (int i = 0; i < campos.size(); ++i) xml += QStringLiteral(" %1=\"%2\"").arg(campos[i], linha.value(i).toHtmlEscaped());
    xml += QStringLiteral("/>");
  }
  xml += QStringLiteral("</ROWDATA></DATAPACKET>\r\n");
  return text::toCp1252(xml);
}

inline void gravaTabelaTce(const Installation& inst, const QString& nome, const QByteArray& conteudo) {
  QFile f(inst.tabdef() + u'/' + nome);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
    throw std::runtime_error("could not write the court table fixture");
}

}  // namespace murav::testing
