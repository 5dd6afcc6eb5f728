/*
 * Keeps four lists on one connection and a copy of each court table's codes. The lists are revenue
 * fichas (QRRECDIS, shared by the budget and extra-budget revenue tabs), expense fichas
 * (QRDESDIS), deductions (QRDEDUS) and work commitments (cdsEmpr). mostra opens every visible tab
 * for all entities, and filtra reopens them for one entity. Both put budget revenue codes into the
 * court's form and save them at once, and they save an extra-budget list when the database still
 * holds fichas of that kind without a code. The person's edits come through marcaTodos,
 * alternaExportacao and aplicaCodigo, after pedidoCodigo describes what to ask. salva writes each
 * visible list through gravaLista.
 */
#include "registers/fichas_tce.h"

#include "core/program/person.h"
#include "core/util/text_routines.h"
#include "registers/register_list.h"

#include <algorithm>

namespace murav::registers {

const QString kMsgInformacoesSalvas = QStringLiteral("Informações Salvas Com Sucesso!");
const QString kMsgSelecioneEntidade = QStringLiteral("Selecione uma Entidade ...");
const QString kMsgObraNaoEncontrada = QStringLiteral("Número Sequencial da Obra não Encontrado!");

namespace {

using db::ClientDataSet;
using db::FieldDefinition;

void mensagem(const QString& texto) { person().show(QStringLiteral("MURAV"), texto, MessageIcon::None); }

// Key fields: read-only, and part of the key that locates the row.
FieldDefinition chave(const char16_t* nome, FieldType tipo, int tamanho = 0) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), tipo, tamanho, true);
  f.inKey = true;
  f.readOnly = true;
  return f;
}

// A plain written field with the default flags.
FieldDefinition gravado(const char16_t* nome, FieldType tipo, int tamanho) {
  return FieldDefinition::data(QString::fromUtf16(nome), tipo, tamanho);
}

// Shown only: never part of an UPDATE nor of its WHERE.
FieldDefinition somenteLido(const char16_t* nome, FieldType tipo, int tamanho = 0) {
  FieldDefinition f = FieldDefinition::data(QString::fromUtf16(nome), tipo, tamanho);
  f.inUpdate = false;
  f.inWhere = false;
  f.readOnly = true;
  return f;
}

// The display account: the court account followed by the entity as two digits.
void calculaContaEmpresa(ClientDataSet& cds) {
  // A blank court account leaves BALCOEMP unset; otherwise BALCO_TCE "1234" with entity 3 gives
  // "123403", and an entity above 99 adds three digits.
  const QString balco = cds.fieldByName(u"BALCO_TCE").asString();
  if (balco.trimmed().isEmpty()) return;
  const qint64 empresa = cds.fieldByName(u"EMPRESA").asInteger();
  cds.fieldByName(u"BALCOEMP").setAsString(balco + QStringLiteral("%1").arg(empresa, 2, 10, QLatin1Char('0')));
}

// Revenue and expense lists share one layout and differ only in their two display columns; the
// calculated BALCOEMP is filled by calculaContaEmpresa.
void defineFichas(ClientDataSet& cds, bool receita) {
  // Cleared first, so the list holds exactly these fields.
  cds.clearFields();
  cds.addField(chave(u"FICHA", FieldType::Integer));
  cds.addField(gravado(u"EXP_TCE", FieldType::String, 1));
  cds.addField(gravado(u"COD_TCE", FieldType::String, 18));
  if (receita) {
    cds.addField(somenteLido(u"CODRE", FieldType::String, 13));
    cds.addField(somenteLido(u"NOMRE", FieldType::String, 60));
  } else {
    cds.addField(somenteLido(u"CODLO", FieldType::String, 7));
    cds.addField(somenteLido(u"NOME", FieldType::String, 60));
  }
  cds.addField(somenteLido(u"EMPRESA", FieldType::Integer));
  cds.addField(FieldDefinition::calculated(QStringLiteral("BALCOEMP"), FieldType::String, 14));
  cds.addField(somenteLido(u"BALCO_TCE", FieldType::String, 21));
  cds.onCalcFields = calculaContaEmpresa;
}

