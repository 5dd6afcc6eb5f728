#pragma once

#include <QString>

// The family's help file.
namespace murav {

// The help file, looked up in the program folder without regard to case.
inline constexpr char16_t kHelpFileName[] = u"DORV9.chm";

// Opens the help file, or warns that it is missing. The file is handed to the desktop's
// viewer; desktop viewers open a compiled help file at its start, so the topic
// ("::/IDH_Topic30.htm") only names what the screen asked for.
void AbreAjuda(const QString& topic);

}  // namespace murav
