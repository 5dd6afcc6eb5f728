#pragma once

#include "core/program/person.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace murav::testing {

// A person who answers from a script and remembers everything shown. An unexpected
// question (no answer left) fails loudly instead of guessing.
class ScriptedPerson : public Person {
 public:
  struct Shown {
    enum Kind { Message, Question, Choice, Input } kind;
    QString caption;
    QString text;
    MessageIcon icon;
    bool owned = true;
    QStringList buttons;  // for choices
  };

  // Answers, consumed in order: a modal result for ask(), a button index for choose(),
  // a text for input() (an empty QString() with cancel=true cancels).
  void answer(int result) { answers_.append({result, {}, false}); }
  void type(const QString& text) { answers_.append({0, text, false}); }
  void cancelInput() { answers_.append({0, {}, true}); }

  const QList<Shown>& shown() const { return shown_; }
  QStringList texts() const {
    QStringList t;
    for (const auto& s : shown_) t << s.text;
    return t;
  }
  void clear() { shown_.clear(); }
  bool answersLeft() const { return !answers_.isEmpty(); }

  void show(const QString& caption, const QString& text, MessageIcon icon, bool owned) override {
    shown_.append({Shown::Message, caption, text, icon, owned, {}});
  }
  int ask(const QString& caption, const QString& text, MessageIcon icon, Buttons) override {
    shown_.append({Shown::Question, caption, text, icon, true, {}});
    return next(text).result;
  }
  int choose(const QString& caption, const QString& text, MessageIcon icon, const QStringList& buttons) override {
    shown_.append({Shown::Choice, caption, text, icon, true, buttons});
    return next(text).result;
  }
  bool input(const QString& caption, const QString& prompt, QString& value) override {
    shown_.append({Shown::Input, caption, prompt, MessageIcon::None, true, {}});
    const Answer a = next(prompt);
    if (a.cancel) return false;
    value = a.text;
    return true;
  }

 private:
  struct Answer {
    int result;
    QString text;
    bool cancel;
  };
  Answer next(const QString& question) {
    if (answers_.isEmpty())
      throw std::logic_error("unexpected question: " + question.toStdString());
    return answers_.takeFirst();
  }

  QList<Shown> shown_;
  QList<Answer> answers_;
};

}  // namespace murav::testing
