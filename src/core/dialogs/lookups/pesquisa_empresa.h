#pragma once

#include "core/dialogs/lookups/grid_lookup_dialog.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The entity lookup: EMPRESA, NOME and CODAUDESP of TABEMPRESA.
namespace murav {

class TFrmPesquisaEmpresa : public GridLookupDialog {
  Q_OBJECT

 public:
  explicit TFrmPesquisaEmpresa(QWidget* parent = nullptr);

  // The chosen row, after OK.
  db::ClientDataSet& cdsLocEmpresa;
};

// The entity a person picked in the lookup, shown over the dimmed background.
struct EntidadeEscolhida {
  QString codigo;     // EMPRESA
  QString nome;       // NOME
  QString codaudesp;  // the court's unit code
};
std::optional<EntidadeEscolhida> EscolheEntidade(QWidget* pai);

// The entity block the screens share: the code edit ("edEmpresa"), the "..." button
// ("btnEntidade") that picks with EscolheEntidade, and the name label ("lblNome") in a
// group box under the screen's title.
struct BlocoEntidade {
  QGroupBox* grupo;
  QLineEdit* edEmpresa;
  QPushButton* btnEntidade;
  QLabel* lblNome;
};
BlocoEntidade criaBlocoEntidade(QWidget* pai, const QString& titulo, const QString& nomeInicial = {});
// The button's work: the picked entity's code and name into the block; the focus back on
// the code either way.
void escolheEntidadeDoBloco(const BlocoEntidade& bloco);

}  // namespace murav
