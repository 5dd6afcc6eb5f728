/*
 * Keeps the funding sources in memory, lets the current source take a court code and saves the
 * changes. The constructor sets up cdsFonte so that only FONCODIGOTCE can be written. abre loads
 * the list, aplicaCodigo posts a code into the current row, and salva writes the pending rows
 * through gravaLista.
 */
#include "registers/fontes_recurso.h"

#include "core/program/person.h"
#include "registers/register_list.h"

namespace murav::registers {

const QString kMsgAlteracaoSalva = QStringLiteral("Alteração Salva Com Sucesso!");

namespace {

using db::FieldDefinition;

// A field built here is read-only and left out of the update's changed columns; chave decides
// whether it belongs to the key that locates the row being saved.
FieldDefinition fixo(const char16_t* nome, int tamanho, bool chave) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), FieldType::String, tamanho, true);
  f.inKey = chave;
  f.inUpdate = false;
  f.readOnly = true;
  return f;
}

}  // namespace

FontesRecurso::FontesRecurso(db::Connection& conexao) : cdsFonte(QStringLiteral("cdsFonte")), conexao_(conexao) {
  cdsFonte.setCommandText(QStringLiteral("select * from FONCODIGO"));
  // By the source and the court code it had.
  preparaListaRegistro(cdsFonte, conexao_, QStringLiteral("FONCODIGO"), db::UpdateMode::WhereChanged);
  cdsFonte.addField(FieldDefinition::data(QStringLiteral("FONCODIGOTCE"), FieldType::String, 4));
  cdsFonte.addField(fixo(u"FONCODIGO", 4, true));
  cdsFonte.addField(fixo(u"FONCODIGODESC", 250, false));
  cdsFonte.addField(fixo(u"TIPO", 1, false));
  cdsFonte.fieldByName(u"TIPO").setVisible(false);
}

void FontesRecurso::abre() {
  cdsFonte.close();
  cdsFonte.open();
  cdsFonte.first();
}

void FontesRecurso::aplicaCodigo(const QString& codigo) {
  if (!cdsFonte.active() || cdsFonte.isEmpty()) return;
  // A row already in Edit keeps that edit; post only commits the code to the in-memory row, and
  // nothing reaches the table until salva.
  if (cdsFonte.state() != db::DataSetState::Edit) cdsFonte.edit();
  cdsFonte.fieldByName(u"FONCODIGOTCE").setAsString(codigo);
  cdsFonte.post();
}

bool FontesRecurso::salva() {
  if (!temAlteracoes(cdsFonte)) {
    person().show(QStringLiteral("Atenção"), kMsgNadaASalvar, MessageIcon::Information);
    return false;
  }
  if (!gravaLista(cdsFonte, conexao_)) return false;
  person().show(QStringLiteral("Atenção"), kMsgAlteracaoSalva, MessageIcon::Information);
  return true;
}

}  // namespace murav::registers
