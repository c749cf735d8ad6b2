#ifndef VEXO_TUTORIALPLAYER_H
#define VEXO_TUTORIALPLAYER_H

// The video tutorial dialog: a tree of the tutorials (grouped by category)
// read from table WelcomeWizard of the device database, a video player with
// play, pause and stop buttons, a seek slider, the playing time and a volume
// slider. The videos are files in the folder "videos" of the working folder.
//
// The video player (with its media object and audio output) is created when
// it is first needed, normally when a video first plays: creating it
// connects to the sound server, which a program start should not do.

#include <QDialog>
#include <QList>

#include <phonon/MediaSource>
#include <phonon/phononnamespace.h>

#include "ui_vexo_tutorialplayer.h"

class QTreeWidgetItem;

namespace Phonon {
class MediaObject;
class VideoPlayer;
}

class Vexo_TutorialPlayer : public QDialog
{
    Q_OBJECT

public:
    explicit Vexo_TutorialPlayer(QWidget *parent = nullptr);
    ~Vexo_TutorialPlayer() override;

    // Fills the tree and the media queue from the device database (default
    // connection); replaces whatever an earlier load put there.
    void loadTutorials();

    const QList<QTreeWidgetItem *> &items() const { return tutorialItems; }
    const QList<Phonon::MediaSource> &sources() const { return tutorialSources; }
    // The media object of the video player, which is created on first use.
    Phonon::MediaObject *mediaObject();
    // The video player if it has been created.
    Phonon::VideoPlayer *videoPlayer() const { return player; }
    // The time display's text ("mm:ss").
    QString timeText() const { return shownTime; }

    // "mm:ss" of a time in milliseconds; hours are not shown.
    static QString formatTime(qint64 milliseconds);

public slots:
    void stateChanged(Phonon::State newState, Phonon::State oldState);
    void tick(qint64 time);
    void sourceChanged(const Phonon::MediaSource &source);
    void itemClicked(QTreeWidgetItem *item, int column);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showTime(const QString &text);
    // Creates the video player on first use and gives it the list.
    Phonon::VideoPlayer *ensurePlayer();
    // Hands the sources to the media object's queue (steps 6 and 7 of a load).
    void queueSources();

    Ui::Dialog_TutorialPlayer ui;
    QList<QTreeWidgetItem *> tutorialItems;
    QList<Phonon::MediaSource> tutorialSources;
    QString shownTime;
    Phonon::VideoPlayer *player = nullptr;
};

#endif
