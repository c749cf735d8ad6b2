#ifndef VEXO_INITDLLDIALOG_H
#define VEXO_INITDLLDIALOG_H
// Placeholder: replaced by the board initialisation dialog.
#include <QDialog>
class Vexo_RegisterMap;
class Vexo_InitDLLDialog : public QDialog
{
    Q_OBJECT
public:
    explicit Vexo_InitDLLDialog(QWidget *parent = nullptr) : QDialog(parent) {}
    void setRegisterMap(Vexo_RegisterMap *map) { registerMap = map; }
    void setProgramVersion(int a, int b, int c, int d) { version[0] = a; version[1] = b; version[2] = c; version[3] = d; }
    bool isInitialised() const { return false; }
    QString programVersionText() const { return QStringLiteral("N/A"); }
    QString libraryVersionText() const { return QStringLiteral("N/A"); }
    QString firmwareVersionText() const { return QStringLiteral("N/A"); }
    QString fpgaVersionText() const { return QStringLiteral("N/A"); }
    QString dutVersionText() const { return QStringLiteral("N/A"); }
    QString dutNameText() const { return QStringLiteral("N/A"); }
public slots:
    void run() {}
private:
    Vexo_RegisterMap *registerMap = nullptr;
    int version[4] = {0, 0, 0, 0};
};
#endif
