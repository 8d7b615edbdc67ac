#include "VornAPIKit/Core/LineSplitter.h"
#include "VornAPIKit/Core/SSEFrameParser.h"
#include "VornAPIKit/Core/VornError.h"

#include <cstring>
#include <limits>

#include <QStringList>

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

using Lines = QList<QByteArray>;

std::vector<SSEFrame> sseFramesOf(const Lines &lines)
{
    SSEFrameParser parser;
    std::vector<SSEFrame> frames;
    for (const QByteArray &line : lines) {
        if (auto frame = parser.consume(QByteArrayView(line)))
            frames.push_back(*frame);
    }
    return frames;
}

struct ParserCase {
    const char *name;
    Lines lines;
    std::vector<SSEFrame> frames;
};

TEST(SSEFrameParser, ReadsEventAndDataFieldsOnly)
{
    const QString message = QStringLiteral("message");
    const std::vector<ParserCase> cases{
        {"plain", {"data: hello", ""}, {{message, "hello"}}},
        {"named", {"event: change", "data: x", ""}, {{"change", "x"}}},
        {"multiLine", {"data: a", "data: b", ""}, {{message, "a\nb"}}},
        {"noSpace", {"data:a", ""}, {{message, "a"}}},
        {"twoSpaces", {"data:  a", ""}, {{message, " a"}}},
        {"laterColons", {"data: a:b", ""}, {{message, "a:b"}}},
        {"fieldWithoutColon", {"data", ""}, {{message, ""}}},
        {"emptyValue", {"data:", ""}, {{message, ""}}},
        {"keepAlive", {"data: a", ": keep-alive", "data: b", ""}, {{message, "a\nb"}}},
        {"nameWithoutDataIsForgotten", {"event: x", "", "data: y", ""}, {{message, "y"}}},
        {"idRetryAndOtherCaseIgnored", {"id: 7", "retry: 1000", "Data: x", "data: y", ""}, {{message, "y"}}},
        {"emptyEventNameIsMessage", {"event: x", "event:", "data: y", ""}, {{message, "y"}}},
        {"twoEmptyLines", {"data: a", "", ""}, {{message, "a"}}},
        {"unterminatedLastFrame", {"data: a", "", "data: z"}, {{message, "a"}}},
        {"byteOrderMarkOpensTheBody", {"\xef\xbb\xbf" "event: x", "data: y", ""}, {{"x", "y"}}},
        {"byteOrderMarkLaterIsPartOfTheName", {"data: a", "", "\xef\xbb\xbf" "data: b", "data: c", ""}, {{message, "a"}, {message, "c"}}},
        {"bytesAsSent", {"event: Gr\xc3\xbc\xc3\x9f" "e", "data: \xff\xfe", ""}, {{QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"), "\xff\xfe"}}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sseFramesOf(c.lines), c.frames) << c.name;
        // Lines handed over rather than viewed make the same frames (lines of their own, as a
        // transport gathers them).
        SSEFrameParser parser;
        std::vector<SSEFrame> frames;
        for (const QByteArray &shared : c.lines) {
            QByteArray line(shared.constData(), shared.size());
            if (auto frame = parser.consume(std::move(line)))
                frames.push_back(*frame);
        }
        EXPECT_EQ(frames, c.frames) << c.name << " (handed over)";
    }
}

TEST(SSEFrameParser, AnEventPastTheLimitEndsTheAnswer)
{
    SSEFrameParser parser(10);
    // Ten bytes, the line feed between the data lines included, are still one event.
    EXPECT_FALSE(parser.consume(QByteArrayView("data: 12345")));
    EXPECT_FALSE(parser.consume(QByteArrayView("data: 6789")));
    EXPECT_EQ(parser.consume(QByteArrayView("")), (SSEFrame{"message", "12345\n6789"}));
    // Many small lines add up as one long one does.
    EXPECT_FALSE(parser.consume(QByteArrayView("data: 12345")));
    try {
        parser.consume(QByteArrayView("data: 67890"));
        ADD_FAILURE() << "an event of eleven bytes was taken";
    } catch (const VornError &error) {
        EXPECT_EQ(error.kind(), VornError::Kind::invalidResponse);
        EXPECT_EQ(error.text(), QStringLiteral("one of its events is larger than 10 bytes."));
    }
}

TEST(SSEFrame, TextAndWellFormedData)
{
    const SSEFrame good{"message", "Gr\xc3\xbc\xc3\x9f" "e"};
    EXPECT_EQ(good.text(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f" "e"));
    EXPECT_EQ(good.wellFormedData(), good.data);
    const SSEFrame damaged{"message", "a\xff" "b\xc3"};
    EXPECT_EQ(damaged.wellFormedData(), "a\xef\xbf\xbd" "b\xef\xbf\xbd");
}

template<typename Sink>
void split(const QByteArray &body, const std::vector<qsizetype> &cuts, Sink &&sink)
{
    LineSplitter splitter;
    qsizetype start = 0;
    for (qsizetype cut : cuts) {
        splitter.feed(body.constData() + start, cut - start, sink);
        start = cut;
    }
    splitter.feed(body.constData() + start, body.size() - start, sink);
    splitter.finish(sink);
}

Lines linesOf(const QByteArray &body, const std::vector<qsizetype> &cuts)
{
    Lines lines;
    split(body, cuts, [&](QByteArray line) { lines << line; });
    // A sink that takes views gets the lines lying whole in a read as views, the others as arrays.
    Lines viewed;
    split(body, cuts, [&](auto &&line) { viewed << QByteArray(line.data(), line.size()); });
    EXPECT_EQ(viewed, lines);
    return lines;
}

// Every cut into two reads, and one byte per read, gives these lines.
void expectEveryCutGives(const QByteArray &body, const Lines &whole)
{
    for (qsizetype cut = 1; cut < body.size(); ++cut)
        ASSERT_EQ(linesOf(body, {cut}), whole) << "cut at " << cut;
    std::vector<qsizetype> everyByte;
    for (qsizetype i = 1; i < body.size(); ++i)
        everyByte.push_back(i);
    EXPECT_EQ(linesOf(body, everyByte), whole);
}

TEST(LineSplitter, CutsLinesAtLineFeedsOnly)
{
    EXPECT_EQ(linesOf("a\r\nb\r\n", {}), (Lines{"a", "b"}));
    EXPECT_EQ(linesOf("a\rb\n", {}), (Lines{"a\rb"}));
    EXPECT_EQ(linesOf("a\n\nb", {}), (Lines{"a", "", "b"}));
    EXPECT_EQ(linesOf("last\r", {}), (Lines{"last\r"}));
    EXPECT_EQ(linesOf("", {}), Lines{});
    EXPECT_EQ(linesOf("x\xff y\n", {}), (Lines{"x\xff y"}));
}

// A body with CRLF and bare CR line ends, multi-byte characters, keep-alives and an unterminated
// last frame: every way of cutting it into two reads, and one byte per read, gives the same frames.
TEST(LineSplitter, EveryByteBoundaryGivesTheSameFrames)
{
    const QByteArray body = QByteArray("event: change\r\ndata: {\"entity\":\"doc\",\"title\":\"Gr\xc3\xbc\xc3\x9f"
                                       "e \xf0\x9f\x8e\xb8\"}\r\n\r\n: keep-alive\n\ndata: a\rb\ndata:  two\n\n"
                                       "event: hello\ndata: \xe6\x97\xa5\xe6\x9c\xac\n\ndata: never closed");
    const Lines whole = linesOf(body, {});
    const std::vector<SSEFrame> expected{
        {"change", "{\"entity\":\"doc\",\"title\":\"Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x8e\xb8\"}"},
        {"message", "a\rb\n two"},
        {"hello", "\xe6\x97\xa5\xe6\x9c\xac"},
    };
    ASSERT_EQ(sseFramesOf(whole), expected);
    expectEveryCutGives(body, whole);
}

// Ill-formed UTF-8 (a lone continuation byte, a character cut short by its line's end or by the
// end of the body) reaches the lines as it was sent, however the reads cut it.
TEST(LineSplitter, IllFormedBytesPassUnchangedAcrossReads)
{
    const QByteArray body("a\xe6\x97\nb\x80\xc3\r\n\xf0\x9f\x8e\n\xef\xbb\xbf" "bom\xef\xbb\xbf\xe6\xc3\xa9\nend\xe6");
    const Lines whole{"a\xe6\x97", "b\x80\xc3", "\xf0\x9f\x8e", "\xef\xbb\xbf" "bom\xef\xbb\xbf\xe6\xc3\xa9", "end\xe6"};
    ASSERT_EQ(linesOf(body, {}), whole);
    expectEveryCutGives(body, whole);
}

// A line of many megabytes in reads of 64 KiB comes out whole, and the limit holds exactly.
TEST(LineSplitter, AHugeLineInManyReadsIsWholeAndTheLimitHolds)
{
    QByteArray line(20 * 1024 * 1024, 'x');
    line[5] = '\xc3';
    line[6] = '\xa9';
    const QByteArray body = line + "\r\nnext\n";
    std::vector<qsizetype> cuts;
    for (qsizetype at = 65536; at < body.size(); at += 65536)
        cuts.push_back(at);
    const Lines lines = linesOf(body, cuts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], line);
    EXPECT_EQ(lines[1], "next");
    // The buffer grew in large steps as the line came; what it did not use went back.
    EXPECT_LE(lines[0].capacity(), 2 * lines[0].size());

    // A line exactly at the limit (its carriage return counted) is taken whole.
    LineSplitter exact(line.size() + 1);
    Lines atLimit;
    for (qsizetype at = 0; at < body.size(); at += 65536)
        EXPECT_TRUE(exact.feed(body.constData() + at, std::min<qsizetype>(65536, body.size() - at), [&](QByteArray l) { atLimit << l; }));
    EXPECT_EQ(atLimit, lines);

    LineSplitter limited(line.size() - 1);
    Lines taken;
    bool accepted = true;
    for (qsizetype at = 0; at < body.size() && accepted; at += 65536)
        accepted = limited.feed(body.constData() + at, std::min<qsizetype>(65536, body.size() - at), [&](QByteArray l) { taken << l; });
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(taken.isEmpty());
}

// Reads as the transport makes them: into the splitter's own line once that line is long.
struct InPlaceRead {
    Lines lines;
    bool accepted = true;
};

InPlaceRead readInPlace(const QByteArray &body, qsizetype readSize, qsizetype limit)
{
    LineSplitter splitter(limit);
    InPlaceRead out;
    auto sink = [&](QByteArray line) { out.lines << line; };
    qsizetype at = 0;
    while (at < body.size() && out.accepted) {
        const qsizetype size = std::min(readSize, body.size() - at);
        if (splitter.gathersLongLine()) {
            qint64 got = 0;
            out.accepted = splitter.feedInPlace(
                size,
                [&](char *into, qsizetype most) {
                    std::memcpy(into, body.constData() + at, size_t(most));
                    return qint64(most);
                },
                sink, got);
            at += qsizetype(got);
        } else {
            out.accepted = splitter.feed(body.constData() + at, size, sink);
            at += size;
        }
    }
    if (out.accepted)
        splitter.finish(sink);
    return out;
}

// A long line read onto its own end: whole, the lines after it in the same read in order, and the
// limit exact (the carriage return counts, the line feed does not).
TEST(LineSplitter, ReadsOntoALongLineGiveTheSameLines)
{
    QByteArray line(3 * 1024 * 1024 + 17, 'x');
    line[70000] = '\r';
    const QByteArray body = line + "\r\na\n\nb\r\nlast";
    const Lines whole{line, "a", "", "b", "last"};
    const struct {
        qsizetype readSize;
        qsizetype limit;
        bool accepted;
    } cases[] = {
        {65536, std::numeric_limits<qsizetype>::max(), true},
        {1024 * 1024, std::numeric_limits<qsizetype>::max(), true},
        {100003, line.size() + 1, true},
        {65536, line.size(), false},
        {1024 * 1024, line.size() - 1000, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "reads of " << c.readSize << ", limit " << c.limit);
        const InPlaceRead read = readInPlace(body, c.readSize, c.limit);
        EXPECT_EQ(read.accepted, c.accepted);
        if (c.accepted)
            EXPECT_EQ(read.lines, whole);
        else
            EXPECT_TRUE(read.lines.isEmpty());
    }
}

} // namespace
