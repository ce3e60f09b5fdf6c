// The desktop program: the main screen over the data folder, and every screen it opens.
#include "app/data_root.h"
#include "engine/mxk.h"
#include "project/app_context.h"
#include "project/main_screen.h"
#include "project/workspace.h"
#include "ui/clock.h"
#include "ui/file_dialog_service.h"
#include "ui/fs_path.h"
#include "ui/launcher.h"
#include "ui/message_service.h"
#include "ui/service_message_sink.h"
#include "ui/services.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvane"));
    QApplication::setApplicationVersion(QStringLiteral(QUORVANE_VERSION));

    QCommandLineParser options;
    options.setApplicationDescription(QStringLiteral("Quorvane — 道路桥梁施工测量计算"));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption dataRootOption(QStringLiteral("data-root"),
        QStringLiteral("数据文件夹（默认为主目录下的 Quorvane）。"), QStringLiteral("DIR"));
    options.addOption(dataRootOption);
    options.process(app);
    const QString dataRoot = options.isSet(dataRootOption) ? options.value(dataRootOption)
                                                           : qv::ui::FromFsPath(qv::app::DefaultDataRoot());

    qv::ui::QtMessageService messages;
    qv::ui::DesktopLauncher launcher;
    qv::ui::QtFileDialogService fileDialogs;
    qv::ui::SystemClock clock;
    qv::ui::Services services { messages, launcher, fileDialogs, clock };
    qv::ui::ServiceMessageSink engineMessages(messages);
    qv::engine::Mxk mxk(engineMessages);
    qv::project::Workspace workspace(QDir(dataRoot).absolutePath(), mxk);
    qv::project::AppContext context { workspace, mxk, services };

    qv::project::MainScreen mainScreen(context);

    // The screens, by their objectName. One line per screen:
    //   mainScreen.registerScreen(QStringLiteral("三维"), [&] { return new qv::route::ThreeDScreen(context); });

    mainScreen.show();
    return QApplication::exec();
}
