#pragma once
// The outside surveying app's workbook "Mirelda参数表1.4" and its conversion into the app's import
// files, in the folder DataRoot/参数文件/<route name>: 断链参数.txt, 平曲线参数.txt, 竖曲线参数.txt,
// 超高加宽参数.txt, 边坡参数.txt and 点数据.txt. The user keeps the workbook at
// DataRoot/Mirelda参数表1.4.xlsx; it is made from the blank one (mirelda_template.h) when first opened.

#include "project/workbook_exchange.h"
#include "workbook/workbook.h"

#include <filesystem>
#include <string>

namespace qv::engine {
class Mxk;
}

namespace qv::project {

inline constexpr std::string_view kMireldaWorkbook = "Mirelda参数表1.4.xlsx";
inline constexpr std::string_view kMireldaOutputFolder = "参数文件";

/// Which sheet gives the horizontal alignment.
enum class AlignmentSource {
    PointsOfIntersection, ///< 交点法参数 (option 交点法)
    LineElements, ///< 线元法参数 (option 线元法)
};

/// The user's workbook: DataRoot/Mirelda参数表1.4.xlsx.
std::filesystem::path MireldaWorkbookPath(const std::filesystem::path& dataRoot);

/// Button 输入Excel数据: shows the user's workbook in the spreadsheet program, making it from the
/// blank one first when it does not exist yet.
void OpenMireldaWorkbook(const std::filesystem::path& dataRoot, engine::UserPort& user);

/// Button 生成文本: converts the user's workbook into the import files of `routeName`. A route
/// name that could leave the output folder ("/", "\", ".", "..", control characters) is refused;
/// overwriting an existing route asks first and then removes only the files directly in its folder
/// (links removed as links, never followed). The computed cells are saved into the workbook.
ExchangeOutcome ConvertMireldaWorkbook(const std::filesystem::path& dataRoot, const std::string& routeName,
    AlignmentSource source, engine::Mxk& mxk, engine::UserPort& user);

} // namespace qv::project
