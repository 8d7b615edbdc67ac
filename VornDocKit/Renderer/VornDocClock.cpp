/*
 * Keeps one process-wide clock behind a mutex and hands out shared copies, so a reader's clock
 * outlives a later install.
 */
#include "VornDocKit/Renderer/VornDocClock.h"

#include <QMutex>

namespace VornDocKit {

namespace {

QMutex clockMutex;

std::shared_ptr<const VornDocClock>& installedClock()
{
    static std::shared_ptr<const VornDocClock> clock = std::make_shared<SystemDocClock>();
    return clock;
}

} // namespace

// Sunday gives 7 % 7 = 0, and so does an invalid date.
int VornDocClock::weekday(const QDateTime& instant, const QTimeZone& zone)
{
    // Qt counts Monday 1 to Sunday 7.
    return instant.toTimeZone(zone).date().dayOfWeek() % 7;
}

std::shared_ptr<const VornDocClock> VornDocClock::current()
{
    QMutexLocker lock(&clockMutex);
    return installedClock();
}

void VornDocClock::install(std::shared_ptr<const VornDocClock> clock)
{
    QMutexLocker lock(&clockMutex);
    // The fresh system clock reads the time zone again.
    installedClock() = clock ? std::move(clock) : std::make_shared<SystemDocClock>();
}

} // namespace VornDocKit
