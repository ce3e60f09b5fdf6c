#pragma once
// The wall clock, behind an interface so clock labels and elapsed times are testable.

#include <QDateTime>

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

} // namespace qv::ui
