#include "annual_fixture.h"

#include "core/database/location_codes.h"
#include "platform/db/connection.h"
#include "platform/db/statement_observer.h"
#include "platform/value/errors.h"
#include "platform/workbook/cell_address.h"
#include "platform/workbook/office_conversion.h"
#include "reports/regional/annual/anexo_anuais.h"
#include "reports/regional/annual/anexo_anuais_ii.h"
#include "reports/regional/annual/anexo_anuais_iii.h"
#include "platform/files/paths.h"
#include "support/file_bytes.h"
#include "support/full_disk.h"
#include "support/session_end.h"
#include "support/workbook_cells.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace murav::reports::regional {
namespace {

using testing::AnnualTest;

// A workbook written by the run, read back from its package.
struct Lida {
  QByteArray bytes;
  int linhas = 0;
  murav::testing::StoredCell celula(int linha, int coluna) const {
    return murav::testing::storedCell(bytes, QStringLiteral("Plan1"), workbook::cellName({linha, coluna}));
  }
  QString valor(int linha, int coluna) const { return celula(linha, coluna).value; }
  // The row as "value|value|..." of the given columns.
  QString linha(int l, std::initializer_list<int> colunas) const {
    QStringList r;
    for (const int c : colunas) r << valor(l, c);
    return r.join(u'|');
  }
  QString formato(int linha, int coluna) const {
    return murav::testing::numberFormatOfStyle(bytes, celula(linha, coluna).style);
  }
};

class AnnualWorkbookTest : public AnnualTest {
 protected:
  Lida gera(PlanilhaAnual& p, const QString& inicio, const QString& fim) {
    const QString caminho = pasta.filePath(QStringLiteral("anuais.xlsx"));
    QFile::remove(caminho);
    const ResultadoAnual r = geraPlanilhaAnual(dm->Conexao, p, caminho, inicio, fim);
    EXPECT_EQ(r.invalido, CampoAnual::Nenhum);
    EXPECT_EQ(r.arquivo, caminho);
    return {murav::testing::readBytes(caminho), r.linhas};
  }
  Lida empenhos(int radio = TodosEmpenhos, const QString& categoria = kCategoriaIntocada) {
    TdmAnexo_ANUAIS m;
    m.preparaDadosPlanilha(categoria, radio);
    return gera(m, QStringLiteral("01/03/2024"), QStringLiteral("31/12/2024"));
  }
  // The date cell as its day number.
  static QString dia(int ano, int mes, int d) { return QString::number(QDate(1899, 12, 30).daysTo(QDate(ano, mes, d))); }

  QTemporaryDir pasta;
};

TEST_F(AnnualWorkbookTest, CommitmentEventsOneLinePerCommitmentSubNumberAndDate) {
  const Lida l = empenhos();
  ASSERT_EQ(l.linhas, 7);
  EXPECT_EQ(l.linha(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29}),
            "EMPENHO|SUB|TIPO|EMISSAO|LIQUIDACAO|PAGTO|CNPJ/CPF|NOME|ORGAO|UNIDADE|FONTE||EMPENHADO|LIQUIDADO|PAGO|"
            "LICITACAO|CONTRATO|CHEQUE|BANCO|AGENCIA|CONTA|CONTA_COMPLETO|HISTORICO");
  EXPECT_TRUE(l.celula(1, 1).style != 0) << "the header is bold";
  // By commitment number: 14's liquidation (issued before the period, liquidated in it),
  // 15's emission, its annulment (booked under 15), liquidation and payment, 20 and 22.
  QStringList chaves;
  for (int r = 2; r <= 8; ++r) chaves << l.linha(r, {1, 2, 19, 20, 21});
  EXPECT_EQ(chaves, (QStringList{"14|1|0|300|0", "15|0|1000.5|0|0", "15|0|-100|0|0", "15|1|0|600|0", "15|1|0|0|600",
                                 "20|0|50|0|0", "22|0|80|0|0"}));

