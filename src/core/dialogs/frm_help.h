#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace murav {

// The picture help "Configurando Conta Caixa no SAGRES": after the January files are
// imported, the court's system needs its cash account "1 - Caixa" related by hand to the
// accounting chart's cash account. A borderless 788 by 593 window centred on the screen;
// "&Voltar" (or Esc) closes it.
class TFrmHelp : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmHelp(QWidget* parent = nullptr);

  QLabel* lblTitulo;
  QLabel* lblInstrucao;
  QPushButton* btnVoltar;

 protected:
  void showEvent(QShowEvent* event) override;
};

// The instruction of the picture help, with CR line breaks.
extern const QString kInstrucaoContaCaixa;

}  // namespace murav
