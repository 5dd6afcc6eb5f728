#pragma once

#include <QString>

#include <functional>

// Where the DORV family's shared configuration file lies. The file sits in the program
// folder; an installation under terminal services gives each user a copy of it in the
// user's application-data folder, made once and then left to the user.
namespace murav {

// The folder, ending in "/", in which callers open the configuration file `nome` (the
// program passes "DORV.INI"; the file's name is matched without regard to letter case).
// Reads the environment and the program folder's "DORV.INI" afresh at every call, and
// first runs what setInstallOnLocate gave it (the application exception handler's
// installer).
QString LocalizaIni(const QString& nome);

// What LocalizaIni installs at every call. The exception handler lives above this folder
// (core/base), so the program hands its installer down here at start-up; until then
// LocalizaIni installs nothing. An empty function removes it.
void setInstallOnLocate(std::function<void()> install);

// The value of an environment variable, or "" when it is not set.
QString LeVariavelAmbiente(const QString& nome);

// Where LeVariavelAmbiente looks: the process environment by default; tests point it at
// a fake one. An empty function restores the process environment.
void setEnvironmentSource(std::function<QString(const QString& nome)> source);

// The located "DORV.INI": LocalizaIni("DORV.INI") followed by the file's name as it is
// spelled on disk.
QString dorvIniPath();

}  // namespace murav
