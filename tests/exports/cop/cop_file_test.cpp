/*
 * Checks the fixed-width COP export written by geraArquivoCOP, both through its helpers (the
 * section layout table, the signed amount formatter, the account level digit and the month's last
 * day) and through whole files written from a small set of accounting books. CopFileTest gives
 * each test a fresh database filled from kFixture in SetUp. registros then runs the export for a
 * period, reads the file back and splits it into records, and comCodigo picks one section's
 * records by first byte and width. Expected records are built from pad, zero and brancos and
 * compared whole or at fixed offsets. Contagens and Cancela plug into the export's progress
 * callbacks to read per-section counts or to stop a run, and the last tests check that a failed
 * run leaves an existing output file as it was.
 */
#include "exports/cop/cop_file.h"

#include "platform/db/connection.h"
#include "platform/text/cp1252.h"
#include "testing/installation.h"
#include "testing/testdb.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace murav::exports::cop {
namespace {

// Appends blanks up to largura; every text padded here is no longer than its width, so the result
// is exactly largura bytes, matching a left-aligned text field of the record.
QByteArray pad(const QByteArray& texto, int largura) { return texto + QByteArray(largura - texto.size(), ' '); }
// A zero amount in the formatter's form: a sign and seventeen digits of cents, eighteen bytes in
// all, as FormataValorSinal writes for Decimal(0, 2).
QByteArray zero() { return "+00000000000000000"; }
// n blanks, for record fields the export leaves empty.
QByteArray brancos(int n) { return QByteArray(n, ' '); }

// The small books every section reads: one entity (1) and a second one whose rows must not
// show, movements inside March 2024 and around it.
const char* const kFixture[] = {
    "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CGC) VALUES (2, 'CAMARA MUNICIPAL', 2, '00.000.000/0001-91')",
    "INSERT INTO TABPODER (PODER, NOME) VALUES ('01', 'EXECUTIVO')",
    "INSERT INTO TABPODER (PODER, NOME) VALUES ('90', 'OUTROS')",
    "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('01', '02', 'SECRETARIA DE EDUCAÇÃO')",
    "INSERT INTO TABORGAO (PODER, ORGAO, NOME) VALUES ('90', '99', 'FORA')",
    "INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('0201', '01', '02', '01', 'FUNDO DE EDUCAÇÃO')",
    "INSERT INTO TABUNIDADE (CODLO, PODER, ORGAO, UNIDADE, NOME) VALUES ('9999', '90', '99', '99', 'FORA')",
    "INSERT INTO TABPROGRAMA (PROGRAMA, NOME, OBJETIVO) VALUES ('0005', 'EDUCAÇÃO BÁSICA', 'Garantir o acesso' || "
    "ASCII_CHAR(13) || ASCII_CHAR(10) || 'à escola')",
    "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO, INDICADOR) VALUES ('2001', 'MANUTENÇÃO DA ESCOLA', '2', "
    "'Alunos' || ASCII_CHAR(10) || 'atendidos')",
    "INSERT INTO TABPROJATIV (PROJATIV, NOME, TIPO) VALUES ('1001', 'CONSTRUÇÃO DE CRECHE', '3')",
    "INSERT INTO FONGRUPO (FONGRUPO, FONGRUPODESC) VALUES ('001', 'RECURSOS ORDINÁRIOS')",
    "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES "
    "('3.3.90.30.00', '3', '3', '90', '30', '00', 'MATERIAL D''ÁGUA – ESCOLAR')",
    "INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'GRUPO')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('001', '001', 'R')",
    "INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, TIPO) VALUES ('001', '002', 'U')",
    // Ficha 10 moves in every way in March; 11 only commits, from a linked resource; 13 has an
    // appropriation and moved only in February; 12 belongs to the other entity; 20 is an
    // extra-budget ficha of an account carried over.
    "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
    "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
    "(10, 1, '02', '01', '12', '361', '0005', '2001', '2001', '3.3.90.30.00', '3', '3', '90', '30', '00', '001', "
    "'001', '001', 1500, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
    "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, CREDITO, EXTRA) VALUES "
    "(11, 1, '02', '01', '12', '361', '0005', '2001', '2001', '3.3.90.30.00', '3', '3', '90', '30', '00', '001', "
    "'001', '002', 0, 'EX', 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
    "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
    "(12, 2, '01', '01', '01', '031', '0001', '2001', '2001', '3.3.90.30.00', '3', '3', '90', '30', '00', '001', "
    "'001', '001', 900, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
    "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
    "(13, 1, '02', '01', '04', '122', '0005', '1001', '1001', '3.3.90.30.00', '3', '3', '90', '30', '00', '001', "
    "'001', '001', 800, 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, BALCO, EXTRA) VALUES (20, 1, '321101', 'S')",
    "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (1, 10, 200, '2024-03-02')",
    "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (2, 10, -50, '2024-03-31')",
    "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (3, 10, 70, '2024-02-29')",
    "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (4, 13, 70, '2024-02-10')",
    "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (5, 12, 70, '2024-03-10')",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (100, 10, '2024-03-05', 1000)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (101, 10, '2024-03-10', -100)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM, DTLIQ) VALUES (102, 10, '2024-02-01', 300, '2024-03-03')",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (103, 11, '2024-03-07', 250)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (104, 12, '2024-03-07', 900)",
    "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (200, 20, '2023-11-07', 5000)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 1, '2024-03-15', 600)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 2, '2024-03-16', -20)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (100, 3, '2024-04-01', 99)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (1, 100, '2024-03-20', 500)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (2, 100, '2024-03-21', -0.5)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (3, 200, '2024-03-12', 1234.56)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (4, 200, '2024-03-25', 100)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (5, 200, '2024-02-25', 7)",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.50.1.1.00', 'IMPOSTO SOBRE SERVIÇOS - ISS')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONGRUPO, TOTOR, EXTRA) VALUES (1, 1, '1112.50.1.1.00', '001', 12000, 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, FONGRUPO, TOTOR, EXTRA) VALUES (2, 1, '1112.50.1.1.00', '001', 500, 'S')",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2024-03-10', 400)",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (2, 1, '2024-04-02', 300)",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (3, 1, '2024-01-15', 1500)",
    "INSERT INTO PREREC (CODRE, VJANEIRO, VFEVEREIRO, VMARCO, VABRIL, VMAIO, VJUNHO, VJULHO, VAGOSTO, VSETEMBRO, "
    "VOUTUBRO, VNOVEMBRO, VDEZEMBRO) VALUES ('1112.50.1.1.00', 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, "
    "1000, 1000, 1000, 1000)",
    "INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('100000', 'ATIVO', 'D')",
    "INSERT INTO CONPLA (BALCO, TITCO, D_C) VALUES ('111110', 'CAIXA', 'D')",
    "INSERT INTO CONPLA_FUNCAO (BALCO, FUNCAO) VALUES ('111110', 'Registra o caixa')",
    "INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '111110', 'CAIXA', 'D', '2024-03-02')",
    "INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '211100', 'FORNECEDORES', 'C', "
    "'2024-03-10')",
    "INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (1, '311100', 'RESULTADO', 'C', "
    "'2024-02-01')",
    "INSERT INTO CONPLA_DORV (EMPRESA, BALCO, TITCO, D_C, DT_INSERIR) VALUES (2, '411100', 'OUTRA', 'C', '2024-03-02')",
    "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (1, 1, '2024-03-01', '111110', "
    "'CAIXA – GERAL', 1000, 0)",
    "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (2, 1, '2024-03-31', '111110', "
    "'CAIXA – GERAL', 0, 250.75)",
    "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (3, 1, '2024-03-15', '200000', "
    "'PASSIVO', 0, 10)",
    "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (4, 1, '2024-04-01', '200000', "
    "'PASSIVO', 0, 10)",
    "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (5, 2, '2024-03-15', '200000', "
    "'PASSIVO', 0, 10)",
};

