/*
 * Political-agent register form. The shared person-register base gets its titles, a
 * CadastroAgentes over the data module's agent dataset, and its help topic, while each field here
 * is bound to a dataset field name with its maximum length. Before saving, camposValidos asks
 * campoAgenteFaltando which entry is missing and passes its message and widget to faltando.
 */
#include "registers/ui/frm_ag_politico.h"

#include "core/database/main_data_module.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace murav {

TFrmAgPolitico::TFrmAgPolitico(QWidget* parent)
    : TFrmCadastroPessoa(QStringLiteral("Cadastro de Agente Político"), QStringLiteral("Cadastro de Agente Político"),
                         std::make_unique<registers::CadastroAgentes>(dm->cdsAGENTE, dm->Conexao),
                         QStringLiteral("::/IDH_Topic40.htm"), parent),
      edData(campoData(QStringLiteral("Data Cadastro:"), "edData", QStringLiteral("DATA"))),
      edCPF(campoTexto(QStringLiteral("CPF do Agente:"), "edCPF", QStringLiteral("CPF"), 15)),
      edRG(campoTexto(QStringLiteral("RG do Agente:"), "edRG", QStringLiteral("RG"), 10)),
      edOrgao(campoTexto(QStringLiteral("Órgão Expedidor:"), "edOrgao", QStringLiteral("ORGAO"), 10)),
      edNome(campoTexto(QStringLiteral("Nome do Agente:"), "edNome", QStringLiteral("NOME"), 60)),
      edCidade(campoTexto(QStringLiteral("Cidade:"), "edCidade", QStringLiteral("MUNICIPIO"), 60)),
      edUF(campoTexto(QStringLiteral("UF:"), "edUF", QStringLiteral("UF"), 2)),
      edEmail(campoTexto(QStringLiteral("e-mail:"), "edEmail", QStringLiteral("EMAIL"), 50)),
      cbTipo(campoLista(QStringLiteral("Tipo de Agente Político"), "cbTipo", QStringLiteral("TIPO"),
                        registers::tiposAgente())),
      lblAtencao(new QLabel(this)) {
  campoCodigo(QStringLiteral("Código:"));
  verificaCpf(edCPF, QStringLiteral("CPF do Agente Político Inválido!"));
  lblAtencao->setObjectName(QStringLiteral("lblAtencao"));
  lblAtencao->setText(QStringLiteral(
      "Atenção! A Data de Cadastro será Usada para que o sistema Exporte as Informações do \nCadastro do Agente "
      "Político portanto se quiser que os Cadastros sejam exportados em \njaneiro de 2015, preencha esse campo com "
      "uma Data dentro da mesma Referência \nex.: 01/01/2015."));
  lblAtencao->setStyleSheet(QStringLiteral("QLabel { color: red; font-weight: bold; }"));
  // The warning and a stretch go at the bottom of the register page, after the fields the
  // constructor created.
  paginaCadastro()->addWidget(lblAtencao);
  paginaCadastro()->addStretch();
}

bool TFrmAgPolitico::camposValidos() {
  // The texts are read in CamposAgente's order, which must match the widget list below.
  const registers::CamposAgente textos{edData->text(), edCPF->text(),    edRG->text(),
                                       edOrgao->text(), edNome->text(),  edCidade->text(),
                                       edUF->text(),    edEmail->text(), cbTipo->currentText()};
  QString mensagem;
  const int i = registers::campoAgenteFaltando(textos, mensagem);
  // A negative index means nothing is missing.
  if (i < 0) return true;
  // The returned index picks the widget from this list, so its order must match the texts above;
  // for example, index 1 is edCPF.
  const QList<QWidget*> campos{edData, edCPF, edRG, edOrgao, edNome, edCidade, edUF, edEmail, cbTipo};
  faltando(mensagem, campos.at(i));
  return false;
}

}  // namespace murav

namespace murav {

// Returns edData as the form's starting field, which is also the first entry in both lists above.
QWidget* TFrmAgPolitico::campoInicial() const { return edData; }

}  // namespace murav
