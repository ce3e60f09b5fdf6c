#include "project/workspace.h"

#include "engine/mxk.h"
#include "files/gbk.h"
#include "files/text_file.h"
#include "ui/fs_path.h"

#include <QDir>

#include <filesystem>
#include <system_error>

namespace qv::project {

namespace fs = std::filesystem;

namespace {

bool Exists(const fs::path& path)
{
    // A dangling link is something too: its name is taken.
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool IsRealFolder(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// Removes everything directly in `folder` that is not a folder (files, and links of any kind as
// links), then the folder itself if that left it empty. A link in place of the folder is removed
// as a link; its target is left alone.
void RemoveFlatFolder(const fs::path& folder)
{
    std::error_code error;
    if (!Exists(folder))
        return;
    if (!IsRealFolder(folder)) {
        fs::remove(folder, error);
        return;
    }
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        if (it->symlink_status(statusError).type() != fs::file_type::directory) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
    fs::remove(folder, error);
}

} // namespace

bool IsSafeProjectName(const QString& name)
{
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

Workspace::Workspace(const QString& dataRoot, engine::Mxk& mxk) : m_dataRoot(QDir::cleanPath(dataRoot)), m_mxk(mxk)
{
    TellEngine();
}

bool Workspace::SetCurrentProject(const QString& name)
{
    if (!name.isEmpty() && !IsSafeProjectName(name))
        return false;
    m_currentProject = name;
    TellEngine();
    return true;
}

void Workspace::SetStationPrefix(const QString& prefix)
{
    m_stationPrefix = prefix.isEmpty() ? kDefaultStationPrefix : prefix;
    TellEngine();
}

QString Workspace::ProjectListFile() const
{
    return m_dataRoot + QLatin1Char('/') + kProjectListName;
}

QString Workspace::ProjectFolder() const
{
    return HasProject() ? m_dataRoot + QLatin1Char('/') + m_currentProject : QString();
}

QString Workspace::ParameterFolder() const
{
    return HasProject() ? ProjectFolder() + QLatin1Char('/') + kParameterFolderName : QString();
}

QString Workspace::ResultFolder() const
{
    return HasProject() ? ProjectFolder() + QLatin1Char('/') + kResultFolderName : QString();
}

QString Workspace::ParameterFile(const QString& fileName) const
{
    return HasProject() ? ParameterFolder() + QLatin1Char('/') + fileName : QString();
}

QString Workspace::ResultFile(const QString& fileName) const
{
    return HasProject() ? ResultFolder() + QLatin1Char('/') + fileName : QString();
}

QString Workspace::PlanDrawingPath() const
{
    return HasProject()
        ? ResultFile(QStringLiteral("平面图【") + m_currentProject + QStringLiteral("】.dxf"))
        : QString();
}

bool Workspace::Prepare()
{
    const QDir root(m_dataRoot);
    if (!root.exists() && !QDir().mkdir(m_dataRoot))
        return false;
    const fs::path list = ui::ToFsPath(ProjectListFile());
    if (Exists(list))
        return true;
    return files::RewriteLines(list, {}).ok();
}

QStringList Workspace::ProjectNames() const
{
    QStringList names;
    const files::LinesResult read = files::ReadLines(ui::ToFsPath(ProjectListFile()));
    for (const std::string& line : read.lines) {
        if (!line.empty())
            names << QString::fromStdString(line);
    }
    return names;
}

CreateResult Workspace::CreateProject(const QString& name)
{
    if (name.trimmed().isEmpty())
        return { CreateStatus::EmptyName, {} };
    if (!IsSafeProjectName(name))
        return { CreateStatus::UnsafeName, {} };
    const std::string utf8 = name.toStdString();
    const files::GbkEncoding encoded = files::Utf8ToGbk(utf8);
    if (!encoded.ok)
        return { CreateStatus::Unencodable, QString::fromStdString(encoded.badCharacter) };

    const fs::path folder = ui::ToFsPath(m_dataRoot + QLatin1Char('/') + name);
    if (Exists(folder))
        return { CreateStatus::Duplicate, {} };
    std::error_code error;
    if (!fs::create_directory(folder, error)
        || !fs::create_directory(folder / ui::ToFsPath(kParameterFolderName), error)
        || !fs::create_directory(folder / ui::ToFsPath(kResultFolderName), error))
        return { CreateStatus::Failed, QString::fromStdString(error.message()) };

    const files::WriteResult appended = files::AppendLine(ui::ToFsPath(ProjectListFile()), utf8);
    if (!appended.ok())
        return { CreateStatus::Failed, QString::fromStdString(appended.detail) };
    return { CreateStatus::Created, {} };
}

bool Workspace::DeleteCurrentProject()
{
    if (!HasProject())
        return false;
    const fs::path list = ui::ToFsPath(ProjectListFile());
    const files::LinesResult read = files::ReadLines(list);
    if (read.ok()) {
        std::vector<std::string> kept;
        const std::string current = m_currentProject.toStdString();
        for (const std::string& line : read.lines) {
            if (line != current)
                kept.push_back(line);
        }
        files::RewriteLines(list, kept);
    }

    const fs::path folder = ui::ToFsPath(ProjectFolder());
    if (IsRealFolder(folder)) {
        RemoveFlatFolder(folder / ui::ToFsPath(kParameterFolderName));
        RemoveFlatFolder(folder / ui::ToFsPath(kResultFolderName));
    }
    RemoveFlatFolder(folder);
    SetCurrentProject(QString());
    return true;
}

void Workspace::TellEngine()
{
    m_mxk.SetParameterFolder(ui::ToFsPath(ParameterFolder()));
    m_mxk.SetStationPrefix(m_stationPrefix.toStdString());
}

} // namespace qv::project
