#include "project/workbook_exchange.h"

#include "engine/text.h"
#include "files/gbk.h"
#include "files/text_file.h"
#include "ui/fs_path.h"
#include "ui/services.h"

#include <algorithm>

namespace qv::project {

namespace {

QString ToQString(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

void ServicesExchangeUser::Message(std::string_view title, std::string_view text)
{
    m_services.messages.Info(ToQString(text), ToQString(title));
}

bool ServicesExchangeUser::AskOkCancel(std::string_view title, std::string_view text)
{
    return m_services.messages.OkCancel(ToQString(text), ToQString(title), ui::MessageIcon::Question);
}

bool ServicesExchangeUser::AskYesNo(std::string_view title, std::string_view text)
{
    return m_services.messages.YesNo(ToQString(text), ToQString(title), ui::MessageIcon::Question);
}

void ServicesExchangeUser::OpenFolder(const std::filesystem::path& folder)
{
    m_services.launcher.OpenFolder(ui::FromFsPath(folder));
}

void ServicesExchangeUser::ShowWorkbook(const std::filesystem::path& workbook)
{
    m_services.launcher.OpenFile(ui::FromFsPath(workbook));
}

std::string ReducedText(const CellValue& cell)
{
    if (cell.IsNumber())
        return engine::NumericChars(engine::GeneralNumberText(cell.number()));
    return engine::NumericChars(cell.text());
}

double ReducedValue(const CellValue& cell)
{
    return cell.IsNumber() ? cell.number() : engine::NumericValue(engine::NumericChars(cell.text()));
}

std::string ReducedPattern(const CellValue& cell, std::string_view pattern)
{
    return engine::PatternText(ReducedValue(cell), pattern);
}

std::optional<double> NumberOf(const CellValue& cell)
{
    if (cell.IsNumber())
        return cell.number();
    if (cell.IsText()) {
        const StoredText stored = StoreTypedText(cell.text());
        if (stored.value.IsNumber() && stored.numberFormat.empty())
            return stored.value.number();
    }
    return std::nullopt;
}

double AzimuthValue(const CellValue& cell)
{
    if (const std::optional<double> number = NumberOf(cell))
        return *number;
    return engine::NumericValue(engine::AngleTextToDmsText(cell.text()));
}

bool RowComplete(const Worksheet& sheet, int row, int firstColumn, int lastColumn)
{
    for (int column = firstColumn; column <= lastColumn; ++column)
        if (sheet.Value(row, column).IsEmpty())
            return false;
    return true;
}

double TakeAzimuth(Worksheet& sheet, int row, int column, int otherColumn)
{
    const CellValue cell = sheet.Value(row, column);
    if (const std::optional<double> number = NumberOf(cell)) {
        sheet.SetText(row, otherColumn, engine::DmsToAngleText(*number));
        return *number;
    }
    const std::string dms = engine::AngleTextToDmsText(cell.text());
    sheet.SetText(row, otherColumn, dms);
    return engine::NumericValue(dms);
}

bool SheetsReadable(const Workbook& workbook, const std::vector<std::string_view>& sheets, ExchangeUser& user)
{
    const std::string file = workbook.Path().filename().string();
    for (std::string_view name : sheets) {
        const Worksheet* sheet = workbook.Sheet(name);
        if (sheet == nullptr) {
            user.Message(kErrorTitle, "工作簿“" + file + "”中没有名为【" + std::string(name)
                    + "】的工作表，请按样本表格的工作表名称录入！");
            return false;
        }
        if (!sheet->UncalculatedFormulas().empty()) {
            const auto [row, column] = *sheet->UncalculatedFormulas().begin();
            user.Message(kErrorTitle, "工作簿“" + file + "”的【" + std::string(name) + "】" + CellAddress(row, column)
                    + "等单元格中的公式还没有计算结果，请先用表格程序打开并保存该工作簿，再进行转换！");
            return false;
        }
    }
    return true;
}

bool AppendParameterLine(const std::filesystem::path& file, std::string_view line, ExchangeUser& user,
    ExchangeOutcome& outcome)
{
    const files::WriteResult result = files::AppendLine(file, line);
    if (!result.ok()) {
        std::string why = result.status == files::FileStatus::Unencodable ? files::UnencodableMessage(result.badCharacter)
                                                                          : result.detail;
        user.Message(kErrorTitle, "无法写入文件“" + file.filename().string() + "”" + (why.empty() ? "。" : "：" + why));
        return false;
    }
    if (std::find(outcome.written.begin(), outcome.written.end(), file) == outcome.written.end())
        outcome.written.push_back(file);
    return true;
}

} // namespace qv::project
