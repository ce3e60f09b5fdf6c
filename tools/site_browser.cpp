/*
 * Holds the list of surveying sites as "address'name" entries and decides which typed text may be
 * opened. WebAddress trims and screens the text, and HasScheme tells a foreign scheme from a host
 * with a port. PlanSiteOpening tells the user when the text is refused.
 */
#include "tools/site_browser.h"

#include "engine/text.h"

#include <algorithm>
#include <cctype>

namespace qv::tools {

namespace {

constexpr std::array<std::string_view, kSiteCount> kSites { {
    "https://www.fig.net/'国际测量师联合会 FIG",
    "https://www.isprs.org/'国际摄影测量与遥感学会 ISPRS",
    "https://www.iag-aig.org/'国际大地测量协会 IAG",
    "https://igs.org/'国际GNSS服务 IGS",
    "https://www.iers.org/'国际地球自转与参考系服务 IERS",
    "https://www.bipm.org/'国际计量局 BIPM",
    "https://www.iso.org/'国际标准化组织 ISO",
    "https://www.ogc.org/'开放地理空间信息联盟 OGC",
    "https://epsg.org/'EPSG 坐标参考系数据库",
    "https://proj.org/'PROJ 坐标转换库",
    "https://geographiclib.sourceforge.io/'GeographicLib 大地线计算",
    "https://www.ngs.noaa.gov/'美国国家大地测量局 NGS",
    "https://www.usgs.gov/'美国地质调查局 USGS",
    "https://www.nist.gov/'美国国家标准与技术研究院 NIST",
    "https://www.ordnancesurvey.co.uk/'英国国家测绘局 Ordnance Survey",
    "https://www.gsi.go.jp/'日本国土地理院 GSI",
    "https://www.ga.gov.au/'澳大利亚地球科学局 Geoscience Australia",
    "https://www.mnr.gov.cn/'中华人民共和国自然资源部",
    "https://openstd.samr.gov.cn/'国家标准全文公开系统",
    "https://www.sac.gov.cn/'国家标准化管理委员会",
    "https://www.mot.gov.cn/'中华人民共和国交通运输部",
    "http://www.beidou.gov.cn/'北斗卫星导航系统",
} };

constexpr std::string_view kBlanks = " \t\r\n";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // Each byte goes through unsigned char, so the bytes of non-ASCII characters stay valid
    // arguments of std::tolower.
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

/// True when `text` begins with a scheme ("mailto:", "file:", "javascript:") rather than a host
/// with a port ("localhost:8080").
bool HasScheme(std::string_view text)
{
    const std::size_t colon = text.find(':');
    // A scheme needs a letter first and at least one character before the colon, so "1a:x" and
    // ":x" count as having none.
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    const std::string_view name = text.substr(0, colon);
    const bool schemeCharacters = std::all_of(
        name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
    // A digit after the colon marks a port: "a:8080" is a host, while "mailto:x" is a scheme.
    const bool portFollows = colon + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[colon + 1]));
    return schemeCharacters && !portFollows;
}

std::optional<std::string> WebAddress(std::string_view typed)
{
    const std::size_t first = typed.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::nullopt;
    // Keeps the text from the first to the last non-blank: "  ab " has first 2 and last 3, giving
    // "ab".
    const std::string_view text = typed.substr(first, typed.find_last_not_of(kBlanks) - first + 1);
    // A blank inside the text or any backslash refuses it.
    if (text.find_first_of(kBlanks) != std::string_view::npos || text.find('\\') != std::string_view::npos)
        return std::nullopt;
    const std::string lower = Lower(text);
    for (std::string_view scheme : { "http://", "https://" })
        if (lower.starts_with(scheme))
            return text.size() > scheme.size() && text[scheme.size()] != '/' ? std::optional<std::string>(text)
                                                                             : std::nullopt;
    if (HasScheme(text) || text.front() == '/' || text.front() == '.' || text.front() == '~')
        return std::nullopt;
    return "http://" + std::string(text);
}

} // namespace

const std::array<std::string_view, kSiteCount>& SiteEntries()
{
    return kSites;
}

std::string_view EntryAddress(std::string_view entry)
{
    // find gives npos when there is no apostrophe, and substr then keeps the whole entry.
    return entry.substr(0, entry.find('\''));
}

std::optional<std::string> PlanSiteOpening(std::string_view typed, engine::UserPort& user)
{
    std::optional<std::string> address = WebAddress(typed);
    if (!address)
        user.Message(engine::kHintTitle, kNotWebAddressText);
    return address;
}

} // namespace qv::tools
