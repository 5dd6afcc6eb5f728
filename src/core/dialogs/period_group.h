#pragma once

#include <QString>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QWidget;

// What the export screens share for choosing the months they cover.
namespace murav {

// Names a widget (its object name, by which tests and the form's settings find it) and
// returns it.
template <class W>
W* nomeado(W* w, const char* nome) {
  w->setObjectName(QString::fromLatin1(nome));
  return w;
}

// The "Por Referência" month combo (cbMesRef, no month chosen: " <Escolha o Mês>") beside
// the "Por Período" dates (evDataIni, evDataFim, typed as dd/mm/yyyy), added to `raiz`.
struct GrupoPeriodo {
  QComboBox* cbMesRef = nullptr;
  QLineEdit* evDataIni = nullptr;
  QLineEdit* evDataFim = nullptr;
};
GrupoPeriodo criaGrupoPeriodo(QWidget* pai, QBoxLayout* raiz);

}  // namespace murav
