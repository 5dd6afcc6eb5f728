#pragma once

#include "core/database/database_login.h"
#include "core/database/main_data_module.h"
#include "fixture_rows.h"
#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "submission/error_log.h"
#include "submission/gera_arquivo_txt.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace murav::submission::testing {

// Text filled with blanks to a width, for writing the expected records out readably.
inline QByteArray pad(const QByteArray& texto, int largura) {
  return texto + QByteArray(largura - texto.size(), ' ');
}

// The records of a file in byte order, each with its CR, for a file whose query asks for
// no order.
inline QList<QByteArray> linhasOrdenadas(const QByteArray& conteudo) {
  QList<QByteArray> linhas = conteudo.split('\n');
  EXPECT_TRUE(linhas.last().isEmpty()) << "the last record has no line end";
  linhas.removeLast();
  std::sort(linhas.begin(), linhas.end());
  return linhas;
}

// Records sorted, one a line, as a failure shows them readably.
inline std::string registrosLegiveis(QList<QByteArray> linhas) {
  std::sort(linhas.begin(), linhas.end());
  return linhas.join('\n').toStdString();
}

// The records of a file, sorted, as registrosLegiveis() shows them.
inline std::string registrosDe(const QByteArray& conteudo) { return registrosLegiveis(linhasOrdenadas(conteudo)); }

// A text as an SQL literal, a null text as NULL, for the rows of a fixture.
inline QString textoOuNulo(const QString& texto) {
  return texto.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + texto + QLatin1Char('\'');
}
// The same for a fixture's text written as a C string, a null pointer as NULL.
inline QString nulo(const char* texto) { return textoOuNulo(texto ? QString::fromUtf8(texto) : QString()); }

// The records of a file without their line ends, in file order; every record must end in
// CR LF.
inline QList<QByteArray> registros(const QByteArray& conteudo) {
  if (conteudo.isEmpty()) return {};
  QList<QByteArray> linhas = conteudo.split('\n');
  EXPECT_TRUE(linhas.takeLast().isEmpty()) << "the last record has no line end";
  for (QByteArray& l : linhas) {
    EXPECT_TRUE(l.endsWith('\r')) << l.constData();
    l.chop(1);
  }
  return linhas;
}

// A fresh installation with its main data module, a generator module for fiscal year 2024
// and an empty error log; files go to a folder of their own under the prefix of unit
// 201001 and the month.
class SubmissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scope_ = std::make_unique<PersonScope>(person_);
    tdm_ = std::make_unique<Tdm>();
    tdm_->DataModuleCreate();
    D_ = std::make_unique<TdmGeraArquivoTxt>();
    D().Mexer = QStringLiteral("2024");
    mes(QStringLiteral("03"));
    D().FILTRO_EMPRESA = QStringLiteral(" AND (TABEMPRESA.EMPRESA IN (1)) ");
    criaLogErros(log);
  }
  void TearDown() override {
    D_.reset();
    tdm_.reset();
    scope_.reset();
  }

  TdmGeraArquivoTxt& D() { return *D_; }
  void mes(const QString& m) {
    D().defineMes(m);
    D().PREFIXO = QStringLiteral("201001") + m + QStringLiteral("2024");
    D().CaminhoTXT = saida.path() + QStringLiteral("/") + D().PREFIXO;
  }
  void sql(const QString& texto) { dm->Conexao.execute(texto); }
  // A statement run by the database's owner, as a customer's own definition of one of the
  // accounting product's procedures stands in its database (the program's user may not
  // change them).
  void comoDono(const QString& texto) {
    db::ConnectionParams dono = programLogin(inst.accountingDatabase());
    dono.user = QStringLiteral("SYSDBA");
    dono.role.clear();
    db::Connection(dono).execute(texto);
  }
  // A fixture row of fixture_rows.h.
  template <class Linha>
  void insere(const Linha& linha) {
    sql(linha.sql());
  }
  QString caminho(const QString& nome) { return D().CaminhoTXT + nome; }
  QByteArray bytes(const QString& nome) {
    QFile f(caminho(nome));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
  }
  // The rows of the error log as "SEQ|TIPO|ID|ERRO".
  QStringList erros() {
    QStringList linhas;
    for (log.first(); !log.eof(); log.next())
      linhas << QStringLiteral("%1|%2|%3|%4")
                    .arg(log.fieldByName(u"SEQ").asString(), log.fieldByName(u"TIPO").asString(),
                         log.fieldByName(u"ID").asString(), log.fieldByName(u"ERRO").asString());
    return linhas;
  }

  murav::testing::Installation inst;
  murav::testing::ScriptedPerson person_;
  QTemporaryDir saida;
  LogErros log;

 private:
  std::unique_ptr<PersonScope> scope_;
  std::unique_ptr<Tdm> tdm_;
  std::unique_ptr<TdmGeraArquivoTxt> D_;
};

}  // namespace murav::submission::testing
