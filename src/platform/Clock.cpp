#include "platform/Clock.h"

#include <QDateTime>

#include <optional>

namespace {

std::optional<qint64>& setMoment()
{
    static std::optional<qint64> moment;
    return moment;
}

constexpr double MSecsPerDay = 86400000.0;

qint64 nowMSecs()
{
    return setMoment() ? *setMoment() : QDateTime::currentMSecsSinceEpoch();
}

} // namespace

TDateTime Now()
{
    // Counted in UTC: only differences of Now() are used, and a change to or from summer time must
    // not add or take an hour from a running exam.
    return nowMSecs() / MSecsPerDay;
}

QDateTime localNow()
{
    return QDateTime::fromMSecsSinceEpoch(nowMSecs());
}

void ClockSeam::setNow(qint64 msecsSinceEpoch)
{
    setMoment() = msecsSinceEpoch;
}

void ClockSeam::advance(qint64 msecs)
{
    setMoment() = nowMSecs() + msecs;
}

void ClockSeam::reset()
{
    setMoment().reset();
}
