#pragma once

#include "core/program/person.h"
#include "core/database/location_codes.h"
#include "core/database/main_data_module.h"
#include "support/modal.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "platform/report/output.h"
#include "submission/ui/frm_gera_arquivo_txt.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace murav::submission::testing {

// A fresh installation of fiscal year 2024 (entity 1, a town hall of court unit 201001) with
// what a run needs before it writes anything: the court tables and the people the court asks
// for. The screen is shown and active; the reports it would preview are printed to PDF
// files instead and kept as their text.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tdm_.DataModuleCreate();
    for (const char* nome : {"MURAV_ELEMENTODESP_2020.XML", "MURAV_FONTE_RECURSO_2020.XML", "MURAV_DESPESAEXT_2015.XML"})
      tabelaVazia(QString::fromLatin1(nome));
    sql("INSERT INTO VELTO_AGENTEPOLITICO (CODIGO, CPF, NOME, DATA) VALUES (0, '11111111111', 'PREFEITO', '01.01.2024')");
    sql("INSERT INTO VELTO_ORDENADOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '01001', '01.01.2024', "
        "'31.12.2024')");
    sql("INSERT INTO VELTO_GESTOR (CODIGO, CODIGO_AG, UNIDADE, DTINI, DTFIM) VALUES (0, 1, '01001', '01.01.2024', "
        "'31.12.2024')");
  }
  void TearDown() override {
    delete tela_.data();
    EXPECT_EQ(murav::testing::dropPendingModals(), 0);
  }

  // The screen, created and shown on first use.
  TfrmGeraArquivoTXT& tela() {
    if (!tela_) {
      tela_ = new TfrmGeraArquivoTXT;
      tela_->mostraRelatorio = [this](report::Report& r) {
        const QString pdf = saida.filePath(QStringLiteral("relatorio%1.pdf").arg(relatorios.size()));
        report::printToPdf({&r}, pdf);
        relatorios << textoPdf(pdf);
      };
      tela_->resize(1100, 760);
      tela_->show();
      QApplication::setActiveWindow(tela_);
      EXPECT_TRUE(QTest::qWaitForWindowActive(tela_));
    }
    return *tela_;
  }
  bool telaViva() const { return !tela_.isNull(); }

  void sql(const char* texto) { dm->Conexao.execute(QString::fromUtf8(texto)); }

  void tabelaVazia(const QString& nome) {
    db::ClientDataSet t;
    t.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
    t.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
    t.createDataSet();
    t.saveToFile(files::joinPath(inst.tabdef(), nome));
  }

  // Types the code and leaves the entity edit for the next control, as the person does.
  void escolheEntidade(const QString& codigo) {
    TfrmGeraArquivoTXT& t = tela();
    // A dialog closed before may have left the screen inactive: focus moves only in the
    // active window.
    QApplication::setActiveWindow(&t);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&t));
    t.edEmpresa->setFocus(Qt::TabFocusReason);
    t.edEmpresa->setText(codigo);
    t.edUnidade->setFocus(Qt::TabFocusReason);
  }

  void escolheMes(int indice) { tela().cboMesSAGRES->setCurrentIndex(indice); }

  QString parametro(const QString& chave) const {
    return ini::readString(files::joinPath(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVPARAM.INI")),
                           QStringLiteral("MURAV_2014"), chave);
  }
  void gravaParametro(const QString& chave, const QString& valor) const {
    ini::writeString(files::joinPath(CaminhoSistema(QStringLiteral("D")), QStringLiteral("MURAVPARAM.INI")),
                     QStringLiteral("MURAV_2014"), chave, valor);
  }

  // The month has no journal entries: both journal questions are answered "go on".
  void semDiario() {
    person_.answer(mrYes);
    person_.answer(mrYes);
  }
  bool mostrou(const QString& titulo, const QString& texto) const {
    for (const auto& s : person_.shown())
      if (s.caption == titulo && s.text == texto) return true;
    return false;
  }

  static QString textoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson person_;
  PersonScope scope_{person_};
  QTemporaryDir saida;
  QStringList relatorios;

 private:
  Tdm tdm_;
  QPointer<TfrmGeraArquivoTXT> tela_;
};

}  // namespace murav::submission::testing
