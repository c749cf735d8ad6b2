#ifndef VEXO_TUTORIALPLAYER_H
#define VEXO_TUTORIALPLAYER_H
// Placeholder: replaced by the tutorial player.
#include <QDialog>
class Vexo_TutorialPlayer : public QDialog
{
    Q_OBJECT
public:
    explicit Vexo_TutorialPlayer(QWidget *parent = nullptr) : QDialog(parent) {}
    void loadTutorials() {}
};
#endif