  // The payment: only its date, the supplier's tax id punctuated, the budget codes under
  // the headers that name them, the bid between blanks, a blank contract, the first
  // allocation's cheque and account, the history as stored.
  const int pagamento = 6;
  EXPECT_FALSE(l.celula(pagamento, 4).present);
  EXPECT_FALSE(l.celula(pagamento, 5).present);
  EXPECT_EQ(l.valor(pagamento, 6), dia(2024, 3, 20));
  EXPECT_EQ(l.formato(pagamento, 6), "dd/mm/yyyy");
  EXPECT_EQ(l.linha(pagamento, {3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
            "GL|11.222.333/0001-81|PAPELARIA ÁGUA CLARA LTDA|02|010|04|122|0005|2001|30|01|100|001");
  EXPECT_EQ(l.celula(pagamento, 21).type, "") << "a number";
  EXPECT_EQ(l.formato(pagamento, 21), "#,##0.00");
  EXPECT_EQ(l.linha(pagamento, {22, 23, 24, 25, 26, 27, 28}), " 001/2024 ||000123|001|1234-5|0012345|12345-6");
  // The package writes a carriage return as "_x000D_", which the spreadsheet reads back.
  EXPECT_EQ(l.valor(pagamento, 29).replace(QStringLiteral("_x000D_"), QStringLiteral("\r")), "Material de\r\nexpediente");
  for (const int c : {1, 2, 7, 13}) EXPECT_NE(l.celula(pagamento, c).type, "") << "column " << c << " is text";
  // A commitment without a supplier shows its event and amounts, nothing of its own.
  EXPECT_EQ(l.linha(8, {1, 3, 8, 9, 19}), "22||||80");
  EXPECT_EQ(l.valor(7, 23), " CT-9 ");
}

TEST_F(AnnualWorkbookTest, TheKindAndTheCategoryChooseTheCommitments) {
  const struct {
    int radio;
    QString categoria;
    QStringList empenhos;
  } casos[] = {
      // Untouched, the category admits every code of the dotted shape ("3390" is not); a
      // commitment without a category never passes.
      {TodosEmpenhos, kCategoriaIntocada, {"14", "15", "20", "22"}},
      {Orcamentarios, kCategoriaIntocada, {"14", "15"}},
      {ExtraOrcamentarios, kCategoriaIntocada, {"22"}},
      {RestosAPagar, kCategoriaIntocada, {"20"}},
      // Only "3" and "3" typed: the codes that begin with 3.3.
      {TodosEmpenhos, QStringLiteral("3.3.  .  .  "), {"15", "20", "22"}},
      {Orcamentarios, QStringLiteral("4.4.90.52.00"), {"14"}},
      // A field emptied of its points too sets no condition at all.
      {TodosEmpenhos, QStringLiteral("            "), {"14", "15", "20", "21", "22", "23"}},
  };
  for (const auto& c : casos) {
    const Lida l = empenhos(c.radio, c.categoria);
    QStringList vistos;
    for (int r = 2; r < l.linhas + 2; ++r)
      if (!vistos.contains(l.valor(r, 1))) vistos << l.valor(r, 1);
    EXPECT_EQ(vistos, c.empenhos) << c.radio << " \"" << c.categoria.toStdString() << '"';
  }
  EXPECT_EQ(padraoCategoria(kCategoriaIntocada), "_._.__.__.__%");
  EXPECT_EQ(TrocaEspacoPorSublinhado(QStringLiteral(" a b ")), "_a_b_");
}

TEST(AnnualTaxIds, DigitsFirstThenTheFormatOfTheirCount) {
  const struct {
    const char* guardado;
    const char* escrito;
  } casos[] = {
      {"34712590823", "347.125.908-23"},
      {"11222333000181", "11.222.333/0001-81"},
      {"11.222.333/0001-81", "11.222.333/0001-81"},  // already punctuated: the same id
      {"347.125.908-23", "347.125.908-23"},
      {"123", ""},
      {"", ""},
      {"112223330001810", ""},
  };
  for (const auto& c : casos) EXPECT_EQ(formataInsmf(QString::fromUtf8(c.guardado)), QString::fromUtf8(c.escrito)) << c.guardado;
}

TEST_F(AnnualWorkbookTest, ThePathIsRememberedInTheYearsParameterFile) {
  EXPECT_EQ(caminhoAnuais(), "");
  gravaCaminhoAnuais(QStringLiteral("/home/contador/Planilhas/empenhos 2024.xlsx"));
  EXPECT_EQ(caminhoAnuais(), "/home/contador/Planilhas/empenhos 2024.xlsx");
  const QByteArray ini = murav::testing::readBytes(arquivoParametrosModulo());
  EXPECT_TRUE(ini.contains("[MURAV_2014]")) << ini.constData();
  EXPECT_TRUE(ini.contains("CAMINHO_ANUAIS=/home/contador/Planilhas/empenhos 2024.xlsx")) << ini.constData();
}

// A workbook whose statement must never be run.
class NuncaConsulta : public PlanilhaAnual {
 public:
  const QList<ColunaAnual>& colunas() const override { return colunas_; }
  QString sql() const override {
    ++consultas;
    return QStringLiteral("SELECT 1 AS X FROM RDB$DATABASE WHERE 1 = 0");
  }
  void localiza(const db::Query&) override {}
  void escreve(const db::Query&, LinhaAnual&) const override {}
  mutable int consultas = 0;
  QList<ColunaAnual> colunas_{{"X", 5, TipoCelula::Texto}};
};

TEST_F(AnnualWorkbookTest, APathAndAPeriodAreCheckedBeforeAnythingIsQueried) {
  const QString caminho = pasta.filePath(QStringLiteral("a.xlsx"));
  const struct {
    QString caminho, inicio, fim;
    CampoAnual campo;
    QString mensagem;
    MessageIcon icone;
  } casos[] = {
      {"", "01/01/2024", "31/12/2024", CampoAnual::Caminho, "Caminho do Arquivo não Informado ou Inválido.",
       MessageIcon::Warning},
      {"   ", "01/01/2024", "31/12/2024", CampoAnual::Caminho, "Caminho do Arquivo não Informado ou Inválido.",
       MessageIcon::Warning},
      {caminho, "00/00/0000", "31/12/2024", CampoAnual::DataInicial, "Data Inicial Inválida!", MessageIcon::Error},
      {caminho, "//", "31/12/2024", CampoAnual::DataInicial, "Data Inicial Inválida!", MessageIcon::Error},
      {caminho, "", "", CampoAnual::DataInicial, "Data Inicial Inválida!", MessageIcon::Error},
      {caminho, "01/01/2024", "31/02/2024", CampoAnual::DataFinal, "Data Final Inválida!", MessageIcon::Error},
      {caminho, "01/01/2024", "12/2024", CampoAnual::DataFinal, "Data Final Inválida!", MessageIcon::Error},
      // Not what the screen shows: refused by the character's position.
      {pasta.filePath("b") + QChar(u'\0') + "tail", "01/01/2024", "31/12/2024", CampoAnual::Caminho,
       files::pathProblem(pasta.filePath("b") + QChar(u'\0')), MessageIcon::Warning},
      {pasta.filePath("b") + QChar(char16_t(0xD800)) + ".xlsx", "01/01/2024", "31/12/2024", CampoAnual::Caminho,
       files::pathProblem(pasta.filePath("b") + QChar(char16_t(0xD800))), MessageIcon::Warning},
  };
  for (const auto& c : casos) {
    pessoa.clear();
    NuncaConsulta p;
    const ResultadoAnual r = geraPlanilhaAnual(dm->Conexao, p, c.caminho, c.inicio, c.fim);
    EXPECT_EQ(r.invalido, c.campo) << c.inicio.toStdString();
    EXPECT_EQ(p.consultas, 0);
    ASSERT_EQ(pessoa.shown().size(), 1);
    EXPECT_EQ(pessoa.shown().first().text, c.mensagem);
    EXPECT_EQ(pessoa.shown().first().icon, c.icone);
  }
  EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AnnualWorkbookTest, AnEmptyPeriodWritesTheHeaderAloneAndSaysWhere) {
  const struct {
    const char* digitado;
    const char* escrito;
  } casos[] = {{"vazia.xls", "vazia.xlsx"}, {"vazia", "vazia.xlsx"}, {"vazia.xlsx", "vazia.xlsx"}};
  for (const auto& c : casos) {
    pessoa.clear();
    Tdm_Anexo_anuais_II m;
    const ResultadoAnual r = geraPlanilhaAnual(dm->Conexao, m, pasta.filePath(QString::fromLatin1(c.digitado)),
                                               QStringLiteral("01/06/2024"), QStringLiteral("30/06/2024"));
    const QString escrito = pasta.filePath(QString::fromLatin1(c.escrito));
    EXPECT_EQ(r.arquivo, escrito);
    EXPECT_EQ(r.linhas, 0);
    ASSERT_TRUE(QFile::exists(escrito));
    const QByteArray bytes = murav::testing::readBytes(escrito);
    EXPECT_EQ(murav::testing::storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("O1")).value, "ENTIDADE");
    EXPECT_FALSE(murav::testing::storedCell(bytes, QStringLiteral("Plan1"), QStringLiteral("A2")).present);
    EXPECT_EQ(pessoa.texts(), QStringList{QStringLiteral("Arquivo Criado com Sucesso:\n\n") + escrito});
    EXPECT_EQ(pessoa.shown().first().icon, MessageIcon::Information);
  }
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"vazia.xlsx"});
}

