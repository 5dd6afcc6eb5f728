/*
 * Defines the kinds of political agent, builds the SQL that lists and searches agents, and checks
 * the register's required fields. sqlAgentes turns the kinds table into a CASE, so the list shows
 * captions rather than digits. The two search builders fill a statement and its bound values, and
 * answer false only for a code that cannot be read as a whole number. CadastroPessoas runs the
 * list search on top of CadastroRegistro, and CadastroAgentes adds the confirmed deletion.
 */
#include "registers/agente_politico.h"

#include "core/program/person.h"
#include "core/util/sql_conditions.h"
#include "core/util/typed_code.h"

namespace murav::registers {

const QList<TipoAgente>& tiposAgente() {
  // Built once, on first use; the code is the text stored in TIPO. Only kind 5 has two different
  // captions: the drop-down's is accented and the list's is not.
  static const QList<TipoAgente> tipos{
      {QStringLiteral("1"), QStringLiteral("PREFEITO"), QStringLiteral("PREFEITO")},
      {QStringLiteral("2"), QStringLiteral("VICE-PREFEITO"), QStringLiteral("VICE-PREFEITO")},
      {QStringLiteral("3"), QStringLiteral("VEREADOR"), QStringLiteral("VEREADOR")},
      {QStringLiteral("4"), QStringLiteral("VEREADOR-PRESIDENTE"), QStringLiteral("VEREADOR-PRESIDENTE")},
      {QStringLiteral("5"), QStringLiteral("SECRETÁRIO MUNICIPAL"), QStringLiteral("SECRETARIO MUNICIPAL")},
      {QStringLiteral("6"), QStringLiteral("OUTROS"), QStringLiteral("OUTROS")},
  };
  return tipos;
}

QString sqlAgentes() {
  // With the table above this reads CASE TIPO WHEN '1' THEN 'PREFEITO' … WHEN '6' THEN 'OUTROS'
  // END. There is no ELSE, so a TIPO outside '1' to '6' lists as NULL; the longest caption,
  // VEREADOR-PRESIDENTE, has 19 characters and fits the VARCHAR(20).
  QString caso = QStringLiteral("CASE TIPO");
  for (const TipoAgente& t : tiposAgente())
    caso += QStringLiteral(" WHEN '%1' THEN '%2'").arg(t.codigo, t.lista);
  caso += QStringLiteral(" END");
  return QStringLiteral("SELECT CODIGO, CPF, NOME, CAST(") + caso +
         QStringLiteral(" AS VARCHAR(20)) AS TIPO FROM VELTO_AGENTEPOLITICO");
}

namespace {

// Read as every typed code is, so that a code the column cannot hold never reaches the
// engine (whose overflow error is English).
bool codigoInteiro(const QString& texto, qint64& codigo) {
  const CodigoLido lido = leCodigo(texto);
  // The number is written out even when the reading is invalid; callers use it only when true
  // comes back.
  codigo = lido.numero;
  return lido.valido();
}

}  // namespace

bool sqlPesquisaLista(const QString& base, bool porCodigo, const QString& texto, QString& sql, db::Params& params) {
  // The params are cleared first, so a caller can reuse the same list across searches.
  params.clear();
  if (porCodigo) {
    // An empty search by code lists every row.
    if (texto.trimmed().isEmpty()) {
      sql = base + QStringLiteral(" ORDER BY CODIGO");
      return true;
    }
    qint64 codigo = 0;
    if (!codigoInteiro(texto, codigo)) return false;
    sql = base + QStringLiteral("  WHERE CODIGO = :CODIGO ORDER BY CODIGO");
    params.append({QStringLiteral("CODIGO"), Value(codigo)});
    return true;
  }
  // A name search never fails: the text goes untrimmed between wildcards, so "SILVA" becomes
  // "%SILVA%".
  sql = base + QStringLiteral("  WHERE NOME LIKE CAST(:NOME AS VARCHAR(255)) ORDER BY CODIGO");
  params.append({QStringLiteral("NOME"), QStringLiteral("%") + texto + QStringLiteral("%")});
  return true;
}

bool sqlDialogoAgentes(OpcaoPesquisa opcao, const QString& texto, QString& sql, db::Params& params) {
  params.clear();
  sql = sqlAgentes();
  // Blank text adds no WHERE, so every agent is listed.
  if (!texto.trimmed().isEmpty()) {
    switch (opcao) {
      case OpcaoPesquisa::Codigo: {
        qint64 codigo = 0;
        if (!codigoInteiro(texto, codigo)) return false;
        sql += QStringLiteral(" WHERE CODIGO = :CODIGO");
        params.append({QStringLiteral("CODIGO"), Value(codigo)});
        break;
      }
      case OpcaoPesquisa::ComecaCom:
        sql += QStringLiteral(" WHERE ") + FiltroLikePalavras(u"NOME", texto);
        break;
      case OpcaoPesquisa::Contem:
        // Contem differs from ComecaCom only by the ';' put before the text handed to
        // FiltroLikePalavras.
        sql += QStringLiteral(" WHERE ") + FiltroLikePalavras(u"NOME", QStringLiteral(";") + texto);
        break;
    }
  }
  sql += QStringLiteral(" ORDER BY CODIGO ");
  return true;
}

int campoAgenteFaltando(const CamposAgente& c, QString& mensagem) {
  const struct {
    const QString* texto;
    const char* rotulo;
  } campos[] = {{&c.data, "Data de Cadastro"}, {&c.cpf, "CPF do Agente"},  {&c.rg, "RG do Agente"},
                {&c.orgao, "Orgão Expedidor"}, {&c.nome, "Nome do Agente"}, {&c.municipio, "Cidade"},
                {&c.uf, "UF"},                 {&c.email, "e-mail"},        {&c.tipo, "Tipo de Agente Político"}};
  // The bound 9 is the number of entries in campos, and the first blank one in that order wins.
  // With CPF and name both blank the answer is 1, with the "CPF do Agente" message; text made only
  // of blanks counts as blank.
  for (int i = 0; i < 9; ++i) {
    if (campos[i].texto->trimmed().isEmpty()) {
      mensagem = QStringLiteral("Campo \"") + QString::fromUtf8(campos[i].rotulo) +
                 QStringLiteral("\" de Preenchimento Obrigatório");
      return i;
    }
  }
  return -1;
}

// The same statement ordered by code is also the navigation statement that first and last reload
// the list with.
CadastroPessoas::CadastroPessoas(db::ClientDataSet& registro, db::Connection& conexao, const QString& sqlBase)
    : CadastroRegistro(registro, conexao, sqlBase, sqlBase + QStringLiteral(" ORDER BY CODIGO")), sqlBase_(sqlBase) {}

bool CadastroPessoas::pesquisa(bool porCodigo, const QString& texto) {
  QString sql;
  db::Params params;
  if (!sqlPesquisaLista(sqlBase_, porCodigo, texto, sql, params)) {
    // The text is read again only to pick the message: a code too large for the column gets
    // recusaCodigo's explanation, and anything else gets the request for a numeric code.
    const LeituraCodigo leitura = leCodigo(texto).leitura;
    person().show(QStringLiteral("Atenção"),
                  leitura == LeituraCodigo::GrandeDemais
                      ? recusaCodigo(QStringLiteral("pesquisado"), texto, leitura)
                      : QStringLiteral("Informe um Código numérico para pesquisar!"),
                  MessageIcon::Warning);
    return false;
  }
  abreLista(sql, params);
  return true;
}

CadastroAgentes::CadastroAgentes(db::ClientDataSet& registro, db::Connection& conexao)
    : CadastroPessoas(registro, conexao, sqlAgentes()) {}

bool CadastroAgentes::excluiPergunta() {
  if (!mostrando()) {
    person().show(QStringLiteral("MURAV"),
                  QStringLiteral("Nenhum Agente Político foi selecionado!!!\rPara selecionar dê um duplo click no "
                                 "Agente Político que deseja excluir!!!"),
                  MessageIcon::None);
    return false;
  }
  if (person().ask(QStringLiteral("MURAV"), QStringLiteral("Deseja Realmente Excluir o Agente Político?"),
                   MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  // Only a failure shows ultimoErro here; a refusal (Recusado) returns false without a message
  // from this method.
  const Salvamento s = exclui();
  if (s == Salvamento::Falhou) person().show(QStringLiteral("Erro"), ultimoErro(), MessageIcon::Error);
  return s == Salvamento::Salvo;
}

}  // namespace murav::registers
