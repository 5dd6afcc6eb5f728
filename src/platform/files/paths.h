#pragma once

#include <QString>

// Paths as the family's Windows programs expect them to behave: file and folder names
// match without regard to letter case ("DORV.INI" opens "Dorv.ini"), and a folder means
// the same folder with or without a trailing separator. Separators are "/".
namespace murav::files {

// The folder with exactly one trailing "/"; an empty folder stays empty (a relative
// path then starts at the name).
QString folderPath(const QString& folder);

// folder + "/" + name, with a single separator whether or not the folder ends with one.
QString joinPath(const QString& folder, const QString& name);

// The path of the entry of `folder` whose name equals `name` without regard to case
// (a file or a folder; the exact spelling wins when several match), or
// joinPath(folder, name) when there is none.
QString findEntry(const QString& folder, const QString& name);

// `path` with each of its components replaced by the existing entry of the same name in
// any letter case, as far as such entries exist; the rest stays as given. An absolute
// path stays absolute, a relative one relative, and a trailing "/" is kept.
QString resolve(const QString& path);

// What is wrong with a path a person typed, found before anything is written: a control
// character (NUL included), at which the system would cut the name or which it would keep
// unseen, or half of a UTF-16 surrogate pair, which no file name can hold as shown. The
// message, in Portuguese, names the character's position (1 for the first character);
// empty when the path is fine.
QString pathProblem(const QString& path);
// Raises murav::Error with pathProblem()'s message when there is one.
void checkPath(const QString& path);

}  // namespace murav::files
