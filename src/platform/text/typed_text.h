#pragma once

#include <QString>
#include <QStringView>

// Text a person typed, repeated in a message. A control character shown as it is would
// break the message's lines (LF, CR), move its words (TAB) or vanish (NUL, ESC), so the
// person could not see what was refused; each is shown by its name in brackets instead.
namespace murav::text {

// The text with every control character as a visible name: TAB as "[TAB]", LF as "[LF]",
// CR as "[CR]", NUL as "[NUL]" (the ASCII names, DEL as "[DEL]"); the other controls, the
// line and paragraph separators and a half of a UTF-16 pair without its other half as
// "[U+0085]". Everything else is left as it is.
QString withVisibleControls(QStringView text);

// The text as a message quotes it: in double quotes, its control characters by name, and
// cut after `most` characters (never inside a character) with "…" when it is longer.
QString quotedTyped(QStringView text, qsizetype most = 40);

}  // namespace murav::text
