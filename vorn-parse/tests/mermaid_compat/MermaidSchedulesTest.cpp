/*
 * Checks how Mermaid gantt, journey and timeline bodies turn into native diagram source, and which
 * statements are dropped with a note. Most bodies go through translated(), which also parses the
 * result as native source, so a wrong separator or field order fails there even before the text is
 * compared. The timeline table calls translate() directly and compares only the written text.
 */
#include "vorn-parse/tests/mermaid_compat/Translated.h"

#include <gtest/gtest.h>

namespace vorn_parse::mermaid_compat {
namespace {

// The year needs four digits while month and day may have one, so 2024-1-5 passes and 24-01-05
// does not. An empty part, a trailing dash or a time after the day makes the text no date.
TEST(MermaidSchedules, IsIsoDate)
{
    const std::pair<const char*, bool> cases[] = {
        {"2024-01-05", true}, {"2024-1-5", true}, {"2024-01-05T10:00", false}, {"24-01-05", false},
        {"2024-01", false},   {"2024--05", false}, {"2024-01-05-", false},     {"", false},
    };
    for (const auto& [text, iso] : cases) EXPECT_EQ(is_iso_date(text), iso) << text;
}

TEST(MermaidSchedules, GanttTasks)
{
    // Line numbers in the notes count from the gantt header as 1, so inserting a statement here
    // shifts the expected notes below it.
    const auto t = translated("gantt\n"
                              "dateFormat YYYY-MM-DD\n"
                              "inclusiveEndDates\n"
                              "section Build\n"
                              "Days : done, a1, 2024-01-01, 3d\n"
                              "Hours : 2024-01-01, 36h\n"
                              "Weeks : 2024-01-01, 2w\n"
                              "Zero : 2024-01-01, 0d\n"
                              "Plain : 2024-01-01, 5\n"
                              "Negative : 2024-01-01, -5\n"
                              "Mile : milestone, 2024-02-01\n"
                              "Lost mile : milestone\n"
                              "Dep : a2, after a1, 2024-01-01, 2d\n"
                              "Two dates : 2024-01-01, 2024-01-09\n"
                              "no colon here\n");
    EXPECT_EQ(t.diagram_type, "gantt");
    // Durations come out as whole days: 36h gives 2 and 2w gives 14, while a bare 5 is taken as
    // days. Zero is kept, and a milestone needs only its date and gets length 0.
    EXPECT_EQ(t.source, "section Build\n"
                        "Days: 2024-01-01, 3\n"
                        "Hours: 2024-01-01, 2\n"
                        "Weeks: 2024-01-01, 14\n"
                        "Zero: 2024-01-01, 0\n"
                        "Plain: 2024-01-01, 5\n"
                        "Mile: 2024-02-01, 0\n");
    // A negative duration is refused like a missing one, and a task with an `after` dependency is
    // dropped even though it also has a date and a duration.
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{{2, "dateFormat"},
                                                 {3, "unrecognized statement"},
                                                 {10, "task without a date + duration"},
                                                 {12, "task without a date + duration"},
                                                 {13, "`after`/`until` dependency"},
                                                 {14, "task without a date + duration"},
                                                 {15, "unrecognized statement"}}));
}

TEST(MermaidSchedules, JourneyScoresAreClamped)
{
    const auto t = translated("journey\n"
                              "title My day\n"
                              "section Morning\n"
                              "Wake up: 9: Me\n"
                              "Coffee: 0\n"
                              "Walk: great\n"
                              "Sleep\n");
    // Scores are held to 1 to 5, so 9 becomes 5 and 0 becomes 1. The actor after the second colon
    // is not written.
    EXPECT_EQ(t.source, "section Morning\nWake up: 5\nCoffee: 1\n");
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{
                           {2, "title (use the block's title= attribute)"}, {6, "non-numeric score"}, {7, "unrecognized statement"}}));
}

TEST(MermaidSchedules, TimelinePeriods)
{
    // A period with several events is repeated on a line for each, and a line starting with a
    // colon continues the period before it. The separator is chosen for the whole body: 2003-2004
    // gets a dash beside 2002 but a colon beside 2020-01.
    const struct {
        const char* body;
        const char* source;
    } cases[] = {
        {"timeline\n2002 : LinkedIn\n2004 : Facebook : Google\n", "2002: LinkedIn\n2004: Facebook\n2004: Google\n"},
        {"timeline\n2002 : LinkedIn\n     : \"Big<br>news\"\n", "2002: LinkedIn\n2002: Big news\n"},
        {"timeline\n2002 : A\nLater : B\n", "2002 \u2014 A\nLater \u2014 B\n"},
        {"timeline\n2002 : A\n2003-2004 : B\n", "2002 \u2014 A\n2003-2004 \u2014 B\n"},
        {"timeline\n2020-01 : A\n2003-2004 : B\n", "2020-01: A\n2003-2004: B\n"},
    };
    // Read as written: the native timeline takes "2003-2004" for text, so the last body gives no scene.
    for (const auto& c : cases) EXPECT_EQ(translate("", c.body).value_or(MermaidTranslation{}).source, c.source) << c.body;

    const auto t = translated("timeline\ntitle History\n: orphan\nsection Early\n1990\n1991 : Web\n");
    EXPECT_EQ(t.source, "1991: Web\n");
    // Only 1991 has both a period and an event; the other four statements each leave a note under
    // their own line number.
    EXPECT_EQ(t.notes, (std::vector<MermaidNote>{
                           {2, "title"}, {3, "event before any period"}, {4, "section"}, {5, "period without events"}}));
}

} // namespace
} // namespace vorn_parse::mermaid_compat
