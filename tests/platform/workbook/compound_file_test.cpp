/*
 * Checks isWholeBinaryWorkbook against compound-file containers built by a test helper, which
 * takes a stream name and a stream size. A container counts as whole only when it holds a
 * non-empty stream named Workbook or Book, in any letter case, whose sector chains can be followed
 * to the stream's full length. The remaining tests spoil a container that passes, by cutting it
 * short or by overwriting single table entries, and expect each result to be refused.
 */
#include "platform/workbook/compound_file.h"
#include "support/compound_container.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

using namespace murav::workbook;
using namespace murav::testing;


// A 300-byte stream stays under the format's 4096-byte cutoff and so sits in the mini stream; a
// 5000-byte one uses ordinary sectors. Both paths are read.
TEST(CompoundFile, AWholeContainerWithAWorkbookIsWhole) {
  const struct {
    const char* name;
    QByteArray bytes;
    bool whole;
  } cases[] = {
      {"small stream", container(QStringLiteral("Workbook"), 300), true},
      {"large stream", container(QStringLiteral("Workbook"), 5000), true},
      {"the oldest name", container(QStringLiteral("Book"), 5000), true},
      {"any letter case", container(QStringLiteral("WORKBOOK"), 300), true},
      {"no workbook", container(QStringLiteral("WordDocument"), 5000), false},
      {"empty workbook", container(QStringLiteral("Workbook"), 0), false},
      {"no container", QByteArray(4096, 'x'), false},
      {"nothing", QByteArray(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(isWholeBinaryWorkbook(c.bytes), c.whole);
  }
}

TEST(CompoundFile, AContainerCutAnywhereIsNotWhole) {
  // Streams that fill their last sector: a cut anywhere takes some of them.
  for (const quint32 size : {320u, 5120u}) {
    // 320 is five 64-byte mini sectors and 5120 is ten 512-byte sectors, so no slack at the end
    // can hide a cut.
    const QByteArray whole = container(QStringLiteral("Workbook"), size);
    ASSERT_TRUE(isWholeBinaryWorkbook(whole));
    // Steps of 61, a prime, put the cuts at shifting places within sectors: 0, 61, 122 … 488, then
    // 549, which is 37 into the next sector.
    for (qsizetype cut = 0; cut < whole.size(); cut += 61) {
      SCOPED_TRACE(testing::Message() << "a stream of " << size << " cut at " << cut);
      EXPECT_FALSE(isWholeBinaryWorkbook(whole.left(cut)));
    }
  }
}

TEST(CompoundFile, AChainThatLoopsOrRunsOffTheTableIsNotWhole) {
  // Each case overwrites one 32-bit entry of an allocation table. A chain that loops, or that
  // points beyond the table or the mini stream, must be refused rather than followed.
  QByteArray looping = container(QStringLiteral("Workbook"), 5000);
  put32(looping, 512 + 4 * 8, 5);  // the stream's fifth sector leads back to its second
  QByteArray runaway = container(QStringLiteral("Workbook"), 5000);
  put32(runaway, 512 + 4 * 4, 9999);
  QByteArray miniLoop = container(QStringLiteral("Workbook"), 300);
  put32(miniLoop, 3 * 512 + 4 * 2, 0);
  QByteArray miniPastItsStream = container(QStringLiteral("Workbook"), 300);
  put32(miniPastItsStream, 3 * 512 + 4 * 4, 8);  // mini sector 8 would begin where the mini stream ends
  put32(miniPastItsStream, 3 * 512 + 4 * 8, kEnd);
  put32(miniPastItsStream, 2 * 512 + 128 + 0x78, 384);
  for (const QByteArray& bytes : {looping, runaway, miniLoop, miniPastItsStream}) EXPECT_FALSE(isWholeBinaryWorkbook(bytes));
}
