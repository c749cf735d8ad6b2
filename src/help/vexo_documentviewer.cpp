/*
 * Shows HTML pages and pictures from one folder in a text browser with back and forward buttons.
 * An address must pass canShow() before showDocument() loads it, a page through setSource() and a
 * picture inside a small generated page. A clicked link comes to followLink(), which scrolls
 * within the page, shows another document or emits openRequested(). The field shown holds the
 * address on display; relative links and the title depend on it, so both ways of loading must keep
 * it current.
 */
#include "help/vexo_documentviewer.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "help/vexo_addresspolicy.h"

namespace {

// Expects the suffix in lower case, since the comparison is case-sensitive; the callers lower it
// first, so "GUIDE.HTM" counts as a page.
bool isPage(const QString &suffix)
{
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm");
}

// The answer depends on the image plugins Qt finds at run time, so it can differ between machines.
bool isPicture(const QString &suffix)
{
    return QImageReader::supportedImageFormats().contains(suffix.toLatin1());
}

} // namespace

Vexo_DocumentViewer::Vexo_DocumentViewer(const QString &documentsFolder, QWidget *parent)
    : QDialog(parent), folder(documentsFolder)
{
    setObjectName(QStringLiteral("Dialog_DocumentViewer"));
    setModal(false);
    setWindowTitle(tr("Quorlin documents"));

    textBrowser = new QTextBrowser(this);
    textBrowser->setObjectName(QStringLiteral("textBrowser_document"));
    // Every link is looked at here first: only the documents folder is
    // shown in the viewer.
    textBrowser->setOpenLinks(false);
    textBrowser->setOpenExternalLinks(false);
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &Vexo_DocumentViewer::followLink);

    backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("toolButton_back"));
    backButton->setArrowType(Qt::LeftArrow);
    backButton->setToolTip(tr("Back"));
    backButton->setEnabled(false);
    forwardButton = new QToolButton(this);
    forwardButton->setObjectName(QStringLiteral("toolButton_forward"));
    forwardButton->setArrowType(Qt::RightArrow);
    forwardButton->setToolTip(tr("Forward"));
    forwardButton->setEnabled(false);
    connect(backButton, &QToolButton::clicked, textBrowser, &QTextBrowser::backward);
    connect(forwardButton, &QToolButton::clicked, textBrowser, &QTextBrowser::forward);
    connect(textBrowser, &QTextBrowser::backwardAvailable, backButton, &QWidget::setEnabled);
    connect(textBrowser, &QTextBrowser::forwardAvailable, forwardButton, &QWidget::setEnabled);
    // setSource(), Back and Forward all lead to this signal, so shown follows the history too.
    connect(textBrowser, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        shown = url;
        updateTitle();
    });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto *top = new QHBoxLayout;
    top->addWidget(backButton);
    top->addWidget(forwardButton);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(textBrowser);
    layout->addWidget(buttons);

    // The window takes at most 90 percent of the available screen: with 800 x 600 free, 860 x 640
    // becomes 720 x 540.
    QSize size(860, 640);
    if (const QScreen *display = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(display->availableGeometry().size() * 0.9);
    resize(size);
}

bool Vexo_DocumentViewer::canShow(const QUrl &url) const
{
    // refusal() also lets http and https addresses through, so the test for a local file is needed
    // as well.
    if (!url.isLocalFile() || !Vexo_AddressPolicy::refusal(url, folder).isEmpty())
        return false;
    const QFileInfo file(url.toLocalFile());
    const QString suffix = file.suffix().toLower();
    return file.isFile() && (isPage(suffix) || isPicture(suffix));
}

bool Vexo_DocumentViewer::showDocument(const QUrl &url)
{
    if (!canShow(url))
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    if (isPage(suffix)) {
        textBrowser->setSource(url);
    } else {
        // A picture on a page of its own, scaled to the viewer's width.
        textBrowser->document()->setBaseUrl(url);
        // The width is fixed when the picture is shown and does not follow a later resize: a
        // viewport of 800 gives 760, one of 150 gives the minimum of 200.
        textBrowser->setHtml(QStringLiteral("<html><head><title>%1</title></head><body><p align=\"center\">"
                                            "<img src=\"%2\" width=\"%3\"></p></body></html>")
                                 .arg(QFileInfo(url.toLocalFile()).fileName().toHtmlEscaped(),
                                      url.toString(QUrl::FullyEncoded).toHtmlEscaped())
                                 .arg(qMax(200, textBrowser->viewport()->width() - 40)));
        // setHtml() does not emit sourceChanged, so the address and title are updated by hand
        // here.
        shown = url;
        updateTitle();
    }
    show();
    raise();
    activateWindow();
    return true;
}

void Vexo_DocumentViewer::followLink(const QUrl &link)
{
    // With docs/index.html shown, "guide.html" becomes docs/guide.html and "#top" becomes
    // docs/index.html#top.
    const QUrl url = shown.resolved(link);
    // A place on the page shown.
    if (url.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment) && !url.fragment().isEmpty()
        && isPage(QFileInfo(shown.toLocalFile()).suffix().toLower())) {
        textBrowser->scrollToAnchor(url.fragment());
        return;
    }
    if (!showDocument(url))
        emit openRequested(url);
}

void Vexo_DocumentViewer::updateTitle()
{
    QString title = textBrowser->documentTitle();
    if (title.isEmpty())
        title = QFileInfo(shown.toLocalFile()).fileName();
    setWindowTitle(title.isEmpty() ? tr("Quorlin documents") : tr("%1 - Quorlin").arg(title));
}
