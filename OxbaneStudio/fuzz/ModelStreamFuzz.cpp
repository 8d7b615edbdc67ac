// libFuzzer target for a model server's streamed answer (server-sent chat-completions chunks), read
// as the assistant reads a turn: the body cut into lines as the transport cuts them, decoded into
// events, reasoning set apart. Any body gives events or a refusal, never a crash, and the same
// events wherever the network happened to cut the body into reads (the first two bytes pick a cut).

#include "OxbaneStudio/Model/Zorlo/VornAgentFrame.h"
#include "OxbaneStudio/Model/Zorlo/VornDeviceWire.h"
#include "VornAPIKit/Core/LineSplitter.h"
#include "tools/fuzz/FuzzScratch.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qcoro/qcorotask.h>

#include <cstddef>
#include <cstdint>

using namespace OxbaneStudio;
using VornAPIKit::AsyncStream;

namespace {

// The body's lines as the transport hands them on, its bytes arriving in two reads cut at `cut`.
VornAPIKit::HTTPStreamResponse answer(const QByteArray& body, qsizetype cut)
{
    auto [lines, feed] = AsyncStream<QByteArray>::make();
    VornAPIKit::LineSplitter splitter;
    auto sink = [feed = feed](QByteArray line) { feed.yield(std::move(line)); };
    splitter.feed(body.constData(), cut, sink);
    splitter.feed(body.constData() + cut, body.size() - cut, sink);
    splitter.finish(sink);
    feed.finish();
    return {200, lines};
}

QCoro::Task<> collect(AsyncStream<VornAgentStreamEvent> stream, std::vector<VornAgentStreamEvent>* into, bool* done, QEventLoop* loop)
{
    while (auto event = co_await stream.next())
        into->push_back(std::move(*event));
    *done = true;
    loop->quit();
}

std::vector<VornAgentStreamEvent> eventsOf(const QByteArray& body, qsizetype cut, bool thinks)
{
    std::vector<VornAgentStreamEvent> events;
    bool done = false;
    QEventLoop loop;
    auto read = collect(VornDeviceWire::strippingReasoning(VornAgentStreamDecoder::events(answer(body, cut), VornDeviceWire::decode), thinks),
                        &events, &done, &loop);
    if (!done)
        loop.exec();
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_model_stream";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    if (size < 2)
        return 0;
    const bool thinks = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype cut = (data[0] | data[1] << 8) % (body.size() + 1);
    OxbFuzz::require(eventsOf(body, cut, thinks) == eventsOf(body, body.size(), thinks), "a cut between reads changes nothing");
    return 0;
}
