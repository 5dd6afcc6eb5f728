#include "submission/error_log.h"

#include "submission/gera_arquivo_txt.h"

#include "core/program/program.h"
#include "core/database/location_codes.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/files/paths.h"
#include "platform/ini/ini_file.h"
#include "platform/value/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace murav::submission {

namespace {

const QString kArquivoLog = QStringLiteral("LOG_ERROS.XML");

void defineCampos(db::ClientDataSet& log) {
  using db::FieldDefinition;
  log.clearFields();
  log.addField(FieldDefinition::data(QStringLiteral("SEQ"), FieldType::Integer));
  log.addField(FieldDefinition::data(QStringLiteral("STATUS"), FieldType::String, 1));
  log.addField(FieldDefinition::data(QStringLiteral("TIPO"), FieldType::String, 60));
  log.addField(FieldDefinition::data(QStringLiteral("ID"), FieldType::String, 60));
  log.addField(FieldDefinition::data(QStringLiteral("ERRO"), FieldType::String, 256));
  log.addField(FieldDefinition::data(QStringLiteral("SOLUCAO"), FieldType::Memo));
  log.addField(FieldDefinition::calculated(QStringLiteral("CORRIGIR"), FieldType::String, 250));
  log.onCalcFields = [](db::ClientDataSet& ds) {
    ds.fieldByName(u"CORRIGIR").setAsString(ds.fieldByName(u"SOLUCAO").asString().left(250));
  };
}

}  // namespace

QString caminhoLogErros() {
  QString pasta = program::folder();
  if (!QFileInfo(pasta).isWritable()) {
    pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(pasta);
  }
  return files::findEntry(pasta, kArquivoLog);
}

void criaLogErros(db::ClientDataSet& log) {
  defineCampos(log);
  log.createDataSet();
}

void reiniciaLogErros(db::ClientDataSet& log) {
  const QString caminho = caminhoLogErros();
  log.setFileName(caminho);
  if (log.active()) log.close();
  if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
    throw Error(QStringLiteral("Não foi possível apagar o arquivo %1").arg(caminho));
  criaLogErros(log);
  log.saveToFile(caminho);
}

int posicaoGradeErros() {
  const QString valor = ini::readString(arquivoParametros(), QStringLiteral("MURAV_2014"), QStringLiteral("PNLERRO"));
  bool numero = false;
  const int posicao = valor.toInt(&numero);
  if (valor.isEmpty() || valor == QLatin1String("99") || !numero) return 70;
  return posicao;
}

}  // namespace murav::submission
