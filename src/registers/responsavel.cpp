/*
 * Defines the responsible register's kinds and its list query, and checks the required fields.
 * CadastroResponsaveis hands sqlResponsaveis to its base class and adds a delete that asks first.
 */
#include "registers/responsavel.h"

#include "core/program/person.h"

namespace murav::registers {

const QList<TipoAgente>& tiposResponsavel() {
  // Built once, on the first call, and shared; its order sets the order of the WHEN branches in
  // sqlResponsaveis.
  static const QList<TipoAgente> tipos{
      {QStringLiteral("1"), QStringLiteral("Contador"), QStringLiteral("CONTADOR")},
      {QStringLiteral("2"), QStringLiteral("Técnico de Contabilidade"), QStringLiteral("TÉCNICO DE CONTABILIDADE")},
  };
  return tipos;
}

QString sqlResponsaveis() {
  QString caso = QStringLiteral("CASE TIPO");
  // Each kind adds WHEN 'code' THEN its list text; a TIPO outside the codes yields null in the
  // list.
  for (const TipoAgente& t : tiposResponsavel()) caso += QStringLiteral(" WHEN '%1' THEN '%2'").arg(t.codigo, t.lista);
  // The CASE result is cast to VARCHAR(30), so every row's TIPO has one declared type and width.
  return QStringLiteral("SELECT CODIGO, CPF, NOME, CAST(") + caso +
         QStringLiteral(" END AS VARCHAR(30)) AS TIPO FROM VELTO_RESPOSANVEL");
}

int campoResponsavelFaltando(const CamposResponsavel& c, QString& mensagem) {
  const struct {
    const QString* texto;
    const char* rotulo;
  } campos[] = {{&c.cpf, "CPF do Responsável"}, {&c.nome, "Nome do Responsável"}, {&c.email, "e-mail"},
                {&c.municipio, "Cidade"},       {&c.estado, "UF"},                  {&c.tipo, "Tipo do Responsável"}};
  for (int i = 0; i < 6; ++i) {
    // trimmed makes a field of spaces count as blank: with e-mail " " and the first two fields
    // filled, the result is 2 and the message names "e-mail".
    if (campos[i].texto->trimmed().isEmpty()) {
      mensagem = QStringLiteral("Campo \"") + QString::fromUtf8(campos[i].rotulo) +
                 QStringLiteral("\" de Preenchimento Obrigatório");
      return i;
    }
  }
  return -1;
}

CadastroResponsaveis::CadastroResponsaveis(db::ClientDataSet& registro, db::Connection& conexao)
    : CadastroPessoas(registro, conexao, sqlResponsaveis()) {}

bool CadastroResponsaveis::excluiPergunta() {
  if (person().ask(QStringLiteral("MURAV"), QStringLiteral("Deseja Realmente Excluir o Responsável?"),
                   MessageIcon::Question, Buttons::YesNo) != mrYes)
    return false;
  // The question comes before this check, so with nothing shown the person is asked and then
  // nothing is deleted.
  if (!mostrando()) return false;
  return exclui() == Salvamento::Salvo;
}

}  // namespace murav::registers
