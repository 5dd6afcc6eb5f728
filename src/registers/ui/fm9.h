#pragma once

#include "registers/fichas_tce.h"

#include <QDialog>
#include <QList>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The ficha court-code mapping ("Relacionamento das Tabelas"): one tab per kind of ficha,
// the entity filter, F2 for the court-code picker, the export flag by a click on "TCE",
// "&Salvar" and "&Voltar". Each opener of the main window shows one tab (AbreTFM9).
class TFM9 : public QDialog {
  Q_OBJECT

 public:
  explicit TFM9(QWidget* parent = nullptr);
  ~TFM9() override;

  registers::FichasTce& dados() { return *dados_; }

  QLabel* pNome;
  QComboBox* cboEnt;
  QPushButton* btnFiltrar;
  QTabWidget* PageControl1;
  QWidget* tConta;
  QWidget* tReceita;
  QWidget* tDespesa;
  QWidget* tabOrcamentaria;
  QWidget* tabDeducao;
  QWidget* Panel1;  // the deduction tab's "Marcar Todos" / "Desmarcar Todos"
  QTableView* gridObras;
  QTableView* gridReceita;
  QTableView* gridDespesa;
  QTableView* gridOrcamentaria;
  QTableView* gridDeducao;
  QPushButton* btnClassifica;
  QLabel* lblCorrigidas;
  QPushButton* btnSalvar;
  QPushButton* btnVoltar;

  // The tab pages that show (in the screen's order); set before the screen is shown.
  void mostraSomente(const QList<registers::AbaFicha>& abas);
  QList<registers::AbaFicha> abasVisiveis() const { return visiveis_; }
  QTableView* grade(registers::AbaFicha aba) const;
  // The title strip under a tab's grid ("MURAV: ").
  QLabel* faixa(registers::AbaFicha aba) const;

  // What the buttons and keys do, for the screen and its tests.
  void filtrar();
  void salvar();
  void pickCodigo();  // F2 on the visible tab's current row
  void reject() override;  // "&Voltar" and Esc

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* montaAba(registers::AbaFicha aba, QTableView*& gradeNova, bool comMarcar);
  void configuraGrade(registers::AbaFicha aba);
  registers::AbaFicha abaAtual() const;
  void clicouCelula(registers::AbaFicha aba, const QModelIndex& index);

  std::unique_ptr<registers::FichasTce> dados_;
  QList<registers::AbaFicha> visiveis_;
  QHash<int, db::DataSetTableModel*> modelos_;
  QHash<int, QLabel*> faixas_;
  bool mostrada_ = false;
};

// How the main window opens the mapping screen.
enum class AberturaTFM9 { ReceitaExtra, DespesaExtra, Deducoes };
// Creates the screen set up for one opener: its title panel, its one visible tab, and for
// the deductions the hidden panel of marking buttons.
TFM9* criaTFM9(AberturaTFM9 abertura, QWidget* owner);

}  // namespace murav
