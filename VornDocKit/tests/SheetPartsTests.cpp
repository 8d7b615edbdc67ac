// The pure parts under the sheet grid: column letters, CSV and its export names, the selection rules,
// the grid geometry and hit test, tab-separated copies, per-sheet view state, the front-matter test
// and the workbook's style numbers.
#include "VornDocKit/Profiles/Workbook/SheetCSV.h"
#include "VornDocKit/Profiles/Workbook/SheetGridGeometry.h"
#include "VornDocKit/Profiles/Workbook/SheetTSV.h"
#include "VornDocKit/Profiles/Workbook/SheetViewState.h"
#include "VornDocKit/Profiles/Workbook/VornDocFrontMatter.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbookStyle.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace VornDocKit;

namespace {
// Decodes as UTF-8, so cases with é, a combining accent or curly quotes arrive as the characters
// meant.
QString q(const char* text) { return QString::fromUtf8(text); }
}  // namespace

TEST(SheetColumnLetters, BijectiveBase26)
{
    // There is no zero digit, so Z at 25 is followed by AA at 26. With A as 1 and Z as 26, the
    // index is the value less one: AB is 1 × 26 + 2 − 1 = 27 and ZZ is 26 × 26 + 26 − 1 = 701. A
    // negative index has no letters.
    const std::pair<qint64, const char*> cases[] = {{-1, ""}, {0, "A"},    {25, "Z"},     {26, "AA"},     {27, "AB"},  {51, "AZ"},
                                                    {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {18277, "ZZZ"}, {18278, "AAAA"}};
    for (const auto& [index, letters] : cases) EXPECT_EQ(SheetColumnLetters::letter(index), q(letters)) << index;
    EXPECT_TRUE(SheetColumnLetters::letters(0).isEmpty());
    EXPECT_TRUE(SheetColumnLetters::letters(-4).isEmpty());
    EXPECT_EQ(SheetColumnLetters::letters(3), (QStringList{"A", "B", "C"}));
}

TEST(SheetCSV, FieldsQuoteAndGuardFormulas)
{
    // The apostrophe goes in first and quoting is decided afterwards, so "=a,b" has it inside the
    // quotes. A comma, a quote, LF or CR calls for quoting, whereas a tab, a semicolon or outer
    // spaces do not. A leading sign is left alone only before a complete number: "-.5" and "-5."
    // lack digits on one side of the point and are guarded.
    const std::pair<QString, const char*> cases[] = {
        {QString(), ""},
        {"plain", "plain"},
        {"   ", "   "},
        {" a;b\tc ", " a;b\tc "},
        {"a,b", "\"a,b\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"cr\rhere", "\"cr\rhere\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        // What a spreadsheet program would run gets an apostrophe in front.
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1+1", "'+1+1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"-2+3", "'-2+3"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"=a,b", "\"'=a,b\""},
        {"-", "'-"},
        // Plain numbers keep their sign.
        {"-5", "-5"},
        {"+12", "+12"},
        {"-3.25", "-3.25"},
        {"-1e5", "-1e5"},
        {"+2.5E-3", "+2.5E-3"},
        {"-.5", "'-.5"},
        {"-5.", "'-5."},
        {"a=1", "a=1"},
    };
    for (const auto& [value, field] : cases) EXPECT_EQ(SheetCSV::cell(value), q(field)) << value.toStdString();
}

TEST(SheetCSV, SheetKeepsRaggedRowsAndTheHeadingLine)
{
    // Without headings their line is still written, empty, so data always starts on the second
    // line.
    EXPECT_EQ(SheetCSV::sheet({}, {{"x"}}), "\nx");
    // Rows are neither filled up nor cut to the three or two columns around them. The final
    // newline is the separator before the last, empty row and not an ending of its own.
    EXPECT_EQ(SheetCSV::sheet({"a", "b"}, {{"1", "2", "3"}, {"4"}, {}}), "a,b\n1,2,3\n4\n");
    EXPECT_EQ(SheetCSV::sheet({}, {}), "");
    EXPECT_EQ(SheetCSV::row({"a", "", "c,d"}), "a,,\"c,d\"");
}

TEST(SheetCSV, FileNames)
{
    // A run of white space becomes one hyphen, but a slash, backslash or colon becomes one each
    // and neighbours are not merged: "a : b" has space, colon and space, hence three. White space
    // at the ends is dropped, and a name with nothing left falls back to "sheet".
    const std::pair<const char*, const char*> stems[] = {
        {" \t\n ", "sheet"},   {"", "sheet"},        {"Q1/Q2 results", "Q1-Q2-results"}, {"a : b", "a---b"},
        {"two\twords", "two-words"}, {"  lead  and  trail ", "lead-and-trail"}, {"back\\slash", "back-slash"},
        {"crlf\r\nline", "crlf-line"}, {"no\u00a0break", "no-break"}, {"café", "café"},
    };
    for (const auto& [name, stem] : stems) EXPECT_EQ(SheetCSV::stem(q(name)), q(stem)) << name;
    // Built from a QChar because a C string would end at the zero character.
    EXPECT_EQ(SheetCSV::stem(QString(QChar(0)) + "x"), "-x");

    // Noon keeps the date clear of midnight, and the calendar is passed in so that the result does
    // not hang on the machine's settings.
    const QDateTime march7(QDate(2024, 3, 7), QTime(12, 0));
    const QCalendar gregorian(QCalendar::System::Gregorian);
    EXPECT_EQ(SheetCSV::fileName("Q1/Q2 results", march7, true, gregorian), "Q1-Q2-results-2024-03-07-filtered.csv");
    EXPECT_EQ(SheetCSV::fileName("Q1/Q2 results", march7, false, gregorian), "Q1-Q2-results-2024-03-07.csv");
    // Years are padded to four digits, which keeps names in date order when sorted as text.
    EXPECT_EQ(SheetCSV::fileName("   ", QDateTime(QDate(987, 1, 2), QTime(1, 0)), false, gregorian), "sheet-0987-01-02.csv");
}

TEST(SheetSelection, ClampMoveAndExtend)
{
    // The bounds are rows, columns and rows per page. With neither rows nor columns, any cell is
    // pulled to the heading row at column 0.
    const SheetGridBounds empty{0, 0, 20};
    EXPECT_EQ(SheetSelection::select({7, 9}, empty), (SheetSelection{{-1, 0}, {-1, 0}}));
    // Column 3 does not exist among two, so the last one is selected, from the heading down to row
    // 9. On the next line there are no rows, and the heading cell is all that is left.
    EXPECT_EQ(SheetSelection::column(3, {10, 2, 20}), (SheetSelection{{-1, 1}, {9, 1}}));
    EXPECT_EQ(SheetSelection::column(3, {0, 5, 20}), (SheetSelection{{-1, 3}, {-1, 3}}));

    const SheetGridBounds b{10, 5, 4};
    struct Move {
        SheetSelection from;
        SheetMove move;
        bool extend;
        SheetSelection to;
    };
    // Bounds are 10 rows, 5 columns and a page of 4. Paging down from row 8 would reach 12 and
    // stops at 9; paging up from 3 lands on the heading row, −1. Without extending, both ends go
    // to the moved focus, so (2, 2)–(2, 3) moved right becomes the single cell (2, 4).
    const Move moves[] = {
        {{{0, 4}, {0, 4}}, SheetMove::up, false, {{-1, 4}, {-1, 4}}},
        {{{-1, 4}, {-1, 4}}, SheetMove::up, false, {{-1, 4}, {-1, 4}}},
        {{{9, 1}, {9, 1}}, SheetMove::down, false, {{9, 1}, {9, 1}}},
        {{{7, 0}, {7, 0}}, SheetMove::end, false, {{7, 4}, {7, 4}}},
        {{{7, 4}, {7, 4}}, SheetMove::home, false, {{7, 0}, {7, 0}}},
        {{{2, 2}, {2, 3}}, SheetMove::right, true, {{2, 2}, {2, 4}}},
        {{{2, 2}, {2, 3}}, SheetMove::right, false, {{2, 4}, {2, 4}}},
        {{{1, 0}, {1, 0}}, SheetMove::pageDown, false, {{5, 0}, {5, 0}}},
        {{{8, 0}, {8, 0}}, SheetMove::pageDown, false, {{9, 0}, {9, 0}}},
        {{{3, 0}, {3, 0}}, SheetMove::pageUp, false, {{-1, 0}, {-1, 0}}},
        {{{0, 0}, {0, 0}}, SheetMove::left, false, {{0, 0}, {0, 0}}},
        // An anchor outside shrunken bounds is pulled in.
        {{{50, 9}, {3, 1}}, SheetMove::down, true, {{9, 4}, {4, 1}}},
    };
    for (const auto& m : moves) EXPECT_EQ(m.from.moved(m.move, b, m.extend), m.to) << rawValue(m.move).toStdString();
    // A page of zero or fewer rows counts as one, so the key still moves from row 1 to row 2.
    for (const int page : {0, -3}) EXPECT_EQ((SheetSelection{{1, 0}, {1, 0}}).moved(SheetMove::pageDown, {10, 5, page}, false).focus, (SheetCell{2, 0}));
    // Extending clamps the old anchor too, not only the new focus.
    EXPECT_EQ((SheetSelection{{50, 9}, {0, 0}}).extended({2, 2}, b), (SheetSelection{{9, 4}, {2, 2}}));

    // The anchor may lie below or to the right of the focus; the rectangle puts the corners in
    // order. Both ends belong to it, so rows 2–5 and columns 1–3 give a size of 4 × 3.
    const SheetRect rect = SheetSelection{{5, 3}, {2, 1}}.rect();
    EXPECT_EQ(rect, (SheetRect{2, 1, 5, 3}));
    EXPECT_TRUE(rect.contains(2, 1));
    EXPECT_TRUE(rect.contains(5, 3));
    EXPECT_FALSE(rect.contains(1, 1));
    EXPECT_EQ(rect.size(), (SheetRect::Size{4, 3}));

    // Names must match in case, and each listed move has to survive the way to its name and back.
    EXPECT_EQ(sheetMove("pageUp"), SheetMove::pageUp);
    EXPECT_EQ(sheetMove("PageUp"), std::nullopt);
    for (const SheetMove move : {SheetMove::up, SheetMove::down, SheetMove::left, SheetMove::right, SheetMove::pageUp,
                                 SheetMove::pageDown, SheetMove::home, SheetMove::end})
        EXPECT_EQ(sheetMove(rawValue(move)), move);
}

TEST(SheetGridGeometry, NormalisesAndLocates)
{
    // A negative row count becomes 0, and frozen columns are held between 0 and the number of
    // columns.
    EXPECT_EQ(SheetGridGeometry({}, -5).rowCount, 0);
    EXPECT_EQ(SheetGridGeometry({10, 10, 10}, 1, 5).frozenColumns, 3);
    EXPECT_EQ(SheetGridGeometry({10, 10, 10}, 1, -2).frozenColumns, 0);

    // Two heights for four rows: 10 is raised to the least height, 32, and the missing ones are
    // filled with 32. The offsets are running sums with one extra entry, so the last, 146, is the
    // height of all rows together.
    const SheetGridGeometry wrapped({100}, 4, 0, 32, 56, 20, 32, QList<qreal>{10, 50});
    EXPECT_EQ(*wrapped.rowHeights, (QList<qreal>{32, 50, 32, 32}));
    EXPECT_EQ(wrapped.rowOffsets, (QList<qreal>{0, 32, 82, 114, 146}));
    // Heights beyond the row count are dropped.
    const SheetGridGeometry cut({100}, 1, 0, 32, 56, 20, 32, QList<qreal>{10, 50});
    EXPECT_EQ(*cut.rowHeights, (QList<qreal>{32}));
    EXPECT_EQ(cut.rowOffsets, (QList<qreal>{0, 32}));

    // Column 0 covers 56 to 156 and column 1 covers 156 to 236. Rows start at 52, below 20 points
    // of letters and 32 of headings; y(−1) is the top of the headings.
    const SheetGridGeometry g({100, 80}, 10);
    EXPECT_EQ(g.headerHeight(), 52);
    EXPECT_EQ(g.y(-1), 20);
    EXPECT_EQ(g.y(0), 52);
    EXPECT_EQ(g.y(3), 148);
    EXPECT_EQ(g.height(-1), 32);
    EXPECT_EQ(g.x(0), 56);
    EXPECT_EQ(g.x(1), 156);
    // A column past the last starts at the right edge and has no width, so callers can ask for the
    // end of the columns without a bounds check.
    EXPECT_EQ(g.x(5), 236);
    EXPECT_EQ(g.width(2), 0);
    EXPECT_EQ(g.contentSize(), QSizeF(236, 52 + 320));
    // A row or column owns its first point but not its last: 52 is row 0, while 372, the end of
    // ten rows, is none.
    EXPECT_EQ(g.row(51.9), std::nullopt);
    EXPECT_EQ(g.row(52), 0);
    EXPECT_EQ(g.row(52 + 32 * 10), std::nullopt);
    EXPECT_EQ(g.column(155.9), 0);
    EXPECT_EQ(g.column(156), 1);
    EXPECT_EQ(g.column(236), std::nullopt);
    EXPECT_EQ(g.column(55), std::nullopt);
    // Spans are half-open, and {0, 0} is empty because this rectangle covers only the header. On
    // the next line y 60 to 100 meets rows 0 and 1, giving {0, 2}. A rectangle past the end gives
    // an empty span at the end.
    EXPECT_EQ(g.rows(QRectF(0, 0, 10, 52)), (SheetSpan{0, 0}));
    EXPECT_EQ(g.rows(QRectF(0, 60, 10, 40)), (SheetSpan{0, 2}));
    EXPECT_EQ(g.rows(QRectF(0, 5000, 10, 40)), (SheetSpan{10, 10}));
    EXPECT_EQ(g.columns(QRectF(150, 0, 10, 10)), (SheetSpan{0, 2}));
    EXPECT_EQ(g.columns(QRectF(300, 0, 10, 10)), (SheetSpan{2, 2}));

    // Wrapped rows are found by bisection, and a rectangle below them all meets none.
    EXPECT_EQ(wrapped.row(52 + 31.9), 0);
    // 82 is the entry for row 2 in the offsets, so the point belongs to that row and no longer to
    // row 1.
    EXPECT_EQ(wrapped.row(52 + 82), 2);
    EXPECT_EQ(wrapped.row(52 + 146), std::nullopt);
    // From 40 to 90 below the header, the rectangle meets row 1 (32 to 82) and row 2 (82 to 114).
    EXPECT_EQ(wrapped.rows(QRectF(0, 52 + 40, 10, 50)), (SheetSpan{1, 3}));
    EXPECT_EQ(wrapped.rows(QRectF(0, 900, 10, 50)), (SheetSpan{4, 4}));
    EXPECT_EQ(wrapped.rows(QRectF(0, 0, 10, 900)), (SheetSpan{0, 4}));
}

TEST(SheetGridGeometry, HitTest)
{
    const SheetGridGeometry g({100, 80}, 3);
    using H = SheetGridHit;
    // The last argument of hit() is how close to an edge counts as on it. The edge at 156 is
    // caught from 150 but not from 149, and 157 already belongs to the next heading. In the
    // letters row the same x gives the letter. Points right of the last column or below the last
    // row hit nothing.
    const std::pair<QPointF, std::optional<H>> cases[] = {
        {{10, 10}, H::corner()},     {{10, 60}, H::rowNumber(0)}, {{150, 40}, H::resize(0)},   {{149, 40}, H::heading(0)},
        {{157, 40}, H::heading(1)},  {{150, 10}, H::letter(0)},   {{300, 60}, std::nullopt},   {{100, 100}, H::cell({1, 0})},
        {{10, 500}, std::nullopt},   {{230, 40}, H::resize(1)},
    };
    for (const auto& [p, hit] : cases) EXPECT_EQ(g.hit(p, {0, 0}, 6), hit) << p.x() << "," << p.y();

    // Scrolled 300 points right with one frozen column of 100: the panel finds the frozen column, the
    // rest finds the column under the content x.
    const SheetGridGeometry frozen({100, 200, 200, 200}, 5, 1);
    // Points are in content coordinates, with the scroll offset as second argument. 370 lies at 70
    // in the view, inside the panel that ends at 156, so it finds the frozen column and not the
    // one scrolled beneath it.
    EXPECT_EQ(frozen.hit({300 + 70, 80}, {300, 0}, 6), H::cell({0, 0}));
    // 500 lies at 200 in the view, clear of the panel, and column 2 covers 356 to 556.
    EXPECT_EQ(frozen.hit({300 + 200, 80}, {300, 0}, 6), H::cell({0, frozen.column(500).value()}));
    EXPECT_EQ(frozen.hit({300 + 10, 10}, {300, 0}, 6), H::corner());
}

TEST(SheetTSV, CellsBlocksAndSentences)
{
    // Only a quote, a newline or a tab calls for quoting here, since a comma does not separate
    // anything in this format.
    EXPECT_EQ(SheetTSV::cell("a\"b"), "\"a\"\"b\"");
    EXPECT_EQ(SheetTSV::cell("a\nb"), "\"a\nb\"");
    EXPECT_EQ(SheetTSV::cell("a\tb"), "\"a\tb\"");
    EXPECT_EQ(SheetTSV::cell("a,b"), "a,b");
    // Copies stay literal: the reader pastes what they chose.
    EXPECT_EQ(SheetTSV::cell("=1+1"), "=1+1");

    // Headings, loaded rows and the sheet row at which the loaded ones begin. The second row is
    // one cell short on purpose.
    const SheetTSV::Source three{{"H1", "H2"}, {{"a", "b"}, {"c"}, {"", ""}}, 0};
    struct Case {
        SheetRect rect;
        SheetTSV::Source source;
        SheetTSV::Block block;
        const char* sentence;
    };
    // Only sheet rows 100 to 149 are loaded.
    SheetTSV::Source window{{"N"}, {}, 100};
    for (int i = 100; i < 150; ++i) window.rows << QStringList{QString::number(i)};
    QStringList tenRows;
    for (int i = 100; i < 110; ++i) tenRows << QString::number(i);
    // Rows 90–109 meet the window in 100–109, so ten are copied and ten are counted as not loaded.
    // Columns are clipped to those that exist; if none remains, nothing is copied and no row is
    // counted. The short row is filled with an empty cell, "c\t", and a row of empty cells still
    // counts as copied.
    const Case cases[] = {
        {{-1, 0, -1, 1}, three, {"H1\tH2", 0, 0}, "Nothing to copy."},
        {{-1, 0, 2, 1}, three, {"H1\tH2\na\tb\nc\t\n\t", 3, 0}, "Copied 3 rows"},
        {{0, 5, 1, 9}, three, {"", 0, 0}, "Nothing to copy."},
        {{0, -3, 0, 0}, three, {"a", 1, 0}, "Copied 1 row"},
        {{2, 0, 2, 1}, three, {"\t", 1, 0}, "Copied 1 row"},
        {{90, 0, 109, 0}, window, {tenRows.join(u'\n'), 10, 10}, "Copied 10 rows · 10 not loaded yet, so not copied"},
        {{0, 0, 39, 0}, window, {"", 0, 40}, "Copied 0 rows · 40 not loaded yet, so not copied"},
    };
    for (const auto& c : cases) {
        const SheetTSV::Block block = SheetTSV::block(c.rect, c.source);
        EXPECT_EQ(block, c.block) << block.text.toStdString();
        EXPECT_EQ(SheetTSV::sentence(block), q(c.sentence));
    }
    // Two rows with one empty cell each: the text is just the newline between them.
    EXPECT_EQ(SheetTSV::text({1, 0, 2, 0}, {{"A"}, {{""}, {""}}, 1}), "\n");
    // The sentence goes by the two counts alone; the empty text plays no part.
    EXPECT_EQ(SheetTSV::sentence({"", 12, 0}), "Copied 12 rows");
    EXPECT_EQ(SheetTSV::sentence({"", 3, 40}), "Copied 3 rows · 40 not loaded yet, so not copied");
}

TEST(SheetViewState, SortCycle)
{
    SheetViewState state;
    EXPECT_TRUE(state.isUntouched());
    // Repeated on one column, the cycle is ascending, descending, unsorted.
    state.toggleSort(2);
    EXPECT_EQ(state.sortColumn, 2);
    EXPECT_TRUE(state.ascending);
    state.toggleSort(2);
    EXPECT_EQ(state.sortColumn, 2);
    EXPECT_FALSE(state.ascending);
    // Another column starts ascending, whatever the present direction. nextSort() works on a copy,
    // so `state` is still sorted by column 2 and the next toggle clears it.
    EXPECT_EQ(SheetViewState::nextSort(state, 3).sortColumn, 3);
    EXPECT_TRUE(SheetViewState::nextSort(state, 3).ascending);
    state.toggleSort(2);
    EXPECT_TRUE(state.isUntouched());

    SheetViewState other;
    other.filter = " ";
    // A filter of one space counts as a change, although it would not remove any rows.
    EXPECT_FALSE(other.isUntouched());
    other = {};
    other.ascending = false;
    EXPECT_FALSE(other.isUntouched());
}

TEST(SheetViewState, SortsNaturallyAndStably)
{
    const SheetRows keys{{"10"}, {"9"}, {"b"}, {"A"}};
    const auto column = [](const SheetRows& rows) {
        QStringList cells;
        for (const auto& row : rows) cells << row.value(0);
        return cells;
    };
    // Digits compare as numbers: as plain text, "10" would come before "9".
    EXPECT_EQ(column(SheetViewState::sorted(keys, 0, true)), (QStringList{"9", "10", "A", "b"}));
    EXPECT_EQ(column(SheetViewState::sorted(keys, 0, false)), (QStringList{"b", "A", "10", "9"}));
    // Without a sort column the direction is ignored and the source order is kept.
    EXPECT_EQ(SheetViewState::sorted(keys, std::nullopt, false), keys);

    // The second cell tells the two equal rows apart, and the empty row reads as an empty cell.
    const SheetRows ties{{"same", "1"}, {"other", "2"}, {"same", "3"}, {}};
    const auto second = [](const SheetRows& rows) {
        QStringList cells;
        for (const auto& row : rows) cells << row.value(1);
        return cells;
    };
    EXPECT_EQ(second(SheetViewState::sorted(ties, 0, true)), (QStringList{"", "2", "1", "3"}));
    // Row 1 still comes before row 3, so descending order cannot be made by reversing the
    // ascending result.
    EXPECT_EQ(second(SheetViewState::sorted(ties, 0, false)), (QStringList{"1", "3", "2", ""}));
}

TEST(SheetViewState, FiltersIgnoringCaseAndAccents)
{
    const SheetRows rows{{"Reports", "x"}, {"café", "y"}, {"plain", "rEport"}, {"short"}};
    const auto first = [](const SheetRows& rows) {
        QStringList cells;
        for (const auto& row : rows) cells << row.value(0);
        return cells;
    };
    // The filter text is trimmed and found anywhere inside a cell, but only in the listed columns:
    // "plain" has its match in column 1 and appears once that is listed. Rows too short for a
    // column simply do not match there.
    EXPECT_EQ(first(SheetViewState::filtered(rows, "  rEport ", {0})), (QStringList{"Reports"}));
    EXPECT_EQ(first(SheetViewState::filtered(rows, "  rEport ", {0, 1})), (QStringList{"Reports", "plain"}));
    EXPECT_EQ(first(SheetViewState::filtered(rows, "cafe", {0})), (QStringList{"café"}));
    EXPECT_EQ(first(SheetViewState::filtered(rows, "CAFÉ", {0})), (QStringList{"café"}));
    EXPECT_EQ(first(SheetViewState::filtered(rows, q("cafe\u0301"), {0})), (QStringList{"café"}));
    // A blank filter, wide spaces included, keeps all rows even with no column listed, whereas
    // real text with no column to search matches none.
    EXPECT_EQ(SheetViewState::filtered(rows, " \n\t\u2003", {}), rows);
    EXPECT_TRUE(SheetViewState::filtered(rows, "y", {0}).isEmpty());
    EXPECT_TRUE(SheetViewState::filtered(rows, "x", {}).isEmpty());
}

TEST(SheetViewState, Projects)
{
    const QStringList headers{"Name", "Area", "Note"};
    const SheetRows rows{{"b", "north", "1", "extra"}, {"a", "South"}, {"c", "north", "3"}};
    SheetViewState state;
    // The sort column is also the hidden one: b and c are ordered by a name that the result no
    // longer shows.
    state.sortColumn = 0;
    state.hidden = {0};
    state.filter = "NORTH";
    const auto [h, r] = state.projected(headers, rows, true);
    EXPECT_EQ(h, (QStringList{"Area", "Note"}));
    EXPECT_EQ(r, (SheetRows{{"north", "1"}, {"north", "3"}}));
    // Unsortable: source order, the sort kept in the state.
    state.ascending = false;
    EXPECT_EQ(state.projected(headers, rows, false).second, (SheetRows{{"north", "1"}, {"north", "3"}}));
    EXPECT_EQ(state.projected(headers, rows, true).second, (SheetRows{{"north", "3"}, {"north", "1"}}));

    SheetViewState none;
    // Even an untouched state fits rows to the three headings: the fourth cell is cut, and the
    // missing one becomes empty.
    EXPECT_EQ(none.projected(headers, rows, true).second, (SheetRows{{"b", "north", "1"}, {"a", "South", ""}, {"c", "north", "3"}}));
    none.hidden = {0, 1, 2, 9};
    EXPECT_TRUE(none.projected(headers, rows, true).first.isEmpty());
    // Hiding all columns keeps the rows as empty lists, and the hidden index 9, which does not
    // exist, is ignored. A filter then has no column to search, so no row is left.
    EXPECT_EQ(none.projected(headers, rows, true).second, (SheetRows{{}, {}, {}}));
    none.filter = "a";
    EXPECT_TRUE(none.projected(headers, rows, true).second.isEmpty());
    EXPECT_EQ(none.visibleColumns(3), (QList<int>{}));
    EXPECT_EQ((SheetViewState{{}, true, {}, {1, 7}, {}}.visibleColumns(3)), (QList<int>{0, 2}));
    EXPECT_TRUE(SheetViewState{}.visibleColumns(0).isEmpty());
}

TEST(SheetViewState, HiddenText)
{
    // Entries are split at commas and stripped of spaces and tabs. "+4" and "07" are read as 4 and
    // 7 and the repeated 1 is merged; "x", −2 and the number too large for an int are dropped
    // without spoiling the rest.
    EXPECT_EQ(SheetViewState::parseHidden(QString(" 3,1, ,x,-2 , +4,1,,\t5\t,9999999999999,07")), (QSet<int>{1, 3, 4, 5, 7}));
    EXPECT_TRUE(SheetViewState::parseHidden(std::nullopt).isEmpty());
    // A newline is not stripped, so this entry is no number.
    EXPECT_TRUE(SheetViewState::parseHidden(QString("1\n")).isEmpty());
    // A QSet has no fixed order, so the numbers are sorted to give the same text for the same set.
    EXPECT_EQ(SheetViewState::serializeHidden({4, 1, 3}), "1,3,4");
    EXPECT_EQ(SheetViewState::serializeHidden({}), "");
}

TEST(VornDocFrontMatter, ReadsTheTypeLine)
{
    struct Case {
        const char* source;
        std::optional<const char*> type;
    };
    // Blank lines may come before the opening fence, but other text may not, and the closing fence
    // is required. A fence is exactly three dashes, with spaces or tabs allowed after it. The key
    // must be lower case and not indented, the first one wins, and its value is trimmed, unquoted
    // and lower-cased. An empty value counts as no type.
    const Case cases[] = {
        {"\n\n   \n---\ntitle: T\ntype: Spreadsheet\n---\nbody", "spreadsheet"},
        {"---\ntype: 'sheet'\n---\n", "sheet"},
        {"---\ntype: \"sheet\"\n---\n", "sheet"},
        {"---\ntype:sheet\n---\n", "sheet"},
        {"---\ntype:    sheet   \n---\n", "sheet"},
        {"---\ntype: sheets\n---\n", "sheets"},
        {"---\ntype: sheet # a comment\n---\n", "sheet # a comment"},
        {"---\nType: sheet\n---\n", std::nullopt},
        {"---\ntype: \"\"\n---\n", std::nullopt},
        {"---\nmeta:\n  type: sheet\n---\n", std::nullopt},
        {"---\ntype: sheet\ntype: doc\n---\n", "sheet"},
        {"# Heading\n---\ntype: sheet\n---\n", std::nullopt},
        {"---\ntype: sheet\n", std::nullopt},
        {"--- \ntype: sheet\n---\t\n", "sheet"},
        {"----\ntype: sheet\n----\n", std::nullopt},
        // A CR LF source reads as the parser reads it: as its LF form. A lone CR stays in its line.
        {"---\r\ntitle: T\r\ntype: spreadsheet\r\n---\r\nbody\r\n", "spreadsheet"},
        {"---\rtype: sheet\r---\r", std::nullopt},
        {"---\ntype: sheet\r\r\n---\n", "sheet\r"},
    };
    for (const auto& c : cases) {
        const auto type = VornDocFrontMatter::docType(q(c.source));
        EXPECT_EQ(type, c.type ? std::optional<QString>(q(*c.type)) : std::nullopt) << c.source;
        // Ties both functions together: a source is a spreadsheet exactly when its type is in the
        // list.
        EXPECT_EQ(VornDocFrontMatter::isSpreadsheet(q(c.source)), type && VornDocFrontMatter::sheetTypes().contains(*type)) << c.source;
    }
    EXPECT_EQ(VornDocFrontMatter::head("---\n---\n"), QString());
    // Blank lines inside the block are kept, and the closing fence may end the source without a
    // newline.
    EXPECT_EQ(VornDocFrontMatter::head("---\na: 1\n\nb: 2\n---"), QString("a: 1\n\nb: 2"));
    EXPECT_TRUE(VornDocFrontMatter::isSheetDocType(QString("  SHEET\n")));
    EXPECT_FALSE(VornDocFrontMatter::isSheetDocType(std::nullopt));
    EXPECT_FALSE(VornDocFrontMatter::isSheetDocType(QString("work book")));
}

TEST(VornWorkbookStyle, StatusTexts)
{
    using S = VornWorkbookStyle::Status;
    using Sorted = VornWorkbookStyle::SortedBy;
    // The first three numbers are all rows, rows before the window and rows in it: 400 and 200
    // show as 401–600. With no rows the range is 0–0 and not 1–0. The filter is shown trimmed, and
    // a blank one is left out like the other unset parts.
    const std::pair<S, const char*> cases[] = {
        {{1, 0, 1}, "1 row · showing 1–1 · unsorted"},
        {{0, 0, 0}, "0 rows · showing 0–0 · unsorted"},
        {{12400, 400, 200}, "12,400 rows · showing 401–600 · unsorted"},
        {{12400, 0, 200, Sorted{"Region", false}, "  north \n", 2, true, VornWorkbookStyle::sourceNote(200, 12400), QString()},
         "12,400 rows · showing 1–200 · sorted by Region desc · filtered by “north” · 2 columns hidden · wrapped · 200 of "
         "12,400 rows — the rest live on the server"},
        {{18, 0, 18, Sorted{"Area", true}, " \n\t", 1, false, QString(), QString("Copied 3 rows")},
         "18 rows · showing 1–18 · sorted by Area asc · 1 column hidden · Copied 3 rows"},
    };
    for (const auto& [status, text] : cases) EXPECT_EQ(VornWorkbookStyle::status(status), q(text));

    // The note appears only when fewer rows are loaded than exist.
    EXPECT_EQ(VornWorkbookStyle::sourceNote(200, 200), std::nullopt);
    EXPECT_EQ(VornWorkbookStyle::sourceNote(300, 200), std::nullopt);
    EXPECT_EQ(VornWorkbookStyle::sourceNote(0, 5), q("0 of 5 rows — the rest live on the server"));
    const std::pair<qint64, const char*> numbers[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-4120, "-4,120"}};
    for (const auto& [n, text] : numbers) EXPECT_EQ(VornWorkbookStyle::formatted(n), q(text));

    // The first argument decides between the strip and the empty state, and the second is passed
    // on as `showsAbout`.
    const auto none = VornWorkbookStyle::resolve(0, true, {});
    EXPECT_FALSE(none.showsStrip);
    EXPECT_TRUE(none.showsEmptyState);
    EXPECT_TRUE(none.showsAbout);
    const auto one = VornWorkbookStyle::resolve(1, false, {3, 0, 3});
    EXPECT_TRUE(one.showsStrip);
    EXPECT_FALSE(one.showsEmptyState);
    EXPECT_FALSE(one.showsAbout);
    EXPECT_EQ(one.statusText, "3 rows · showing 1–3 · unsorted");
}

