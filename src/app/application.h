#pragma once

#include <QApplication>

#include <optional>

// The application object. Every exception that leaves an event handler ends at the
// application exception handler, which shows it, and the event loop goes on; an immediate
// end of the program (program::EndedNow) ends the event loop with its code instead.
//
// It also ends the modal loops when the program is interrupted (program::interrupt): every
// modal window open then, and every one shown afterwards, is closed as Esc closes it (a
// dialog is rejected, a message box returns as closed without a button), so that the code
// that opened it goes on to its end. With the environment variable MURAV_MODAL_PROBE set,
// each modal window shown writes "murav-modal <its title>" to the standard output.
namespace murav {

class MuravApplication : public QApplication {
  Q_OBJECT

 public:
  MuravApplication(int& argc, char** argv);
  ~MuravApplication() override;

  bool notify(QObject* receiver, QEvent* event) override;

  // The code of an immediate end that reached the event dispatch, if one did. It also
  // covers an end requested while no event loop was running to be ended.
  std::optional<int> fimImediato() const { return fimImediato_; }
  // A new run of the program starts without one.
  void esqueceFimImediato() { fimImediato_.reset(); }

 private:
  void janelaModalMostrada(QWidget* janela);

  std::optional<int> fimImediato_;
  bool sondaModais_ = false;
};

}  // namespace murav
