#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/messagehandler.h"
#include "app/vexo_quitsignals.h"
#include "app/vexo_automation.h"
#include "window/zr2200.h"
#include "base/vexo_userfolder.h"
#include "base/vexo_ui.h"

namespace {

// The user's language: the first of the preferred languages (LANGUAGE,
// then LC_ALL, LC_MESSAGES or LANG) that the program speaks. English is
// the language of the texts themselves; any other needs its translation
// in the working folder. A user who prefers English to German gets
// English, also with a German fallback in the list. The toolkit's own texts
// (standard buttons, file dialogs) follow in the same language, when the
// system has them.
void installTranslators(QCoreApplication &app, QTranslator &translator, QTranslator &qtTranslator)
{
    QLocale language(QLocale::English);
    const QStringList preferred = QLocale().uiLanguages();
    for (const QString &name : preferred) {
        const QLocale candidate(name);
        if (candidate.language() == QLocale::English)
            break;
        if (candidate.language() == QLocale::C) // "C", "POSIX" or a name the toolkit does not know
            continue;
        if (translator.load(candidate, QStringLiteral("quorlin"), QStringLiteral("_"), QStringLiteral("translations"))) {
            app.installTranslator(&translator);
            language = candidate;
            break;
        }
    }
    if (language.language() != QLocale::English
        && qtTranslator.load(language, QStringLiteral("qtbase"), QStringLiteral("_"),
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
#else
                             QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
#endif
        app.installTranslator(&qtTranslator);
}

enum class Request { Window, Help, Version };

// The program's own options answer on the terminal, without a display; every
// other argument is the toolkit's.
Request requestOf(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h"))
            return Request::Help;
        if (!std::strcmp(argv[i], "--version"))
            return Request::Version;
    }
    return Request::Window;
}

int answer(Request request, int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTranslator translator;
    QTranslator qtTranslator;
    installTranslators(app, translator, qtTranslator);
    QString text;
    if (request == Request::Version) {
        text = QStringLiteral("Quorlin " QUORLIN_VERSION "\n");
    } else {
        text = QCoreApplication::translate("main",
                                           "Usage: quorlin [options]\n"
                                           "Evaluation program for the ZR2200 and ZR2202 sensor front ends.\n"
                                           "\n"
                                           "Options:\n"
                                           "  -h, --help     show this help and exit\n"
                                           "  --version      show the program's version and exit\n"
                                           "Other options are the toolkit's (for example -platform offscreen).\n"
                                           "\n"
                                           "Environment:\n"
                                           "  QUORLIN_EBDLL  the board library to load (default: libebdll.so beside the program)\n"
                                           "\n"
                                           "Files: the log, settings and custom sensors are in ~/.Quorlin.\n");
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before any file name is converted: the log's path is the first.
    Vexo_UserFolder::keepFileNameBytes();
    const Request request = requestOf(argc, argv);
    // The log lives in the program's folder: a window's start makes it
    // before the first message, so that a first start is logged from its
    // beginning. Whether it could not be made is said once the window is
    // there.
    if (request == Request::Window)
        Vexo_UserFolder::make();
    qInstallMessageHandler(messageHandler);
    if (request != Request::Window)
        return answer(request, argc, argv);

    QApplication app(argc, argv);
    QCoreApplication::addLibraryPath(QStringLiteral("plugins"));
    QTranslator translator;
    QTranslator qtTranslator;
    installTranslators(app, translator, qtTranslator);
    // Remote control for end-to-end tests; inactive unless requested.
    std::unique_ptr<Vexo_Automation> automation(Vexo_Automation::startIfRequested());

    // A logout, Ctrl+C or a closed terminal closes the window as Quit does.
    Vexo_QuitSignals quitSignals;

    int code = 0;
    {
        ZR2200 window;
        // The program ends with its window, whatever else is still open
        // (a dialog of its own without a parent would keep it running).
        QObject::connect(&window, &Quorlin::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        if (automation)
            automation->setWindow(&window);
        quitSignals.setWindow(&window);
        // A close for a signal asks nothing (unsaved changes included).
        QObject::connect(&quitSignals, &Vexo_QuitSignals::closeRequested, &window,
                         [&window]() { window.setUnattendedClose(true); });
        window.showMaximized();
        // Said once, at start, when nothing of this session can be kept.
        Vexo_UserFolder::ensure(&window);
        // In the background: what earlier runs left is known at once.
        window.openRunStore();
        window.loadSettings();
        // A window closed meanwhile (a signal while a box or the bring-up
        // waited) has done its close already, and no window is left to end
        // the loop.
        int result = QDialog::Rejected;
        if (window.isVisible())
            result = Vexo_Ui::exec(window.initializationDialog());
        if (window.isVisible()) {
            window.setHardwareState(result == QDialog::Accepted);
            code = app.exec();
        }
    }
    return code;
}
