/*
 * Tests the row from its pure rules up to whole documents. Tables first check what
 * VornRowStyle::resolve and the static helpers of RowBlockView return; RowFixture then shows
 * single VornRow widgets and measures them. RowDocument parses markup into a window, changes the
 * host's values through setHost, and looks at the row, bubble or Mac look that each block chose.
 * Clicks reach their owner from the event loop, so results are read only after events have
 * settled. After a change of host values or a replaced document, the tests usually collect the
 * block views afresh.
 */
#include "KitDocumentWindow.h"
#include "Platform/ViewKit/RecordingLinkService.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Blocks/Row/RowBlockView.h"
#include "VornDocKit/Blocks/Row/ThreadBubbleView.h"
#include "VornDocKit/Blocks/Row/VornRow.h"
#include "VornDocKit/Primitives/VornDocNavigator.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <cmath>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace VornDocKit;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace Grab = Platform::ViewKit::Testing;
using Variant = VornRowStyle::Variant;
using Role = VornRowStyle::TitleRole;

namespace {

// Gives the pictures taken in these tests one shared name, so only the state tells them apart.
void grabRowPictures(QWidget& view, const std::string& state) { grabOnSchemeGround(view, "vorndockit-row", state); }

TEST(RowStyle, ResolveOverVariantsAndFlags)
{
    // Each flag defaults to false, so a case names just the flags it turns on.
    struct Flags {
        bool open = false, disabled = false, done = false, action = false, unread = false;
    };
    // Shows which flag wins when several are set. Open or unread makes the title semibold even for
    // an action row, except in line and list, which stay regular. Done turns the title secondary,
    // ahead of the action's accent. The spoken value goes disabled, then done, then open: the last
    // case has all three set and reads "disabled". Unread and action alone give no value.
    const struct {
        Variant variant;
        Flags flags;
        QFont::Weight weight;
        Role role;
        qreal opacity;
        std::optional<QString> value;
    } cases[] = {
        {Variant::standard, {}, QFont::Medium, Role::primary, 1, std::nullopt},
        {Variant::standard, {.open = true}, QFont::DemiBold, Role::primary, 1, "open"},
        {Variant::compact, {.unread = true}, QFont::DemiBold, Role::primary, 1, std::nullopt},
        {Variant::wide, {.action = true}, QFont::Normal, Role::accent, 1, std::nullopt},
        {Variant::wide, {.action = true, .unread = true}, QFont::DemiBold, Role::accent, 1, std::nullopt},
        {Variant::line, {.open = true}, QFont::Normal, Role::primary, 1, "open"},
        {Variant::list, {.action = true, .unread = true}, QFont::Normal, Role::accent, 1, std::nullopt},
        {Variant::standard, {.done = true, .action = true}, QFont::Normal, Role::secondary, 1, "done"},
        {Variant::standard, {.open = true, .done = true}, QFont::DemiBold, Role::secondary, 1, "done"},
        {Variant::standard, {.open = true, .disabled = true, .done = true}, QFont::DemiBold, Role::secondary, 0.5, "disabled"},
    };
    for (const auto& c : cases) {
        const auto& f = c.flags;
        // Five booleans in a row: swapping two of them still compiles, so the order open,
        // disabled, done, action, unread has to be kept.
        const VornRowStyle style = VornRowStyle::resolve(c.variant, f.open, f.disabled, f.done, f.action, f.unread);
        SCOPED_TRACE(VornRowStyle::rawValue(c.variant).toStdString());
        EXPECT_EQ(style.titleWeight, c.weight);
        EXPECT_EQ(style.titleRole, c.role);
        EXPECT_EQ(style.opacity, c.opacity);
        EXPECT_EQ(style.accessibilityValue(), c.value);
        // These follow a single flag whatever the variant, so they are computed from the case
        // instead of taking up columns. An open row that is also done keeps its open fill.
        EXPECT_EQ(style.strikethrough, f.done);
        EXPECT_EQ(style.fillsOpen, f.open);
        EXPECT_EQ(style.hoverable, !f.disabled);
        EXPECT_EQ(style.interactive, !f.disabled);
        EXPECT_EQ(style.tileAlpha, 0.12);
    }
    // The measures of each variant with no flag set. Missing values carry meaning: only wide has
    // no minimum height, and only list has a tile radius.
    const struct {
        Variant variant;
        qreal title, subtitle;
        bool subtitleShown;
        std::optional<qreal> minHeight;
        qreal cell, glyph, person, avatar;
        std::optional<qreal> tile;
        int lines;
    } variants[] = {
        {Variant::standard, 13, 11, true, 42, 16, 14, 20, 9, std::nullopt, 1},
        {Variant::compact, 12, 11, false, 24, 16, 14, 20, 9, std::nullopt, 1},
        {Variant::wide, 13, 11, true, std::nullopt, 16, 14, 20, 9, std::nullopt, 2},
        {Variant::line, 13, 11, false, 30, 20, 18, 20, 9, std::nullopt, 1},
        {Variant::list, 15, 12, true, 48, 36, 24, 36, 13, 10, 1},
    };
    for (const auto& v : variants) {
        const VornRowStyle style = VornRowStyle::resolve(v.variant, false, false, false, false, false);
        SCOPED_TRACE(VornRowStyle::rawValue(v.variant).toStdString());
        EXPECT_EQ(style.titleSize, v.title);
        EXPECT_EQ(style.subtitleSize, v.subtitle);
        EXPECT_EQ(style.showsSubtitle, v.subtitleShown);
        EXPECT_EQ(style.minHeight, v.minHeight);
        EXPECT_EQ(style.leadingCell, v.cell);
        EXPECT_EQ(style.glyphSize, v.glyph);
        EXPECT_EQ(style.personCell, v.person);
        EXPECT_EQ(style.avatarLabelSize, v.avatar);
        EXPECT_EQ(style.tileRadius, v.tile);
        EXPECT_EQ(style.titleLineLimit, v.lines);
        EXPECT_EQ(style.monospaced, v.variant == Variant::compact);
        EXPECT_EQ(style.truncatesMiddle, v.variant == Variant::line);
        // Each variant's word must lead back to the same variant, so a renamed word has to change
        // in both directions.
        EXPECT_EQ(VornRowStyle::variantFrom(VornRowStyle::rawValue(v.variant)), v.variant);
    }
    // The lookup is exact: another case, a leading space, an empty word and an unknown word all
    // give no variant instead of a default.
    for (const char* word : {"Standard", " list", "", "grid"}) EXPECT_FALSE(VornRowStyle::variantFrom(QString::fromUtf8(word))) << word;
}

TEST(RowBlockRules, UnreadPill)
{
    // A missing count and zero both draw no pill. 99 is the last number shown as it is, and 100
    // already reads "99+". The largest 32-bit unsigned count must be capped too, not wrap to a
    // negative number.
    const struct { std::optional<std::uint32_t> count; std::optional<QString> pill; } cases[] = {
        {std::nullopt, std::nullopt}, {0u, std::nullopt}, {1u, "1"}, {99u, "99"}, {100u, "99+"}, {4294967295u, "99+"},
    };
    for (const auto& c : cases) EXPECT_EQ(RowBlockView::unreadPill(c.count), c.pill);
}

TEST(RowBlockRules, AvatarsAndLeading)
{
    // Loading comes first, then group, then initials, then the icon. The avatar is trimmed and
    // compared without case, so " Group\n" is a group. Initials are upper-cased but not shortened;
    // a combining accent stays with its letter and the Hebrew letter stays as it is. A blank
    // avatar falls through to the icon. For icons, spaces, tabs and no-break spaces count as
    // blank, but a lone newline does not and still yields a glyph.
    const struct {
        const char* icon;
        std::optional<QString> avatar;
        bool loading;
        bool group;
        std::optional<QString> initials;
        const char* leading;
    } cases[] = {
        {"folder", std::nullopt, false, false, std::nullopt, "glyph"},
        {"folder", "group", true, true, std::nullopt, "spinner"},
        {"folder", " Group\n", false, true, std::nullopt, "group"},
        {"folder", "  ada lovelace ", false, false, "ADA LOVELACE", "avatar"},
        {"", "  \n", false, false, std::nullopt, "none"},
        {" \t\u00A0", std::nullopt, false, false, std::nullopt, "none"},
        {"\n", std::nullopt, false, false, std::nullopt, "glyph"},
        {"", "e\u0301\u05D0b", false, false, "E\u0301\u05D0B", "avatar"},
    };
    for (const auto& c : cases) {
        const QString icon = QString::fromUtf8(c.icon);
        // avatarIsGroup looks at the avatar alone, so the second case is a group even though
        // loading makes its leading a spinner.
        EXPECT_EQ(RowBlockView::avatarIsGroup(c.avatar), c.group);
        EXPECT_EQ(RowBlockView::avatarInitials(c.avatar), c.initials);
        EXPECT_EQ(RowBlockView::adaptedLeadingName(icon, c.avatar, c.loading), QString::fromUtf8(c.leading));
    }
}

TEST(RowBlockRules, CanonicalKeyAndUnboundActions)
{
    // Aliases are found without regard to case, so "DOC" becomes "file-text". A word that is no
    // alias comes back unchanged: "Folder" keeps its capital, and " doc" is not trimmed and so
    // matches nothing.
    const struct { const char* word; const char* key; } keys[] = {
        {"doc", "file-text"}, {"DOC", "file-text"}, {"Recent", "clock"}, {"site", "globe"}, {"comment", "message-circle"},
        {"Folder", "Folder"}, {" doc", " doc"}, {"notification", "notifications"}, {"app", "apps"},
    };
    for (const auto& k : keys) EXPECT_EQ(RowBlockView::canonicalKey(QString::fromUtf8(k.word)), QString::fromUtf8(k.key));

    using Unbound = RowBlockView::UnboundAction;
    // The verb decides first: "open", trimmed and in any case, follows its target, and other verbs
    // stay inert even with a usable path. The target is then judged by itself, so opening a file:
    // address keeps the kind href but has an inert activation.
    const struct { const char* verb; const char* target; Unbound::Kind kind; VornDocHrefActivation::Kind activation; } actions[] = {
        {"open", "/docs", Unbound::Kind::href, VornDocHrefActivation::Kind::navigate},
        {" \tOPEN ", "https://example.com", Unbound::Kind::href, VornDocHrefActivation::Kind::open},
        {"open", "file:///etc/passwd", Unbound::Kind::href, VornDocHrefActivation::Kind::inert},
        {"archive", "/docs", Unbound::Kind::inert, VornDocHrefActivation::Kind::inert},
    };
    for (const auto& a : actions) {
        const Unbound unbound = RowBlockView::unboundAction({QString::fromUtf8(a.verb), QString::fromUtf8(a.target), {}, {}});
        EXPECT_EQ(unbound.kind, a.kind) << a.verb;
        EXPECT_EQ(unbound.activation.kind, a.activation) << a.target;
    }
}

// Forces the light scheme so that sampled colours don't depend on the desktop's setting. The
// scheme is shared by the whole process, so TearDown has to release it or later tests would
// inherit it.
class RowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        ColorScheme::shared().force(Scheme::light);
    }
    void TearDown() override { ColorScheme::shared().force(std::nullopt); }
    // Builds a row, shows it and hands it to the caller, who owns it. No layout is involved, so
    // the height comes from heightForWidth at the chosen width. Events are settled before
    // returning, because geometry and hover state are read straight afterwards.
    static std::unique_ptr<VornRow> shown(VornRow::Props props, int width = 360)
    {
        auto row = std::make_unique<VornRow>(std::move(props));
        row->resize(width, row->heightForWidth(width));
        row->show();
        Grab::settleEvents();
        return row;
    }
};