// The entity condition of a filter, of our own making from the chosen number.
QString condicaoEntidade(const QString& tabela, std::optional<int> entidade) {
  // No choice, or a number below 1 (the "00 - CONSOLIDADO" item is 0), adds no condition, so every
  // entity is listed; entity 4 on RECDIS gives " AND RECDIS.EMPRESA =4 ".
  if (!entidade || *entidade < 1) return {};
  return QStringLiteral(" AND %1.EMPRESA =%2 ").arg(tabela).arg(*entidade);
}

// One branch of an extra-budget list: the ficha's court account, whether it comes through
// the ficha's extra-budget account, and which fichas take it.
struct Ramo {
  // An SQL expression that becomes the BALCO_TCE column; comExtra adds the EXTRA join, and
  // condicao follows the EXTRA = 'S' test.
  QString conta;
  bool comExtra;
  QString condicao;
};

// The extra-budget fichas of RECDIS or DESDIS, one SELECT per branch joined by UNION and
// ordered by the court account; `selecao` is the select list with %1 for the account, `de`
// the table with its fixed join.
QString uniaoExtra(const QString& tabela, const QString& selecao, const QString& de, const QList<Ramo>& ramos,
                   const QString& entidade) {
  // LEFT JOIN, matching both the ficha's extra-budget account and its entity: fichas without one
  // stay, with NULL EXTRA columns.
  const QString extra =
      QStringLiteral("LEFT JOIN EXTRA ON EXTRA.EXTRA = %1.FICHA_EXTRA AND EXTRA.EMPRESA = %1.EMPRESA\n").arg(tabela);
  QStringList partes;
  for (const Ramo& r : ramos)
    partes << QStringLiteral("SELECT ") + selecao.arg(r.conta) + QStringLiteral("\nFROM ") + de +
                  (r.comExtra ? extra : QString()) + QStringLiteral("WHERE (%1.EXTRA = 'S') AND ").arg(tabela) +
                  r.condicao + entidade + u'\n';
  // ORDER BY 5 sorts the whole union by its fifth column, BALCO_TCE in both callers' select lists.
  // A plain UNION also drops duplicate rows.
  return partes.join(QStringLiteral("UNION\n")) + QStringLiteral("ORDER BY 5");
}

// The literal is cast to VARCHAR(21), the width of BALCO_TCE in defineFichas, so the fixed
// branches give the same column type as the COALESCE branch.
QString contaFixa(const char* conta) { return QStringLiteral("CAST('%1' AS VARCHAR(21))").arg(QString::fromLatin1(conta)); }

// Revenue prefers the extra-budget account's court account, expense the ficha's own.
QString sqlReceita(const QString& entidade, bool filtrada) {
  // The own-account branch excludes the prefix that the fixed branch takes, so each ficha falls in
  // one branch. Unfiltered, fichas without a court account are also left out; after a filter they
  // stay.
  QString propria = QStringLiteral("(NOT RECDIS.BALCO LIKE '3237%')");
  if (!filtrada) propria += QStringLiteral(" AND (NOT RECDIS.BALCO_TCE IS NULL)");
  return uniaoExtra(QStringLiteral("RECDIS"),
                    QStringLiteral("RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, %1 AS BALCO_TCE, "
                                   "CAST(NULL AS INTEGER) AS EMPRESA, RECDIS.EXP_TCE"),
                    QStringLiteral("RECDIS\nINNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE\n"),
                    {{QStringLiteral("COALESCE(EXTRA.BALCO_TCE, RECDIS.BALCO_TCE)"), true, propria},
                     {contaFixa("451120100"), false, QStringLiteral("(RECDIS.BALCO LIKE '3237%')")}},
                    entidade);
}

