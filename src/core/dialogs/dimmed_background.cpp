#include "dimmed_background.h"

#include "core/program/person.h"
#include "main_window.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <array>

namespace murav {
namespace {

const QColor kDimColour(83, 83, 83, 200);

// A layer that fills its parent and follows it when it is resized.
class DimmedLayer : public QWidget {
 public:
  explicit DimmedLayer(QWidget* covered) : QWidget(covered) {
    setObjectName(QStringLiteral("dimmedBackground"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(covered->rect());
    covered->installEventFilter(this);
  }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), kDimColour); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
  }
};

struct Level {
  bool busy = false;
  QPointer<DimmedLayer> layer;
};

std::array<Level, kDimmedBackgroundLevels>& levels() {
  static std::array<Level, kDimmedBackgroundLevels> l;
  return l;
}

QWidget* windowToCover() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return mainWindow();
}

// Takes a level for the lifetime of one call and gives it back however the call ends.
class LevelClaim {
 public:
  explicit LevelClaim(Level& level) : level_(level) {
    level_.busy = true;
    if (QWidget* covered = windowToCover()) {
      level_.layer = new DimmedLayer(covered);
      level_.layer->show();
      level_.layer->raise();
      // Painted now, so the dark layer is on the screen before the form appears above it.
      level_.layer->repaint();
    }
  }
  ~LevelClaim() {
    delete level_.layer.data();
    level_.busy = false;
  }
  LevelClaim(const LevelClaim&) = delete;
  LevelClaim& operator=(const LevelClaim&) = delete;

 private:
  Level& level_;
};

Level* firstFreeLevel() {
  for (Level& level : levels()) {
    if (!level.busy) return &level;
  }
  return nullptr;
}

}  // namespace

int AbreFormComFundo(QDialog* form) {
  Level* level = form ? firstFreeLevel() : nullptr;
  if (!level) return mrNone;
  const LevelClaim claim(*level);
  const int result = form->exec();
  return result == QDialog::Rejected ? mrCancel : result;
}

QWidget* dimmedBackground(int level) {
  if (level < 1 || level > kDimmedBackgroundLevels) return nullptr;
  return levels()[static_cast<size_t>(level - 1)].layer.data();
}

int dimmedBackgroundsInUse() {
  int n = 0;
  for (const Level& level : levels()) n += level.busy ? 1 : 0;
  return n;
}

}  // namespace murav
