// Qt's own dialogs as the program shows them: the file dialog writes its dates in the
// system locale, which the program makes Brazilian before the application object exists,
// and its column titles are whole.

#include "platform/text/formats.h"
#include "platform/widgets/column_fit.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace murav;

namespace {

// As the program's start does it, before the test environment creates the application
// (and whatever locale the test runner sets).
[[maybe_unused]] const bool kEnvironment = (text::fixSystemLocaleEnvironment(), true);

}  // namespace

TEST(SystemLocale, TheFileDialogsDatesAreBrazilian) {
  text::fixProcessLocale();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("arquivo.txt"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const QDateTime when(QDate(2024, 12, 13), QTime(14, 5));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
  }
  QFileSystemModel model;
  model.setRootPath(dir.path());
  QModelIndex date;
  ASSERT_TRUE(QTest::qWaitFor([&] {
    date = model.index(path, 3);
    return date.isValid() && !date.data().toString().isEmpty();
  }));
  EXPECT_EQ(date.data().toString(), QStringLiteral("13/12/2024 14:05"));
  EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data de modificação"));
}

TEST(SystemLocale, TheFileDialogsTitlesAreWhole) {
  text::fixProcessLocale();
  widgets::fitEveryListsColumns(qApp);
  QTemporaryDir dir;
  QFile(dir.filePath(QStringLiteral("um nome de arquivo bem comprido para a coluna.pdf"))).open(QIODevice::WriteOnly);
  QFileDialog dialog(nullptr, QStringLiteral("Salvar como PDF"), dir.path());
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setViewMode(QFileDialog::Detail);
  dialog.resize(700, 450);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_TRUE(list);
  QHeaderView* header = list->header();
  EXPECT_TRUE(QTest::qWaitFor([&] {
    for (int c = 0; c < header->count(); ++c)
      if (!header->isSectionHidden(c) && header->sectionSize(c) < header->sectionSizeHint(c)) return false;
    return true;
  })) << header->sectionSize(3) << " < " << header->sectionSizeHint(3);
}
