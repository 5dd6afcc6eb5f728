#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QColor;
class QComboBox;
class QTreeWidget;
class QWidget;

// What the report choosers build alike: the reference month's list, the list of reports,
// and the teal strip over the list that holds the month.
namespace murav::reports {

// "cbMesRef": an empty item (no month), then "01 - Janeiro" to "12 - Dezembro"; the item
// index is the month number. Nothing is chosen.
QComboBox* criaMesRef(QWidget* pai);

// A read-only list of reports, whole rows selected, columns "ANEXOS" (160 px) and
// "DEMONSTRATIVO" (400 px), one row per pair of texts.
QTreeWidget* criaListaDeRelatorios(QWidget* pai, const QString& nome, const QList<QStringList>& linhas);

// Paints the list's rows with alternating backgrounds: the first, third... row `par`, the
// others `impar`.
void pintaLinhasAlternadas(QTreeWidget* lista, const QColor& par, const QColor& impar);

// Lays the chooser out: the teal strip with the group " Mês de Referência " holding the
// month at the top, the list under it filling the rest.
void montaEscolhaDeMes(QWidget* tela, QComboBox* mes, QTreeWidget* lista);

}  // namespace murav::reports
