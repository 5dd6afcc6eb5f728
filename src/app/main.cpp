#include "application.h"
#include "navigation.h"
#include "program_process.h"
#include "program_start.h"
#include "screens.h"

// Started by the family's main module as: murav ok <user name>
int main(int argc, char** argv) {
  return murav::executaProcesso(argc, argv, [](murav::MuravApplication& app) {
    murav::ScreenRegistry telas;
    murav::registraTelas(telas);
    murav::Programa programa(app.arguments().mid(1), telas);
    if (!programa.inicia()) return 1;
    return programa.executa();
  });
}
