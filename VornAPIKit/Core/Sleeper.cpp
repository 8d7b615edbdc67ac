#include "VornAPIKit/Core/Sleeper.h"

#include "VornAPIKit/Core/AsyncStream.h"

#include <QTimer>

#include <cmath>
#include <limits>

namespace VornAPIKit {

QCoro::Task<> sleepFor(double seconds, CancellationToken cancel)
{
    cancel.throwIfCancelled();
    const double ms = std::isnan(seconds) ? 0.0 : std::clamp(seconds * 1000.0, 0.0, double(std::numeric_limits<int>::max()));
    // One element tells how the wait ended: true when the time was up, false when cancelled.
    auto [outcome, feed] = AsyncStream<bool>::make();
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [feed = feed] { feed.yield(true); });
    const int callback = cancel.onCancel([feed = feed] { feed.yield(false); });
    timer.start(std::chrono::milliseconds(int64_t(ms)));
    const std::optional<bool> elapsed = co_await outcome.next();
    cancel.removeCallback(callback);
    if (!elapsed.value_or(false))
        throw CancelledError();
}

} // namespace VornAPIKit
