/*
 * Tests the unpaid commitments annexes TdmAnexo_TC5A to TC5D and TdmAnexo_TC6, each printed for a
 * month. The fixture seeds three entities, three functions with their subfunctions, resource
 * groups and sources, two creditors, seven fichas and a set of commitments. Each test prints an
 * annex through imprimeMes or imprime and compares the lines of its pages. The base fixture's sql,
 * imprime, linhas, linhaCom, paginas and modelo run statements, print and give back the page text.
 */
#include "reports/annexes/unpaid_commitments.h"
#include "reports_fixture.h"

#include <functional>

namespace murav::reports {
namespace {

using testing::ReportsTest;

// Unpaid commitments at 31/03/2024 of health (function 10), education (12) and
// administration (04), of the city hall (1), its health fund (4, kind 4) and its pension
// regime (8, kind 8), with own and linked resources; one of an earlier year.
class UnpaidCommitmentsTest : public ReportsTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first, before any statement is run.
    ReportsTest::SetUp();
    for (const char* s : {
             "UPDATE TABEMPRESA SET NOME = 'PREFEITURA DE TESTE', TIPO = 1 WHERE EMPRESA = 1",
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (4, 'FUNDO DE SAUDE DE TESTE', 4)",
             "INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (8, 'INSTITUTO DE PREVIDENCIA DE TESTE', 8)",
             "UPDATE OR INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('10', 'SAÚDE')",
             "UPDATE OR INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('12', 'EDUCAÇÃO')",
             "UPDATE OR INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('04', 'ADMINISTRAÇÃO')",
             "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('301', 'ATENÇÃO BÁSICA')",
             "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('361', 'ENSINO FUNDAMENTAL')",
             "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('122', 'ADMINISTRAÇÃO GERAL')",
             "UPDATE OR INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'PROPRIOS')",
             "UPDATE OR INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('002', 'SAUDE')",
             "UPDATE OR INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('003', 'EDUCACAO')",
             "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO) VALUES ('001', '001', 'PROPRIO', 'R')",
             "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO) VALUES ('002', '001', 'SUS', 'U')",
             "UPDATE OR INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME, TIPO) VALUES ('003', '001', 'FUNDEB', 'U')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('1500', 'RECURSOS LIVRES')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('1600', 'TRANSFERENCIAS SUS')",
             "UPDATE OR INSERT INTO FONRO (FONRO, DESCRICAO) VALUES ('1540', 'TRANSFERENCIAS FUNDEB')",
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (1, 'FORNECEDOR ALFA')",
             "INSERT INTO DESFOR (CODIF, NOME) VALUES (2, 'FORNECEDOR BETA')",
         })
      sql(QString::fromUtf8(s));
    // A null field is written as SQL NULL; ficha 7 leaves its classification and resource null
    // because its commitments carry their own.
    struct Ficha {
      int ficha, empresa;
      const char *cfpro, *tipo, *vingrupo, *fonro, *extra, *balco;
    };
    const Ficha fichas[] = {
        {1, 1, "10.301.0001.2001.0000", "FM", "001", "1500", "N", "331901"},
        {2, 4, "10.301.0001.2002.0000", "FO", "002", "1600", "N", "331901"},  // linked health: never Fundeb
        {3, 1, "12.361.0002.2003.0000", "FO", "003", "1540", "N", "331901"},
        {4, 1, "12.361.0002.2004.0000", "FO", "001", "1500", "N", "331901"},  // 'FO' with own resource
        {5, 1, "04.122.0003.2005.0000", "FM", "002", "1600", "N", "331901"},
        {6, 8, "04.122.0003.2006.0000", "PR", "001", "1500", "N", "331901"},
        {7, 1, nullptr, "FM", nullptr, nullptr, "S", "321101"},  // earlier years' commitments
    };
    // Every ficha gets VINCODIGO '001' and a DOTAC of 0; only the listed fields vary.
    for (const Ficha& f : fichas) {
      const auto t = [](const char* v) { return v ? QStringLiteral("'%1'").arg(QString::fromUtf8(v)) : QStringLiteral("NULL"); };
      sql(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, CFPRO, TIPO, VINGRUPO, VINCODIGO, FONRO, EXTRA, BALCO, DOTAC) "
                         "VALUES (%1, %2, %3, %4, %5, '001', %6, %7, %8, 0)")
              .arg(f.ficha).arg(f.empresa).arg(t(f.cfpro), t(f.tipo), t(f.vingrupo), t(f.fonro), t(f.extra), t(f.balco)));
    }
    // For March: processed 780 = 600 (PKEMP 1, 1000 less 400 paid) + 100 (PKEMP 3) + 80 (PKEMP 6);
    // not processed 1080 = 500 + 200 (300 less 100) + 200 + 150 + 30 (PKEMP 10, 50 less 20).
    for (const char* s : {
             // 1000 liquidated, 400 paid: 600 processed.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM, DTLIQ, VAPAG, DTPAG) VALUES "
             "(1, 1, 1, 1, '2024-02-05', 1000, 0, '2024-02-10', 400, '2024-02-20')",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (2, 2, 2, 2, '2024-03-01', 500)",
             // 100 of 300 liquidated.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (3, 3, 3, 1, '2024-03-02', 300, 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (3, 1, '2024-03-03', 100)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (4, 4, 4, 2, '2024-03-04', 200)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (5, 5, 5, 1, '2024-03-05', 150)",
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ) VALUES (6, 6, 6, 2, '2024-03-06', 80, "
             "'2024-03-07')",
             // Its liquidated part is paid: no processed amount, so no liquidation date.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, SUBEM) VALUES (10, 10, 4, 1, '2024-03-01', 50, 1)",
             "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG) VALUES (10, 1, '2024-03-02', 20, 20, '2024-03-03')",
             // After the month.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (8, 8, 1, 1, '2024-04-10', 777)",
             // An earlier year's commitment, liquidated, with its classification and resource.
             "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ, CFPRO_ANT, VINGRUPO, VINCODIGO, FONRO) "
             "VALUES (11, 11, 7, 2, '2024-01-02', 400, '2024-01-15', '10.301.0001.2001.0000', '001', '001', '1500')",
         })
      sql(QString::fromUtf8(s));
  }
  template <class Anexo>
  QStringList imprimeMes(int mes) {
    // FormTag is the month number and mes its name; the annex is printed and its lines returned.
    Anexo m;
    m.FormTag = mes;
    m.mes = text::nomeDoMes(mes);
    imprime(m);
    return linhas();
  }
  // The lines of a page from the one that holds `texto`, `n` of them.
  QStringList aPartirDe(int pagina, const QString& texto, int n) const {
    // value() gives an empty page when the index is past the last, so the search then finds
    // nothing.
    const QStringList l = report::test::lines(paginas.value(pagina));
    for (qsizetype i = 0; i < l.size(); ++i) {
      // mid clamps at the page's end, so fewer than n lines come back near the bottom.
      if (l[i].contains(texto)) return l.mid(i, n);
    }
    // No line holds the text: empty list.
    return {};
  }
};

