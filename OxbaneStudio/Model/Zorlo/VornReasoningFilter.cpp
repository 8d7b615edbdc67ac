/*
 * Splits streamed model text into answer and reasoning, and rebuilds an event stream so that each
 * text delta leaves as Thought and Delta frames. One filter serves one turn: it carries undecided
 * text from piece to piece, so pieces must arrive in order and the flush must come after the last.
 * A coroutine pulls the source events, sends deltas through the filter, passes other events on
 * unchanged, and flushes before an event that ends the text. A shared flag lets the consumer's
 * termination stop it.
 */
#include "OxbaneStudio/Model/Zorlo/VornReasoningFilter.h"

#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"

#include <QCoroTask>

#include <atomic>

using namespace VornAPIKit;

namespace OxbaneStudio {

namespace {

const QString openMarker = QStringLiteral("<think>");
const QString closeMarker = QStringLiteral("</think>");

// The length of the longest tail of `text`, at most seven characters, that begins `marker`.
qsizetype heldTail(const QString &text, const QString &marker)
{
    // Lengths run from long to short so that the most text is held: "ab</th" gives 4, not 0. A
    // whole marker is not tried, because the caller has already searched for one.
    for (qsizetype length = std::min<qsizetype>(marker.size() - 1, text.size()); length > 0; --length) {
        if (marker.startsWith(QStringView(text).right(length)))
            return length;
    }
    return 0;
}

bool beginsAMarker(const QString &text) { return openMarker.startsWith(text) || closeMarker.startsWith(text); }

} // namespace

std::pair<QString, QString> VornReasoningFilter::consumeSplit(const QString &piece)
{
    // Joining the held text to the new piece is what mends a cut marker: "<thi" then "nk>x" is
    // read as "<think>x".
    pending_ += piece;
    QString visible;
    QString thought;
    while (!pending_.isEmpty()) {
        if (inThought_) {
            // Inside reasoning only the closing marker counts, so a second "<think>" there stays
            // part of the thought.
            const qsizetype end = pending_.indexOf(closeMarker);
            if (end >= 0) {
                thought += QStringView(pending_).left(end);
                pending_.remove(0, end + closeMarker.size());
                inThought_ = false;
                sawMarker_ = true;
                continue;
            }
            const qsizetype tail = heldTail(pending_, closeMarker);
            thought += QStringView(pending_).left(pending_.size() - tail);
            pending_.remove(0, pending_.size() - tail);
            break;
        }
        const qsizetype open = pending_.indexOf(u'<');
        if (open < 0) {
            visible += pending_;
            pending_.clear();
            break;
        }
        visible += QStringView(pending_).left(open);
        pending_.remove(0, open);
        if (pending_.startsWith(openMarker)) {
            pending_.remove(0, openMarker.size());
            inThought_ = true;
            sawMarker_ = true;
        } else if (pending_.startsWith(closeMarker)) {
            // A closing marker outside reasoning is simply removed.
            pending_.remove(0, closeMarker.size());
            sawMarker_ = true;
        } else if (beginsAMarker(pending_)) {
            break; // wait for the next piece
        } else {
            // Only the "<" is given up and the rest is scanned again, so "<<think>" shows one "<"
            // and still opens reasoning.
            visible += u'<';
            pending_.remove(0, 1);
        }
    }
    return {release(std::move(visible)), thought};
}

std::pair<QString, QString> VornReasoningFilter::flush()
{
    QString held = std::exchange(pending_, QString());
    if (inThought_)
        return {QString(), held};
    return {release(std::move(held)), QString()};
}

QString VornReasoningFilter::release(QString visible)
{
    // The trim lasts until some answer text has gone out, across pieces: "</think>", "\n", "\nHi"
    // shows just "Hi". White space after a later marker is kept.
    if (sawMarker_ && !releasedVisible_) {
        qsizetype start = 0;
        while (start < visible.size() && visible.at(start).isSpace())
            ++start;
        visible.remove(0, start);
    }
    if (!visible.isEmpty())
        releasedVisible_ = true;
    return visible;
}

namespace {

using Frame = VornAgentWireFrame;

void yieldSplit(const AsyncStream<VornAgentStreamEvent>::Continuation &feed, const std::pair<QString, QString> &split)
{
    // The thought goes first, so "why</think>Yes" read inside reasoning keeps its written order.
    if (!split.second.isEmpty())
        feed.yield(VornAgentStreamEvent::frame(Frame::Thought{split.second}));
    if (!split.first.isEmpty())
        feed.yield(VornAgentStreamEvent::frame(Frame::Delta{split.first}));
}

// Final frames, rejections and `interrupted` end a turn: what the filter holds goes out first.
bool endsTheText(const VornAgentStreamEvent &event)
{
    const Frame *frame = event.asFrame();
    return !frame || frame->endsTheStream();
}

QCoro::Task<> filter(AsyncStream<VornAgentStreamEvent> events, bool headIsThought, AsyncStream<VornAgentStreamEvent>::Continuation feed,
                     std::shared_ptr<std::atomic<bool>> cancelled)
{
    VornReasoningFilter filter(headIsThought);
    try {
        while (!*cancelled) {
            std::optional<VornAgentStreamEvent> event = co_await events.next();
            if (!event || *cancelled)
                break;
            // The flag was tested again after the wait, since a cancel can arrive while the
            // coroutine is suspended.
            const Frame *frame = event->asFrame();
            if (const auto *delta = frame ? frame->as<Frame::Delta>() : nullptr) {
                yieldSplit(feed, filter.consumeSplit(delta->text));
                continue;
            }
            if (endsTheText(*event))
                yieldSplit(feed, filter.flush());
            feed.yield(std::move(*event));
        }
    } catch (...) {
        // The sources' streams end with events, not errors; a failure here ends the stream as a cancel would.
    }
    events.close();
    feed.finish();
}

} // namespace

AsyncStream<VornAgentStreamEvent> VornDeviceWire::strippingReasoning(AsyncStream<VornAgentStreamEvent> events, bool headIsThought)
{
    auto [stream, feed] = AsyncStream<VornAgentStreamEvent>::make();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // This must come before the call below, which moves `events` away and may already run the
    // coroutine.
    feed.onTermination([cancelled, events] {
        *cancelled = true;
        events.close();
    });
    // A QCoro task starts at once and goes on after its handle is dropped, so the parameters are
    // taken by value.
    filter(std::move(events), headIsThought, feed, cancelled);
    return stream;
}

} // namespace OxbaneStudio
