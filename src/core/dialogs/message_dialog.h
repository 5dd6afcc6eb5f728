#pragma once

#include "core/program/person.h"

#include <QString>

// A message dialog whose answer nobody reads.
namespace murav {

// The kinds of message dialog. The caption follows the kind: "Atenção" for warnings and
// information, "Erro" for errors, "Confirmação" for confirmations, "MURAV" otherwise.
enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Shows a message dialog through the person and discards the answer.
void MostraMensagem(const QString& text, DialogType type, Buttons buttons = Buttons::Ok);

}  // namespace murav
