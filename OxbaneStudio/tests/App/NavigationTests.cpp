// The top bar and the side navigation: the song line the bar shows, where the brand sits, which
// squares are lit, dimmed or inert with and without a song, their grounds by state, the floating names,
// and the settings square. The window is grabbed with the bars in both appearances.

#include "StudioTestSupport.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Shell/SideNavbar.h"
#include "OxbaneStudio/Views/Shell/TopBar.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "../support/Mouse.h"

#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

using namespace OxbaneStudio;

namespace {

// Builds the window's content over a test model and an effects rack, changes the model, and reads
// back what the top bar and the side bar then show. A test that writes into the song document
// directly emits changed() afterwards, since a plain assignment notifies no one. Enter and leave
// events are sent straight to the widgets, so hovering needs no real cursor. Grounds read from
// live squares are compared with the dark palette, which is also the one a grab leaves set.
struct NavigationTest : ::testing::Test {
    StudioTest::Studio studio;
    // Refers into the studio, so it has to stay declared after it: members are initialised in the
    // order they are declared.
    AppModel& model = *studio.model;
    EffectsRack rack{StudioTest::scratch("nav-rack") / "effects.json"};
    // Declared last so that it is destroyed first, while the model and the rack it was built on
    // still exist.
    std::unique_ptr<ContentView> view;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(model, rack);
        view->resize(1180, 760);
    }
    void openSong(const std::string& name = "Night Drive")
    {
        model.doc = StudioTest::makeSong(StudioTest::scratch("nav") / "Nav.talvek", name);
        emit model.changed();
    }
    // By name: the bars carry no meta-object of their own.
    SideNavbar* bar() const { return dynamic_cast<SideNavbar*>(view->findChild<QWidget*>("SideNavbar")); }
    // Null when the view has no child of that name or it is of another type, hence the assertion
    // in the song line test.
    TopBar* top() const { return dynamic_cast<TopBar*>(view->findChild<QWidget*>("TopBar")); }
    // Saves one picture for each appearance, such as tempo-111-light.png and tempo-111-dark.png.
    // Dark comes last, so the view is dark afterwards and later checks against the dark palette
    // still hold. A failed save ends the grab but not the calling test.
    void grab(const std::string& state)
    {
        for (const auto& [name, palette] :
             {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
            setStudioPalette(view.get(), *palette);
            // Objects given to deleteLater() would otherwise wait for an event loop that is not
            // running here, and could still stand in the picture.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const auto file = StudioTest::pictures("navigation") / (state + "-" + name + ".png");
            ASSERT_TRUE(view->grab().save(QString::fromStdString(file.string())));
        }
    }
    // The same point is given in the widget's, the view's and the screen's coordinates, as an
    // enter event requires. It is delivered before the call returns, so the result can be checked
    // on the next line.
    void hover(QWidget* widget)
    {
        QEnterEvent enter(QPointF(5, 5), widget->mapTo(view.get(), QPointF(5, 5)), widget->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(widget, &enter);
    }
    void leave(QWidget* widget)
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
};

TEST_F(NavigationTest, SongLineShowsNameTempoAndKey)
{
    EXPECT_FALSE(TopBar::songLine(model)) << "only the brand without a song";
    openSong();
    struct Case {
        std::string name;
        double bpm;
        std::string key;
        TopBar::SongLine line;
    };
    // The tempo keeps at most two decimals and drops those it does not need: 120 stays "120", 92.5
    // stays "92.5" and 133.333 becomes "133.33". An empty name reads "Untitled", an empty key
    // stays empty, and markup in a name is kept as plain characters.
    const Case cases[] = {
        {"Night Drive", 120, "", {"Night Drive", "120 BPM", ""}},
        {"", 92.5, "A minor", {"Untitled", "92.5 BPM", "A minor"}},
        {"Slow", 133.333, "E", {"Slow", "133.33 BPM", "E"}},
        {"<b>x</b>", 92.25, "", {"<b>x</b>", "92.25 BPM", ""}},
    };
    for (const Case& c : cases) {
        model.doc->song.name = c.name;
        model.doc->song.bpm = c.bpm;
        model.doc->song.key = c.key;
        emit model.changed();
        ASSERT_TRUE(top());
        EXPECT_EQ(top()->shownLine(), c.line) << c.name;
    }
}

// The tempo is written in digits of one width, so the centred line keeps its place as the tempo changes;
// the name beside it keeps the plain system font.
TEST_F(NavigationTest, TheTempoIsWrittenInDigitsOfOneWidth)
{
    openSong("Night Drive");
    model.doc->song.bpm = 111;
    emit model.changed();
    view->show();
    const auto tempo = Platform::ViewKit::Testing::paintedFont(*top(), QStringLiteral("111 BPM"));
    ASSERT_TRUE(tempo);
    EXPECT_EQ(tempo->weight(), QFont::Medium);
    EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*tempo, QString::fromLatin1(Fonts::systemFamily)));
    const auto name = Platform::ViewKit::Testing::paintedFont(*top(), QStringLiteral("Night Drive"));
    ASSERT_TRUE(name);
    // QFontInfo tells the family actually used to draw, where QFont::family() would just repeat
    // the one asked for.
    EXPECT_EQ(QFontInfo(*name).family(), QString::fromLatin1(Fonts::systemFamily));
    grab("tempo-111");
    view->hide();
}

TEST_F(NavigationTest, BrandStandsAfterTheWindowsRoomAndReadsAsOne)
{
    view->show();
    EXPECT_EQ(top()->height(), 44);
    EXPECT_EQ(top()->brandRow()->x(), 78);
    EXPECT_EQ(top()->brandRow()->accessibleName(), QStringLiteral("Oxbane Studio"));
    // The middle of the 44 high bar. The conversion to QRectF matters: for a row at y 12 and 20
    // high, QRect::center() rounds to 21, while QRectF gives the exact 22.
    EXPECT_DOUBLE_EQ(QRectF(top()->brandRow()->geometry()).center().y(), 22);
    view->hide();
}

