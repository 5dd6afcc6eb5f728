#pragma once

#include <QIcon>
#include <QString>

class QWidget;

// The state icons of the export screens' status lists (SAGRES, LICON) and the legend under
// each list.
namespace murav {

// 0 written with data errors, 1 generated, 2 being written, 3 nothing found.
QIcon iconeEstado(int estado);
// "Dados incorretos no arquivo", "Gerado com Sucesso", "Sendo Preenchido",
// "Nenhuma Informação Encontrada".
QString textoEstado(int estado);
// The legend: each state's icon beside its text, in the order "Gerado com Sucesso",
// "Dados incorretos no arquivo", "Sendo Preenchido", "Nenhuma Informação Encontrada".
QWidget* legendaEstados(QWidget* parent);

}  // namespace murav
