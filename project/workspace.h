#pragma once
// The project workspace: the data folder, the list of projects, the current project and the
// station prefix, and the paths every screen builds from them (files/project_paths.h: the folders
// of a project and which names are safe).

#include <QString>
#include <QStringList>

#include "files/project_paths.h"

namespace qv::engine {
class Mxk;
}

namespace qv::project {

inline const QString kDefaultStationPrefix = QStringLiteral("K");

/// What became of a new project.
enum class CreateStatus {
    Created,
    EmptyName, ///< the name is empty (or only blanks)
    UnsafeName, ///< the name would leave the data folder or break the project list
    Unencodable, ///< the name has a character the GBK project list cannot hold
    Duplicate, ///< something of that name already exists in DataRoot
    Failed, ///< a folder or the list could not be written; see the detail
};

struct CreateResult {
    CreateStatus status = CreateStatus::Created;
    QString detail; ///< Unencodable: the character; Failed: the system's reason
};

/// Whether `name` is a project name that stays inside DataRoot and fits on one line of the list.
inline bool IsSafeProjectName(const QString& name)
{
    return files::IsSafeProjectName(name.toStdString());
}

class Workspace {
public:
    /// `dataRoot` is the data folder (without a trailing "/"). The engine is told the parameter
    /// folder and station prefix whenever they change.
    Workspace(const QString& dataRoot, engine::Mxk& mxk);

    const QString& DataRoot() const { return m_dataRoot; }
    /// The chosen project's name; empty while none is chosen.
    const QString& CurrentProject() const { return m_currentProject; }
    bool HasProject() const { return !m_currentProject.isEmpty(); }
    /// Makes `name` current (empty: none). Refuses (false, nothing changed) a name that is not safe.
    bool SetCurrentProject(const QString& name);

    /// The station prefix of every station text; never empty.
    const QString& StationPrefix() const { return m_stationPrefix; }
    /// Sets the prefix; an empty text sets "K".
    void SetStationPrefix(const QString& prefix);

    /// DataRoot/项目名称.txt: one project name per line (GBK, CR LF) in the order of creation.
    QString ProjectListFile() const;
    /// DataRoot/P, DataRoot/P/参数文件 and DataRoot/P/计算结果 of the current project P; empty
    /// texts while no project is current.
    QString ProjectFolder() const;
    QString ParameterFolder() const;
    QString ResultFolder() const;
    /// ParameterFolder()/fileName and ResultFolder()/fileName (empty while no project is current).
    QString ParameterFile(const QString& fileName) const;
    QString ResultFile(const QString& fileName) const;
    /// The plan drawing of the current project: DataRoot/P/计算结果/平面图【P】.dxf.
    QString PlanDrawingPath() const;
    /// The same paths as the engine and the files layer take them.
    const files::ProjectPaths& Paths() const { return m_paths; }

    /// Makes sure the data folder and the project list exist (the list created empty). Only the
    /// data folder itself is created, never missing folders above it (a data folder on a drive that
    /// is not there must not appear elsewhere). False when either could not be made.
    bool Prepare();
    /// The project names of the list, in file order (empty lines left out).
    QStringList ProjectNames() const;

    /// Creates the project `name`: its folder with 参数文件 and 计算结果, and a line at the end of the
    /// list. Does not change the current project.
    CreateResult CreateProject(const QString& name);

    /// Deletes the current project: rewrites the list without every line equal to its name (through a
    /// temporary file and a rename), removes the files directly in 参数文件, 计算结果 and the project
    /// folder and then those folders (what cannot be removed stays), and makes no project current.
    /// Symbolic links are removed as links, never followed. False when no project is current.
    bool DeleteCurrentProject();

private:
    void TellEngine();

    QString m_dataRoot;
    engine::Mxk& m_mxk;
    QString m_currentProject;
    files::ProjectPaths m_paths;
    QString m_stationPrefix = kDefaultStationPrefix;
};

} // namespace qv::project