TEST_F(NavigationTest, SquareGroundsByState)
{
    const StudioPalette& p = StudioPalette::dark();
    struct Case {
        bool selected, enabled, pressed, hovered;
        QColor ground;
    };
    // The rows fix an order of precedence: selected wins over pressed and hovered, pressed wins
    // over hovered and shows even on a disabled square, and hover shows on an enabled square
    // alone.
    const Case cases[] = {
        {true, true, true, true, p.accentSoft},  {true, true, false, false, p.accentSoft},
        {false, true, true, true, p.border},     {false, false, true, false, p.border},
        {false, true, false, true, p.hover},     {false, false, false, true, StudioPalette::clear()},
        {false, true, false, false, StudioPalette::clear()},
    };
    for (const Case& c : cases)
        EXPECT_EQ((NavSquareStyle{c.selected, {}}.ground(p, c.enabled, c.pressed, c.hovered)), c.ground)
            << c.selected << c.enabled << c.pressed << c.hovered;
    EXPECT_EQ(NavSquareStyle::opacity(false), 0.35);
}

TEST_F(NavigationTest, WithoutASongTheSongScreensAreDimmedAndInert)
{
    // Tracks is chosen although no song is open, so the chosen section and the shown one differ:
    // the loop below expects Songs to be lit.
    model.setSection(StudioSection::tracks);
    view->show();
    for (const StudioSection section : allStudioSections) {
        NavSquare* square = bar()->square(section);
        SCOPED_TRACE(SideNavbar::name(section).toStdString());
        // The expected state comes from needsSong(), so a section added to allStudioSections is
        // checked here without a new row.
        EXPECT_EQ(square->active(), !needsSong(section));
        const QString label = SideNavbar::name(section) + (needsSong(section) ? " — open a song first" : "");
        EXPECT_EQ(square->style().label, label);
        EXPECT_EQ(square->style().selected, section == StudioSection::songs) << "the shown section is lit";
        EXPECT_EQ(square->accessibleName(), SideNavbar::name(section));
    }
    NavSquare* mix = bar()->square(StudioSection::mix);
    QTest::mouseClick(mix, Qt::LeftButton);
    EXPECT_EQ(model.section, StudioSection::tracks) << "an inert square ignores clicks";

    // Hovering an inert square shows its name but no hover ground.
    hover(mix);
    ASSERT_TRUE(mix->hoverLabel());
    EXPECT_EQ(mix->currentGround(), StudioPalette::clear());
    // The label starts 50 to the right of the square's left edge, measured in the view: a square
    // at x 8 would have its label at 58.
    EXPECT_EQ(mix->hoverLabel()->x(), mix->mapTo(view.get(), QPoint(50, 0)).x());
    grab("no-song-hover-mix");
    leave(mix);
    EXPECT_FALSE(mix->hoverLabel());

    // The tuner needs no song, so its square takes the click that the mix square ignored.
    QTest::mouseClick(bar()->square(StudioSection::tuner), Qt::LeftButton);
    EXPECT_EQ(model.section, StudioSection::tuner);
    view->hide();
}

TEST_F(NavigationTest, TheShownSectionIsSelectedForScreenReaders)
{
    // The view is not shown in this test; style, accessible state and ground are read from the
    // squares without it.
    openSong();
    model.setSection(StudioSection::mix);
    NavSquare* mix = bar()->square(StudioSection::mix);
    EXPECT_TRUE(mix->style().selected);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(mix)->state().selected);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(bar()->square(StudioSection::songs))->state().selected);
    EXPECT_EQ(mix->currentGround(), StudioPalette::dark().accentSoft);
    QTest::mouseClick(mix, Qt::LeftButton);
    EXPECT_EQ(model.section, StudioSection::mix) << "again: nothing changes";

    // Closing the song moves the highlight to Songs without changing the chosen section.
    model.doc.reset();
    emit model.changed();
    // The lit square follows the shown section, which falls back to Songs without a song, while
    // model.section keeps the user's choice.
    EXPECT_TRUE(bar()->square(StudioSection::songs)->style().selected);
    EXPECT_EQ(model.section, StudioSection::mix);
}

TEST_F(NavigationTest, SettingsSquareOpensSettingsAndIsNeverLit)
{
    int opened = 0;
    QObject::connect(view.get(), &ContentView::settingsRequested, [&] { ++opened; });
    view->show();
    NavSquare* settings = bar()->settingsSquare();
    EXPECT_FALSE(settings->style().selected);
    EXPECT_EQ(settings->style().label, QStringLiteral("Settings"));
    // Press and release are sent apart so that the pressed ground can be read between them; a
    // whole click would already be over.
    mouse::press(settings, QPointF(20, 20));
    EXPECT_EQ(settings->currentGround(), StudioPalette::dark().border) << "pressed";
    mouse::release(settings, QPointF(20, 20));
    EXPECT_EQ(opened, 1);
    EXPECT_GT(settings->y(), bar()->square(StudioSection::exports)->y() + 100) << "pushed to the bottom";
    view->hide();
}

TEST_F(NavigationTest, WindowWithBarsIsGrabbed)
{
    openSong("<b>x</b>");
    model.doc->song.key = "A minor";
    model.setSection(StudioSection::tracks);
    // Announces the key, which was written straight into the document after openSong() had sent
    // its own signal.
    emit model.changed();
    view->show();
    // The test itself checks just that both pictures are saved; how the bars look in them is left
    // to whoever opens them.
    grab("song-tracks");
    view->hide();
}

} // namespace
