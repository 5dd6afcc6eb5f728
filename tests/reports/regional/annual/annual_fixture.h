/*
 * Shared fixture for the annual workbook tests. It makes gtest print QStrings as quoted text and
 * lists the 2024 books as SQL inserts in kLivros. AnnualTest creates the data module and then runs
 * every insert in array order. Its members bring up an installation and a scripted person with a
 * scope bound to it, all before SetUp runs.
 */
#pragma once

#include "core/database/main_data_module.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QString>

#include <gtest/gtest.h>

#include <ostream>

// gtest finds PrintTo by argument-dependent lookup, so the overload must live in QString's
// namespace, which these macros open when Qt is built inside one.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace murav::reports::regional::testing {

// Books of 2024 for the three annual workbooks, small enough to read every row.
//
// Commitments (ficha, date, supplier): 15 of ficha 10 on 05/03, annulled in part by 16 on
// 10/03, liquidated (sub 1) on 15/03 and paid on 20/03 with three discounts (income tax,
// social security, and one of a ficha without flags; the last not yet taken); 14 of ficha
// 11 (category 4.4..., carried from the year before) on 28/02, liquidated on 02/03; 20 of ficha 12 (carried over) on
// 02/04; 21 of ficha 14 whose category is not of the dotted shape; 22 of ficha 13 (extra
// budget), without a supplier; 23 without a category of its own. Revenue entries: two of the health code on 05/03, one of
// a code on the deduction list on the first day of the year with its education-fund
// deduction, its annulment on the last day, one of the year before.
inline const char* const kLivros[] = {
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER, NUMERO, BAIRRO, COMPL, CEP, CEPCI, UF) VALUES (7, "
    "'PAPELARIA ÁGUA CLARA LTDA', '11222333000181', 'RUA DAS FLORES', '120', 'CENTRO', NULL, '58000-000', "
    "'CIDADE EXEMPLO', 'PB')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF, ENDER) VALUES (8, 'JOSÉ DE EXEMPLO', '34712590823', 'SÍTIO VELHO')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (9, 'OFICINA EXEMPLO ME', '11.222.333/0001-81')",
    "INSERT INTO DESFOR (CODIF, NOME, INSMF) VALUES (10, 'SEM DOCUMENTO', '123')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CODLO, PODER, ORGAO, UNIDADE, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, CFPRO, "
    "CATEC, EXTRA, BALCO) VALUES (10, 1, '0201', '02', '010', '01', '04', '122', '0005', '2001', '04.122.0005.2001', "
    "'3.3.90.30.00', 'N', NULL)",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, EXTRA) VALUES (11, 1, '4.4.90.52.00', 'N')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, EXTRA, BALCO) VALUES (12, 1, '3.3.90.39.00', 'S', '321101')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, EXTRA, BALCO) VALUES (13, 1, '3.3.90.39.00', 'S', '111101')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, CATEC, EXTRA) VALUES (14, 1, '3390', 'N')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, PROCLIC, CONTRATO, ELEMENTO, DESDOBRO, "
    "VINGRUPO, VINCODIGO, CATEC, PRODU) VALUES (100, 15, 10, 7, '2024-03-05', 1000.50, 'GL', '001/2024', '  ', '30', "
    "'01', '100', '001', '3.3.90.30.00', 'Material de' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'expediente')",
    "INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (101, 100, 16, 10, 7, "
    "'2024-03-10', -100, 'OR', '3.3.90.30.00')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC_ANT) VALUES (102, 14, 11, 8, "
    "'2024-02-28', 300, 'ES', '4.4.90.52.00')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CONTRATO, CATEC) VALUES (103, 20, 12, 9, "
    "'2024-04-02', 50, 'OR', 'CT-9', '3.3.90.39.00')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM, CATEC) VALUES (104, 21, 14, 10, '2024-04-03', "
    "70, 'OR', '3390')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, TPEM, CATEC) VALUES (105, 22, 13, '2024-05-01', 80, 'OR', "
    "'3.3.90.39.00')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, TPEM) VALUES (106, 23, 10, 7, '2024-06-01', 90, 'OR')",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM, VAPAG, DTPAG, PRODU) VALUES (100, 1, '2024-03-15', 600, 600, "
    "'2024-03-20', 'Liquidação da nota 55')",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, DATAE, VADEM) VALUES (102, 1, '2024-03-02', 300)",
    "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, EMPRESA) VALUES ('0012345', '001', '1234-5', '12345-6', 1)",
    "INSERT INTO DESCON (CONTA, BANCO, AGENCIA, CONTAC, EMPRESA) VALUES ('0099999', '104', '0001', '999-9', 1)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, CHEQN, DTLAN, VALOR) VALUES (2, 100, 1, 77, "
    "'0099999', '000999', '2024-03-20', 100)",
    "INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NUMSUB, ORDPG, CONTA, CHEQN, DTLAN, VALOR) VALUES (1, 100, 1, 77, "
    "'0012345', '000123', '2024-03-20', 500)",
    "INSERT INTO ORDPAG (ORDPG, EMPRESA, DTPAG, PRODU) VALUES (77, 1, '2024-03-20', 'Pagamento da nota 55')",
    "INSERT INTO SUBORD (PKEMP, NUMSUB, ORDPG) VALUES (100, 1, 77)",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1113.05.01', 'IMPOSTO DE RENDA RETIDO NA FONTE')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2180.01.01', 'INSS RETIDO')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2180.02.01', 'CONSIGNAÇÕES DIVERSAS')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.04.31', 'ISS RETIDO')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1721.01.02.00', 'COTA-PARTE DA SAÚDE')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1112.01.00', 'IPTU')",
    "INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9510.01.00', 'DEDUÇÃO DO FUNDEB')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, IRRF) VALUES (50, 1, '1113.05.01', 'N', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, INSS, PREV, IRRF, ISSQN) VALUES (51, 1, '2180.01.01', 'S', 'S', "
    "'N', 'N', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (52, 1, '2180.02.01', 'S')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (53, 1, '1112.04.31', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, FONINDUSO, FONGRUPO, FONCODIGO) VALUES (60, 1, '1721.01.02.00', "
    "'N', '1', '100', '0001')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (61, 1, '1112.01.00', 'N')",
    "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (62, 1, '9510.01.00', 'N')",
    "INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE) VALUES (61, '1112.01.00', '1112.01.00')",
    "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (100, 1, 50, 'S', 10)",
    "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (100, 1, 51, 'S', 30)",
    "INSERT INTO DESCSUB (PKEMP, NUMSUB, FICHA, COMP, VALOR) VALUES (100, 1, 52, 'N', 5)",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, HISTO, CONTA) VALUES (1000, 60, '2024-03-05', '2024-03-04', "
    "1000, 'Cota' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'saúde', '0012345')",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA) VALUES (1001, 60, '2024-03-05', '2024-03-05', 500, "
    "'0012345')",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA) VALUES (1002, 61, '2024-01-01', '2024-01-01', 200, "
    "'0012345')",
    "INSERT INTO RECEIT (NLANC, FICHA, FICHADEDUZ, DTLAN, DTREC, VAREC, CONTA) VALUES (1004, 62, 61, '2024-01-01', "
    "'2024-01-01', -40, '0012345')",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA) VALUES (1003, 61, '2024-12-31', '2024-12-31', -50, "
    "'0099999')",
    "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, DTREC, VAREC, CONTA) VALUES (1005, 61, '2023-12-31', '2023-12-31', 70, "
    "'0012345')",
};

// The kLivros rows insert RATEIO_PAGAMENTO id 2 before id 1 and RECEIT 1004 before 1003. Tests
// that depend on those rows see insertion order differ from key order.
class AnnualTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The data module is created before any statement runs; the statements then go through
    // dm->Conexao.
    tdm_.DataModuleCreate();
    // The inserts run in array order. Suppliers and fichas come before the commitments,
    // liquidations and receipts that refer to them.
    for (const char* s : kLivros) dm->Conexao.execute(QString::fromUtf8(s));
  }

  // Members are built in declaration order and destroyed in reverse. The installation comes first
  // and goes last.
  murav::testing::Installation inst;
  murav::testing::ScriptedPerson pessoa;
  // escopo is built from pessoa, so pessoa must be declared above it. The scope then ends before
  // the person is destroyed.
  PersonScope escopo{pessoa};

 private:
  // Declared last, tdm_ is destroyed first, while the scope, person and installation it may rely
  // on still exist.
  Tdm tdm_;
};

}  // namespace murav::reports::regional::testing
