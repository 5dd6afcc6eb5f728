#pragma once

#include "navigation.h"

#include <QMainWindow>
#include <QStringList>

#include <array>

class QAbstractButton;
class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolBox;
class QToolButton;

// The main window: an MDI frame from which every top-level screen of the program opens,
// through a group bar of buttons and three pop-up menus, with the status bar that names
// the fiscal year, the entity, the user and the version.
namespace murav {

class TFrmPrincipalPE2018 : public QMainWindow {
  Q_OBJECT

 public:
  // The status bar's panels, left to right.
  enum Painel { PainelExercicio, PainelEntidade, PainelUsuario, PainelVersao, PainelFabricante, NumeroPaineis };
  static constexpr std::array<int, NumeroPaineis> kLarguraPaineis{70, 300, 130, 130, 200};
  static constexpr int kLarguraGrupos = 192;

  // `arguments` is the command line without the program's name; `telas` says which
  // entries have a screen (and is not copied: it must outlive the window).
  TFrmPrincipalPE2018(const ScreenRegistry& telas, const QStringList& arguments, QWidget* parent = nullptr);
  ~TFrmPrincipalPE2018() override;

  QMdiArea* mdiArea() const { return mdi_; }
  QString painel(int indice) const;

 Q_SIGNALS:
  // The window has been shown for the first time and its showing steps have run.
  void exibida();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void montaTela();
  QWidget* montaBanner();
  QWidget* montaBarraGrupos();
  void montaMenus();
  void montaBarraStatus();

  QWidget* grupo(const QString& titulo);
  QToolButton* botao(QWidget* grupo, const QString& componente, const QString& caption, const QString& dica, int imagem);
  QMenu* menuPopup(const QString& componente);
  QAction* item(QMenu* menu, const QString& componente, const QString& caption, int imagem);
  QAction* separador(QMenu* menu, const QString& componente, bool visivel = true);
  void abrePopup(QToolButton* botao, QMenu* menu);
  void mostraNoPainel(Painel painel, const QString& texto);

  // Binds an entry to its screen: enabled only when the screen is registered.
  void ligaMdi(QObject* entrada);
  void ligaComFundo(QObject* entrada);
  void ligaModal(QObject* entrada);
  void liga(QObject* entrada, bool temTela, const std::function<void()>& acao);

  void FormCreate(const QStringList& arguments);
  void FormShow();
  void spUnidadeOrcClick();
  void spSairClick();

  const ScreenRegistry& telas_;
  QMdiArea* mdi_ = nullptr;
  QToolBox* grupos_ = nullptr;
  std::array<QLabel*, NumeroPaineis> paineis_{};
  bool exibidaAntes_ = false;
};

// The program's main window, set while it exists.
extern TFrmPrincipalPE2018* FrmPrincipalPE2018;

}  // namespace murav
