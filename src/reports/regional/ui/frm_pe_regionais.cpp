/*
 * Shows the regional reports' chooser: a month combo box over a list of rows from
 * linhasRegionais(), with one opener and one mark for each of seven rows. The constructor builds
 * the openers of rows 0 to 3 and copies the annual ones into rows 4 to 6. A left-button release on
 * the list reaches eventFilter, which passes the row to ListView3Click. ListView3Click asks
 * cliqueRegional what that row and month give, then shows a message or runs an opener and shows
 * its dialog modally. Afterwards it marks the row visited and mostraEstado repaints the icons from
 * marcas_.
 */
#include "reports/regional/ui/frm_pe_regionais.h"

#include "core/base/app_exception.h"
#include "core/program/person.h"
#include "platform/report/ui/print_preview.h"
#include "reports/annexes/ui/chooser_parts.h"
#include "reports/regional/procurement_table.h"
#include "reports/regional/ui/frm_anexo_extra.h"
#include "reports/regional/ui/tabelas.h"

#include <QComboBox>
#include <QDialog>
#include <QMouseEvent>
#include <QStyle>
#include <QTreeWidget>

#include <memory>

namespace murav::reports::regional {

TfrmPE_REGIONAIS::TfrmPE_REGIONAIS(QWidget* parent, const std::array<AbreLinhaRegional, 3>& anuais)
    : QWidget(parent) {
  setObjectName(QStringLiteral("frmPE_REGIONAIS"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("Impressão de Relatórios Regionais"));
  mostraRelatorio = [this](report::Report& r) { report::ui::showPreview({&r}, this); };

  // The rows' screens read the preview at the moment they print, so a replaced one holds.
  auto mostra = [this](report::Report& r) { mostraRelatorio(r); };
  aberturas_[0] = [mostra](int tag, QWidget* pai) {
    auto* t = new TTabela_I(pai);
    t->Tag = tag;
    t->mostraRelatorio = mostra;
    return t;
  };
  aberturas_[1] = [mostra](int tag, QWidget* pai) {
    auto* t = new TTabela_II(pai);
    t->Tag = tag;
    t->mostraRelatorio = mostra;
    return t;
  };
  aberturas_[2] = [mostra](int tag, QWidget* pai) {
    // The dialog is held in a unique_ptr because FormShow can throw when the work file cannot be
    // read or created. The dialog is then freed and the exception reaches ListView3Click's catch;
    // release() hands the dialog over only once it has loaded.
    auto t = std::make_unique<TTabela_III>(pai);
    t->Tag = tag;
    t->mostraRelatorio = mostra;
    t->FormShow(arquivoDeProcessos());
    return t.release();
  };
  // This captures this rather than cbMesRef's value, because the combo box is created after the
  // openers and cbMesRef is still null at this point.
  aberturas_[3] = [this, mostra](int tag, QWidget* pai) {
    auto* t = new TFRMANEXO_EXTRA(pai);
    t->Tag = tag;
    t->cbMesRef = cbMesRef;
    t->mostraRelatorio = mostra;
    return t;
  };
  // anuais holds three openers, which fill rows 4, 5 and 6; an empty one leaves its row opening
  // nothing.
  for (size_t i = 0; i < anuais.size(); ++i) aberturas_[4 + i] = anuais[i];

  cbMesRef = criaMesRef(this);
  QList<QStringList> linhas;
  for (const LinhaRegional& l : linhasRegionais()) linhas << QStringList{l.anexo, l.demonstrativo};
  ListView3 = criaListaDeRelatorios(this, QStringLiteral("ListView3"), linhas);
  montaEscolhaDeMes(this, cbMesRef, ListView3);
  // Mouse events land on the viewport, not on the tree widget, so the filter is installed there.
  ListView3->viewport()->installEventFilter(this);
  mostraEstado();
}

TfrmPE_REGIONAIS::~TfrmPE_REGIONAIS() = default;

void TfrmPE_REGIONAIS::defineAbertura(int linha, AbreLinhaRegional abre) {
  if (linha >= 0 && linha < int(aberturas_.size())) aberturas_[size_t(linha)] = std::move(abre);
}

MarcaLinha TfrmPE_REGIONAIS::marca(int linha) const {
  // Any row outside the array reads as unmarked, so the list may hold more items than there are
  // marks.
  return linha >= 0 && linha < int(marcas_.size()) ? marcas_[size_t(linha)] : MarcaLinha::Nenhuma;
}

bool TfrmPE_REGIONAIS::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == ListView3->viewport() && evento->type() == QEvent::MouseButtonRelease) {
    const auto* m = static_cast<QMouseEvent*>(evento);
    // The list's click is the left button's; another button opens nothing.
    if (m->button() != Qt::LeftButton) return QWidget::eventFilter(objeto, evento);
    const QModelIndex onde = ListView3->indexAt(m->position().toPoint());
    ListView3Click(onde.isValid() ? onde.row() : -1);
  }
  return QWidget::eventFilter(objeto, evento);
}

void TfrmPE_REGIONAIS::mostraEstado() {
  const QIcon marcada = style()->standardIcon(QStyle::SP_DialogYesButton);
  const QIcon visitada = style()->standardIcon(QStyle::SP_DialogApplyButton);
  // Unmarked rows get a transparent 16 by 16 icon, which also replaces an icon set before.
  QPixmap vazio(16, 16);
  vazio.fill(Qt::transparent);
  for (int i = 0; i < ListView3->topLevelItemCount(); ++i) {
    const MarcaLinha m = marca(i);
    ListView3->topLevelItem(i)->setIcon(
        0, m == MarcaLinha::Visitada ? visitada : m == MarcaLinha::Marcada ? marcada : QIcon(vazio));
  }
}

void TfrmPE_REGIONAIS::ListView3Click(int linha) {
  const CliqueRegional c = cliqueRegional(linha, cbMesRef->currentIndex());
  // This marks the clicked row itself, so it relies on cliqueRegional setting marca only for a row
  // from 0 to 6.
  if (c.marca) marcas_[size_t(linha)] = MarcaLinha::Marcada;
  mostraEstado();
  if (!c.mensagem.isEmpty()) {
    person().show(QStringLiteral("Atenção"), c.mensagem, MessageIcon::Information);
    return;
  }
  if (c.abre < 0 || !aberturas_[size_t(c.abre)]) return;
  try {
    // The dialog is freed as soon as exec returns or anything throws, even though the opener gave
    // it the chooser as parent.
    const std::unique_ptr<QDialog> tela(aberturas_[size_t(c.abre)](c.tag, this));
    if (!tela) return;
    tela->exec();
  } catch (...) {
    AppException(std::current_exception());
    return;
  }
  // This marks the row whose screen opened, which is c.abre and need not be the clicked row.
  marcas_[size_t(c.abre)] = MarcaLinha::Visitada;
  mostraEstado();
}

}  // namespace murav::reports::regional
