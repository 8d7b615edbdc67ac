// Reading a long chat thread and a large post page: a 20 MB ThreadEnvelope of messages with
// reactions and a 10 MB PostPage, each decoded into records against nlohmann::json parsing the
// same bytes alone. The decode includes its parse, so the ratio is what the records cost on top.
#include "DecodeRatio.h"

#include "VornAPIKit/Models/MessageRecords.h"
#include "VornAPIKit/Models/PostRecords.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <benchmark/benchmark.h>

using namespace VornAPIKit;

namespace {

// Two JSON bodies are generated from records, written out by the library's own writers, and handed
// to VornBench::decodeOverParse together with the record type to decode them into. Each body sits
// in a function static and is an argument of that call, so it is complete before the measuring
// starts and is reused when the benchmark is run again. The contents depend on the index alone,
// which gives every run the same bytes.
const QByteArray &threadBytes()
{
    static const QByteArray bytes = [] {
        QList<Message> messages;
        // The length is steered by an estimate of 330 bytes a message, not by measuring: 60,606
        // messages count as 19,999,980, so one more is added and the loop stops at 60,607. Fields
        // added to the message need a new estimate.
        for (int i = 0; messages.size() * 330 < 20'000'000; ++i) {
            Message m;
            m.id = QStringLiteral("m-%1").arg(i);
            m.author = i % 9 == 0 ? QStringLiteral("dyra") : QStringLiteral("user");
            m.userId = QStringLiteral("u-%1").arg(i % 12);
            m.userName = QStringLiteral("Ines Ba\u00f1os %1").arg(i % 12);
            m.avatarUrl = QStringLiteral("https://cdn.vorn.example/avatars/%1.png").arg(i % 12);
            // Every fifth text holds a line feed, which JSON must escape, so the decoder meets
            // escapes as well as plain runs.
            m.content = i % 5 == 0 ? QStringLiteral("Take a look at the new chorus tone\n/images/img-%1/file").arg(i)
                                   : QStringLiteral("Tracked the rhythm part twice and kept the second take, it sits better");
            m.createdAt = QStringLiteral("Sep 1, 2026 10:%1").arg(i % 60, 2, 10, QChar(u'0'));
            m.createdAtIso = QStringLiteral("2026-09-01T10:%1:00Z").arg(i % 60, 2, 10, QChar(u'0'));
            // Messages cycle through none, one and two reactions: for i = 5 the remainder is 2,
            // giving one with count 1 and true, then one with count 2 and false.
            for (int r = 0; r < i % 3; ++r)
                m.reactions.append({r == 0 ? QStringLiteral("\U0001F3B8") : QStringLiteral("\U0001F525"), 1 + r, r == 0});
            messages.append(m);
        }
        return wireText(WireWriter().records("messages", messages).done());
    }();
    return bytes;
}

const QByteArray &postPageBytes()
{
    static const QByteArray bytes = [] {
        QList<VornPost> posts;
        // The same estimate at 560 bytes a post: 17,857 posts count as 9,999,920, so the loop ends
        // with 17,858.
        for (int i = 0; posts.size() * 560 < 10'000'000; ++i) {
            // The index is padded to twelve digits to fill the last group of the id, so post 7
            // ends in 000000000007 and ids keep one length. The last argument is set for every
            // fourth post and absent for the others, so both cases are decoded.
            VornPost p = VornPost::make(
                QStringLiteral("5b0f8e3c-2d41-4a7e-9c16-%1").arg(i, 12, 10, QChar(u'0')), VornPostStatus::published,
                std::nullopt, QStringLiteral("New amp model out today: the whole signal chain in one pedal. Hear it: https://oxbane.example/%1").arg(i),
                {{QStringLiteral("af41cd85-6eb0-4239-95f7-a8b9c0d1e234"), QStringLiteral("x")},
                 {QStringLiteral("7c1e9a52-3b8d-4f06-a2c4-d5e6f7a8b901"), QStringLiteral("facebook")}},
                QStringLiteral("2026-09-09T17:42:00.000000Z"), QStringLiteral("2026-09-09T17:42:01.208861Z"), std::nullopt,
                std::nullopt, QStringLiteral("38da561e-f749-4bc2-8e80-d7e8f9a0b123"), 3,
                QStringLiteral("2026-09-09T17:41:48.191362Z"), QStringLiteral("2026-09-09T17:42:01.208861Z"),
                i % 4 == 0 ? std::optional(JSONValue::object({{"x", JSONValue::object({{"body", "Short one"}})}})) : std::nullopt);
            posts.append(p);
        }
        return wireBytes(PostPage::make(posts, std::nullopt, 50, 0, true));
    }();
    return bytes;
}

void BM_ThreadDecodeOverParse(benchmark::State &state) { VornBench::decodeOverParse<ThreadEnvelope>(state, threadBytes()); }
BENCHMARK(BM_ThreadDecodeOverParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PostPageDecodeOverParse(benchmark::State &state) { VornBench::decodeOverParse<PostPage>(state, postPageBytes()); }
BENCHMARK(BM_PostPageDecodeOverParse)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
