/*
 * Checks the rules behind a chat list and its fault notices by running tables of inputs through
 * free and static functions and comparing each result with the expected one. The tests share no
 * state, and the day buckets get the current time as an argument, so their results do not depend
 * on when they run. A refusal is first turned into a fault, and the fault is then turned into a
 * button title, so titles can also be tested on faults built by hand.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using R = VornAgentRejection;
using Fault = VornChatFault;

namespace {

// Refusals that carry their own text or address keep it, and the others fall back to a default:
// OutOfCredits without an address leads to /settings/billing, and StandardTierLocked without a
// message gets the subscribe sentence.
TEST(ChatFault, FromEachRefusal)
{
    struct Case {
        VornAgentRejection rejection;
        VornChatFault fault;
        QString button;
    } cases[] = {
        {R::OutOfCredits{}, {"Out of Zorlo credits \u2014 top up to keep going.", Fault::TopUp{"/settings/billing"}}, "Top up"},
        {R::OutOfCredits{"https://x.test/up"}, {"Out of Zorlo credits \u2014 top up to keep going.", Fault::TopUp{"https://x.test/up"}}, "Top up"},
        {R::StandardTierLocked{"Locked here.", std::nullopt}, {"Locked here.", Fault::TopUp{"/settings/billing"}}, "Top up"},
        {R::StandardTierLocked{}, {"This workspace has no Standard lane yet \u2014 subscribe or top up.", Fault::TopUp{"/settings/billing"}}, "Top up"},
        {R::Http{503}, {"Zorlo could not take that turn (HTTP 503).", Fault::TryAgain{}}, "Try again"},
        {R::Transport{"The network went away."}, {"The network went away.", Fault::TryAgain{}}, "Try again"},
        {R::AuthExpired{}, {"Signed out \u2014 paste a fresh token under Settings \u203A Zorlo.", Fault::SignIn{}}, "Sign in"},
    };
    for (const auto &c : cases) {
        const VornChatFault fault = vornChatFault(c.rejection);
        EXPECT_EQ(fault, c.fault) << fault.message.toStdString();
        EXPECT_EQ(vornChatFaultActionTitle(fault), c.button);
    }
    // No refusal in the table leads to these two actions, so their titles are checked on hand-made
    // faults. A fault without an action has no title, which differs from an empty one.
    EXPECT_EQ(vornChatFaultActionTitle({"x", Fault::PickAnotherModel{}}), "Pick another model");
    EXPECT_EQ(vornChatFaultActionTitle({"x", Fault::ContinueTurn{}}), "Continue");
    EXPECT_EQ(vornChatFaultActionTitle({"x", std::nullopt}), std::nullopt);
}

TEST(ChatList, DayBucketsFollowTheCalendarNotTwentyFourHours)
{
    // Ten past midnight sets the calendar against elapsed time: 23:55 is only fifteen minutes
    // back, yet it belongs to yesterday.
    const QDateTime now(QDate(2026, 3, 10), QTime(0, 10));
    using B = VornChatListBucket;
    struct Case {
        std::optional<QDateTime> date;
        B bucket;
    } cases[] = {
        {QDateTime(QDate(2026, 3, 10), QTime(0, 5)), B::today},
        {QDateTime(QDate(2026, 3, 9), QTime(23, 55)), B::yesterday},
        {QDateTime(QDate(2026, 3, 9), QTime(0, 1)), B::yesterday}, // more than 24 hours ago
        {QDateTime(QDate(2026, 3, 8), QTime(23, 59)), B::earlier},
        {QDateTime(QDate(2026, 3, 11), QTime(9, 0)), B::earlier}, // tomorrow
        {std::nullopt, B::earlier},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vornChatListBucket(c.date, now), c.bucket) << (c.date ? c.date->toString().toStdString() : "none");
    // The lookup is case-sensitive, so the lower-case form finds nothing.
    EXPECT_EQ(vornChatListBucketNamed("Yesterday"), B::yesterday);
    EXPECT_EQ(vornChatListBucketNamed("today"), std::nullopt);
}

// A filter that is blank once its spaces and tabs are trimmed matches whatever the title and ask
// hold.
TEST(ChatList, SearchMatchesTitleOrFirstAskIgnoringCase)
{
    struct Case {
        QString title;
        std::optional<QString> ask;
        QString filter;
        bool matches;
    } cases[] = {
        {"Tone", "anything", "   ", true},
        {"Tone", std::nullopt, "", true},
        {"Tone chase", std::nullopt, " TONE\t", true},
        {"Stored", "How do I set the GAIN?", "gain", true},
        {"Stored", std::nullopt, "gain", false},
        {"Stored", "x", "\nStored", false}, // line breaks are not trimmed
    };
    for (const auto &c : cases)
        EXPECT_EQ(vornChatListMatches(c.title, c.ask, c.filter), c.matches) << c.filter.toStdString();
}

// The size counts UTF-8 bytes, and the unit is picked before rounding: 999,999 bytes is under a
// million, so it stays in KB and rounds up to 1000 KB.
TEST(ChatList, PasteChipSizesInDecimalUnits)
{
    struct Case {
        QString text;
        QString name;
    } cases[] = {
        {QString(999, u'a'), "999 B"},
        {QString(1000, u'a'), "1 KB"},
        {QString(1499, u'a'), "1 KB"},
        {QString(1500, u'a'), "2 KB"},
        {QString(999'999, u'a'), "1000 KB"},
        {QString(2'500'000, u'a'), "2.5 MB"},
        {QString(500, QChar(0x0436)), "1 KB"}, // two bytes each
    };
    for (const auto &c : cases)
        EXPECT_EQ(VornChatPaste::chipName(c.text), QStringLiteral("Pasted text \u00B7 ") + c.name);
}

TEST(ChatList, StartersAndHarness)
{
    const auto &starters = VornChatStarters::plainAsks();
    // Ends the test on a wrong count, since the indexing below could otherwise read past the end.
    ASSERT_EQ(starters.size(), 4u);
    EXPECT_EQ(starters[1].ask, "Where does the song stand \u2014 tracks, takes, tempo, and what is armed?");
    EXPECT_EQ(starters[3].mark, (PanelIcon{PanelIcon::Kind::emblem, "jz-cactus"}));
    // For this variable being present is enough, even with an empty value.
    EXPECT_TRUE(HarnessLaunch::isActive({{"XCTestBundlePath", ""}}));
    EXPECT_TRUE(HarnessLaunch::isActive({{"OXB_TEST_HARNESS", "1"}}));
    EXPECT_FALSE(HarnessLaunch::isActive({{"HOME", "/home/x"}}));
}

} // namespace
