/*
 * Widget factories and shared behaviour for the register screens: named buttons and fields, the
 * title panel, grid setup, a coloured cell delegate, fitting a window to its list, and a calendar
 * button for date fields. preparaGradeLista chains the others in a fixed order: it makes the model
 * read-only, sets up the grid over it, applies the colours, ties the grid's current row to the
 * dataset cursor, and enables sorting by column title. Refusal warnings are hooked once per model
 * through a dynamic property on the model itself. ajustaJanelaALista reads the current header and
 * row sizes, so it gives the right result only after the data is loaded and the columns are sized.
 */
#include "registers/ui/register_widgets.h"

#include "core/dialogs/grid_columns.h"
#include "core/dialogs/widget_tags.h"
#include "core/program/person.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "platform/widgets/column_fit.h"
#include "registers/ui/grid_cursor.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {

QPushButton* botaoRegistro(const char* nome, const QString& texto, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QString::fromLatin1(nome));
  // Turning autoDefault off means a focused button does not become the dialog's default, so
  // pressing Enter in a field of a register dialog does not click it.
  b->setAutoDefault(false);
  return b;
}

QLineEdit* campoRegistro(const char* nome, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(nome));
  return e;
}

QLabel* painelTitulo(const QString& texto, QWidget* parent) {
  auto* l = new QLabel(texto, parent);
  l->setMinimumHeight(34);
  l->setStyleSheet(QStringLiteral("QLabel { background: #2f4f6f; color: white; font-weight: bold; padding: 4px; }"));
  return l;
}

void preparaGradeRegistro(QTableView* grade, QAbstractItemModel* modelo, QAbstractItemView::EditTriggers edicao) {
  grade->setModel(modelo);
  grade->setSelectionBehavior(QAbstractItemView::SelectRows);
  grade->setSelectionMode(QAbstractItemView::SingleSelection);
  grade->setEditTriggers(edicao);
  grade->verticalHeader()->hide();
  fitColumns(grade);
  // Only a DataSetTableModel that can be edited gets the warning hook; read-only grids and other
  // models are set up without it.
  if (auto* dados = qobject_cast<db::DataSetTableModel*>(modelo); dados && edicao != QAbstractItemView::NoEditTriggers)
    avisaValoresRecusados(dados);
}

void avisaValoresRecusados(db::DataSetTableModel* modelo) {
  // Two tabs may show one list: its refusals are told once.
  if (modelo->property("avisaRecusas").toBool()) return;
  // The flag lives on the model, so grids that share one model share one connection. The
  // connection's context is the model, so it ends when the model is destroyed.
  modelo->setProperty("avisaRecusas", true);
  QObject::connect(modelo, &db::DataSetTableModel::editFailed, modelo,
                   [](const QString& motivo) { person().show(QStringLiteral("Atenção"), motivo, MessageIcon::Warning); });
}

void CelulaColoridaDelegate::pintaCelula(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index, const QColor& fundo, const QColor& texto) const {
  painter->fillRect(option.rect, fundo);
  QStyleOptionViewItem simples(option);
  // Clearing State_Selected stops the base paint from drawing the style's highlight over the
  // chosen background; the caller's colour stands in for selection.
  simples.state &= ~QStyle::State_Selected;
  // The text colour is set for all three colour groups and for HighlightedText, so it holds
  // whether the window is active, inactive or disabled.
  for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    simples.palette.setColor(grupo, QPalette::Text, texto);
    simples.palette.setColor(grupo, QPalette::HighlightedText, texto);
  }
  CellTextDelegate::paint(painter, simples, index);
}

namespace {

// What a column needs to show its title and the text of its first rows whole.
int larguraDosTextos(QTableView* lista, int coluna) {
  // This starts from the header's hint, so the title always fits. At most the first 200 rows are
  // measured: a list of 5000 rows is sized by rows 0 to 199.
  int largura = lista->horizontalHeader()->sectionSizeHint(coluna);
  const QAbstractItemModel* modelo = lista->model();
  if (!modelo) return largura;
  QStyleOptionViewItem opcao;
  opcao.font = lista->font();
  opcao.fontMetrics = lista->fontMetrics();
  for (int r = 0; r < qMin(modelo->rowCount(), 200); ++r) {
    const QModelIndex i = modelo->index(r, coluna);
    // The measurement goes through the delegate for each index, so a column with its own delegate
    // is measured as it is drawn.
    largura = qMax(largura, lista->itemDelegateForIndex(i)->sizeHint(opcao, i).width());
  }
  return largura;
}

}  // namespace

