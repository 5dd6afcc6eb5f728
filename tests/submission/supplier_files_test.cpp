#include "platform/files/file_writing.h"
#include "platform/value/errors.h"
#include "submission/supplier_files.h"
#include "submission_fixture.h"

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <optional>

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::Empenho;
using murav::submission::testing::linhasOrdenadas;
using murav::submission::testing::pad;
using murav::submission::testing::SubmissionTest;

namespace {

// One record of the file: tax id (14 digits), name (80), kind (1), state (2), city (60).
QByteArray registro(const QByteArray& cpfcnpj, const QByteArray& nome, char tipo, const QByteArray& uf,
                    const QByteArray& cidade) {
  return "000000" + cpfcnpj + pad(nome, 80) + tipo + pad(uf, 2) + pad(cidade, 60) + "000000\r";
}

// The suppliers of the town hall (entity 1, whose tax id is 12.784.309/0000-18 and whose
// city is São Tibúrcio do Sertão, PB):
//   0  its own payroll, without a city or state of its own;
//   10 a person (CPF), committed in January;
//   11 a company (CNPJ), committed in January and again in March;
//   12 a company first committed in March;
//   13 a person paid only through the payroll (a salary commitment);
//   14 a person with a salary commitment and a service commitment;
//   15 a company the court journal names in March, never committed.
class SuppliersTest : public SubmissionTest {
 protected:
  void SetUp() override {
    SubmissionTest::SetUp();
    fornecedor(0, "FOLHA DE PAGAMENTO", "'12.784.309/0000-18'", "NULL", "NULL", "01");
    fornecedor(10, "MARIA DAS DORES LIMA", "'990.000.014-55'", "'Campina do Juriti'", "'PB'", "04");
    fornecedor(11, "ARAPONGA MATERIAIS LTDA", "'31.415.926/0000-90'", "'São Tibúrcio do Sertão'", "'PB'", "03");
    fornecedor(12, "JACARANDÁ SERVIÇOS", "'27.182.818/0000-48'", "'Recife'", "'PE'", "03");
    fornecedor(13, "JOSE PEREIRA", "'990.000.024-27'", "'Campina do Juriti'", "'PB'", "04");
    fornecedor(14, "ANA SOUZA", "'990.000.034-07'", "'Campina do Juriti'", "'PB'", "04");
    fornecedor(15, "JURITI ENERGIA", "'16.180.339/0000-76'", "'Patos do Sertao'", "'PB'", "03");
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '331')"));
    // A fund of another court unit, with the town hall's tax id, and its ficha, outside the
    // run's filter: its only supplier is never sent.
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CGC) VALUES (2, 'FUNDO', 4, 201003, "
                       "'12.784.309/0000-18')"));
    sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 2, 'N', '331')"));
    fornecedor(16, "FORNECEDOR DO FUNDO", "'14.142.135/0000-15'", "'Recife'", "'PE'", "03");
    empenho(16, "3.3.90.39", "10.01.2024", 2);
    const char* servico = "3.3.90.39";
    const char* salario = "3.1.90.11";
    empenho(0, salario, "10.01.2024");
    empenho(10, servico, "10.01.2024");
    empenho(11, "3.3.90.30", "15.01.2024");
    empenho(11, "3.3.90.30", "05.03.2024");
    empenho(12, servico, "20.03.2024");
    empenho(13, salario, "10.01.2024");
    empenho(14, salario, "10.01.2024");
    empenho(14, servico, "12.01.2024");
    sql(QStringLiteral("INSERT INTO CONDIA_TCE (NLANC, UG, DATAE, FORN_IDENT) VALUES (1, 1, '18.03.2024', "
                       "'16180339000076')"));
  }

  void fornecedor(int codif, const char* nome, const char* insmf, const char* cidade, const char* uf,
                  const char* codtip) {
    const QString digitos = QString::fromUtf8(insmf).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, INSMF, CEPCI, UF, CODTIP, AUDESP_NUMERO, AUDESP_TIPO) "
                       "VALUES (%1, '%2', %3, %4, %5, '%6', %7, %8)")
            .arg(codif)
            .arg(QString::fromUtf8(nome), QString::fromUtf8(insmf), QString::fromUtf8(cidade), QString::fromUtf8(uf),
                 QString::fromUtf8(codtip), digitos.isEmpty() ? QStringLiteral("NULL") : u'\'' + digitos + u'\'')
            .arg(digitos.size() == 11 ? 1 : 2));
  }
  // A commitment of the supplier with its classification ("3.3.90.39"), on the town hall's
  // ficha unless another is given.
  void empenho(int codif, const char* classificacao, const char* data, int ficha = 1) {
    ++pkemp_;
    insere(Empenho{.pkemp = pkemp_, .nempg = pkemp_, .ficha = ficha, .codif = codif, .data = QLatin1String(data),
                   .valor = QStringLiteral("100"), .catec = QLatin1String(classificacao)});
  }

  // Writes the file of the month; the texts the status label showed are kept.
  void escreve(const QString& mes) {
    this->mes(mes);
    D().escreveArquivo(arquivoFornecedores(), &log, [this](const QString& t) { rotulos << t; });
  }
  QList<QByteArray> arquivo() { return linhasOrdenadas(bytes(QStringLiteral("Fornecedores.txt"))); }
  // The snapshot, one "REF|CPFCNPJ|TIPO|NOME|UF|CIDADE" a row, by tax id.
  QStringList snapshot() {
    QStringList linhas;
    for (const QList<Value>& r :
         dm->Conexao.select(QStringLiteral("SELECT REF, CPFCNPJ, TIPO, NOME, UF, CIDADE FROM SAGRES_FORNECEDOR "
                                           "ORDER BY CPFCNPJ"))
             .rows) {
      QStringList campos;
      for (const Value& v : r) campos << v.asString();
      linhas << campos.join(u'|');
    }
    return linhas;
  }

  QStringList rotulos;

 private:
  int pkemp_ = 0;
};

