#include "sql_conditions.h"

#include "chars.h"
#include "platform/text/sql_literal.h"

#include <QStringList>

namespace murav {
namespace {

// A text as the inside of an SQL string literal.
QString quoteDoubled(QStringView text) { return text::sqlStringBody(text); }

QString itemTerm(const CheckedItem& item, const QString& field) {
  if (item.text.isEmpty()) return u' ' + field + QStringLiteral(" IS NULL");
  return u' ' + field + QStringLiteral(" = '") + quoteDoubled(item.text) + u'\'';
}

QStringView trimmedLeft(QStringView text) {
  qsizetype begin = 0;
  while (begin < text.size() && chars::isTrimmed(text[begin])) ++begin;
  return text.mid(begin);
}

// The words split at ";": pieces ended by ";" trimmed; the last one keeps what follows
// it, blanks included ("b " looks for "B "), but not the blanks left after a ";"
// ("jose; silva" looks for "SILVA").
QList<QString> likePieces(QStringView words) {
  const QList<QStringView> parts = words.split(u';');
  QList<QString> pieces;
  for (qsizetype i = 0; i + 1 < parts.size(); ++i) pieces.append(chars::trimmed(parts[i]).toString());
  pieces.append((parts.size() > 1 ? trimmedLeft(parts.last()) : parts.last()).toString());
  return pieces;
}

}  // namespace

QString EspacosParaSublinhado(QStringView text) {
  QString out = text.toString();
  out.replace(u' ', u'_');
  return out;
}

QString FiltroItensMarcados(const QList<CheckedItem>& items, QStringView field) {
  QStringList terms;
  for (const auto& item : items)
    if (item.checked) terms.append(u' ' + itemTerm(item, field.toString()));
  if (terms.isEmpty()) return {};
  return u'(' + terms.join(QStringLiteral(" or ")) + u')';
}

QString FiltroLikePalavras(QStringView field, QStringView words) {
  const QList<QString> pieces = likePieces(words);
  const QString column = field.toString();
  QStringList conditions;
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QString piece = quoteDoubled(chars::upperAscii(pieces[i]));
    const QString pattern = i == 0 ? piece + u'%' : u'%' + piece + u'%';
    conditions.append(QStringLiteral(" (Upper(") + column + QStringLiteral(") like '") + pattern + QStringLiteral("')"));
  }
  return conditions.join(QStringLiteral(" AND "));
}

}  // namespace murav
