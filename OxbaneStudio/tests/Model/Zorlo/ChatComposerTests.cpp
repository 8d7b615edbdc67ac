/*
 * Drives a VornChatStore and its current VornChat through the composer's actions, then checks the
 * draft, the staged attachments, the queued ask, the tail pin and the focus requests. Tests act
 * mostly through the store and read the outcome from the chat it hands out. A new ComposerFixture
 * is built for each test, and for each row of the paste table, so no draft or attachment carries
 * over.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/Settings/SettingsStore.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Attachment = VornChatAttachment;

namespace {

struct ComposerFixture {
    QTemporaryDir dir;
    // The order of these members matters: the settings need the directory's path, the store takes
    // the settings' address, and the chat comes from the store. They are destroyed in reverse, so
    // the store goes before its settings.
    Platform::Settings::SettingsStore settings{dir.filePath("s.ini"), QSettings::IniFormat};
    VornChatStore store{std::make_shared<MemoryVornAgentSource>(), &settings, {}, false};
    std::shared_ptr<VornChat> chat = store.current();
    QStringList texts() const
    {
        QStringList out;
        // A text attachment shows its content and the others their file name, so one list checks
        // both what is staged and in which order.
        for (const auto &a : chat->attachments())
            out << (std::holds_alternative<Attachment::Text>(a.payload) ? std::get<Attachment::Text>(a.payload).text : a.filename);
        return out;
    }
};

TEST(ChatComposer, OnlyALongInsertionBecomesAPasteAttachment)
{
    // The lengths sit on either side of the limit: 4001 inserted characters leave the draft and
    // are staged, 4000 stay typed.
    const QString long4001(4001, u'x');
    const QString long4000(4000, u'x');
    struct Case {
        QString before;
        QString after;
        QString draft;
        QStringList staged;
    } cases[] = {
        {"ab", "a" + long4001 + "b", "ab", {long4001}},
        {"ab", "a" + long4000 + "b", "a" + long4000 + "b", {}},
        {"Hello world", "Hello " + long4001 + "world", "Hello world", {long4001}},
        {"", long4001, "", {long4001}},
        {"abc", "X" + long4001, "X" + long4001, {}}, // a replaced selection stays typed
    };
    for (const auto &c : cases) {
        ComposerFixture f;
        f.chat->setDraft(c.after);
        // The draft already holds the new text here; for a long insertion the store sets it back
        // to the text before.
        f.store.draftChanged(c.before, c.after);
        EXPECT_EQ(f.chat->draft(), c.draft);
        EXPECT_EQ(f.texts(), c.staged);
    }
    ComposerFixture f;
    const QString huge(120'000, u'y');
    f.store.stagePaste(huge);
    // Staging cuts the 120,000 characters to 100,000, yet the chip name still equals the one made
    // from the full text.
    EXPECT_EQ(f.texts(), QStringList{QString(100'000, u'y')});
    EXPECT_EQ(f.chat->attachments()[0].filename, VornChatPaste::chipName(huge));
}

TEST(ChatComposer, PutBackAndRemove)
{
    ComposerFixture f;
    f.store.stagePaste("pasted");
    f.store.stage({.filename = "a.png", .payload = Attachment::Image{"data:image/jpeg;base64,AA=="}});
    const QUuid paste = f.chat->attachments()[0].id;
    const QUuid image = f.chat->attachments()[1].id;
    // An image has no text to return to the draft, so both attachments stay.
    f.store.putBack(image);
    EXPECT_EQ(f.chat->attachments().size(), 2u);
    f.chat->setDraft("Note:");
    f.store.putBack(paste);
    EXPECT_EQ(f.chat->draft(), "Note:\npasted");
    // An unknown id is ignored. The empty list below also shows that putBack had already unstaged
    // the paste.
    f.store.removeAttachment(QUuid::createUuid());
    f.store.removeAttachment(image);
    EXPECT_TRUE(f.chat->attachments().empty());
}

TEST(ChatComposer, QueueingAndTakingBack)
{
    ComposerFixture f;
    f.chat->setDraft("  more  ");
    f.store.queueDraft(); // idle: nothing
    EXPECT_FALSE(f.chat->queued());
    f.chat->setTurning(true);
    f.store.stage({.filename = "first.txt", .payload = Attachment::Other{}});
    f.store.queueDraft();
    ASSERT_TRUE(f.chat->queued());
    EXPECT_EQ(f.chat->queued()->text, "more");
    EXPECT_EQ(f.chat->draft(), "");
    f.chat->setDraft("also");
    f.store.stage({.filename = "second.txt", .payload = Attachment::Other{}});
    f.store.queueDraft(); // one queued ask at most
    EXPECT_EQ(f.chat->draft(), "also");
    f.store.takeBackQueued();
    // The queued text and its attachment return ahead of the newer ones.
    EXPECT_EQ(f.chat->draft(), "more\nalso");
    EXPECT_EQ(f.texts(), (QStringList{"first.txt", "second.txt"}));
    EXPECT_FALSE(f.chat->queued());
    f.chat->setTurning(false);
}

TEST(ChatComposer, TailPinFollowsTheDistanceToTheEnd)
{
    ComposerFixture f;
    int told = 0;
    QObject::connect(f.chat.get(), &VornChat::changed, [&](VornChat::Field field) { told += field == VornChat::Field::tailPin; });
    f.chat->setTailPin({false, 3});
    f.store.tailDistanceChanged(64, false);
    EXPECT_EQ(f.chat->tailPin(), (VornChatTailPin{true, 0}));
    // With false as the second argument, moving past 64 does not unpin; 200 with true does, and
    // keeps the 2.
    f.store.tailDistanceChanged(64.5, false);
    EXPECT_EQ(f.chat->tailPin(), (VornChatTailPin{true, 0}));
    f.chat->setTailPin({true, 2});
    f.store.tailDistanceChanged(200, true);
    EXPECT_EQ(f.chat->tailPin(), (VornChatTailPin{false, 2}));
    EXPECT_EQ(told, 5); // two writes of the test, three of the store, unchanged or not
    f.store.requestComposerFocus();
    f.store.requestComposerFocus();
    EXPECT_EQ(f.chat->composerFocusRequests(), 2);
    EXPECT_FALSE(f.chat->composerFocusUserTyped());
}

} // namespace
