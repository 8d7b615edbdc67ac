/*
 * Checks how a line is read as an image, a document, a link or plain text, and how a whole message
 * is split into text and attachments. Fixed tables pin single lines and short messages, and a
 * random test compares A::split with a simple version built on A::parse. The last test delivers
 * messages through MemoryBackend and follows them into the conversation's snippet, the
 * notification and the event.
 */
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryBackend.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/MessageAttachment.h"

#include <gtest/gtest.h>

#include <random>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using A = MessageAttachment;

} // namespace

namespace VornAPIKit {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of the
// type for a failed comparison to print these fields.
void PrintTo(const MessageAttachment &a, std::ostream *out)
{
    *out << int(a.kind) << ' ' << a.id.toStdString() << ' ' << a.slug.toStdString() << ' ' << a.url.toString().toStdString();
}
} // namespace VornAPIKit

namespace {

QString text16(const char16_t *text) { return QString::fromUtf16(text); }

} // namespace

TEST(MessageAttachment, ReadsEachLine)
{
    const struct {
        const char16_t *line;
        // nullopt means that the line stays text. A document's slug is percent-decoded while its
        // URL keeps the written form: caf%C3%A9 gives a slug ending in U+00E9.
        std::optional<A> expected;
    } cases[] = {
        {u"/images/abc-12_x/file", A::image("abc-12_x")},
        {u" \t/images/abc-12_x/file\t \u00A0", A::image("abc-12_x")},
        {u"/images/abc/file word", std::nullopt},
        {u"https://cdn.example.com/images/abc/file", A::image("abc")},
        {u"httpfoo/images/abc/file", A::image("abc")},
        {u"images/abc/file", std::nullopt},
        {u"/images/abc/file/", A::image("abc")},
        {u"/images//abc//file", A::image("abc")},
        {u"/images/abc/file?size=2", std::nullopt},
        {u"https://x.test/images/abc/file?size=2", A::link(QUrl("https://x.test/images/abc/file?size=2"))},
        {u"/images/a.b/file", std::nullopt},
        {u"/images/abc/thumb", std::nullopt},
        {u"https://x.test/images/a.b/file", A::link(QUrl("https://x.test/images/a.b/file"))},
        {u"https://x.test/images/abc/thumb", A::link(QUrl("https://x.test/images/abc/thumb"))},
        {u"/images/images/abc/file", std::nullopt},
        {u"/images/\u00E9t\u00E9\u0301/file", A::image(text16(u"\u00E9t\u00E9\u0301"))},
        {u"/images/caf\u00E9\U0001F600/file", std::nullopt},
        {u"https://harbex.io/docs/m/launch-checklist", A::doc("launch-checklist", QUrl("https://harbex.io/docs/m/launch-checklist"))},
        {u"http://any.host/docs/m/plan?v=2", A::doc("plan", QUrl("http://any.host/docs/m/plan?v=2"))},
        {u"https://harbex.io/docs/m/caf%C3%A9", A::doc(text16(u"caf\u00E9"), QUrl("https://harbex.io/docs/m/caf%C3%A9"))},
        {u"https://harbex.io/docs/m", A::link(QUrl("https://harbex.io/docs/m"))},
        {u"https://harbex.io/docs/m/a/b", A::link(QUrl("https://harbex.io/docs/m/a/b"))},
        {u"https://harbex.io/docs/x/y", A::link(QUrl("https://harbex.io/docs/x/y"))},
        {u"/docs/m/launch-checklist", std::nullopt},
        {u"HTTPS://harbex.io/page", std::nullopt},
        {u"https://", std::nullopt},
        {u"http://", std::nullopt},
        {u"https://exa mple.com", std::nullopt},
        {u"https://[::1", std::nullopt},
        {u"https://harbex.io/a\tb", std::nullopt},
        {u"mailto:someone@example.com", std::nullopt},
        {u"", std::nullopt},
        {u" \t ", std::nullopt},
    };
    for (const auto &c : cases) {
        const QString line = text16(c.line);
        SCOPED_TRACE(line.toStdString());
        const std::optional<A> parsed = A::parse(line);
        EXPECT_EQ(parsed, c.expected);
        // Writing an attachment out and reading it again must give an equal one. An image read
        // from a full URL is compared by its id alone, so it does not matter that its host is gone
        // from the written line.
        if (parsed)
            EXPECT_EQ(A::parse(parsed->contentLine()), parsed);
    }
    EXPECT_EQ(A::image("abc").contentLine(), "/images/abc/file");
    EXPECT_EQ(A::imagePath("a b"), "/images/a b/file");
    EXPECT_EQ(A::parse(A::imagePath("a b")), std::nullopt);
    // The id is looked for from the first "/images/" on, so a bare "images/..." holds none, and
    // a line with text before the image path is no image either.
    EXPECT_EQ(A::imageId("images/abc/file"), std::nullopt);
    EXPECT_EQ(A::imageId("see/images/abc/file"), "abc");
    EXPECT_EQ(A::parse("see/images/abc/file"), std::nullopt);
    EXPECT_EQ(A::docURL("launch-checklist", QUrl("https://harbex.test")), QUrl("https://harbex.test/docs/m/launch-checklist"));
    EXPECT_EQ(A::docURL("plan", QUrl("https://harbex.test/app/")), QUrl("https://harbex.test/app/docs/m/plan"));
    EXPECT_EQ(qHash(A::image("x")), qHash(A::image("x")));
}

