/*
 * Plays tutorial videos chosen from a tree that is filled from a database table. loadTutorials()
 * builds two parallel lists, tree entries and media sources, in which the same index means the
 * same video; clicks and source changes are translated through that index. ensurePlayer() makes
 * the Phonon player on first use, and whichever of loading and creation comes second hands the
 * sources to the queue. From then on the media object's signals drive the buttons, the time
 * display and the selected entry, while showing the dialog starts playback and closing or hiding
 * stops it.
 */
#include "help/vexo_tutorialplayer.h"

#include <QCloseEvent>
#include <QDir>
#include <QHideEvent>
#include <QShowEvent>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidgetItem>
#include <QUrl>

#include <phonon/AudioOutput>
#include <phonon/MediaObject>
#include <phonon/SeekSlider>
#include <phonon/VideoPlayer>
#include <phonon/VolumeSlider>

#include "base/vexo_displaytext.h"
#include "base/messagehandler.h"

namespace {
// Marks the tree entries that stand for a category (not for a video).
constexpr int CategoryRole = Qt::UserRole + 1;
}

Vexo_TutorialPlayer::Vexo_TutorialPlayer(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    showTime(QStringLiteral("00:00"));
    connect(ui.treeWidget, &QTreeWidget::itemClicked, this, &Vexo_TutorialPlayer::itemClicked);
    // The lambdas ask for the media object at the click, not now, so building the dialog does not
    // create the player.
    connect(ui.toolButton_play, &QToolButton::clicked, this, [this]() { mediaObject()->play(); });
    connect(ui.toolButton_pause, &QToolButton::clicked, this, [this]() { mediaObject()->pause(); });
    connect(ui.toolButton_stop, &QToolButton::clicked, this, [this]() { mediaObject()->stop(); });
}

Vexo_TutorialPlayer::~Vexo_TutorialPlayer() = default;

Phonon::MediaObject *Vexo_TutorialPlayer::mediaObject()
{
    return ensurePlayer()->mediaObject();
}

Phonon::VideoPlayer *Vexo_TutorialPlayer::ensurePlayer()
{
    if (player)
        return player;
    player = new Phonon::VideoPlayer(Phonon::VideoCategory, ui.widget_video);
    player->setObjectName(QStringLiteral("videoPlayer"));
    ui.verticalLayout_video->addWidget(player);
    Phonon::MediaObject *media = player->mediaObject();
    connect(media, &Phonon::MediaObject::tick, this, &Vexo_TutorialPlayer::tick);
    connect(media, &Phonon::MediaObject::stateChanged, this, &Vexo_TutorialPlayer::stateChanged);
    connect(media, &Phonon::MediaObject::currentSourceChanged, this, &Vexo_TutorialPlayer::sourceChanged);
    // A load that ran before the player existed could not queue its list, so that happens now. It
    // has to follow the assignment of player, which queueSources() dereferences.
    queueSources();
    return player;
}

void Vexo_TutorialPlayer::queueSources()
{
    // All sources go to the queue; with no current source the first one
    // becomes current.
    Phonon::MediaObject *media = player->mediaObject();
    media->setCurrentSource(Phonon::MediaSource());
    media->clearQueue();
    if (!tutorialSources.isEmpty())
        media->enqueue(tutorialSources);
    media->setTickInterval(1000);
    ui.volumeSlider->setAudioOutput(player->audioOutput());
    ui.seekSlider->setMediaObject(media);
}

QString Vexo_TutorialPlayer::formatTime(qint64 milliseconds)
{
    // Both parts wrap at 60, so whole hours drop out: 3725000 ms is 62 minutes, shown as 2, and
    // 3725 seconds, shown as 5, giving "02:05".
    const qint64 minutes = (milliseconds / 60000) % 60;
    const qint64 seconds = (milliseconds / 1000) % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
}

void Vexo_TutorialPlayer::showTime(const QString &text)
{
    shownTime = text;
    ui.lcdNumber->display(text);
}

