#pragma once
// The projects on disk of tests/support/project_on_disk.h for screen tests, in Qt's texts.

#include <QString>
#include <QStringList>

#include <map>

#include "files/tests/temp_dir.h"
#include "tests/support/project_on_disk.h"

namespace qv::testsupport {

/// A data folder in a fresh temporary folder, removed with the object. The data folder itself
/// (`Path()`) is not created, like on a first start.
class TempDataRoot {
public:
    /// The data folder: <temporary folder>/Quorvane.
    QString Path() const;
    /// The temporary folder around it.
    QString Outside() const;

private:
    files::testing::TempDir m_dir;
};

/// Writes `lines` (UTF-8 in the program) to `path` in GBK with CR LF, replacing the file.
void WriteGbkLines(const QString& path, const QStringList& lines);
/// The lines of the GBK file `path` (empty when missing).
QStringList ReadGbkLines(const QString& path);

/// MakeProject of project_on_disk.h: creates the project `name` in `dataRoot` and writes each
/// parameter file of `parameterFiles` (file name → lines). Returns the project folder.
QString MakeProject(
    const QString& dataRoot, const QString& name, const std::map<QString, QStringList>& parameterFiles = {});

} // namespace qv::testsupport
