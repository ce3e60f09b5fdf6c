#include "ui/launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace qv::ui {

namespace {

// How long the desktop's opener has to say that it found no program. xdg-open answers at once
// when nothing is registered for the type (and, on most desktops, as soon as it has handed the
// path on); where it runs the program itself, still running after this time means it did.
constexpr int kOpenerAnswerMs = 1500;

// The desktop's program for `path`, through xdg-open where there is one, else through Qt's own
// choice of opener (false when it has none or cannot start it).
bool OpenWithDesktop(const QString& path)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    auto* process = new QProcess(QCoreApplication::instance());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start(opener, { path });
    if (process->waitForFinished(kOpenerAnswerMs) || process->state() == QProcess::NotRunning) {
        const bool opened = process->error() == QProcess::UnknownError && process->exitStatus() == QProcess::NormalExit
            && process->exitCode() == 0;
        delete process;
        return opened;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

} // namespace

bool DesktopLauncher::OpenFolder(const QString& folder)
{
    return QFileInfo(folder).isDir() && OpenWithDesktop(folder);
}

bool DesktopLauncher::OpenFile(const QString& file)
{
    return QFileInfo(file).isFile() && OpenWithDesktop(file);
}

bool DesktopLauncher::EditTextFile(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return false;
    // The desktop's default program for plain text is its text editor; without a desktop
    // default, the first graphical editor found.
    if (OpenWithDesktop(file))
        return true;
    for (const char* candidate : { "gedit", "mousepad", "kate", "xed", "pluma", "gnome-text-editor" }) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(candidate));
        if (!path.isEmpty())
            return QProcess::startDetached(path, { file });
    }
    return false;
}

bool DesktopLauncher::StartCommand(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace qv::ui
