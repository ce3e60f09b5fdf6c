#pragma once
// The wall clock, behind an interface so clock labels and elapsed times are testable.

#include <QDateTime>

#include <string>

namespace qv::ui {

class Clock {
public:
    virtual ~Clock() = default;
    /// The current local date and time.
    virtual QDateTime Now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime Now() const override { return QDateTime::currentDateTime(); }
};

/// The date and time written into the data folder's files and messages: "yyyy/M/d H:mm:ss"
/// directly followed by the weekday's name, e.g. 2026/12/13 14:05:09星期日.
std::string DateTimeWeekdayText(const QDateTime& time);

} // namespace qv::ui
