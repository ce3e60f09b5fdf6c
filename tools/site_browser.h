#pragma once
// The site browser: a list of web sites for surveyors and the addresses it hands to the desktop's
// web browser. Only http:// and https:// addresses are ever opened.

#include "engine/user_port.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qv::tools {

/// Where 主页 goes, and the address shown when the browser window opens.
inline constexpr std::string_view kHomeAddress = "https://www.mnr.gov.cn/";
inline constexpr std::string_view kStartAddress = "https://openstd.samr.gov.cn/";

/// The list entries in their order: the site's address, an apostrophe "'", the site's name.
inline constexpr std::size_t kSiteCount = 22;
const std::array<std::string_view, kSiteCount>& SiteEntries();

/// The address part of a list entry: the text before its first apostrophe (all of it when none).
std::string_view EntryAddress(std::string_view entry);

/// Refusal of anything but a web address (title "提示").
inline constexpr std::string_view kNotWebAddressText = "只能打开以http://或https://开头的网址！";

/// The address opened for the text typed into the address box (blanks around it dropped): an
/// http:// or https:// address as it is, a host without a scheme with "http://" before it. Empty
/// text, another scheme (file:, javascript:, ftp:// …) and file paths are refused with a message
/// and give nullopt.
std::optional<std::string> PlanSiteOpening(std::string_view typed, engine::UserPort& user);

} // namespace qv::tools
