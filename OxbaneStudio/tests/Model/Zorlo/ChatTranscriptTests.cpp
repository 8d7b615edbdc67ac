/*
 * Checks the functions that turn a chat's rows into wire messages and those that bring streamed
 * text and apps back into the rows. The first tests build rows with the small factories below,
 * pass them through wireMessages or withLine, and compare the compact text that shape() makes of
 * the result. The others act on a string, a row or a VornChat directly. No store, source or event
 * loop is involved, so each result depends only on the values in the test.
 */
#include "OxbaneStudio/Model/Zorlo/VornChat.h"
#include "OxbaneStudio/Model/Zorlo/VornChatTranscript.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using namespace OxbaneStudio::VornChatTranscript;
using Entry = VornChatEntry;
using Message = VornAgentChatMessage;

namespace {

Entry user(const QString &text) { return {.kind = Entry::Kind::user, .text = text}; }
Entry answer(const QString &text) { return {.kind = Entry::Kind::assistant, .text = text}; }
// A finished step with its call attached; the "out " text is what must come back as the tool
// message for that id.
Entry step(const QString &id)
{
    return {.kind = Entry::Kind::tool, .text = "", .outcome = Entry::Done{}, .call = VornDeviceToolStep{id, "set_knob", "{}", "out " + id, true}};
}
// A finished step without a call, so it has nothing to send, but it still separates the steps
// around it.
Entry platformStep() { return {.kind = Entry::Kind::tool, .text = "", .outcome = Entry::Done{}}; }
Entry receipt() { return {.kind = Entry::Kind::tool, .text = "Zorlo", .role = Entry::Role::receipt}; }

// Each message as "role:content[calls][images]" for short comparisons.
QStringList shape(const std::vector<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages) {
        QString line = m.role + ":" + m.content;
        if (m.toolCalls) {
            QStringList ids;
            for (const auto &call : *m.toolCalls)
                ids << call.id;
            line += "[calls " + ids.join(',') + "]";
        }
        if (m.toolCallID)
            line += "[for " + *m.toolCallID + "]";
        if (m.images)
            line += "[images " + QString::number(m.images->size()) + "]";
        out << line;
    }
    return out;
}

