#pragma once

#include "registers/agente_politico.h"

// The register of the accountant (or accounting technician) responsible for sending the
// entity's data to the court.
namespace murav::registers {

// '1' "Contador" / "CONTADOR", '2' "Técnico de Contabilidade" / "TÉCNICO DE CONTABILIDADE".
const QList<TipoAgente>& tiposResponsavel();

// CODIGO, CPF, NOME and the kind's caption AS TIPO of every responsible, without order.
QString sqlResponsaveis();

// The texts of the required fields, in the checks' order.
struct CamposResponsavel {
  QString cpf, nome, email, municipio, estado, tipo;
};
// The index (0-5, in the order above) of the first one left blank, with its message; -1
// when all are filled.
int campoResponsavelFaltando(const CamposResponsavel& campos, QString& mensagem);

class CadastroResponsaveis : public CadastroPessoas {
 public:
  CadastroResponsaveis(db::ClientDataSet& registro, db::Connection& conexao);

  // Asks first; with nothing shown, then does nothing.
  bool excluiPergunta() override;
};

}  // namespace murav::registers
