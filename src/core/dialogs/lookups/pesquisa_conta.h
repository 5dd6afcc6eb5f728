#pragma once

#include "core/util/sql_conditions.h"
#include "platform/db/dataset/client_dataset.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The bank and cash account lookup (table DESCON), with a search panel. The caller reads
// the chosen row from cdsLocDescon after OK; the account confirmed last is remembered for
// the life of the program and found again the next time the dialog opens.
namespace murav {

class DataGrid;

// What the search panel holds. A field whose text is blank adds no condition.
struct PesquisaConta {
  QString conta;             // words for the account number (FiltroLikePalavras)
  QString recur;             // words for the resource title
  QString banco;             // the bank number, exactly
  QString vingrupo;          // the start of the link group; a blank stands for any one character
  QString vincodigo;         // the start of the link code, alike
  QString balco;             // the start of the chart code
  QList<CheckedItem> tipos;  // the account kinds FM, FO, EI, EF
};

// "SELECT * FROM DESCON " and the panel's conditions joined with AND, in the panel's
// order. What the person typed reaches the database only inside string literals with its
// quotes doubled, never as SQL; "%" and "_" keep their wildcard meaning.
QString consultaContas(const PesquisaConta& pesquisa);

class TFrmpesqconta : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmpesqconta(QWidget* parent = nullptr);
  ~TFrmpesqconta() override;

  // The account confirmed last in this run of the program; empty until then.
  static const QString& ultimaConta();

  // Runs the search panel's conditions and sorts the rows by resource title.
  void Procurar();
  // What the search panel holds now.
  PesquisaConta pesquisa() const;

  // The chosen row, after OK.
  db::ClientDataSet cdsLocDescon;

  DataGrid* grid = nullptr;
  QLineEdit* EDITCONTA = nullptr;
  QLineEdit* editRECUR = nullptr;
  QLineEdit* editbanco = nullptr;
  QLineEdit* edVingrupo = nullptr;
  QLineEdit* edVinCodigo = nullptr;
  QLineEdit* edbalco = nullptr;
  QListWidget* ENS = nullptr;
  QLabel* LGRUPO = nullptr;
  QLabel* LCODIGO = nullptr;
  QToolButton* btnVinculos = nullptr;
  QPushButton* btnProcurar = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnVoltar = nullptr;
  QPushButton* btnNovo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* montaPainelPesquisa();
  void abreTodas();
  void confirma();
  void ordenaPorColuna(int column);
  void verificaGrupo();
  void verificaCodigo();
  // Opens the resource-link lookup and copies the chosen link into the link fields.
  void consultaVinculos();
  // Whether a statement on the main module's scratch query returns a row.
  static bool existeVinculo(const QString& sql);
};

}  // namespace murav
