#include "application.h"

#include "core/base/app_exception.h"
#include "core/program/program.h"
#include "dm_img.h"

#include <QDialog>
#include <QWidget>

#include <cstdio>

namespace murav {
namespace {

// As the person closes it with Esc or the close button: a dialog is rejected, and a message
// box then returns as closed without a button, whatever buttons it has.
void fechaComoEsc(QWidget* janela) {
  if (auto* dialogo = qobject_cast<QDialog*>(janela))
    dialogo->reject();
  else
    janela->close();
}

bool modalAberta(const QWidget* w) { return w->isWindow() && w->isModal() && w->isVisible(); }

}  // namespace

MuravApplication::MuravApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The program's title. Not a display name: that would be appended to every window's
  // caption.
  setApplicationName(QStringLiteral("MURAV"));
  setWindowIcon(iconeGerado(QColor(0, 128, 128), QStringLiteral("M"), QSize(32, 32)));
  sondaModais_ = qEnvironmentVariableIsSet("MURAV_MODAL_PROBE");
  program::setInterruptHandler([] {
    for (QWidget* janela : topLevelWidgets()) {
      if (modalAberta(janela)) fechaComoEsc(janela);
    }
  });
}

MuravApplication::~MuravApplication() { program::setInterruptHandler({}); }

// A modal window shown after the interruption is closed once its own loop runs: closing it
// while it is being shown would leave that loop waiting.
void MuravApplication::janelaModalMostrada(QWidget* janela) {
  if (sondaModais_) {
    std::printf("murav-modal %s\n", janela->windowTitle().toUtf8().constData());
    std::fflush(stdout);
  }
  if (program::interrupted())
    QMetaObject::invokeMethod(janela, [janela] { fechaComoEsc(janela); }, Qt::QueuedConnection);
}

bool MuravApplication::notify(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::Show && !event->spontaneous() && receiver->isWidgetType()) {
    auto* janela = static_cast<QWidget*>(receiver);
    if (janela->isWindow() && janela->isModal()) janelaModalMostrada(janela);
  }
  try {
    return QApplication::notify(receiver, event);
  } catch (const program::EndedNow& e) {
    if (!fimImediato_) fimImediato_ = e.code;
    exit(e.code);
  } catch (...) {
    // An exception must never cross the event loop: the handler shows it and the person
    // carries on.
    AppException(std::current_exception());
  }
  return false;
}

}  // namespace murav