TEST_F(AnnualWorkbookTest, AFolderThatCannotBeWrittenRaisesAndWritesNothing) {
  Tdm_Anexo_anuais_II m;
  const QString caminho = pasta.filePath(QStringLiteral("falta/receita.xlsx"));
  EXPECT_THROW(geraPlanilhaAnual(dm->Conexao, m, caminho, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024")),
               Error);
  EXPECT_TRUE(pessoa.texts().isEmpty()) << "no success is told";
  EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

// A full disk is told as every file the program writes tells it, not in the workbook
// library's English; the earlier workbook stays, and no success is told.
TEST_F(AnnualWorkbookTest, AFullDiskIsToldInPortugueseAndKeepsTheEarlierWorkbook) {
  murav::testing::FullDisk disco;
  if (!disco.ready()) GTEST_SKIP() << "a small file system cannot be mounted here";
  const QString caminho = disco.file(QStringLiteral("receita.xlsx"));
  disco.put(QStringLiteral("receita.xlsx"), "anterior");
  disco.fill();
  Tdm_Anexo_anuais_II m;
  try {
    geraPlanilhaAnual(dm->Conexao, m, caminho, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
    FAIL() << "a workbook was written on a full disk";
  } catch (const Error& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Não foi possível gravar o arquivo \"%1\": não há espaço livre no disco.").arg(caminho));
  }
  EXPECT_EQ(murav::testing::readBytes(caminho), "anterior");
  EXPECT_EQ(disco.files(), QStringList{QStringLiteral("receita.xlsx")});
  EXPECT_TRUE(pessoa.texts().isEmpty());
}

// The end of the session stops the run at its next row: the earlier workbook stays as it
// was, nothing is left beside it, and nobody is told.
TEST_F(AnnualWorkbookTest, TheSessionsEndStopsTheRunAndLeavesTheEarlierWorkbook) {
  const QString caminho = pasta.filePath(QStringLiteral("receita.xlsx"));
  murav::testing::writeBytes(caminho, "anterior");
  murav::testing::SessionEnd fim;
  struct TerminaAoGerar : AcompanhamentoAnual {
    explicit TerminaAoGerar(murav::testing::SessionEnd& f) : fim(f) {}
    void legenda(const QString& texto) override {
      if (texto == legendaGerando()) fim.now();
    }
    murav::testing::SessionEnd& fim;
  } acompanha(fim);
  Tdm_Anexo_anuais_II m;
  const ResultadoAnual r =
      geraPlanilhaAnual(dm->Conexao, m, caminho, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), &acompanha);
  EXPECT_TRUE(r.cancelada);
  EXPECT_TRUE(r.arquivo.isEmpty());
  EXPECT_EQ(murav::testing::readBytes(caminho), "anterior");
  EXPECT_EQ(QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("receita.xlsx")});
  EXPECT_TRUE(pessoa.texts().isEmpty());
}

