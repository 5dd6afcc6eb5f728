#pragma once

#include "core/database/location_codes.h"
#include "platform/text/formats.h"
#include "core/database/main_data_module.h"
#include "report_test_support.h"
#include "reports/frame/report_module.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
// Texts as a failure shows them.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace murav::reports::testing {

// A fresh installation of fiscal year 2024 with its main data module; reports print into a
// PDF whose pages are kept as pdftotext reads them.
class ReportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<PersonScope>(person);
    tdm_ = std::make_unique<Tdm>();
    tdm_->DataModuleCreate();
  }
  void TearDown() override {
    tdm_.reset();
    scope_.reset();
  }

  void sql(const QString& texto) { dm->Conexao.execute(texto); }

  // Prints the module through its own imprime(), into a PDF; the pages as text.
  QStringList imprime(TdmRelatorio& m) {
    m.visualiza = [this](report::Report& r) {
      const QString pdf = pasta_.filePath(QStringLiteral("relatorio.pdf"));
      report::printToPdf({&r}, pdf);
      paginas = report::test::pdfPages(pdf);
      impressos << paginas;
      // MURAV_TEST_REPORTS names a folder where each printed report is kept, to be looked at.
      const QString guarda = qEnvironmentVariable("MURAV_TEST_REPORTS");
      if (!guarda.isEmpty()) {
        const auto* t = ::testing::UnitTest::GetInstance()->current_test_info();
        QFile::copy(pdf, guarda + QStringLiteral("/%1.%2.%3.pdf").arg(QString::fromLatin1(t->test_suite_name()),
                                                                     QString::fromLatin1(t->name())).arg(++impressos_));
      }
      QFile::remove(pdf);
    };
    m.imprime();
    return paginas;
  }
  // Every line of every page, runs of blanks made one.
  QStringList linhas() const {
    QStringList l;
    for (const QString& p : paginas) l << report::test::lines(p);
    return l;
  }
  // The line that holds the text; empty when none does.
  QString linhaCom(const QString& texto) const {
    for (const QString& l : linhas()) {
      if (l.contains(texto)) return l;
    }
    return {};
  }
  // Writes a file into the template folder.
  void modelo(const QString& nome, const QByteArray& conteudo) {
    QFile f(CaminhoSistema(QStringLiteral("RTM")) + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson person;
  QStringList paginas;
  // The pages of every report shown, in order, for a module that shows more than one.
  QList<QStringList> impressos;

 private:
  QTemporaryDir pasta_;
  int impressos_ = 0;
  std::unique_ptr<PersonScope> scope_;
  std::unique_ptr<Tdm> tdm_;
};

}  // namespace murav::reports::testing