QString sqlDespesa(const QString& entidade, bool filtrada) {
  // Excludes both prefixes that the three fixed branches take. Those branches split the second
  // prefix by RPROC 'S' or 'N', so a ficha with that prefix and any other RPROC appears in no
  // branch.
  QString propria = QStringLiteral("(NOT DESDIS.BALCO LIKE '3237%') AND (NOT DESDIS.BALCO LIKE '3211%')");
  if (!filtrada) propria += QStringLiteral(" AND (NOT COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE) IS NULL)");
  return uniaoExtra(
      QStringLiteral("DESDIS"),
      QStringLiteral("DESDIS.COD_TCE, DESDIS.FICHA, DESDIS.CODLO, TABUNIDADE.NOME, %1 AS BALCO_TCE, "
                     "CAST(NULL AS INTEGER) AS EMPRESA, DESDIS.EXP_TCE"),
      QStringLiteral("DESDIS\nINNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO\n"),
      {{QStringLiteral("COALESCE(DESDIS.BALCO_TCE, EXTRA.BALCO_TCE)"), true, propria},
       {contaFixa("351120100"), false, QStringLiteral("(DESDIS.BALCO LIKE '3237%')")},
       {contaFixa("532200000"), false, QStringLiteral("(DESDIS.BALCO LIKE '3211%') AND (DESDIS.RPROC = 'S')")},
       {contaFixa("531200000"), false, QStringLiteral("(DESDIS.BALCO LIKE '3211%') AND (DESDIS.RPROC = 'N')")}},
      entidade);
}

QString sqlDeducoes(const QString& entidade) {
  // The shown CODRE is '9' followed by up to ten characters after the first: D.CODRE "1234567"
  // becomes "9234567". Only budget fichas with a valid revenue code and a reference of that prefix
  // are listed, and the entity condition applies to the joined RECDIS.
  return QStringLiteral(
             "SELECT D.COD_TCE, CAST('9'||SUBSTRING(D.CODRE FROM 2 FOR 10) AS VARCHAR(15)) AS CODRE, D.FICHA, "
             "D.CODRE_REF, T.CODRE_ORIGEM, T.NOMRE\n"
             "FROM RECORC_DEDUCOES D\nINNER JOIN RECDIS ON RECDIS.FICHA = D.FICHA\n"
             "INNER JOIN RECTAB T ON D.CODRE = T.CODRE\n"
             "WHERE (RECDIS.EXTRA = 'N') AND (SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') AND (T.VALIDO = 'S')") +
         entidade;
}

QString sqlOrcamentaria(const QString& entidade, bool filtrada) {
  // Budget fichas without the deduction prefix. Filtered, they are ordered by court account,
  // otherwise by revenue code; the entity condition goes between the two tests, since it begins
  // with " AND".
  return QStringLiteral(
             "SELECT RECDIS.COD_TCE, RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE, RECDIS.BALCO_TCE, "
             "CAST(NULL AS INTEGER) AS EMPRESA, RECDIS.EXP_TCE\n"
             "FROM RECDIS\nINNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE\n"
             "WHERE (RECDIS.EXTRA='N') ") +
         entidade + QStringLiteral(" AND (SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510')\nORDER BY ") +
         (filtrada ? QStringLiteral("RECDIS.BALCO_TCE") : QStringLiteral("RECDIS.CODRE"));
}

// Commitments of a positive value on budget fichas with ELEMENTO '51'; the LEFT JOIN keeps
// commitments without a supplier.
const QString kSqlObras = QStringLiteral(
    "SELECT DESPES.CODOBRA, DESPES.NEMPG, DESPES.DATAE, DESPES.VADEM, DESFOR.NOME, DESPES.PRODU, DESPES.PKEMP\n"
    "FROM DESPES\nINNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA\n"
    "LEFT JOIN DESFOR ON DESFOR.CODIF = DESPES.CODIF\n"
    "WHERE (DESPES.VADEM > 0) AND (DESDIS.EXTRA = 'N') AND (DESPES.ELEMENTO = '51')\nORDER BY DESPES.NEMPG");

// Counts of extra-budget fichas without a court code; salvaSePendente saves only when its count is
// above zero.
const QString kContaFichasReceitaSemCodigo = QStringLiteral(
    "SELECT COUNT(*) AS TOT FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE=RECDIS.CODRE WHERE RECDIS.EXTRA='S' "
    " AND RECDIS.COD_TCE IS NULL");
const QString kContaFichasDespesaSemCodigo = QStringLiteral(
    "SELECT COUNT(*)  AS TOT FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO=DESDIS.CODLO WHERE  "
    "DESDIS.EXTRA='S'  AND DESDIS.COD_TCE IS NULL");

// The first eight of the text's digits.
QString oitoDigitos(const QString& texto) { return SomenteNumeros(texto).left(8); }

// Closed before the command changes, so the open runs the new text.
void reabre(ClientDataSet& cds, const QString& sql) {
  cds.close();
  cds.setCommandText(sql);
  cds.open();
}