const QByteArray kFolha =
    registro("12784309000018", "FOLHA DE PAGAMENTO", '2', "PB", "SAO TIBURCIO DO SERTAO");
// A person's eleven digits go with three zeros in front.
const QByteArray kMaria = registro("00099000001455", "MARIA DAS DORES LIMA", '1', "PB", "CAMPINA DO JURITI");
const QByteArray kAraponga =
    registro("31415926000090", "ARAPONGA MATERIAIS LTDA", '2', "PB", "SAO TIBURCIO DO SERTAO");
const QByteArray kAna = registro("00099000003407", "ANA SOUZA", '1', "PB", "CAMPINA DO JURITI");
const QByteArray kJose = registro("00099000002427", "JOSE PEREIRA", '1', "PB", "CAMPINA DO JURITI");
const QByteArray kJacaranda = registro("27182818000048", "JACARANDA SERVICOS", '2', "PE", "RECIFE");
const QByteArray kJuriti = registro("16180339000076", "JURITI ENERGIA", '2', "PB", "PATOS DO SERTAO");

}  // namespace

// January empties the snapshot (an earlier year's rows included) and sends every supplier
// of the books so far; a later month sends only the suppliers no month has sent yet, and a
// second run of that month sends the same ones. A supplier paid only through the payroll
// is never sent; one with another commitment too is. The payroll's city and state are the
// entity's.
TEST_F(SuppliersTest, JanuarySendsEverySupplierAndALaterMonthOnlyTheNewOnes) {
  sql(QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, TIPO) VALUES ('55555555555', '07.2024', "
                     "'DE OUTRA VEZ', '1')"));
  escreve(QStringLiteral("01"));
  EXPECT_EQ(arquivo(), (linhasOrdenadas(kFolha + '\n' + kMaria + '\n' + kAraponga + '\n' + kAna + '\n')));
  EXPECT_EQ(arquivo().first().size(), 169 + 1);
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("1"));
  EXPECT_EQ(D().STATUS_TXT, QStringLiteral(""));
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  EXPECT_EQ(erros(), QStringList());
  EXPECT_EQ(rotulos, QStringList{QStringLiteral("10. GRAVANDO ... FORNECEDORES")});
  // The snapshot keeps a person's eleven digits.
  EXPECT_EQ(snapshot(), (QStringList{
                            QStringLiteral("01.2024|12784309000018|2|FOLHA DE PAGAMENTO|PB|SAO TIBURCIO DO SERTAO"),
                            QStringLiteral("01.2024|31415926000090|2|ARAPONGA MATERIAIS LTDA|PB|SAO TIBURCIO DO SERTAO"),
                            QStringLiteral("01.2024|99000001455|1|MARIA DAS DORES LIMA|PB|CAMPINA DO JURITI"),
                            QStringLiteral("01.2024|99000003407|1|ANA SOUZA|PB|CAMPINA DO JURITI"),
                        }));

  // February finds no one new.
  escreve(QStringLiteral("02"));
  EXPECT_EQ(bytes(QStringLiteral("Fornecedores.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("3"));

  // March: the company first committed and the one the journal names.
  const QList<QByteArray> marco = linhasOrdenadas(kJacaranda + '\n' + kJuriti + '\n');
  escreve(QStringLiteral("03"));
  EXPECT_EQ(arquivo(), marco);
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("1"));
  const QStringList depoisDeMarco = snapshot();
  EXPECT_EQ(depoisDeMarco.filter(QStringLiteral("03.2024|")).size(), 2);
  EXPECT_EQ(depoisDeMarco.size(), 6);
  escreve(QStringLiteral("03"));
  EXPECT_EQ(arquivo(), marco);
  EXPECT_EQ(snapshot(), depoisDeMarco);

  // A supplier the corrections moved to April stays there and leaves March.
  sql(QStringLiteral("UPDATE SAGRES_FORNECEDOR SET REF = '04.2024' WHERE CPFCNPJ = '27182818000048'"));
  escreve(QStringLiteral("03"));
  EXPECT_EQ(arquivo(), linhasOrdenadas(kJuriti + '\n'));
  EXPECT_EQ(erros(), QStringList());
}

// The file lists its suppliers by their key, the tax id as the snapshot keeps it, whatever
// order the refresh found and filed them in: here a company whose punctuated tax id comes
// before a person's (the refresh's order) while its digits come after them.
TEST_F(SuppliersTest, TheFileListsTheSuppliersByTheirKey) {
  fornecedor(17, "CARCARA TRANSPORTES LTDA", "'99.999.999/0001-91'", "'Recife'", "'PE'", "03");
  empenho(17, "3.3.90.39", "11.01.2024");
  escreve(QStringLiteral("01"));
  const QByteArray carcara = registro("99999999000191", "CARCARA TRANSPORTES LTDA", '2', "PE", "RECIFE");
  EXPECT_EQ(bytes(QStringLiteral("Fornecedores.txt")).toStdString(),
            (kFolha + '\n' + kAraponga + '\n' + kMaria + '\n' + kAna + '\n' + carcara + '\n').toStdString());
  EXPECT_EQ(erros(), QStringList());
}

// A commitment whose classification leaves the payroll test unknown (its group missing) is
// not the payroll's: the supplier paid only through it is sent.
TEST_F(SuppliersTest, ACommitmentThePayrollTestCannotTellIsNotThePayrolls) {
  sql(QStringLiteral("UPDATE DESPES SET GRUPO = NULL WHERE CODIF = 13"));
  escreve(QStringLiteral("01"));
  EXPECT_EQ(arquivo(),
            (linhasOrdenadas(kFolha + '\n' + kMaria + '\n' + kAraponga + '\n' + kJose + '\n' + kAna + '\n')));
}

// The year's first run made after January files the suppliers found under January: the
// month's own file is then empty, and nothing found is its outcome even when the suppliers
// checked on the way logged an error.
TEST_F(SuppliersTest, AFirstRunAfterJanuaryFilesTheSuppliersUnderJanuary) {
  sql(QStringLiteral("UPDATE DESFOR SET UF = '' WHERE CODIF = 10"));
  escreve(QStringLiteral("03"));
  EXPECT_EQ(bytes(QStringLiteral("Fornecedores.txt")), QByteArray());
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("3"));
  EXPECT_EQ(erros(), QStringList{QStringLiteral("32|FORNECEDORES|10|UF DO FORNECEDOR INVALIDO")});
  // Suppliers were found, so the run has something to send.
  EXPECT_TRUE(D().ARQUIVOEXPORTAR);
  const QStringList linhas = snapshot();
  EXPECT_EQ(linhas.size(), 6);
  EXPECT_EQ(linhas.filter(QStringLiteral("01.2024|")).size(), 6);

  // January's run then sends them all again, from an empty snapshot.
  escreve(QStringLiteral("01"));
  EXPECT_EQ(arquivo().size(), 4);
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
  EXPECT_EQ(snapshot().size(), 4);
}

