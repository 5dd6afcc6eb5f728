#pragma once

#include "registers/acerto.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace murav {

// "Acerta Informações Gerais para Importação": one group per kind of register row, each
// with its key, its reference month, "Executar" and a lookup that finds the key.
class TfrmAcerto : public QDialog {
  Q_OBJECT

 public:
  struct Secao {
    registers::SecaoAcerto secao;
    QLineEdit* chave;
    QComboBox* referencia;
    QPushButton* executar;
    QPushButton* consulta;
  };

  explicit TfrmAcerto(QWidget* parent = nullptr);
  ~TfrmAcerto() override;

  const Secao& secao(registers::SecaoAcerto s) const;

  QTabWidget* PageControl1;
  QPushButton* btnVoltar;
  QPushButton* btnAjuda;          // never shown
  QPushButton* btnTodasContas;    // never shown: every account and chart row into one month

  void executa(registers::SecaoAcerto s);
  void consulta(registers::SecaoAcerto s);
  void todasContas();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QList<Secao> secoes_;
};

}  // namespace murav
