// The pedal shelves: pedals per shelf by width, groups cut into shelves with the title on the first
// plank, badges, dimming and the hover "Details", the fixtures rendered once per scheme, the kind
// chips and the layout switch, and pictures of a wall of shelves.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/PedalScreens/KindFilter.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalShelves.h"
#include "OxbaneStudio/Views/PedalScreens/PedalsLayout.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>

#include <QGraphicsOpacityEffect>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace OxbaneStudio;
using RuruvavOzed::PedalKind;

namespace {

namespace Fade {
// An ease that is symmetric in and out passes through one half at its middle time, so a step of
// this length should land on half opacity, and two steps complete the fade.
constexpr double half = 0.1; // of the button's 0.2 s fade
}

// The id is the name in lower case, and the tests find widgets by it: "Tone Bender" becomes
// "ShelfItem-tone bender". Two names that differ only in case would share an id.
ShelfItem item(const QString& name, std::optional<QString> badge = std::nullopt, bool dim = false) {
    return {name.toLower(), name, PedalFaces::look(name, PedalKind::fuzz, "black"), "Fuzz", std::move(badge), dim};
}

// Names count from 1, so ids run "pedal 1", "pedal 2" and on. Two calls used in one view repeat
// the low ids, and a lookup by id then has more than one match.
std::vector<ShelfItem> items(int n) {
    std::vector<ShelfItem> made;
    for (int i = 0; i < n; ++i) made.push_back(item(QStringLiteral("Pedal %1").arg(i + 1)));
    return made;
}

// isVisibleTo leaves out widgets hidden inside the given one, yet doesn't depend on that one being
// on screen. The order of findChildren is kept, and the shelf test relies on it to read the
// shelves from the first down.
QList<QWidget*> named(const QWidget& in, const QString& name) {
    QList<QWidget*> found;
    for (QWidget* w : in.findChildren<QWidget*>())
        if (w->objectName() == name && w->isVisibleTo(&in)) found << w;
    return found;
}

} // namespace

TEST(Shelves, PedalsPerShelfFollowTheWidthAndAPageWidthWins) {
    // The pairs sit on both sides of each step: a second pedal fits from 486 and a third from 736,
    // 250 further on, so 986 gives four. Width 0 still gives one, so a shelf is never cut to zero
    // pedals.
    for (const auto& [width, per] : std::vector<std::pair<double, int>>{{0, 1}, {485, 1}, {486, 2}, {735, 2}, {736, 3}, {986, 4}})
        EXPECT_EQ(ShelfMetrics::perShelf(width), per) << width;

    PedalShelvesView view({{QString("fuzz"), items(7)}}, false, {}, {});
    StudioTest::shown(view, {1000, 900});
    EXPECT_EQ(view.perShelf(), 4);
    // The count is read straight after the call, with no resize or event loop between, so the page
    // width has to take effect at once.
    view.setPageWidth(736);
    EXPECT_EQ(view.perShelf(), 3) << "a page width wins over a wider view";
}

TEST(Shelves, GroupsAreCutIntoShelvesWithTheTitleOnTheFirstPlank) {
    // Each group tests one rule: an empty one gives neither shelf nor title, seven pedals at three
    // a shelf give 3, 3 and 1, and a group without a title adds no plank title. The lone seventh
    // pedal and the two untitled ones would fit on one shelf, but groups don't share shelves.
    PedalShelvesView view({{QString("nothing"), {}}, {QString("fuzz"), items(7)}, {std::nullopt, items(2)}}, false, {}, {});
    view.setPageWidth(736);
    StudioTest::shown(view, {800, 1400});
    const QList<QWidget*> shelves = named(view, "Shelf");
    // This has to stop the test on a mismatch, because the loop below indexes counts by shelf and
    // a fifth shelf would read past its end.
    ASSERT_EQ(shelves.size(), 4) << "3, 3 and 1 of the fuzz group, then the untitled one";
    const std::vector<int> counts{3, 3, 1, 2};
    for (qsizetype i = 0; i < shelves.size(); ++i) {
        int pedals = 0;
        for (QWidget* w : shelves[i]->findChildren<QWidget*>())
            if (w->objectName().startsWith("ShelfItem-")) ++pedals;
        EXPECT_EQ(pedals, counts[size_t(i)]) << "shelf " << i;
    }
    const QList<QWidget*> titles = named(view, "PlankTitle");
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.front()->accessibleName(), "FUZZ");
    // The title hangs two levels below its shelf, so a change to the nesting of the plank breaks
    // this check even if the picture looks the same.
    EXPECT_EQ(titles.front()->parentWidget()->parentWidget(), shelves.front());
    // Cutting loses no pedal and the empty group adds none: 0 + 7 + 2.
    EXPECT_EQ(view.items().size(), 9);
}

