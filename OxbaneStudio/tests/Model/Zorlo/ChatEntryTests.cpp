/*
 * Checks how a chat's title is chosen, how entry roles are read from and written to archive names,
 * and when a step's failure is kept for the archive. The functions are called on plain values,
 * with no store or chat behind them. Most checks are table rows, so a new case is usually one more
 * row.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using Entry = VornChatEntry;

namespace {

TEST(ChatTitle, StoredTitleThenFirstLineOfTheFirstAsk)
{
    // Sixty characters is the longest title kept whole. At 61, the first 59 stay and an ellipsis
    // makes the sixtieth.
    const QString sixty(60, u'a');
    struct Case {
        std::optional<QString> stored;
        std::optional<QString> ask;
        QString title;
    } cases[] = {
        {std::nullopt, std::nullopt, "New chat"},
        {std::nullopt, "", "New chat"},
        {std::nullopt, "   \nsecond line", "New chat"}, // a blank first line does not fall through
        {std::nullopt, "\n\n  two words \t\nsecond line", "two words"},
        {std::nullopt, "\u2028one\u2029two", "one"},
        {std::nullopt, sixty, sixty},
        {std::nullopt, sixty + "b", QString(59, u'a') + QStringLiteral("\u2026")},
        {"   ", "The ask", "The ask"},
        {"\u00A0 Setlist\t", "The ask", "Setlist"},
        {"\nStored\n", "The ask", "\nStored\n"}, // line breaks are not trimmed
    };
    for (const auto &c : cases)
        EXPECT_EQ(vornChatTitle(c.stored, c.ask), c.title) << c.ask.value_or("(none)").toStdString();

    // Characters, not code units: 61 accented letters of two units each.
    QString accented;
    // Each letter is a base and a combining accent. The cut keeps 59 whole letters and the
    // ellipsis, 119 code units; counting units would give 60 and could part a letter from its
    // accent.
    for (int i = 0; i < 61; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(vornChatTitle(std::nullopt, accented).size(), 59 * 2 + 1);
}

TEST(ChatEntries, RolesReadFromTheirArchiveNamesExactly)
{
    struct Case {
        std::optional<QString> name;
        Entry::Role role;
    } cases[] = {
        {std::nullopt, Entry::Role::step}, {"reference", Entry::Role::reference}, {"receipt", Entry::Role::receipt},
        {"Receipt", Entry::Role::step},    {"app", Entry::Role::app},             {"doc", Entry::Role::doc},
        {"step", Entry::Role::step},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Entry::roleNamed(c.name), c.role) << c.name.value_or("(none)").toStdString();
    for (const auto role : {Entry::Role::reference, Entry::Role::receipt, Entry::Role::app, Entry::Role::doc})
        EXPECT_EQ(Entry::roleNamed(Entry::archiveName(role)), role);
    // A step has no archive name, and a missing name reads back as step, so the role still
    // survives the round trip.
    EXPECT_EQ(Entry::archiveName(Entry::Role::step), std::nullopt);
}

TEST(ChatEntries, OnlyFailedStepsWithoutACallKeepTheirFailureForTheArchive)
{
    Entry step;
    step.kind = Entry::Kind::tool;
    step.outcome = Entry::Failed{"No such track"};
    EXPECT_EQ(step.archivedFailure(), "No such track");

    // Each variant copies the failing step and changes one thing, so an empty result comes from
    // that change alone. This call carries the failure text itself.
    Entry withCall = step;
    withCall.call = VornDeviceToolStep{"c1", "mute", "{}", "No such track", false};
    EXPECT_EQ(withCall.archivedFailure(), std::nullopt);

    Entry done = step;
    done.outcome = Entry::Done{};
    EXPECT_EQ(done.archivedFailure(), std::nullopt);

    Entry reference = step;
    reference.role = Entry::Role::reference;
    EXPECT_EQ(reference.archivedFailure(), std::nullopt);
}

} // namespace
