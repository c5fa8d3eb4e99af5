/*
 * Reads both clocks from the system unless a test has pinned them. A moment stored in the shared
 * SetMoments replaces that clock's system reading until reset() clears it.
 */
#include "platform/Clock.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <optional>

namespace {

struct SetMoments {
    std::optional<qint64> wall;
    std::optional<qint64> steady;
};

SetMoments& setMoments()
{
    static SetMoments moments;
    return moments;
}

constexpr double MSecsPerDay = 86400000.0;

qint64 wallMSecs()
{
    return setMoments().wall ? *setMoments().wall : QDateTime::currentMSecsSinceEpoch();
}

qint64 steadyMSecs()
{
    // The steady count starts at the first reading, so only differences between its values mean
    // anything.
    static const QElapsedTimer sinceFirstUse = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return setMoments().steady ? *setMoments().steady : sinceFirstUse.elapsed();
}

} // namespace

TDateTime steadyNow()
{
    // Converts milliseconds to days: 43,200,000 ms gives 0.5.
    return steadyMSecs() / MSecsPerDay;
}

QDateTime localNow()
{
    return QDateTime::fromMSecsSinceEpoch(wallMSecs());
}

void ClockSeam::setNow(qint64 msecsSinceEpoch)
{
    // A test that sets the wall clock counts the steady one itself from here on.
    setMoments().steady = steadyMSecs();
    setMoments().wall = msecsSinceEpoch;
}

void ClockSeam::advance(qint64 msecs)
{
    // Each clock is read before it is pinned, so an unpinned clock carries on from its system
    // reading plus msecs.
    setMoments().steady = steadyMSecs() + msecs;
    setMoments().wall = wallMSecs() + msecs;
}

void ClockSeam::reset()
{
    setMoments() = SetMoments{};
}
