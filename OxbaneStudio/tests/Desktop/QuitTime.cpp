/*
 * Turns three stamps of ReadyTime's clock into the figures the tests print and bound. The
 * constructor sets all three to the ask, so a length reads 0 ms until ended() or processEnded()
 * moves its stamp.
 */
#include "QuitTime.h"

namespace OxbaneStudioDesktop {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

QuitTime::QuitTime(pid_t studio)
    : ready_(studio, studio), asked_(ReadyTime::Clock::now()), ended_(asked_), processEnded_(asked_)
{
}

void QuitTime::ended() { ended_ = ReadyTime::Clock::now(); }

void QuitTime::processEnded() { processEnded_ = ReadyTime::Clock::now(); }

milliseconds QuitTime::took() const { return duration_cast<milliseconds>(ended_ - asked_); }

milliseconds QuitTime::own() const
{
    return duration_cast<milliseconds>((ended_ - asked_) - ready_.readyBetween(asked_, ended_));
}

std::string QuitTime::said() const
{
    std::string text = std::to_string(took().count()) + " ms (" + std::to_string(own().count()) + " ms of it the studio's own)";
    // Negative when processEnded() was never called, and 0 when both calls come together; either
    // way the text leaves this part out.
    const auto outlived = duration_cast<milliseconds>(processEnded_ - ended_);
    if (outlived.count() > 0)
        text += ", its process gone " + std::to_string(outlived.count()) + " ms later";
    return text;
}

} // namespace OxbaneStudioDesktop