// Each test gets its own temporary folder, a fresh database made from that folder's path and the
// kFixture rows, so no test sees another's inserts.
class CopFileTest : public ::testing::Test {
 protected:
  // Runs every fixture statement in array order before each test; tests that need more rows
  // execute their own inserts after this, on the same connection.
  void SetUp() override {
    db::ConnectionParams p;
    // The database is created from the temporary folder's path, so the folder holds it next to the
    // output file that caminho names.
    p.database = testdb::freshAccounting(dir.path());
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("wenk");
    p.charset = QStringLiteral("NONE");
    conexao = std::make_unique<db::Connection>(p);
    // The statements are UTF-8 literals with accented text, so they go through QString::fromUtf8
    // before execution.
    for (const char* sql : kFixture) conexao->execute(QString::fromUtf8(sql));
  }

  // A period of entity 1, the fixture's own entity, between the given bounds, with the year given
  // as text.
  static PeriodoCOP periodo(QDate inicio, QDate fim) { return {1, inicio, fim, QStringLiteral("2024")}; }
  // Most fixture movements fall in this month, some on its first and last days, so the inclusive
  // bounds are exercised at both ends.
  static PeriodoCOP marco() { return periodo(QDate(2024, 3, 1), QDate(2024, 3, 31)); }
  // No expense movement of the fixture falls in this month, while one revenue collection does.
  static PeriodoCOP janeiro() { return periodo(QDate(2024, 1, 1), QDate(2024, 1, 31)); }

  // The file's records without their CR LF, every one checked to end in CR LF.
  QList<QByteArray> registros(const PeriodoCOP& p) {
    // The path is fixed, so each call replaces the output of any earlier run in the same test.
    geraArquivoCOP(*conexao, p, caminho());
    QFile f(caminho());
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // A file that ends in a line end splits into the records plus one empty last piece.
    QList<QByteArray> linhas = f.readAll().split('\n');
    // If the file does not end in '\n', the removed piece is the last record itself, so the
    // failure message comes with one record fewer.
    EXPECT_TRUE(linhas.takeLast().isEmpty()) << "the last record has no line end";
    for (QByteArray& l : linhas) {
      EXPECT_TRUE(l.endsWith('\r')) << l.constData();
      // Dropping the CR makes each record's size the layout width: the identification record is
      // 113 bytes here and 115 on disk.
      l.chop(1);
    }
    return linhas;
  }
  // The records of one section's code, in file order.
  static QList<QByteArray> comCodigo(const QList<QByteArray>& linhas, char codigo, int largura) {
    QList<QByteArray> r;
    // Both the first byte and the width are matched because two sections share the code '1'
    // (widths 171 and 494 in the layout table).
    for (const QByteArray& l : linhas)
      if (l.at(0) == codigo && l.size() == largura) r << l;
    return r;
  }
  // A fixed name inside the test's folder; the cancellation test writes this same path beforehand
  // to see whether a failed run touches it.
  QString caminho() const { return dir.filePath(QStringLiteral("Lei4320.txt")); }

