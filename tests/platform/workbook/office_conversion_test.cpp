#include "platform/value/errors.h"
#include "platform/workbook/office_conversion.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace murav;
using namespace murav::workbook;
using murav::testing::readBytes;
using murav::testing::writeBytes;

namespace {

// A stand-in for the office suite, found first on the search path: it takes the suite's
// arguments, "converts" a file by copying it under the filter's extension, announces each
// file as the suite does, and prints the suite's harmless Java warning on every run. Each
// call is logged as one line of the files it was given. A few names make it misbehave:
// "para-uma-vez" stops the call there the first time (the rest undone, as the suite has
// been seen to do), "ilegivel" is refused as the suite refuses a damaged file, "mudo" is
// skipped without a word, "lento" takes a second.
const char kStandIn[] = R"sh(#!/bin/sh
here=$(dirname "$0")
while [ $# -gt 0 ]; do
  case "$1" in
    --convert-to) ext=${2%%:*}; shift 2;;
    --outdir) out=$2; shift 2;;
    -*) shift;;
    *) break;;
  esac
done
echo "Warning: failed to launch javaldx - java may not function correctly"
line=""
for f in "$@"; do line="$line $(basename "$f")"; done
echo "${line# }" >> "$here/chamadas.txt"
for f in "$@"; do
  base=$(basename "$f"); base=${base%.*}
  case "$base" in
    *para-uma-vez*) if [ ! -e "$f.parou" ]; then : > "$f.parou"; exit 0; fi;;
    *ilegivel*) echo "Error: source file could not be loaded"; continue;;
    *mudo*) continue;;
    *lento*) sleep 1;;
  esac
  echo "convert $f -> $out/$base.$ext using filter : $ext"
  cp "$f" "$out/$base.$ext"
done
)sh";

class OfficeConversion : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QTemporaryDir suite;
  QByteArray path = qgetenv("PATH");

  void SetUp() override {
    const QString program = QDir(suite.path()).filePath(QStringLiteral("soffice"));
    writeBytes(program, kStandIn);
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(suite.path()) + ':' + path);
    ASSERT_EQ(officeProgram(), program);
  }
  void TearDown() override { qputenv("PATH", path); }

  // Source files with these base names, each with content of its own.
  QStringList sources(const QStringList& bases) {
    QStringList files;
    for (const QString& base : bases) {
      files << dir.filePath(base + QStringLiteral(".xlsx"));
      writeBytes(files.last(), "planilha " + base.toUtf8());
    }
    return files;
  }
  QStringList calls() const {
    return QString::fromUtf8(readBytes(QDir(suite.path()).filePath(QStringLiteral("chamadas.txt"))))
        .split(u'\n', Qt::SkipEmptyParts);
  }
  QString out() const { return dir.filePath(QStringLiteral("saida")); }
};

}  // namespace

TEST_F(OfficeConversion, FilesGoInCallsOfTheSessionsSizeAndWhatACallLeftUndoneIsRetriedAlone) {
  const QStringList files = sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c-para-uma-vez"),
                                     QStringLiteral("d"), QStringLiteral("e")});
  OfficeSession session({}, 2);
  QList<std::pair<qsizetype, qsizetype>> told;
  const QStringList written =
      session.convert(files, binaryFilter(), out(), {},
                      [&](qsizetype done, qsizetype total) { told.append({done, total}); });

  // The second call stopped at its first file: both of its files were handed over again,
  // each on its own, before the last call.
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx"), QStringLiteral("c-para-uma-vez.xlsx d.xlsx"),
                                  QStringLiteral("c-para-uma-vez.xlsx"), QStringLiteral("d.xlsx"),
                                  QStringLiteral("e.xlsx")}));
  ASSERT_EQ(written.size(), files.size());
  for (qsizetype i = 0; i < files.size(); ++i) {
    EXPECT_EQ(written[i], QDir(out()).filePath(QFileInfo(files[i]).completeBaseName() + QStringLiteral(".xls")));
    EXPECT_EQ(readBytes(written[i]), readBytes(files[i]));
  }
  // Progress only goes forward, from nothing to the whole.
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first(), std::make_pair(qsizetype(0), qsizetype(5)));
  EXPECT_EQ(told.last(), std::make_pair(qsizetype(5), qsizetype(5)));
  for (qsizetype i = 1; i < told.size(); ++i) EXPECT_LE(told[i - 1].first, told[i].first);
}