TEST_F(AnnualWorkbookTest, RevenueEntriesOfThePeriodWithTheirDeductionsAndShares) {
  Tdm_Anexo_anuais_II m;
  const Lida l = gera(m, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
  EXPECT_EQ(l.linha(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}),
            "CODIGO_RECEITA|DATA_ARRECACAO|DATA_LANCADO|DATA_ANULADO|HISTORICO|VALOR_ARRECADO|VALOR_ANULADO|FUNDEB|"
            "SAUDE|VLR_LIQPG|BANCO|AGENCIA|CONTA_CORRENTE|FONTE_RECURSO|ENTIDADE");
  // The year before and the deduction ficha ("9510") are left out; both ends of the period
  // are in. By collection date.
  ASSERT_EQ(l.linhas, 4);
  const QStringList esperadas{
      // code, annulled on, collected, annulled, fund, health, net
      "1112.01.00||200|0|40|0|160",       // on the deduction list: 80 % net; its deduction entry
      "1721.01.02.00||1000|0|0|225|775",  // 15 % of the day's 1500 of the health code
      "1721.01.02.00||500|0|0|225|275",
      QStringLiteral("1112.01.00|%1|-50|50|0|0|-40").arg(dia(2024, 12, 31)),
  };
  for (int r = 0; r < esperadas.size(); ++r) EXPECT_EQ(l.linha(r + 2, {1, 4, 6, 7, 8, 9, 10}), esperadas[r]) << r;
  EXPECT_EQ(l.valor(2, 3), dia(2024, 1, 1));
  EXPECT_EQ(l.valor(3, 5), "Cotasaúde") << "line breaks removed";
  EXPECT_EQ(l.linha(3, {11, 12, 13, 14, 15}), "001|1234-5|0012345|1_100_0001|1");
  EXPECT_EQ(l.formato(3, 15), "0");
  EXPECT_EQ(l.formato(3, 9), "#,##0.00");
}

// The fund's deduction belongs to the entry booked on the same ficha, day and account, the
// account compared as the database compares it: trailing blanks do not count and an empty
// account is an account; an entry without one has no deduction.
TEST_F(AnnualWorkbookTest, TheFundsDeductionMatchesTheAccountAsTheDatabaseComparesIt) {
  const struct {
    const char* entrada;  // the entry's account (nullptr: none)
    const char* deducao;  // the deduction's
    const char* esperado; // code, fund, net
  } casos[] = {
      {"0012345 ", "0012345", "1112.01.00|40|160"},
      {"0012345", "0012345  ", "1112.01.00|40|160"},
      {"", "", "1112.01.00|40|160"},
      {nullptr, nullptr, "1112.01.00|0|160"},
      {"0012345", "0054321", "1112.01.00|0|160"},
  };
  for (const auto& c : casos) {
    const auto conta = [](const char* t) { return t ? Value(QString::fromLatin1(t)) : Value(); };
    dm->Conexao.execute(QStringLiteral("UPDATE RECEIT SET CONTA = :C WHERE NLANC = 1002"),
                        {{QStringLiteral("C"), conta(c.entrada), FieldType::String}});
    dm->Conexao.execute(QStringLiteral("UPDATE RECEIT SET CONTA = :C WHERE NLANC = 1004"),
                        {{QStringLiteral("C"), conta(c.deducao), FieldType::String}});
    Tdm_Anexo_anuais_II m;
    const Lida l = gera(m, QStringLiteral("01/01/2024"), QStringLiteral("31/01/2024"));
    ASSERT_EQ(l.linhas, 1);
    EXPECT_EQ(l.linha(2, {1, 8, 10}), QString::fromLatin1(c.esperado)) << (c.entrada ? c.entrada : "null") << " / "
                                                   << (c.deducao ? c.deducao : "null");
  }
}

