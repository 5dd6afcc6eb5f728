/*
 * Keeps one register row open, found by its CODIGO parameter, in a dataset owned elsewhere, beside
 * cdsLista, a list read with the list statements. Navigation moves along cdsLista and reopens the
 * register dataset at the code the list points to. insere, altera and exclui put the register
 * dataset into a change that salva applies in one transaction, and the list is reloaded once it is
 * committed. The destructor closes both datasets.
 */
#include "registers/cadastro_registro.h"

#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/db/transaction_guard.h"
#include "platform/value/errors.h"

namespace murav::registers {

CadastroRegistro::CadastroRegistro(db::ClientDataSet& registro, db::Connection& conexao, QString sqlLista,
                                   QString sqlNavegacao)
    : cdsLista(QStringLiteral("cdsLista")),
      registro_(registro),
      conexao_(conexao),
      sqlLista_(std::move(sqlLista)),
      sqlNavegacao_(std::move(sqlNavegacao)) {
  // The list is only prepared here; nothing is read until abreListaInicial, abreLista or
  // navigation opens it.
  cdsLista.setRunner(&conexao_);
  cdsLista.setCommandText(sqlLista_);
}

CadastroRegistro::~CadastroRegistro() { fecha(); }

void CadastroRegistro::abreListaInicial() { abreLista(sqlLista_); }

void CadastroRegistro::abreLista(const QString& sql, const db::Params& params) {
  cdsLista.close();
  cdsLista.setCommandText(sql);
  cdsLista.params() = params;
  cdsLista.open();
}

void CadastroRegistro::reabreLista() {
  cdsLista.close();
  cdsLista.open();
}

bool CadastroRegistro::mostrando() const { return registro_.active() && !registro_.isEmpty(); }

void CadastroRegistro::abreCodigo(qint64 codigo) {
  registro_.close();
  registro_.setParam(QStringLiteral("CODIGO"), Value(codigo), FieldType::Integer);
  registro_.open();
}

void CadastroRegistro::abreLinhaDaLista() {
  if (cdsLista.active() && !cdsLista.isEmpty()) abreCodigo(cdsLista.fieldByName(u"CODIGO").asInteger());
}

// First and last reload the whole list and take its first or last row. Previous and next open the
// list if it is closed, move its cursor to the shown row's code and step from there. An empty list
// opens code 0, the code insere also uses.
bool CadastroRegistro::navega(int passo, bool todaLista) {
  try {
    if (todaLista) {
      if (sqlNavegacao_.isEmpty())
        reabreLista();
      else
        abreLista(sqlNavegacao_);
      passo < 0 ? cdsLista.first() : cdsLista.last();
    } else {
      if (!cdsLista.active()) abreLista(sqlNavegacao_.isEmpty() ? sqlLista_ : sqlNavegacao_);
      // With no row shown, the step starts from wherever the list's cursor already is.
      if (mostrando()) cdsLista.locate(u"CODIGO", registro_.fieldByName(u"CODIGO").value());
      cdsLista.moveBy(passo);
    }
    abreCodigo(cdsLista.isEmpty() ? 0 : cdsLista.fieldByName(u"CODIGO").asInteger());
    return true;
  } catch (const Error&) {
    person().show(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), MessageIcon::Error);
    return false;
  }
}

bool CadastroRegistro::primeiro() { return navega(-1, true); }
bool CadastroRegistro::ultimo() { return navega(1, true); }
bool CadastroRegistro::anterior() { return navega(-1, false); }
bool CadastroRegistro::proximo() { return navega(1, false); }

void CadastroRegistro::insere() {
  abreCodigo(0);
  registro_.append();
}

bool CadastroRegistro::altera() {
  if (!mostrando()) return false;
  registro_.edit();
  return true;
}

CadastroRegistro::Salvamento CadastroRegistro::salva() {
  ultimoErro_.clear();
  bool novo = false;
  try {
    // The state is read before post, because post leaves insert mode.
    novo = registro_.state() == db::DataSetState::Insert;
    if (registro_.state() == db::DataSetState::Edit || registro_.state() == db::DataSetState::Insert) registro_.post();
    db::TransactionGuard transacao(conexao_);
    // applyUpdates(-1) answers how many rows failed, and any failure rolls the whole save back.
    if (registro_.changeCount() > 0 && registro_.applyUpdates(-1) > 0) {
      // Nothing was written; the rows stay as the person left them, to be corrected.
      transacao.rollback();
      return Salvamento::Recusado;
    }
    transacao.commit();
    // A new row was sent with code 0 and got its key from the database: the row held here
    // no longer names it, so it is let go rather than altered or deleted by a wrong key.
    if (novo) registro_.close();
  } catch (const Error& e) {
    ultimoErro_ = e.message();
    if (conexao_.inTransaction()) conexao_.rollback();
    return Salvamento::Falhou;
  }
  try {
    // The change is committed by now, so a failure to reload the list is ignored and the save
    // still counts as done.
    reabreLista();
  } catch (const Error&) {
  }
  return Salvamento::Salvo;
}

void CadastroRegistro::cancela() {
  if (!registro_.active()) return;
  registro_.cancel();
  registro_.cancelUpdates();
  if (conexao_.inTransaction()) conexao_.rollback();
}

CadastroRegistro::Salvamento CadastroRegistro::exclui() {
  if (!mostrando()) return Salvamento::Falhou;
  registro_.remove();
  const Salvamento s = salva();
  // A refused or failed deletion is undone in the dataset, so the row shows again instead of
  // staying as a pending deletion.
  if (s != Salvamento::Salvo) registro_.cancelUpdates();
  return s;
}

void CadastroRegistro::fecha() {
  registro_.close();
  cdsLista.close();
}

}  // namespace murav::registers
