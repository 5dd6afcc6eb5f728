#pragma once

#include "reports/regional/procurement_table.h"
#include "reports/regional/regional_tables.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace murav::db {
class DataSetTableModel;
}

namespace murav::reports::regional {

// Prints the module with the wait notice up while its data is prepared; the notice goes
// before the preview shows, and on every path.
void imprimeComAviso(TdmRelatorio& modulo, const std::function<void(report::Report&)>& mostra);

// A regional table's small screen: a title, what the table holds, "&Imprimir" and "Fechar".
// "&Imprimir" prints the table for the month in Tag; the buttons are off while it prints.
class TTabelaSimples : public QDialog {
  Q_OBJECT

 public:
  int Tag = 0;
  std::function<void(report::Report&)> mostraRelatorio;

  void BitBtn1Click();

  QLabel* PnTitulo = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* btnCancelar = nullptr;

 protected:
  TTabelaSimples(QWidget* parent, const QString& legenda, const QString& titulo, const QStringList& textos);
  virtual std::unique_ptr<TdmTabelaRegional> criaModulo() const = 0;
};

// "Tabela I": the suppliers with their addresses, tax ids and bids.
class TTabela_I : public TTabelaSimples {
  Q_OBJECT

 public:
  explicit TTabela_I(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<TdmTabelaRegional> criaModulo() const override;
};

// "Tabela II": the suppliers with their commitment numbers and totals.
class TTabela_II : public TTabelaSimples {
  Q_OBJECT

 public:
  explicit TTabela_II(QWidget* parent = nullptr);

 protected:
  std::unique_ptr<TdmTabelaRegional> criaModulo() const override;
};

// "Tabela III": the procurement processes typed by hand, saved with "&OK", printed as they
// stand on the screen.
class TTabela_III : public QDialog {
  Q_OBJECT

 public:
  explicit TTabela_III(QWidget* parent = nullptr);
  ~TTabela_III() override;

  int Tag = 0;
  std::function<void(report::Report&)> mostraRelatorio;

  // Loads the work file, or creates it empty; throws when it cannot be read or created.
  void FormShow(const QString& caminho);
  // Saves the list ("Dados Salvos !"); a failure shows why and keeps the old file.
  void btnOKClick();
  void Imprime();

  ListaDeProcessos& lista() { return lista_; }

  QLabel* PnTitulo = nullptr;
  QTableView* DBGrid1 = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* BtnImprimir = nullptr;
  QPushButton* btncancelar = nullptr;

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  // Down on the last row adds an empty row (it sorts by its process number once typed).
  void abaixoDoFim();
  void excluiLinha();
  void vaiParaCursor();

  ListaDeProcessos lista_;
  db::DataSetTableModel* modelo_ = nullptr;
};

}  // namespace murav::reports::regional
