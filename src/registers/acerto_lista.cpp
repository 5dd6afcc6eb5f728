/*
 * Builds and drives one list dataset whose reference column is changed for many rows at once and
 * then saved; that column is a date, or a month text for suppliers. The constructor picks the
 * dataset's name, and defineCampos picks its table and columns: every column is read-only except
 * the reference, and the key columns find the row when updates are written. abre, aplicaEntidade
 * and filtraFornecedores reload the dataset through sqlBase, while filtraContas only filters the
 * rows already loaded. alteraTodas sets the reference in memory, salva writes it through
 * gravaLista and volta discards it; corrigeDatas alone writes straight to the database and then
 * reloads.
 */
#include "registers/acerto_lista.h"

#include "core/database/cadcli.h"
#include "core/database/entity_code.h"
#include "core/database/main_data_module.h"
#include "core/program/person.h"
#include "platform/db/connection.h"
#include "platform/text/typed_text.h"
#include "registers/acerto.h"
#include "registers/register_list.h"

#include <QList>
#include <QRegularExpression>

namespace murav::registers {
namespace {

using db::FieldDefinition;

// The starting point for every column: the flags set here are undone only by chave or referencia,
// so a column passed through neither is kept out of every UPDATE and out of its WHERE.
FieldDefinition campo(const char16_t* nome, FieldType tipo, int tamanho = 0, bool obrigatorio = false) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), tipo, tamanho, obrigatorio);
  // Only the reference is written back; the key finds the row.
  f.readOnly = true;
  f.inUpdate = false;
  f.inWhere = false;
  return f;
}

// With UpdateMode::WhereKeyOnly, the columns marked here are the ones the UPDATE's WHERE is built
// from; chart rows have two, EMPRESA and BALCO.
FieldDefinition chave(FieldDefinition f) {
  f.inKey = true;
  f.inWhere = true;
  return f;
}

// Reverses campo's readOnly and inUpdate so that this column is the one written back.
FieldDefinition referencia(FieldDefinition f) {
  f.readOnly = false;
  f.inUpdate = true;
  return f;
}

FieldDefinition titulo(FieldDefinition f, const char16_t* texto) {
  f.displayLabel = QString::fromUtf16(texto);
  return f;
}

// The snapshot's reference as the supplier file reads it: two digits of a month, a point,
// four of the year.
bool referenciaMensal(const QString& ref) {
  // The pattern checks only the shape, so "3.2024" or "03/2024" fail here; dataDaReferencia must
  // also yield a valid date for the text to pass. The pattern is static, so it is compiled once.
  static const QRegularExpression forma(QStringLiteral("^\\d{2}\\.\\d{4}$"));
  return forma.match(ref).hasMatch() && dataDaReferencia(ref).isValid();
}

FieldDefinition mesDeReferencia(FieldDefinition f) {
  // An empty message accepts the value; any other text is the refusal, with the rejected text
  // quoted.
  f.validate = [](const Value& v) {
    const QString ref = v.asString();
    if (referenciaMensal(ref)) return QString();
    return QStringLiteral("Valor recusado em \"REF\": %1 não é um mês de referência (MM.AAAA, por exemplo 03.2024).")
        .arg(text::quotedTyped(ref));
  };
  return f;
}

// Accounts with their entity's name; the inner join leaves out accounts whose EMPRESA has no
// TABEMPRESA row. aplicaEntidade's WHERE is appended right after this text, before the ORDER BY.
const QString kContas = QStringLiteral(
    "SELECT C.BANCO, C.AGENCIA, C.CONTA, C.BALCO, C.RECUR, C.DT_INSERIR, C.EMPRESA, E.NOME FROM DESCON C INNER JOIN "
    "TABEMPRESA E ON E.EMPRESA = C.EMPRESA");

}  // namespace

// The dataset is named from the argument, not from tipo_. defineCampos runs in the body, once
// tipo_ and conexao_ are set, and nothing is opened here.
AcertoLista::AcertoLista(ListaReferencia tipo, db::Connection& conexao)
    : cds(tipo == ListaReferencia::Fornecedores ? QStringLiteral("cdsFOR") : QStringLiteral("cdsConta")),
      tipo_(tipo),
      conexao_(conexao) {
  defineCampos();
}

AcertoLista::~AcertoLista() { cds.close(); }

