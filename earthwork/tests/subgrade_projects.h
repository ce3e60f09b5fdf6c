#pragma once
// Projects of the subgrade tests: a straight heading east from (1000, 2000) with band widths 1,
// 11.25, 0.75 and slopes 0, −2 %, −4 % on each side unless a project says otherwise.

#include "tests/support/golden.h"
#include "tests/support/screen_fixture.h"

#include <filesystem>

namespace qv::earthwork {

using engine::NullProgress;
using engine::RecordingUserPort;

inline const QStringList kDefaultWidths = { QStringLiteral("0,1,11.25,0.75"), QStringLiteral("1000,1,11.25,0.75") };
inline const QStringList kDefaultSlopes = { QStringLiteral("0,0,-2,-4"), QStringLiteral("1000,0,-2,-4") };

/// 0–1000 m, the profile level at 100.
inline const std::map<QString, QStringList> kDefaultRoad = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,1000,1000,2000,90,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("1000,100,0") } },
    { QStringLiteral("左宽.txt"), kDefaultWidths },
    { QStringLiteral("右宽.txt"), kDefaultWidths },
    { QStringLiteral("左横.txt"), kDefaultSlopes },
    { QStringLiteral("右横.txt"), kDefaultSlopes },
};

/// The alignment ends at 50, the profile (rising 1 %) at 45, the right width table at 30.
inline const std::map<QString, QStringList> kPatchyRoad = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,50,1000,2000,90,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("45,100.45,0") } },
    { QStringLiteral("左宽.txt"), kDefaultWidths },
    { QStringLiteral("右宽.txt"), { QStringLiteral("0,1,11.25,0.75"), QStringLiteral("30,1,11.25,0.75") } },
    { QStringLiteral("左横.txt"), kDefaultSlopes },
    { QStringLiteral("右横.txt"), kDefaultSlopes },
};

/// Alignment 0–96.8, profile 3.2–200: the common range 3.2–96.8.
inline const std::map<QString, QStringList> kShortRangeRoad = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,96.8,1000,2000,90,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("3.2,100,0"), QStringLiteral("200,110,0") } },
    { QStringLiteral("左宽.txt"), kDefaultWidths },
    { QStringLiteral("右宽.txt"), kDefaultWidths },
    { QStringLiteral("左横.txt"), kDefaultSlopes },
    { QStringLiteral("右横.txt"), kDefaultSlopes },
};

/// Band 1 of width 0 on both sides; the profile (rising 1 %) ends at 25, the right width table at 30.
inline const std::map<QString, QStringList> kNarrowRoad = {
    { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,100,1000,2000,90,0,0") } },
    { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("25,100.25,0") } },
    { QStringLiteral("左宽.txt"), { QStringLiteral("0,0,11.25,0.75"), QStringLiteral("100,0,11.25,0.75") } },
    { QStringLiteral("右宽.txt"), { QStringLiteral("0,0,11.25,0.75"), QStringLiteral("30,0,11.25,0.75") } },
    { QStringLiteral("左横.txt"), kDefaultSlopes },
    { QStringLiteral("右横.txt"), kDefaultSlopes },
};

/// A file of the test data folder.
inline std::filesystem::path Data(const char* name)
{
    return std::filesystem::path(QV_TEST_DATA_DIR) / name;
}

} // namespace qv::earthwork
