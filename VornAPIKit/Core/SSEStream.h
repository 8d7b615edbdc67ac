#pragma once

#include "VornAPIKit/Core/AsyncStream.h"
#include "VornAPIKit/Core/HTTPTransport.h"
#include "VornAPIKit/Core/SSEEvent.h"
#include "VornAPIKit/Core/SSEFrame.h"
#include "VornAPIKit/Core/Sleeper.h"

#include <functional>
#include <memory>
#include <optional>

namespace VornAPIKit {

// What every run of a reconnecting stream is made of, whatever its item type.
struct SSEStreamFields {
    std::shared_ptr<HTTPTransport> transport;
    // The request of one connection, carrying the given access token when there is one.
    std::function<HTTPRequest(std::optional<QString>)> makeRequest;
    // Read anew for every attempt, so a token refreshed elsewhere is picked up.
    std::function<std::optional<QString>()> accessToken;
    // A fresh token after a 401; nothing when none could be had.
    std::function<QCoro::Task<std::optional<QString>>()> refreshAccessToken;
    Sleeper sleeper = sleepFor;
    std::optional<int> coldFailureLimit;
};

// Where one run hands its results; the typed stream below turns them into items.
struct SSERunSink {
    std::function<bool(const SSEFrame &)> deliver; // true when the frame became an item
    std::function<void()> resumed;
    std::function<bool()> giveUp; // yields the give-up item; false when there is none
    std::function<void()> finish;
};

// Keeps one run going until it is cancelled or gives up; see SSEStream.
QCoro::Task<> runSSEStream(std::shared_ptr<const SSEStreamFields> fields, SSERunSink sink, CancellationToken cancel);

double sseReconnectDelay(int afterAttempt);

// One logical event stream kept alive across many connections. Every call of events() starts an
// independent run: it connects, decodes each frame into an item (frames that do not decode are
// skipped), refreshes the token once per attempt on a 401, reconnects one second after the server
// ends an answer and with growing waits after failures, and yields `resumed` first on every
// connection after one that had been open. A run gives up only while it has never delivered an
// item, after `coldFailureLimit` failures, and then hands over the give-up item and ends. The
// consumer sees items and markers only: errors stay inside. When the consumer closes or drops the
// sequence, the run is cancelled and its connection dropped.
template<typename T>
class SSEStream {
public:
    using Decode = std::function<std::optional<T>(const SSEFrame &)>;

    static std::shared_ptr<SSEStream> create(SSEStreamFields fields, std::optional<T> giveUpEvent, Decode decode)
    {
        return std::shared_ptr<SSEStream>(new SSEStream(std::move(fields), std::move(giveUpEvent), std::move(decode)));
    }

    // The wait in seconds after a failed connection: 1, 2, 4, 8, 16, then 30.
    static double reconnectDelay(int afterAttempt) { return sseReconnectDelay(afterAttempt); }

    AsyncStream<SSEEvent<T>> events() const
    {
        auto [stream, feed] = AsyncStream<SSEEvent<T>>::make();
        CancellationToken cancel;
        feed.onTermination([cancel] { cancel.cancel(); });
        SSERunSink sink;
        sink.deliver = [feed = feed, decode = decode_](const SSEFrame &frame) {
            std::optional<T> item = decode(frame);
            if (!item)
                return false;
            feed.yield(SSEEvent<T>::event(std::move(*item)));
            return true;
        };
        sink.resumed = [feed = feed] { feed.yield(SSEEvent<T>::resumed()); };
        sink.giveUp = [feed = feed, giveUp = giveUpEvent_] {
            if (!giveUp)
                return false;
            feed.yield(SSEEvent<T>::event(*giveUp));
            return true;
        };
        sink.finish = [feed = feed] { feed.finish(); };
        runSSEStream(fields_, std::move(sink), cancel);
        return stream;
    }

private:
    SSEStream(SSEStreamFields fields, std::optional<T> giveUpEvent, Decode decode)
        : fields_(std::make_shared<const SSEStreamFields>(std::move(fields))), giveUpEvent_(std::move(giveUpEvent)),
          decode_(std::move(decode))
    {
    }

    std::shared_ptr<const SSEStreamFields> fields_;
    std::optional<T> giveUpEvent_;
    Decode decode_;
};

} // namespace VornAPIKit
