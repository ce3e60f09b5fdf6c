/*
 * Keeps the data folder, the current project's name and the station prefix, with a
 * files::ProjectPaths rebuilt from folder and name on every project change. Each change of project
 * or prefix ends in TellEngine, so the engine holds the current parameter folder and prefix.
 * Prepare makes the folder and an empty list, CreateProject adds folders and a list line, and
 * DeleteCurrentProject filters the list, removes the folders and clears the project. File checks
 * use symlink_status, so links are judged as links and never followed.
 */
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
    // A status error also counts as absent, since the whole expression is then false.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool IsRealFolder(const fs::path& path)
{
    std::error_code error;
    // A link to a folder reports symlink here, not directory, so it is not a real folder.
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
    // Listing stops at the first iteration error; a file that cannot be removed is skipped and
    // stays.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code statusError;
        // Subfolders are kept, and any kept entry makes the final remove fail, leaving the folder
        // in place.
        if (it->symlink_status(statusError).type() != fs::file_type::directory) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
    fs::remove(folder, error);
}

} // namespace

// m_paths is built from m_dataRoot, which works because m_dataRoot is declared before m_paths; the
// project name starts empty.
Workspace::Workspace(const QString& dataRoot, engine::Mxk& mxk)
    : m_dataRoot(QDir::cleanPath(dataRoot)), m_mxk(mxk), m_paths(ui::ToFsPath(m_dataRoot), {})
{
    TellEngine();
}

bool Workspace::SetCurrentProject(const QString& name)
{
    // An empty name skips the check and clears the current project.
    if (!name.isEmpty() && !IsSafeProjectName(name))
        return false;
    m_currentProject = name;
    m_paths = files::ProjectPaths(m_paths.DataRoot(), name.toStdString());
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
    return ui::FromFsPath(m_paths.ProjectList());
}

QString Workspace::ProjectFolder() const
{
    return ui::FromFsPath(m_paths.ProjectFolder());
}

QString Workspace::ParameterFolder() const
{
    return ui::FromFsPath(m_paths.ParameterFolder());
}

QString Workspace::ResultFolder() const
{
    return ui::FromFsPath(m_paths.ResultFolder());
}

QString Workspace::ParameterFile(const QString& fileName) const
{
    return ui::FromFsPath(m_paths.ParameterFile(fileName.toStdString()));
}

QString Workspace::ResultFile(const QString& fileName) const
{
    return ui::FromFsPath(m_paths.ResultFile(fileName.toStdString()));
}

QString Workspace::PlanDrawingPath() const
{
    return ui::FromFsPath(m_paths.PlanDrawing());
}

bool Workspace::Prepare()
{
    const QDir root(m_dataRoot);
    if (!root.exists() && !QDir().mkdir(m_dataRoot))
        return false;
    const fs::path list = m_paths.ProjectList();
    // An existing list, even a link, is left as it is; only a missing one is written, with no
    // lines.
    if (Exists(list))
        return true;
    return files::RewriteLines(list, {}).ok();
}

QStringList Workspace::ProjectNames() const
{
    QStringList names;
    const files::LinesResult read = files::ReadLines(m_paths.ProjectList());
    for (const std::string& line : read.lines) {
        if (!line.empty())
            names << QString::fromStdString(line);
    }
    return names;
}

CreateResult Workspace::CreateProject(const QString& name)
{
    // Only the emptiness test trims; the name itself is kept as typed. The checks run in this
    // order and the first failure is returned.
    if (name.trimmed().isEmpty())
        return { CreateStatus::EmptyName, {} };
    const std::string utf8 = name.toStdString();
    if (!files::IsSafeProjectName(utf8))
        return { CreateStatus::UnsafeName, {} };
    const files::GbkEncoding encoded = files::Utf8ToGbk(utf8);
    if (!encoded.ok)
        return { CreateStatus::Unencodable, QString::fromStdString(encoded.badCharacter) };

    const files::ProjectPaths created(m_paths.DataRoot(), utf8);
    if (Exists(created.ProjectFolder()))
        return { CreateStatus::Duplicate, {} };
    std::error_code error;
    // The calls short-circuit, so error holds the reason of the first folder that could not be
    // made.
    if (!fs::create_directory(created.ProjectFolder(), error) || !fs::create_directory(created.ParameterFolder(), error)
        || !fs::create_directory(created.ResultFolder(), error))
        return { CreateStatus::Failed, QString::fromStdString(error.message()) };

    // The list line is added only after all three folders exist.
    const files::WriteResult appended = files::AppendLine(m_paths.ProjectList(), utf8);
    if (!appended.ok())
        return { CreateStatus::Failed, QString::fromStdString(appended.detail) };
    return { CreateStatus::Created, {} };
}

bool Workspace::DeleteCurrentProject()
{
    if (!HasProject())
        return false;
    const fs::path list = m_paths.ProjectList();
    const files::LinesResult read = files::ReadLines(list);
    // When the list cannot be read it is left alone and the folders are still removed.
    if (read.ok()) {
        std::vector<std::string> kept;
        const std::string current = m_currentProject.toStdString();
        for (const std::string& line : read.lines) {
            if (line != current)
                kept.push_back(line);
        }
        files::RewriteLines(list, kept);
    }

    // Subfolders are only emptied when the project folder is a real folder, so a link in its place
    // never leads into its target.
    if (IsRealFolder(m_paths.ProjectFolder())) {
        RemoveFlatFolder(m_paths.ParameterFolder());
        RemoveFlatFolder(m_paths.ResultFolder());
    }
    // Removed last: it can only go once both subfolders are gone.
    RemoveFlatFolder(m_paths.ProjectFolder());
    SetCurrentProject(QString());
    return true;
}

void Workspace::TellEngine()
{
    m_mxk.SetParameterFolder(m_paths.ParameterFolder());
    m_mxk.SetStationPrefix(m_stationPrefix.toStdString());
}

} // namespace qv::project
