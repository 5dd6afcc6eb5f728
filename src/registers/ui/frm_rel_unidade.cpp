/*
 * Prompts for a budget unit number and previews a report for it. The text is passed as typed to
 * the report object, which builds the report against the database connection; only a successful
 * preparation opens the print preview.
 */
#include "registers/ui/frm_rel_unidade.h"

#include "core/database/main_data_module.h"
#include "platform/report/ui/print_preview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace murav {

TfrmRelUnidade::TfrmRelUnidade(QWidget* parent)
    : QDialog(parent),
      edUO(new QLineEdit(this)),
      btnImprimir(new QPushButton(QStringLiteral("Imprimir"), this)),
      btnSair(new QPushButton(QStringLiteral("Sair"), this)) {
  setWindowTitle(QStringLiteral("Relatório para Localizar Unidades Orçamentárias com Entidades Diferentes"));
  edUO->setObjectName(QStringLiteral("edUO"));
  btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
  btnSair->setObjectName(QStringLiteral("btnSair"));
  // With auto-default off, Enter in the field does not press Imprimir or Sair.
  btnImprimir->setAutoDefault(false);
  btnSair->setAutoDefault(false);

  auto* titulo = new QLabel(QStringLiteral("Informe Unidade Orçamentária apontada pelo SAGRES"), this);
  titulo->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; font-size: 12pt; }"));
  auto* botoes = new QHBoxLayout;
  botoes->addStretch();
  botoes->addWidget(btnImprimir);
  botoes->addWidget(btnSair);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(titulo);
  layout->addWidget(new QLabel(
      QStringLiteral("Digite o Número da Unidade Orçamentária exibido no relatório de inconsistência do SAGRES:"), this));
  layout->addWidget(edUO);
  layout->addStretch();
  layout->addLayout(botoes);
  connect(btnImprimir, &QPushButton::clicked, this, &TfrmRelUnidade::imprimir);
  connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
  resize(560, 180);
}

TfrmRelUnidade::~TfrmRelUnidade() = default;

void TfrmRelUnidade::imprimir() {
  // A refused preparation leaves the dialog open with focus back on the number for another try.
  if (!rel_.prepara(dm->Conexao, edUO->text())) {
    edUO->setFocus();
    return;
  }
  report::ui::showPreview({&rel_.relatorio()}, this);
}

}  // namespace murav
