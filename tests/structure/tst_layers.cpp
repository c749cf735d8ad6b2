// The structure of src/ as its includes draw it: every folder sits in one
// layer, a folder includes only from the layers below its own (the window
// on top, the shared helpers at the bottom), and no files include each
// other in a circle. A unit is a class's files together (foo.h, foo.cpp and
// the form foo.ui, whose generated header is ui_foo.h).
//
// The figures are printed, so a failing run shows the whole picture: the
// arrows between folders, those that run up, and every circle.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <functional>

namespace {

// Top to bottom. Folders of one layer do not include each other.
const QList<QStringList> &layers()
{
    static const QList<QStringList> table = {
        {QStringLiteral("app"), QStringLiteral("cli")},
        {QStringLiteral("window")},
        {QStringLiteral("persistence"), QStringLiteral("help")},
        {QStringLiteral("device")},
        {QStringLiteral("measurement")},
        {QStringLiteral("sensors")},
        {QStringLiteral("diagram")},
        {QStringLiteral("registers")},
        {QStringLiteral("board")},
        {QStringLiteral("base")},
    };
    return table;
}

int layerOf(const QString &folder)
{
    for (int i = 0; i < layers().size(); ++i) {
        if (layers().at(i).contains(folder))
            return i;
    }
    return -1;
}

struct Include {
    QString from; // "window/quorlin.cpp"
    QString to;   // "board/vexo_hardware.h"
    int line = 0;
};

QString folderOf(const QString &path)
{
    return path.section(QLatin1Char('/'), 0, 0);
}

// A file's path without its extension.
QString stemOf(const QString &path)
{
    QString stem = path;
    stem.truncate(stem.lastIndexOf(QLatin1Char('.')));
    return stem;
}

class Sources
{
public:
    explicit Sources(const QString &srcDir) : root(srcDir)
    {
        QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.ui")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(srcDir).relativeFilePath(it.next());
            if (path.contains(QLatin1Char('/')))
                files.append(path);
        }
        std::sort(files.begin(), files.end());
        // Generated form headers name their form.
        for (const QString &file : qAsConst(files)) {
            if (file.endsWith(QLatin1String(".ui")))
                forms.insert(QStringLiteral("ui_%1.h").arg(QFileInfo(file).completeBaseName()), file);
        }
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""));
        for (const QString &file : qAsConst(files)) {
            if (file.endsWith(QLatin1String(".ui")))
                continue;
            QFile f(QDir(srcDir).filePath(file));
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            int number = 0;
            while (!f.atEnd()) {
                const QString line = QString::fromUtf8(f.readLine());
                ++number;
                const QRegularExpressionMatch m = include.match(line);
                if (!m.hasMatch())
                    continue;
                const QString target = resolve(m.captured(1));
                if (target.isEmpty())
                    continue;
                includes.append({file, target, number});
                const QString base = QFileInfo(file).completeBaseName();
                if (file.endsWith(QLatin1String(".cpp")) && !units.contains(file) && target.endsWith(QLatin1String(".h"))
                    && base.startsWith(QFileInfo(target).completeBaseName()))
                    units.insert(file, stemOf(target));
            }
        }
    }

    QStringList folders() const
    {
        QSet<QString> set;
        for (const QString &file : files)
            set.insert(folderOf(file));
        QStringList list = set.values();
        std::sort(list.begin(), list.end());
        return list;
    }

    // A class's files as one unit: its header, its form and every source
    // file that implements it. A source file implements the class of the
    // first header it includes whose name begins its own (quorlin_run.cpp
    // implements window/quorlin.h); other files are their own unit.
    QString unitOf(const QString &path) const { return units.value(path, stemOf(path)); }

    QStringList files;
    QList<Include> includes;

private:
    // A file of src/ by the name an include gives (the project's includes
    // name the folder; generated headers and moc files are not ours).
    QString resolve(const QString &name) const
    {
        if (forms.contains(name))
            return forms.value(name);
        if (files.contains(name))
            return name;
        return QString();
    }

    QString root;
    QMap<QString, QString> forms;
    QMap<QString, QString> units;
};