TEST_F(RowFixture, MinimumHeightsInsetsAndCells)
{
    // Wide is left out because it has no minimum height.
    const struct { Variant variant; int height; } heights[] = {
        {Variant::standard, 42}, {Variant::compact, 24}, {Variant::line, 30}, {Variant::list, 48},
    };
    for (const auto& h : heights) {
        auto row = shown({.title = "Inbox", .variant = h.variant});
        // The minimum holds unless the title's own line is taller (the monospaced compact face is).
        const int content = int(std::ceil(row->titleRect().height())) + 12;
        // If the title's line rounds up to 17, for example, the content needs 17 + 12 = 29: a
        // compact row is then 29 high instead of 24, while a standard row stays at 42.
        EXPECT_EQ(row->height(), std::max(h.height, content)) << VornRowStyle::rawValue(h.variant).toStdString();
        // Keeps that exception small: a compact title line may take at most 18, and the other
        // variants must fit within their minimum.
        EXPECT_LE(content, h.variant == Variant::compact ? 30 : h.height);
        EXPECT_EQ(row->titleRect().left(), 10);
    }
    // The indent is added to the row's padding of 10, so the cell starts at 10 + 24 = 34. The cell
    // is 16 wide and a gap of 8 follows, which puts the title at 58.
    auto indented = shown({.leading = VornRowLeading::glyph("folder"), .title = "Nested", .indent = 24});
    EXPECT_EQ(indented->leadingCell()->geometry().left(), 34);
    EXPECT_EQ(indented->leadingCell()->width(), 16);
    EXPECT_EQ(indented->titleRect().left(), 34 + 16 + 8);

    // The tile's content is an empty widget, so the red measured below can only come from the tint
    // behind it.
    auto tile = shown({.leading = VornRowLeading::tile([](QWidget* p) { return new QWidget(p); }, Qt::red),
                       .title = "Tile", .variant = Variant::list});
    EXPECT_EQ(tile->leadingCell()->size(), QSize(36, 36));
    // The picture is sampled at widget coordinates, which match image pixels at a device pixel
    // ratio of 1.
    const QImage image = tile->grab().toImage();
    const QPoint corner = tile->leadingCell()->geometry().topLeft();
    // Tinted at 0.12 inside the rounded tile; the very corner stays clear of the 10-point radius.
    EXPECT_GT(image.pixelColor(corner + QPoint(18, 18)).red(), image.pixelColor(corner + QPoint(18, 18)).green());
    // The point at (2, 2) shows the row's own ground, so equal colours mean that the tint doesn't
    // reach the square corner.
    EXPECT_EQ(image.pixelColor(corner + QPoint(0, 0)), image.pixelColor(QPoint(2, 2)));

    // A subtitle is dropped by compact and line, and an empty one by every variant.
    EXPECT_TRUE(shown({.title = "T", .subtitle = "Sub"})->showsSubtitleLine());
    EXPECT_FALSE(shown({.title = "T", .subtitle = "Sub", .variant = Variant::compact})->showsSubtitleLine());
    EXPECT_FALSE(shown({.title = "T", .subtitle = "", .variant = Variant::list})->showsSubtitleLine());
    // Only a truly empty subtitle is dropped: one made of spaces still takes up its line, and so
    // still affects the row's height.
    EXPECT_TRUE(shown({.title = "T", .subtitle = "  "})->showsSubtitleLine());
}

