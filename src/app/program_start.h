#pragma once

#include "data_modules.h"
#include "navigation.h"

#include <QStringList>

#include <memory>

// The program from its start to the end of its event loop.
namespace murav {

class TFrmPrincipalPE2018;

class Programa {
 public:
  // `arguments` is the command line without the program's name. `telas` must outlive the
  // program. The observer is told each start-up step as it happens: the data modules by
  // name, then "VerificaVersaoBanco", "TFrmPrincipalPE2018" and "TfrmAppException".
  Programa(QStringList arguments, const ScreenRegistry& telas, DataModules::Observer observador = {});
  // Releases the main window, then the data modules in the reverse of their creation.
  ~Programa();
  Programa(const Programa&) = delete;
  Programa& operator=(const Programa&) = delete;

  // Creates the data modules, lets the database version gate decide, and creates the main
  // window and the exception handler. False when the program may not run (the gate
  // refused, or its query failed and the error was shown): the current year's connection
  // is then closed and there is no main window. An immediate end of the program
  // (program::EndedNow) goes through.
  bool inicia();

  // Shows the main window maximised and runs the event loop until the program ends;
  // returns the exit code. An end requested before the loop (a wrong command line) ends
  // at once with 1, without showing the window; an interruption ends with its code. With
  // the environment variable MURAV_STARTUP_PROBE set, writes "murav-shown <ms since the
  // epoch>" to the standard output once the window has been shown, and ends.
  int executa();

  TFrmPrincipalPE2018* janela() const { return janela_.get(); }

 private:
  void passo(QStringView nome) const;

  QStringList arguments_;
  const ScreenRegistry& telas_;
  DataModules::Observer observador_;
  std::unique_ptr<DataModules> modulos_;
  std::unique_ptr<TFrmPrincipalPE2018> janela_;
  bool emLaco_ = false;
};

}  // namespace murav