  // Declared before conexao, so it is destroyed after it: the connection goes away before the
  // folder holding its database is removed.
  QTemporaryDir dir;
  // Held by pointer because the connection can only be built in SetUp, once the database path
  // exists.
  std::unique_ptr<db::Connection> conexao;
};

// The layout table is checked on its own, without a database: fourteen sections, each with its
// code and width, and problemaDeLeiaute returning an empty text for each.
TEST(CopLayout, EverySectionsFieldsMakeUpItsRecord) {
  const std::vector<SecaoCOP>& secoes = secoesCOP();
  ASSERT_EQ(secoes.size(), 14u);
  // Widths in table order, paired by index with the codes below.
  const int larguras[] = {113, 160, 431, 141, 110, 426, 203, 171, 494, 406, 101, 239, 268, 21};
  // One character per section in the same order: the first section's code is a blank, and '1'
  // appears twice.
  const char* const codigos = " RDUBCT1134EMO";
  for (size_t i = 0; i < secoes.size(); ++i) {
    EXPECT_EQ(secoes[i].largura, larguras[i]) << i;
    EXPECT_EQ(secoes[i].codigo, QString(QLatin1Char(codigos[i]))) << i;
    // On failure the section's status text is printed to identify it.
    EXPECT_EQ(problemaDeLeiaute(secoes[i]), QString()) << secoes[i].status.toStdString();
  }
}

// Decimal(unscaled, scale) gives the value, so Decimal(1500, 0) is 1500, that is 150000 cents,
// written as "+" and seventeen digits. Zero and negative zero both take "+". The last case has
// eighteen digits of cents and comes back longer than eighteen bytes, not cut, so the width has to
// be enforced elsewhere.
TEST(CopFormatting, AmountsAreSignAndSeventeenDigitsOfCents) {
  const struct {
    Decimal valor;
    const char* esperado;
  } casos[] = {
      {Decimal(1500, 0), "+00000000000150000"},
      {Decimal(123456, 2), "+00000000000123456"},
      {Decimal(12345, 1), "+00000000000123450"},  // 1234.5: the cents are always there
      {Decimal(-5, 1), "-00000000000000050"},
      {Decimal(0, 2), "+00000000000000000"},
      {Decimal(-0, 2), "+00000000000000000"},
      {Decimal(1005, 3), "+00000000000000101"},    // 1.005 rounds half away from zero
      {Decimal(-1005, 3), "-00000000000000101"},
      {Decimal(99999999999999999, 2), "+99999999999999999"},
      {Decimal(100000000000000000, 2), "+100000000000000000"},  // too long: the frame refuses it
  };
  // The case's decimal is printed next to any mismatch.
  for (const auto& c : casos) EXPECT_EQ(FormataValorSinal(c.valor).toStdString(), c.esperado) << c.valor.toString().toStdString();
}

// The digit counts the account's leading part before its trailing zeros: "111100" gives 4 and
// "110000" gives 2, while in "101000" the inner zero still counts, giving 3. A full "111110" gives
// 6 with entity 1 but 5 with entity 0, whereas "100000" gives 1 either way.
TEST(CopFormatting, LevelDigitFollowsTheTrailingZeros) {
  const struct {
    const char* conta;
    int empresa;
    const char* nivel;
  } casos[] = {
      {"111110", 1, "6"}, {"111110", 0, "5"}, {"111100", 1, "4"}, {"111000", 1, "3"},
      {"110000", 1, "2"}, {"100000", 1, "1"}, {"100000", 0, "1"}, {"101000", 1, "3"},
  };
  // The account is passed as Latin-1 text and the digit comes back as a one-character string.
  for (const auto& c : casos) EXPECT_EQ(digitoNivel(QString::fromLatin1(c.conta), c.empresa), QString::fromLatin1(c.nivel)) << c.conta;
}

// The month comes first and the year second; February shows that leap years are taken into
// account.
TEST(CopFormatting, LastDayOfMonth) {
  EXPECT_EQ(UltimoDiaMesCOP(2, 2024), 29);
  EXPECT_EQ(UltimoDiaMesCOP(2, 2023), 28);
  EXPECT_EQ(UltimoDiaMesCOP(12, 2024), 31);
  EXPECT_EQ(UltimoDiaMesCOP(4, 2024), 30);
}

// Consecutive records with the same code and width collapse into one key. A section split by
// another would appear twice, so the expected string also proves that each section's records are
// contiguous and that no other width occurs.
TEST_F(CopFileTest, SectionsComeInTheirOrderAndEveryRecordHasItsWidth) {
  const QList<QByteArray> linhas = registros(marco());
  // The record code and width of every line, in file order, each section once.
  QByteArray ordem;
  for (const QByteArray& l : linhas) {
    // For example "R160" for a revenue record of 160 bytes, or " 113" for the identification
    // record, whose code is a blank.
    const QByteArray chave = l.left(1) + QByteArray::number(l.size());
    if (!ordem.endsWith(chave + ';')) ordem += chave + ';';
  }
  // The same order and widths as the layout table tested above.
  EXPECT_EQ(ordem, " 113;R160;D431;U141;B110;C426;T203;1171;1494;3406;4101;E239;M268;O21;");
}

