// Documents, the help bar and the About box of the main window.
//
// Document addresses are settings: each can be set by an attribute of the
// root element of the settings file (~/.Quorlin/.Settings_<device>.xml):
//
//   datasheetAddress             data-sheet pattern, %1 = device name
//   userGuideAddress             evaluation board user-guide pattern, %1 = device name
//   evaluationBoardGuideAddress  evaluation board user guide (one address for all variants)
//   kxbGuideAddress              controller board (KXB) user guide
//   updateAddress                update page
//
// Without such an attribute the address is a page shipped in the folder
// "docs" of the working folder, so every entry opens something without a
// network. Whatever the file says, only web pages and files inside that
// folder reach the desktop (help/vexo_addresspolicy.h).
#include "window/quorlin.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableWidgetItem>

#include "base/messagehandler.h"
#include "base/vexo_displaytext.h"
#include "diagram/vexo_graphicsregisteritem.h"
#include "diagram/vexo_graphicsview.h"
#include "help/vexo_addresspolicy.h"
#include "help/vexo_documentviewer.h"
#include "base/vexo_ui.h"

namespace {

// The program's own documents: the folder "docs" of the working folder.
QString documentsFolder()
{
    return QDir::cleanPath(QDir::currentPath() + QStringLiteral("/docs"));
}

// "file://<working folder>/docs/" followed by a page, in encoded form so a %1
// of a pattern stays a place marker.
QString shippedDocument(const QString &page)
{
    QString base = QUrl::fromLocalFile(documentsFolder() + QLatin1Char('/')).toString(QUrl::FullyEncoded);
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + page;
}

QString withDevice(const QString &pattern, const QString &device)
{
    return pattern.contains(QLatin1String("%1")) ? pattern.arg(device) : pattern;
}

} // namespace

QString Quorlin::documentAddress(const QString &key) const
{
    const QString configured = settings.value(key).trimmed();
    if (!configured.isEmpty())
        return configured;
    if (key == QLatin1String("datasheetAddress"))
        return shippedDocument(QStringLiteral("registers_%1.html"));
    if (key == QLatin1String("userGuideAddress"))
        return shippedDocument(QStringLiteral("guide/index.html#%1"));
    if (key == QLatin1String("evaluationBoardGuideAddress"))
        return shippedDocument(QStringLiteral("guide/index.html"));
    if (key == QLatin1String("kxbGuideAddress"))
        return shippedDocument(QStringLiteral("guide/kxb.html"));
    if (key == QLatin1String("updateAddress"))
        return shippedDocument(QStringLiteral("guide/update.html"));
    return QString();
}

bool Quorlin::openAddress(const QUrl &url, const QString &failureTitle)
{
    const QString refusal = Vexo_AddressPolicy::refusal(url, documentsFolder());
    if (!refusal.isEmpty()) {
        // Encoded, so that the address is shown as it is and no part of it
        // is taken for markup.
        const QString address = url.toString(QUrl::FullyEncoded);
        qWarning("Address refused: %s: %s", qUtf8Printable(address), qUtf8Printable(refusal));
        Vexo_Ui::warning(this, failureTitle, tr("URL %1 is refused").arg(address) + QLatin1Char('\n') + refusal);
        return false;
    }
    if (Vexo_Ui::openUrl(url))
        return true;
    // The desktop has no program for it: the program's own viewer shows its
    // pages and pictures; for anything else the user learns where it is.
    if (url.isLocalFile()) {
        const QString path = QDir::toNativeSeparators(url.toLocalFile());
        if (!QFileInfo(url.toLocalFile()).isFile()) {
            Vexo_Ui::warning(this, failureTitle, tr("The document %1 is missing.").arg(path));
            return false;
        }
        if (documentViewer()->showDocument(url))
            return true;
        Vexo_Ui::warning(this, failureTitle,
                         tr("No program to open %1 was found.\nThe file is %2")
                             .arg(QFileInfo(url.toLocalFile()).fileName(), path));
        return false;
    }
    Vexo_Ui::warning(this, failureTitle,
                     tr("No program to open %1 was found.").arg(url.toString(QUrl::FullyEncoded)));
    return false;
}

Vexo_DocumentViewer *Quorlin::documentViewer()
{
    if (!viewer) {
        viewer = new Vexo_DocumentViewer(documentsFolder(), this);
        connect(viewer, &Vexo_DocumentViewer::openRequested, this, &Quorlin::showDocument);
    }
    return viewer;
}

void Quorlin::showDocument(const QUrl &url)
{
    openAddress(url, tr("Open Error"));
}

void Quorlin::showSchmatic()
{
    const QString docs = documentsFolder();
    const QString path = QStringLiteral("%1/docs/%2").arg(QDir::currentPath(), schematicFile);
    // The name comes from the device database; it must stay inside the
    // folder "docs" (no "..").
    const bool inside = QDir::cleanPath(path).startsWith(docs + QLatin1Char('/'));
    if (schematicFile.isEmpty() || !inside || !QFileInfo(path).isFile()) {
        Vexo_Ui::warning(this, tr("File not found"), tr("No schematic file found for this sensor"));
        return;
    }
    showDocument(QUrl::fromLocalFile(QDir::cleanPath(path)));
}

