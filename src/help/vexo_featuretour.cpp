#include "help/vexo_featuretour.h"

#include <QPushButton>

Vexo_FeatureTour::Vexo_FeatureTour(QWidget *parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    takeTourButton = ui.buttonBox->addButton(tr("Take the Tour"), QDialogButtonBox::AcceptRole);
    takeTourButton->setObjectName(QStringLiteral("pushButton_takeTour"));
    connect(ui.buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The word-wrapped invitation needs more height than the form's initial
// size once the dialog has widened to its title; a window's layout does not
// enforce the height its wrapped texts need, so the dialog grows here.
void Vexo_FeatureTour::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const int needed = heightForWidth(width());
    if (needed > height())
        resize(width(), needed);
}

void Vexo_FeatureTour::setShowOnStartup(bool show)
{
    ui.checkBox->setChecked(!show);
}

bool Vexo_FeatureTour::showOnStartup() const
{
    return !ui.checkBox->isChecked();
}