void ajustaJanelaALista(QWidget* janela, QTableView* lista) {
  // If the window has no screen yet, the primary screen is used; with no screen at all the window
  // is left as it is.
  QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
  if (!tela) return;
  // Activating the layout applies pending layout changes, so the list and window sizes read below
  // are current.
  if (janela->layout()) janela->layout()->activate();
  // What the window's frame and title take, where a window manager draws them.
  const QSize moldura = janela->isVisible() ? janela->frameGeometry().size() - janela->size() : QSize();
  const QRect area = tela->availableGeometry();
  // The largest client size that fits in the available area once the frame is taken off.
  const QSize cabe = area.size() - moldura;

  QHeaderView* colunas = lista->horizontalHeader();
  // Room for both frame edges and a vertical scroll bar is always reserved, whether or not a
  // scroll bar will show.
  int largura = 2 * lista->frameWidth() + lista->verticalScrollBar()->sizeHint().width();
  if (lista->verticalHeader()->isVisible()) largura += lista->verticalHeader()->width();
  if (widgets::fitsColumnsToContent(lista) && !widgets::columnWidthsKept(lista)) {
    // Columns that follow their content have been fitted into the list as it is, cut where
    // it is too narrow: the window takes what their content wants.
    for (int c = 0; c < colunas->count(); ++c) largura += widgets::wantedColumnWidth(lista, c);
  } else {
    // A stretched last column is as wide as the room left: unstretched, it shows the width
    // it keeps at the least; it takes its text's width when that is more.
    const bool estica = colunas->stretchLastSection();
    colunas->setStretchLastSection(false);
    // This is the logical index of the last visual section, so the stretch rule follows the last
    // column on screen even after columns have been moved.
    const int ultima = colunas->logicalIndex(colunas->count() - 1);
    for (int c = 0; c < colunas->count(); ++c) {
      if (colunas->isSectionHidden(c)) continue;
      largura +=
          c == ultima && estica ? qMax(colunas->sectionSize(c), larguraDosTextos(lista, c)) : colunas->sectionSize(c);
    }
    // The header's stretch setting is restored so the list looks as it did before the measuring.
    colunas->setStretchLastSection(estica);
  }
  // Room for a horizontal scroll bar is always added. Rows are added only until the height reaches
  // what fits, so a list of 10000 rows stops once the screen is full.
  int altura = colunas->height() + 2 * lista->frameWidth() + lista->horizontalScrollBar()->sizeHint().height();
  if (lista->model())
    for (int r = 0; r < lista->model()->rowCount() && altura < cabe.height(); ++r) altura += lista->rowHeight(r);

  const QSize fora = janela->size() - lista->size();  // what the window holds beside its list
  // The bounds keep the current size as a minimum and the larger of the current size and the
  // screen as a maximum. Example: a window 600 wide whose list needs 900, on a screen that fits
  // 1300, becomes 900 wide; if the list needs 1500 it becomes 1300; if it needs 400 it stays 600.
  const QSize nova(qBound(janela->width(), largura + fora.width(), qMax(janela->width(), cabe.width())),
                   qBound(janela->height(), altura + fora.height(), qMax(janela->height(), cabe.height())));
  // boundedTo cuts both sides to the screen, so a window already larger than the screen shrinks to
  // fit.
  janela->resize(nova.boundedTo(cabe));
  QRect onde = janela->frameGeometry();
  if (!area.contains(onde)) {
    // QRect::right() is left + width - 1, hence the +1. Example: an area 1366 wide starting at 0
    // and a frame 700 wide at left 900 is moved to left 666.
    onde.moveLeft(qBound(area.left(), onde.left(), area.right() - onde.width() + 1));
    onde.moveTop(qBound(area.top(), onde.top(), area.bottom() - onde.height() + 1));
    janela->move(onde.topLeft());
  }
}

QPushButton* botaoCalendario(QLineEdit* campo, QWidget* parent) {
  QPushButton* b = botaoRegistro("btnCalendario", QStringLiteral("..."), parent);
  // The object name is replaced with the field's name plus "Calendario", so each date field's
  // button gets its own name.
  b->setObjectName(campo->objectName() + QStringLiteral("Calendario"));
  b->setToolTip(QStringLiteral("Calendário"));
  setTag(b, 55);  // enabled in edit mode only
  // The connection's context is the field, so the lambda goes when the field is destroyed. The
  // popup is a local dialog that runs modally.
  QObject::connect(b, &QPushButton::clicked, campo, [campo, b] {
    // As a Qt::Popup, the dialog closes when the user clicks outside it; exec then returns
    // Rejected and the field is left unchanged.
    QDialog popup(b, Qt::Popup);
    popup.setObjectName(QStringLiteral("Calendario"));
    auto* calendario = new QCalendarWidget(&popup);
    (new QVBoxLayout(&popup))->addWidget(calendario);
    // Text not in the dd/MM/yyyy form parses to an invalid date, and the calendar then opens on
    // today.
    const QDate atual = QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    calendario->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    // Both activation (Enter or double-click) and a single click choose a day and close the popup.
    QObject::connect(calendario, &QCalendarWidget::activated, &popup, &QDialog::accept);
    QObject::connect(calendario, &QCalendarWidget::clicked, &popup, &QDialog::accept);
    // The popup opens just below the button's bottom-left corner.
    popup.move(b->mapToGlobal(QPoint(0, b->height())));
    if (popup.exec() == QDialog::Accepted) {
      campo->setText(calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
      campo->setFocus();
    }
  });
  return b;
}

void preparaGradeLista(QTableView* grade, db::DataSetTableModel* modelo, const GridColours& cores) {
  // The model is read-only and the grid gets no edit triggers, so preparaGradeRegistro does not
  // hook refusal warnings; the cursor link and sorting are added once the model is set.
  modelo->setReadOnly(true);
  preparaGradeRegistro(grade, modelo, QAbstractItemView::NoEditTriggers);
  applyGridStyle(grade, cores);
  ligaCursorGrade(grade, modelo);
  ordenaPorTitulo(grade, modelo);
}

}  // namespace murav
