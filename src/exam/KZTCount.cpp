#include "exam/KZTCount.h"

#include "exam/TimeText.h"

TKZTimeCounter::TKZTimeCounter(QObject* owner) : QTimer(owner)
{
    // As any timer of the program: enabled, once a second, until its owner says otherwise.
    setInterval(1000);
    start();
    StartTime = steadyNow();
    StoppedElapsed = 0;
    counting_ = true;
}

void TKZTimeCounter::setCounting(bool counting)
{
    if (counting == counting_)
        return;
    if (!counting)
        StoppedElapsed = timeFromText(Elapsed());
    else
        StartTime = steadyNow() - StoppedElapsed;
    counting_ = counting;
}

QString TKZTimeCounter::Elapsed() const
{
    return timeText(counting_ ? steadyNow() - StartTime : StoppedElapsed);
}

void TKZTimeCounter::Reset()
{
    StartTime = steadyNow();
    StoppedElapsed = 0;
}