TEST(Shelves, APedalShowsItsBadgeDimsItsPictureAndOffersDetailsOnHover) {
    std::vector<ShelfItem> asked;
    // Muff carries both a badge and the dimming, while Tone Bender has neither and serves as the
    // comparison for each check below.
    PedalShelvesView view({{QString("fuzz"), {item("Muff", QString("Coming"), true), item("Tone Bender")}}}, false,
                          [](const ShelfItem&) { return new StudioButton("Add", StudioButtonStyle::Weight::bordered); },
                          [&](const ShelfItem& i) { asked.push_back(i); });
    StudioTest::shown(view, {800, 500});
    QWidget* muff = view.findChild<QWidget*>("ShelfItem-muff");
    QWidget* bender = view.findChild<QWidget*>("ShelfItem-tone bender");
    ASSERT_TRUE(muff && bender);
    EXPECT_EQ(muff->accessibleName(), "Muff, Fuzz");
    EXPECT_EQ(muff->toolTip(), "Pedal Details");
    EXPECT_NE(muff->findChild<QWidget*>("Badge"), nullptr);
    EXPECT_EQ(bender->findChild<QWidget*>("Badge"), nullptr);
    // The dimming is an opacity effect set on the picture alone. Set on the whole pedal, it would
    // fade the badge too.
    const auto* faded = qobject_cast<QGraphicsOpacityEffect*>(muff->findChild<QWidget*>("ShelfPicture")->graphicsEffect());
    ASSERT_NE(faded, nullptr);
    EXPECT_DOUBLE_EQ(faded->opacity(), 0.45);
    // An undimmed picture has no effect at all, rather than one at full opacity.
    EXPECT_EQ(bender->findChild<QWidget*>("ShelfPicture")->graphicsEffect(), nullptr);
    EXPECT_EQ(view.findChild<QWidget*>("NameTag-muff")->graphicsEffect(), nullptr) << "the tag stays at full strength";

    // The click goes to the pedal itself, near its lower edge, which shows that the pedal opens
    // its details without the button being pressed.
    QTest::mouseClick(muff, Qt::LeftButton, {}, QPoint(muff->width() / 2, muff->height() - 10));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].id, "muff");
}

