/*
 * Maps a register's list code to one court table and keeps one pick list over it. Each search
 * closes the dataset, reloads it through abreTabela, hides every field but code and description,
 * then applies the filter from filtroLista and moves to the first row. When the table cannot be
 * opened, only the first failure of each ListaTce warns the person, and an empty three-column list
 * stands in, so the grid and the TIPO checks still find their fields. podeEscolher and sinteticaNa
 * look at TIPO only for lists that refuse synthetic rows.
 */
#include "registers/court_code_list.h"
#include "platform/text/sql_literal.h"

#include "core/program/person.h"
#include "core/util/text_routines.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/value/errors.h"

namespace murav::registers {

const QString kMsgXmlNaoEncontrado = QStringLiteral(
    "Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares (Tabdef)\r\rInstale a Atualização ");
const QString kMsgContaSintetica = QStringLiteral("Conta Sintética não pode ser Relacionada!");

namespace {

constexpr int kLarguraTexto = 256;

// A typed text inside a filter literal: a quote can never end it.
QString literal(const QString& texto) { return text::sqlStringBody(texto); }

// Surrounding spaces are ignored, so " S " counts as synthetic, but "s" does not.
bool sintetica(const Value& tipo) { return tipo.asString().trimmed() == u"S"; }

}  // namespace

ListaTce::ListaTce(const QString& LISTA, db::ClientDataSet& dados) : dados_(dados) {
  // "15" and "11" read the same table and are the only codes that refuse synthetic rows; both
  // members keep their values for the object's life.
  if (LISTA == u"15" || LISTA == u"11") {
    tabela_ = TabelaTce::ReceitaOrcamentaria;
    recusaSinteticas_ = true;
  } else if (LISTA == u"08") {
    tabela_ = TabelaTce::ReceitaExtra;
  } else if (LISTA == u"03") {
    tabela_ = TabelaTce::DespesaExtra;
  } else if (LISTA == u"01") {
    tabela_ = TabelaTce::FonteRecurso;
  } else {
    throw Error(QStringLiteral("Lista de códigos do Tribunal desconhecida: \"%1\"").arg(LISTA));
  }
}

void ListaTce::pesquisa(const QString& codigo, const QString& descricao) {
  carrega();
  const QString filtro = filtroLista(codigo, descricao);
  dados_.setFilter(filtro);
  dados_.setFiltered(!filtro.isEmpty());
  dados_.first();
}

void ListaTce::carrega() {
  dados_.close();
  dados_.clearFields();
  if (abreTabela(tabela_, dados_)) {
    preparaColunasLista(dados_);
    return;
  }
  if (!avisou_) {
    avisou_ = true;
    person().show(QStringLiteral("ATENÇÃO"), kMsgXmlNaoEncontrado, MessageIcon::Information);
  }
  listaVazia();
}

void preparaColunasLista(db::ClientDataSet& dados) {
  for (int i = 0; i < dados.fieldCount(); ++i) {
    db::Field& f = dados.field(i);
    if (f.name().compare(u"CODIGO", Qt::CaseInsensitive) == 0)
      f.setDisplayLabel(QStringLiteral(" Código"));
    else if (f.name().compare(u"DESCRICAO", Qt::CaseInsensitive) == 0)
      f.setDisplayLabel(QStringLiteral(" Descrição"));
    else
      f.setVisible(false);
  }
}

void ListaTce::listaVazia() {
  // CODIGO, DESCRICAO and TIPO are the fields the rest of the class reads by name.
  dados_.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, kLarguraTexto));
  dados_.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, kLarguraTexto));
  dados_.addField(db::FieldDefinition::data(QStringLiteral("TIPO"), FieldType::String, kLarguraTexto));
  dados_.createDataSet();
  preparaColunasLista(dados_);
}

bool ListaTce::podeEscolher() {
  // An empty list, or one that allows synthetic rows, lets any choice through without a message.
  if (!recusaSinteticas_ || dados_.isEmpty()) return true;
  const db::Field* tipo = dados_.findField(u"TIPO");
  // A table without a TIPO field cannot mark a row as synthetic, so the row is accepted.
  if (!tipo || !sintetica(tipo->value())) return true;
  person().show(QStringLiteral("MURAV"), kMsgContaSintetica, MessageIcon::None);
  return false;
}

QString ListaTce::codigoAtual() const {
  if (!dados_.active() || dados_.isEmpty()) return {};
  return dados_.fieldByName(u"CODIGO").asString();
}

bool ListaTce::sinteticaNa(int posicao) const {
  // Lists that allow synthetic rows, and closed lists, shade nothing; TIPO is read from the given
  // row through valueAt, not from the current row's field.
  if (!recusaSinteticas_ || !dados_.active()) return false;
  const db::Field* tipo = dados_.findField(u"TIPO");
  return tipo && sintetica(dados_.valueAt(posicao, tipo->index()));
}

QString filtroLista(const QString& codigo, const QString& descricao) {
  // Tested before the emptiness check: a code of "9" with a description of only spaces still gives
  // the prefix filter, while any other code typed without a description filters nothing.
  if (codigo == u"9" && EstaEmBranco(descricao)) return QStringLiteral(" CODIGO like '9%'");
  if (descricao.isEmpty()) return {};
  // Both sides are upper-cased, so case does not matter: codigo "12" and descricao "agua" give "
  // CODIGO like '12%' AND Upper(Descricao) like '%AGUA%'".
  const QString porDescricao = QStringLiteral(" Upper(Descricao) like '%") + literal(descricao.toUpper()) + QStringLiteral("%'");
  if (codigo.isEmpty()) return porDescricao;
  return QStringLiteral(" CODIGO like '") + literal(codigo) + QStringLiteral("%' AND") + porDescricao;
}

}  // namespace murav::registers