void editaSePreciso(ClientDataSet& cds) {
  // A row already in edit or insert keeps its state.
  if (cds.state() != db::DataSetState::Edit && cds.state() != db::DataSetState::Insert) cds.edit();
}

}  // namespace

FichasTce::FichasTce(db::Connection& conexao)
    : QRRECDIS(QStringLiteral("QRRECDIS")),
      QRDESDIS(QStringLiteral("QRDESDIS")),
      QRDEDUS(QStringLiteral("QRDEDUS")),
      cdsEmpr(QStringLiteral("cdsEmpr")),
      conexao_(conexao) {
  defineListas();
}

void FichasTce::defineListas() {
  preparaListaRegistro(QRRECDIS, conexao_, QStringLiteral("RECDIS"), db::UpdateMode::WhereKeyOnly);
  defineFichas(QRRECDIS, true);

  preparaListaRegistro(QRDESDIS, conexao_, QStringLiteral("DESDIS"), db::UpdateMode::WhereKeyOnly);
  defineFichas(QRDESDIS, false);

  preparaListaRegistro(QRDEDUS, conexao_, QStringLiteral("RECORC_DEDUCOES"), db::UpdateMode::WhereKeyOnly);
  // Rows are located by FICHA and CODRE_REF; COD_TCE is the only written field.
  QRDEDUS.addField(gravado(u"COD_TCE", FieldType::String, 25));
  QRDEDUS.addField(somenteLido(u"CODRE", FieldType::String, 18));
  QRDEDUS.addField(chave(u"FICHA", FieldType::Integer));
  QRDEDUS.addField(chave(u"CODRE_REF", FieldType::String, 26));
  QRDEDUS.addField(somenteLido(u"CODRE_ORIGEM", FieldType::String, 25));
  QRDEDUS.addField(somenteLido(u"NOMRE", FieldType::String, 60));

  preparaListaRegistro(cdsEmpr, conexao_, QStringLiteral("DESPES"), db::UpdateMode::WhereKeyOnly);
  // The work number is the only written field; each row is located by PKEMP.
  cdsEmpr.addField(gravado(u"CODOBRA", FieldType::Integer, 0));
  cdsEmpr.addField(somenteLido(u"NEMPG", FieldType::Integer));
  cdsEmpr.addField(somenteLido(u"DATAE", FieldType::Date));
  cdsEmpr.addField(somenteLido(u"VADEM", FieldType::Float));
  cdsEmpr.fieldByName(u"VADEM").setDisplayFormat(QStringLiteral("#,0.00;-#,0.00"));
  cdsEmpr.addField(somenteLido(u"NOME", FieldType::String, 50));
  cdsEmpr.addField(somenteLido(u"PRODU", FieldType::Memo));
  cdsEmpr.addField(chave(u"PKEMP", FieldType::Integer));
  // A work number the register of works does not hold is refused before it is posted.
  cdsEmpr.beforePost = [this](ClientDataSet& cds) {
    db::Field& obra = cds.fieldByName(u"CODOBRA");
    // An empty work number is not looked up, so a number can always be cleared.
    if (obra.isNull()) return true;
    const DataPacket achada = conexao_.select(QStringLiteral("select * from CADOBRA where SEQUENCIAL =:SEQ"),
                                              {{QStringLiteral("SEQ"), obra.value(), FieldType::Integer}});
    if (!achada.rows.isEmpty()) return true;
    mensagem(kMsgObraNaoEncontrada);
    // The rejected number is cleared and false is returned, so the post is refused with the field
    // empty.
    obra.clear();
    return false;
  };
}

// Receita and Orcamentaria both return QRRECDIS, so opening either tab replaces the rows of the
// other.
db::ClientDataSet& FichasTce::lista(AbaFicha aba) {
  switch (aba) {
    case AbaFicha::Obras:
      return cdsEmpr;
    case AbaFicha::Despesa:
      return QRDESDIS;
    case AbaFicha::Deducao:
      return QRDEDUS;
    case AbaFicha::Receita:
    case AbaFicha::Orcamentaria:
      break;
  }
  return QRRECDIS;
}