TEST_F(AnnualWorkbookTest, ExpenseEventsWithTheirRetentionsByTheFichasFlags) {
  Tdm_Anexo_anuais_III m;
  const auto gera3 = [&] { return gera(m, QStringLiteral("01/03/2024"), QStringLiteral("31/12/2024")); };
  const Lida l = gera3();
  EXPECT_EQ(l.linha(1, {1, 7, 9, 10, 19, 20, 21, 22, 23, 24, 25}),
            "EMPENHO|TIPO_EMPENHO|CNPJ/CPF|FORNECEDOR_ENDERECO|IRRF|ISSQN|INSS|RPPS|OUTROS|VALOR_LIQ_PAGO|ENTIDADE");
  // Commitment 14, issued before the period, is left out with all its events.
  QStringList chaves;
  for (int r = 2; r < l.linhas + 2; ++r) chaves << l.linha(r, {1, 2, 7});
  EXPECT_EQ(chaves, (QStringList{"15|0|G", "15|1|S", "15|1|S", "16|0|O", "20|0|O", "21|0|O", "22|0|O", "23|0|O"}));

  const int pagamento = 4;
  EXPECT_EQ(l.valor(pagamento, 5), dia(2024, 3, 20));
  EXPECT_FALSE(l.celula(pagamento, 3).present);
  EXPECT_EQ(l.linha(pagamento, {8, 9, 10, 11, 12, 13, 14}),
            "PAPELARIA ÁGUA CLARA LTDA|11222333000181|RUA DAS FLORES, 120, CENTRO, , 58000-000, CIDADE EXEMPLO, PB|"
            "Pagamento da nota 55|0201|04.122.0005.2001|3.3.90.30.00");
  // Amounts: emission 0, liquidated as the event carries, paid 600; income tax 10, social
  // security 30, 5 of a ficha without flags; net of the discounts taken.
  EXPECT_EQ(l.linha(pagamento, {15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}), "0|0|600|0|10|0|30|0|5|560|1");
  EXPECT_EQ(l.linha(3, {4, 11}), dia(2024, 3, 15) + "|Liquidação da nota 55");
  EXPECT_EQ(l.linha(3, {15, 16, 17, 19, 21, 23, 24}), "0|600|0|10|30|5|0") << "every event of the sub-number";
  EXPECT_EQ(l.linha(5, {6, 18, 11}), dia(2024, 3, 10) + "|-100|Material deexpediente");

  // The income-tax flag on the ficha without flags moves its discount out of "OUTROS".
  FichasRetencao fichas(dm->Conexao);
  fichas.abre();
  ASSERT_EQ(fichas.fichas().at(2).ficha, 52);
  ASSERT_TRUE(fichas.alterna(2, FlagRetencao::IRRF));
  EXPECT_EQ(gera3().linha(pagamento, {19, 23}), "15|0");
}

// What each row takes of its commitment: the history of its first liquidation by number
// (a commitment liquidated whole counts as number 0) and of the order of its first
// sub-number and order, the discounts of its own sub-number, the cheque and account of the
// first allocation by id and account. A liquidation and a payment of one sub-number on one
// day come in that order. A commitment dated after the period (its events booked before
// it) still shows its discounts and histories, but no supplier data in the commitments
// workbook.
TEST_F(AnnualWorkbookTest, EachEventTakesTheFirstFactsOfItsCommitmentWhateverItsDate) {
  for (const char* s : {
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, DTLIQ, VADEM, TPEM, CATEC, PRODU) VALUES (200, 30, 10, "
           "7, '2024-07-10', '2024-07-11', 500, 'GL', '3.3.90.30.00', 'Empenho 30')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, PRODU) VALUES (201, 31, 10, 7, "
           "'2024-09-01', 100, 'GL', '3.3.90.30.00', 'Empenho 31')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (200, 2, '2024-07-12', 50, 'Liquidação 2')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG, PRODU) VALUES (200, 1, '2024-07-12', 200, 200, "
           "'2024-07-12', 'Liquidação 1')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (201, 1, '2024-07-20', 100, 100, "
           "'2024-07-20')",
           "INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, PRODU) VALUES (88, 1, '2024-07-12', 'Ordem 88')",
           "INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, PRODU) VALUES (89, 1, '2024-07-12', 'Ordem 89')",
           "INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, PRODU) VALUES (90, 1, '2024-07-12', 'Ordem 90')",
           "INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, PRODU) VALUES (92, 1, '2024-07-20', 'Ordem 92')",
           "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (200, 2, 88)",
           "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (200, 1, 90)",
           "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (200, 1, 89)",
           "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (201, 1, 92)",
           "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (200, 1, 50, 'S', 7)",
           "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (200, 2, 52, 'S', 3)",
           "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (201, 1, 51, 'S', 4)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (5, 200, 1, '0099999', "
           "'000555', '2024-07-12', 150)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (5, 200, 1, '0012345', "
           "'000554', '2024-07-12', 50)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (6, 201, 1, '0012345', "
           "'000556', '2024-07-20', 100)",
       })
    dm->Conexao.execute(QString::fromUtf8(s));

  Tdm_Anexo_anuais_III despesas;
  const Lida l = gera(despesas, QStringLiteral("01/07/2024"), QStringLiteral("31/07/2024"));
  QStringList linhas;
  // Commitment, sub-number, liquidation and payment dates, history, income tax, social
  // security, others, net paid.
  for (int r = 2; r < l.linhas + 2; ++r) linhas << l.linha(r, {1, 2, 4, 5, 11, 19, 21, 23, 24});
  const QString d12 = dia(2024, 7, 12), d20 = dia(2024, 7, 20);
  EXPECT_EQ(linhas, (QStringList{
                        "30|0|||Empenho 30|0|0|0|0",
                        "30|1|" + d12 + "||Empenho 30|7|0|0|0",
                        "30|1||" + d12 + "|Ordem 89|7|0|0|193",
                        "30|2|" + d12 + "||Empenho 30|0|0|3|0",
                        "31|1|" + d20 + "||Empenho 31|0|4|0|0",
                        "31|1||" + d20 + "|Ordem 92|0|4|0|96",
                    }));

  TdmAnexo_ANUAIS empenhos;
  empenhos.preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
  const Lida e = gera(empenhos, QStringLiteral("01/07/2024"), QStringLiteral("31/07/2024"));
  linhas.clear();
  // Commitment, sub-number, cheque, bank, account.
  for (int r = 2; r < e.linhas + 2; ++r) linhas << e.linha(r, {1, 2, 24, 25, 27});
  EXPECT_EQ(linhas, (QStringList{"30|0|000554|001|0012345", "30|1|000554|001|0012345", "30|2|000554|001|0012345",
                                 "31|1|||"}));
}

