/*
 * Builds one group per section from the definitions in secoesAcerto, each with a key field, a
 * lookup button, a reference month combo and "Executar", and places the groups on tabs by each
 * definition's tab title. Each show refills every reference combo with the months of the company's
 * year. "Executar" hands the key and month to executaAcerto and puts focus on whichever input the
 * result says is missing. The lookup fills the key from a TfrmCosulta query.
 */
#include "registers/ui/frm_acerto.h"

#include "core/database/main_data_module.h"
#include "core/dialogs/dimmed_background.h"
#include "core/dialogs/help_file.h"
#include "core/program/person.h"
#include "registers/ui/frm_cosulta.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace murav {

using registers::SecaoAcerto;

TfrmAcerto::TfrmAcerto(QWidget* parent)
    : QDialog(parent),
      PageControl1(new QTabWidget(this)),
      btnVoltar(new QPushButton(QStringLiteral("&Voltar"), this)),
      btnAjuda(new QPushButton(QStringLiteral("Ajuda"), this)),
      btnTodasContas(nullptr) {
  setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
  btnAjuda->setObjectName(QStringLiteral("btnAjuda"));
  btnAjuda->setVisible(false);
  btnVoltar->setAutoDefault(false);
  btnAjuda->setAutoDefault(false);

  // Tabs are keyed by title, so sections sharing a title land on one page. That page is created
  // when the title first appears, so tab order follows secoesAcerto.
  QHash<QString, QVBoxLayout*> abas;
  for (const registers::DefinicaoSecao& d : registers::secoesAcerto()) {
    if (!abas.contains(d.aba)) {
      auto* pagina = new QWidget(PageControl1);
      auto* l = new QVBoxLayout(pagina);
      PageControl1->addTab(pagina, d.aba);
      abas.insert(d.aba, l);
    }
    auto* grupo = new QGroupBox(d.grupo);
    auto* g = new QGridLayout(grupo);
    // Secao's members are filled in declaration order: section, key field, reference combo,
    // Executar, lookup button.
    Secao s{d.secao, new QLineEdit(grupo), new QComboBox(grupo),
            new QPushButton(QStringLiteral("Executar"), grupo), new QPushButton(QStringLiteral("..."), grupo)};
    s.referencia->setEditable(true);
    s.referencia->setInsertPolicy(QComboBox::NoInsert);  // a typed reference is used, never added
    s.executar->setAutoDefault(false);
    s.consulta->setAutoDefault(false);
    s.consulta->setToolTip(d.consultaTitulo);
    g->addWidget(new QLabel(d.rotuloChave, grupo), 0, 0);
    g->addWidget(s.chave, 0, 1);
    g->addWidget(s.consulta, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), grupo), 1, 0);
    g->addWidget(s.referencia, 1, 1);
    g->addWidget(s.executar, 1, 2);
    // Only the Programa section gets btnTodasContas; with no such definition it stays null.
    if (d.secao == SecaoAcerto::Programa) {
      btnTodasContas = new QPushButton(QStringLiteral("Colocar todas as Contas na Referência"), grupo);
      btnTodasContas->setObjectName(QStringLiteral("btnTodasContas"));
      btnTodasContas->setAutoDefault(false);
      btnTodasContas->setVisible(false);
      g->addWidget(btnTodasContas, 2, 1);
      connect(btnTodasContas, &QPushButton::clicked, this, &TfrmAcerto::todasContas);
    }
    abas.value(d.aba)->addWidget(grupo);
    // Each lambda captures the section by value, so the buttons stay bound to their own section.
    connect(s.executar, &QPushButton::clicked, this, [this, sec = d.secao] { executa(sec); });
    connect(s.consulta, &QPushButton::clicked, this, [this, sec = d.secao] { consulta(sec); });
    secoes_.append(s);
  }
  // A stretch after the last group keeps the groups at the top of each page.
  for (QVBoxLayout* l : abas) l->addStretch();

  auto* rodape = new QHBoxLayout;
  rodape->addWidget(btnAjuda);
  rodape->addStretch();
  rodape->addWidget(btnVoltar);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(rodape);
  connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnAjuda, &QPushButton::clicked, this, [] { AbreAjuda(QStringLiteral("::/IDH_Topic140.htm")); });
  resize(720, 480);
}

TfrmAcerto::~TfrmAcerto() = default;

const TfrmAcerto::Secao& TfrmAcerto::secao(SecaoAcerto s) const {
  for (const Secao& x : secoes_)
    if (x.secao == s) return x;
  // A section that is not in the list falls back to the first one.
  return secoes_.front();
}

void TfrmAcerto::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous shows, such as restoring a minimized window, keep the combos as they are; without
  // the data module nothing is loaded.
  if (event->spontaneous() || !dm) return;
  const QStringList itens = registers::referenciasDoAno(ExercicioDaEmpresa());
  for (const Secao& s : secoes_) {
    s.referencia->clear();
    s.referencia->addItems(itens);
    // Index -1 leaves no month chosen, so the user must pick or type one each time the screen is
    // opened.
    s.referencia->setCurrentIndex(-1);
  }
}

void TfrmAcerto::executa(SecaoAcerto sec) {
  const Secao& s = secao(sec);
  const registers::ResultadoAcerto r =
      registers::executaAcerto(dm->Conexao, sec, s.chave->text(), s.referencia->currentText());
  // Focus goes to the missing input; other results leave focus where it is.
  if (r == registers::ResultadoAcerto::SemReferencia) s.referencia->setFocus();
  if (r == registers::ResultadoAcerto::SemChave) s.chave->setFocus();
}

void TfrmAcerto::consulta(SecaoAcerto sec) {
  const Secao& s = secao(sec);
  const registers::DefinicaoSecao& d = registers::secaoAcerto(sec);
  TfrmCosulta frm(this);
  frm.setWindowTitle(d.consultaTitulo);
  frm.filtro = d.consultaFiltro;
  frm.campo = d.consultaCampo;
  if (AbreFormComFundo(&frm) == mrOk)
    s.chave->setText(frm.cds.isEmpty() ? QString() : frm.cds.fieldByName(d.consultaColuna).asString());
  s.chave->setFocus();
}

void TfrmAcerto::todasContas() {
  const Secao& s = secao(SecaoAcerto::Programa);
  // Only the Programa section's month is used, and only a missing month moves focus.
  if (registers::colocaTodasContasNaReferencia(dm->Conexao, s.referencia->currentText()) ==
      registers::ResultadoAcerto::SemReferencia)
    s.referencia->setFocus();
}

}  // namespace murav
