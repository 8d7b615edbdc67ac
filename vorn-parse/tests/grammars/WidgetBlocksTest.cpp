// Site widgets: gallery, booking, countdown, gate and opening hours.
#include "vorn-parse/src/blocks/widgets/WidgetGrammars.h"
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

using namespace vorn_parse;
using namespace vorn_parse::blocks;
using vorn_parse::grammar_tests::attrs;
using vorn_parse::grammar_tests::only;

namespace {

// Builds n gallery lines with distinct paths, so 2 gives /i0.png and /i1.png. An n of 0 gives an
// empty body, the first case in the columns table.
std::string image_lines(int n)
{
    std::string body;
    for (int i = 0; i < n; ++i) body += "![](/i" + std::to_string(i) + ".png)\n";
    return body;
}

TEST(GalleryGrammar, ItemsAndColumns)
{
    // Three of the six lines become items. Text after the image is the caption, and a prefix such
    // as "Exterior: " is split off into the last member. The spaces inside "( /img/a.png )" stay
    // in the path, while the unclosed image and the two bulleted lines are dropped.
    const Gallery g = parse_gallery({},
                                    "![Shop front](/img/front.jpg) Exterior: The shop at dusk\n"
                                    "![](/img/a.png) Opening night\n"
                                    "![A]( /img/a.png )\n"
                                    "![A](/img/a.png\n"
                                    "- ![A](/img/a.png)\n"
                                    "- src=/img/a.png\n",
                                    {});
    // An empty alt text must come out as nullopt, not as an empty string, and so must a missing
    // caption or prefix.
    const std::vector<GalleryItem> expected{
        {"/img/front.jpg", "The shop at dusk", "Shop front", "Exterior"},
        {"/img/a.png", "Opening night", std::nullopt, std::nullopt},
        {" /img/a.png ", std::nullopt, "A", std::nullopt},
    };
    EXPECT_EQ(g.items, expected);

    struct Case {
        int images;
        std::uint32_t columns;
    };
    // Without a columns attribute the number of images decides, and the result fills all three
    // classes. The cases sit on both sides of each step: 2 images give 2 columns, 3 to 6 give 3,
    // and 7 or more give 4 here. An empty gallery still gets 2.
    for (const Case& c : {Case{0, 2}, Case{2, 2}, Case{3, 3}, Case{5, 3}, Case{6, 3}, Case{7, 4}, Case{9, 4}})
        EXPECT_EQ(parse_gallery({}, image_lines(c.images), {}).columns, (PerClassU32{c.columns, c.columns, c.columns}))
            << c.images;
    // Three numbers go to the three classes in order and override the 4 that nine images would
    // give.
    EXPECT_EQ(parse_gallery(attrs("[columns=\"1 2 5\"]"), image_lines(9), {}).columns, (PerClassU32{1, 2, 5}));
    // A value that is not a number counts as absent, so the choice falls back to the image count.
    EXPECT_EQ(parse_gallery(attrs("[columns=wide]"), image_lines(9), {}).columns, (PerClassU32{4, 4, 4}));
}

TEST(BookingGrammar, ServicesAndDays)
{
    // Lines are read with or without the leading "- ". A service without a name, a day without a
    // date and the capitalised "Service:" add nothing.
    const Booking b = parse_booking(attrs("[title=Book service-label=Treatment]"),
                                    "- service: Consultation | 30 min | Free\n"
                                    "- service: Deep clean | 60 min\n"
                                    "- day: 2026-10-01 | 9:00 AM, 10:30 AM, , 2:00 PM\n"
                                    "- day: 2026-10-02 | full\n"
                                    "day: 2026-10-03\n"
                                    "day: 2026-10-04 | 9:00 | 10:00\n"
                                    "service: | 30 min\n"
                                    "day: | 9:00\n"
                                    "Service: x\n",
                                    {});
    EXPECT_EQ(b.title, "Book");
    EXPECT_EQ(b.service_label, "Treatment");
    EXPECT_EQ(b.services, (std::vector<BookingService>{{"Consultation", "30 min", "Free"}, {"Deep clean", "60 min", std::nullopt}}));
    // Times are split at commas and empty entries vanish, so ", ," leaves no gap. The word full
    // gives the same empty list as no times at all. Only the first pipe separates date from times,
    // which is why "9:00 | 10:00" stays one entry.
    const std::vector<BookingDay> days{
        {"2026-10-01", {"9:00 AM", "10:30 AM", "2:00 PM"}},
        {"2026-10-02", {}},
        {"2026-10-03", {}},
        {"2026-10-04", {"9:00 | 10:00"}},
    };
    EXPECT_EQ(b.days, days);
}

TEST(CountdownAndGate, Fields)
{
    EXPECT_EQ(parse_countdown(attrs("[date=2026-12-31 label=Launch]"), {}),
              (Countdown{"2026-12-31", "Launch", {}}));
    // The body becomes the subtitle, with the blank line, the indentation and the trailing spaces
    // reduced to single spaces.
    const Gate g = parse_gate(attrs("[title=Members action=/unlock field=Code submit=Enter error=Wrong]"),
                              "Enter the code\n\n  from your invite.  \n", {});
    EXPECT_EQ(g.subtitle, "Enter the code from your invite.");
    EXPECT_EQ(g.action, "/unlock");
    EXPECT_EQ(*g.form, (GateForm{"Code", "Enter", "Wrong"}));
    // Absence is told apart by type: an empty body gives no subtitle at all, while a missing
    // action is an empty string.
    EXPECT_FALSE(parse_gate({}, "", {}).subtitle);
    EXPECT_EQ(parse_gate({}, "", {}).action, "");
    // The subtitle attribute wins over the body text.
    EXPECT_EQ(parse_gate(attrs("[subtitle=S]"), "body", {}).subtitle, "S");
}

TEST(HoursGrammar, Rows)
{
    // The first colon ends the day name, so the colons inside 9:00 stay in the hours. Day names
    // may be shortened, dotted or in capitals. The day range, the unknown day and the line without
    // a colon produce no row.
    const Hours h = parse_hours(attrs("[title=Open timezone=Europe/Berlin]"),
                                "- Monday: 11am - 9pm\n"
                                "- Sunday: Closed\n"
                                "Tues.: 9:00–17:00\n"
                                "Mon–Fri: 9–5\n"
                                "Wed: by appointment\n"
                                "Thu: 9am - late\n"
                                "Sat: 22:00-24:00\n"
                                "FRI: -5\n"
                                "Holiday: 9-5\n"
                                "no colon\n",
                                {});
    EXPECT_EQ(h.timezone, "Europe/Berlin");
    // Rows keep the order of the input. Days count from Sunday as 0, and times are minutes after
    // midnight: 11am is 11 * 60 = 660 and 9pm is 21 * 60 = 1260. If either end cannot be read, as
    // in "9am - late", both are empty and the text is kept. A closing time of 24:00 is stored as
    // 0.
    const std::vector<HoursRow> expected{
        {1, "Monday", 660, 1260, "11am - 9pm"},
        {0, "Sunday", std::nullopt, std::nullopt, "Closed"},
        {2, "Tues.", 540, 1020, "9:00–17:00"},
        {3, "Wed", std::nullopt, std::nullopt, "by appointment"},
        {4, "Thu", std::nullopt, std::nullopt, "9am - late"},
        {6, "Sat", 1320, 0, "22:00-24:00"},
        {5, "FRI", std::nullopt, std::nullopt, "-5"},
    };
    EXPECT_EQ(h.rows, expected);
}

TEST(HoursGrammar, Times)
{
    struct Case {
        const char* text;
        std::optional<std::uint16_t> minutes;
    };
    // With am or pm the hour must be 1 to 12, so 12am is 0, 12:15pm is 735, and 0am and 13pm are
    // refused. 24:00 is accepted as 0 but 24:30 is not. 70000 is beyond the range of the 16-bit
    // result and must give no time, not a wrapped number.
    const Case cases[] = {
        {"9", 540},          {"9:30", 570},          {"9:30 PM", 1290},     {"9 : 30 PM", 1290},
        {"12am", 0},         {"12:15pm", 735},       {"17:05", 1025},       {"24:00", 0},
        {"+9", 540},         {"0:60", std::nullopt}, {"9:", std::nullopt},  {"13pm", std::nullopt},
        {"0am", std::nullopt}, {"9.30", std::nullopt}, {"9 a.m.", std::nullopt}, {"noon", std::nullopt},
        {"24:30", std::nullopt}, {"", std::nullopt},   {"pm", std::nullopt},  {"70000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_hours_time(c.text), c.minutes) << c.text;
}

TEST(WidgetKinds, ThroughTheDispatch)
{
    // These inputs are whole blocks from the ::name line to the closing ::, so the name has to
    // lead to the model type asked for.
    EXPECT_EQ(only<Gallery>("::gallery\n![a](/a.png)\n::\n").items.size(), 1u);
    EXPECT_EQ(only<Booking>("::booking\nservice: A\n::\n").services.size(), 1u);
    EXPECT_EQ(only<Countdown>("::countdown[date=2027-01-01]\n::\n").date, "2027-01-01");
    EXPECT_EQ(only<Gate>("::gate[action=/g]\n::\n").action, "/g");
    EXPECT_EQ(only<Hours>("::hours\nMon: 9-5\n::\n").rows.size(), 1u);
}

} // namespace