// alteraTodas and semReferencia find the column through this; the accounts and chart lists share
// DT_INSERIR.
QString AcertoLista::campoReferencia() const {
  return tipo_ == ListaReferencia::Fornecedores ? QStringLiteral("REF") : QStringLiteral("DT_INSERIR");
}

void AcertoLista::defineCampos() {
  switch (tipo_) {
    case ListaReferencia::ContasCorrentes:
      // Each case binds the dataset to its table with key-only updates before adding the fields;
      // titulo sets the caption shown for a column.
      preparaListaRegistro(cds, conexao_, QStringLiteral("DESCON"), db::UpdateMode::WhereKeyOnly);
      for (const FieldDefinition& f :
           {titulo(referencia(campo(u"DT_INSERIR", FieldType::Date)), u"DATA"),
            titulo(chave(campo(u"CONTA", FieldType::String, 12, true)), u"CONTA"),
            titulo(campo(u"BANCO", FieldType::String, 3, true), u"BC"),
            titulo(campo(u"AGENCIA", FieldType::String, 6), u"AG"),
            titulo(campo(u"RECUR", FieldType::String, 60), u"TITULO"),
            titulo(campo(u"BALCO", FieldType::String, 6, true), u"PLANO"),
            titulo(campo(u"EMPRESA", FieldType::Integer), u"EMP"),
            titulo(campo(u"NOME", FieldType::String, 80), u"ENTIDADE")})
        cds.addField(f);
      break;
    case ListaReferencia::Fornecedores:
      preparaListaRegistro(cds, conexao_, QStringLiteral("SAGRES_FORNECEDOR"), db::UpdateMode::WhereKeyOnly);
      for (const FieldDefinition& f :
           {mesDeReferencia(referencia(campo(u"REF", FieldType::String, 10, true))), chave(campo(u"CPFCNPJ", FieldType::String, 20, true)),
            campo(u"NOME", FieldType::String, 80), campo(u"ENDERECO", FieldType::String, 120),
            campo(u"NUMERO", FieldType::String, 10), campo(u"BAIRRO", FieldType::String, 80),
            campo(u"CEP", FieldType::String, 20), campo(u"FONE", FieldType::String, 20),
            campo(u"TIPO", FieldType::String, 10), campo(u"UF", FieldType::String, 2),
            campo(u"CIDADE", FieldType::String, 80)})
        cds.addField(f);
      break;
    case ListaReferencia::ContasContabeis: {
      preparaListaRegistro(cds, conexao_, QStringLiteral("CONPLA_DORV"), db::UpdateMode::WhereKeyOnly);
      for (const FieldDefinition& f :
           {chave(campo(u"EMPRESA", FieldType::Integer, 0, true)), chave(campo(u"BALCO", FieldType::String, 6, true)),
            campo(u"TITCO", FieldType::String, 60), campo(u"D_C", FieldType::String, 1),
            referencia(campo(u"DT_INSERIR", FieldType::Date))})
        cds.addField(f);
      cds.addField(FieldDefinition::calculated(QStringLiteral("CONTA"), FieldType::String, 18));
      // The calculated CONTA is BALCO followed by the entity in at least two digits: BALCO
      // "111101" with EMPRESA 3 gives "11110103", and with EMPRESA 12 gives "11110112".
      // filtraContas matches the typed prefix against this value.
      cds.onCalcFields = [](db::ClientDataSet& d) {
        d.fieldByName(u"CONTA").setAsString(
            d.fieldByName(u"BALCO").asString() +
            QStringLiteral("%1").arg(d.fieldByName(u"EMPRESA").asInteger(), 2, 10, QLatin1Char('0')));
      };
      break;
    }
  }
}

// The condition is used as given. For accounts it goes between the join and the ORDER BY. For
// suppliers a null condition lists every row, while any non-null one, even an empty one, keeps
// only rows with a reference, and it must begin with its own " AND ". The chart statement ignores
// it.
QString AcertoLista::sqlBase(const QString& condicao) const {
  switch (tipo_) {
    case ListaReferencia::ContasCorrentes:
      return kContas + condicao + QStringLiteral(" order by C.CONTA");
    case ListaReferencia::Fornecedores:
      return condicao.isNull() ? QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR ORDER BY REF, NOME")
                               : QStringLiteral("SELECT * FROM SAGRES_FORNECEDOR WHERE NOT REF IS NULL ") + condicao +
                                     QStringLiteral("ORDER BY REF, NOME");
    case ListaReferencia::ContasContabeis:
      return QStringLiteral("SELECT DISTINCT EMPRESA, BALCO, TITCO, D_C, DT_INSERIR FROM CONPLA_DORV");
  }
  return {};
}

