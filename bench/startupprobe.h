#ifndef STARTUPPROBE_H
#define STARTUPPROBE_H

// What a child of the start-up benchmark reports: when its main() began,
// when its main window was first shown (the end of the first paint of the
// window's widgets), when the last paint of the window before the first
// idle ended, and when its event loop first went idle with the window
// ready, as readings of the monotonic clock, which its parent compares with
// the moment it started the child. Header only, so that the hello-world
// child needs nothing of the program.
//
// Idle is read from the dispatcher's aboutToBlock, which the plain Unix
// dispatcher (QT_NO_GLIB, set by the parent) emits only when nothing is
// pending.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace StartupProbe {

inline long long now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The application, watching the paints of its main window.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv, long long mainNs) : QApplication(argc, argv), mainNs(mainNs) {}

    QWidget *mainWindow = nullptr;
    // True once the window is ready (the program: brought up, no dialog).
    std::function<bool()> ready = []() { return true; };

    bool notify(QObject *receiver, QEvent *event) override
    {
        const bool paint = event->type() == QEvent::Paint && mainWindow && receiver->isWidgetType()
                           && static_cast<QWidget *>(receiver)->window() == mainWindow;
        if (!paint && painting && shownNs == 0)
            shownNs = lastPaintNs;
        const bool result = QApplication::notify(receiver, event);
        if (paint) {
            painting = true;
            lastPaintNs = now();
        }
        return result;
    }

    // Runs the event loop until the first idle with the window shown and
    // ready, then reports and ends the process at once (what comes after is
    // not measured).
    int execAndReport()
    {
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this]() {
            if (!inLoop || shownNs == 0 || !ready())
                return;
            std::printf("startup main=%lld shown=%lld painted=%lld idle=%lld\n", mainNs, shownNs, lastPaintNs, now());
            std::fflush(stdout);
            std::_Exit(0);
        });
        QTimer::singleShot(0, [this]() { inLoop = true; });
        return exec();
    }

private:
    long long mainNs;
    long long shownNs = 0;
    long long lastPaintNs = 0;
    bool painting = false;
    bool inLoop = false;
};

} // namespace StartupProbe

#endif