TEST_F(UnpaidCommitmentsTest, TheYearsAnnexListsHealthEducationAndTheRestByEntityAndResource) {
  const QStringList l = imprimeMes<TdmAnexo_TC5A>(3);
  // One page per function: health, education and administration.
  ASSERT_EQ(paginas.size(), 3) << l.join('\n').toStdString();  // one function a page
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO V-A")).isEmpty());
  // Health: the fund (kind 4) before the city hall; its linked resource is not Fundeb.
  EXPECT_EQ(aPartirDe(0, QStringLiteral("10 - SAÚDE"), 9),
            (QStringList{"10 - SAÚDE", "FUNDO DE SAUDE DE TESTE",
                         "FUNDO DE SAUDE DE TESTE - Recursos vinculados (SUS, Convênios, etc.)",
                         "TRANSFERENCIAS SUS 2 01/03/2024 10.301.0001.2002.0000 FORNECEDOR BETA 500,00",
                         "Subtotal do FUNDO DE SAUDE DE TESTE - Recursos vinculados (SUS, Convênios, etc.) 0,00 500,00",
                         "PREFEITURA DE TESTE", "PREFEITURA DE TESTE - Recursos próprios",
                         "RECURSOS LIVRES 1 05/02/2024 10/02/2024 10.301.0001.2001.0000 FORNECEDOR ALFA 600,00",
                         "Subtotal do PREFEITURA DE TESTE - Recursos próprios 600,00 0,00"}))
      << l.join('\n').toStdString();
  // Health totals: 600 processed (PKEMP 1) and 500 not processed (PKEMP 2).
  EXPECT_EQ(aPartirDe(0, QStringLiteral("Subtotal da Função"), 1),
            QStringList{"Subtotal da Função 10 - SAÚDE 600,00 500,00"});
  // Education: an own resource on an 'FO' ficha is own; the paid liquidation prints no date.
  EXPECT_EQ(aPartirDe(1, QStringLiteral("Recursos Próprios"), 8),
            (QStringList{"Recursos Próprios", "RECURSOS LIVRES 10 01/03/2024 12.361.0002.2004.0000 FORNECEDOR ALFA 30,00",
                         "RECURSOS LIVRES 4 04/03/2024 12.361.0002.2004.0000 FORNECEDOR BETA 200,00",
                         "Subtotal do Recursos Próprios 0,00 230,00", "Fundeb 40%",
                         "TRANSFERENCIAS FUNDEB 3 02/03/2024 03/03/2024 12.361.0002.2003.0000 FORNECEDOR ALFA 100,00 200,00",
                         "Subtotal do Fundeb 40% 100,00 200,00", "Subtotal da Função 12 - EDUCAÇÃO 100,00 430,00"}))
      << l.join('\n').toStdString();
  EXPECT_FALSE(aPartirDe(2, QStringLiteral("04 - ADMINISTRAÇÃO"), 1).isEmpty());
  // Administration: 80 processed from the pension regime's PKEMP 6 and 150 from PKEMP 5; the grand
  // total is 780 and 1080.
  EXPECT_EQ(aPartirDe(2, QStringLiteral("Subtotal da Função"), 2),
            (QStringList{"Subtotal da Função 04 - ADMINISTRAÇÃO 80,00 150,00",
                         "TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS 780,00 1.080,00"}))
      << l.join('\n').toStdString();
  // PKEMP 8, dated in April, is past the month and left out.
  EXPECT_TRUE(linhaCom(QStringLiteral("777")).isEmpty());
  EXPECT_TRUE(linhaCom(QStringLiteral("400,00")).isEmpty());  // the earlier year's is not the year's
}