QList<EntidadeItem> FichasTce::entidades() {
  // The 0 item means all entities to condicaoEntidade; entity 7 shows as "07 - " and its name,
  // entity 123 as "123 - ".
  QList<EntidadeItem> itens{{0, QStringLiteral("00 - CONSOLIDADO")}};
  const DataPacket p = conexao_.select(QStringLiteral("select * from tabempresa order by empresa ascending"));
  const qsizetype empresa = p.indexOf(u"EMPRESA");
  const qsizetype nome = p.indexOf(u"NOME");
  for (const QList<Value>& linha : p.rows) {
    const int numero = int(linha[empresa].asInteger());
    itens.append({numero, QStringLiteral("%1 - %2").arg(numero, 2, 10, QLatin1Char('0')).arg(linha[nome].asString())});
  }
  return itens;
}

// Budget revenue, deductions and works all read the budget revenue table; works never ask for a
// code.
TabelaTce FichasTce::tabelaDe(AbaFicha aba) const {
  switch (aba) {
    case AbaFicha::Receita:
      return TabelaTce::ReceitaExtra;
    case AbaFicha::Despesa:
      return TabelaTce::DespesaExtra;
    case AbaFicha::Orcamentaria:
    case AbaFicha::Deducao:
    case AbaFicha::Obras:
      break;
  }
  return TabelaTce::ReceitaOrcamentaria;
}

void FichasTce::carregaCopia(TabelaTce tabela) {
  // A fresh copy replaces the old one even when the table is missing or fails to load, and
  // carregada then stays false, so every code tests invalid until a load succeeds.
  TabelaCopia copia;
  if (tabelaExiste(tabela)) {
    ClientDataSet dados;
    if (carregaTabela(tabela, dados)) {
      copia.carregada = true;
      const db::Field& codigo = dados.fieldByName(u"CODIGO");
      const db::Field* descricao = dados.findField(u"DESCRICAO");
      for (dados.first(); !dados.eof(); dados.next()) {
        const QString c = codigo.asString().trimmed();
        copia.codigos.insert(c);
        copia.ordenados.append(c);
        if (descricao) copia.nomes.insert(c, descricao->asString().trimmed());
      }
      // Sorted so that classificaAutomaticamente can look up a prefix with lower_bound.
      std::sort(copia.ordenados.begin(), copia.ordenados.end());
    }
  }
  copias_[int(tabela)] = std::move(copia);
}

const FichasTce::TabelaCopia& FichasTce::copiaDe(AbaFicha aba) const {
  // A table never loaded reads as an empty copy that is not loaded.
  static const TabelaCopia vazia;
  const auto it = copias_.constFind(int(tabelaDe(aba)));
  return it == copias_.constEnd() ? vazia : *it;
}

bool FichasTce::codigoValido(AbaFicha aba, const QString& codigo) const {
  const TabelaCopia& copia = copiaDe(aba);
  if (!copia.carregada || codigo.trimmed().isEmpty()) return false;
  // Only the digits are compared: "1.1.2" is looked up as "112".
  return copia.codigos.contains(SomenteNumeros(codigo));
}

QString FichasTce::descricaoCodigo(AbaFicha aba, const QString& codigo) const {
  if (!codigoValido(aba, codigo)) return {};
  const QString digitos = SomenteNumeros(codigo);
  // 17 spaces, the digits, two spaces, then the name; a code without a name ends after the two
  // spaces.
  return QString(17, u' ') + digitos + QStringLiteral("  ") + copiaDe(aba).nomes.value(digitos);
}

void FichasTce::abreReceita(const QString& entidade, bool filtrada) {
  reabre(QRRECDIS, sqlReceita(entidade, filtrada));
  // The rows are sorted locally by court account.
  QRRECDIS.setIndexFieldNames(QStringLiteral("BALCO_TCE"));
  QRRECDIS.first();
}

void FichasTce::abreDespesa(const QString& entidade, bool filtrada) {
  reabre(QRDESDIS, sqlDespesa(entidade, filtrada));
  QRDESDIS.setIndexFieldNames(QStringLiteral("BALCO_TCE"));
  QRDESDIS.first();
}

void FichasTce::abreDeducoes(const QString& entidade) {
  reabre(QRDEDUS, sqlDeducoes(entidade));
  QRDEDUS.setIndexFieldNames(QStringLiteral("CODRE"));
  QRDEDUS.first();
}