// Clears any client filter and bound values left by an earlier filter, so every row comes back;
// for suppliers the null condition also lists rows without a reference.
void AcertoLista::abre() {
  cds.close();
  cds.setFiltered(false);
  cds.params().clear();
  cds.setCommandText(sqlBase(QString()));
  cds.open();
}

QStringList AcertoLista::itensEntidade() {
  // This first item carries code 00, which aplicaEntidade reads as every entity.
  QStringList itens{QStringLiteral("00 - CONSOLIDADO")};
  const DataPacket p = conexao_.select(QStringLiteral("select * from tabempresa order by empresa ascending"));
  const qsizetype empresa = p.indexOf(u"EMPRESA");
  const qsizetype nome = p.indexOf(u"NOME");
  for (const QList<Value>& r : p.rows)
    itens << QStringLiteral("%1 - %2").arg(r.at(empresa).asInteger(), 2, 10, QLatin1Char('0')).arg(r.at(nome).asString());
  return itens;
}

bool AcertoLista::aplicaEntidade(const QString& item) {
  // The item's code is all that comes before its name, however many digits it has.
  const QString codigo = item.section(QStringLiteral(" - "), 0, 0);
  // For "00 - CONSOLIDADO" the code read is "00"; an item without " - " is read whole.
  const CodigoLido lido = leCodigo(codigo);
  if (lido.leitura == LeituraCodigo::Vazio) {
    person().show(QStringLiteral("ATENÇÃO"), QStringLiteral("Selecione uma Entidade ..."), MessageIcon::None);
    return false;
  }
  int empresa = 0;  // "00 - CONSOLIDADO": every entity
  // Only a code that reads validly as zero skips the lookup; any other text goes to
  // procuraEntidade, and its refusal text is shown as it comes.
  if (!lido.valido() || lido.numero != 0) {
    const EntidadeDigitada e = procuraEntidade(conexao_, codigo);
    if (!e.existe) {
      person().show(QStringLiteral("ATENÇÃO"), e.recusa, MessageIcon::Warning);
      return false;
    }
    empresa = e.codigo;
  }
  cds.close();
  cds.params().clear();
  // The entity is a number of our own making.
  cds.setCommandText(sqlBase(empresa > 0 ? QStringLiteral(" WHERE C.EMPRESA=%1 ").arg(empresa) : QString()));
  cds.open();
  return true;
}

void AcertoLista::filtraFornecedores(const QString& cpfcnpj, const QString& nome) {
  // Empty but not null, so sqlBase always adds the non-null reference clause, even when both
  // fields are blank.
  QString condicao = QStringLiteral("");
  db::Params params;
  if (!cpfcnpj.trimmed().isEmpty()) {
    condicao += QStringLiteral(" AND CPFCNPJ LIKE CAST(:CPFCNPJ AS VARCHAR(100)) ");
    // The text goes in untrimmed between wildcards, so "ab" becomes "%ab%"; trimming only decides
    // whether the field restricts at all.
    params.append({QStringLiteral("CPFCNPJ"), QStringLiteral("%") + cpfcnpj + QStringLiteral("%")});
  }
  if (!nome.trimmed().isEmpty()) {
    condicao += QStringLiteral(" AND NOME LIKE CAST(:NOME AS VARCHAR(200)) ");
    params.append({QStringLiteral("NOME"), QStringLiteral("%") + nome + QStringLiteral("%")});
  }
  cds.close();
  cds.setCommandText(sqlBase(condicao));
  cds.params() = params;
  cds.open();
}

void AcertoLista::filtraContas(const QString& conta, const QDate& dataMaior) {
  const bool porConta = !conta.trimmed().isEmpty();
  const bool porData = dataMaior.isValid();
  if (!porConta && !porData) {
    cds.setFiltered(false);
    return;
  }
  // The filter runs over the rows already loaded and sends no query. A row stays only if it passes
  // every active test, and the date must be strictly after dataMaior, so a row dated on that day
  // is hidden. The lambda holds its own copies of the arguments.
  cds.setFilterFunction([conta, dataMaior, porConta, porData](db::ClientDataSet& d) {
    if (porConta && !d.fieldByName(u"CONTA").asString().startsWith(conta)) return false;
    if (porData && !(d.fieldByName(u"DT_INSERIR").asDate() > dataMaior)) return false;
    return true;
  });
  cds.setFiltered(true);
}