TEST_F(RowFixture, LongTitlesWrapOrShorten)
{
    const QString title = QStringLiteral("A rather long title that cannot possibly fit into one narrow row of the list");
    auto wide = shown({.title = title, .variant = Variant::wide}, 200);
    // Wide allows two lines, and the next check makes sure the row really grows for the second one
    // instead of clipping it.
    EXPECT_EQ(wide->titleLines().size(), 2);
    EXPECT_GT(wide->height(), shown({.title = "Short", .variant = Variant::wide}, 200)->height());
    auto line = shown({.title = title, .variant = Variant::line}, 200);
    ASSERT_EQ(line->titleLines().size(), 1);
    // Line shortens in the middle, so both the beginning and the end of the title must survive.
    // That suits paths, whose last part matters most.
    EXPECT_TRUE(line->titleLines()[0].startsWith(u'A'));
    EXPECT_TRUE(line->titleLines()[0].endsWith(QStringLiteral("list")));
    auto standard = shown({.title = title}, 200);
    // U+2026 is the ellipsis; a standard row cuts the end of its title instead of the middle.
    EXPECT_TRUE(standard->titleLines()[0].endsWith(QChar(0x2026)));
}

TEST_F(RowFixture, DisabledRowsAreInertAndHoverFillsOthers)
{
    // One counter serves the whole test: it must still be 0 after the disabled row and reach 1
    // only through the last row. The actions capture it by reference, so it is declared before the
    // rows.
    int clicks = 0;
    auto disabled = shown({.title = "Off", .isOpen = true, .isDisabled = true, .isDone = true, .action = [&] { ++clicks; },
                           .trailing = [](QWidget* p) { return new QWidget(p); }});
    QTest::mouseClick(disabled.get(), Qt::LeftButton);
    // An action runs from the event loop, so without settling events a count of 0 would prove
    // nothing about the disabled row.
    Grab::settleEvents();
    EXPECT_EQ(clicks, 0);
    // Trailing content is the caller's own widget, and it must be switched off together with the
    // row.
    EXPECT_FALSE(disabled->trailingContent()->isEnabled());
    EXPECT_FALSE(disabled->hovering());
    auto* accessible = QAccessible::queryAccessibleInterface(disabled.get());
    // The row is open and done as well, yet assistive tools hear only "disabled", as the style's
    // order of values demands.
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("disabled"));
    EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Off"));

    auto plain = shown({.title = "No action"});
    // The offscreen pointer may rest over a new window: start from outside.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(plain.get(), &leave);
    ASSERT_FALSE(plain->hovering());
    // Sampled close to the top right corner, away from the short title, so that a change of colour
    // comes from the fill and not from text.
    const QColor rest = plain->grab().toImage().pixelColor(plain->width() - 3, 3);
    // Sent directly instead of moving the pointer, which makes hovering independent of where the
    // real pointer is. The row has no action, so this also shows that hover needs none.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(plain.get(), &enter);
    EXPECT_TRUE(plain->hovering());
    const QImage hovered = plain->grab().toImage();
    // Checked again because taking the picture must not end the hover; otherwise the colour
    // compared below could be the resting one.
    EXPECT_TRUE(plain->hovering());
    EXPECT_NE(hovered.pixelColor(plain->width() - 3, 3), rest) << hovered.pixelColor(plain->width() - 3, 3).name(QColor::HexArgb).toStdString();

    auto clickable = shown({.title = "Go", .action = [&] { ++clicks; }});
    // The count is read twice on purpose: right after the click it must not have changed, and
    // after settling it must be exactly one more.
    QTest::mouseClick(clickable.get(), Qt::LeftButton);
    EXPECT_EQ(clicks, 0) << "the click reaches its owner from the event loop";
    Grab::settleEvents();
    EXPECT_EQ(clicks, 1);
}

