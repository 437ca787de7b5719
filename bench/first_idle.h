#pragma once
// Tells the bench the moment the program's window has been drawn and the loop is idle, then
// leaves at once: what happens at exit is not start-up.
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMenuBar>
#include <QMouseEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>

// The line ends with what the program wants the bench to know besides (a number), if anything.
inline void ReportIdle(const std::string& extra = {}) {
  const std::string line = extra.empty() ? "idle\n" : "idle " + extra + "\n";
  (void)!write(STDOUT_FILENO, line.data(), line.size());
  std::_Exit(0);
}

// Sees the first paint of any widget in the window (a window covered by opaque children gets
// none itself); once the loop returns from it, the whole window has been drawn.
class PaintProbe : public QObject {
 public:
  explicit PaintProbe(QWidget* widget, std::function<void()> first = {}) : target_(widget), first_(std::move(first)) {
    qApp->installEventFilter(this);
  }
  bool painted = false;
  std::chrono::steady_clock::time_point paintedAt;  // when the first paint began
  bool eventFilter(QObject* o, QEvent* e) override {
    if (painted || e->type() != QEvent::Paint || !o->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(o);
    if (w != target_ && !(target_->isWindow() && w->window() == target_)) return false;
    painted = true;
    paintedAt = std::chrono::steady_clock::now();
    if (first_) QTimer::singleShot(0, this, first_);
    return false;
  }

 private:
  QWidget* target_;
  std::function<void()> first_;
};

// Waits for the window's first paint (on a real X server the window manager maps it first),
// then for the loop to run dry, then calls done.
inline void WhenFirstDrawn(QWidget* window, std::function<void()> done) { new PaintProbe(window, std::move(done)); }

// A left click on an item of a menu bar, as the pupil's press and release over it.
inline void ClickMenuItem(QMenuBar* bar, QAction* item) {
  const QPointF at = bar->actionGeometry(item).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, bar->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }
}

// Runs `doSwitch` and the loop until `to` has been drawn.
inline void SwitchAndWait(QWidget* to, const std::function<void()>& doSwitch) {
  PaintProbe probe(to);
  doSwitch();
  while (!probe.painted) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Lets activation, decorations and painting run their course.
inline void Settle() {
  QEventLoop loop;
  QTimer::singleShot(50, &loop, &QEventLoop::quit);
  loop.exec();
}

// The switches each program counts, for callgrind's --toggle-collect=*CountedSwitch*.
inline constexpr int kSwitches = 10;
