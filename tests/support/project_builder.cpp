#include "tests/support/project_builder.h"

#include "files/text_file.h"
#include "ui/fs_path.h"

#include <QDir>

#include <gtest/gtest.h>

namespace qv::testsupport {

TempDataRoot::TempDataRoot()
{
    EXPECT_TRUE(m_dir.isValid());
}

void WriteGbkLines(const QString& path, const QStringList& lines)
{
    std::vector<std::string> utf8;
    for (const QString& line : lines)
        utf8.push_back(line.toStdString());
    const files::WriteResult written = files::RewriteLines(ui::ToFsPath(path), utf8);
    EXPECT_TRUE(written.ok()) << path.toStdString() << ": " << written.detail;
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
    const QString folder = dataRoot + QLatin1Char('/') + name;
    EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/参数文件")));
    EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("/计算结果")));
    EXPECT_TRUE(files::AppendLine(ui::ToFsPath(dataRoot + QStringLiteral("/项目名称.txt")), name.toStdString()).ok());
    for (const auto& [fileName, lines] : parameterFiles)
        WriteGbkLines(folder + QStringLiteral("/参数文件/") + fileName, lines);
    return folder;
}

} // namespace qv::testsupport
