#pragma once

#include "platform/db/dataset/client_dataset.h"
#include "registers/agente_politico.h"
#include "registers/gestor_unidade.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The search dialogs of the people registers: search by code, by the words the name
// begins with, or by words anywhere in it; the result grid; first, previous, next and
// last; "&OK" and "&Voltar". The result is empty until the first search; a caller that
// gets OK reads the current row of Query1.
class TFrmPesquisaOpcoes : public QDialog {
  Q_OBJECT

 public:
  ~TFrmPesquisaOpcoes() override;

  db::ClientDataSet Query1;

  QRadioButton* rbCodigo;
  QRadioButton* rbComecaCom;
  QRadioButton* rbContem;
  QLineEdit* edPesquisa;
  QPushButton* btnPesquisar;
  QTableView* DBGrid1;
  QPushButton* btnPrimeiro;
  QPushButton* btnAnterior;
  QPushButton* btnProximo;
  QPushButton* btnUltimo;
  QPushButton* btnOK;
  QPushButton* btnVoltar;
  QStatusBar* StatusBar1;

  void pesquisar();

 protected:
  struct Coluna {
    QString campo;
    QString titulo;
  };
  TFrmPesquisaOpcoes(const QString& titulo, QList<Coluna> colunas, QWidget* parent);
  // The statement of a search; false when the text does not fit the option (told).
  virtual bool sql(registers::OpcaoPesquisa opcao, const QString& texto, QString& sql, db::Params& params) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void mostraPosicao();

  QList<Coluna> colunas_;
  db::DataSetTableModel* model_;
};

// "Pesquisa de Agentes Políticos".
class TFrmPesqAgentePublico : public TFrmPesquisaOpcoes {
  Q_OBJECT

 public:
  explicit TFrmPesqAgentePublico(QWidget* parent = nullptr);

 protected:
  bool sql(registers::OpcaoPesquisa opcao, const QString& texto, QString& sql, db::Params& params) override;
};

}  // namespace murav

namespace murav {

// "Pesquisa Unidade Orçamentária": the budget units of the fiscal year.
class TFrmPesqUnidadeOrc : public TFrmPesquisaOpcoes {
  Q_OBJECT

 public:
  explicit TFrmPesqUnidadeOrc(QWidget* parent = nullptr);

 protected:
  bool sql(registers::OpcaoPesquisa opcao, const QString& texto, QString& sql, db::Params& params) override;
};

}  // namespace murav
