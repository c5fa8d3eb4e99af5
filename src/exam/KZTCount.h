#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QTimer>

// A timer that also measures the time elapsed on the steady clock since it was last reset (the wall
// clock set forward or back moves nothing); the count can be stopped and resumed without losing what
// was counted. It ticks as any timer does, once a second unless told otherwise.
class TKZTimeCounter : public QTimer {
    Q_OBJECT
    Q_PROPERTY(bool Counting READ Counting WRITE setCounting)
    Q_PROPERTY(QString Elapsed READ Elapsed WRITE setElapsed)

public:
    explicit TKZTimeCounter(QObject* owner = nullptr);

    bool Counting() const { return counting_; }
    // Stopping freezes the count at whole seconds; resuming goes on from there.
    void setCounting(bool counting);

    // The elapsed time as text (see timeText). Writing it changes nothing: the count is the clock's.
    QString Elapsed() const;
    void setElapsed(const QString&) {}

    // Starts the count again at zero from this moment.
    void Reset();

    TDateTime StartTime = 0;      // the moment the running count is measured from
    TDateTime StoppedElapsed = 0; // the count frozen when counting was switched off

private:
    bool counting_ = true;
};
