#pragma once

#include <QList>
#include <QString>

// What the regional reports' chooser decides without a window: its rows, and what a click
// on a row does with the month chosen.
namespace murav::reports::regional {

// One row of the chooser's list.
struct LinhaRegional {
  QString anexo;
  QString demonstrativo;
  bool precisaMes = false;
};

// The seven rows, in the order the list shows them: the three tables and the list of
// commitment events (a month each), then the three annual workbooks.
const QList<LinhaRegional>& linhasRegionais();

// The tag a row's screen is given in annual mode, in place of a month.
constexpr int kTagAnual = 99;

// The marks a row shows: none, the check of a click that asked for a month first, or the
// mark of a row whose screen was opened.
enum class MarcaLinha { Nenhuma, Marcada, Visitada };

// What a click asks the screen to do.
struct CliqueRegional {
  bool marca = false;      // set the row's check mark
  QString mensagem;        // show this and stop (empty: go on)
  int abre = -1;           // open this row's screen...
  int tag = 0;             // ...with this tag
};

// A click on `linha` (-1: no row under the click) with month `mes` chosen (0: none).
CliqueRegional cliqueRegional(int linha, int mes);

}  // namespace murav::reports::regional
