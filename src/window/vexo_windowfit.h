#ifndef VEXO_WINDOWFIT_H
#define VEXO_WINDOWFIT_H

// Keeps the program's dialogs within the screen they open on (a laptop or
// a small panel of 1024 x 600 pixels): a dialog larger than the screen's
// free area is made smaller, down to no less than what its layout needs;
// it opens centred on the window it belongs to (the parent's window, or the
// shown window that one is in), with all of its frame, title bar included,
// on the screen. Done when a dialog is first shown; the user may
// make it larger afterwards, and shown again it opens where it was.

#include <QObject>

class QWidget;

class Vexo_WindowFit : public QObject
{
    Q_OBJECT

public:
    // Watches every dialog of the application while it lives.
    explicit Vexo_WindowFit(QObject *parent = nullptr);
    ~Vexo_WindowFit() override;

    // Fits the window now (whether or not it was fitted before).
    static void fit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

#endif