// That first run files each supplier as January's refresh and then the month's would: one an
// earlier run filed under the month stays the month's (January counts it as sent), and one the
// database refused for January is filed under the month, its refusal logged once.
TEST_F(SuppliersTest, AFirstRunAfterJanuaryFilesUnderTheMonthWhatJanuaryLeftOut) {
  sql(QStringLiteral("INSERT INTO SAGRES_FORNECEDOR (CPFCNPJ, REF, NOME, TIPO) VALUES ('31415926000090', '03.2024', "
                     "'ARAPONGA MATERIAIS LTDA', '2')"));
  dm->Conexao.executeDirect(QStringLiteral(
      "CREATE TRIGGER TESTE_RECUSA FOR SAGRES_FORNECEDOR BEFORE INSERT AS BEGIN "
      "IF (NEW.CPFCNPJ = '99000001455' AND NEW.REF = '01.2024') THEN NEW.UF = 'XYZ'; END"));
  escreve(QStringLiteral("03"));
  EXPECT_EQ(arquivo(), linhasOrdenadas(kMaria + '\n' + kAraponga + '\n'));
  const QStringList linhas = snapshot();
  EXPECT_EQ(linhas.filter(QStringLiteral("01.2024|")).size(), 4);
  EXPECT_EQ(linhas.filter(QStringLiteral("03.2024|")),
            (QStringList{
                QStringLiteral("03.2024|31415926000090|2|ARAPONGA MATERIAIS LTDA|PB|SAO TIBURCIO DO SERTAO"),
                QStringLiteral("03.2024|99000001455|1|MARIA DAS DORES LIMA|PB|CAMPINA DO JURITI"),
            }));
  ASSERT_EQ(erros().size(), 1);
  log.first();
  EXPECT_EQ(log.fieldByName(u"ID").asString(), QStringLiteral("99000001455"));
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
}