void FichasTce::abreOrcamentaria(const QString& entidade, bool filtrada) {
  // The local order is cleared, so the ORDER BY of the query holds.
  QRRECDIS.setIndexFieldNames(QString());
  reabre(QRRECDIS, sqlOrcamentaria(entidade, filtrada));
}

void FichasTce::abreObras() {
  reabre(cdsEmpr, kSqlObras);
  // The list opens straight into edit when it has rows.
  if (!cdsEmpr.isEmpty()) cdsEmpr.edit();
}

// Budget revenue codes are kept as the court writes them: eight digits, no dots. At the
// showing a ficha without a code takes its revenue code's first eight digits and a dotted
// code is cut down the same way; after a filter a ficha without a code takes its revenue
// code as it is.
void FichasTce::normalizaOrcamentaria(bool filtrada) {
  ClientDataSet& cds = QRRECDIS;
  db::Field& cod = cds.fieldByName(u"COD_TCE");
  const db::Field& codre = cds.fieldByName(u"CODRE");
  for (cds.first(); !cds.eof(); cds.next()) {
    if (cod.isNull()) {
      cds.edit();
      // Unfiltered, CODRE "1.1.1.2.08.1.1" gives the digits "111208 11" cut to "11120811"; after a
      // filter the whole CODRE is copied, dots included.
      cod.setAsString(filtrada ? codre.asString() : oitoDigitos(codre.asString()));
      cds.post();
    }
    // Only cutting a dotted code sets corrigidas_. A code filled just above is already dot-free
    // when unfiltered, and after a filter this step is skipped.
    if (!filtrada && cod.asString().contains(u'.')) {
      cds.edit();
      cod.setAsString(oitoDigitos(cod.asString()));
      cds.post();
      corrigidas_ = true;
    }
  }
  // Each edit is posted to the change log only; the caller saves the list afterwards.
  cds.first();
}

void FichasTce::salvaSePendente(AbaFicha aba) {
  // Any tab other than Receita counts expense fichas; this is called only for those two tabs.
  const QString& sql = aba == AbaFicha::Receita ? kContaFichasReceitaSemCodigo : kContaFichasDespesaSemCodigo;
  const DataPacket p = conexao_.select(sql);
  // No count, or zero, leaves the list untouched. Otherwise it is reopened on its first row and
  // saved, with the success message shown only when the save succeeds.
  if (p.rows.isEmpty() || p.rows[0][0].asInteger() <= 0) return;
  db::ClientDataSet& cds = lista(aba);
  cds.close();
  cds.open();
  cds.first();
  mostraSucessoSe(salvaLista(cds));
}

void FichasTce::mostra(const QList<AbaFicha>& visiveis) {
  // Reset at each showing; only normalizaOrcamentaria sets it.
  corrigidas_ = false;
  // Each visible tab overwrites titulo_, so the last visible of deduction, budget, extra revenue
  // and expense decides the title; works set none.
  if (visiveis.contains(AbaFicha::Deducao)) {
    titulo_ = QStringLiteral("Relacionamento das Receitas de Dedução");
    carregaCopia(TabelaTce::ReceitaOrcamentaria);
    abreDeducoes(QString());
  }
  if (visiveis.contains(AbaFicha::Orcamentaria)) {
    titulo_ = QStringLiteral("Relacionamento da Receita Orçamentária");
    carregaCopia(TabelaTce::ReceitaOrcamentaria);
    abreOrcamentaria(QString(), false);
    // The normalised codes are saved at once, and the list is reopened so that it shows the rows
    // as the database now holds them.
    normalizaOrcamentaria(false);
    mostraSucessoSe(salvaLista(QRRECDIS));
    abreOrcamentaria(QString(), false);
  }
  if (visiveis.contains(AbaFicha::Receita)) {
    titulo_ = QStringLiteral("Relacionamento da Receita Extra Orçamentária");
    carregaCopia(TabelaTce::ReceitaExtra);
    abreReceita(QString(), false);
    salvaSePendente(AbaFicha::Receita);
  }
  if (visiveis.contains(AbaFicha::Despesa)) {
    titulo_ = QStringLiteral("Relacionamento da Despesa Extra Orçamentária");
    carregaCopia(TabelaTce::DespesaExtra);
    abreDespesa(QString(), false);
    salvaSePendente(AbaFicha::Despesa);
  }
  if (visiveis.contains(AbaFicha::Obras)) abreObras();
}

