/*
 * Declares the political-agent screen on top of the shared people register. It exposes its record
 * widgets publicly and overrides the camposValidos and campoInicial hooks, which the frame's save
 * path calls.
 */
#pragma once

#include "registers/ui/frm_cadastro_pessoa.h"

namespace murav {

// "Cadastro de Agente Político".
class TFrmAgPolitico : public TFrmCadastroPessoa {
  Q_OBJECT

 public:
  explicit TFrmAgPolitico(QWidget* parent = nullptr);

  QLineEdit* edData;
  QLineEdit* edCPF;
  QLineEdit* edRG;
  QLineEdit* edOrgao;
  QLineEdit* edNome;
  QLineEdit* edCidade;
  QLineEdit* edUF;
  QLineEdit* edEmail;
  QComboBox* cbTipo;
  QLabel* lblAtencao;

 protected:
  bool camposValidos() override;
  QWidget* campoInicial() const override;
};

}  // namespace murav