// A pedal on the shelf opens its Pedal Details without the pointer as well: Tab reaches it, and Return,
// Enter or Space opens the page, as a reader's or voice control's press does; a reader hears it as a
// button whose description says what it opens.
TEST(Shelves, APedalsDetailsOpenFromTheKeyboardAndByItsAccessiblePress) {
    Platform::ViewKit::FocusMark::install();
    std::vector<QString> asked;
    PedalShelvesView view({{QString("fuzz"), {item("Muff"), item("Tone Bender")}}}, false,
                          [](const ShelfItem&) { return new StudioButton("Add", StudioButtonStyle::Weight::bordered); },
                          [&](const ShelfItem& i) { asked.push_back(i.id); });
    StudioTest::shown(view, {800, 500});
    // Qt reports a focus widget only while one of the application's windows is active, so the Tab
    // loop below would never find the pedal without this.
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* bender = view.findChild<QWidget*>("ShelfItem-tone bender");
    ASSERT_TRUE(bender);
    // Qt owns the interface and keeps it for the widget's life, so it is used through all four
    // rounds and must not be deleted here.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bender);
    ASSERT_TRUE(face && face->actionInterface());
    EXPECT_EQ(face->role(), QAccessible::Button);
    EXPECT_EQ(face->text(QAccessible::Name), "Tone Bender, Fuzz");
    EXPECT_EQ(face->text(QAccessible::Description), "Pedal Details");
    EXPECT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    struct Way {
        const char* what;
        std::function<void()> press;
    };
    // The three key presses go to whatever holds the focus, so they depend on the Tab loop having
    // reached the pedal. The accessible press acts on the pedal directly.
    const Way ways[] = {
        {"Return", [] { user::key(Qt::Key_Return); }},
        {"Enter", [] { user::key(Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Space", [] { user::key(Qt::Key_Space); }},
        {"the accessible press", [&] { face->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // Cleared each round so that the comparison at the end proves this way opened the page
        // exactly once.
        asked.clear();
        // The limit of 20 makes a pedal that Tab can't reach fail the next check instead of
        // looping for ever. When the focus is still on the pedal from the round before, no Tab is
        // sent.
        for (int i = 0; i < 20 && QApplication::focusWidget() != bender; ++i) user::key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), bender) << StudioTest::focusName();
        EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), bender) << "the keyboard's ring is on it";
        if (std::string(way.what) == "Return") StudioTest::grabBothAppearances(view, "shelves", "pedal-reached-by-tab");
        way.press();
        EXPECT_EQ(asked, std::vector<QString>{"tone bender"});
    }
}

// The pointer over a pedal fades its "Details" in, 0.2 s on the animation clock, eased in and out;
// leaving fades it out again and then takes it away. Each grab is what the window would draw at
// that moment: the button's pixels blend into what lies under it by the fade's opacity.
TEST(Shelves, DetailsFadesInOnHoverAndOutWhenThePointerLeaves) {
    // Time moves only by advance(), so each picture is taken at an exact point of the fade,
    // however slow the machine is.
    const auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    Platform::ViewKit::AnimationClock::install(clock);
    // The destructor also runs when an ASSERT leaves the test early; otherwise later tests would
    // inherit a clock that stands still. Being declared before the view, it is destroyed after it,
    // so the view never outlives the manual clock's installation.
    struct Restore {
        ~Restore() { Platform::ViewKit::AnimationClock::install(nullptr); }
    } restore;
    std::vector<ShelfItem> asked;
    PedalShelvesView view({{QString("fuzz"), {item("Muff"), item("Tone Bender")}}}, false, {},
                          [&](const ShelfItem& i) { asked.push_back(i); });
    StudioTest::shown(view, {800, 500});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QWidget* muff = view.findChild<QWidget*>("ShelfItem-muff");
    auto* details = muff->findChild<StudioButton*>("DetailsButton");
    ASSERT_TRUE(details);
    EXPECT_FALSE(details->isVisible());
    // The geometry is relative to the button's parent but crops a picture of the pedal, so it
    // holds only while the button is a direct child of the pedal.
    const QRect place = details->geometry();
    // A common pixel format lets the pictures be compared whole with ==.
    const auto drawn = [&] { return muff->grab().toImage().copy(place).convertToFormat(QImage::Format_RGB32); };
    const QImage under = drawn();

    // The move goes through the window at a mapped position, so Qt itself works out which widget
    // is entered and which is left. That is how moving onto the neighbour makes the first pedal
    // lose the pointer.
    const auto hover = [&](QWidget* over, QPoint at) { QTest::mouseMove(view.windowHandle(), over->mapTo(&view, at)); };
    hover(muff, QPoint(muff->width() / 2, muff->height() / 2));
    ASSERT_TRUE(details->isVisible()) << "the pointer over the pedal brings the button";
    const QImage start = drawn();
    clock->advance(Fade::half);
    const QImage half = drawn();
    clock->advance(Fade::half);
    const QImage whole = drawn();
    EXPECT_TRUE(start == under) << "the fade starts from nothing";

    // The pixel where the button differs most from what it stands on.
    QPoint most;
    // The sum of the three channel differences, so at most 765. Only a larger value replaces it,
    // so the first of equal pixels is kept.
    int spread = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) {
            const QColor a = whole.pixelColor(x, y), b = under.pixelColor(x, y);
            const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
            if (d > spread) spread = d, most = QPoint(x, y);
        }
    // A sum above 60 means some channel differs by more than 20. At that pixel neither the bare
    // pedal nor the whole button can then pass for half strength, as each would miss the limit of
    // 4 in the check below.
    ASSERT_GT(spread, 60) << "the button shows over the pedal once faded in";
    // Tests c against the middle of a and b without halving, so no rounding enters. With 200 and
    // 100, c may be 148 to 152: 2 * 148 - 300 is -4, just within the limit.
    const auto between = [&](const QImage& picture) {
        const QColor a = whole.pixelColor(most), b = under.pixelColor(most), c = picture.pixelColor(most);
        return std::max({std::abs(2 * c.red() - a.red() - b.red()), std::abs(2 * c.green() - a.green() - b.green()),
                         std::abs(2 * c.blue() - a.blue() - b.blue())}) <= 4;
    };
    EXPECT_TRUE(between(half)) << "half way through the fade the button is drawn at half strength";
    // One entry also shows that a click on the button isn't counted a second time by the pedal
    // beneath it, which opens on a click of its own.
    user::click(details);
    ASSERT_EQ(asked.size(), 1u) << "the shown button opens the page";

    // Away from the pedal, onto its neighbour: the button fades out from whole.
    QWidget* bender = view.findChild<QWidget*>("ShelfItem-tone bender");
    hover(bender, QPoint(bender->width() / 2, bender->height() / 2));
    EXPECT_TRUE(drawn() == whole) << "the fade out starts from whole";
    EXPECT_TRUE(details->isVisible());
    clock->advance(Fade::half);
    EXPECT_TRUE(between(drawn())) << "half way out the button is at half strength";
    clock->advance(Fade::half);
    EXPECT_TRUE(drawn() == under) << "faded out, nothing of the button is drawn";
    // The picture is already bare when the fade ends, but hiding the button may wait for the event
    // loop, so events are run before visibility is checked.
    StudioTest::settle();
    EXPECT_FALSE(details->isVisible()) << "a faded-out button is taken away";

    hover(muff, QPoint(muff->width() / 2, muff->height() / 2));
    clock->advance(2 * Fade::half);
    StudioTest::grabBothAppearances(view, "pedal-shelves", "hover-details");
}

