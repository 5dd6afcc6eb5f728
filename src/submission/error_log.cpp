/*
 * Keeps the run's error log: the field layout of its dataset, the file it is saved to, and the
 * reset at the start of a run's writing. LogErros refuses a second error of the same TIPO and ID
 * by keeping a set of case-folded keys. Dataset signals mark that set stale whenever rows change
 * other than through registra, and the next registra rebuilds it from the rows. The grid's
 * splitter position is read from the parameters file.
 */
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
#include <QScopedValueRollback>
#include <QStandardPaths>

namespace murav::submission {

namespace {

const QString kArquivoLog = QStringLiteral("LOG_ERROS.XML");

// The widths of the court's report columns.
constexpr int kLarguraTipo = 60;
constexpr int kLarguraId = 60;
constexpr int kLarguraErro = 256;

void defineCampos(db::ClientDataSet& log) {
  using db::FieldDefinition;
  // Fields are cleared first, so each call leaves the dataset with exactly this layout.
  log.clearFields();
  log.addField(FieldDefinition::data(QStringLiteral("SEQ"), FieldType::Integer));
  log.addField(FieldDefinition::data(QStringLiteral("STATUS"), FieldType::String, 1));
  log.addField(FieldDefinition::data(QStringLiteral("TIPO"), FieldType::String, kLarguraTipo));
  log.addField(FieldDefinition::data(QStringLiteral("ID"), FieldType::String, kLarguraId));
  log.addField(FieldDefinition::data(QStringLiteral("ERRO"), FieldType::String, kLarguraErro));
  log.addField(FieldDefinition::data(QStringLiteral("SOLUCAO"), FieldType::Memo));
  log.addField(FieldDefinition::calculated(QStringLiteral("CORRIGIR"), FieldType::String, 250));
  // CORRIGIR is calculated, not stored: it is the first 250 characters of the SOLUCAO memo,
  // recomputed for each row.
  log.onCalcFields = [](db::ClientDataSet& ds) {
    ds.fieldByName(u"CORRIGIR").setAsString(ds.fieldByName(u"SOLUCAO").asString().left(250));
  };
}

// The text as a comparison without regard to case sees it: each character case-folded.
QString dobrada(const QString& texto) {
  // Folding goes by code points rather than UTF-16 units, so a character outside the basic plane
  // is folded as one.
  QList<uint> letras = texto.toUcs4();
  for (uint& c : letras) c = QChar::toCaseFolded(char32_t(c));
  return QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData()), letras.size());
}

}  // namespace

LogErros::LogErros(const QString& nome) : db::ClientDataSet(nome) {
  // A view reset or a removed row changes the rows without registra knowing, so the keys must be
  // read again.
  const auto desatualiza = [this] { chavesEmDia_ = false; };
  connect(this, &db::ClientDataSet::viewReset, this, desatualiza);
  connect(this, &db::ClientDataSet::rowRemoved, this, desatualiza);
  // A row registra adds is keyed by registra itself; any other row added or changed is not.
  const auto alheia = [this] {
    // registrando_ is true only during registra's own append and post, so its row does not mark
    // stale the key registra then inserts itself.
    if (!registrando_) chavesEmDia_ = false;
  };
  connect(this, &db::ClientDataSet::rowInserted, this, alheia);
  connect(this, &db::ClientDataSet::rowChanged, this, alheia);
}

LogErros::Chave LogErros::chave(const QString& tipo, const QString& id) { return {dobrada(tipo), dobrada(id)}; }

// One pass over every row's TIPO and ID, paid only after an outside change.
void LogErros::releChaves() {
  chaves_.clear();
  const int tipo = fieldByName(u"TIPO").index();
  const int id = fieldByName(u"ID").index();
  for (int i = 0, n = recordCount(); i < n; ++i)
    chaves_.insert(chave(valueAt(i, tipo).asString(), valueAt(i, id).asString()));
  chavesEmDia_ = true;
}

bool LogErros::registra(int SEQ, const QString& TIPO, const QString& ID, const QString& ERRO,
                        const QString& SOLUCAO) {
  // Cut before the key is made, so two IDs that differ only beyond 60 characters count as one
  // error, as they would once stored.
  const QString tipo = TIPO.left(kLarguraTipo);
  const QString id = ID.left(kLarguraId);
  if (!chavesEmDia_) releChaves();
  const Chave k = chave(tipo, id);
  if (chaves_.contains(k)) return false;
  {
    // Restored to false when the block ends, even if append or post throws.
    const QScopedValueRollback proprio(registrando_, true);
    append();
    fieldByName(u"SEQ").setAsInteger(SEQ);
    fieldByName(u"STATUS").setAsString(QStringLiteral("E"));
    fieldByName(u"TIPO").setAsString(tipo);
    fieldByName(u"ID").setAsString(id);
    fieldByName(u"ERRO").setAsString(ERRO.left(kLarguraErro));
    fieldByName(u"SOLUCAO").setAsString(SOLUCAO);
    post();
  }
  // Reached only when post returned; an exception leaves the key out.
  chaves_.insert(k);
  return true;
}

QString caminhoLogErros() {
  QString pasta = program::folder();
  // When the program folder cannot be written, the log goes to the user's application data folder,
  // which is created if absent.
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
  // A file that exists but cannot be removed stops the reset with an error, before any new log is
  // created.
  if (QFileInfo::exists(caminho) && !QFile::remove(caminho))
    throw Error(QStringLiteral("Não foi possível apagar o arquivo %1").arg(caminho));
  criaLogErros(log);
  // Saved at once, so the file on disk holds the empty log rather than nothing.
  log.saveToFile(caminho);
}

int posicaoGradeErros() {
  const QString valor = ini::readString(arquivoParametros(), QStringLiteral("MURAV_2014"), QStringLiteral("PNLERRO"));
  bool numero = false;
  const int posicao = valor.toInt(&numero);
  // Example: "85" gives 85, while "abc" or "" gives 70.
  if (valor.isEmpty() || valor == QLatin1String("99") || !numero) return 70;
  return posicao;
}

}  // namespace murav::submission