TEST_F(UnpaidCommitmentsTest, WithoutRowsTheAnnexPrintsItsPageWithTheNotice) {
  // January has no commitments; the annex still prints one page with its heading and the notice.
  const QStringList l = imprimeMes<TdmAnexo_TC5A>(1);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(l.contains(QStringLiteral("Nenhum registro encontrado."))) << l.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO V-A")).isEmpty());
}

TEST_F(UnpaidCommitmentsTest, ThePensionRegimesAndTheEarlierYearsMembers) {
  QStringList l = imprimeMes<TdmAnexo_TC5B>(3);
  ASSERT_EQ(paginas.size(), 1);
  // The pension regime's only commitment, PKEMP 6: 80 fully liquidated, so all processed.
  EXPECT_EQ(linhaCom(QStringLiteral("FORNECEDOR")),
            QStringLiteral("6 06/03/2024 07/03/2024 04.122.0003.2006.0000 FORNECEDOR BETA 80,00"))
      << l.join('\n').toStdString();
  EXPECT_EQ(linhaCom(QStringLiteral("TOTAL DOS")),
            QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DO RPPS 80,00 0,00"));
  EXPECT_TRUE(l.contains(QStringLiteral("DO REGIME PRÓPRIO DE PREVIDÊNCIA SOCIAL, INSCRITOS NO EXERCÍCIO")));

  // The earlier years' members take no template, whatever the folder holds.
  modelo(QStringLiteral("MURAV_FrmAnexo_TC5C.RTM"), "not a template");
  modelo(QStringLiteral("MURAV_.RTM"), "not a template");
  l = imprimeMes<TdmAnexo_TC5C>(3);
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(person.shown().isEmpty());
  // PKEMP 11 comes with its CFPRO_ANT classification and its own resource, liquidated 15/01, 400
  // processed.
  EXPECT_EQ(linhaCom(QStringLiteral("FORNECEDOR")),
            QStringLiteral("RECURSOS LIVRES 11 02/01/2024 15/01/2024 10.301.0001.2001.0000 FORNECEDOR BETA 400,00"))
      << l.join('\n').toStdString();
  EXPECT_FALSE(linhaCom(QStringLiteral("ANEXO V-C")).isEmpty());

  // D lists nothing here, so it prints its notice.
  l = imprimeMes<TdmAnexo_TC5D>(3);  // the pension regime has no earlier years' commitments
  ASSERT_EQ(paginas.size(), 1);
  EXPECT_TRUE(l.contains(QStringLiteral("Nenhum registro encontrado."))) << l.join('\n').toStdString();
}


TEST_F(UnpaidCommitmentsTest, LongNamesPrintWholeInTheirColumns) {
  const QString fonte = QStringLiteral("TRANSFERENCIAS DO FUNDO NACIONAL DE SAUDE PARA ACOES E SERVICOS PUBLICOS - BLOCO");
  const QString credor = QStringLiteral("COOPERATIVA REGIONAL DE TRABALHO EM SAUDE E SERVICOS");
  const QString fundo = QStringLiteral("FUNDO MUNICIPAL DE SAUDE DO MUNICIPIO DE TESTE DO INTERIOR DO ESTADO");
  sql(QStringLiteral("UPDATE FONRO SET DESCRICAO = '%1' WHERE FONRO = '1600'").arg(fonte));
  sql(QStringLiteral("UPDATE DESFOR SET NOME = '%1' WHERE CODIF = 2").arg(credor));
  sql(QStringLiteral("UPDATE TABEMPRESA SET NOME = '%1' WHERE EMPRESA = 4").arg(fundo));
  // Every word of a name, on whatever line it wrapped to.
  const auto palavras = [this] {
    QStringList todas;
    for (const QString& l : linhas()) todas << l.split(u' ');
    return todas;
  };
  // Returns the first word of the name missing from the print, or an empty string when all are
  // there.
  const auto inteiro = [&](const QString& nome) {
    const QStringList p = palavras();
    for (const QString& palavra : nome.split(u' '))
      if (!p.contains(palavra)) return palavra;
    return QString();
  };

  imprimeMes<TdmAnexo_TC5A>(3);
  EXPECT_EQ(inteiro(fonte), QString()) << linhas().join('\n').toStdString();
  EXPECT_EQ(inteiro(credor), QString());
  // The subtotal's caption keeps its end beside its amounts.
  const QString subtotal = linhaCom(QStringLiteral("Subtotal do FUNDO MUNICIPAL"));
  // The long fund name stays whole at the start of its subtotal line.
  EXPECT_TRUE(subtotal.startsWith(QStringLiteral("Subtotal do ") + fundo)) << subtotal.toStdString();
  EXPECT_EQ(inteiro(QStringLiteral("Recursos vinculados (SUS, Convênios, etc.)")), QString());
  // The column captions stand each in its own place.
  EXPECT_FALSE(linhaCom(QStringLiteral("liquidação programática")).isEmpty()) << linhas().join('\n').toStdString();

  // B's only row, PKEMP 6, has creditor 2, which already carries the long name from the update
  // above.
  sql(QStringLiteral("UPDATE DESFOR SET NOME = '%1' WHERE CODIF = 1").arg(credor));
  imprimeMes<TdmAnexo_TC5B>(3);
  EXPECT_EQ(inteiro(credor), QString()) << linhas().join('\n').toStdString();
}

// Two commitments of the same ficha and date are alike in everything the lists are ordered
// by: they come by their key, whatever their numbers, creditors or the order they were
// written in. The one of the higher key is written first and has the lower number and the
// creditor that sorts first.
TEST_F(UnpaidCommitmentsTest, CommitmentsAlikeInEveryOrderingColumnComeByTheirKey) {
  // PKEMP 40 and 41 share ficha 1 and 15/03; 42 and 43 share ficha 7 and 03/01, each pair with
  // swapped numbers and creditors.
  for (const char* s : {
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (41, 7, 1, 1, '2024-03-15', 41)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES (40, 9, 1, 2, '2024-03-15', 40)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CFPRO_ANT, VINGRUPO, VINCODIGO, FONRO) VALUES "
           "(43, 7, 7, 1, '2024-01-03', 43, '10.301.0001.2001.0000', '001', '001', '1500')",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CFPRO_ANT, VINGRUPO, VINCODIGO, FONRO) VALUES "
           "(42, 9, 7, 2, '2024-01-03', 42, '10.301.0001.2001.0000', '001', '001', '1500')",
       })
    sql(QString::fromUtf8(s));
  struct Caso {
    const char* anexo;
    std::function<void()> imprimeMarco;
    QStringList esperadas;
  };
  const Caso casos[] = {
      {"V-A", [this] { imprimeMes<TdmAnexo_TC5A>(3); },
       {"RECURSOS LIVRES 9 15/03/2024 10.301.0001.2001.0000 FORNECEDOR BETA 40,00",
        "RECURSOS LIVRES 7 15/03/2024 10.301.0001.2001.0000 FORNECEDOR ALFA 41,00"}},
      {"V-C", [this] { imprimeMes<TdmAnexo_TC5C>(3); },
       {"RECURSOS LIVRES 9 03/01/2024 10.301.0001.2001.0000 FORNECEDOR BETA 42,00",
        "RECURSOS LIVRES 7 03/01/2024 10.301.0001.2001.0000 FORNECEDOR ALFA 43,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.anexo);
    c.imprimeMarco();
    const QStringList l = linhas();
    // Locates the first expected line, then requires the next line to be its partner, so key 40
    // comes before 41 and 42 before 43.
    const qsizetype i = l.indexOf(c.esperadas.first());
    ASSERT_GE(i, 0) << l.join('\n').toStdString();
    EXPECT_EQ(l.mid(i, 2), c.esperadas) << l.join('\n').toStdString();
  }
}


// Earlier years' commitments: one liquidated (marked), paid 300, 50 of it reversed, 100
// cancelled; one not marked, only cancelled.
TEST_F(UnpaidCommitmentsTest, PaidAndCancelledEarlierYearsCommitmentsShareTheirRows) {
  // Ficha 20 is marked RPROC 'S' and ficha 21 is not; both are EXTRA 'S'.
  for (const char* s : {
           "INSERT INTO DESDIS (FICHA, EMPRESA, TIPO, VINGRUPO, VINCODIGO, FONRO, EXTRA, BALCO, RPROC, DOTAC) "
           "VALUES (20, 1, 'FO', '003', '001', '1540', 'S', '321101', 'S', 0)",
           "INSERT INTO DESDIS (FICHA, EMPRESA, TIPO, VINGRUPO, VINCODIGO, FONRO, EXTRA, BALCO, RPROC, DOTAC) "
           "VALUES (21, 1, 'FM', '001', '001', '1500', 'S', '321101', NULL, 0)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, DTLIQ, CFPRO_ANT) VALUES "
           "(20, 20, 20, 1, '2024-01-02', 500, '2024-01-02', '12.361.0002.2003.0000')",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (1, 20, '2024-02-01', 300)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (2, 20, '2024-02-05', -50)",
           "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, DTLAN, VALOR) VALUES (3, 20, '2024-04-05', 99)",
           "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES "
           "(21, 20, 20, 20, 1, '2024-03-01', -100)",
           "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, CFPRO_ANT) VALUES "
           "(22, 22, 21, 2, '2024-01-02', 200, '04.122.0003.2005.0000')",
           "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM) VALUES "
           "(23, 22, 22, 21, 2, '2024-03-10', -200)",
       })
    sql(QString::fromUtf8(s));
  struct Caso {
    TdmAnexo_TC6::Anexo anexo;
    const char* rotulo;
    QStringList educacao, administracao, total;
  };
  // VI-A pays 300 − 50 = 250 by March, the 99 in April left out; VI-B cancels 100 of PKEMP 20
  // (processed column, its ficha marked) and all 200 of PKEMP 22 (not processed).
  const Caso casos[] = {
      {TdmAnexo_TC6::Anexo::VI_A_Pagos, "ANEXO VI-A",
       {"TRANSFERENCIAS FUNDEB 20 02/01/2024 02/01/2024 12.361.0002.2003.0000 FORNECEDOR ALFA 250,00",
        "Subtotal do Fundeb 40% 250,00 0,00", "Subtotal da Função 12 - EDUCAÇÃO 250,00 0,00"},
       // Only cancelled: listed with blank payments.
       {"RECURSOS LIVRES 22 02/01/2024 04.122.0003.2005.0000 FORNECEDOR BETA",
        "Subtotal do Recursos Próprios 0,00 0,00", "Subtotal da Função 04 - ADMINISTRAÇÃO 0,00 0,00"},
       {"PAGOS NO EXERCÍCIO 250,00 0,00"}},
      {TdmAnexo_TC6::Anexo::VI_B_Cancelados, "ANEXO VI-B",
       {"TRANSFERENCIAS FUNDEB 20 02/01/2024 02/01/2024 12.361.0002.2003.0000 FORNECEDOR ALFA 100,00",
        "Subtotal do Fundeb 40% 100,00 0,00", "Subtotal da Função 12 - EDUCAÇÃO 100,00 0,00"},
       {"RECURSOS LIVRES 22 02/01/2024 04.122.0003.2005.0000 FORNECEDOR BETA 200,00",
        "Subtotal do Recursos Próprios 0,00 200,00", "Subtotal da Função 04 - ADMINISTRAÇÃO 0,00 200,00"},
       {"CANCELADOS NO EXERCÍCIO 100,00 200,00"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.rotulo);
    TdmAnexo_TC6 m(c.anexo);
    m.FormTag = 3;
    m.mes = text::nomeDoMes(3);
    imprime(m);
    const QStringList l = linhas();
    // Two pages: education, then administration with the total.
    ASSERT_EQ(paginas.size(), 2) << l.join('\n').toStdString();
    EXPECT_FALSE(linhaCom(QString::fromLatin1(c.rotulo)).isEmpty());
    EXPECT_EQ(aPartirDe(0, QStringLiteral("TRANSFERENCIAS FUNDEB"), 3), c.educacao) << l.join('\n').toStdString();
    EXPECT_EQ(aPartirDe(1, QStringLiteral("RECURSOS LIVRES"), 3), c.administracao) << l.join('\n').toStdString();
    // value(1) takes the line after the total caption, which holds the amounts.
    EXPECT_EQ(aPartirDe(1, QStringLiteral("TOTAL DOS RESTOS A PAGAR PROCESSADOS E NÃO PROCESSADOS DE EXERCÍCIOS "
                                          "ANTERIORES"), 2).value(1),
              c.total.first());
  }
}

}  // namespace
}  // namespace murav::reports
