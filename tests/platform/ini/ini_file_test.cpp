/*
 * Tests readString, writeString and writePath on real files in a temporary folder owned by each
 * test. Values are found regardless of case, blanks, quotes, line ends and encoding, and lines
 * that are malformed are skipped. A write changes only the bytes of one key and keeps the file's
 * line ends and encoding. Refused values, unreadable files, missing folders and a full disk raise
 * murav::Error with a fixed message and leave the file's bytes as they were. Each case rewrites
 * the file with writeBytes before calling, since every read is expected to see the bytes on disk.
 */
#include "platform/ini/ini_file.h"
#include "platform/value/errors.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Readable values in test failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Escapes every byte except letters, digits and space, '=', '[', ']' and ';'. NULs and non-ASCII
// bytes show up escaped in a failure message while the INI layout stays readable.
inline void PrintTo(const QByteArray& b, std::ostream* os) {
  *os << '"' << b.toPercentEncoding(" =[];").toStdString() << '"';
}

using namespace murav::ini;

using murav::testing::readBytes;
using murav::testing::writeBytes;

namespace {

// Fixture whose QTemporaryDir is removed with it. file() appends a name, which may include a
// subfolder such as "Dorv_8/Dorv.ini".
class IniFileTest : public ::testing::Test {
 protected:
  QString file(const QString& name = "DORV.INI") const { return tmp_.path() + '/' + name; }
  QTemporaryDir tmp_;
};

}  // namespace

