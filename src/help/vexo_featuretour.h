#ifndef VEXO_FEATURETOUR_H
#define VEXO_FEATURETOUR_H
// Placeholder: replaced by the feature tour dialog.
#include <QDialog>
class Vexo_FeatureTour : public QDialog
{
    Q_OBJECT
public:
    explicit Vexo_FeatureTour(QWidget *parent = nullptr) : QDialog(parent) {}
    void setShowOnStartup(bool show) { showAtStart = show; }
    bool showOnStartup() const { return showAtStart; }
private:
    bool showAtStart = true;
};
#endif