TEST(MessageAttachment, SplitsAMessageIntoTextAndAttachments)
{
    const struct {
        // Attachment lines go and the rest is joined again, so in the first row the empty line
        // after the image stays between hello and world. Duplicates are kept, in order. Trimming
        // the whole at the end turns the blank rows into an empty text.
        const char16_t *content;
        const char16_t *text;
        QList<A> attachments;
    } cases[] = {
        {u"hello\n/images/a/file\n\nworld", u"hello\n\nworld", {A::image("a")}},
        {u"/images/a/file\n/images/a/file", u"", {A::image("a"), A::image("a")}},
        {u"", u"", {}},
        {u"\n  \n\t\n", u"", {}},
        {u"  see this \nhttps://x.test/p\n\u2003", u"see this", {A::link(QUrl("https://x.test/p"))}},
        // A carriage return is a line break, which a line's trimming keeps: that line is text.
        {u"a\r\n/images/b/file\r\nc", u"a\r\n/images/b/file\r\nc", {}},
        // A line separator is no space: the line it starts is text.
        {u"x\n\u2028https://x.test/docs/m/s", u"x\n\u2028https://x.test/docs/m/s", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(text16(c.content).toStdString());
        const A::Split split = A::split(text16(c.content));
        EXPECT_EQ(split.attachments, c.attachments);
        EXPECT_EQ(split.text, text16(c.text));
    }
}

// The split of random messages agrees with a plain reading of the rule: cut at line feeds, take
// the lines that read as attachments out in order, join the rest and trim the whole.
TEST(MessageAttachment, RandomMessagesSplitAsTheLineRuleSays)
{
    const QStringList pieces{
        "/images/a1/file", "/images/a1/file", " /images/Z_9-x/file\t", "https://x.test/docs/m/plan", "https://x.test/p?q=1#f",
        "HTTPS://x.test/p",  "http://",         "https://x.test/images/k/file", "/images/k/file/", "/images/k/file?x",
        "hello",           "two words",       "",                            " ",               "\t",
        "\r",              "\u2003",          "\u00A0caf\u00E9",             "http:/x",         "http://[x",
        "\u2029",          "/docs/m/a",       "images/a/file",               "https://h/docs/m/a/b"};
    // The fixed seed repeats the same run, though the distributions may give other values with
    // another standard library.
    std::mt19937 random(88);
    for (int round = 0; round < 10000; ++round) {
        QStringList lines;
        const int count = std::uniform_int_distribution<int>(1, 8)(random);
        for (int i = 0; i < count; ++i) {
            QString line = pieces[std::uniform_int_distribution<qsizetype>(0, pieces.size() - 1)(random)];
            // About one line in four is two pieces glued together, which gives lines not listed
            // above: a blank before an image path still makes an image, while hello before it
            // makes text.
            if (random() % 4 == 0)
                line = pieces[random() % pieces.size()] + pieces[random() % pieces.size()];
            lines << line;
        }
        const QString content = lines.join(u'\n');

        QStringList kept;
        QList<A> found;
        for (const QString &line : content.split(u'\n')) {
            // parse() itself decides here, so the comparison covers the splitting and trimming and
            // not the reading of a single line.
            if (const auto attachment = A::parse(line))
                found << *attachment;
            else
                kept << line;
        }
        QString text = kept.join(u'\n');
        // The final trim takes more than a line's own: carriage returns and line separators count
        // as blank too. A last line holding a lone carriage return is kept as text, then trimmed
        // off the message.
        const auto isBlank = [](QChar c) {
            return c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line ||
                   c.category() == QChar::Separator_Paragraph || c == u'\t' || (c >= u'\n' && c <= u'\r') || c == u'\u0085';
        };
        while (!text.isEmpty() && isBlank(text.front()))
            text.remove(0, 1);
        while (!text.isEmpty() && isBlank(text.back()))
            text.chop(1);

        const A::Split split = A::split(content);
        ASSERT_EQ(split.text, text) << content.toStdString();
        ASSERT_EQ(split.attachments, found) << content.toStdString();
    }
}

TEST(MessageAttachment, AMessageOfAttachmentsAloneShowsAttachmentInTheList)
{
    MemoryBackend backend(MemorySeed::makeDefault(DemoSecrets{}), std::make_shared<MemoryCredentialStore>(),
                          QUrl("https://harbex.test"));
    // The snippet comes from the split text, cut to 120 characters: 130 times y gives 120. Blank
    // text without an attachment is kept as it is and does not become Attachment.
    const struct {
        QString text;
        QString snippet;
    } cases[] = {
        {"/images/img-1/file\nhttps://harbex.io/docs/m/plan", "Attachment"},
        {"Look\n/images/img-1/file", "Look"},
        {" \n ", " \n "},
        {QString(130, u'y') + "\n/images/img-1/file", QString(120, u'y')},
    };
    for (const auto &c : cases) {
        backend.deliverIncoming("c-launch", "u-theo", c.text);
        backend.state()->transact([&](MemoryState::Turn &turn) {
            const Conversation &top = turn.fields.seed.conversations.front();
            EXPECT_EQ(top.id, "c-launch");
            EXPECT_EQ(top.snippet, c.snippet);
            // The notification takes the raw message, cut but not split, so the first case holds
            // the image path here where the snippet says Attachment.
            EXPECT_EQ(turn.fields.seed.notifications.front().message, c.text.left(120));
        });
        const auto ring = backend.state()->ring();
        // Two more events follow the message's own, so it is the third from the end. Its hint
        // carries the full text, neither split nor cut.
        const EventsChange *created = ring[ring.size() - 3].change();
        ASSERT_TRUE(created);
        EXPECT_EQ(created->kind, "message.created");
        EXPECT_EQ(created->hint["snippet"], JSONValue(c.text));
    }
}