void AcertoLista::corrigeDatas() {
  // For 2024 the update moves rows dated 15/12/2023 or 31/01/2024 to 01/01/2024 and leaves
  // 01/02/2024 as it is.
  const int ano = ExercicioDaEmpresa().trimmed().toInt();
  // Runs on the connection, outside the list's change log, so it takes effect without salva; abre
  // then reloads the list to show it.
  conexao_.execute(
      QStringLiteral("UPDATE CONPLA_DORV SET DT_INSERIR = :INICIO WHERE CONPLA_DORV.DT_INSERIR <= :FIM"),
      {{QStringLiteral("INICIO"), QDate(ano, 1, 1)}, {QStringLiteral("FIM"), QDate(ano, 1, 31)}});
  abre();
  person().show(QStringLiteral("MURAV"), QStringLiteral("Foi Corrigido as Datas Anteriores à 31/01/%1").arg(ano),
                MessageIcon::None);
}

namespace {

// Sets every listed row, also when the new value takes a row out of the list's filter.
void alteraListadas(db::ClientDataSet& cds, const QString& nome, const Value& valor) {
  // A row still in edit is posted first, so the edit below does not meet a pending one and the
  // value typed into it is kept.
  if (cds.state() == db::DataSetState::Edit || cds.state() == db::DataSetState::Insert) cds.post();
  QList<db::Bookmark> listadas;
  // Bookmarks are gathered while the filter is on, so only the rows the person sees change. The
  // filter is then switched off, because a new value could hide a row and a walk through the
  // filtered set would skip it.
  for (cds.first(); !cds.eof(); cds.next()) listadas << cds.bookmark();
  const bool filtrada = cds.filtered();
  cds.setFiltered(false);
  for (db::Bookmark b : listadas) {
    cds.gotoBookmark(b);
    cds.edit();
    cds.fieldByName(nome).setValue(valor);
    cds.post();
  }
  // The filter is restored as it was; rows the new value no longer matches leave the view but keep
  // the change.
  cds.setFiltered(filtrada);
  cds.first();
}

}  // namespace

bool AcertoLista::alteraTodas(const QDate& data) {
  if (!data.isValid()) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
    return false;
  }
  // An inactive list has nothing to change, yet true is still returned because the date itself was
  // accepted.
  if (cds.active()) alteraListadas(cds, campoReferencia(), data);
  return true;
}

bool AcertoLista::alteraTodas(const QString& ref) {
  // A reference that names no month would send the suppliers in no month at all.
  if (ref.trimmed().isEmpty() || !referenciaMensal(ref)) {
    person().show(QStringLiteral("Atenção"), QStringLiteral("Referência Inválida!"), MessageIcon::Warning);
    return false;
  }
  if (cds.active()) alteraListadas(cds, campoReferencia(), ref);
  return true;
}

bool AcertoLista::semReferencia(int posicao) const {
  const db::Field* f = cds.findField(campoReferencia());
  // A list without the column, or a position outside 0 to recordCount-1, counts as having a
  // reference.
  if (!f || posicao < 0 || posicao >= cds.recordCount()) return false;
  // Reads by position rather than through the cursor, so the list does not move; a value that
  // reads as blank text counts as missing.
  return cds.valueAt(posicao, f->index()).asString().trimmed().isEmpty();
}

bool AcertoLista::salva() {
  // With nothing pending, nothing is sent, and false tells the caller that nothing was saved.
  if (!temAlteracoes(cds)) {
    person().show(QStringLiteral("Atenção"), kMsgNadaASalvar, MessageIcon::Information);
    return false;
  }
  // A refusal from gravaLista is returned as it is, with no message from this method.
  if (!gravaLista(cds, conexao_)) return false;
  person().show(QStringLiteral("Atenção"), QStringLiteral("Informações Salvas Com Sucesso!"), MessageIcon::Information);
  return true;
}

void AcertoLista::volta() {
  if (!cds.active()) return;
  // cancel drops the row in edit and cancelUpdates drops the logged changes; only then is the list
  // closed.
  cds.cancel();
  cds.cancelUpdates();
  cds.close();
}

}  // namespace murav::registers
