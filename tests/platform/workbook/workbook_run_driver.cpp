// A run of workbooks at work, for the tests that kill it: the office suite (the test's
// stand-in, or the suite itself) converts for it, and the call never returns while the
// suite works. The test kills this process there.
//
//   workbook_run_driver <binary template>
//       a WorkbookRun opens the template, which the suite converts
//   workbook_run_driver convert <source> <output folder>
//       the suite converts the source to the binary format

#include "platform/workbook/office_conversion.h"
#include "platform/workbook/template_workbook.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  try {
    if (args.size() == 1) {
      murav::workbook::WorkbookRun run;
      run.openTemplates({args[0]});
      return 0;
    }
    if (args.size() == 3 && args[0] == u"convert") {
      murav::workbook::convertWithOffice(args[1], murav::workbook::binaryFilter(), args[2]);
      return 0;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fputs("usage: workbook_run_driver <binary template> | convert <source> <output folder>\n", stderr);
  return 2;
}
