#pragma once

#include "reports/regional/annual/anexo_anuais.h"
#include "reports/regional/annual/anexo_anuais_ii.h"
#include "reports/regional/annual/anexo_anuais_iii.h"

#include <QDialog>

#include <functional>
#include <memory>

class QBoxLayout;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace murav {
class TfrmAguardeVista;
}

// The annual workbook screens: the period, the workbook's path, "Gerar Planilha" and
// "Fechar", over the widget-free workbooks. The screen closes once its workbook is written.
namespace murav::reports::regional {

class TelaPlanilhaAnual : public QDialog {
  Q_OBJECT

 public:
  // 99: annual mode, the period preset to the fiscal year when the screen shows.
  int Tag = 0;

  QLabel* PnTitulo;
  QLineEdit* EvIni;
  QLineEdit* EvFim;
  QGroupBox* pArquivo;
  QLineEdit* edCaminho;
  QPushButton* btnAbrir;
  QPushButton* btnGerar;  // "Gerar Planilha"
  QPushButton* btnFechar;

  // The save dialog; a test answers in its place. An empty answer keeps the path.
  std::function<QString()> escolheArquivo;
  void btnAbrirClick();
  // The run: the checks, the wait notice, the workbook and the message.
  void geraPlanilha();

  // The wait notice while a run works (none otherwise) and the last workbook written.
  TfrmAguardeVista* aguarde() const { return aguarde_.get(); }
  QString ultimaPlanilha;

 protected:
  TelaPlanilhaAnual(const QString& titulo, QWidget* parent);
  ~TelaPlanilhaAnual() override;
  virtual PlanilhaAnual& planilha() = 0;
  // Hands the screen's options to the workbook before a run.
  virtual void preparaPlanilha() {}
  // Whether leaving the end date checks that the start is not after it.
  bool testaOrdemDasDatas = true;
  // Top to bottom: the title, the period strip `faixa` (a screen may add to its right), the
  // screen's own `corpo`, the path group and the buttons.
  QBoxLayout* faixa;
  QBoxLayout* corpo;

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  // The screen stays while its workbook is written ("Fechar", Esc and the window's close
  // are refused until the run ends).
  void reject() override;
  // What the screen does when first shown, after the period.
  virtual void aoMostrar() {}

 private:
  void mostraAguarde(const QString& legenda);
  std::unique_ptr<TfrmAguardeVista> aguarde_;
  bool mostrado_ = false;
  bool executando_ = false;
};

class TFRMANEXO_ANUAIS : public TelaPlanilhaAnual {
  Q_OBJECT

 public:
  explicit TFRMANEXO_ANUAIS(QWidget* parent = nullptr);

  QLineEdit* editcategoria;
  QButtonGroup* rd;  // ids 0-3: "Orçamentários", "Extra-Orçamentários", "Restos a Pagar", "Todos"

  // The category as the masked field holds it: points kept, unfilled positions blank.
  QString categoria() const;
  void done(int resultado) override;

 protected:
  PlanilhaAnual& planilha() override { return dm_; }
  void preparaPlanilha() override;
  void aoMostrar() override;

 private:
  TdmAnexo_ANUAIS dm_;
};

class TFRMANEXO_ANUAIS_II : public TelaPlanilhaAnual {
  Q_OBJECT

 public:
  explicit TFRMANEXO_ANUAIS_II(QWidget* parent = nullptr);

 protected:
  PlanilhaAnual& planilha() override { return dm_; }

 private:
  Tdm_Anexo_anuais_II dm_;
};

class TFRMANEXO_ANUAIS_III : public TelaPlanilhaAnual {
  Q_OBJECT

 public:
  explicit TFRMANEXO_ANUAIS_III(QWidget* parent = nullptr);
  ~TFRMANEXO_ANUAIS_III() override;

  QTableWidget* DBGrid1;
  // A click on a cell of the flags grid, as the grid's click runs it.
  void DBGrid1CellClick(int linha, int coluna);
  const FichasRetencao* fichas() const { return fichas_.get(); }

 protected:
  PlanilhaAnual& planilha() override { return dm_; }
  void aoMostrar() override;

 private:
  void mostraFicha(int linha);
  Tdm_Anexo_anuais_III dm_;
  std::unique_ptr<FichasRetencao> fichas_;
};

}  // namespace murav::reports::regional
