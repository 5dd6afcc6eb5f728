#pragma once

#include "reports/annexes/entity_filter.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <utility>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace murav::reports {

// Asks whether a report covers all entities, one entity or an entity group; the button is
// the only way out, and FILTRO_RETORNO holds the clause afterwards.
class TFrmFiltroEntidade : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmFiltroEntidade(QWidget* parent = nullptr);

  QString TABELA_ENT;
  QString FILTRO_RETORNO;

  // The lookups (code and name chosen, or nothing); the program opens its lookup dialogs,
  // tests replace them.
  using Pesquisa = std::function<std::optional<std::pair<QString, QString>>()>;
  Pesquisa pesquisaEmpresa;
  Pesquisa pesquisaGrupo;

  void escolheModo(ModoEntidade modo);
  // Leaving the code edits.
  void saiDaEmpresa();
  void saiDoGrupo();
  void btnimprimirClick();

  QButtonGroup* REntidade = nullptr;
  QRadioButton* rbConsolidado = nullptr;
  QRadioButton* rbEntidade = nullptr;
  QRadioButton* rbGrupo = nullptr;
  QWidget* PAINELEMPRESA = nullptr;
  QWidget* PAINELGRUPO = nullptr;
  QLabel* LABELEMPRESA = nullptr;
  QLabel* LBLGRUPO = nullptr;
  QLineEdit* editempresa = nullptr;
  QLineEdit* edgrupo = nullptr;
  QPushButton* spEmpresa = nullptr;
  QPushButton* spGrupo = nullptr;
  QPushButton* btnimprimir = nullptr;

 public Q_SLOTS:
  // Esc and the window's close do nothing: the choice is always made with the button.
  void reject() override {}

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void consultaEmpresa();
  void consultaGrupo();
  ModoEntidade modo() const;
};

}  // namespace murav::reports