TEST_F(IniFileTest, ReadsValuesAsTheFamilysWindowsProgramsDo) {
  struct Case {
    const char* what;
    QByteArray content;
    QString section, key, expected;
  };
  // "<default>" never equals an expected value, so falling back to it fails the case visibly. The
  // empty case proves a key present with no value gives "", not the default. Of two equal keys the
  // first wins, a section written twice is searched in all its parts, and ';' inside a value is
  // kept, since only lines starting with ';' or '#' after blanks are comments.
  const Case cases[] = {
      {"names in another case", "[dorv]\r\nANO=2024\r\n", "DORV", "Ano", "2024"},
      {"blanks around names and value", "  [ DORV ]  \r\n\t Ano  =  \t2024 \t\r\n", "DORV", "Ano", "2024"},
      {"backslashes and commas are plain", "[DORV]\r\nCaminho=C:\\DORV_8\\Dados\\,1\r\n", "DORV", "Caminho",
       "C:\\DORV_8\\Dados\\,1"},
      {"no inline comment", "[DORV]\r\nAno=2024 ; era 2023\r\n", "DORV", "Ano", "2024 ; era 2023"},
      {"LF line ends", "[A]\nx=1\n[DORV]\nAno=2024\n", "DORV", "Ano", "2024"},
      {"lone CR line ends", "[A]\rx=1\r[DORV]\rAno=2024", "DORV", "Ano", "2024"},
      {"Windows-1252 text", "[MURAV_2014]\r\nBLOCO_NOTAS=C:\\Edi\xE7\xE3o\\bloco.exe\r\n", "MURAV_2014",
       "BLOCO_NOTAS", "C:\\Edição\\bloco.exe"},
      {"accented names in another case", "[Se\xE7\xE3o]\r\nA\xE7\xE3o=1\r\n", "SEÇÃO", "AÇÃO", "1"},
      {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF[DORV]\r\nNome=Jo\xC3\xA3o\r\n", "DORV", "Nome", "João"},
      {"enclosing quotes dropped", "[DORV]\r\nEditor=\"C:\\Program Files\\ed.exe\"\r\n", "DORV", "Editor",
       "C:\\Program Files\\ed.exe"},
      {"single quotes too", "[DORV]\r\nEditor='C:\\ed.exe'\r\n", "DORV", "Editor", "C:\\ed.exe"},
      {"unmatched quotes kept", "[DORV]\r\nEditor=\"C:\\ed.exe'\r\n", "DORV", "Editor", "\"C:\\ed.exe'"},
      {"present but empty is not the default", "[DORV]\r\nServidor=\r\n", "DORV", "Servidor", ""},
      {"first of two equal keys", "[DORV]\r\nAno=2023\r\nano=2024\r\n", "DORV", "Ano", "2023"},
      {"section written twice", "[DORV]\r\nAno=2024\r\n[X]\r\n[dorv]\r\nServidor=srv\r\n", "DORV", "Servidor",
       "srv"},
      {"comment lines are not keys", "[DORV]\r\n;Ano=1999\r\n  # Ano=1998\r\nAno=2024\r\n", "DORV", "Ano",
       "2024"},
  };
  for (const Case& c : cases) {
    writeBytes(file(), c.content);
    EXPECT_EQ(readString(file(), c.section, c.key, "<default>"), c.expected) << c.what;
  }
}

TEST_F(IniFileTest, GivesTheDefaultForWhatIsMissing) {
  // A missing file is not an error here: it gives the default, unlike the unreadable file in
  // AFileThatCannotBeReadIsAnErrorNotADefault.
  EXPECT_EQ(readString(file(), "DORV", "SO_Servidor", "WINDOWS"), "WINDOWS");  // no file at all
  writeBytes(file(), "Ano=1999\r\n[DORV]\r\nAno=2024\r\n[MURAV_2014]\r\nServidor=srv\r\n");
  EXPECT_EQ(readString(file(), "DORV", "Servidor", "none"), "none");  // only in another section
  EXPECT_EQ(readString(file(), "DORVX", "Ano", "none"), "none");
  EXPECT_EQ(readString(file(), "", "Ano", "none"), "none");  // keys before any section belong to none
}

TEST_F(IniFileTest, FindsTheFileAndItsFolderInAnyLetterCase) {
  ASSERT_TRUE(QDir(tmp_.path()).mkdir("Dorv_8"));
  writeBytes(file("Dorv_8/Dorv.ini"), "[DORV]\r\nAno=2024\r\n");
  EXPECT_EQ(readString(file("DORV_8/DORV.INI"), "DORV", "Ano"), "2024");
  EXPECT_EQ(readString(file("dorv_8/dorv.ini"), "DORV", "Ano"), "2024");
}

// Each read follows a rewrite or a removal, so a value kept from an earlier read would show 2024
// or a stale value instead of the default.
TEST_F(IniFileTest, SeesEveryOutsideEditAtOnce) {
  writeBytes(file(), "[DORV]\r\nAno=2024\r\n");
  EXPECT_EQ(readString(file(), "DORV", "Ano"), "2024");
  writeBytes(file(), "[DORV]\r\nAno=2025\r\n");
  EXPECT_EQ(readString(file(), "DORV", "Ano"), "2025");
  QFile::remove(file());
  EXPECT_EQ(readString(file(), "DORV", "Ano", "none"), "none");
}

TEST_F(IniFileTest, ReadsWhatItCanOfAMalformedFile) {
  struct Case {
    const char* what;
    QByteArray content;
    QString section, key, expected;
  };
  // The "binary garbage" literal holds NUL bytes, so its length (32) is passed explicitly; the
  // char-pointer constructor would stop at the first NUL. The NUL after 2024 stays part of the
  // value, as the expected QString shows. "=2023" and "  =2022" have empty names and are skipped
  // rather than matched.
  const Case cases[] = {
      // An open bracket is no section: the key after it still belongs to [A].
      {"open bracket", "[A]\r\n[DORV\r\nAno=2024\r\n[B]\r\nx=1\r\n", "A", "Ano", "2024"},
      {"open bracket, next section", "[A]\r\n[DORV\r\nAno=2024\r\n[B]\r\nx=1\r\n", "B", "x", "1"},
      {"line without =", "[DORV]\r\nisto nao e chave\r\nAno=2024\r\n", "DORV", "Ano", "2024"},
      {"empty key name", "[DORV]\r\n=2023\r\n  =2022\r\nAno=2024\r\n", "DORV", "Ano", "2024"},
      {"binary garbage", QByteArray("\x00\xFF\xFE[\x01\x02\r\n\x00=\x00\r\n[DORV]\r\nAno=2024\x00\r\n", 32),
       "DORV", "Ano", QString("2024") + QChar(0)},
  };
  for (const Case& c : cases) {
    writeBytes(file(), c.content);
    EXPECT_EQ(readString(file(), c.section, c.key, "<default>"), c.expected) << c.what;
  }
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsAnErrorNotADefault) {
  ASSERT_TRUE(QDir(tmp_.path()).mkdir("DORV.INI"));  // opening it as a file fails, even for root
  EXPECT_THROW(readString(file(), "DORV", "Ano"), murav::Error);
  EXPECT_THROW(writeString(file(), "DORV", "Ano", "2024"), murav::Error);
  // The call is repeated only to inspect the message. If it did not throw, EXPECT_THROW above has
  // already failed.
  try {
    readString(file(), "DORV", "Ano");
  } catch (const murav::Error& e) {
    EXPECT_EQ(e.message(), "Não foi possível ler o arquivo de configuração: " + file());
  }
}

TEST_F(IniFileTest, WritesOneKeyAndKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    QByteArray before;
    QString section, key, value;
    QByteArray after;
    // Defaults to value. It is set only where the file's encoding cannot hold a character, as in
    // the Windows-1252 case, where the Cyrillic letter reads back as '?'.
    QString readBack = value;  // what the file can hold of the value
  };
  // The comments, blank lines and the spaced "Ano = 2024" must survive byte for byte. A new key
  // goes right after the section's last key, ahead of the blank line and comment that follow. A
  // new section is appended after a blank line, except in an empty file. Line ends copy the file's
  // own (LF for "[A]\nx=1\n") and are CRLF when the file has none. A last line without a break
  // gets one before the new key.
  const QByteArray layout =
      "; DORV\r\n\r\n[DORV]\r\nAno = 2024\r\nServidor=\r\n\r\n; editor\r\n[MURAV_2014]\r\nPNLERRO=1\r\n";
  const Case cases[] = {
      {"existing key, its spacing kept", layout, "DORV", "Ano", "2025",
       "; DORV\r\n\r\n[DORV]\r\nAno = 2025\r\nServidor=\r\n\r\n; editor\r\n[MURAV_2014]\r\nPNLERRO=1\r\n"},
      {"existing empty key", layout, "dorv", "SERVIDOR", "srv",
       "; DORV\r\n\r\n[DORV]\r\nAno = 2024\r\nServidor=srv\r\n\r\n; editor\r\n[MURAV_2014]\r\nPNLERRO=1\r\n"},
      {"new key after the section's last key", layout, "DORV", "Ano_Novo", "x",
       "; DORV\r\n\r\n[DORV]\r\nAno = 2024\r\nServidor=\r\nAno_Novo=x\r\n\r\n; editor\r\n[MURAV_2014]\r\nPNLERRO="
       "1\r\n"},
      {"new section at the end", layout, "MURAVLICON", "BLOCO_NOTAS", "ed",
       "; DORV\r\n\r\n[DORV]\r\nAno = 2024\r\nServidor=\r\n\r\n; editor\r\n[MURAV_2014]\r\nPNLERRO=1\r\n\r\n["
       "MURAVLICON]\r\nBLOCO_NOTAS=ed\r\n"},
      {"the file's LF line ends", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n"},
      {"last line without a break", "[A]\r\nx=1", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n"},
      {"section header alone at the end", "[A]", "A", "y", "2", "[A]\r\ny=2\r\n"},
      {"empty file", "", "MURAV_2014", "CAMINHO", "C:\\Sagres\\", "[MURAV_2014]\r\nCAMINHO=C:\\Sagres\\\r\n"},
      {"only the first of two equal keys", "[A]\r\nx=1\r\nX=2\r\n", "a", "x", "3", "[A]\r\nx=3\r\nX=2\r\n"},
      {"written in Windows-1252", "[A]\r\nx=1\r\n", "A", "x", "Edição – 5€ \u0416",
       "[A]\r\nx=Edi\xE7\xE3o \x96 5\x80 ?\r\n", "Edição – 5€ ?"},
      {"kept in UTF-8 after a byte-order mark", "\xEF\xBB\xBF[A]\r\nx=1\r\n", "A", "x", "ção",
       "\xEF\xBB\xBF[A]\r\nx=\xC3\xA7\xC3\xA3o\r\n"},
      {"garbage left as it was", QByteArray("[A]\r\n\x00\xFF[x\r\nsem igual\r\nx=1\r\n", 27), "A", "x", "2",
       QByteArray("[A]\r\n\x00\xFF[x\r\nsem igual\r\nx=2\r\n", 27)},
  };
  // Reading back after each write checks that reader and writer agree on the line. For
  // "[A]\r\nx=1\r\nX=2\r\n", both take x=1 for key "x", section "a".
  for (const Case& c : cases) {
    writeBytes(file(), c.before);
    writeString(file(), c.section, c.key, c.value);
    EXPECT_EQ(readBytes(file()), c.after) << c.what;
    // Reading finds the very line that writing changed.
    EXPECT_EQ(readString(file(), c.section, c.key), c.readBack) << c.what;
  }
}

TEST_F(IniFileTest, ReadsAndWritesAFolderInTheFilesOwnEncoding) {
  // Each file names an accented data folder, then the output folder is written over "x".
  struct Case {
    const char* what;
    QByteArray before;
    QString folder;              // what Caminho_Base_Dados reads
    QByteArray written;          // "/srv/remessa ção/" in the file's encoding
    bool holdsAnyCharacter;      // "ő" and CJK too
  };
  const Case cases[] = {
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF[DORV]\r\nCaminho_Base_Dados=/srv/cont\xC3\xA1" "bil/\r\n[MURAV_2014]\r\nCAMINHO=x\r\n",
       "/srv/contábil/", "/srv/remessa \xC3\xA7\xC3\xA3o/", true},
      {"UTF-8 without a mark, as a Linux editor saves it",
       "[DORV]\nCaminho_Base_Dados=C:\\CONT\xC3\x81" "BIL\\\n[MURAV_2014]\nCAMINHO=x\n", "C:\\CONTÁBIL\\",
       "/srv/remessa \xC3\xA7\xC3\xA3o/", true},
      {"Windows-1252", "[DORV]\r\nCaminho_Base_Dados=C:\\CONT\xC1" "BIL\\\r\n[MURAV_2014]\r\nCAMINHO=x\r\n",
       "C:\\CONTÁBIL\\", "/srv/remessa \xE7\xE3o/", false},
      {"bytes that are not UTF-8 are Windows-1252", "[DORV]\r\nCaminho_Base_Dados=/srv/a\xC3\xA7\xE3o/\r\n"
       "[MURAV_2014]\r\nCAMINHO=x\r\n", "/srv/aÃ§ão/", "/srv/remessa \xE7\xE3o/", false},
      {"pure ASCII is Windows-1252", "[DORV]\r\nCaminho_Base_Dados=/srv/contabil/\r\n[MURAV_2014]\r\nCAMINHO=x\r\n",
       "/srv/contabil/", "/srv/remessa \xE7\xE3o/", false},
  };
  // The expected bytes for each case come from its own before, with only the "CAMINHO=x" line
  // changed. Every other byte, including a byte-order mark and LF line ends, must therefore come
  // out unchanged.
  const QString accented = "/srv/remessa ção/";
  for (const Case& c : cases) {
    writeBytes(file(), c.before);
    EXPECT_EQ(readString(file(), "DORV", "Caminho_Base_Dados"), c.folder) << c.what;

    writePath(file(), "MURAV_2014", "CAMINHO", accented);
    const QByteArray after = QByteArray(c.before).replace("CAMINHO=x", "CAMINHO=" + c.written);
    EXPECT_EQ(readBytes(file()), after) << c.what;
    EXPECT_EQ(readString(file(), "MURAV_2014", "CAMINHO"), accented) << c.what;
    // Rereading the untouched key checks that the encoding chosen for the write still matches how
    // the file's existing bytes read. A file counts as UTF-8 when it has a byte-order mark or its
    // bytes form valid UTF-8. ASCII-only or invalid bytes count as Windows-1252.
    EXPECT_EQ(readString(file(), "DORV", "Caminho_Base_Dados"), c.folder) << c.what;

    // Folders with characters outside Windows-1252. A UTF-8 file stores and reads them back. Any
    // other file refuses with an Error naming the character and keeps the bytes of after. The
    // continue skips that byte check for UTF-8 files, whose CAMINHO was just rewritten.
    const std::pair<QString, QString> beyondCp1252[] = {{QString::fromUtf16(u"/srv/Gy\u0151r/"), QString::fromUtf16(u"\u0151")},
                                                        {QString::fromUtf16(u"/srv/\u62A5\u544A/"), QString::fromUtf16(u"\u62A5")}};
    for (const auto& [beyond, character] : beyondCp1252) {
      if (c.holdsAnyCharacter) {
        writePath(file(), "MURAV_2014", "CAMINHO", beyond);
        EXPECT_EQ(readString(file(), "MURAV_2014", "CAMINHO"), beyond) << c.what;
        continue;
      }
      try {
        writePath(file(), "MURAV_2014", "CAMINHO", beyond);
        ADD_FAILURE() << c.what << ": wrote " << beyond.toStdString();
      } catch (const murav::Error& e) {
        EXPECT_EQ(e.message(), "O caminho \"" + beyond + "\" tem o caractere \"" + character +
                                   "\", que o arquivo de configuração \"" + file() +
                                   "\" (Windows-1252) não consegue guardar. Use um caminho sem esse caractere.");
      }
      EXPECT_EQ(readBytes(file()), after) << c.what;
    }
  }
}

TEST_F(IniFileTest, WritingCreatesTheFileAndRewritesAnExistingSpellingInPlace) {
  // A file that does not exist yet is created with CRLF line ends and no byte-order mark.
  writeString(file("MURAVPARAM.INI"), "MURAV_2014", "UNIDADE", "000123");
  EXPECT_EQ(readBytes(file("MURAVPARAM.INI")), "[MURAV_2014]\r\nUNIDADE=000123\r\n");

  writeBytes(file("Dorv.ini"), "[DORV]\r\nAno=2024\r\n");
  QFile::setPermissions(file("Dorv.ini"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  // Dorv.ini already exists, so writing to the DORV.INI spelling rewrites it in place instead of
  // creating a second file.
  writeString(file("DORV.INI"), "MURAV_2014", "BLOCO_NOTAS", "/usr/bin/gedit");
  EXPECT_EQ(readBytes(file("Dorv.ini")), "[DORV]\r\nAno=2024\r\n\r\n[MURAV_2014]\r\nBLOCO_NOTAS=/usr/bin/gedit\r\n");
  // The mask keeps only the low twelve permission flags, the User, Group and Other ones. The check
  // is that the rewrite kept the narrow mode set just before. The listing below includes
  // QDir::Hidden so a dot-named temporary would also be caught.
  EXPECT_EQ(QFile::permissions(file("Dorv.ini")) & 0x0FFF,
            QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ReadGroup);
  // No second spelling and no temporary left beside it.
  EXPECT_EQ(QDir(tmp_.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList({"Dorv.ini", "MURAVPARAM.INI"}));
}

TEST_F(IniFileTest, RefusesWhatTheFileCannotHoldAndLeavesItAlone) {
  const QByteArray before = "[DORV]\r\nAno=2024\r\n";
  struct Case {
    QString section, key, value, message;
  };
  // A line break in a value would add a key of its own ("Servidor=intruso"). A key with '=', a
  // blank key or one starting with ';' would read back differently. A section with ']' or an empty
  // name cannot form a header.
  const Case cases[] = {
      {"DORV", "Ano", "2024\r\nServidor=intruso", "O valor de Ano não pode conter quebra de linha."},
      {"DORV", "Ano", "2024\nx", "O valor de Ano não pode conter quebra de linha."},
      {"DORV", "A=no", "1", "Nome de chave inválido para o arquivo de configuração: \"A=no\""},
      {"DORV", " ", "1", "Nome de chave inválido para o arquivo de configuração: \" \""},
      {"DORV", ";Ano", "1", "Nome de chave inválido para o arquivo de configuração: \";Ano\""},
      {"DO]RV", "Ano", "1", "Nome de seção inválido para o arquivo de configuração: \"DO]RV\""},
      {"", "Ano", "1", "Nome de seção inválido para o arquivo de configuração: \"\""},
      // Windows-1252 bytes that form UTF-8 ("Ã§" is C3 A7, "ç" in UTF-8) would change the reading.
      {"DORV", "Ano", "Ã§", "O valor \"Ã§\" não pode ser gravado no arquivo de configuração \"" + file() +
                                "\": essa combinação de caracteres estragaria os acentos do arquivo. Altere o valor."},
  };
  for (const Case& c : cases) {
    writeBytes(file(), before);
    try {
      writeString(file(), c.section, c.key, c.value);
      ADD_FAILURE() << "accepted " << c.key.toStdString();
    } catch (const murav::Error& e) {
      EXPECT_EQ(e.message(), c.message);
    }
    // After every refusal the file still holds before, so refused input is caught before any byte
    // is written.
    EXPECT_EQ(readBytes(file()), before);
  }
}

TEST_F(IniFileTest, WritingIntoAMissingFolderFails) {
  const QString path = file("naoexiste/DORV.INI");
  try {
    // The missing folder is not created. The message names the full path that was asked for.
    writeString(path, "DORV", "Ano", "2024");
    ADD_FAILURE() << "wrote into a missing folder";
  } catch (const murav::Error& e) {
    EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + path + "\": a pasta ou o arquivo não existe.");
  }
}

// Runs once for each fault in kDiskFaults, each instance named by diskFaultName.
class IniFileOnAFullDisk : public ::testing::TestWithParam<murav::testing::DiskFault> {};

TEST_P(IniFileOnAFullDisk, WritingFailsAndKeepsTheFile) {
  murav::testing::FullDisk disk(GetParam());
  if (!disk.ready()) GTEST_SKIP() << "no right to mount a small file system";
  const QByteArray before = "[MURAV_2014]\r\nCAMINHO=/srv/sagres/\r\nUNIDADE=201001\r\n";
  // The file is put on the small file system before fill() takes the rest of its space, so the
  // original exists in full when the rewrite runs out of room.
  disk.put("MURAVPARAM.INI", before);
  disk.fill();
  const QString path = disk.file("MURAVPARAM.INI");
  try {
    writeString(path, "MURAV_2014", "CAMINHO", "/srv/sagres/2024/");
    ADD_FAILURE() << "a full disk took the change";
  } catch (const murav::Error& e) {
    EXPECT_EQ(e.message(), "Não foi possível gravar o arquivo \"" + path + "\": não há espaço livre no disco.");
  }
  // Both the original bytes and the single-entry listing must hold: a failed write leaves neither
  // a truncated file nor a temporary beside it.
  EXPECT_EQ(readBytes(path), before);
  EXPECT_EQ(disk.files(), QStringList{"MURAVPARAM.INI"});
}

// The empty prefix leaves the instance names as the suite name and diskFaultName's names.
INSTANTIATE_TEST_SUITE_P(, IniFileOnAFullDisk, murav::testing::kDiskFaults, murav::testing::diskFaultName);
