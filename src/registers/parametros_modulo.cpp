/*
 * Reads and writes the module's settings: the editor path in the located DORV.INI, and the entity
 * and transfer codes in the year's parameter file, both under one section. The company row's
 * cash-account code goes through a register list instead. Every write reports its outcome to the
 * person, with one shared error message on failure.
 */
#include "registers/parametros_modulo.h"

#include "core/database/config_file.h"
#include "core/database/location_codes.h"
#include "core/program/person.h"
#include "platform/ini/ini_file.h"
#include "registers/fontes_recurso.h"
#include "registers/register_list.h"

namespace murav::registers {

const QString kMsgParametroSalvo = QStringLiteral("Parâmetro Salvo Com Sucesso!");

namespace {

// The one section that both ini files use for every key here.
const QString kSecao = QStringLiteral("MURAV_2014");

// Shared by both ini writers, so a failed write shows the same title, with the error's text after
// a line break.
void naoGravou(const Error& e) {
  person().show(QStringLiteral("Erro"), QStringLiteral("Não foi possível salvar o parâmetro:\r") + e.message(),
                MessageIcon::Error);
}

}  // namespace

QString caminhoEditor() { return ini::readString(dorvIniPath(), kSecao, QStringLiteral("BLOCO_NOTAS")); }

bool gravaCaminhoEditor(const QString& caminho) {
  try {
    ini::writePath(dorvIniPath(), kSecao, QStringLiteral("BLOCO_NOTAS"), caminho);
  } catch (const Error& e) {
    naoGravou(e);
    return false;
  }
  person().show(QStringLiteral("MURAV"), kMsgParametroSalvo, MessageIcon::None);
  return true;
}

ParametrosEnte leParametrosEnte() {
  const QString arquivo = arquivoParametrosModulo();
  // The file name is computed once per call, so all four reads come from the same file and
  // section.
  const auto le = [&arquivo](const char* chave) { return ini::readString(arquivo, kSecao, QString::fromLatin1(chave)); };
  // LICITACAO is true only for the exact text "1". A "0", a blank or any other value reads as
  // false, matching the "1"/"0" that the writer stores.
  return {le("ENTE_TRANS"), le("CAM_REC_EXTRA"), le("CAM_DEP_EXTRA"), le("LICITACAO") == u"1"};
}

bool gravaParametrosEnte(const ParametrosEnte& p) {
  try {
    const QString arquivo = arquivoParametrosModulo();
    // Every value is checked by the first write's rules before any key changes.
    for (const QString& v : {p.ente, p.receita, p.despesa})
      if (v.contains(u'\r') || v.contains(u'\n')) throw Error(QStringLiteral("O valor não pode ter quebra de linha."));
    ini::writeString(arquivo, kSecao, QStringLiteral("ENTE_TRANS"), p.ente);
    ini::writeString(arquivo, kSecao, QStringLiteral("CAM_REC_EXTRA"), p.receita);
    ini::writeString(arquivo, kSecao, QStringLiteral("CAM_DEP_EXTRA"), p.despesa);
    ini::writeString(arquivo, kSecao, QStringLiteral("LICITACAO"), p.licitacao ? QStringLiteral("1") : QStringLiteral("0"));
  } catch (const Error& e) {
    naoGravou(e);
    return false;
  }
  // Reached only when all four writes returned; a throw goes to naoGravou and skips this message.
  person().show(QStringLiteral("ATENÇÃO"), kMsgParametroSalvo, MessageIcon::Information);
  return true;
}

ParametroCaixa::ParametroCaixa(db::Connection& conexao) : cdsCadCli(QStringLiteral("cdsCadCli")), conexao_(conexao) {
  cdsCadCli.setCommandText(QStringLiteral("select * from cadcli"));
  // The company row is found by its tax id and by the values it had.
  preparaListaRegistro(cdsCadCli, conexao_, QStringLiteral("CADCLI"), db::UpdateMode::WhereAll);
  // Runs on every open, so CGC is marked as key however often abre reopens; a dataset without a
  // CGC field is left as it is.
  cdsCadCli.afterOpen = [](db::ClientDataSet& cds) {
    if (db::Field* cgc = cds.findField(u"CGC")) cgc->setInKey(true);
  };
}

// Reopens to read the current row and leaves it in edit, so the form's changes go straight into
// it; an empty table stays in browse, with nothing to post.
void ParametroCaixa::abre() {
  cdsCadCli.close();
  cdsCadCli.open();
  cdsCadCli.first();
  if (!cdsCadCli.isEmpty()) cdsCadCli.edit();
}

bool ParametroCaixa::salva() {
  // A refused post or apply has already been told by the translator, so false here shows nothing
  // more.
  if (!gravaLista(cdsCadCli, conexao_)) return false;
  person().show(QStringLiteral("Atenção"), kMsgAlteracaoSalva, MessageIcon::Information);
  return true;
}

}  // namespace murav::registers