// The circles of units (strongly connected parts of more than one unit),
// each sorted, by Tarjan's algorithm.
QList<QStringList> circles(const QMap<QString, QSet<QString>> &edges)
{
    QMap<QString, int> index;
    QMap<QString, int> low;
    QSet<QString> onStack;
    QStringList stack;
    QList<QStringList> found;
    int counter = 0;
    std::function<void(const QString &)> visit = [&](const QString &v) {
        index[v] = low[v] = counter++;
        stack.append(v);
        onStack.insert(v);
        const QSet<QString> next = edges.value(v);
        QStringList sorted = next.values();
        std::sort(sorted.begin(), sorted.end());
        for (const QString &w : qAsConst(sorted)) {
            if (!index.contains(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.contains(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] == index[v]) {
            QStringList part;
            QString w;
            do {
                w = stack.takeLast();
                onStack.remove(w);
                part.append(w);
            } while (w != v);
            if (part.size() > 1) {
                std::sort(part.begin(), part.end());
                found.append(part);
            }
        }
    };
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        if (!index.contains(it.key()))
            visit(it.key());
    }
    return found;
}

// Includes that run up or sideways, "src/<file>:<line> includes <header> (...)".
QStringList upwardIncludes(const Sources &sources)
{
    QStringList upward;
    for (const Include &include : sources.includes) {
        const QString from = folderOf(include.from);
        const QString to = folderOf(include.to);
        if (from != to && layerOf(to) <= layerOf(from))
            upward.append(QStringLiteral("src/%1:%2 includes %3 (%4 is not below %5)")
                              .arg(include.from)
                              .arg(include.line)
                              .arg(include.to, to, from));
    }
    return upward;
}

// Files outside src/window that include the window.
QStringList windowIncludes(const Sources &sources)
{
    QStringList found;
    for (const Include &include : sources.includes) {
        if (include.to == QLatin1String("window/quorlin.h") && folderOf(include.from) != QLatin1String("window"))
            found.append(QStringLiteral("src/%1:%2").arg(include.from).arg(include.line));
    }
    return found;
}

// The circles of units of the sources.
QList<QStringList> unitCircles(const Sources &sources, int *unitCount = nullptr)
{
    QMap<QString, QSet<QString>> edges;
    for (const QString &file : sources.files)
        edges[sources.unitOf(file)];
    for (const Include &include : sources.includes) {
        const QString from = sources.unitOf(include.from);
        const QString to = sources.unitOf(include.to);
        if (from != to)
            edges[from].insert(to);
    }
    if (unitCount)
        *unitCount = edges.size();
    return circles(edges);
}

} // namespace

