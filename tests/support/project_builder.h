#pragma once
// Small builders of data folders and projects on disk for tests. Files are written as the program
// writes them: GBK, every line ended by CR LF.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

namespace qv::testsupport {

/// A data folder in a fresh temporary folder, removed with the object. The data folder itself
/// (`Path()`) is not created, like on a first start.
class TempDataRoot {
public:
    TempDataRoot();
    /// The data folder: <temporary folder>/Quorvane.
    QString Path() const { return m_dir.path() + QStringLiteral("/Quorvane"); }
    /// The temporary folder around it.
    QString Outside() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

/// Writes `lines` (UTF-8 in the program) to `path` in GBK with CR LF, replacing the file.
void WriteGbkLines(const QString& path, const QStringList& lines);
/// The lines of the GBK file `path` (empty when missing).
QStringList ReadGbkLines(const QString& path);

/// Creates the project `name` in `dataRoot` as the program would (folders 参数文件 and 计算结果,
/// a line in 项目名称.txt) and writes each parameter file of `parameterFiles` (file name → lines).
/// Returns the project folder.
QString MakeProject(
    const QString& dataRoot, const QString& name, const std::map<QString, QStringList>& parameterFiles = {});

} // namespace qv::testsupport
