#include "ui/launcher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace qv::ui {

bool DesktopLauncher::OpenFolder(const QString& folder)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

bool DesktopLauncher::OpenFile(const QString& file)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

bool DesktopLauncher::EditTextFile(const QString& file)
{
    // The desktop's default program for plain text is its text editor; without a desktop
    // default, the first graphical editor found.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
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
