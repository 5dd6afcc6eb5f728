#pragma once

#include <QDate>
#include <QString>

// The period that the export screens ask for, checked the one way they share.
namespace murav {

// The period a screen's period group gives: the two dates typed ("dd/mm/yyyy") when both
// are filled, else the month chosen ("03 - Março") in the fiscal year, from its 1st
// (January too) to its last day. A date left half-typed counts as not filled, so the month
// shown is used.
struct PeriodoEscolhido {
  QDate inicio;
  QDate fim;
  QString erro;  // the message for the person, when there is no period
  bool valido() const { return erro.isEmpty(); }
};
PeriodoEscolhido escolhePeriodo(const QString& dataIni, const QString& dataFim, const QString& mes,
                                const QString& exercicio);

}  // namespace murav