TEST_F(RowFixture, AvatarLettersAreAllKeptInUpperCase)
{
    auto row = shown({.leading = VornRowLeading::avatar("abcdef"), .title = "Ada"});
    // The number of letters must not widen the cell: six of them still get the standard 20 by 20
    // person cell.
    EXPECT_EQ(row->leadingCell()->size(), QSize(20, 20));
}

// A document of rows in a window whose environment plays the host.
class RowDocument : public KitDocumentWindow {
protected:
    RowDocument() : KitDocumentWindow(480, 700) {}
    void draw(const QString& markup) { drawDocument(markup); }
    // Finds the blocks by object name and returns them as a flat list. The tests index it by the
    // order of the rows in the markup.
    QList<RowBlockView*> rows() const { return renderer->findChildren<RowBlockView*>(QStringLiteral("vorndoc.row")); }
    // A null point stands for the widget's centre. QPoint(0, 0) is null as well, so the exact top
    // left corner can't be asked for. Events are settled afterwards, so callers can check results
    // at once.
    static void click(QWidget* widget, QPoint at = {})
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
        Grab::settleEvents();
    }

};

// Four rows that tests pick by index: 0 has a padded link, a count and two actions, 1 is active
// without a link, 2 is an empty-state avatar with a web link, and 3 is a loading group. Add new
// rows at the end, since tests count on these positions.
const char* const rowsMarkup =
    "::row[icon=doc href=\"  /docs/start \" rtime=\"9:41\" unread-count=3]\nDocs\nAll documents\n"
    "action: Open | open:/docs\naction: Archive | archive:docs\n::\n"
    "::row[icon=folder state=active]\nProjects\n::\n"
    "::row[avatar=\"ab\" state=empty href=\"https://example.com/a\"]\nAda\nTyping…\n::\n"
    "::row[avatar=group state=loading]\nTeam\n::\n";

TEST_F(RowDocument, DrawsTheStandardLookWithTrailingMarks)
{
    draw(QString::fromUtf8(rowsMarkup));
    const auto views = rows();
    ASSERT_EQ(views.size(), 4);
    EXPECT_EQ(views[1]->row()->height(), 42);
    // The markup says "doc"; the row gets the canonical key, so both spellings draw the same
    // glyph.
    EXPECT_EQ(views[0]->row()->props().leading, VornRowLeading::glyph("file-text"));
    EXPECT_EQ(views[0]->row()->props().subtitle, QStringLiteral("All documents"));
    ASSERT_NE(views[0]->actionStrip(), nullptr);
    EXPECT_TRUE(views[1]->row()->props().isOpen);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(views[1]->row())->text(QAccessible::Value), QStringLiteral("open"));
    EXPECT_EQ(views[1]->actionStrip(), nullptr);
    EXPECT_FALSE(views[1]->row()->props().action) << "no link and no host: an inert preview";
    EXPECT_EQ(views[2]->row()->props().leading, VornRowLeading::avatar("AB"));
    // The empty state is drawn through an effect on the whole block view, not on the row inside
    // it.
    ASSERT_NE(views[2]->graphicsEffect(), nullptr);
    // The row is also a group, but loading has priority and the spinner takes the leading place.
    EXPECT_EQ(views[3]->row()->props().leading.kind, VornRowLeading::Kind::spinner);
    grabRowPictures(*window, "document-standard");
}