void FichasTce::filtra(std::optional<int> entidade, const QList<AbaFicha>& visiveis) {
  // Without a choice, nothing is reopened. The consolidated item 0 passes this test and lists
  // every entity.
  if (!entidade) {
    mensagem(kMsgSelecioneEntidade);
    return;
  }
  // The RECDIS condition serves deductions too, since their query joins RECDIS.
  const QString receita = condicaoEntidade(QStringLiteral("RECDIS"), entidade);
  if (visiveis.contains(AbaFicha::Deducao)) {
    titulo_ = QStringLiteral("Relacionamento das Receitas de Deduções");
    carregaCopia(TabelaTce::ReceitaOrcamentaria);
    abreDeducoes(receita);
  }
  // Only the deduction tab changes the title and reloads its copy here; the other tabs keep those
  // from mostra.
  if (visiveis.contains(AbaFicha::Orcamentaria)) {
    abreOrcamentaria(receita, true);
    normalizaOrcamentaria(true);
    mostraSucessoSe(salvaLista(QRRECDIS));
    abreOrcamentaria(receita, true);
  }
  if (visiveis.contains(AbaFicha::Receita)) {
    abreReceita(receita, true);
    salvaSePendente(AbaFicha::Receita);
  }
  if (visiveis.contains(AbaFicha::Despesa)) {
    abreDespesa(condicaoEntidade(QStringLiteral("DESDIS"), entidade), true);
    salvaSePendente(AbaFicha::Despesa);
  }
}

// One list in one transaction: all of it is written, or none of it and its changes wait
// for correction.
bool FichasTce::salvaLista(db::ClientDataSet& cds) { return gravaLista(cds, conexao_); }

void FichasTce::mostraSucessoSe(bool ok) {
  if (ok) mensagem(kMsgInformacoesSalvas);
}

bool FichasTce::salva(const QList<AbaFicha>& visiveis) {
  // When no visible list has changes, the person is told and nothing is written.
  if (std::none_of(visiveis.cbegin(), visiveis.cend(), [this](AbaFicha aba) { return temAlteracoes(lista(aba)); })) {
    mensagem(kMsgNadaASalvar);
    return false;
  }
  bool ok = true;
  // A fixed order, whatever the order of visiveis.
  for (const AbaFicha aba : {AbaFicha::Receita, AbaFicha::Orcamentaria, AbaFicha::Despesa, AbaFicha::Obras,
                             AbaFicha::Deducao}) {
    if (!visiveis.contains(aba)) continue;
    // The budget revenue tab shares its list with the extra-budget revenue tab.
    if (aba == AbaFicha::Orcamentaria && visiveis.contains(AbaFicha::Receita)) continue;
    // A failed list does not stop the others, and lists already written stay saved.
    if (!salvaLista(lista(aba))) ok = false;
  }
  // The success message needs every list to succeed.
  mostraSucessoSe(ok);
  return ok;
}

void FichasTce::volta() {
  // Only the works list loses its edits. The other lists keep their unsaved changes, and any open
  // transaction on the connection is rolled back.
  if (cdsEmpr.active()) {
    if (cdsEmpr.state() == db::DataSetState::Edit) cdsEmpr.cancel();
    cdsEmpr.cancelUpdates();
  }
  if (conexao_.inTransaction()) conexao_.rollback();
  cdsEmpr.close();
}

void FichasTce::marcaTodos(AbaFicha aba, bool exporta) {
  db::ClientDataSet& cds = lista(aba);
  if (!cds.active() || cds.isEmpty()) return;
  const QString valor = exporta ? QStringLiteral("S") : QStringLiteral("N");
  db::Field& exp = cds.fieldByName(u"EXP_TCE");
  for (cds.first(); !cds.eof(); cds.next()) {
    // Rows already holding the value are skipped, so only real changes enter the log; the cursor
    // ends past the last row.
    if (exp.asString() == valor) continue;
    cds.edit();
    exp.setAsString(valor);
    cds.post();
  }
}

