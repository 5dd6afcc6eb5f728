#pragma once

#include <QString>
#include <QStringList>

// Expense classifications and revenue codes as the rules database keys them.
namespace murav::pcasp {

enum class TPCASPUF;

// The parts of a state's resource-source detail: the filler a classification without a
// sub-breakdown gets in the rules' keys. A state outside the list gets the filler of most
// states ("00").
QString detalheFonte(int indiceUF);

// How many characters of the dotless revenue code the rules of a state keep in a fiscal
// year. A state outside the list keeps as many as most states (8).
int tamanhoCodigoReceita(int indiceUF, int ano);

// Splits a text the way the platform's delimited string lists do: at the delimiter and at
// blanks (runs of blanks around a delimiter count once), double quotes grouping a part
// that holds either.
QStringList partesDelimitadas(const QString& texto, QChar delimitador);

// An expense classification: category, group, modality, element, breakdown and
// sub-breakdown, as in 3.3.90.30.01; parts after the sixth run into the sub-breakdown.
struct TCatec {
  QString Categoria, Grupo, Modalidade, Elemento, Desdobro, Subdesdobro;

  static TCatec de(const QString& valor);
  // The dotted form (3.3.90.30.01).
  QString pontuado() const;
  // The key of the rules: the digits of the parts, then the sub-breakdown or the state's
  // filler (3.3.90.30.01 in state BA: 33903001 followed by 00).
  QString chave(int indiceUF) const;
};

// The revenue code cut to the length the state's rules keep in the year.
QString chaveCodigoReceita(const QString& codre, int indiceUF, int ano);

}  // namespace murav::pcasp
