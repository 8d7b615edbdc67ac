/*
 * Splits a given body into lines, hands them out as a streamed response, and turns stream events
 * into short strings a test can compare. answer() pushes every line into the stream before it
 * returns, so the reader finds the outcome already queued. A QCoreApplication is built during
 * static initialisation, ahead of main.
 */
#include "ZorloTestSupport.h"

#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/VornError.h"

#include <QCoreApplication>
#include <QStandardPaths>

namespace OxbaneStudio::Test {

namespace {

// The streams need an event loop, and the tests must never see the user's own folders.
struct Application {
    int argc = 1;
    char name[16] = "zorlo-test";
    char *argv[2] = {name, nullptr};
    QCoreApplication *app;
    Application()
    {
        QStandardPaths::setTestModeEnabled(true);
        app = new QCoreApplication(argc, argv);
    }
};
const Application application;

} // namespace

VornAPIKit::HTTPStreamResponse answer(int status, const QByteArray &body, const std::vector<qsizetype> &cuts, bool failAtEnd)
{
    auto [lines, feed] = VornAPIKit::AsyncStream<QString>::make();
    VornAPIKit::LineSplitter splitter;
    auto sink = [feed = feed](QString line) { feed.yield(std::move(line)); };
    qsizetype start = 0;
    // Cuts are ascending offsets from the start of the body: 2 and 5 on a six-byte body feed two,
    // three and one bytes.
    for (qsizetype cut : cuts) {
        splitter.feed(body.constData() + start, cut - start, sink);
        start = cut;
    }
    splitter.feed(body.constData() + start, body.size() - start, sink);
    if (failAtEnd) {
        // The splitter is not finished on this path, so an unended last line is not flushed before
        // the error.
        feed.fail(std::make_exception_ptr(VornAPIKit::VornError::offline()));
    } else {
        splitter.finish(sink);
        feed.finish();
    }
    return {status, lines};
}

std::string describe(const VornAgentStreamEvent &event)
{
    if (const VornAgentWireFrame *frame = event.asFrame())
        return "frame #" + std::to_string(frame->value.index());
    if (const auto *rejection = std::get_if<VornAgentRejection>(&event.value))
        return "rejected #" + std::to_string(rejection->value.index());
    return "interrupted";
}

} // namespace OxbaneStudio::Test
