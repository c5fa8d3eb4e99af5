#include "exam/ItemTraces.h"

#include <algorithm>
#include <cmath>

bool answeredWithKey(const ItemTrace& trace, const AnswerRecord& graded)
{
    return trace.keyShown &&
           (!trace.answeredAtKey || trace.chosenAtKey != graded.Chosen || trace.responseAtKey != graded.Response);
}

void ItemTraces::start(int items)
{
    items_.assign(std::max(0, items), ItemTrace{});
    current_ = 0;
}

void ItemTraces::show(int recNo, TDateTime now)
{
    if (recNo == current_)
        return;
    stop(now);
    current_ = recNo;
    since_ = now;
}

qint64 ItemTraces::msecsRunning() const
{
    qint64 total = 0;
    for (const ItemTrace& t : items_)
        total += t.msecsOnScreen;
    return total;
}

void ItemTraces::keyShown(const AnswerRecord& answer)
{
    if (current_ < 1 || current_ > int(items_.size()))
        return;
    ItemTrace& t = items_[current_ - 1];
    // What was answered before the key was first seen is the candidate's own.
    if (!t.keyShown) {
        t.answeredAtKey = answered(answer);
        t.chosenAtKey = answer.Chosen;
        t.responseAtKey = answer.Response;
    }
    t.keyShown = true;
}

void ItemTraces::stop(TDateTime now)
{
    // Measured on the steady clock; should it ever read less, nothing is taken away.
    if (current_ >= 1 && current_ <= int(items_.size()))
        items_[current_ - 1].msecsOnScreen += std::max<qint64>(0, std::llround((now - since_) * 86400000.0));
    current_ = 0;
}
