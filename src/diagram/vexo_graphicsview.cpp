#include "diagram/vexo_graphicsview.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPair>
#include <QScrollBar>
#include <memory>
#include <vector>
#include <QWheelEvent>
#include <QtMath>

#include "base/vexo_displaytext.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "registers/vexo_registermap.h"
#include "registers/vexo_registerwidget.h"
#include "base/vexo_ui.h"

Vexo_GraphicsView::Vexo_GraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    // A diagram smaller than the view sits in its top-left corner; one larger
    // than the view starts scrolled there (showOrigin), where the sensor strip is.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Vexo_GraphicsView::showOrigin()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void Vexo_GraphicsView::fitScene()
{
    if (!scene())
        return;
    const QRectF rect = scene()->sceneRect();
    const QSize room = maximumViewportSize();
    if (rect.isEmpty() || room.width() < 50 || room.height() < 50)
        return;
    const double factor = qMin(1.0, qMin(room.width() / rect.width(), room.height() / rect.height()));
    resetTransform();
    // Not below the smallest scale zooming allows.
    scale(qMax(factor, 0.07), qMax(factor, 0.07));
    showOrigin();
}

void Vexo_GraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (autoFit)
        fitScene();
}

void Vexo_GraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The window's first sizes (before it is maximised) are not its last.
    if (autoFit && isVisible())
        fitScene();
}

QList<Vexo_GraphicsRegisterItem *> Vexo_GraphicsView::registerItems(const QString &symbol, int kinds) const
{
    QList<Vexo_GraphicsRegisterItem *> result;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() <= QGraphicsItem::UserType)
            continue;
        if (((item->type() & kinds) & 0xF) == 0)
            continue;
        auto *registerItem = dynamic_cast<Vexo_GraphicsRegisterItem *>(item);
        if (registerItem && registerItem->symbols().contains(symbol))
            result.append(registerItem);
    }
    return result;
}

bool Vexo_GraphicsView::zoom(double factor)
{
    const double width = transform().scale(factor, factor).mapRect(QRectF(0, 0, 1, 1)).width();
    if (width < 0.07 || width > 100)
        return false;
    autoFit = false;
    scale(factor, factor);
    return true;
}

void Vexo_GraphicsView::zoomIn()
{
    zoom(1.25);
}

void Vexo_GraphicsView::zoomOut()
{
    zoom(0.8);
}

void Vexo_GraphicsView::setChannel(int n)
{
    channel = n;
}

void Vexo_GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    if (!registerMap)
        return;
    // The topmost item that takes clicks: a guide's arrow over a block lets
    // the click through to the block.
    QGraphicsItem *item = nullptr;
    const QList<QGraphicsItem *> hit = items(event->pos());
    for (QGraphicsItem *candidate : hit) {
        if (candidate->acceptedMouseButtons() != Qt::NoButton) {
            item = candidate;
            break;
        }
    }
    if (!item || item->type() != Vexo_GraphicsRegisterItem::Block)
        return;
    auto *block = dynamic_cast<Vexo_GraphicsRegisterItem *>(item);
    if (!block)
        return;

    // The copies outlive the dialog, whose layout owns their editors.
    std::vector<std::unique_ptr<Vexo_RegisterWidget>> copies;
    QList<QPair<Vexo_RegisterWidget *, Vexo_RegisterWidget *>> pairs;

    QDialog dialog(this);
    dialog.setModal(true);
    dialog.setWindowTitle(Vexo_DisplayText::translated(Vexo_DisplayText::DiagramContext, block->name()));
    auto *layout = new QGridLayout(&dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    // OK waits while a field holds an entry it refused: the field gets the
    // focus, with its mark and reason in view. Leaving it again puts its
    // value back, so a second OK takes the value the field kept.
    connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, &pairs]() {
        for (const auto &pair : qAsConst(pairs)) {
            Vexo_RegisterSpinBox *spin = pair.second->spinBox();
            if (spin && spin->hasRefusedEntry()) {
                spin->setFocus();
                return;
            }
        }
        dialog.accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    const QStringList symbols = block->symbols();
    int row = 0;
    for (const QString &symbol : symbols) {
        layout->addWidget(new QLabel(symbol, &dialog), row, 0);
        Vexo_RegisterWidget *field = registerMap->registerWidget(symbol.simplified(), channel, true);
        if (field) {
            copies.emplace_back(field->clone());
            Vexo_RegisterWidget *copy = copies.back().get();
            layout->addWidget(copy->editor(), row, 1);
            pairs.append(qMakePair(field, copy));
        }
        ++row;
    }
    layout->addWidget(buttons, row, 0, 1, 2);

    // Keep the dialog clear of the view's right and bottom edges.
    int x = event->pos().x();
    int y = event->pos().y();
    const QRect bounds = geometry();
    if (bounds.right() - x < 350)
        x -= 350;
    if (x - bounds.left() < 350)
        x += 350;
    if (bounds.bottom() - y < 100)
        y -= 100;
    if (y - bounds.top() < 100)
        y += 100;
    dialog.setGeometry(QRect(mapToGlobal(QPoint(x, y)), QSize(10, 10)));

    if (Vexo_Ui::exec(&dialog) == QDialog::Accepted) {
        for (const auto &pair : qAsConst(pairs))
            pair.first->setValue(pair.second->value());
    }
}

void Vexo_GraphicsView::wheelEvent(QWheelEvent *event)
{
    zoom(qPow(2.0, -event->angleDelta().y() / 240.0));
    event->accept();
}
