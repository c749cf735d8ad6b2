#ifndef VEXO_FEATURETOUR_H
#define VEXO_FEATURETOUR_H

// The start-up software overview: invites the user to watch the video
// tutorials ("Take the Tour") and lets the automatic offer at start be turned
// off.

#include <QDialog>

#include "ui_vexo_featuretour.h"

class QPushButton;

class Vexo_FeatureTour : public QDialog
{
    Q_OBJECT

public:
    explicit Vexo_FeatureTour(QWidget *parent = nullptr);

    // Ticks "Do not show this pop window again" exactly when show is false.
    void setShowOnStartup(bool show);
    // True exactly when the check box is not ticked.
    bool showOnStartup() const;

    QPushButton *tourButton() const { return takeTourButton; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::Dialog_FeatureTour ui;
    QPushButton *takeTourButton = nullptr;
};

#endif
