#include "registers/ui/register_widgets.h"

#include "core/dialogs/grid_columns.h"
#include "core/dialogs/widget_tags.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace murav {

QPushButton* botaoRegistro(const char* nome, const QString& texto, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QString::fromLatin1(nome));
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
}

void CelulaColoridaDelegate::pintaCelula(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index, const QColor& fundo, const QColor& texto) const {
  painter->fillRect(option.rect, fundo);
  QStyleOptionViewItem simples(option);
  simples.state &= ~QStyle::State_Selected;
  for (const QPalette::ColorGroup grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    simples.palette.setColor(grupo, QPalette::Text, texto);
    simples.palette.setColor(grupo, QPalette::HighlightedText, texto);
  }
  CellTextDelegate::paint(painter, simples, index);
}

QPushButton* botaoCalendario(QLineEdit* campo, QWidget* parent) {
  QPushButton* b = botaoRegistro("btnCalendario", QStringLiteral("..."), parent);
  b->setObjectName(campo->objectName() + QStringLiteral("Calendario"));
  b->setToolTip(QStringLiteral("Calendário"));
  setTag(b, 55);  // enabled in edit mode only
  QObject::connect(b, &QPushButton::clicked, campo, [campo, b] {
    QDialog popup(b, Qt::Popup);
    popup.setObjectName(QStringLiteral("Calendario"));
    auto* calendario = new QCalendarWidget(&popup);
    (new QVBoxLayout(&popup))->addWidget(calendario);
    const QDate atual = QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    calendario->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    QObject::connect(calendario, &QCalendarWidget::activated, &popup, &QDialog::accept);
    QObject::connect(calendario, &QCalendarWidget::clicked, &popup, &QDialog::accept);
    popup.move(b->mapToGlobal(QPoint(0, b->height())));
    if (popup.exec() == QDialog::Accepted) {
      campo->setText(calendario->selectedDate().toString(QStringLiteral("dd/MM/yyyy")));
      campo->setFocus();
    }
  });
  return b;
}

void preparaGradeLista(QTableView* grade, db::DataSetTableModel* modelo, const GridColours& cores) {
  modelo->setReadOnly(true);
  preparaGradeRegistro(grade, modelo, QAbstractItemView::NoEditTriggers);
  applyGridStyle(grade, cores);
  ligaCursorGrade(grade, modelo);
  ordenaPorTitulo(grade, modelo);
}

}  // namespace murav
