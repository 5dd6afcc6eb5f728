#pragma once

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

namespace murav::testing {

// The person drags the right edge of a column's title until the column is `width` pixels
// wide, as with the mouse.
inline void dragColumnEdge(QHeaderView* header, int column, int width) {
  QWidget* area = header->viewport();
  const int y = header->height() / 2;
  const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
  const int to = edge + width - header->sectionSize(column);
  const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, y), area->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(area, &event);
  };
  send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace murav::testing