// The demo books fill every section, so a demo installation shows the whole file.
TEST(CopOnTheDemo, EverySectionHasRecords) {
  // The demo is built in its own temporary folder, separate from any CopFileTest database.
  QTemporaryDir dir;
  const testdb::DemoInstallation demo = testdb::buildDemoInstallation(dir.filePath(QStringLiteral("demo")));
  db::ConnectionParams p;
  p.database = demo.database;
  p.user = QStringLiteral("SYSDBA");
  p.password = QStringLiteral("wenk");
  p.charset = QStringLiteral("NONE");
  db::Connection conexao(p);
  const QString arquivo = dir.filePath(QStringLiteral("Lei4320.txt"));
  // Entity 1, covering the demo's whole year, so every month's movements fall inside the period.
  geraArquivoCOP(conexao, {1, QDate(demo.year, 1, 1), QDate(demo.year, 12, 31), QString::number(demo.year)}, arquivo);
  QFile f(arquivo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QByteArray ordem;
  // Here empty pieces, such as the one after the final line end, are skipped instead of being
  // checked as registros does.
  for (QByteArray l : f.readAll().split('\n')) {
    if (l.isEmpty()) continue;
    // ASSERT ends the test at the first record without its CR.
    ASSERT_TRUE(l.endsWith('\r'));
    l.chop(1);
    const QByteArray chave = l.left(1) + QByteArray::number(l.size());
    if (!ordem.endsWith(chave + ';')) ordem += chave + ';';
  }
  EXPECT_EQ(ordem, " 113;R160;D431;U141;B110;C426;T203;1171;1494;3406;4101;E239;M268;O21;");
}

// The identification, revenue, register, forecast and extra-budget records of March.
TEST_F(CopFileTest, IdentificationRevenueAndRegisters) {
  const QList<QByteArray> l = registros(marco());
  // The name and the document number come from the test installation, not from TABEMPRESA, and the
  // name keeps its accents as cp1252 bytes, while the other sections' texts are upper-case ASCII.
  EXPECT_EQ(comCodigo(l, ' ', 113),
            QList<QByteArray>{" 20240303" + pad(text::toCp1252(u"PREFEITURA MUNICIPAL DE SÃO TIBÚRCIO DO SERTÃO"), 80) +
                              pad("12784309000018", 18) + "1" + "00000"});
  // Both revenue fichas share this code, name and two-character field because they point to the
  // same RECTAB row; "SERVIÇOS - ISS" comes out as "SERVICOS ISS", without the accent and the
  // dash.
  const QByteArray receita = "1112501   " + pad("IMPOSTO SOBRE SERVICOS ISS", 80) + "03";
  // Ficha 1 shows its forecast of 12000 and only the 400 collected in March (the January and April
  // collections are outside); ficha 2, extra-budget, shows 500 and zero collected.
  EXPECT_EQ(comCodigo(l, 'R', 160),
            (QList<QByteArray>{
                "R1    " + receita + "+00000000001200000" + "+00000000000040000" + "1" + brancos(15) + "00000" + "001  ",
                "R2    " + receita + "+00000000000050000" + zero() + "1" + brancos(15) + "00000" + "001  "}));
  // Only the entity's organ 02 and unit 0201 appear; the organ and unit of power 90 do not.
  EXPECT_EQ(comCodigo(l, '1', 171),
            QList<QByteArray>{"102   " + pad("SECRETARIA DE EDUCACAO", 80) + "0201 " + pad("FUNDO DE EDUCACAO", 80)});
  // A text typed on several lines stays on one record.
  EXPECT_EQ(comCodigo(l, '1', 494),
            (QList<QByteArray>{"122001  " + pad("MANUTENCAO DA ESCOLA", 80) + brancos(86) + pad("ALUNOS ATENDIDOS", 320),
                               "101001  " + pad("CONSTRUCAO DE CRECHE", 80) + brancos(86) + brancos(320)}));
  // The objective's CR LF becomes a single blank: "Garantir o acesso", CR LF, "à escola" gives
  // "GARANTIR O ACESSO A ESCOLA".
  EXPECT_EQ(comCodigo(l, '3', 406),
            QList<QByteArray>{"30005 " + pad("EDUCACAO BASICA", 80) + pad("GARANTIR O ACESSO A ESCOLA", 320)});
  // The resource group record: code, name without accent, then fifteen blanks.
  EXPECT_EQ(comCodigo(l, '4', 101), QList<QByteArray>{"4001  " + pad("RECURSOS ORDINARIOS", 80) + brancos(15)});
  // The month's forecast less what was collected in it up to the period's end.
  EXPECT_EQ(comCodigo(l, 'E', 239),
            QList<QByteArray>{"E2024+00000000001200000-00000000000050000+00000000000100000+00000000000060000" +
                              QByteArray("+00000000000100000").repeated(9)});
  // In the E record above each month is the forecast less what was collected: January 1000 - 1500
  // = -500, February 1000 - 0, March 1000 - 400 = 600, and April keeps 1000 because its collection
  // is after the period. The O record gives 1334.56, that is 1234.56 + 100, the March payments of
  // ficha 20's extra-budget commitment; the February one is left out.
  EXPECT_EQ(comCodigo(l, 'O', 21), QList<QByteArray>{"O03+00000000000133456"});
}

// Ficha 12 belongs to the other entity, 20 is extra-budget and 13 has no March movement, so only
// 10 and 11 have D records. In the U group 12/361, 900 is ficha 10's 1000 - 100 committed, 250 is
// ficha 11's committed amount from a linked resource, 880 is 900 - 20 liquidated and 499.50 is 500
// - 0.5 paid.
TEST_F(CopFileTest, ExpensesSumEveryMovementOfThePeriodPerFicha) {
  const QList<QByteArray> l = registros(marco());
  // Classification fields shared by fichas 10 and 11; the element code "3.3.90.30.00" appears
  // without dots as "33903000".
  const QByteArray cabeca = "02   0201 12   361  0005 22001  2001  33903000  001  ";
  // "MATERIAL D''ÁGUA – ESCOLAR" loses its accent, the apostrophe turns into a blank and the dash
  // with its blanks collapses into one blank.
  const QByteArray nome = pad("MATERIAL D AGUA ESCOLAR", 80) + "03";
  const QByteArray cauda = "1" + pad("33903000", 15) + zero() + "00000" + zero() + "N" + brancos(15);
  // Ficha 10 after its appropriation of 1500: additions +200 and -50 (the February 70 is outside),
  // commitments +1000 and -100, then a zero field, liquidations +900 (the 600 sub-commitment plus
  // the 300 committed in February and liquidated in March) and -20 (the April 99 is outside),
  // payments +500 and -0.5, and retentions +600 and -20, which come only from the sub-commitments.
  EXPECT_EQ(comCodigo(l, 'D', 431),
            (QList<QByteArray>{
                "D10   " + cabeca + "1" + nome + "+00000000000150000" + "+00000000000020000" + "-00000000000005000" +
                    "+00000000000100000" + "-00000000000010000" + zero() + "+00000000000090000" +
                    "-00000000000002000" + "+00000000000050000" + "-00000000000000050" + "+00000000000060000" +
                    "-00000000000002000" + cauda,
                "D11   " + cabeca + "3" + nome + zero() + zero() + zero() + "+00000000000025000" + zero() + zero() +
                    zero() + zero() + zero() + zero() + zero() + zero() + cauda,
            }));
  // Ordinary and linked resources apart; the group of ficha 13, without movement, is left out.
  EXPECT_EQ(comCodigo(l, 'U', 141),
            QList<QByteArray>{"U12   361  0005 03+00000000000090000+00000000000025000+00000000000088000" + zero() +
                              "+00000000000049950" + zero() + pad("33903000", 15)});
}

// The section counts of a run, by record code.
class Contagens : public AcompanhamentoCOP {
 public:
  // Returning true lets every section run; Cancela returns false for one section to stop the run.
  bool inicioSecao(int, const SecaoCOP&) override { return true; }
  // True lets the run go on after each batch of rows read.
  bool linhasLidas(int) override { return true; }
  // Keyed by code, so sections sharing a code, such as the two '1' sections, keep a single count.
  void fimSecao(int, const SecaoCOP& s, int linhas) override { porCodigo[s.codigo] = linhas; }
  QMap<QString, int> porCodigo;
};

TEST_F(CopFileTest, ExpenseRecordsAndResourceTotalsEachKeepTheirOwnFichas) {
  // Ficha 14's category and ficha 16's action are not registered: no expense record, but
  // their movements are in the totals. Ficha 15's resource is not registered: an expense
  // record, but its movement is in neither total column.
  for (const char* sql : {
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(14, 1, '02', '01', '04', '122', '0005', '1001', '1001', '3.3.90.39.00', '3', '3', '90', '39', '00', "
           "'001', '001', '001', 100, 'N')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(15, 1, '02', '01', '12', '361', '0005', '2001', '2001', '3.3.90.30.00', '3', '3', '90', '30', '00', "
           "'001', '001', '009', 100, 'N')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(16, 1, '02', '01', '10', '301', '0005', '9999', '9999', '3.3.90.30.00', '3', '3', '90', '30', '00', "
           "'001', '001', '002', 100, 'N')",
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (105, 14, '2024-03-01', 40)",
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (106, 15, '2024-03-31', 77)",
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (107, 16, '2024-03-08', 55)",
       })
    conexao->execute(QString::fromUtf8(sql));
  // The export runs once with the observer to collect counts, and registros runs it again without
  // one to read the file.
  Contagens contagens;
  geraArquivoCOP(*conexao, marco(), caminho(), &contagens);
  const QList<QByteArray> l = registros(marco());

  QList<QByteArray> fichas;
  for (const QByteArray& d : comCodigo(l, 'D', 431)) fichas << d.mid(1, 5) + d.mid(196, 18);  // the ficha and its commitments
  // Ficha 15's 77 committed gives "+00000000000007700"; fichas 14 and 16 have no D record.
  EXPECT_EQ(fichas, (QList<QByteArray>{"10   +00000000000100000", "11   +00000000000025000", "15   +00000000000007700"}));
  // Every group of the entity's fichas is read, in the order of its codes; ficha 13's, without
  // movement, is left out.
  EXPECT_EQ(comCodigo(l, 'U', 141),
            (QList<QByteArray>{
                "U04   122  0005 03+00000000000004000" + zero() + zero() + zero() + zero() + zero() + pad("33903900", 15),
                "U10   301  0005 03" + zero() + "+00000000000005500" + zero() + zero() + zero() + zero() +
                    pad("33903000", 15),
                "U12   361  0005 03+00000000000090000+00000000000025000+00000000000088000" + zero() +
                    "+00000000000049950" + zero() + pad("33903000", 15),
            }));
  // The counts cover the rows read, written or not: fichas 10, 11, 13 and 15; four groups.
  EXPECT_EQ(contagens.porCodigo.value(QStringLiteral("D")), 4);
  // The U groups are read by function, subfunction, program and element: 04/122 with 33903000
  // (ficha 13, no movement, not written), 04/122 with 33903900 (ficha 14's 40), 10/301 (ficha 16's
  // 55 in the linked column) and 12/361, whose sums leave out ficha 15's 77; four read, three
  // written.
  EXPECT_EQ(contagens.porCodigo.value(QStringLiteral("U")), 4);
}

TEST_F(CopFileTest, AFichasMovementsReachEachOfItsRowsWhateverTheCommitmentsDate) {
  // Ficha 17's classification has two registered categories, so it comes on two rows. Its
  // commitment is of the year before; it is liquidated, retained and supplemented on March's
  // first day and paid on its last one, and paid again on the day after. March and a period
  // of more than a quarter, from the day after the commitment, give the same sums (a long
  // period finds the movements' commitments another way than a month).
  for (const char* sql : {
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES "
           "('3.3.90.36.00', '3', '3', '90', '36', '00', 'SERVIÇOS DE PESSOA FÍSICA')",
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES "
           "('3.3.90.36.99', '3', '3', '90', '36', '00', 'OUTROS SERVIÇOS')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(17, 1, '02', '01', '08', '244', '0005', '2001', '2001', '3.3.90.36.00', '3', '3', '90', '36', '00', "
           "'001', '001', '001', 100, 'N')",
           "INSERT INTO DESPES (PKEMP, FICHA, DATAE, VADEM) VALUES (110, 17, '2023-12-20', 500)",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (110, 1, '2024-03-01', 80)",
           "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (6, 17, 15, '2024-03-01')",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (6, 110, '2024-03-31', 30)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (7, 110, '2024-04-01', 9)",
       })
    conexao->execute(QString::fromUtf8(sql));
  // The second period begins the day after the commitment and runs past a quarter, the case where
  // commitments are found another way than for a month.
  for (const PeriodoCOP& p : {marco(), periodo(QDate(2023, 12, 21), QDate(2024, 3, 31))}) {
    // Labels every failure with the period's start, so the two passes can be told apart.
    SCOPED_TRACE(p.inicio.toString(Qt::ISODate).toStdString());
    // The two passes must give the same records.
    const QList<QByteArray> l = registros(p);

    // Supplemented 15, nothing committed, liquidated 80, paid 30, retained 80.
    const QByteArray movimentos = "+00000000000001500" + zero() + zero() + zero() + zero() + "+00000000000008000" +
                                  zero() + "+00000000000003000" + zero() + "+00000000000008000" + zero();
    // Each D row keeps its category name and the twelve amounts from the appropriation on.
    QList<QByteArray> ficha17;
    for (const QByteArray& d : comCodigo(l, 'D', 431))
      if (d.startsWith("D17   ")) ficha17 << d.mid(60, 80) + d.mid(142, 12 * 18);
    // Both categories have the same parts as the ficha, so each row repeats its amounts: nothing
    // committed in the period, 80 liquidated and retained on the first day, 30 paid on the last
    // day, and the 9 of the following day left out.
    EXPECT_EQ(ficha17, (QList<QByteArray>{pad("OUTROS SERVICOS", 80) + "+00000000000010000" + movimentos,
                                          pad("SERVICOS DE PESSOA FISICA", 80) + "+00000000000010000" + movimentos}));
    // Its group counts the ficha once.
    QList<QByteArray> grupo;
    // Function 08 and subfunction 244 belong only to ficha 17 in these books.
    for (const QByteArray& u : comCodigo(l, 'U', 141))
      if (u.startsWith("U08   244")) grupo << u;
    // The group has 80 liquidated and 30 paid, not 160 and 60, though the ficha has two D rows.
    EXPECT_EQ(grupo, QList<QByteArray>{"U08   244  0005 03" + zero() + zero() + "+00000000000008000" + zero() +
                                       "+00000000000003000" + zero() + pad("33903600", 15)});
  }
}

TEST_F(CopFileTest, AFichasCategoriesAreFoundAsTheDatabaseComparesTheirParts) {
  // Ficha 18's element has a trailing blank, as has one of the three categories of its
  // classification; two of them share a name and one has none. Ficha 19 and a category
  // both lack the last part: a missing part matches nothing.
  for (const char* sql : {
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES "
           "('3.3.90.39.01', '3', '3', '90', '39', '01', 'SERVIÇOS DE TERCEIROS')",
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, NOME) VALUES "
           "('3.3.90.39.91', '3', '3', '90', '39 ', '01', 'SERVIÇOS DE TERCEIROS')",
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO) VALUES "
           "('3.3.90.39.92', '3', '3', '90', '39', '01')",
           "INSERT INTO TABCATEC (CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, NOME) VALUES "
           "('4.4.90.51', '4', '4', '90', '51', 'OBRAS E INSTALAÇÕES')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(18, 1, '02', '01', '08', '243', '0005', '2001', '2001', '3.3.90.39.01', '3', '3', '90', '39 ', '01', "
           "'001', '001', '001', 100, 'N')",
           "INSERT INTO DESDIS (FICHA, EMPRESA, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, ACAO, CATEC, "
           "CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, FONGRUPO, VINGRUPO, VINCODIGO, DOTAC, EXTRA) VALUES "
           "(19, 1, '02', '01', '15', '451', '0005', '2001', '2001', '4.4.90.51', '4', '4', '90', '51', "
           "'001', '001', '001', 100, 'N')",
       })
    conexao->execute(QString::fromUtf8(sql));
  // January has no expense movement, so every ficha of the entity is written, as the next test
  // shows.
  QList<QByteArray> fichas;
  for (const QByteArray& d : comCodigo(registros(janeiro()), 'D', 431))
    if (d.startsWith("D18") || d.startsWith("D19")) fichas << d.mid(1, 5) + d.mid(60, 80).trimmed();
  // As in SQL, trailing blanks are ignored when comparing, so the element "39 " matches all three
  // categories. The two that share a name give one row, the unnamed one gives a row with a blank
  // name, and ficha 19 gets no row because a missing desdobro never equals a missing one.
  EXPECT_EQ(fichas, (QList<QByteArray>{"18   ", "18   SERVICOS DE TERCEIROS"}));
}

