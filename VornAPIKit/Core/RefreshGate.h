#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace VornAPIKit {

// Merges concurrent token refreshes of one client into one: whoever asks while a refresh runs
// waits for that refresh's result instead of starting another. The refresh itself is not tied to
// the caller that started it. Used on the client's thread only.
class RefreshGate {
public:
    using Work = std::function<QCoro::Task<std::optional<QString>>()>;

    QCoro::Task<std::optional<QString>> refreshOnce(Work work);
    bool isRefreshing() const { return inFlight_ != nullptr; }

    struct Flight;

private:
    std::shared_ptr<Flight> inFlight_;
};

} // namespace VornAPIKit
