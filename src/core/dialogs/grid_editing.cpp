#include "core/dialogs/grid_editing.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QMetaObject>

namespace murav {

void confirmaCelulaEmEdicao(QAbstractItemView* grade) {
  if (!grade) return;
  // The open editor is a shown child of the viewport; a closed one is hidden until deleted.
  // The view's own slots know an editor from any other child and ignore the others.
  for (QWidget* editor : grade->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!editor->isVisibleTo(grade->viewport())) continue;
    QMetaObject::invokeMethod(grade, "commitData", Qt::DirectConnection, Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(grade, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  }
}

}  // namespace murav
