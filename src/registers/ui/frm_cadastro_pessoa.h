#pragma once

#include "registers/agente_politico.h"
#include "registers/ui/frm_registro.h"

#include <QList>

#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;

namespace murav::db {
class DataSetTableModel;
}

namespace murav {

// The frame of the people registers that show one row on " Cadastro " and the list on
// " Visualizar ": the political agents and the responsible accountant. Each screen adds
// its record fields and its checks; keys, modes, list, search, navigation, saving and
// deleting are the frame's.
class TFrmCadastroPessoa : public TFrmRegistro {
  Q_OBJECT

 public:
  ~TFrmCadastroPessoa() override;

  registers::CadastroPessoas& cadastro() { return static_cast<registers::CadastroPessoas&>(registro()); }

  QTabWidget* PageControl1;
  QLineEdit* edCodigo;
  QLineEdit* edPesquisa;
  QRadioButton* rbCodigo;
  QRadioButton* rbDescricao;
  QPushButton* btnPesquisar;
  QTableView* DBGrid1;
  QLabel* lblRegistros;

  void excluir() override;
  void pesquisar();

 protected:
  TFrmCadastroPessoa(const QString& caption, const QString& titulo, std::unique_ptr<registers::CadastroPessoas> cadastro,
                     const QString& ajuda, QWidget* parent);

  // Record fields, in tab order.
  QLineEdit* campoTexto(const QString& rotulo, const char* nome, const QString& campo, int tamanho);
  // A date typed as dd/mm/yyyy, with its calendar button.
  QLineEdit* campoData(const QString& rotulo, const char* nome, const QString& campo);
  QComboBox* campoLista(const QString& rotulo, const char* nome, const QString& campo,
                        const QList<registers::TipoAgente>& tipos);
  QCheckBox* campoMarca(const QString& rotulo, const char* nome, const QString& campo, const QString& marcado,
                        const QString& desmarcado);
  // The code field, which Tab passes by.
  void campoCodigo(const QString& rotulo);
  // The CPF field checked on Enter, Down and Up, with the message for an invalid number.
  void verificaCpf(QLineEdit* cpf, const QString& mensagem);
  QVBoxLayout* paginaCadastro() const { return cadastroLayout_; }

  // Shows the first failed check's message and focuses its field (false).
  virtual bool camposValidos() = 0;
  bool gravaCampos() override;
  void aoConsultar() override;
  void aoEditar() override;
  void aoIniciarEdicao() override;

  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Shows a required-field message and focuses its field.
  void faltando(const QString& mensagem, QWidget* campo);

 private:
  void abreDaLista();

  QList<QWidget*> ordem_;  // the record fields in tab order
  QVBoxLayout* cadastroLayout_;
  QFormLayout* form_;
  QLineEdit* cpf_ = nullptr;
  QString cpfInvalido_;
  db::DataSetTableModel* model_;
};

}  // namespace murav
