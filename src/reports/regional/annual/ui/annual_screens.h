#pragma once

class QDialog;
class QWidget;

// The openers of the three annual workbook screens, for the regional reports chooser. Each
// creates its screen (owned by `pai`) with the chooser's tag (99: annual mode, the period
// preset to the whole fiscal year); the caller shows it modally and frees it.
namespace murav::reports::regional {

QDialog* abreAnexoAnuais(int tag, QWidget* pai);     // commitments ("ANUAIS")
QDialog* abreAnexoAnuaisII(int tag, QWidget* pai);   // revenue ("ANUAIS II")
QDialog* abreAnexoAnuaisIII(int tag, QWidget* pai);  // expense, with the retention flags ("ANUAIS III")

}  // namespace murav::reports::regional
