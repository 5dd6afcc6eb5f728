/*
 * Hands a workbook path to the desktop's default program for that file.
 */
#include "platform/workbook/desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace murav::workbook {

bool openWithDesktop(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

}  // namespace murav::workbook
