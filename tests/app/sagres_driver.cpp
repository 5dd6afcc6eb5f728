// The program at work on its SAGRES screen, for the tests that end it with a signal. It is
// the program's own process, start-up and main window; once the window shows, the screen is
// opened from its entry, the month and the entity are chosen, and "Gerar Arquivos" is
// pressed. Every modal window on the way is answered with its first button (a preview is
// closed) until one whose title begins with the given text shows: that one is left open for
// the test.
//
//   sagres_driver <program folder> <month 1-12> <entity> <output folder> <title>
//
// The exit code is the program's. With MURAV_MODAL_PROBE set, the modal windows are named
// on the standard output as the program names them.

#include "app/application.h"
#include "app/navigation.h"
#include "app/principal_pe.h"
#include "app/program_process.h"
#include "app/program_start.h"
#include "app/screens.h"
#include "core/program/program.h"
#include "submission/ui/frm_gera_arquivo_txt.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace murav;

// Answers the modal windows shown before the one named.
class Answers : public QObject {
 public:
  explicit Answers(QString title) : title_(std::move(title)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show || reached_ || !watched->isWidgetType()) return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || !window->isModal()) return false;
    if (window->windowTitle().startsWith(title_)) {
      reached_ = true;
      return false;
    }
    QMetaObject::invokeMethod(
        window,
        [window] {
          auto* box = qobject_cast<QMessageBox*>(window);
          if (box && !box->buttons().isEmpty())
            box->buttons().first()->click();
          else if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QString title_;
  bool reached_ = false;
};

void generate(TFrmPrincipalPE2018& window, int month, const QString& entity, const QString& folder) {
  window.findChild<QToolButton*>(QStringLiteral("spGerar"))->click();
  auto* screen = window.findChild<submission::TfrmGeraArquivoTXT*>();
  screen->cboMesSAGRES->setCurrentIndex(month - 1);
  screen->edEmpresa->setText(entity);
  screen->edEmpresaExit();
  screen->edCaminho->setText(folder);
  screen->btnGeraArq->click();
}

}  // namespace

int main(int argc, char** argv) {
  return executaProcesso(argc, argv, [](MuravApplication& app) {
    const QStringList args = app.arguments();
    if (args.size() != 6) return 2;
    program::setFolder(args[1]);
    Answers answers(args[5]);
    app.installEventFilter(&answers);
    ScreenRegistry screens;
    registraTelas(screens);
    Programa program({QStringLiteral("ok"), QStringLiteral("teste")}, screens);
    if (!program.inicia()) return 1;
    QObject::connect(program.janela(), &TFrmPrincipalPE2018::exibida, program.janela(), [&] {
      QTimer::singleShot(0, program.janela(),
                         [&] { generate(*program.janela(), args[2].toInt(), args[3], args[4]); });
    });
    return program.executa();
  });
}