// January's records: every ficha and the chart of accounts that is not tied to an entity.
TEST_F(CopFileTest, JanuaryWritesEveryFichaAndTheIndependentChart) {
  const QList<QByteArray> l = registros(janeiro());
  QList<QByteArray> fichas;
  for (const QByteArray& d : comCodigo(l, 'D', 431)) fichas << d.mid(1, 5);
  // Ficha 12 (other entity) and 20 (extra-budget) are absent.
  EXPECT_EQ(fichas, (QList<QByteArray>{"10   ", "11   ", "13   "}));
  QList<QByteArray> contas;
  // The account with its blank padding, the two characters after the 80-character name, and the
  // record's last byte.
  for (const QByteArray& b : comCodigo(l, 'B', 110)) contas << b.mid(1, 10) + b.mid(91, 2) + b.right(1);
  // No account of the entity was inserted in January; of the others only those ending in "00".
  EXPECT_EQ(contas, QList<QByteArray>{"100000    DSO"});
}

// March's chart and accounting records.
TEST_F(CopFileTest, ChartAndAccountingRecords) {
  // Of the entity's accounts, 111110 and 211100 were inserted in March; 311100 came in February
  // and 411100 belongs to entity 2.
  const QList<QByteArray> l = registros(marco());
  // An analytic account inserted in the period is written as analytic and as synthetic.
  EXPECT_EQ(comCodigo(l, 'B', 110),
            (QList<QByteArray>{"B111110    " + pad("CAIXA", 80) + "DA1" + brancos(15) + "O",
                               "B111110    " + pad("CAIXA", 80) + "DS1" + brancos(15) + "O",
                               "B211100    " + pad("FORNECEDORES", 80) + "CS1" + brancos(15) + "F"}));
  // The title "CAIXA – GERAL" loses its dash. After it come a zero opening amount, debits of 1000
  // and credits of 250.75, from the two March entries.
  const QByteArray caixa = pad("CAIXA GERAL", 80) + "03" + zero() + "+00000000000100000" + "+00000000000025075";
  // The liabilities account has only its March credit of 10; the April entry and entity 2's entry
  // are left out.
  const QByteArray passivo = pad("PASSIVO", 80) + "03" + zero() + zero() + "+00000000000001000";
  // The fixed remainder of the C record, the same for both accounts.
  const QByteArray cMeio = "1" + brancos(15) + zero() + brancos(15) + zero().repeated(5) + brancos(3) + "Re" +
                           brancos(22) + zero() + zero() + brancos(5) + zero() + zero() + "Ou" + brancos(28);
  // The key is the account and its level digit in ten bytes: 111110 gives "6" and 200000 gives
  // "1", as digitoNivel does for entity 1.
  EXPECT_EQ(comCodigo(l, 'C', 426), (QList<QByteArray>{"C111110" + pad("6", 10) + caixa + cMeio,
                                                       "C200000" + pad("1", 10) + passivo + cMeio}));
  // The T record has the same key and amounts as the C record, with a shorter tail.
  const QByteArray tFim = "1" + brancos(15) + zero() + brancos(16);
  EXPECT_EQ(comCodigo(l, 'T', 203), (QList<QByteArray>{"T111110" + pad("6", 10) + caixa + tFim,
                                                       "T200000" + pad("1", 10) + passivo + tFim}));
  // The period's year and month, then fields that are the same for every account.
  const QByteArray mMeio = "202403" + brancos(36) + "Ou" + brancos(28) + zero();
  // The M record puts the level digit in fifteen bytes and ends with debits, credits and two zero
  // amounts.
  EXPECT_EQ(comCodigo(l, 'M', 268),
            (QList<QByteArray>{"M111110    " + pad("6", 15) + pad("CAIXA GERAL", 80) + mMeio + "+00000000000100000" +
                                   "+00000000000025075" + zero() + zero(),
                               "M200000    " + pad("1", 15) + pad("PASSIVO", 80) + mMeio + zero() +
                                   "+00000000000001000" + zero() + zero()}));
}

