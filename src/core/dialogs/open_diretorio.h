#pragma once

#include <QDialog>
#include <QString>

class QFileSystemModel;
class QLabel;
class QPushButton;
class QTreeView;

namespace murav {

// The folder chooser: a tree of the machine's folders, a status bar with the selected
// folder (always ending with "/"), "Nova Pasta" and "Deletar Pasta" above the tree and
// "Selecionar" and "Sair" below it. The caller shows it (over the dimmed background) and
// then reads DiretorioSelecionado. Its messages and the name question go through the
// person, so they can be scripted.
class TfrmOpenDiretorio : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmOpenDiretorio(QWidget* parent = nullptr);

  // The chosen folder, ending with "/"; empty until "Selecionar" accepts one.
  QString DiretorioSelecionado;

  // Selects the folder in the tree, as a click on it would; false when it is not a folder.
  bool selectFolder(const QString& path);
  // Opens the tree at a folder a field names: the folder itself, or, when it does not
  // exist (yet), the nearest folder above it that does.
  void comecaEm(const QString& path);
  // The status bar's text: the selected folder ending with "/", empty with no selection.
  QString statusText() const;

  void novaPasta();
  void deletarPasta();
  void selecionar();
  void sair();

 private:
  void selectionChanged();
  bool statusNamesFolder() const;

  QFileSystemModel* model_;
  QTreeView* tree_;
  QLabel* status_;
};

// The folder chooser over the dimmed background, opened at `atual` (a field's folder):
// the folder chosen, ending with "/", or empty when the person leaves without one.
QString escolhePasta(QWidget* parent, const QString& atual);

}  // namespace murav
