#pragma once

#include "core/program/person.h"

#include <QString>

// The person at the screen, answered with the platform's message boxes: the caption, the
// icon, Portuguese button texts ("OK", "Sim", "Não", "Cancelar", "Abortar", "Repetir",
// "Ignorar"), and line breaks where the program's texts carry CR. A box that belongs to the
// program is owned by the main window (main_window.h); one that stands alone has no owner.
// The program installs one with setPerson() once its application object exists.
namespace murav {

class MessageBoxPerson : public Person {
 public:
  void show(const QString& caption, const QString& text, MessageIcon icon, bool owned = true) override;
  int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons buttons) override;
  int choose(const QString& caption, const QString& text, MessageIcon icon, const QStringList& buttons) override;
  bool input(const QString& caption, const QString& prompt, QString& value) override;
  void processEvents() override;
};

// The program's texts end lines with CR, CR LF or LF; a box shows each as one line break.
QString screenLineBreaks(const QString& text);

}  // namespace murav