TEST_F(CopFileTest, AccountingRecordsAreOnePerAccountAndTitleInTheirCodesByteOrder) {
  // The cash account under four titles: one null, one whose dash (byte 0x96) sorts it before
  // a title with an accent (0xC1) though its letter comes later, and the fixture's own. The
  // liabilities title once more with a trailing blank and no debit: the same group.
  for (const char* sql : {
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (10, 1, '2024-03-10', "
           "'111110', 'CAIXA Á 1', 5, 0)",
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (11, 1, '2024-03-11', "
           "'111110', 'CAIXA – 2', 7, 0)",
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (12, 1, '2024-03-12', "
           "'111110', NULL, 3, 0)",
           "INSERT INTO CONDIA (NLANC, EMPRESA, DATAE, BALCO, TITCO, DEBIT, CREDI) VALUES (13, 1, '2024-03-13', "
           "'200000', 'PASSIVO ', NULL, 2)",
       })
    conexao->execute(QString::fromUtf8(sql));
  // Account, trimmed title, then the debit and credit amounts that follow the title, its
  // two-character field and the zero opening amount.
  QList<QByteArray> contas;
  for (const QByteArray& t : comCodigo(registros(marco()), 'T', 203))
    contas << t.mid(1, 6) + u' ' + t.mid(17, 80).trimmed() + u' ' + t.mid(117, 36);
  // One record per account and title as stored, ordered by the title's raw bytes and written
  // without dash or accent. The null title comes first with a blank name. The dash titles come
  // before the accented one, "CAIXA 2" before "CAIXA GERAL". The liabilities title with a trailing
  // blank joins the plain one: credits of 10 + 2 = 12, and its null debit adds nothing.
  EXPECT_EQ(contas, (QList<QByteArray>{
                        "111110  +00000000000000300" + zero(),
                        "111110 CAIXA 2 +00000000000000700" + zero(),
                        "111110 CAIXA GERAL +00000000000100000+00000000000025075",
                        "111110 CAIXA A 1 +00000000000000500" + zero(),
                        "200000 PASSIVO " + zero() + "+00000000000001200",
                    }));
}

// A failed or cancelled run leaves the last file as it was and nothing beside it.
class Cancela : public AcompanhamentoCOP {
 public:
  // secao_ is the section index at which the run is stopped.
  explicit Cancela(int secao) : secao_(secao) {}
  // Declines only the section whose index equals secao_; every other section starts.
  bool inicioSecao(int indice, const SecaoCOP&) override { return indice != secao_; }
  bool linhasLidas(int) override { return true; }
  void fimSecao(int, const SecaoCOP&, int) override {}

 private:
  int secao_;
};

TEST_F(CopFileTest, AFailedOrCancelledRunLeavesTheLastFileWhole) {
  {
    QFile f(caminho());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("arquivo anterior\r\n");
  }
  // Index 5 is not the first section, so the run has already produced some records before it
  // stops.
  Cancela cancela(5);
  // A cancelled run ends in CancelamentoCOP, not in a normal return.
  EXPECT_THROW(geraArquivoCOP(*conexao, marco(), caminho(), &cancela), CancelamentoCOP);

  // An amount whose cents need 18 digits: 101 appropriation changes near the column's limit.
  conexao->execute(QStringLiteral(
      "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 101) DO BEGIN "
      "INSERT INTO DESALD (NLANC, FICHA, VALOR, DTLAN) VALUES (1000 + :I, 11, 9999999999999.99, '2024-03-03'); "
      "I = I + 1; END END"));
  // With 101 additions of 9999999999999.99 to ficha 11, its total is 1009999999999998.99, whose
  // cents need eighteen digits, one more than the field holds.
  try {
    geraArquivoCOP(*conexao, marco(), caminho());
    ADD_FAILURE() << "an amount of 18 digits was written";
  } catch (const Error& e) {
    const QString m = e.message();
    // The message names the expense section and the record's line within it; ficha 11 is that
    // section's second record.
    EXPECT_TRUE(m.contains(QStringLiteral("D - Registro de Despesas")) && m.contains(QStringLiteral("linha 2")))
        << m.toStdString();
  }
  // After both the cancellation and the failure, the file holds exactly what was there before.
  QFile f(caminho());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("arquivo anterior\r\n"));
  // Two files remain: the output and the database made from this folder's path; a leftover partial
  // file from either failed run would raise the count.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2)
      << QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u',').toStdString();
}

// The target's folder does not exist.
TEST_F(CopFileTest, AFileInAMissingFolderFailsAndWritesNothing) {
  const QString ausente = dir.filePath(QStringLiteral("nao-existe/Lei4320.txt"));
  // Creating the output fails and the export throws Error.
  EXPECT_THROW(geraArquivoCOP(*conexao, marco(), ausente), Error);
  // No file is left at the target path.
  EXPECT_FALSE(QFile::exists(ausente));
}

}  // namespace
}  // namespace murav::exports::cop
