#pragma once

#include <QString>
#include <QStringView>

// A code a person types for a whole-number column of the accounting database (an entity,
// an entity group, a court unit): read the one way every screen shares, before any
// statement sees it, so that a code the column cannot hold is refused in Portuguese and
// never reaches the engine.
namespace murav {

enum class LeituraCodigo {
  Vazio,         // nothing but blanks
  NaoNumerico,   // anything but digits: a letter, a sign, a blank or a control character inside
  GrandeDemais,  // digits, but above what the column holds (a 32-bit signed integer)
  Numero,        // digits the column holds
};

struct CodigoLido {
  LeituraCodigo leitura = LeituraCodigo::Vazio;
  int numero = 0;  // the code, when leitura is Numero
  bool valido() const { return leitura == LeituraCodigo::Numero; }
};

// The code in `texto`: blanks around it do not count, nor do leading zeros ("007" is 7).
CodigoLido leCodigo(QStringView texto);

// The largest code the columns hold.
inline constexpr int kMaiorCodigo = 2147483647;

// Whose code a message names.
extern const QString kDaEntidade;  // "da Entidade Contábil"
extern const QString kDoGrupo;     // "do Grupo de Entidade Contábil"

// The message that refuses a code read as NaoNumerico or GrandeDemais, naming the code as
// typed (blanks around it trimmed, control characters shown by name); `doQue` says whose
// code it is. Empty for the other readings.
QString recusaCodigo(const QString& doQue, QStringView texto, LeituraCodigo leitura);

}  // namespace murav
