#ifndef VEXO_DOCUMENTVIEWER_H
#define VEXO_DOCUMENTVIEWER_H

// The program's own viewer of its documents, for a desktop that has no
// program to open them: the HTML pages of the folder "docs" (the user's
// guide, the register references) and its pictures (the board drawings).
// Links between those pages are followed here; any other link is handed
// back to the window (openRequested), which opens it as it opens every
// address. The window stays beside the main window, not modal.

#include <QDialog>
#include <QString>
#include <QUrl>

class QTextBrowser;
class QToolButton;

class Vexo_DocumentViewer : public QDialog
{
    Q_OBJECT

public:
    // documentsFolder: the only folder whose files are shown here.
    explicit Vexo_DocumentViewer(const QString &documentsFolder, QWidget *parent = nullptr);

    // Whether the viewer can show the address: an existing HTML page or
    // picture inside the documents folder.
    bool canShow(const QUrl &url) const;
    // Shows the page (at its fragment) or picture and brings the window to
    // the front. False, showing nothing new, when it cannot.
    bool showDocument(const QUrl &url);

    QUrl document() const { return shown; }
    QTextBrowser *browser() const { return textBrowser; }

signals:
    // A link the viewer does not follow itself (a web page, another file).
    void openRequested(const QUrl &url);

private:
    void followLink(const QUrl &url);
    void updateTitle();

    QString folder;
    QUrl shown;
    QTextBrowser *textBrowser = nullptr;
    QToolButton *backButton = nullptr;
    QToolButton *forwardButton = nullptr;
};

#endif
