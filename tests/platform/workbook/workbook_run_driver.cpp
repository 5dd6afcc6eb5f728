// A run of workbooks at work, for the test that kills it: a WorkbookRun opens the binary
// template given, which the office suite (the test's stand-in) converts, and the call never
// returns while the suite works. The test kills this process there.
//
//   workbook_run_driver <binary template>

#include "platform/workbook/template_workbook.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fputs("usage: workbook_run_driver <binary template>\n", stderr);
    return 2;
  }
  try {
    murav::workbook::WorkbookRun run;
    run.openTemplates({QString::fromLocal8Bit(argv[1])});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
