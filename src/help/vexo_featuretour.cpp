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

void Vexo_FeatureTour::setShowOnStartup(bool show)
{
    ui.checkBox->setChecked(!show);
}

bool Vexo_FeatureTour::showOnStartup() const
{
    return !ui.checkBox->isChecked();
}
