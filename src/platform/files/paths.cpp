/*
 * Maps paths written as for Windows onto the entries that exist, whatever their letter case, and
 * finds characters in a typed path that no file name can show. resolve walks the path one
 * component at a time through findEntry, which keeps the exact name when it exists and otherwise
 * lists the folder for a case-insensitive match. Once a component is missing, the rest is joined
 * as given. pathProblem scans UTF-16 units and counts a surrogate pair as one position, and
 * checkPath raises its message as an Error.
 */
#include "paths.h"

#include "platform/value/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace murav::files {
namespace {

bool exists(const QString& path) {
  // Also a dangling link or an entry we may not read: its name is still taken.
  return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// The name of an entry of `folder` equal to `name` in another letter case, or "".
QString otherSpelling(const QString& folder, const QString& name) {
  // An empty folder is listed as ".", yet the returned name is joined to the empty folder, so the
  // result stays relative.
  const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    // The first match in name order wins; findEntry has already kept an exact spelling that
    // exists, so this is reached only without one.
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
  }
  return {};
}

}  // namespace

QString folderPath(const QString& folder) {
  // "a" becomes "a/", "a/" and "/" stay, and "" stays "", so joinPath("", "x") is "x".
  if (folder.isEmpty() || folder.endsWith(u'/')) return folder;
  return folder + u'/';
}

QString joinPath(const QString& folder, const QString& name) { return folderPath(folder) + name; }

QString findEntry(const QString& folder, const QString& name) {
  const QString exact = joinPath(folder, name);
  // Empty, "." and ".." are joined unchanged and never matched against a listing.
  if (name.isEmpty() || name == u"." || name == u".." || exists(exact)) return exact;
  const QString found = otherSpelling(folder, name);
  return found.isEmpty() ? exact : joinPath(folder, found);
}

QString resolve(const QString& path) {
  const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
  QString result = path.startsWith(u'/') ? QStringLiteral("/") : QString();
  bool resolving = true;
  // Example: for "/HOME/u/new/f", where "/home" exists but "/home/u" does not, the result is
  // "/home/u/new/f". Nothing can exist under a missing entry, so once resolving turns false it
  // stays false. Empty parts are skipped, so "a//b" gives "a/b".
  for (const QString& part : parts) {
    if (resolving) {
      result = findEntry(result, part);
      resolving = exists(result);
    } else {
      result = joinPath(result, part);
    }
  }
  // For "/", parts is empty and the result is already "/".
  if (path.endsWith(u'/') && !parts.isEmpty()) result += u'/';
  return result;
}

QString pathProblem(const QString& path) {
  int posicao = 0;
  for (qsizetype i = 0; i < path.size(); ++i) {
    // The position counts characters and not units: in "a", a surrogate pair, then U+0001, the
    // control character is at position 3.
    ++posicao;
    const char16_t c = path.at(i).unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < path.size() && QChar::isLowSurrogate(path.at(i + 1).unicode())) {
      ++i;  // a whole pair is one character
      continue;
    }
    if (QChar::isSurrogate(c))
      return QStringLiteral("O caminho tem um caractere inválido na posição %1 (metade de um par UTF-16, U+%2). "
                            "Corrija o caminho.")
          .arg(posicao)
          .arg(QString::number(c, 16).toUpper());
    // This covers C0 controls including NUL, DEL, and the C1 range 0x80 to 0x9f.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0))
      return QStringLiteral("O caminho tem um caractere de controle na posição %1 (código %2). Corrija o caminho.")
          .arg(posicao)
          .arg(int(c));
  }
  return {};
}

void checkPath(const QString& path) {
  const QString problema = pathProblem(path);
  if (!problema.isEmpty()) throw Error(problema);
}

}  // namespace murav::files
