// The desktop program: the main screen over the data folder, and every screen it opens.
#include "app/data_root.h"
#include "app/screens.h"
#include "drawing/cad_connection.h"
#include "drawing/viewer_window.h"
#include "engine/mxk.h"
#include "project/app_context.h"
#include "project/main_screen.h"
#include "project/workspace.h"
#include "ui/clock.h"
#include "ui/file_dialog_service.h"
#include "ui/fs_path.h"
#include "ui/launcher.h"
#include "ui/message_service.h"
#include "ui/services.h"
#include "ui/window_user_port.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Takes one value, shown as DIR in the help; when the option is absent, main falls back to
// DefaultDataRoot.
const QCommandLineOption kDataRootOption(
    QStringLiteral("data-root"), QStringLiteral("数据文件夹（默认为主目录下的 Quorvane）。"), QStringLiteral("DIR"));

// The name and version are set before process() so that help and --version print them; process()
// parses the arguments and, for --help, --version or a bad option, prints and ends the program
// itself.
void Describe(QCoreApplication& app, QCommandLineParser& options)
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));
    options.setApplicationDescription(QStringLiteral("Quorvane — 道路桥梁施工测量计算"));
    options.addHelpOption();
    options.addVersionOption();
    options.addOption(kDataRootOption);
    options.process(app);
}

// --help and --version are answered without a display.
bool AsksForText(int argc, char** argv)
{
    // Starts at 1 to skip the program name and matches exact spellings only, so an argument such
    // as "--help=x" is not caught here and goes to the windowed path.
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--help" || argument == "-h" || argument == "--version" || argument == "-v")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // A plain QCoreApplication is enough for printing, so help and the version work with no
    // display; the return is only reached if process() does not exit.
    if (AsksForText(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser options;
        Describe(app, options); // prints and exits
        return 0;
    }
    // The QApplication must exist before any translator, dialog or widget below.
    QApplication app(argc, argv);
    // Qt's own texts (file choosers, edit menus) in Chinese when the translations are installed.
    QTranslator qtTexts;
    // For Chinese/China the file looked for is qtbase_zh_CN in Qt's translations folder; when it
    // is missing, load fails and Qt's default texts stay. qtTexts lives on main's stack until exec
    // returns, so the installed translator outlives the event loop.
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    QCommandLineParser options;
    // The same options, parsed a second time on the QApplication; this is where a bad option stops
    // the run before any window opens.
    Describe(app, options);
    const QString dataRoot = options.isSet(kDataRootOption) ? options.value(kDataRootOption)
                                                            : qv::ui::FromFsPath(qv::app::DefaultDataRoot());

    // These services are passed to the constructors below; declared first, they are destroyed
    // after everything built from them.
    qv::ui::QtMessageService messages;
    qv::ui::DesktopLauncher launcher;
    qv::ui::QtFileDialogService fileDialogs;
    qv::ui::SystemClock clock;
    qv::ui::WindowUserPort user(messages, launcher);
    qv::ui::Services services { messages, launcher, fileDialogs, clock, user };
    qv::engine::Mxk mxk(user);
    qv::project::Workspace workspace(QDir(dataRoot).absolutePath(), mxk);
    // Our CAD application and its window; every drawing screen draws through `cad`.
    auto cadApplication = std::make_shared<qv::drawing::CadApplication>();
    qv::drawing::ViewerWindow cadWindow(*cadApplication, user);
    // The window is built from the application and then handed back to it, so SetWindow can only
    // come after cadWindow exists.
    cadApplication->SetWindow(&cadWindow);
    qv::drawing::CadConnection cad(user, cadApplication);
    // The window is built before the connection, so its busy check is attached afterwards through
    // this callback.
    cadWindow.SetBusyCheck([&cad] { return cad.Busy(); });
    qv::project::AppContext context { workspace, mxk, services };
    // Screens reach the CAD connection through this pointer in the shared context.
    context.cad = &cad;

    qv::project::MainScreen mainScreen(context);

    // Every layer registers before UpdateOpeners and show, so the host is filled before the window
    // first appears.
    qv::app::RegisterAllScreens(mainScreen.Screens(), context);
    mainScreen.UpdateOpeners();
    mainScreen.show();
    // The event loop's return value becomes the program's exit code.
    return QApplication::exec();
}
