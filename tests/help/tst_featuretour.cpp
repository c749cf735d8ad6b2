/*
 * Checks the feature tour dialog through its public methods and through child widgets found by
 * object name, so a renamed widget fails these tests. The startup preference runs opposite to the
 * check box: a checked box means the dialog is not shown on startup. Each test builds its own
 * dialog, so no state passes between them.
 */
#include <QtTest>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "help/vexo_featuretour.h"

class TestFeatureTour : public QObject
{
    Q_OBJECT

private slots:
    void layout()
    {
        Vexo_FeatureTour tour;
        QCOMPARE(tour.objectName(), QStringLiteral("Dialog_FeatureTour"));
        QCOMPARE(tour.windowTitle(), QStringLiteral("Software Overview"));
        QCOMPARE(tour.size(), QSize(327, 211));
        auto *label = tour.findChild<QLabel *>(QStringLiteral("label"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Take the Software Overview"));
        QCOMPARE(label->font().pointSize(), 15);
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        auto *text = tour.findChild<QLabel *>(QStringLiteral("label_2"));
        QVERIFY(text);
        QVERIFY(text->wordWrap());
        QCOMPARE(text->font().pointSize(), 13);
        QVERIFY(tour.findChild<QLabel *>(QStringLiteral("label_icon")));
        auto *box = tour.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Do not show this pop window again"));
        QVERIFY(!box->isChecked());
        auto *buttons = tour.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        QCOMPARE(buttons->buttons().size(), 2);
        QVERIFY(buttons->button(QDialogButtonBox::Close));
        // The tour button is identified by its visible text and then by its role. The pointer
        // stays null when no text matches, which the check after the loop catches before
        // buttonRole() gets it.
        QPushButton *take = nullptr;
        for (QAbstractButton *b : buttons->buttons()) {
            if (b->text() == QLatin1String("Take the Tour"))
                take = qobject_cast<QPushButton *>(b);
        }
        QVERIFY(take);
        QCOMPARE(buttons->buttonRole(take), QDialogButtonBox::AcceptRole);
        QVERIFY(tour.showOnStartup());
    }

    void checkBoxHoldsThePreference()
    {
        Vexo_FeatureTour tour;
        auto *box = tour.findChild<QCheckBox *>(QStringLiteral("checkBox"));
        tour.setShowOnStartup(false);
        QVERIFY(box->isChecked());
        QVERIFY(!tour.showOnStartup());
        tour.setShowOnStartup(true);
        QVERIFY(!box->isChecked());
        // Now the box is changed instead of the setter, so the preference has to be read from the
        // box itself: checked gives showOnStartup() false.
        box->setChecked(true);
        QVERIFY(!tour.showOnStartup());
    }

    void buttonsAcceptAndReject()
    {
        Vexo_FeatureTour tour;
        QSignalSpy accepted(&tour, &QDialog::accepted);
        QSignalSpy rejected(&tour, &QDialog::rejected);
        tour.show();
        tour.tourButton()->click();
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(tour.result(), int(QDialog::Accepted));
        QVERIFY(!tour.isVisible());
        // The same dialog is shown again after being accepted, and the spies are not cleared: one
        // rejection is added while the accepted count has to stay at 1.
        tour.show();
        tour.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Close)->click();
        QCOMPARE(rejected.size(), 1);
        QCOMPARE(accepted.size(), 1);
        QCOMPARE(tour.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestFeatureTour)
#include "tst_featuretour.moc"