TEST_F(OfficeConversion, WhatACallLeftUndoneGoesBackTogetherAndProgressNeverGoesBack) {
  const QStringList files = sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                     QStringLiteral("d-para-uma-vez"), QStringLiteral("e")});
  OfficeSession session({}, 5);
  QList<qsizetype> told;
  const QStringList written = session.convert(files, binaryFilter(), out(), {},
                                              [&](qsizetype done, qsizetype) { told.append(done); });

  // The first call stopped after three of its five files: the two it left go back in one
  // call, not in a start of the suite each.
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx c.xlsx d-para-uma-vez.xlsx e.xlsx"),
                                  QStringLiteral("d-para-uma-vez.xlsx e.xlsx")}));
  ASSERT_EQ(written.size(), files.size());
  for (qsizetype i = 0; i < files.size(); ++i) EXPECT_EQ(readBytes(written[i]), readBytes(files[i]));
  ASSERT_FALSE(told.isEmpty());
  EXPECT_EQ(told.first(), 0);
  EXPECT_EQ(told.last(), 5);
  for (qsizetype i = 1; i < told.size(); ++i) EXPECT_LT(told[i - 1], told[i]) << "step " << i;
}

TEST_F(OfficeConversion, AFileTheSuiteMissesTwiceStopsTheWorkNamedWithWhatTheSuiteSaid) {
  const struct {
    const char* base;
    QString reason;
  } cases[] = {
      {"ilegivel", QStringLiteral("o LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)")},
      // Its Java warning says nothing of the failure and is not shown.
      {"mudo", QStringLiteral("o LibreOffice terminou sem gravar o arquivo")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.base);
    QFile::remove(QDir(suite.path()).filePath(QStringLiteral("chamadas.txt")));
    const QStringList files = sources({QStringLiteral("antes"), QString::fromLatin1(c.base), QStringLiteral("depois")});
    OfficeSession session;
    try {
      session.convert(files, binaryFilter(), out() + QString::fromLatin1(c.base),
                      {QStringLiteral("Um.xls"), QStringLiteral("Licitacao_por_lotes_2024_7.xls"), QStringLiteral("Tres.xls")});
      ADD_FAILURE() << "a file was not converted, and no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.message(),
                QStringLiteral("Não foi possível converter a planilha \"Licitacao_por_lotes_2024_7.xls\": %1.").arg(c.reason));
    }
    const QString missed = QString::fromLatin1(c.base) + QStringLiteral(".xlsx");
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("antes.xlsx ") + missed + QStringLiteral(" depois.xlsx"), missed}));
  }
}

TEST_F(OfficeConversion, ACancelStopsTheSuiteAndNoFurtherCallIsMade) {
  const QStringList files =
      sources({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c-lento"), QStringLiteral("d"), QStringLiteral("e")});
  // The person cancels while the second call works.
  OfficeSession session([&] { return calls().size() >= 2; }, 2);
  EXPECT_TRUE(session.convert(files, binaryFilter(), out()).isEmpty());
  EXPECT_TRUE(session.wasCancelled());
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("a.xlsx b.xlsx"), QStringLiteral("c-lento.xlsx d.xlsx")}));
  EXPECT_FALSE(QFile::exists(QDir(out()).filePath(QStringLiteral("c-lento.xls"))));
}

TEST(OfficeFailureReason, WhatTheSuiteSaysEveryTimeIsLeftOutOfTheReason) {
  const struct {
    const char* output;
    const char* reason;
  } cases[] = {
      {"Warning: failed to launch javaldx - java may not function correctly\n"
       "convert /tmp/a.xlsx -> /tmp/s/a.xls using filter : MS Excel 97\n",
       "o LibreOffice terminou sem gravar o arquivo"},
      {"javaldx: Could not find a Java Runtime Environment!\n"
       "Please ensure that a JVM and the package libreoffice-java-common\nis installed.\n"
       "Warning: failed to launch javaldx - java may not function correctly\n"
       "Fatal exception: Signal 6\nStack:\n",
       "o LibreOffice respondeu: Fatal exception: Signal 6 Stack:"},
      {"Warning: failed to launch javaldx - java may not function correctly\nError: source file could not be loaded\n",
       "o LibreOffice não conseguiu abrir o arquivo (danificado ou em formato que ele não lê)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(officeFailureReason(QString::fromUtf8(c.output)), QString::fromUtf8(c.reason)) << c.output;
}
