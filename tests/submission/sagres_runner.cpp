// A program instance that makes one January SAGRES run without a window, for the tests of
// several users running at once.
//
//   sagres_runner <program folder> <output folder> [hold]
//
// It opens the installation the program folder's "DORV.INI" names, prints "ready", waits
// for a line on stdin, runs, and prints what the person was shown ("shown <caption>|<text>",
// line breaks as blanks), then "error <text>" when the run raised, and "end". With "hold",
// the run's first question is never answered: the runner prints "asked" and waits there,
// the run at work, until it is killed.

#include "core/database/main_data_module.h"
#include "core/program/program.h"
#include "submission/gera_arquivo_txt.h"
#include "submission/sagres_run.h"
#include "support/scripted_person.h"
#include "test_screen.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

using namespace murav;

namespace {

// Leaves the run's first question open.
class PessoaQueNaoResponde : public testing::ScriptedPerson {
 public:
  int ask(const QString&, const QString&, MessageIcon, Buttons) override { return espera(); }
  int choose(const QString&, const QString&, MessageIcon, const QStringList&) override { return espera(); }

 private:
  static int espera() {
    std::cout << "asked" << std::endl;
    std::string linha;
    while (std::getline(std::cin, linha)) {
    }
    return mrCancel;
  }
};

std::string umaLinha(QString texto) {
  texto.replace(u'\r', u' ').replace(u'\n', u' ');
  return texto.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const bool segura = argc == 4 && std::string(argv[3]) == "hold";
  if (argc != 3 && !segura) {
    std::cerr << "usage: sagres_runner <program folder> <output folder> [hold]\n";
    return 2;
  }
  program::setFolder(QString::fromLocal8Bit(argv[1]));
  testing::ScriptedPerson quemResponde;
  PessoaQueNaoResponde quemNaoResponde;
  testing::ScriptedPerson& person = segura ? quemNaoResponde : quemResponde;
  PersonScope scope(person);
  int codigo = 0;
  try {
    Tdm tdm;
    tdm.DataModuleCreate();
    submission::TdmGeraArquivoTxt D;
    D.Mexer = submission::TdmGeraArquivoTxt::exercicio();  // as the screen sets it when it shows
    submission::testing::TelaDeTeste tela;
    tela.janeiro();
    tela.cam = QString::fromLocal8Bit(argv[2]);
    std::cout << "ready" << std::endl;
    std::string linha;
    std::getline(std::cin, linha);
    // The month has no journal entries: both journal questions are answered "go on".
    person.answer(mrYes);
    person.answer(mrYes);
    submission::SagresRun run(D, tela);
    run.executa();
  } catch (const std::exception& e) {
    std::cout << "error " << umaLinha(QString::fromUtf8(e.what())) << '\n';
    codigo = 1;
  }
  for (const auto& s : person.shown()) std::cout << "shown " << umaLinha(s.caption + u'|' + s.text) << '\n';
  std::cout << "end" << std::endl;
  return codigo;
}
