#pragma once
// The route-data workbook of a project: the export of its parameter files into one workbook with
// the sheets "平曲线 ", "竖曲线 " and "超高加宽", and the import of a filled-in input workbook of
// the same layout back into the parameter files (appending). With J1 = 1 the import computes the
// start point and azimuth of every element from the previous one and writes them back into the
// workbook. The blank input workbook is built here too.

#include "project/workbook_exchange.h"
#include "workbook/workbook.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qv::engine {
class Mxk;
}

namespace qv::project {

inline constexpr std::string_view kAlignmentSheet = "平曲线 ";
inline constexpr std::string_view kProfileSheet = "竖曲线 ";
inline constexpr std::string_view kSectionSheet = "超高加宽";
inline constexpr std::string_view kRouteDataWorkbook = "线路参数.xlsx";
inline constexpr std::string_view kRouteInputWorkbook = "线路参数录入.xlsx";

/// The parameter tables of a project as the export writes them (record reading of each file).
struct RouteTables {
    std::vector<std::array<double, 7>> elements; ///< 平曲线参数.txt
    std::vector<std::array<double, 3>> profile; ///< 竖曲线参数.txt
    std::vector<std::array<double, 4>> leftSlopes; ///< 左横.txt
    std::vector<std::array<double, 4>> rightSlopes; ///< 右横.txt
    std::vector<std::array<double, 4>> leftWidths; ///< 左宽.txt
    std::vector<std::array<double, 4>> rightWidths; ///< 右宽.txt
    /// Why the first file that could not be read was not (its table is empty); empty when all were.
    std::string problem;
};

/// Reads the six tables from a parameter folder (missing files are created empty, as the engine does).
RouteTables ReadRouteTables(const std::filesystem::path& parameterFolder);

/// The station text of the export: `StationTextFixed`, with a "-" before a negative station so the
/// import gives it back with its sign (-K0+153.100).
std::string ExportStationText(double stationM, std::string_view prefix);

/// The route-data workbook of `tables`, laid out for reading and printing. `blankRows` bordered
/// empty rows follow the data of each table (for typing in the input workbook).
std::unique_ptr<Workbook> BuildRouteDataWorkbook(const RouteTables& tables, std::string_view prefix, int blankRows = 0);

/// The blank input workbook 线路参数录入: the same sheets, headers and positions, no data.
std::unique_ptr<Workbook> BuildRouteInputTemplate(std::string_view prefix);

/// Where the exchange works: the project's 参数文件 folder and the station prefix.
struct RouteDataPlace {
    std::filesystem::path parameterFolder;
    std::string stationPrefix = "K";
};

/// The closing messages of the export (title "错误提示") and of the import (title "Quorvane提示").
inline constexpr std::string_view kRouteDataExportedText = "txt文本数据转换Excek表格数据完毕，请自行查看！";
inline constexpr std::string_view kRouteDataImportedText = "Excek表格数据转换txt文本数据完毕，请自行查看！";

/// Export (button 生成参数): writes 线路参数.xlsx into the parameter folder and shows it. A parameter
/// file that cannot be read is told and nothing is written.
ExchangeOutcome ExportRouteData(const RouteDataPlace& place, engine::UserPort& user);

/// Import (button 生成文本): appends the tables of 线路参数录入.xlsx to the parameter files. When
/// the workbook is missing, offers to copy the blank one there. `mxk` computes the chain with J1 = 1.
ExchangeOutcome ImportRouteData(const RouteDataPlace& place, engine::Mxk& mxk, engine::UserPort& user);

} // namespace qv::project