TEST(Shelves, FixturesAreRenderedOncePerSchemeAndALongNameStaysOnOneLine) {
    std::vector<ShelfItem> many = items(5);
    // Only the name is replaced. The id stays "pedal 2", by which the pedal is found further down.
    many[1].name = "A pedal with a name far too long for any tag to hold";
    many[2].badge = "New";
    many[3].dim = true;
    PedalShelvesView view({{QString("fuzz"), many}, {QString("drive"), items(2)}}, true,
                          [](const ShelfItem&) { return new StudioButton("Add", StudioButtonStyle::Weight::bordered); }, {});
    StudioTest::shown(view, {1300, 1100});
    // The counter is shared by the whole process and earlier tests may have raised it, so only
    // differences from here are compared.
    const int before = ShelfFixtures::rendered();
    setStudioPalette(&view, StudioPalette::light());
    StudioTest::settle();
    setStudioPalette(&view, StudioPalette::dark());
    StudioTest::settle();
    const int both = ShelfFixtures::rendered();
    EXPECT_LE(both - before, 2) << "at most the other scheme's plank and tag";
    // A second pass through both schemes must find everything already rendered, so the count has
    // to stay exactly the same.
    setStudioPalette(&view, StudioPalette::light());
    StudioTest::settle();
    setStudioPalette(&view, StudioPalette::dark());
    StudioTest::settle();
    EXPECT_EQ(ShelfFixtures::rendered(), both);
    // The tags are searched from the pedal's parent, where those of the neighbours are found too.
    // Index 1 picks the second pedal's.
    const QWidget* name = view.findChild<QWidget*>("ShelfItem-" + many[1].id)->parentWidget()->findChildren<QWidget*>("TagName").at(1);
    // A name that wrapped would take at least two font heights.
    EXPECT_EQ(name->height(), QFontMetrics(name->font()).height());
    StudioTest::grabBothAppearances(view, "pedal-shelves", "carpet-wall");
}