class tst_Layers : public QObject
{
    Q_OBJECT

private:
    QString srcDir() const
    {
        return QDir(QString::fromLocal8Bit(qgetenv("QUORLIN_SOURCE_DIR"))).filePath(QStringLiteral("src"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(srcDir()).isDir(), qPrintable(QStringLiteral("no sources at %1").arg(srcDir())));
    }

    // Every folder has its place in the layers.
    void everyFolderIsPlaced()
    {
        const Sources sources(srcDir());
        QStringList unplaced;
        for (const QString &folder : sources.folders()) {
            if (layerOf(folder) < 0)
                unplaced.append(folder);
        }
        QVERIFY2(unplaced.isEmpty(), qPrintable(QStringLiteral("folders without a layer: %1").arg(unplaced.join(", "))));
    }

    // Includes run from a folder down to the layers below it, never up nor
    // sideways; only the window's own files include the window.
    void includesRunDown()
    {
        const Sources sources(srcDir());
        QMap<QPair<QString, QString>, int> arrows;
        for (const Include &include : sources.includes) {
            const QString from = folderOf(include.from);
            const QString to = folderOf(include.to);
            if (from != to)
                ++arrows[qMakePair(from, to)];
        }
        QStringList lines;
        QMap<QString, QSet<QString>> folderEdges;
        int arrowsUp = 0;
        for (auto it = arrows.cbegin(); it != arrows.cend(); ++it) {
            const bool up = layerOf(it.key().second) <= layerOf(it.key().first);
            arrowsUp += up ? 1 : 0;
            lines.append(QStringLiteral("%1 -> %2 (%3)%4")
                             .arg(it.key().first, it.key().second)
                             .arg(it.value())
                             .arg(up ? QStringLiteral(" up") : QString()));
            folderEdges[it.key().first].insert(it.key().second);
        }
        QStringList folderCircles;
        for (const QStringList &circle : circles(folderEdges))
            folderCircles.append(circle.join(QStringLiteral(", ")));
        const QStringList upward = upwardIncludes(sources);
        qInfo("%d arrows between %d folders, %d of them up or sideways (%d includes); circles of folders: %s\n  %s",
              int(arrows.size()), int(sources.folders().size()), arrowsUp, int(upward.size()),
              folderCircles.isEmpty() ? "none" : qPrintable(folderCircles.join(QStringLiteral("; "))),
              qPrintable(lines.join(QStringLiteral("\n  "))));
        const QStringList window = windowIncludes(sources);
        QVERIFY2(window.isEmpty(),
                 qPrintable(QStringLiteral("window/quorlin.h included outside src/window: %1").arg(window.join(", "))));
        QVERIFY2(upward.isEmpty(), qPrintable(upward.join(QLatin1Char('\n'))));
    }

    // No circle of units: each can be understood (and tested) from the ones
    // it includes.
    void noCircles()
    {
        const Sources sources(srcDir());
        int units = 0;
        const QList<QStringList> found = unitCircles(sources, &units);
        QStringList described;
        int inCircles = 0;
        for (const QStringList &circle : found) {
            inCircles += circle.size();
            described.append(QStringLiteral("%1 units: %2").arg(circle.size()).arg(circle.join(", ")));
        }
        qInfo("%d units, %d in circles", units, inCircles);
        QVERIFY2(found.isEmpty(), qPrintable(described.join(QLatin1Char('\n'))));
    }

    // The checks see what they must, on a small tree: an include that runs
    // up, the window included from below, a circle through a source file
    // that implements a class of another name, and a form's header.
    void checksFindFaults()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const auto write = [&dir](const QString &path, const QByteArray &text) {
            QVERIFY(QDir(dir.path()).mkpath(QFileInfo(path).path()));
            QFile file(dir.filePath(path));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write(QStringLiteral("window/quorlin.h"), "#include \"board/board.h\"\n");
        write(QStringLiteral("window/quorlin_run.cpp"), "#include \"window/quorlin.h\"\n#include \"device/model.h\"\n");
        write(QStringLiteral("device/model.h"), "#include <QString>\n#include \"ui_panel.h\"\n");
        write(QStringLiteral("device/model.cpp"), "#include \"device/model.h\"\n#include \"window/quorlin.h\"\n");
        write(QStringLiteral("device/panel.ui"), "<ui/>\n");
        write(QStringLiteral("board/board.h"), "  #  include \"registers/map.h\" // up\n");
        write(QStringLiteral("registers/map.h"), "#include \"board/board.h\"\n#include \"moc_map.cpp\"\n");
        const Sources sources(dir.path());
        QCOMPARE(upwardIncludes(sources),
                 QStringList({"src/board/board.h:1 includes registers/map.h (registers is not below board)",
                              "src/device/model.cpp:2 includes window/quorlin.h (window is not below device)"}));
        QCOMPARE(windowIncludes(sources), QStringList({"src/device/model.cpp:2"}));
        QCOMPARE(sources.unitOf(QStringLiteral("window/quorlin_run.cpp")), QStringLiteral("window/quorlin"));
        QCOMPARE(sources.unitOf(QStringLiteral("device/model.cpp")), QStringLiteral("device/model"));
        QCOMPARE(unitCircles(sources), QList<QStringList>({{"board/board", "registers/map"},
                                                          {"device/model", "window/quorlin"}}));
        QCOMPARE(sources.includes.size(), 8);
        QCOMPARE(layerOf(QStringLiteral("nowhere")), -1);
    }
};

QTEST_GUILESS_MAIN(tst_Layers)
#include "tst_layers.moc"
