#pragma once

#include <QString>
#include <QStringList>

// How the data modules talk to the person at the screen: messages, questions, choices and
// typed answers, with the captions, icons and button texts the program's dialogs carry.
// The program answers with message boxes; the tests answer from a script. No data module
// includes a widget.
namespace murav {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Modal results keep the platform's numbers: callers compare and store them, and
// "nothing was shown" is 0.
enum ModalResult : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
};

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

class Person {
 public:
  virtual ~Person() = default;

  // A message with an OK button. `owned` says whether the box belongs to the main window
  // (the usual case) or stands alone.
  virtual void show(const QString& caption, const QString& text, MessageIcon icon, bool owned = true) = 0;
  // A question with standard buttons; returns the modal result of the button pressed, or
  // mrCancel when the box is closed without one.
  virtual int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons buttons) = 0;
  // A box with buttons of its own texts; returns the index of the button pressed, -1 when
  // it is closed without one.
  virtual int choose(const QString& caption, const QString& text, MessageIcon icon, const QStringList& buttons) = 0;
  // One line of text; false when cancelled. `value` holds the default and receives the answer.
  virtual bool input(const QString& caption, const QString& prompt, QString& value) = 0;
  // Lets the screens repaint during long work and before a message.
  virtual void processEvents() {}
};

// The person the program talks to. Until one is set, every message is written to stderr
// and every question gets its default-negative answer, so that a module used outside the
// program never blocks.
Person& person();
// Not owned; pass nullptr to go back to the default.
void setPerson(Person* p);

// Scoped replacement, for tests and for screens that answer for themselves.
class PersonScope {
 public:
  explicit PersonScope(Person& p);
  ~PersonScope();
  PersonScope(const PersonScope&) = delete;
  PersonScope& operator=(const PersonScope&) = delete;

 private:
  Person* previous_;
};

}  // namespace murav
