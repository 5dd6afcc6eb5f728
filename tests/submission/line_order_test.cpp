#include "submission/appropriation_files.h"
#include "submission/budget_files.h"
#include "submission/budget_update_files.h"
#include "submission/people_files.h"
#include "submission_fixture.h"

using namespace murav;
using namespace murav::submission;
using murav::submission::testing::registros;
using murav::submission::testing::SubmissionTest;

namespace {

class LineOrderTest : public SubmissionTest {};

}  // namespace

// A file whose records are the rows of one register lists them by the register's key, not in
// the order the rows happen to be stored (here the reverse of their keys, as rows kept since
// an earlier year, or restored from a copy, may be). The budget file, which sends only its
// query's first row, sends the multi-year plan of the lowest key.
TEST_F(LineOrderTest, ARegisterFileListsItsRowsByTheirKey) {
  struct Caso {
    const char* nome;
    const DescricaoArquivo& arquivo;
    QStringList linhas;  // inserted in this order
    int pos;             // the field that tells the records apart
    int largura;
    QStringList esperados;
  };
  const Caso casos[] = {
      {"decrees",
       arquivoNormaAtualizacao(),
       {QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (20, '120', '05.03.2024')"),
        QStringLiteral("INSERT INTO CADDECRETO (DECRETO, LEI, DTLAN) VALUES (10, '120', '06.03.2024')")},
       11,
       9,
       {"000102024", "000202024"}},
      {"political agents",
       arquivoAgentePolitico(),
       {QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (7, '99000000483', 'ANA', "
                       "'05.03.2024')"),
        QStringLiteral("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (3, '99052718482', 'RUI', "
                       "'05.03.2024')")},
       7,
       11,
       {"99052718482", "99000000483"}},
      {"responsible accountants",
       arquivoTecnicoResponsavel(),
       {QStringLiteral("INSERT INTO VELTO_RESPOSANVEL (CODIGO, CPF, NOME) VALUES (9, '99000000483', 'ANA')"),
        QStringLiteral("INSERT INTO VELTO_RESPOSANVEL (CODIGO, CPF, NOME) VALUES (4, '99052718482', 'RUI')")},
       7,
       11,
       {"99052718482", "99000000483"}},
      {"bank accounts",
       arquivoCadastroContas(),
       {QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA, BALCO_TCE, DT_INSERIR) VALUES ('2000', '001', 1, "
                       "'111110200', '01.03.2024')"),
        QStringLiteral("INSERT INTO DESCON (CONTA, BANCO, EMPRESA, BALCO_TCE, DT_INSERIR) VALUES ('1000', '001', 1, "
                       "'111110200', '01.03.2024')")},
       7,
       12,
       {"000000001000", "000000002000"}},
      {"budget",
       arquivoOrcamento(),
       {QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (2, 'PPA', 'NV', '222', "
                       "'10.12.2021')"),
        QStringLiteral("INSERT INTO PPA_CADASTRO (ID, MODULO, TIPO_LANC, LEI, DTAPROV) VALUES (1, 'PPA', 'NV', '111', "
                       "'10.12.2021')")},
       53,
       9,
       {"001112024"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    for (const QString& linha : c.linhas) sql(linha);
    D().escreveArquivo(c.arquivo, &log);
    QByteArray conteudo = bytes(c.arquivo.nome);
    // The budget file is one record without a line end.
    if (!c.arquivo.quebraDeLinha) conteudo += "\r\n";
    QStringList campos;
    for (const QByteArray& r : registros(conteudo)) campos << QString::fromLatin1(r.mid(c.pos - 1, c.largura));
    EXPECT_EQ(campos, c.esperados);
  }
}
