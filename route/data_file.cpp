/*
 * Appends through files::AppendLines and, on failure, shows one message naming the file and either
 * the unencodable character or the system's detail.
 */
#include "route/data_file.h"

#include "files/text_file.h"

namespace qv::route {

bool AppendToDataFile(const std::filesystem::path& file, const std::vector<std::string>& lines, engine::UserPort& user)
{
    const files::WriteResult written = files::AppendLines(file, lines);
    if (written.ok())
        return true;
    std::string why = written.detail;
    if (written.status == files::FileStatus::Unencodable)
        why = "字符“" + written.badCharacter + "”无法以GBK保存";
    user.Message("错误提示", "无法写入文件“" + file.filename().string() + "”" + (why.empty() ? "。" : "：" + why));
    return false;
}

} // namespace qv::route
