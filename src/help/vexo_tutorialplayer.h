#ifndef VEXO_TUTORIALPLAYER_H
#define VEXO_TUTORIALPLAYER_H

// The video tutorial dialog: a tree of the tutorials (grouped by category)
// read from table WelcomeWizard of the device database, a video player with
// play, pause and stop buttons, a seek slider, the playing time and a volume
// slider. The videos are files in the folder "videos" of the working folder.

#include <QDialog>
#include <QList>

#include <phonon/MediaSource>
#include <phonon/phononnamespace.h>

#include "ui_vexo_tutorialplayer.h"

class QTreeWidgetItem;

namespace Phonon {
class MediaObject;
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
    Phonon::MediaObject *mediaObject() const;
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

    Ui::Dialog_TutorialPlayer ui;
    QList<QTreeWidgetItem *> tutorialItems;
    QList<Phonon::MediaSource> tutorialSources;
    QString shownTime;
    bool connected = false;
};

#endif
