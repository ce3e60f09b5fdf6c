/*
 * Formats a time as numeric date and clock text, with the Chinese locale's long weekday name
 * appended.
 */
#include "ui/clock.h"

#include <QLocale>

namespace qv::ui {

std::string DateTimeWeekdayText(const QDateTime& time)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    return (time.toString(QStringLiteral("yyyy/M/d H:mm:ss"))
        + chinese.dayName(time.date().dayOfWeek(), QLocale::LongFormat))
        .toStdString();
}

} // namespace qv::ui
