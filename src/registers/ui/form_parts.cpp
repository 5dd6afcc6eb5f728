/*
 * Builds widgets the register screens share: named buttons that never become the default, a date
 * field's calendar popup, and the setup of read-only list grids.
 */
#include "registers/ui/form_parts.h"

#include "registers/ui/register_widgets.h"

#include "core/dialogs/widget_tags.h"
#include "platform/db/dataset/dataset_table_model.h"
#include "registers/ui/grid_cursor.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableView>

namespace murav {

QPushButton* botaoRegistro(const QString& texto, const char* nome, QWidget* parent) {
  auto* b = new QPushButton(texto, parent);
  b->setObjectName(QString::fromLatin1(nome));
  // Turning off auto-default keeps Enter in a dialog from clicking this button.
  b->setAutoDefault(false);
  return b;
}

QPushButton* botaoCalendario(QLineEdit* campo, QWidget* parent) {
  QPushButton* b = botaoRegistro("btnCalendario", QStringLiteral("..."), parent);
  // The name is remade from the field's name, so each date field's button is found under its own
  // name.
  b->setObjectName(campo->objectName() + QStringLiteral("Calendario"));
  b->setToolTip(QStringLiteral("Calendário"));
  setTag(b, 55);  // enabled in edit mode only
  QObject::connect(b, &QPushButton::clicked, campo, [campo, b] {
    QDialog popup(b, Qt::Popup);
    popup.setObjectName(QStringLiteral("Calendario"));
    auto* calendario = new QCalendarWidget(&popup);
    (new QVBoxLayout(&popup))->addWidget(calendario);
    // Text not in dd/MM/yyyy, including an empty field, gives an invalid date, and the calendar
    // then opens on today.
    const QDate atual = QDate::fromString(campo->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
    calendario->setSelectedDate(atual.isValid() ? atual : QDate::currentDate());
    QObject::connect(calendario, &QCalendarWidget::activated, &popup, &QDialog::accept);
    // A single click, as well as Enter or a double-click, accepts, so one click picks the day.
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
  // Both the model and the view refuse edits: the model is read-only and the grid gets no edit
  // triggers.
  modelo->setReadOnly(true);
  preparaGradeRegistro(grade, modelo, QAbstractItemView::NoEditTriggers);
  applyGridStyle(grade, cores);
  ligaCursorGrade(grade, modelo);
  ordenaPorTitulo(grade, modelo);
}

}  // namespace murav
