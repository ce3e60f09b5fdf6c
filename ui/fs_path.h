#pragma once
// Between Qt's path texts and std::filesystem paths (the file layer's). Both are UTF-8 on Linux.

#include <QString>

#include <filesystem>

namespace qv::ui {

inline std::filesystem::path ToFsPath(const QString& path)
{
    const QByteArray utf8 = path.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), utf8.size()));
}

inline QString FromFsPath(const std::filesystem::path& path)
{
    const std::u8string utf8 = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(utf8.data()), static_cast<qsizetype>(utf8.size()));
}

} // namespace qv::ui
