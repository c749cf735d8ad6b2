#include "window/vexo_windowfit.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

const char *const FittedProperty = "vexoWindowFitted";

// The frame a window manager puts around a window: known once the window
// has been mapped, otherwise the usual title bar and borders.
QMargins frameOf(const QWidget *window)
{
    if (window->isVisible() && window->windowHandle()) {
        const QMargins margins = window->windowHandle()->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    return QMargins(6, 32, 6, 6);
}

} // namespace

Vexo_WindowFit::Vexo_WindowFit(QObject *parent) : QObject(parent)
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

Vexo_WindowFit::~Vexo_WindowFit() = default;

void Vexo_WindowFit::fit(QWidget *window)
{
    const QWidget *parent = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen *screen = parent && parent->screen() ? parent->screen()
                            : window->screen()          ? window->screen()
                                                        : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = frameOf(window);
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize needed = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QSize size = window->size().boundedTo(room).expandedTo(needed);
    if (size != window->size())
        window->resize(size);

    // Where the program put it; otherwise over the middle of its parent, as
    // a dialog opens (the dialog's own placing, which comes after this and
    // knows nothing of frames, is then left out). Then on the screen, frame
    // included.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    QRect place(window->pos(), size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (!placed) {
        const QWidget *over = window->parentWidget();
        place.moveCenter(over ? QRect(over->mapToGlobal(QPoint(0, 0)), over->size()).center() : available.center());
    }
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom())
        place.moveBottom(available.bottom());
    if (place.left() < available.left())
        place.moveLeft(available.left());
    if (place.top() < available.top())
        place.moveTop(available.top());
    // Moved, the dialog keeps this place when it is shown again.
    if (place.topLeft() != window->pos() || !placed)
        window->move(place.topLeft());
}

bool Vexo_WindowFit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && dialog->isWindow() && !dialog->property(FittedProperty).toBool()) {
            dialog->setProperty(FittedProperty, true);
            fit(dialog);
        }
    }
    return QObject::eventFilter(watched, event);
}