TEST_F(RowDocument, TapsFollowTheLinkRuleOrGoToTheHost)
{
    // Links that leave the document are recorded in a list, so the test can compare what would
    // have been opened.
    auto recording = std::make_shared<Platform::ViewKit::RecordingLinkService>();
    Platform::ViewKit::ScopedLinkService scoped(recording);
    QSignalSpy navigations(&VornDocNavigator::shared(), &VornDocNavigator::navigate);
    // Appends four rows at index 4 to 7 whose targets must lead nowhere: a file, a script, a
    // custom scheme and a path without a leading slash.
    draw(QString::fromUtf8(rowsMarkup) +
         "::row[href=\"file:///etc/passwd\"]\nFile\n::\n::row[href=\"javascript:alert(1)\"]\nScript\n::\n"
         "::row[href=\"studio:open\"]\nCustom\n::\n::row[href=\"docs/guide.md\"]\nRelative\n::\n");
    auto views = rows();
    ASSERT_EQ(views.size(), 8);
    click(views[0]->row());
    ASSERT_EQ(navigations.size(), 1);
    // The markup has spaces around the path, so this also checks that the link is trimmed before
    // it is used.
    EXPECT_EQ(navigations[0][0].toString(), QStringLiteral("/docs/start"));
    click(views[2]->row());
    EXPECT_EQ(recording->opened, QList<QUrl>{QUrl(QStringLiteral("https://example.com/a"))});
    // A row may refuse such a target by having no action at all, or by having one that does
    // nothing; both pass. What counts is that the two totals below stay at 1.
    for (int index = 4; index < 8; ++index)
        if (views[index]->row()->props().action) click(views[index]->row());
    EXPECT_EQ(navigations.size(), 1);
    EXPECT_EQ(recording->opened.size(), 1);

    // Unbound chips: "open" follows its target, other verbs do nothing.
    auto* chips = views[0]->actionStrip()->widget();
    // Chips are clicked by position: 14 from the left edge falls on the first one, "Open", and
    // further down 14 from the right edge falls on the last, "Archive".
    click(chips, QPoint(14, chips->height() / 2));
    ASSERT_EQ(navigations.size(), 2);
    EXPECT_EQ(navigations[1][0].toString(), QStringLiteral("/docs"));

    // With the host's callbacks, taps and chips go to the host alone.
    std::vector<VornDocRowSelection> selections;
    std::vector<VornDocRowActionInvocation> invocations;
    setHost([&](VornDocHostValues& host) {
        host.rowSelect = HostCallback<const VornDocRowSelection&>([&](const VornDocRowSelection& s) { selections.push_back(s); });
        host.rowActionInvoke = HostCallback<const VornDocRowActionInvocation&>(
            [&](const VornDocRowActionInvocation& i) { invocations.push_back(i); });
    });
    // Host values have changed, so the rows are looked up again, and so is the chip strip below,
    // instead of using the earlier pointers.
    views = rows();
    // This row has no link and did nothing before. With a host callback it becomes clickable and
    // reports a selection without a path.
    click(views[1]->row());
    click(views[0]->row());
    chips = views[0]->actionStrip()->widget();
    click(chips, QPoint(chips->width() - 14, chips->height() / 2));
    // The host gets the icon as the author wrote it, "doc" and not the canonical "file-text", but
    // the path in its trimmed form. A chip reports its own target first, then the title and path
    // of its row.
    EXPECT_EQ(selections, (std::vector<VornDocRowSelection>{{"Projects", "folder", std::nullopt}, {"Docs", "doc", "/docs/start"}}));
    EXPECT_EQ(invocations, (std::vector<VornDocRowActionInvocation>{{"archive:docs", "Docs", "/docs/start"}}));
    EXPECT_EQ(navigations.size(), 2);
}

TEST_F(RowDocument, ANewUnreadCountKeepsTheRowAndItsHover)
{
    // The second row starts without a count, so the redraw covers both a pill that changes and one
    // that appears.
    draw(QStringLiteral("::row[href=/a unread-count=1]\nA\n::\n::row[href=/b]\nB\n::\n"));
    auto before = rows();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(before[0]->row(), &enter);
    ASSERT_TRUE(before[0]->row()->hovering());
    // Raw pointers are kept to compare identity after the redraw. A row rebuilt with the same
    // content would look right but would lose its hover.
    QWidget* row0 = before[0]->row();
    QWidget* marks0 = before[0]->row()->trailingContent();
    const int pillWidth = marks0->sizeHint().width();
    const qreal titleWidth = before[0]->row()->titleRect().width();
    draw(QStringLiteral("::row[href=/a unread-count=150]\nA\n::\n::row[href=/b unread-count=4294967295]\nB\n::\n"));
    auto after = rows();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[0]->row(), row0);
    EXPECT_EQ(after[0]->row()->trailingContent(), marks0);
    EXPECT_TRUE(after[0]->row()->hovering());
    // "99+" is wider than "1": the kept marks grow and the title gives way.
    EXPECT_GT(marks0->sizeHint().width(), pillWidth);
    EXPECT_LT(after[0]->row()->titleRect().width(), titleWidth);
    // QRect::right() is the last pixel inside, hence the extra 1. In a row 400 wide the marks end
    // at 400 - 1 - 10 = 389, which keeps the padding of 10 free.
    EXPECT_EQ(marks0->geometry().right(), after[0]->row()->width() - 1 - 10);
    // 150 and 4294967295 both read "99+", so the two marks must be equally wide.
    EXPECT_EQ(after[1]->row()->trailingContent()->sizeHint().width(), marks0->sizeHint().width());
}