void Quorlin::showDatasheet()
{
    showDocument(QUrl(withDevice(documentAddress(QStringLiteral("datasheetAddress")), deviceName), QUrl::TolerantMode));
}

void Quorlin::showDeviceUserGuide()
{
    showDocument(QUrl(withDevice(documentAddress(QStringLiteral("userGuideAddress")), deviceName), QUrl::TolerantMode));
}

void Quorlin::showKXBUserGuide()
{
    showDocument(QUrl(documentAddress(QStringLiteral("kxbGuideAddress")), QUrl::TolerantMode));
}

void Quorlin::showAbout()
{
    const QStringList lines = {
        tr("Quorlin for %1\n\n").arg(deviceName),
        tr("GUI Version : %1").arg(initDialog.programVersionText()),
        tr("DLL Version : %1").arg(initDialog.libraryVersionText()),
        tr("Firmware Version : %1").arg(initDialog.firmwareVersionText()),
        tr("DUT Version : %1").arg(initDialog.dutVersionText()),
        tr("FPGA Version : %1").arg(initDialog.fpgaVersionText()),
    };
    Vexo_Ui::about(this, tr("Quorlin"), lines.join(QLatin1Char('\n')));
}

void Quorlin::setupHelpBar()
{
    // The current step is left first, while its model still exists, so its
    // marks on the diagram are hidden; then the steps of the previous
    // database go. A database without help steps leaves the help bar empty
    // rather than showing another device's steps over no model.
    QTableWidget *table = ui.tableWidget_helpBar;
    table->setRowCount(0);
    ui.textBrowser_helpBar->clear();
    delete helpBarModel;
    helpBarModel = nullptr;

    auto *model = new QSqlTableModel(nullptr, QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    model->setTable(QStringLiteral("HelpBar"));
    if (!model->select()) {
        logDebug(model->lastError().text());
        delete model;
        return;
    }
    while (model->canFetchMore())
        model->fetchMore();
    helpBarModel = model;

    if (table->columnCount() < 1)
        table->setColumnCount(1);
    table->setRowCount(model->rowCount());
    for (int row = 0; row < model->rowCount(); ++row) {
        auto *item = new QTableWidgetItem(
            Vexo_DisplayText::translated(Vexo_DisplayText::HelpContext, model->index(row, 0).data().toString()));
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        table->setItem(row, 0, item);
    }
}

namespace {

QString helpBarText(const QSqlTableModel *model, int row, int column)
{
    if (!model || row < 0 || row >= model->rowCount() || column >= model->columnCount())
        return QString();
    return model->index(row, column).data().toString();
}

void showPointers(Vexo_GraphicsView *view, const QString &symbol, bool visible)
{
    const QList<Vexo_GraphicsRegisterItem *> blocks = view->registerItems(symbol, Vexo_GraphicsRegisterItem::Block);
    for (Vexo_GraphicsRegisterItem *block : blocks) {
        if (QGraphicsPixmapItem *pointer = block->pointer())
            pointer->setVisible(visible);
    }
}

} // namespace

void Quorlin::updateHelpBar(int currentRow, int, int previousRow, int)
{
    if (currentRow == previousRow)
        return;

    if (previousRow >= 0) {
        const QString symbol = helpBarText(helpBarModel, previousRow, 2).simplified();
        if (!symbol.isEmpty())
            showPointers(ui.graphicsView, symbol, false);
    }

    if (currentRow >= 0) {
        ui.textBrowser_helpBar->setPlainText(
            Vexo_DisplayText::translated(Vexo_DisplayText::HelpContext, helpBarText(helpBarModel, currentRow, 1)));
        const QString symbol = helpBarText(helpBarModel, currentRow, 2).simplified();
        if (!symbol.isEmpty()) {
            ui.tabWidget_centralWidget->setCurrentIndex(0);
            showPointers(ui.graphicsView, symbol, true);
        } else if (currentRow == 0) {
            ui.tabWidget_centralWidget->setCurrentIndex(2);
        } else if (currentRow == ui.tableWidget_helpBar->rowCount() - 1) {
            ui.tabWidget_left->setCurrentIndex(0);
        }
    }

    if (QGraphicsScene *scene = ui.graphicsView->scene())
        scene->update();
}

void Quorlin::performanceTabIndexChanged(int index)
{
    const int row = ui.tableWidget_helpBar->currentRow();
    if (row < 0)
        return;
    const int column = ui.tableWidget_helpBar->currentColumn();
    if (index == 0) {
        updateHelpBar(-1, column, row, column);
        return;
    }
    if (row == ui.tableWidget_helpBar->rowCount() - 1)
        return;
    updateHelpBar(row, column, -1, column);
}