void FichasTce::alternaExportacao(AbaFicha aba) {
  db::ClientDataSet& cds = lista(aba);
  // A closed or empty list, or a recNo of 0, is left untouched.
  if (!cds.active() || cds.isEmpty() || cds.recNo() == 0) return;
  editaSePreciso(cds);
  db::Field& exp = cds.fieldByName(u"EXP_TCE");
  // Anything but "S", empty included, becomes "S".
  exp.setAsString(exp.asString() == u"S" ? QStringLiteral("N") : QStringLiteral("S"));
  cds.post();
}

std::optional<PedidoCodigo> FichasTce::pedidoCodigo(AbaFicha aba) {
  db::ClientDataSet& cds = lista(aba);
  // Works ask for no code, and a closed list gives nothing to ask.
  if (aba == AbaFicha::Obras || !cds.active()) return std::nullopt;
  const auto campo = [&cds](const char16_t* nome) { return cds.fieldByName(nome).asString(); };
  const QString sep = QStringLiteral(" - ");
  switch (aba) {
    case AbaFicha::Receita:
      // Each list code is one that ListaTce's constructor takes. The deduction request starts the
      // search at "9", and the budget request starts at the first four characters of CODRE.
      return PedidoCodigo{QStringLiteral("08"), QStringLiteral("Código da Receita Extra"),
                          campo(u"CODRE") + sep + campo(u"NOMRE"), {}, false};
    case AbaFicha::Despesa:
      return PedidoCodigo{QStringLiteral("03"), QStringLiteral("Código da Despesa Extra"),
                          campo(u"CODLO") + sep + campo(u"NOME"), {}, false};
    case AbaFicha::Deducao:
      return PedidoCodigo{QStringLiteral("15"), QStringLiteral("Códigos das Receitas de Dedução"),
                          campo(u"CODRE_REF") + sep + campo(u"NOMRE"), QStringLiteral("9"), true};
    case AbaFicha::Orcamentaria:
      return PedidoCodigo{QStringLiteral("11"), QStringLiteral("Código da Receita Orçamentária"),
                          campo(u"CODRE") + sep + campo(u"NOMRE"), campo(u"CODRE").left(4), false};
    case AbaFicha::Obras:
      break;
  }
  return std::nullopt;
}

void FichasTce::aplicaCodigo(AbaFicha aba, const QString& codigo) {
  // The copy is reloaded before writing, so later checks read the table as it is now.
  carregaCopia(tabelaDe(aba));
  db::ClientDataSet& cds = lista(aba);
  // An empty code writes nothing and leaves the ficha's code as it was.
  if (!cds.active() || cds.isEmpty() || codigo.isEmpty()) return;
  editaSePreciso(cds);
  // Written as given, dots included; no cut to eight digits happens here.
  cds.fieldByName(u"COD_TCE").setAsString(codigo);
  cds.post();
}

bool FichasTce::classificaAutomaticamente() {
  const TabelaCopia& copia = copiaDe(AbaFicha::Orcamentaria);
  // Without a loaded copy, the table present and rows to classify, false is returned and nothing
  // changes.
  if (!copia.carregada || !tabelaExiste(TabelaTce::ReceitaOrcamentaria) || !QRRECDIS.active() || QRRECDIS.isEmpty())
    return false;
  db::Field& cod = QRRECDIS.fieldByName(u"COD_TCE");
  const db::Field& codre = QRRECDIS.fieldByName(u"CODRE");
  for (QRRECDIS.first(); !QRRECDIS.eof(); QRRECDIS.next()) {
    // Only fichas without a code are classified; codes already typed are kept.
    if (!cod.asString().trimmed().isEmpty()) continue;
    const QString chave = RetiraPontos(codre.asString().left(10));
    // lower_bound finds the smallest code not below the key. With key "111208" and sorted codes
    // "1112", "11120800", "11120811", it lands on "11120800", which begins with the key and is
    // written.
    const auto it = std::lower_bound(copia.ordenados.cbegin(), copia.ordenados.cend(), chave);
    if (it == copia.ordenados.cend() || !it->startsWith(chave)) continue;
    QRRECDIS.edit();
    cod.setAsString(*it);
    QRRECDIS.post();
  }
  // Returns true even when no ficha matched.
  QRRECDIS.first();
  return true;
}

}  // namespace murav::registers