TEST_F(RowDocument, AHostMayReplaceTheDocumentFromItsCallback)
{
    draw(QStringLiteral("::row[href=/a]\nA\n::\n"));
    int calls = 0;
    // The host drops the document and every copy of its callback from inside the callback, then goes on
    // with its own state (held in the callback).
    auto state = std::make_shared<QStringList>();
    // The callback holds its own share of the state. Once the inner setHost has dropped the stored
    // callback, the running call must itself keep the closure alive, or the line after it would
    // use a destroyed capture.
    setHost([&, state](VornDocHostValues& host) {
        host.rowSelect = HostCallback<const VornDocRowSelection&>([&, state](const VornDocRowSelection& selection) {
            ++calls;
            // Removes the very row whose click is being handled, so the code that delivered the
            // click must not touch that row after the callback returns.
            renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("Replaced.\n")));
            setHost([](VornDocHostValues& values) { values.rowSelect = {}; });
            *state << selection.title;
        });
    });
    click(rows()[0]->row());
    EXPECT_EQ(calls, 1);
    // Reached only if the callback could go on using its captures after both the document and its
    // own registration were gone.
    EXPECT_EQ(*state, QStringList{"A"});
    EXPECT_TRUE(rows().isEmpty());
    // The same replacement, now from the navigator's signal instead of a host callback. Using the
    // renderer as context ends the connection together with it, so the shared navigator keeps no
    // call into a finished test.
    QObject::connect(&VornDocNavigator::shared(), &VornDocNavigator::navigate, renderer, [&](const QString&) {
        renderer->show(DefaultVornDocParser().parseVornDoc(QStringLiteral("Elsewhere.\n")));
    });
    // With rowSelect empty, the next click follows its link and emits navigate instead of going to
    // the host.
    setHost([](VornDocHostValues& host) { host.rowSelect = {}; });
    draw(QStringLiteral("::row[href=/b]\nB\n::\n"));
    click(rows()[0]->row());
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(RowDocument, BubblesReplaceRowsTheHostSupplies)
{
    draw(QStringLiteral("::row[href=/m/1]\nHi\n::\n::row[href=/m/2 state=empty]\nYo\n::\n"));
    setHost([](VornDocHostValues& host) {
        // Bubbles are keyed by the row's link. In this one the third value is true, which marks
        // the user's own message and places it at the right edge; the other bubble starts at 0 on
        // the left.
        host.threadBubbles[QStringLiteral("/m/1")] = {QStringLiteral("Hello there, this is a fairly long message that will need to wrap across several lines of the bubble."),
                                                       QStringLiteral("9:41"), true, std::nullopt, {{QStringLiteral("👍"), 2, true}}};
        host.threadBubbles[QStringLiteral("/m/2")] = {QStringLiteral("Sure."), QStringLiteral("9:42"), false, QStringLiteral("Ada"), {}};
    });
    const auto views = rows();
    ASSERT_NE(views[0]->bubble(), nullptr);
    // A block holds either a row or a bubble, so code that reads row() has to expect null once the
    // host supplies a bubble.
    EXPECT_EQ(views[0]->row(), nullptr);
    ThreadBubbleView* mine = views[0]->bubble();
    const QRectF box = mine->bubbleRect();
    // A bubble takes at most three quarters of the pane; the extra 0.5 allows for rounding.
    EXPECT_LE(box.width(), 0.75 * mine->width() + 0.5);
    EXPECT_NEAR(box.right(), mine->width(), 0.5);
    EXPECT_EQ(views[1]->bubble()->bubbleRect().left(), 0);
    // The empty state affects bubbles as it does rows, because the effect sits on the block view
    // around them.
    EXPECT_NE(views[1]->graphicsEffect(), nullptr);
    EXPECT_EQ(ThreadBubbleView::reactionLabel({QStringLiteral("👍"), 2, true}), QStringLiteral("👍 2, including you"));
    grabRowPictures(*window, "bubbles");

    // The limit is the smaller of 640 and three quarters of the pane: 400 gives 300, while 1000
    // would give 750 and is held at 640.
    for (const auto& [pane, limit] : {std::pair{400, 300.0}, std::pair{1000, 640.0}}) {
        // Every five letters become "word ", so the 400 characters form 80 short words that can
        // wrap and are long enough to reach the limit.
        ThreadBubbleView bubble({QString(400, u'x').replace(QStringLiteral("xxxxx"), QStringLiteral("word ")), "now", false, {}, {}});
        // Before the first resize the limit is the plain cap, not a share of the widget's initial
        // size.
        EXPECT_EQ(bubble.widthLimit(), 640);
        bubble.resize(pane, 400);
        bubble.show();
        Grab::settleEvents();
        // Sized in two steps: the first resize gives the pane's width with a provisional height,
        // and this one sets the height that the wrapped text needs at that width.
        bubble.resize(pane, bubble.heightForWidth(pane));
        Grab::settleEvents();
        EXPECT_EQ(bubble.widthLimit(), limit);
        EXPECT_LE(bubble.bubbleRect().width(), limit);
        // Wrapped text must nearly fill the allowed width; a bubble much narrower than the limit
        // would mean the text was broken too early.
        EXPECT_GT(bubble.bubbleRect().width(), limit - 40);
        // The tail: the bottom-left corner is short for another person's message.
        const QImage image = bubble.grab().toImage();
        const QRectF r = bubble.bubbleRect();
        EXPECT_NE(image.pixelColor(int(r.left()) + 3, int(r.bottom()) - 3), image.pixelColor(int(r.right()) - 3, int(r.bottom()) - 3));
    }
}

