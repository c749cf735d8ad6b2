#include "window/vexo_windowfit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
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

// The window a dialog opens over: the one its parent widget is in, or, when
// that is not shown (a dock widget that is hidden, say), the shown window
// that one belongs to; for a dialog without a parent (the program's own,
// such as the overview), the program's main window.
const QWidget *shownWindowOf(const QWidget *dialog)
{
    const QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    while (window && !window->isVisible())
        window = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    if (window || dialog->parentWidget())
        return window;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget *candidate : windows) {
        if (candidate != dialog && candidate->isVisible() && qobject_cast<const QMainWindow *>(candidate))
            return candidate;
    }
    return nullptr;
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
    QSize size = window->size().boundedTo(room).expandedTo(needed);
    // Word-wrapped texts need their height at this width, which a window's
    // layout does not give it by itself: given here, the dialog is placed
    // with the size it keeps.
    if (window->hasHeightForWidth())
        size.setHeight(qMax(size.height(), window->heightForWidth(size.width())));
    if (size != window->size())
        window->resize(size);

    // Where the program put it; otherwise centred on its window (the
    // dialog's own placing, which comes before this and knows nothing of
    // frames, is then left out). Then on the screen, frame included.
    const bool placed = window->testAttribute(Qt::WA_Moved);
    QRect place(window->pos(), size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    if (!placed) {
        const QWidget *over = shownWindowOf(window);
        place.moveCenter(over ? over->frameGeometry().center() : available.center());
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