TEST(Shelves, KindChipsLightOnlyWhileSomeKindIsHidden) {
    struct Case {
        std::set<PedalKind> off;
        bool all;
        std::vector<bool> lit;  // fuzz, delay, other
    };
    const std::vector<PedalKind> kinds{PedalKind::fuzz, PedalKind::delay, PedalKind::other};
    // With nothing hidden only the "all" chip is lit. Once a kind is hidden, the chips of the
    // kinds still shown light up. The last case hides a kind that has no chip here, and that is
    // enough to light all three.
    const Case cases[] = {
        {{}, true, {false, false, false}},
        {{PedalKind::fuzz}, false, {false, true, true}},
        {{PedalKind::fuzz, PedalKind::delay, PedalKind::other}, false, {false, false, false}},
        {{PedalKind::pitch}, false, {true, true, true}},
    };
    KindFilterChips chips;
    StudioTest::shown(chips, {600, 80});
    for (const Case& c : cases) {
        chips.show(KindFilter{c.off}, kinds);
        EXPECT_EQ(chips.allChip()->isOn(), c.all);
        for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(chips.chip(kinds[i])->isOn(), c.lit[i]) << kinds[i].rawValue();
    }
    chips.show(KindFilter{{PedalKind::other}}, kinds);
    EXPECT_EQ(chips.chip(PedalKind::fuzz)->toolTip(), "Hide fuzz pedals");
    EXPECT_EQ(chips.chip(PedalKind::other)->toolTip(), "Show other makers' pedals");
    EXPECT_EQ(chips.chip(PedalKind::other)->accessibleName(), "Other makers', hidden");
    EXPECT_EQ(chips.chip(PedalKind::fuzz)->accessibleName(), "Fuzz, shown");
    EXPECT_EQ(chips.allChip()->toolTip(), "Show every kind");

    std::vector<KindFilter> edits;
    // The chips report an edit but go on showing the filter they were given. Each click therefore
    // starts from "other" hidden: fuzz gives fuzz and other, and other gives the empty set. Had
    // the first edit stuck, the second would have left fuzz.
    QObject::connect(&chips, &KindFilterChips::edited, [&](const KindFilter& f) { edits.push_back(f); });
    chips.chip(PedalKind::fuzz)->click();
    chips.chip(PedalKind::other)->click();
    chips.allChip()->click();
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].off, (std::set<PedalKind>{PedalKind::fuzz, PedalKind::other}));
    EXPECT_TRUE(edits[1].off.empty());
    EXPECT_TRUE(edits[2].off.empty());
    // The stored text has a fixed order that doesn't follow the order given here, so equal filters
    // are stored as equal text.
    EXPECT_EQ((KindFilter{{PedalKind::fuzz, PedalKind::delay}}.stored()), "delay,fuzz");
    EXPECT_TRUE(KindFilter::fromStored(" fuzz").off.empty()) << "a piece with a blank names no kind";

    PedalsLayoutSwitch layouts;
    layouts.setLayoutShown(PedalsLayout::list);
    EXPECT_FALSE(layouts.shelvesChip()->isOn());
    EXPECT_TRUE(layouts.rowsChip()->isOn());
    EXPECT_EQ(layouts.rowsChip()->text(), "List");
    EXPECT_EQ(layouts.shelvesChip()->toolTip(), "The pedals standing on shelves");
    EXPECT_EQ(layouts.rowsChip()->toolTip(), "The pedals as rows");
}