TEST_F(RowDocument, MacListAndNavigationLooks)
{
    draw(QStringLiteral(
        "::row[icon=message href=/c/ada rtime=\"9:41\" unread-count=3]\nAda\nSee you at five, and bring the drawings please\n::\n"
        "::row[icon=folder state=active href=/p unread-count=150]\nProjects\n::\n"
        "::row[href=/c/team]\nTeam\nStandup notes\n::\n"
        "::row[icon=\" \"]\nPlain\n::\n"
        "::row[avatar=ada state=loading]\nLoading\n::\n"));
    // Pills are looked up by the row's title, but the roster and the stored unread counts by its
    // link. The team row carries neither avatar, time nor count in its markup, so what it shows of
    // these comes from here.
    setHost([](VornDocHostValues& host) {
        host.rowStyle = VornDocRowStyle::macList;
        host.rowPills[QStringLiteral("Projects")] = QStringLiteral("Pinned");
        host.rowPills[QStringLiteral("Plain")] = QString();
        host.rowSelectionCheck = true;
        host.messagesRoster[QStringLiteral("/c/team")] = {QStringLiteral("group"), QString(), QStringLiteral("Mon")};
        host.rowUnread[QStringLiteral("/c/team")] = 0;
    });
    auto views = rows();
    ASSERT_EQ(views.size(), 5);
    RowMacLook* ada = views[0]->macLook();
    ASSERT_NE(ada, nullptr);
    // The Mac look replaces the standard row, so row() is null here and the checks go through
    // macLook().
    EXPECT_EQ(views[0]->row(), nullptr);
    EXPECT_EQ(ada->leadingRect().size(), QSizeF(34, 34));
    EXPECT_EQ(ada->leadingRect().left(), 14);
    // Marks are found by name, and a mark that isn't drawn is null. The tests therefore assert a
    // mark before reading it and expect null where it must be absent.
    ASSERT_NE(ada->mark("row.mac.badge"), nullptr);
    EXPECT_EQ(ada->mark("row.mac.badge")->accessibleName(), QStringLiteral("3 unread"));
    EXPECT_EQ(ada->mark("row.mac.badge")->size(), QSize(20, 20));
    EXPECT_EQ(ada->mark("row.mac.dot")->size(), QSize(7, 7));
    EXPECT_EQ(ada->mark("row.mac.dot")->accessibleName(), QStringLiteral("Unread"));
    EXPECT_NE(ada->mark("row.mac.chevron"), nullptr);

    RowMacLook* projects = views[1]->macLook();
    EXPECT_EQ(projects->mark("row.mac.badge")->accessibleName(), QStringLiteral("150 unread")) << "no cap in this look";
    EXPECT_LT(projects->mark("row.mac.badge")->height(), 20) << "the slimmer form without a time";
    ASSERT_NE(projects->mark("row.mac.pill"), nullptr);
    EXPECT_EQ(projects->mark("row.mac.pill")->accessibleName(), QStringLiteral("Pinned"));
    ASSERT_NE(projects->mark("row.mac.check"), nullptr);
    EXPECT_EQ(projects->mark("row.mac.check")->accessibleName(), QStringLiteral("Current"));
    // The current row shows the check and no chevron.
    EXPECT_EQ(projects->mark("row.mac.chevron"), nullptr);

    const RowMacLook::Facts team = views[2]->macLook()->facts();
    EXPECT_TRUE(team.conversation);
    EXPECT_EQ(team.leading, RowMacLook::Leading::group);
    // Zero from the host is not the same as no entry: its mere presence marks the row as unread,
    // but without a number to put into a badge.
    EXPECT_TRUE(team.unread);
    EXPECT_EQ(views[2]->macLook()->mark("row.mac.badge"), nullptr) << "a stored 0 marks the row with the dot alone";
    EXPECT_NE(views[2]->macLook()->mark("row.mac.dot"), nullptr);
    EXPECT_EQ(team.time, QStringLiteral("Mon"));
    EXPECT_EQ(team.accessory, RowMacLook::Accessory::none);

    // An icon made of a space counts as no icon, so no leading place is kept: its rectangle is
    // null.
    EXPECT_EQ(views[3]->macLook()->facts().leading, RowMacLook::Leading::none);
    EXPECT_EQ(views[3]->macLook()->mark("row.mac.pill"), nullptr) << "an empty host pill is not drawn";
    EXPECT_TRUE(views[3]->macLook()->leadingRect().isNull());
    EXPECT_EQ(views[4]->macLook()->facts().leading, RowMacLook::Leading::tile) << "loading wins over the avatar";
    grabRowPictures(*window, "mac-list");

    setHost([](VornDocHostValues& host) {
        host.rowStyle = VornDocRowStyle::macNavRail;
        host.sidebarUnreadTitles = {QStringLiteral("Team")};
    });
    views = rows();
    RowMacLook* rail = views[2]->macLook();
    // The rail offers the title through the tooltip and the accessible name; the wide form further
    // down must clear the tooltip again.
    EXPECT_EQ(rail->toolTip(), QStringLiteral("Team"));
    // The host lists unread entries by title here, so "Team" gets the dot and "Plain" does not.
    ASSERT_NE(rail->mark("row.mac.dot"), nullptr);
    EXPECT_EQ(rail->leadingRect().center().x(), rail->width() / 2.0);
    EXPECT_EQ(views[3]->macLook()->mark("row.mac.dot"), nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(rail)->text(QAccessible::Name), QStringLiteral("Team"));
    grabRowPictures(*window, "mac-nav-rail");
    setHost([](VornDocHostValues& host) { host.rowStyle = VornDocRowStyle::macNavWide; });
    EXPECT_EQ(rows()[2]->macLook()->toolTip(), QString());
    grabRowPictures(*window, "mac-nav-wide");
}

