// The one atomic save every file of the program goes through: whole content,
// streamed text and a writer on the device, each onto a full disk, and a
// failure of the caller's own.
#include <QtTest>

#include <QDir>
#include <QImage>

#include "fullfolder.h"
#include "base/vexo_savefile.h"
#include "testsupport.h"

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void writeFile(const QString &name, const QByteArray &content)
{
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(content), qint64(content.size()));
}

// Writes the content the way the row names; the save's result.
bool writeAs(const QString &how, Vexo_SaveFile &file, int size)
{
    if (how == QLatin1String("whole"))
        return file.write(QByteArray(size, 'a')) && file.commit();
    if (how == QLatin1String("text")) {
        for (int i = 0; i < size / 8; ++i) {
            file.text() << "line " << (i % 100) << '\n';
            file.lineDone();
        }
        return file.commit();
    }
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!image.save(file.device(), "PNG"))
        file.fail(QStringLiteral("the picture could not be encoded"));
    return file.commit();
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT

private slots:
    // What fits in the file's buffer (written only at the end) and what
    // goes to the file on the way both fail, with the system's reason, and
    // the old file stays as it was.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("size");
        QTest::newRow("whole, small") << "whole" << 100;
        QTest::newRow("whole, larger than the buffer") << "whole" << 200000;
        QTest::newRow("streamed text, small") << "text" << 100;
        QTest::newRow("streamed text, many chunks") << "text" << 400000;
        QTest::newRow("picture through the device") << "device" << 16;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(QString, how);
        QFETCH(int, size);
        Vexo_Test::FullFolder full(QStringLiteral("full"));
        QVERIFY2(full.isValid(), qPrintable(full.error()));
        const QByteArray old = "old content\n";
        QVERIFY2(full.put(QStringLiteral("file"), old), qPrintable(full.error()));
        Vexo_SaveFile file(full.filePath(QStringLiteral("file")));
        QVERIFY(file.open());
        QVERIFY2(full.fill(), qPrintable(full.error()));
        const bool saved = writeAs(how, file, size);
        full.release();
        QVERIFY(!saved);
        QCOMPARE(file.errorString(), full.reason());
        QCOMPARE(Vexo_Test::readFile(full.filePath(QStringLiteral("file"))).toUtf8(), old);
        QCOMPARE(entries(full.path()), QStringList(QStringLiteral("file")));
        // A second commit does not change its mind.
        QVERIFY(!file.commit());
    }

    // The same saves with room: exactly what was written replaces the old
    // file, text as UTF-8.
    void roomReplacesTheOldFile()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("room")));
        const QString name = QStringLiteral("room/file");
        writeFile(name, "old content that is longer than the new\n");
        Vexo_SaveFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.text() << QString::fromUtf8("25 \xc2\xb0""C") << '\n';
        QVERIFY(file.write("raw\n"));
        file.text() << "after\n";
        QVERIFY(file.commit());
        QCOMPARE(Vexo_Test::readFile(name).toUtf8(), QByteArray("25 \xc2\xb0""C\nraw\nafter\n"));
        QCOMPARE(entries(QStringLiteral("room")), QStringList(QStringLiteral("file")));

        QString error;
        QVERIFY(Vexo_SaveFile::save(name, "whole\n", &error));
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("whole\n"));
        QCOMPARE(error, QString());
    }

    // A failure of the caller's own drops the save with the caller's
    // reason; a file that cannot be made gives the system's.
    void failuresKeepTheOldFile()
    {
        QVERIFY(QDir().mkpath(QStringLiteral("kept")));
        const QString name = QStringLiteral("kept/file");
        writeFile(name, "old\n");
        Vexo_SaveFile file(name);
        QVERIFY(file.open());
        QVERIFY(file.write("new\n"));
        file.fail(QStringLiteral("the picture could not be encoded"));
        QVERIFY(!file.write("more\n"));
        QVERIFY(!file.commit());
        QCOMPARE(file.errorString(), QStringLiteral("the picture could not be encoded"));
        QCOMPARE(Vexo_Test::readFile(name), QStringLiteral("old\n"));
        QCOMPARE(entries(QStringLiteral("kept")), QStringList(QStringLiteral("file")));

        QString error;
        QVERIFY(!Vexo_SaveFile::save(QStringLiteral("no/such/folder/file"), "x", &error));
        QCOMPARE(error, QStringLiteral("No such file or directory"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("no")));
    }
};

QTEST_MAIN(TestSaveFile)
#include "tst_savefile.moc"
