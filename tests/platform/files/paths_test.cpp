/*
 * Checks the path helpers against expected strings and against real trees built in a
 * QTemporaryDir. The helpers join a name onto a folder, find a directory entry regardless of
 * letter case, resolve each existing component of a path to its spelling on disk, and name the
 * position of a control character or unpaired surrogate. The relative-path test changes the
 * process's current folder and puts it back before any check.
 */
#include "platform/files/paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace murav::files;

namespace {

// Creates an empty file at path, or truncates one. A failed open records a test failure, but
// ASSERT_TRUE returns only from this helper, so the calling test keeps running.
void touch(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

}  // namespace

// "/dados" and "/dados/" give the same joined path, so a separator is added only when the folder
// lacks one. An empty folder gets none, which leaves the name relative.
TEST(Paths, JoinsWithOneSeparatorWhateverTheFolderEndsWith) {
  struct Case {
    QString folder, name, joined, asFolder;
  };
  const Case cases[] = {
      {"/dados", "ARQ2024", "/dados/ARQ2024", "/dados/"},
      {"/dados/", "ARQ2024", "/dados/ARQ2024", "/dados/"},
      {"/", "dados", "/dados", "/"},
      {"", "ARQ2024", "ARQ2024", ""},  // an empty folder leaves a relative path
  };
  for (const Case& c : cases) {
    EXPECT_EQ(joinPath(c.folder, c.name), c.joined) << c.folder.toStdString();
    EXPECT_EQ(folderPath(c.folder), c.asFolder) << c.folder.toStdString();
  }
}

// Names are given in another case than the entries on disk. The result carries the on-disk
// spelling when an entry matches regardless of case, and the name as given when none does.
TEST(Paths, FindsAnEntryWithoutRegardToCase) {
  QTemporaryDir tmp;
  const QString root = tmp.path();
  touch(root + "/Dorv.ini");
  ASSERT_TRUE(QDir(root).mkdir("Arq2024"));

  EXPECT_EQ(findEntry(root, "DORV.INI"), root + "/Dorv.ini");
  EXPECT_EQ(findEntry(root + "/", "dorv.ini"), root + "/Dorv.ini");
  EXPECT_EQ(findEntry(root, "ARQ2024"), root + "/Arq2024");  // folders too
  EXPECT_EQ(findEntry(root, "MURAVPARAM.INI"), root + "/MURAVPARAM.INI");  // nothing: as given

  // With several spellings on disk, the one asked for is the one used.
  touch(root + "/DORV.INI");
  // With both Dorv.ini and DORV.INI on disk, an exact match is preferred over a case-insensitive
  // one, so each spelling finds itself.
  EXPECT_EQ(findEntry(root, "DORV.INI"), root + "/DORV.INI");
  EXPECT_EQ(findEntry(root, "Dorv.ini"), root + "/Dorv.ini");
}

TEST(Paths, ResolvesEveryComponentThatExists) {
  QTemporaryDir tmp;
  const QString root = tmp.path();
  ASSERT_TRUE(QDir(root).mkpath("dorv_8/Arq2024"));
  touch(root + "/dorv_8/Arq2024/DORV2024.FDB");

  struct Case {
    QString path, resolved;
  };
  // Only components that exist are corrected. From the first missing one on (TABDEF in the third
  // case), the rest of the path stays exactly as written.
  const Case cases[] = {
      {"/DORV_8/ARQ2024/dorv2024.fdb", "/dorv_8/Arq2024/DORV2024.FDB"},
      {"/DORV_8/ARQ2024/", "/dorv_8/Arq2024/"},  // the trailing separator stays
      {"/DORV_8/TABDEF/TCE.XML", "/dorv_8/TABDEF/TCE.XML"},  // missing from TABDEF on: as given
      {"/dorv_8/Arq2024/DORV2024.FDB", "/dorv_8/Arq2024/DORV2024.FDB"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve(root + c.path), root + c.resolved) << c.path.toStdString();
}

TEST(Paths, ResolvesARelativePathFromTheCurrentFolder) {
  QTemporaryDir tmp;
  ASSERT_TRUE(QDir(tmp.path()).mkpath("Arq2024"));
  // The current folder belongs to the whole process, so it is restored right after the two calls.
  // Later tests then do not run inside the temporary folder, which is removed when tmp leaves
  // scope.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(tmp.path()));
  const QString resolved = resolve("ARQ2024/");
  const QString missing = resolve("ARQ2023/x");
  QDir::setCurrent(previous);
  EXPECT_EQ(resolved, "Arq2024/");
  EXPECT_EQ(missing, "ARQ2023/x");
}

// A control character or half a surrogate pair is named by its position, counted in
// characters as the person sees them (a pair is one); everything a file name may hold passes.
TEST(Paths, APathWithAControlCharacterOrABrokenPairIsRefusedByPosition) {
  const QChar nul(u'\0');
  const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
  struct Case {
    QString path;
    const char* problem;  // nullptr: no problem
  };
  // Positions count from 1. In "/dados/b" followed by NUL, the NUL is the 9th character. In "/" +
  // pair + "/x" + high, the pair counts as one, so the lone high surrogate is at 5, not 6. In "/x"
  // + low + high + low, the stray low is at 3 and the pair after it is accepted. Code 127 and code
  // 133 are refused like the C0 controls.
  const Case cases[] = {
      {QStringLiteral("/dados/sagres/2024"), nullptr},
      {QStringLiteral("/dados/Licitações e Contratos/mês 03"), nullptr},
      {QStringLiteral("/dados/") + high + low + QStringLiteral("/b"), nullptr},
      {QStringLiteral("/dados/b") + nul + QStringLiteral("resto"), "O caminho tem um caractere de controle na posição 9 (código 0). Corrija o caminho."},
      {QStringLiteral("/a\tb"), "O caminho tem um caractere de controle na posição 3 (código 9). Corrija o caminho."},
      {QStringLiteral("/a") + QChar(u'\x7f'), "O caminho tem um caractere de controle na posição 3 (código 127). Corrija o caminho."},
      {QStringLiteral("/a") + QChar(char16_t(0x85)), "O caminho tem um caractere de controle na posição 3 (código 133). Corrija o caminho."},
      {QStringLiteral("/") + high + low + QStringLiteral("/x") + high,
       "O caminho tem um caractere inválido na posição 5 (metade de um par UTF-16, U+D83D). Corrija o caminho."},
      {QStringLiteral("/x") + low + high + low,
       "O caminho tem um caractere inválido na posição 3 (metade de um par UTF-16, U+DE00). Corrija o caminho."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    EXPECT_EQ(pathProblem(c.path), c.problem ? QString::fromUtf8(c.problem) : QString());
  }
}
