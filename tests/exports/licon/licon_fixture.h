#pragma once

#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "exports/licon/dm_licon.h"
#include "exports/licon/licon_workbooks.h"
#include "platform/db/query.h"
#include "platform/workbook/office_conversion.h"
#include "support/file_bytes.h"
#include "support/installation.h"
#include "support/scripted_person.h"
#include "support/workbook_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace murav::licon::testing {

// Our five templates, converted to the binary format by LibreOffice once for every test of
// this build of the test program and copied into `folder` from there: each test runs in a
// process of its own, which would otherwise start the suite for them again. The first test
// process makes them, under a lock, beside the test program.
inline void copySharedTemplates(const QString& folder) {
  const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
  const QString cache = QDir(program.absolutePath())
                            .filePath(QStringLiteral("licon-templates-%1-%2")
                                          .arg(program.size())
                                          .arg(program.lastModified().toMSecsSinceEpoch()));
  {
    QLockFile lock(QDir(program.absolutePath()).filePath(QStringLiteral("licon-templates.lock")));
    lock.setStaleLockTime(0);  // a killed maker's lock is stale; a slow one's is not
    ASSERT_TRUE(lock.lock());
    if (!QFileInfo::exists(QDir(cache).filePath(QStringLiteral("pronto")))) {
      // What an earlier build of the program made goes.
      for (const QFileInfo& old : QDir(program.absolutePath()).entryInfoList({QStringLiteral("licon-templates-*")}, QDir::Dirs))
        QDir(old.absoluteFilePath()).removeRecursively();
      writeTemplates(cache);
      murav::testing::writeBytes(QDir(cache).filePath(QStringLiteral("pronto")), "");
    }
  }
  QDir().mkpath(folder);
  for (const QString& name : templateNames()) {
    QFile::remove(QDir(folder).filePath(name));
    ASSERT_TRUE(QFile::copy(QDir(cache).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
  }
}

// A fresh installation with our five templates (binary, as the court's) in its auxiliary folder and a small set of
// invented bids and contracts of entity 1, up to an end date of 31/03/2024:
// - bid 10 (court record 110): auction awarded by item, two items, winner 501;
// - bid 20 (record 120): price-taking awarded by lot, lots 1 (items 1, 2) and 2 (item 3),
//   its modality's name holding a "/" that no file name may hold;
// - bid 30 (record 130): works contract awarded as a whole, items without a lot;
// - bid 40 (record 140): closed after the end date; bid 50 (record 150): of entity 2;
// - contracts 001/24 and 002/24 of bid 10 with lot items, 003/24 of bid 20 whose items
//   have no lot.
class LiconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<PersonScope>(person);
    tdm_ = std::make_unique<Tdm>();
    tdm_->DataModuleCreate();
    templates = CaminhoSistema(QStringLiteral("TD"));
    copySharedTemplates(templates);
    fixture();
    D_ = std::make_unique<TdmLicon>();
  }
  void TearDown() override {
    D_.reset();
    tdm_.reset();
    scope_.reset();
  }

  TdmLicon& D() { return *D_; }
  void sql(const QString& text) { dm->Conexao.execute(text); }
  QString scalar(const QString& text) {
    db::Query q(dm->Conexao);
    q.setSql(text);
    q.open();
    const QString v = q.eof() ? QStringLiteral("<none>") : q.field(0).asString();
    q.close();
    return v;
  }
  QString out(const QString& name) const { return QDir(saida.path()).filePath(name); }
  // A written workbook as Office Open XML, read back by LibreOffice: every workbook of the
  // output folder converted in one call, the first time one is asked for after a run.
  QByteArray bytes(const QString& name) const {
    if (lidas_.empty()) {
      QStringList files;
      for (const QString& n : written()) files << out(n);
      QTemporaryDir folder;
      workbook::OfficeSession office;
      const QStringList converted = office.convert(files, workbook::ooxmlFilter(), folder.filePath(QStringLiteral("x")));
      for (qsizetype i = 0; i < files.size(); ++i) lidas_[written()[i]] = murav::testing::readBytes(converted[i]);
    }
    const auto found = lidas_.find(name);
    return found == lidas_.end() ? QByteArray() : found->second;
  }
  QString cell(const QString& name, const QString& sheet, const QString& address) const {
    return murav::testing::storedCell(bytes(name), sheet, address).value;
  }
  QStringList written() const { return QDir(saida.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  // A run with the pre-check as the screen does it.
  bool run(const QString& fim = QStringLiteral("31/03/2024"), const QString& empresa = QStringLiteral("1")) {
    lidas_.clear();
    EXPECT_FALSE(D().TEM_ERRO(fim, empresa, {}, 0)) << D().mErroLista.join(u'\n').toStdString();
    return D().GERA_LICON(fim, empresa, {}, saida.path() + u'/');
  }

  void fixture() {
    sql(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, TIPO) VALUES (2, 'CAMARA MUNICIPAL', 2)"));
    sql(QStringLiteral("INSERT INTO MODLIC (CODMOD, DESCMOD) VALUES ('1', 'PREGÃO PRESENCIAL')"));
    sql(QStringLiteral("INSERT INTO MODLIC (CODMOD, DESCMOD) VALUES ('2', 'TOMADA/PREÇOS')"));
    sql(QStringLiteral("INSERT INTO MODLIC (CODMOD, DESCMOD) VALUES ('3', 'CONCORRÊNCIA')"));
    for (int m = 1; m <= 3; ++m) sql(QStringLiteral("INSERT INTO MODLICANO (ANOMOD, CODMOD) VALUES (2024, '%1')").arg(m));
    sql(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('KG', 'QUILO')"));
    sql(QStringLiteral("INSERT INTO CADUNIMEDIDA (SIGLA, DESCRICAO) VALUES ('M2', 'METRO QUADRADO')"));
    sql(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('000001', 'ARROZ TIPO 1', 'KG')"));
    sql(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('000002', 'FEIJÃO CARIOCA', 'KG')"));
    sql(QStringLiteral("INSERT INTO CADEST (CADPRO, DISC1, UNID1) VALUES ('000003', 'PAVIMENTAÇÃO', 'M2')"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (501, 'FORNECEDORA EXEMPLO', '11222333000181')"));
    sql(QStringLiteral("INSERT INTO DESFOR (CODIF, NOME, AUDESP_NUMERO) VALUES (502, 'CONSTRUTORA EXEMPLO', '44555666000172')"));
    //            NUMLIC NUMPRO PROCLIC MOD DATAE DISCR7 ESPECIE EMPRESA
    bid(10, 5, "000010/24", 1, "2024-02-10", "MENOR PREÇO POR ITEM", "7", 1, "Gêneros alimentícios");
    bid(20, 6, "000020/24", 2, "2024-02-15", "MENOR PREÇO GLOBAL", "1", 1, "Material por lotes");
    bid(30, 7, "000030/24", 3, "2024-03-01", "MENOR PREÇO GLOBAL", "5", 1, "Pavimentação de vias");
    bid(40, 8, "000040/24", 1, "2024-04-02", "MENOR PREÇO POR ITEM", "1", 1, "Depois do fim");
    bid(50, 9, "000050/24", 1, "2024-02-11", "MENOR PREÇO POR ITEM", "1", 2, "Outra entidade");
    // bid 10: two items, each its own status and final price
    item(10, 1, "'1'", "000001", "100", "5.5", "0");
    item(10, 2, "'1'", "000002", "40", "8.25", "0");
    for (int i = 1; i <= 2; ++i) {
      sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (10, 1, NULL, %1, %1)").arg(i));
      sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (10, 1, %1, 1, %2, 0, 501)").arg(i).arg(i == 1 ? "5.1" : "7.9"));
    }
    // bid 20: status and final price per lot
    item(20, 1, "'1'", "000001", "10", "3", "0");
    item(20, 2, "'1'", "000002", "10", "4", "0");
    item(20, 3, "'2'", "000002", "10", "9", "0");
    for (int lot = 1; lot <= 2; ++lot) {
      sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (20, 1, '%1', NULL, %1)").arg(lot));
      sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (20, 1, %1, 1, %2, 0, 501)").arg(lot).arg(lot == 1 ? "6" : "8.5"));
    }
    // bid 30: the whole bid in one status, one final price; BDI estimated per item
    item(30, 1, "NULL", "000003", "1000", "40", "25");
    item(30, 2, "NULL", "000003", "500", "60", "25");
    sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (30, 1, NULL, NULL, 1)"));
    sql(QStringLiteral("INSERT INTO CADPRO_FINAL VALUES (30, 1, 1, 1, 90, 22.5, 502)"));
    sql(QStringLiteral("INSERT INTO PROLICS VALUES (30, 502, 1, 'A')"));
    for (int n : {40, 50}) {
      item(n, 1, "'1'", "000001", "1", "1", "0");
      sql(QStringLiteral("INSERT INTO CADPRO_STATUS (NUMLIC, SESSAO, LOTELIC, ITEM, ITEMP) VALUES (%1, 1, NULL, 1, 1)").arg(n));
    }
    contract("001/24", 110, "01", "2024-03-05", {{"1", 1, "ARROZ TIPO 1", "100", "KG", "5.1"},
                                                 {"1", 2, "FEIJÃO CARIOCA", "40", "KG", "7.9"}});
    contract("002/24", 110, "07", "2024-03-06", {{"1", 1, "ARROZ TIPO 1", "50", "KG", "5.1"}});
    contract("003/24", 120, "01", "2024-03-07", {{nullptr, 1, "SEM LOTE", "1", "UN", "10"}});
  }

  void bid(int numlic, int numpro, const char* proclic, int mod, const char* datae, const char* discr7,
           const char* especie, int empresa, const char* objeto) {
    sql(QStringLiteral("INSERT INTO CADLIC (NUMLIC, NUMPRO, ANO, PROCLIC, ANOMOD, CODMOD, MODLIC, DATAE, DISCR, DISCR7, "
                       "COMP, ESPECIETCE, EMPRESA, LIBERACOMPRA) VALUES (%1, %2, 2024, '%3', 2024, '%4', 'PP01', '%5', "
                       "'%9', '%6', '3', '%7', %8, 'S')")
            .arg(numlic).arg(numpro).arg(QString::fromUtf8(proclic)).arg(mod).arg(QString::fromUtf8(datae))
            .arg(QString::fromUtf8(discr7), QString::fromUtf8(especie)).arg(empresa).arg(QString::fromUtf8(objeto)));
    sql(QStringLiteral("INSERT INTO CADLICITACAO (NLICITACAO, NUMLIC, EMPRESA) VALUES (%1, %2, %3)")
            .arg(numlic + 100).arg(numlic).arg(empresa));
    sql(QStringLiteral("INSERT INTO CADLIC_SESSAO VALUES (%1, 1)").arg(numlic));
    sql(QStringLiteral("INSERT INTO PROLICS VALUES (%1, 501, 1, 'A')").arg(numlic));
    sql(QStringLiteral("INSERT INTO CADORC VALUES (%1, %1, 'L')").arg(numlic));
  }
  void item(int numlic, int item, const char* lot, const char* product, const char* qty, const char* est, const char* bdi) {
    sql(QStringLiteral("INSERT INTO CADPROLIC (NUMLIC, ITEM, LOTELIC, CADPRO, QUAN1, VAMED1, PERC_BDI) "
                       "VALUES (%1, %2, %3, '%4', %5, %6, %7)")
            .arg(numlic).arg(item).arg(QString::fromLatin1(lot), QString::fromLatin1(product), QString::fromLatin1(qty),
                                       QString::fromLatin1(est), QString::fromLatin1(bdi)));
    sql(QStringLiteral("INSERT INTO CADPROLIC_DETALHE VALUES (%1, %2, %1, %2)").arg(numlic).arg(item));
    sql(QStringLiteral("INSERT INTO VCADORC VALUES (%1, %2, 501, %3, 501)").arg(numlic).arg(item).arg(QString::fromLatin1(est)));
  }
  struct ContractItem {
    const char* lot;
    int item;
    const char* descr;
    const char* qty;
    const char* unit;
    const char* value;
  };
  void contract(const char* code, int nlicitacao, const char* tipo, const char* signedOn, std::initializer_list<ContractItem> items) {
    sql(QStringLiteral("INSERT INTO CONTRATOS (CODIGO, NUMLIC, TIPOCO, DTASSI, EMPRESA, OBJETO) VALUES ('%1', %2, '%3', '%4', 1, 'Objeto')")
            .arg(QString::fromLatin1(code)).arg(nlicitacao).arg(QString::fromLatin1(tipo), QString::fromLatin1(signedOn)));
    for (const ContractItem& i : items)
      sql(QStringLiteral("INSERT INTO CONTRATOSITEMLICIT VALUES ('%1', %2, %3, '%4', %5, '%6', %7)")
              .arg(QString::fromLatin1(code)).arg(i.item)
              .arg(i.lot ? u'\'' + QString::fromLatin1(i.lot) + u'\'' : QStringLiteral("NULL"), QString::fromUtf8(i.descr),
                   QString::fromLatin1(i.qty), QString::fromLatin1(i.unit), QString::fromLatin1(i.value)));
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson person;
  QTemporaryDir saida;
  QString templates;

 private:
  std::unique_ptr<PersonScope> scope_;
  std::unique_ptr<Tdm> tdm_;
  std::unique_ptr<TdmLicon> D_;
  mutable std::map<QString, QByteArray> lidas_;
};

}  // namespace murav::licon::testing
