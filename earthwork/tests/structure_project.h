#pragma once
// The project the structure tests work on.

#include <QString>
#include <QStringList>

#include <map>

namespace qv::earthwork {

/// A straight of 1000 m heading east from (1000, 2000), a profile rising from 100 at K0 to 200 at
/// K1, and the structure records `records`.
inline std::map<QString, QStringList> LongEastStraight(const QStringList& records = {})
{
    std::map<QString, QStringList> files = {
        { QStringLiteral("平曲线参数.txt"), { QStringLiteral("0,1000,1000,2000,90,0,0") } },
        { QStringLiteral("竖曲线参数.txt"), { QStringLiteral("0,100,0"), QStringLiteral("1000,200,0") } },
    };
    if (!records.isEmpty())
        files[QStringLiteral("结构物参数.txt")] = records;
    return files;
}

} // namespace qv::earthwork