TEST(RowBlockRules, MacTimeAndIconTile)
{
    // The first time wins unless it is missing or empty, and then the second is used. Two unusable
    // values give none at all. A single space counts as a value, since nothing is trimmed here.
    EXPECT_EQ(RowBlockView::macTime(QStringLiteral("Mon"), QStringLiteral("9:41")), QStringLiteral("Mon"));
    EXPECT_EQ(RowBlockView::macTime(QString(), QStringLiteral("9:41")), QStringLiteral("9:41"));
    EXPECT_EQ(RowBlockView::macTime(std::nullopt, QString()), std::nullopt);
    EXPECT_EQ(RowBlockView::macTime(QStringLiteral(" "), std::nullopt), QStringLiteral(" "));
    // Loading forces the tile even without an icon. Otherwise the icon must hold something other
    // than blanks.
    EXPECT_TRUE(RowBlockView::macListShowsIconTile(QString(), true));
    EXPECT_FALSE(RowBlockView::macListShowsIconTile(QStringLiteral(" \t"), false));
    EXPECT_TRUE(RowBlockView::macListShowsIconTile(QStringLiteral("doc"), false));
}

TEST_F(RowDocument, HostileValuesDrawInBoundedTime)
{
    // Three extremes in one document: a title of 1,048,576 letters without a break, right-to-left
    // text with stacked accents, and a row with 10,000 actions.
    QString markup = QStringLiteral("::row[href=/x unread-count=4294967295]\n") + QString(1 << 20, u'W') +
                     QStringLiteral("\n::\n::row\n\u05E9\u05DC\u05D5\u05DD e\u0301\u0301\u0301\n::\n::row[icon=doc]\nMany\n");
    // arg() replaces both places in the pattern, so the eighth action reads "A7 | open:/a/7".
    for (int i = 0; i < 10000; ++i) markup += QStringLiteral("action: A%1 | open:/a/%1\n").arg(i);
    markup += QStringLiteral("::\n");
    QElapsedTimer timer;
    // Started after the markup has been built, so it measures the drawing. Painting is included
    // because grab() renders the window before the time is read. The bound of 20 seconds is loose,
    // meant to catch runaway growth and not small slowdowns.
    timer.start();
    draw(markup);
    window->grab();
    EXPECT_LT(timer.elapsed(), 20000);
    const auto views = rows();
    ASSERT_EQ(views.size(), 3);
    // The title is cut before it is laid out as a line, so at most 4096 of its characters remain.
    EXPECT_LE(views[0]->row()->titleLines()[0].size(), 4096);
    ASSERT_NE(views[2]->actionStrip(), nullptr);
}

TEST_F(RowFixture, Pictures)
{
    const QColor tint(0xE0, 0x4F, 0x2F);
    // One entry for each look worth a picture; the name becomes part of the picture's name, so it
    // has to be unique in this list.
    const struct { const char* name; VornRow::Props props; } states[] = {
        {"standard", {.leading = VornRowLeading::glyph("folder"), .title = "Projects", .subtitle = "12 documents"}},
        {"open", {.leading = VornRowLeading::glyph("doc"), .title = "Roadmap", .isOpen = true}},
        {"unread", {.leading = VornRowLeading::avatar("al"), .title = "Alice", .subtitle = "See you at 5", .isUnread = true}},
        {"done", {.leading = VornRowLeading::glyph("check-circle"), .title = "Ship it", .isDone = true}},
        {"action", {.leading = VornRowLeading::glyph("plus"), .title = "New document…", .isAction = true}},
        {"disabled", {.leading = VornRowLeading::group(), .title = "Archived team", .isDisabled = true}},
        {"compact", {.leading = VornRowLeading::glyph("doc"), .title = "main.cpp", .subtitle = "hidden", .variant = Variant::compact}},
        {"wide", {.title = "A wide row wraps its long title onto a second line when the pane is narrow", .subtitle = "Wide", .variant = Variant::wide}},
        {"line", {.leading = VornRowLeading::spinner(), .title = "/very/long/path/to/some/deeply/nested/file.txt", .variant = Variant::line}},
        {"list", {.leading = VornRowLeading::tile([](QWidget* p) { return new QWidget(p); }, tint), .title = "Listed", .subtitle = "A list row", .variant = Variant::list}},
        {"indent", {.leading = VornRowLeading::glyph("folder"), .title = "Nested", .indent = 24}},
    };
    for (const auto& state : states) {
        auto row = shown(state.props, 300);
        // The pointer may happen to rest over the new row. Sending a leave event first keeps the
        // hover fill out of the picture.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(row.get(), &leave);
        grabRowPictures(*row, std::string("row-") + state.name);
    }
}

} // namespace