void Vexo_TutorialPlayer::loadTutorials()
{
    // 1. Forget the previous list.
    if (player) {
        player->mediaObject()->stop();
        player->mediaObject()->clearQueue();
    }
    // clear() deletes the entries, so the pointers in tutorialItems are invalid until that list is
    // emptied too.
    ui.treeWidget->clear();
    tutorialItems.clear();
    tutorialSources.clear();

    // 2.
    ui.splitter->setSizes({100, 400});

    // 3. and 4.
    QList<QTreeWidgetItem *> categories;
    // The false keeps Qt from opening a closed connection; the query then fails, the error is
    // logged and the tree stays empty.
    QSqlQuery query(QSqlDatabase::database(QLatin1String(QSqlDatabase::defaultConnection), false));
    if (!query.exec(QStringLiteral("SELECT * FROM WelcomeWizard"))) {
        logDebug(query.lastError().text());
    } else {
        const QDir workingFolder = QDir::current();
        while (query.next()) {
            const QSqlRecord row = query.record();
            const QString title = Vexo_DisplayText::translated(Vexo_DisplayText::TutorialContext,
                                                               row.value(QStringLiteral("Index")).toString());
            const QString category = Vexo_DisplayText::translated(
                Vexo_DisplayText::TutorialContext, row.value(QStringLiteral("Category")).toString().simplified());
            const QString file = row.value(QStringLiteral("File")).toString();

            auto *entry = new QTreeWidgetItem(QStringList(title));
            if (category.isEmpty()) {
                ui.treeWidget->addTopLevelItem(entry);
            } else {
                QTreeWidgetItem *group = nullptr;
                // Categories match without regard to case, and the first spelling read becomes the
                // heading: "Basics" followed by "BASICS" gives one group named "Basics".
                for (QTreeWidgetItem *candidate : qAsConst(categories)) {
                    if (candidate->text(0).compare(category, Qt::CaseInsensitive) == 0) {
                        group = candidate;
                        break;
                    }
                }
                if (!group) {
                    group = new QTreeWidgetItem(QStringList(category));
                    group->setData(0, CategoryRole, true);
                    ui.treeWidget->addTopLevelItem(group);
                    categories.append(group);
                }
                group->addChild(entry);
            }
            // Each row adds to both lists in the same pass, which keeps their indexes equal;
            // category headings go into neither.
            tutorialItems.append(entry);
            const QString path = workingFolder.absoluteFilePath(QStringLiteral("videos/%1").arg(file));
            tutorialSources.append(Phonon::MediaSource(QUrl::fromLocalFile(path)));
        }
    }

    // 5.
    ui.treeWidget->expandAll();

    // 6. to 8. The queue, the sliders and the media object's connections
    // are made when the player exists (ensurePlayer()); the tree and the
    // buttons are connected from the start.
    if (player)
        queueSources();
}

void Vexo_TutorialPlayer::stateChanged(Phonon::State newState, Phonon::State)
{
    switch (newState) {
    case Phonon::StoppedState:
        ui.toolButton_play->setEnabled(true);
        ui.toolButton_pause->setEnabled(false);
        ui.toolButton_stop->setEnabled(false);
        showTime(QStringLiteral("00:00"));
        break;
    case Phonon::PlayingState:
        ui.toolButton_play->setEnabled(false);
        ui.toolButton_pause->setEnabled(true);
        ui.toolButton_stop->setEnabled(true);
        break;
    case Phonon::PausedState:
        ui.toolButton_play->setEnabled(true);
        ui.toolButton_pause->setEnabled(false);
        ui.toolButton_stop->setEnabled(true);
        break;
    case Phonon::ErrorState:
        qDebug("Tutorial video error: %s", qUtf8Printable(mediaObject()->errorString()));
        mediaObject()->stop();
        break;
    case Phonon::LoadingState:
    case Phonon::BufferingState:
        break;
    }
}

void Vexo_TutorialPlayer::tick(qint64 time)
{
    showTime(formatTime(time));
}

void Vexo_TutorialPlayer::sourceChanged(const Phonon::MediaSource &source)
{
    showTime(QStringLiteral("00:00"));
    // A source that is not in the list gives -1 and leaves the selection alone. setCurrentItem()
    // does not emit itemClicked, so selecting here does not start the video again.
    const int index = tutorialSources.indexOf(source);
    if (index >= 0)
        ui.treeWidget->setCurrentItem(tutorialItems.at(index));
}

void Vexo_TutorialPlayer::itemClicked(QTreeWidgetItem *item, int)
{
    Phonon::MediaObject *media = mediaObject();
    // Stopping comes before the lookup, so a click on a category heading also ends the video that
    // is playing.
    media->stop();
    const int index = tutorialItems.indexOf(item);
    if (index < 0)
        return;
    media->setCurrentSource(tutorialSources.at(index));
    media->play();
}

void Vexo_TutorialPlayer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window, and
    // must not restart the first video.
    if (event->spontaneous() || tutorialSources.isEmpty())
        return;
    ui.treeWidget->setCurrentItem(tutorialItems.first());
    Phonon::MediaObject *media = mediaObject();
    media->stop();
    // Creating the player in mediaObject() may just have queued the whole list. It is emptied so
    // that with sources A, B and C, A becomes current and only B and C wait.
    media->clearQueue();
    media->setCurrentSource(tutorialSources.first());
    media->enqueue(tutorialSources.mid(1));
    media->play();
}

void Vexo_TutorialPlayer::closeEvent(QCloseEvent *event)
{
    // player is tested directly because mediaObject() would create one just to stop it.
    if (player)
        player->mediaObject()->stop();
    QDialog::closeEvent(event);
}

// A spontaneous hide, such as minimising, lets the video play on.
void Vexo_TutorialPlayer::hideEvent(QHideEvent *event)
{
    // Rejecting the dialog (Escape) hides it without a close event.
    if (!event->spontaneous() && player)
        player->mediaObject()->stop();
    QDialog::hideEvent(event);
}