// Each check of the register and of the period's suppliers logs its error once, under the
// supplier's code (the first of a supplier's errors), the entity's tax id, the duplicated
// tax id or the payroll; the record of a supplier with an error is written all the same.
TEST_F(SuppliersTest, EachCheckLogsItsErrorAndTheRecordIsStillWritten) {
  const QString kSolucao = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");
  // A council whose tax id no supplier carries.
  sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO, CODAUDESP, CGC) VALUES (3, 'CAMARA MUNICIPAL', 2, "
                     "201002, '11.111.111/0000-80')"));
  // Each supplier with one fault, committed in January.
  const struct {
    int codif;
    const char* nome;
    const char* insmf;
    const char* cidade;
    const char* uf;
  } faltosos[] = {
      {20, "SEM INSCRICAO", "NULL", "'Recife'", "'PE'"},
      {21, "", "'990.000.044-70'", "'Recife'", "'PE'"},
      {22, "INSCRICAO CURTA", "'990.000.05'", "'Recife'", "'PE'"},
      {23, "SEM CIDADE", "'990.000.064-14'", "''", "'PE'"},
      {24, "SEM UF", "'990.000.074-96'", "'Recife'", "''"},
      {25, "CPF ERRADO", "'990.000.084-00'", "'Recife'", "'PE'"},
      {26, "CNPJ ERRADO", "'31.415.926/0000-91'", "'Recife'", "'PE'"},
      // Sixteen characters: a company's kind, without a check of its digits.
      {27, "INSCRICAO DE 16", "'31.415.926/0000-'", "'Recife'", "'PE'"},
      // The blank tax id of the register, on two suppliers, is no one's.
      {28, "SEM CNPJ A", "'00.000.000/0000-00'", "'Recife'", "'PE'"},
      {29, "SEM CNPJ B", "'00.000.000/0000-00'", "'Recife'", "'PE'"},
      // Two suppliers share one CNPJ.
      {30, "ARAPONGA FILIAL", "'31.415.926/0000-90'", "'Recife'", "'PE'"},
  };
  for (const auto& f : faltosos) {
    fornecedor(f.codif, f.nome, f.insmf, f.cidade, f.uf, "03");
    empenho(f.codif, "3.3.90.39", "20.01.2024");
  }
  // The entity has no city or state, so neither has the payroll; a payroll tax id with
  // wrong check digits is not checked.
  sql(QStringLiteral("UPDATE CADCLI SET CID = NULL, EST = NULL"));
  sql(QStringLiteral("UPDATE DESFOR SET INSMF = '12.784.309/0000-19' WHERE CODIF = 0"));

  escreve(QStringLiteral("01"));
  const QString cpfCnpj = QStringLiteral("CPF/CNPJ DO FORNECEDOR INVALIDO");
  QStringList esperados = {
      QStringLiteral("32|FORNECEDORES|11.111.111/0000-80|FORNECEDOR NÃO CADASTRADO [CAMARA MUNICIPAL]"),
      QStringLiteral("32|FORNECEDORES|31.415.926/0000-90|FORNECEDOR EM DUPLICIDADE"),
      QStringLiteral("32|FORNECEDORES|FOLHA (INTERNO)|CIDADE DO FORNECEDOR INVALIDO"),
      QStringLiteral("32|FORNECEDORES|20|") + cpfCnpj,
      QStringLiteral("32|FORNECEDORES|21|NOME DO FORNECEDOR INVALIDO"),
      QStringLiteral("32|FORNECEDORES|22|") + cpfCnpj,
      QStringLiteral("32|FORNECEDORES|23|CIDADE DO FORNECEDOR INVALIDO"),
      QStringLiteral("32|FORNECEDORES|24|UF DO FORNECEDOR INVALIDO"),
      QStringLiteral("32|FORNECEDORES|25|") + cpfCnpj,
      QStringLiteral("32|FORNECEDORES|26|") + cpfCnpj,
      // The blank tax id is not a duplicate, but its check digits are not a CNPJ's.
      QStringLiteral("32|FORNECEDORES|28|") + cpfCnpj,
      QStringLiteral("32|FORNECEDORES|29|") + cpfCnpj,
  };
  QStringList logados = erros();
  // The register's checks come first; the suppliers follow in the order the query gives.
  ASSERT_GE(logados.size(), 2);
  EXPECT_EQ(logados.mid(0, 2), esperados.mid(0, 2));
  logados.sort();
  esperados.sort();
  EXPECT_EQ(logados, esperados) << logados.join(u'\n').toStdString();
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
  // The payroll's errors point to the entity information, the others' to the register.
  for (log.first(); !log.eof(); log.next()) {
    const QString id = log.fieldByName(u"ID").asString();
    if (id == u"FOLHA (INTERNO)") {
      EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(),
                QStringLiteral("*INFORME NO MODULO CONTAS MENU PARAMETROS 5-SISTEMA >> 2-INFORMAÇÕES DA ENTIDADE"));
    }
    if (id == u"23") {
      EXPECT_EQ(log.fieldByName(u"SOLUCAO").asString(), kSolucao);
    }
  }

  const QList<QByteArray> linhas = arquivo();
  const auto registroDe = [&](const QByteArray& nome) {
    for (const QByteArray& l : linhas)
      if (l.mid(20, 80).trimmed() == nome) return l;
    return QByteArray("<none>");
  };
  // Without a tax id: the supplier's code in 14 digits, of the kind "3".
  EXPECT_EQ(registroDe("SEM INSCRICAO"), registro("00000000000020", "SEM INSCRICAO", '3', "PE", "RECIFE"));
  EXPECT_EQ(registroDe("INSCRICAO DE 16"), registro("00314159260000", "INSCRICAO DE 16", '2', "PE", "RECIFE"));
  EXPECT_EQ(registroDe("FOLHA DE PAGAMENTO"), registro("12784309000019", "FOLHA DE PAGAMENTO", '2', "", ""));
  // The two blank tax ids clean to one key: the first supplier is sent, the second not; so
  // is the CNPJ two suppliers share.
  EXPECT_EQ(linhas.count(registro("00000000000000", "SEM CNPJ A", '2', "PE", "RECIFE")) +
                linhas.count(registro("00000000000000", "SEM CNPJ B", '2', "PE", "RECIFE")),
            1);
  EXPECT_EQ(std::count_if(linhas.begin(), linhas.end(), [](const QByteArray& l) { return l.mid(6, 14) == "31415926000090"; }),
            1);
}