TEST(ChatTranscript, WireMessagesForPlatformAndDeviceTurns)
{
    const QStringList images{"data:image/jpeg;base64,AA=="};
    struct Case {
        std::vector<Entry> entries;
        // When false, tool rows are left out. When true, an answer and the steps right after it
        // become one assistant message carrying the calls, followed by one tool message for each.
        // In the third case the platform step splits the run, so steps 1 and 2 land in separate
        // assistant messages.
        bool keepsTools;
        // User text goes out as typed while answers are trimmed, and blank answers and receipts
        // are dropped. The images ride on the newest user message only, and nowhere if there is
        // none, as in the last two cases.
        QStringList messages;
    } cases[] = {
        {{user(" a "), answer("  hi \n"), step("1"), step("2"), answer("   "), user("b")}, false,
         {"user: a ", "assistant:hi", "user:b[images 1]"}},
        {{user("a"), answer("hi"), step("1"), step("2"), receipt(), answer("done")}, true,
         {"user:a[images 1]", "assistant:hi[calls 1,2]", "tool:out 1[for 1]", "tool:out 2[for 2]", "assistant:done"}},
        {{user("a"), step("1"), platformStep(), step("2")}, true,
         {"user:a[images 1]", "assistant:[calls 1]", "tool:out 1[for 1]", "assistant:[calls 2]", "tool:out 2[for 2]"}},
        {{answer("  "), step("1")}, true, {"assistant:[calls 1]", "tool:out 1[for 1]"}},
        {{answer("x")}, true, {"assistant:x"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shape(wireMessages(c.entries, images, c.keepsTools)), c.messages) << c.messages.join(" | ").toStdString();
    EXPECT_EQ(shape(wireMessages({user("a")}, std::nullopt, false)), QStringList{"user:a"});
}

TEST(ChatTranscript, LinesGoInFrontOfTheNewestAsk)
{
    const std::vector<Message> messages{{.role = "user", .content = "old"}, {.role = "user", .content = "new"}, {.role = "tool", .content = "t"}};
    // The line goes to the last user message even when a tool message follows it. Each call puts
    // its line in front of what is there, so the one added last, "two", comes first.
    EXPECT_EQ(shape(withLine(withLine(messages, "one"), "two")), (QStringList{"user:old", "user:two\n\none\n\nnew", "tool:t"}));
    const std::vector<Message> none{{.role = "assistant", .content = "x"}};
    // With no user message to carry the line, the list comes back unchanged.
    EXPECT_EQ(withLine(none, "line"), none);
}

TEST(ChatTranscript, SegmentsCountUTF8Bytes)
{
    // Starting bytes in UTF-8: a 0, b 1, the accented letter 2, c 4, the emoji 5, d 9, ten bytes
    // in all. Offset 3 falls inside the accented letter, so its leftover byte becomes U+FFFD.
    // Negative offsets give the whole text and offsets past the end give none.
    const QString text = QStringLiteral("ab\u00E9c\U0001F3B8d");
    struct Case {
        qsizetype offset;
        QString rest;
    } cases[] = {
        {-3, text}, {0, text}, {2, QStringLiteral("\u00E9c\U0001F3B8d")}, {3, QStringLiteral("\uFFFDc\U0001F3B8d")},
        {4, QStringLiteral("c\U0001F3B8d")}, {5, QStringLiteral("\U0001F3B8d")}, {9, QStringLiteral("d")}, {10, ""}, {99, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(segment(text, c.offset), c.rest) << c.offset;
    // Offset 6 cuts into the four-byte emoji. Only the first character is checked, leaving open
    // how many replacement characters the stray bytes turn into.
    EXPECT_TRUE(segment(text, 6).startsWith(QChar(0xFFFD)));
}

TEST(ChatTranscript, ClosingAnAnswerAddsAVersionOnlyWhenItHasSome)
{
    VornChat chat("c", QDateTime::currentDateTimeUtc());
    Entry retried = answer("");
    // An earlier version marks this row as a retry, so closing it appends "second" and selects
    // index 1. The other row has none, and its list must stay empty.
    retried.versions = {"first"};
    chat.setTranscript({answer(""), retried});
    close(0, "only", chat);
    close(1, "second", chat);
    EXPECT_EQ(chat.transcript()[0].versions, QStringList{});
    EXPECT_EQ(chat.transcript()[1].versions, (QStringList{"first", "second"}));
    EXPECT_EQ(chat.transcript()[1].version, 1);
    EXPECT_EQ(chat.transcript()[1].text, "second");
}

TEST(ChatTranscript, LandingAnAppTwiceKeepsOneRow)
{
    VornChat chat("c", QDateTime::currentDateTimeUtc());
    chat.setTailPin({false, 0});
    land({"a1", "Tuner", {}, {}, {}}, chat);
    // The second landing has the same id, so it updates the app in the existing row. No row is
    // added, and the unseen count stays at the 1 that the first landing gave it.
    land({"a1", "Tuner", "tuner", "https://t.test", {}}, chat);
    ASSERT_EQ(chat.transcript().size(), 1u);
    EXPECT_EQ(chat.transcript()[0].text, ""); // the first landing's line stays
    EXPECT_EQ(chat.transcript()[0].app->publicUrl, "https://t.test");
    EXPECT_EQ(chat.transcript()[0].role, Entry::Role::app);
    EXPECT_EQ(chat.tailPin().unseen, 1);
}

TEST(ChatTranscript, AnAskIsNonBlankTextOrAStagedFile)
{
    VornChat chat("c", QDateTime::currentDateTimeUtc());
    chat.setDraft(" \n\t ");
    EXPECT_FALSE(hasAsk(chat));
    chat.setDraft("");
    chat.setAttachments({VornChatAttachment{.filename = "a", .payload = VornChatAttachment::Other{}}});
    EXPECT_TRUE(hasAsk(chat));
}

} // namespace

namespace {

TEST(ChatTranscript, AMirroredRowFollowsTheStreamFromItsStart)
{
    VornAnswerMirror mirror;
    Entry row = answer("");
    QString streamed = "Before the step. ";
    // Starts the mirror at offset 17, the length of the text streamed so far, so the row takes
    // only what comes after it. follow() is handed the whole stream each time, not just the new
    // piece.
    mirror.restart(streamed.size());
    for (const char *piece : {"After", " it", "."}) {
        streamed += piece;
        mirror.follow(row.text, streamed);
    }
    EXPECT_EQ(row.text, "After it.");
    row.text = "edited elsewhere";
    streamed += " More.";
    mirror.follow(row.text, streamed);
    EXPECT_EQ(row.text, "After it. More."); // rewritten whole once it no longer matches
}

} // namespace
