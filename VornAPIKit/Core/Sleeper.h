#pragma once

#include "VornAPIKit/Core/CancellationToken.h"

#include <QCoroTask>

#include <functional>

namespace VornAPIKit {

// Waits between attempts of a retrying task. A wait that is cut short by its token throws
// CancelledError, so the retry loop ends instead of trying again.
using Sleeper = std::function<QCoro::Task<>(double seconds, CancellationToken cancel)>;

// The system's waiting: a timer on the calling thread's event loop, at millisecond resolution (a precise timer: a coarse one may fire 5% early).
// Negative and not-a-number durations wait nothing; endless ones wait as long as a timer can.
QCoro::Task<> sleepFor(double seconds, CancellationToken cancel);

} // namespace VornAPIKit