// The commitments workbook shows each event of the period with the first allocation of
// its commitment, whatever the commitment's own date: a commitment of the year before paid
// on the period's first day, one annulled on its last day (the annulment is booked under
// the commitment it annuls), one liquidated on its last day. Events on the days around the
// period show no row. A commitment whose supplier code names no supplier shows nothing of
// its own.
TEST_F(AnnualWorkbookTest, EachEventOfThePeriodShowsTheFirstAllocationOfItsCommitment) {
  for (const char* s : {
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (300, 40, 10, 7, "
           "'2023-11-10', 400, 'OR', '3.3.90.30.00')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (300, 1, '2024-06-30', 400, 400, "
           "'2024-07-01')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (301, 41, 10, 7, "
           "'2024-02-01', 300, 'OR', '3.3.90.30.00')",
           "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (302, 301, 42, 10, "
           "7, '2024-07-31', -50, 'OR', '3.3.90.30.00')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (303, 43, 10, 7, "
           "'2024-07-15', 200, 'OR', '3.3.90.30.00')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (303, 1, '2024-07-31', 200, 200, "
           "'2024-08-01')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (304, 44, 10, 7, "
           "'2024-06-30', 100, 'OR', '3.3.90.30.00')",
           "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (304, 1, '2024-08-01', 100, 100, "
           "'2024-08-01')",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (9, 300, 1, '0099999', "
           "'000701', '2024-07-01', 400)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (7, 301, 0, '0012345', "
           "'000202', '2024-03-01', 250)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (8, 303, 1, '0099999', "
           "'000801', '2024-08-01', 200)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (10, 304, 1, '0012345', "
           "'000802', '2024-08-01', 100)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, PRODU) VALUES (305, 45, 10, 99, "
           "'2024-07-20', 60, 'OR', '3.3.90.30.00', 'Sem fornecedor')",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, CONTA, CHEQN, DTLAN, VALOR) VALUES (11, 305, 0, '0012345', "
           "'000803', '2024-07-21', 60)",
       })
    dm->Conexao.execute(QString::fromUtf8(s));

  TdmAnexo_ANUAIS m;
  m.preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
  const Lida l = gera(m, QStringLiteral("01/07/2024"), QStringLiteral("31/07/2024"));
  QStringList linhas;
  // Commitment, sub-number, kind, name, function, amounts, cheque, bank, account, history.
  for (int r = 2; r < l.linhas + 2; ++r) linhas << l.linha(r, {1, 2, 3, 8, 11, 19, 20, 21, 24, 25, 27, 29});
  EXPECT_EQ(linhas, (QStringList{"40|1|OR|PAPELARIA ÁGUA CLARA LTDA|04|0|0|400|000701|104|0099999|",
                                 "41|0|OR|PAPELARIA ÁGUA CLARA LTDA|04|-50|0|0|000202|001|0012345|",
                                 "43|0|OR|PAPELARIA ÁGUA CLARA LTDA|04|200|0|0|000801|104|0099999|",
                                 "43|1|OR|PAPELARIA ÁGUA CLARA LTDA|04|0|200|0|000801|104|0099999|",
                                 "45|0||||60|0|0||||"}));
}

// A history longer than the cell's 255 characters shows its first 255, accents counted as
// one character each: the commitment's own, in both workbooks, and a liquidation's own. A
// liquidation's own history that is the commitment's but for a trailing blank shows the
// blank.
TEST_F(AnnualWorkbookTest, AHistoryShowsItsFirst255Characters) {
  const QString empenho = QStringLiteral("Aquisição ") + QString(300, u'Ç');
  const QString liquidacao = QString(254, u'x') + QStringLiteral("ÉÉ fim");
  dm->Conexao.execute(QStringLiteral("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, PRODU) "
                                     "VALUES (310, 50, 10, 7, '2024-07-10', 100, 'OR', '3.3.90.30.00', :H)"),
                      {{QStringLiteral("H"), Value(empenho), FieldType::Memo}});
  dm->Conexao.execute(QStringLiteral("INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) "
                                     "VALUES (310, 1, '2024-07-11', 100, :H)"),
                      {{QStringLiteral("H"), Value(liquidacao), FieldType::Memo}});
  dm->Conexao.execute(QStringLiteral(
      "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC, PRODU) VALUES (311, 51, 10, 7, "
      "'2024-07-10', 100, 'OR', '3.3.90.30.00', 'Serviço')"));
  dm->Conexao.execute(QStringLiteral(
      "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, PRODU) VALUES (311, 1, '2024-07-11', 100, 'Serviço ')"));
  const QString periodo[] = {QStringLiteral("01/07/2024"), QStringLiteral("31/07/2024")};

  TdmAnexo_ANUAIS m;
  m.preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
  const Lida l = gera(m, periodo[0], periodo[1]);
  ASSERT_EQ(l.linhas, 4);
  EXPECT_EQ(l.valor(2, 29), empenho.left(255));

  Tdm_Anexo_anuais_III despesas;
  const Lida d = gera(despesas, periodo[0], periodo[1]);
  ASSERT_EQ(d.linhas, 4);
  EXPECT_EQ(d.valor(2, 11), empenho.left(255));
  EXPECT_EQ(d.valor(3, 11), liquidacao.left(255));
  EXPECT_EQ(d.linha(4, {1, 11}), "51|Serviço");
  EXPECT_EQ(d.linha(5, {1, 11}), "51|Serviço ");
}

// Counts the statements that change rows.
class Atualizacoes : public db::StatementObserver {
 public:
  Atualizacoes() : anterior_(db::setStatementObserver(this)) {}
  ~Atualizacoes() override { db::setStatementObserver(anterior_); }
  void started(const db::Connection&, const QString& sql) override {
    if (sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive)) ++updates;
  }
  void ended(const db::Connection&, const QString&, qint64) override {}
  int updates = 0;

 private:
  db::StatementObserver* anterior_;
};

TEST_F(AnnualWorkbookTest, EachClickOnAFlagIsOneSaveOfThatFicha) {
  FichasRetencao fichas(dm->Conexao);
  fichas.abre();
  // Fichas that received discounts, extra-budget or of the tax codes; not 53, which received none.
  QStringList listadas;
  for (const FichaRetencao& f : fichas.fichas()) listadas << QString::number(f.ficha) + u' ' + f.nomre;
  EXPECT_EQ(listadas, (QStringList{"50 IMPOSTO DE RENDA RETIDO NA FONTE", "51 INSS RETIDO", "52 CONSIGNAÇÕES DIVERSAS"}));

  const auto flagsNoBanco = [](int ficha) {
    const DataPacket p = dm->Conexao.select(
        QStringLiteral("SELECT INSS, PREV, IRRF, ISSQN FROM RECDIS WHERE FICHA = %1").arg(ficha));
    QString r;
    for (const Value& v : p.rows.first()) r += v.isNull() ? QStringLiteral("-") : v.asString();
    return r;
  };
  const struct {
    int linha;
    FlagRetencao flag;
    int ficha;
    const char* depois;  // INSS, PREV, IRRF, ISSQN in the database
  } cliques[] = {
      {1, FlagRetencao::PREV, 51, "NSNN"},   // social security set: the pension flag takes its place
      {1, FlagRetencao::PREV, 51, "NNNN"},   // a set flag clicked: all clear
      {2, FlagRetencao::ISSQN, 52, "NNNS"},  // never set: "S" there, "N" in the three others
      {0, FlagRetencao::IRRF, 50, "NNNN"},
  };
  for (const auto& c : cliques) {
    Atualizacoes contagem;
    ASSERT_TRUE(fichas.alterna(c.linha, c.flag));
    EXPECT_EQ(contagem.updates, 1);
    EXPECT_EQ(flagsNoBanco(c.ficha), QString::fromLatin1(c.depois));
  }
  FichasRetencao relidas(dm->Conexao);
  relidas.abre();
  EXPECT_TRUE(relidas.fichas().at(2).marcada(FlagRetencao::ISSQN));
}

TEST_F(AnnualWorkbookTest, ARefusedSaveIsToldAndTheRowKeepsWhatTheDatabaseHolds) {
  FichasRetencao fichas(dm->Conexao);
  fichas.abre();
  {
    // The owner of the books refuses every change of a revenue ficha.
    db::ConnectionParams dono;
    dono.database = inst.accountingDatabase();
    dono.user = QStringLiteral("SYSDBA");
    dono.password = QStringLiteral("wenk");
    db::Connection c(dono);
    c.execute(QStringLiteral("CREATE EXCEPTION FLAG_RECUSADA 'flag recusada'"));
    c.execute(QStringLiteral("CREATE TRIGGER RECUSA_FLAG FOR RECDIS BEFORE UPDATE AS BEGIN EXCEPTION FLAG_RECUSADA; END"));
  }
  EXPECT_FALSE(fichas.alterna(1, FlagRetencao::IRRF));
  EXPECT_TRUE(fichas.fichas().at(1).marcada(FlagRetencao::INSS));
  ASSERT_EQ(pessoa.texts().size(), 1);
  EXPECT_TRUE(pessoa.texts().first().startsWith("Atenção: O seguinte erro ocorreu: \n\n")) << pessoa.texts().first().toStdString();
  EXPECT_TRUE(pessoa.texts().first().endsWith("\n\nOperação Cancelada !!!"));
}

TEST_F(AnnualWorkbookTest, AFlagOfAFichaRemovedMeanwhileIsToldAndNotShownSaved) {
  FichasRetencao fichas(dm->Conexao);
  fichas.abre();
  const bool antes = fichas.fichas().at(1).marcada(FlagRetencao::IRRF);
  const Value ficha(qint64(fichas.fichas().at(1).ficha));
  for (const char* tabela : {"DESCSUB", "RECEIT", "RECDIS"})
    dm->Conexao.execute(QStringLiteral("DELETE FROM %1 WHERE FICHA = :F").arg(QLatin1String(tabela)),
                        {{QStringLiteral("F"), ficha}});
  EXPECT_FALSE(fichas.alterna(1, FlagRetencao::IRRF));
  EXPECT_EQ(fichas.fichas().at(1).marcada(FlagRetencao::IRRF), antes);
  ASSERT_EQ(pessoa.texts().size(), 1);
  EXPECT_TRUE(pessoa.texts().first().contains(QStringLiteral("não foi encontrada"))) << pessoa.texts().first().toStdString();
  EXPECT_TRUE(pessoa.texts().first().endsWith("\n\nOperação Cancelada !!!"));
}

// What LibreOffice reads of each workbook: the header, dates as dates, codes as written.
class AnnualWorkbookInOffice : public AnnualWorkbookTest {
 protected:
  void SetUp() override {
    if (workbook::officeProgram().isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    AnnualWorkbookTest::SetUp();
  }
  murav::testing::SheetTexts abre(PlanilhaAnual& p, const QString& inicio, const QString& fim) {
    const QString caminho = pasta.filePath(QStringLiteral("office.xlsx"));
    QFile::remove(caminho);
    geraPlanilhaAnual(dm->Conexao, p, caminho, inicio, fim);
    return murav::testing::officeSheets(caminho);
  }
  static QString texto(const murav::testing::SheetTexts& s, const char* celula) {
    return murav::testing::officeText(s, QStringLiteral("Plan1"), QString::fromLatin1(celula));
  }
};

TEST_F(AnnualWorkbookInOffice, EachWorkbookOpensWithItsHeaderAndCells) {
  TdmAnexo_ANUAIS anuais;
  anuais.preparaDadosPlanilha(kCategoriaIntocada, TodosEmpenhos);
  const auto um = abre(anuais, QStringLiteral("01/03/2024"), QStringLiteral("31/12/2024"));
  EXPECT_EQ(texto(um, "A1"), "EMPENHO");
  EXPECT_EQ(texto(um, "AC1"), "HISTORICO");
  EXPECT_EQ(texto(um, "F6"), "20/03/2024");
  EXPECT_EQ(texto(um, "G6"), "11.222.333/0001-81");
  EXPECT_EQ(texto(um, "M6"), "0005") << "a code keeps its zeros";

  Tdm_Anexo_anuais_II receita;
  const auto dois = abre(receita, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
  EXPECT_EQ(texto(dois, "A1"), "CODIGO_RECEITA");
  EXPECT_EQ(texto(dois, "D5"), "31/12/2024");
  EXPECT_EQ(texto(dois, "O3"), "1");
  EXPECT_EQ(texto(dois, "N3"), "1_100_0001");

  Tdm_Anexo_anuais_III despesa;
  const auto tres = abre(despesa, QStringLiteral("01/03/2024"), QStringLiteral("31/12/2024"));
  EXPECT_EQ(texto(tres, "Y1"), "ENTIDADE");
  EXPECT_EQ(texto(tres, "E4"), "20/03/2024");
  EXPECT_EQ(texto(tres, "L4"), "0201");
  EXPECT_EQ(texto(tres, "Q4").remove(u',').remove(u'.'), "60000") << "an amount with two decimals";
}

}  // namespace
}  // namespace murav::reports::regional