TEST(VornWorkbookStyle, Widths)
{
    EXPECT_TRUE(VornWorkbookStyle::autoColumnWidths({}, {{"x"}}, 200).isEmpty());
    // Ten characters stay at the least width of 96, eleven take 101, and a hundred are held at
    // 360.
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"0123456789"}, {}, 200), QList<qreal>{96});
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"01234567890"}, {}, 200), QList<qreal>{101});
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"a"}, {{QString(100, u'x')}}, 200), QList<qreal>{360});
    // Characters as a reader counts them: an accented letter written with a combining mark is one.
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({q("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301")}, {}, 1),
              QList<qreal>{101});
    // The long text is in row 200, just past a sample of 200 rows, so it has no effect until the
    // sample is 201. With a sample of 0 only the headings are measured.
    SheetRows rows(200, QStringList{"x"});
    rows << QStringList{QString(40, u'y')};
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"h", "second"}, rows, 200), (QList<qreal>{96, 96}));
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"h"}, rows, 201), QList<qreal>{310});
    EXPECT_EQ(VornWorkbookStyle::autoColumnWidths({"h"}, {{QString(40, u'y')}}, 0), QList<qreal>{96});

    // Widths set by hand have their own limits: 10 is raised to 48, while 500 may exceed the 360
    // that automatic widths stop at. Column 7 does not exist and is ignored, and column 1 keeps
    // its automatic 96.
    EXPECT_EQ(VornWorkbookStyle::widths({"a", "b", "c"}, {}, {{0, 10}, {7, 300}, {2, 500}}), (QList<qreal>{48, 96, 500}));
    EXPECT_TRUE(VornWorkbookStyle::columnOffsets({}).isEmpty());
    // Offsets are left edges and start after the 56-point gutter; the right edge of the last
    // column is not listed.
    EXPECT_EQ(VornWorkbookStyle::columnOffsets({100}), QList<qreal>{56});
    EXPECT_EQ(VornWorkbookStyle::columnOffsets({100, 120}), (QList<qreal>{56, 156}));
}
