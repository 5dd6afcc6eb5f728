#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// SQL conditions the screens build from what the user typed or ticked. Texts are UTF-16
// code units; upper-casing is of a-z only.
namespace murav {

// Every blank becomes "_" (the one-character wildcard of LIKE).
QString EspacosParaSublinhado(QStringView text);

// One item of a check list: its text and whether it is ticked.
struct CheckedItem {
  QString text;
  bool checked = false;
};

// An SQL condition selecting the ticked items: "(  FIELD = 'A' or   FIELD IS NULL)", an
// empty item meaning a null column; empty when nothing is ticked. Any number of items.
// The items are pasted as quoted literals with their quotes doubled, so an item text can
// never end the literal; `field` is the program's own column name.
QString FiltroItensMarcados(const QList<CheckedItem>& items, QStringView field);

// An SQL condition for words separated by ";": the first word must start the column, every
// further one occur anywhere in it, without regard to the case of a-z:
// " (Upper(NOME) like 'JOSE%') AND  (Upper(NOME) like '%SILVA%')". Pieces ended by ";" are
// trimmed; the last one loses only the blanks after its ";", so a trailing blank is looked
// for. Quotes in the words are doubled, so typed text
// can never end the literal; "%" and "_" keep their wildcard meaning.
QString FiltroLikePalavras(QStringView field, QStringView words);

}  // namespace murav