// A supplier the snapshot refuses to keep (another user's run filing it at the same moment,
// say) is logged under its tax id with the database's reason, the file is marked with
// errors, and the other suppliers are filed and sent.
TEST_F(SuppliersTest, ASupplierTheSnapshotRefusesIsLoggedAndTheOthersGoOn) {
  dm->Conexao.executeDirect(QStringLiteral(
      "CREATE TRIGGER TESTE_RECUSA FOR SAGRES_FORNECEDOR BEFORE INSERT AS BEGIN "
      "IF (NEW.CPFCNPJ = '99000001455') THEN NEW.UF = 'XYZ'; END"));
  escreve(QStringLiteral("01"));
  EXPECT_EQ(arquivo(), (linhasOrdenadas(kFolha + '\n' + kAraponga + '\n' + kAna + '\n')));
  EXPECT_EQ(D().STATUS_TXT_FORNECEDOR, QStringLiteral("0"));
  ASSERT_EQ(erros().size(), 1);
  log.first();
  EXPECT_EQ(log.fieldByName(u"SEQ").asInteger(), 32);
  EXPECT_EQ(log.fieldByName(u"TIPO").asString(), QStringLiteral("FORNECEDORES"));
  EXPECT_EQ(log.fieldByName(u"ID").asString(), QStringLiteral("99000001455"));
  EXPECT_TRUE(log.fieldByName(u"ERRO").asString().contains(QStringLiteral("truncation")))
      << log.fieldByName(u"ERRO").asString().toStdString();
  EXPECT_EQ(snapshot().size(), 3);
}

// A file that fails halfway (its disk full once the snapshot is refreshed) leaves the
// snapshot as it found it: nothing of the month filed, the month's earlier rows kept.
TEST_F(SuppliersTest, AFileThatFailsLeavesTheSnapshotAsItFoundIt) {
  escreve(QStringLiteral("01"));
  escreve(QStringLiteral("03"));
  const QStringList antes = snapshot();
  ASSERT_EQ(antes.size(), 6);
  sql(QStringLiteral("UPDATE DESFOR SET CODTIP = '01' WHERE CODIF = 13"));
  {
    std::optional<files::testing::WriteFailure> cheio;
    cheio.emplace(saida.path(), ENOSPC);
    EXPECT_THROW(escreve(QStringLiteral("03")), Error);
  }
  EXPECT_EQ(snapshot(), antes);
  // Written again, the month files the new supplier with its own.
  escreve(QStringLiteral("03"));
  EXPECT_EQ(snapshot().filter(QStringLiteral("03.2024|")).size(), 3);
}
