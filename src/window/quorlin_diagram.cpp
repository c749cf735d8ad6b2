// The main window's block diagram: the scene of overlay items built from the
// device database, the chip drawing behind it and the fixed items in the strip
// left of the drawing (sensor picture and caption, board setting button).

#include "window/quorlin.h"

#include <QFile>
#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsSvgItem>
#include <QPushButton>
#include <QSvgRenderer>

#include "base/vexo_displaytext.h"
#include "diagram/vexo_graphicsproxywidget.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsscene.h"
#include "diagram/vexo_graphicsview.h"

// May be called again to rebuild the diagram (device switch). A scene that the
// view still shows is deleted here together with all its items, including
// items others added to it (the device window's pictures); pointers to them
// must not be used afterwards. A caller that deleted the old scene itself
// before calling this is fine too: the view then has no scene any more.
void Quorlin::setupDiagram()
{
    Vexo_GraphicsView *view = ui.graphicsView;

    backgroundItem = nullptr;
    sensorIconItem = nullptr;
    sensorCaptionItem = nullptr;
    boardSettingProxy = nullptr;
    if (QGraphicsScene *oldScene = view->scene()) {
        view->setScene(nullptr);
        delete oldScene;
    }

    view->setRegisterMap(registerMap);

    auto *scene = new Vexo_GraphicsScene(view, 200, 0);
    view->setScene(scene);

    backgroundItem = new QGraphicsSvgItem();
    backgroundItem->setPos(200, 0);
    backgroundItem->setFlag(QGraphicsItem::ItemStacksBehindParent);
    scene->addItem(backgroundItem);
    const QString backgroundFile = QStringLiteral("images/%1.svg").arg(deviceName.toLower());
    if (QFile::exists(backgroundFile)) {
        auto *renderer = new QSvgRenderer(Vexo_DisplayText::translatedPicture(backgroundFile), backgroundItem);
        backgroundItem->setSharedRenderer(renderer);
    }

    sensorCaptionItem = new Vexo_GraphicsRegisterItem(QRectF(0, 480, 200, 30), QString());
    scene->addItem(sensorCaptionItem);

    sensorIconItem = new QGraphicsSvgItem();
    sensorIconItem->setPos(0, 240);
    scene->addItem(sensorIconItem);

    auto *button = new QPushButton(tr("Eval Board Setting"));
    button->resize(200, 50);
    QFont font = button->font();
    font.setPointSize(10);
    font.setBold(true);
    button->setFont(font);
    boardSettingProxy = new Vexo_GraphicsProxyWidget();
    boardSettingProxy->setWidget(button);
    scene->addItem(boardSettingProxy);
    boardSettingProxy->setPos(0, 530);
    boardSettingProxy->hide();
    connect(boardSettingProxy, &Vexo_GraphicsProxyWidget::clicked, this, &Quorlin::showSchmatic);

    // The view keeps its scale; at a size smaller than the scene it starts
    // at the left strip (sensor picture, caption, board setting button)
    // instead of wherever its first layout left the scroll bars. Asking the
    // scene for its rectangle brings it up to date with the items just added
    // (it is otherwise only grown later), so the view's scroll range is the
    // final one before it is scrolled.
    scene->sceneRect();
    view->showOrigin();
}
