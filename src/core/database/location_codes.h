#pragma once

#include <QString>

// Short location codes ("B", "BA", "D", "DA", "TD", "TB", "RTM", ...) turned into the
// folders and database paths of the installation, from the [DORV] keys of the located
// "DORV.INI", read afresh at every call.
//
// Two views of the same data exist. Paths this machine opens (the year folders, "TABDEF",
// "RTM", ...) use "/" and name existing folders in whatever letter case they have on disk.
// Paths handed to a database server ("B", "BA", "TB", ...) use the server's separator,
// "/" when `SO_Servidor` is "LINUX" and "\" otherwise; without a server (`Servidor`
// empty) the engine runs here, and every path is one this machine opens.
namespace murav {

// The installation root of a path: the path up to its first "DORV_8" in any letter case,
// followed by "DORV_8"; the whole path when it holds no "DORV_8". No separator is added.
QString RaizInstalacao(const QString& path);

// The folder (ending in a separator) or the database path of a location code, compared
// in upper case; "" for a code the server mode does not know, the "TABDEF" folder for one
// the local mode does not know. Creates the year's backup, temporary, export, import,
// "TABDEF" and "RTM" folders when they are missing, and raises murav::Error
// "Não é possível criar o diretório: " + folder when it cannot. A non-numeric `Ano`, or a
// non-numeric count after "DA", "BA", "DS" or "BS", raises murav::ConvertError.
QString CaminhoSistema(const QString& codigo);

// The database file `arquivo` in the folder of a location code ("B", "BA", "TB", ...), as
// every connection names it: in a folder of this machine the file is found in any letter
// case; in a server's folder the name follows the folder's own separator, or the server's
// separator when the folder has none. Raises as CaminhoSistema.
QString CaminhoBaseDados(const QString& codigo, const QString& arquivo);

// The module's settings file, "MURAVPARAM.INI" in the fiscal year's folder (location "D";
// found in any letter case when read or written). Each fiscal year starts without settings.
QString arquivoParametrosModulo();

}  // namespace murav
