/*
 * Converts between Qt strings and the plain C++ project helpers: paths go through ui's filesystem
 * conversions, and line lists become UTF-8 std::strings before reaching the GBK writers of
 * project_on_disk.h.
 */
#include "tests/support/project_builder.h"

#include "ui/fs_path.h"

namespace qv::testsupport {

namespace {

std::vector<std::string> Utf8Lines(const QStringList& lines)
{
    std::vector<std::string> utf8;
    for (const QString& line : lines)
        utf8.push_back(line.toStdString());
    return utf8;
}

} // namespace

QString TempDataRoot::Path() const
{
    return ui::FromFsPath(m_dir.path() / "Quorvane");
}

QString TempDataRoot::Outside() const
{
    return ui::FromFsPath(m_dir.path());
}

void WriteGbkLines(const QString& path, const QStringList& lines)
{
    WriteLines(ui::ToFsPath(path), Utf8Lines(lines));
}

QStringList ReadGbkLines(const QString& path)
{
    QStringList lines;
    for (const std::string& line : files::ReadLines(ui::ToFsPath(path)).lines)
        lines << QString::fromStdString(line);
    return lines;
}

QString MakeProject(const QString& dataRoot, const QString& name, const std::map<QString, QStringList>& parameterFiles)
{
    ParameterFiles files;
    for (const auto& [fileName, lines] : parameterFiles)
        files[fileName.toStdString()] = Utf8Lines(lines);
    // The std::string overload creates the folders and writes the files; the QString keys are
    // converted with toStdString, which produces UTF-8.
    return ui::FromFsPath(MakeProject(ui::ToFsPath(dataRoot), name.toStdString(), files).ProjectFolder());
}

} // namespace qv::testsupport
