// The studio's look beyond its windows' own grounds: every menu (the menu bar's, a button's, a field's
// context menu) drawn in the appearance the studio is in, after each switch too, and the keyboard's
// focus mark on the buttons Tab and Backtab reach on every screen, which a click does not draw. Read off
// the pictures of the real windows, which are kept in the build's test output (studio-look/).

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "Platform/ViewKit/ColorScheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace OxbaneStudio;
namespace fs = std::filesystem;
using Platform::ViewKit::Scheme;

namespace {

const StudioPalette& paletteOf(Scheme scheme)
{
    return scheme == Scheme::dark ? StudioPalette::dark() : StudioPalette::light();
}

std::string appearanceName(Scheme scheme) { return scheme == Scheme::dark ? "dark" : "light"; }

std::string hexOf(const QColor& colour) { return colour.isValid() ? colour.name().toStdString() : "—"; }

void keepPicture(const QImage& picture, const std::string& name)
{
    picture.save(QString::fromStdString((StudioTest::pictures("studio-look") / (name + ".png")).string()));
}

// Opens a menu as a person does and looks at it while it is open, whether what opened it waits in it
// (a button's menu, a field's context menu) or not (the menu bar's); then closes it with Escape.
void whileOpen(const std::function<void()>& open, const std::function<void(QMenu&)>& look)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (seen || !menu || !menu->isVisible())
            return;
        seen = true;
        poll.stop();
        StudioTest::settle();
        look(*menu);
        QTest::keyClick(menu, Qt::Key_Escape);
    });
    poll.start(10);
    open();
    EXPECT_TRUE(StudioTest::until([&] { return seen; })) << "no menu opened";
    EXPECT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; })) << "the menu stayed open";
}

// The buttons that wear the studio's ring (Qt's styled ones show focus their own way).
QAbstractButton* ringedButton(QWidget* widget)
{
    auto* button = qobject_cast<QAbstractButton*>(widget);
    return button && !qobject_cast<QCheckBox*>(button) ? button : nullptr;
}

// How many pixels of the band just outside `button` (two points wide) are its palette's highlight, as
// its window draws them.
int ringPixels(QWidget* button)
{
    QWidget* window = button->window();
    const QRect at(button->mapTo(window, QPoint()), button->size());
    const QImage band = window->grab(at.adjusted(-2, -2, 2, 2)).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor ring = button->palette().color(QPalette::Highlight);
    const QRect inside = QRect(QPoint(), band.size()).adjusted(2, 2, -2, -2);
    int count = 0;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x) {
            const QColor c = band.pixelColor(x, y);
            if (!inside.contains(x, y) && std::abs(c.red() - ring.red()) <= 12 && std::abs(c.green() - ring.green()) <= 12
                && std::abs(c.blue() - ring.blue()) <= 12)
                ++count;
        }
    return count;
}

// Enough of the band for a ring all round: a full line of pixels along half its length.
int wholeRing(QWidget* button) { return button->width() + button->height(); }

struct StudioLook : ::testing::Test {
    StudioTest::FreshSettings fresh;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        // The studio starts dark, the stored appearance applied as its first window shows.
        Appearance::store(AppearanceSetting::dark);
        RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch("studio-look") / "Dusk.talvek", "Dusk");
        doc.save();
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, doc.url));
    }

    void TearDown() override
    {
        StudioTest::closeStudio(app);
        Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
        StudioTest::settle();
    }

    QMainWindow* main() const { return app->mainWindow(); }

    // A click on the menu bar's Edit.
    void openEditMenu()
    {
        QMenuBar* bar = main()->menuBar();
        for (QAction* title : bar->actions())
            if (title->text() == "&Edit")
                user::click(bar, bar->actionGeometry(title).center());
    }

    Scheme scheme() const { return Platform::ViewKit::ColorScheme::shared().effective(); }

    QWidget* onScreen(StudioSection section, const QString& name)
    {
        app->model().setSection(section);
        return StudioTest::shownChild(main(), name);
    }

    // Presses Tab (Backtab when not `forward`) until the keyboard is on a widget `wanted` takes, at most
    // `limit` times; that widget, or none.
    QWidget* tabUntil(const std::function<bool(QWidget*)>& wanted, bool forward = true, int limit = 400)
    {
        for (int press = 0; press < limit; ++press) {
            user::key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
            StudioTest::settle();
            if (QWidget* focus = QApplication::focusWidget(); focus && wanted(focus))
                return focus;
        }
        return nullptr;
    }
};

TEST_F(StudioLook, EveryMenuIsDrawnInTheAppearanceAndFollowsASwitch)
{
    struct Menu {
        std::string name;
        std::function<void()> open;
    };
    const std::vector<Menu> menus = {
        {"edit-menu", [this] { openEditMenu(); }},
        {"new-pedal-menu",
         [this] {
             if (QWidget* newPedal = onScreen(StudioSection::effects, "NewPedal"))
                 user::click(newPedal);
         }},
        {"field-context-menu",
         [this] {
             if (QWidget* name = onScreen(StudioSection::tracks, "SongName"))
                 QTest::mouseClick(user::windowOf(name), Qt::RightButton, {}, name->mapTo(main(), name->rect().center()));
         }},
    };
    const std::pair<const char*, std::optional<AppearanceSetting>> rounds[] = {
        {"started-dark", std::nullopt}, {"switched-light", AppearanceSetting::light}, {"switched-dark", AppearanceSetting::dark}};
    for (const auto& [round, setting] : rounds) {
        SCOPED_TRACE(round);
        if (setting)
            ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, *setting));
        ASSERT_EQ(scheme(), setting == AppearanceSetting::light ? Scheme::light : Scheme::dark);
        const StudioPalette& palette = paletteOf(scheme());
        for (const Menu& menu : menus) {
            SCOPED_TRACE(menu.name);
            whileOpen(menu.open, [&](QMenu& open) {
                const QImage picture = open.grab().toImage().convertToFormat(QImage::Format_RGB32);
                keepPicture(picture, menu.name + "-" + round);
                const QColor ground = StudioTest::groundOf(picture), ink = StudioTest::inkOf(picture);
                EXPECT_TRUE(StudioTest::near(ground, palette.surface)) << "ground " << hexOf(ground) << ", asked " << hexOf(palette.surface);
                EXPECT_TRUE(StudioTest::near(ink, palette.text)) << "text " << hexOf(ink) << ", asked " << hexOf(palette.text);
            });
        }
    }
}

TEST_F(StudioLook, TabAndBacktabRingAButtonOnEveryScreen)
{
    // Each screen: the part of its window the buttons are looked for in, once on show.
    struct Screen {
        std::string name;
        std::function<QWidget*()> show;
    };
    std::vector<Screen> screens;
    const std::pair<StudioSection, const char*> sections[] = {
        {StudioSection::songs, "songs"},         {StudioSection::tracks, "tracks"}, {StudioSection::mix, "mix"},
        {StudioSection::tuner, "tuner"},         {StudioSection::effects, "fx"},    {StudioSection::zorlo, "zorlo"},
        {StudioSection::interface, "interface"}, {StudioSection::exports, "exports"}};
    for (const auto& [section, name] : sections)
        screens.push_back({name, [this, section = section] {
                               app->model().setSection(section);
                               // A chat view gives its composer the keyboard again 0.2 s after it shows.
                               StudioTest::outlast(200);
                               return StudioTest::shownChild(main(), "SectionColumn");
                           }});
    screens.push_back({"settings", [this] {
                           app->openSettings();
                           return StudioTest::shownWindow("settings");
                       }});
    screens.push_back({"create-pedal", [this] {
                           app->openCreatePedal();
                           return StudioTest::shownWindow("create-pedal");
                       }});
    for (const std::optional<AppearanceSetting> setting : {std::optional<AppearanceSetting>(), std::optional(AppearanceSetting::light)}) {
        if (setting)
            ASSERT_NO_FATAL_FAILURE(StudioTest::pickAppearance(*app, *setting));
        const std::string appearance = appearanceName(scheme());
        for (const Screen& screen : screens) {
            SCOPED_TRACE(screen.name + " in " + appearance);
            QWidget* root = screen.show();
            ASSERT_NE(root, nullptr);
            // A button of the screen itself: not one of the song and transport bars above every screen.
            const auto onTheScreen = [root](QWidget* focus) {
                for (QWidget* above = focus; above && above != root; above = above->parentWidget())
                    if (above->objectName() == "SongBar" || above->objectName() == "TransportBar")
                        return false;
                return ringedButton(focus) && root->isAncestorOf(focus);
            };
            QWidget* button = tabUntil(onTheScreen);
            ASSERT_NE(button, nullptr) << "Tab reached no button of the screen";
            const std::string name = StudioTest::focusName();
            EXPECT_GE(ringPixels(button), wholeRing(button)) << name << " wears no ring after Tab";
            keepPicture(button->window()->grab().toImage(), "tab-" + screen.name + "-" + appearance);

            // The next stop takes the ring; Backtab brings it back.
            user::key(Qt::Key_Tab);
            StudioTest::settle();
            ASSERT_NE(QApplication::focusWidget(), button);
            EXPECT_LT(ringPixels(button), wholeRing(button) / 4) << name << " kept its ring after the focus left";
            user::key(Qt::Key_Backtab);
            StudioTest::settle();
            ASSERT_EQ(QApplication::focusWidget(), button) << "Backtab went to " << StudioTest::focusName();
            EXPECT_GE(ringPixels(button), wholeRing(button)) << name << " wears no ring after Backtab";

            // A window of its own is closed again, the main window then active.
            if (root->isWindow()) {
                user::key(Qt::Key_Escape);
                ASSERT_TRUE(StudioTest::until([root] { return !root->isVisible(); })) << "Escape left the window open";
                QApplication::setActiveWindow(main());
                ASSERT_TRUE(StudioTest::until([&] { return QGuiApplication::focusWindow() == main()->windowHandle(); }));
            }
        }
    }
}

TEST_F(StudioLook, AClickGivesTheKeyboardWithoutARingAndAMenuGivesTheRingBack)
{
    QWidget* back = onScreen(StudioSection::tracks, "BackToBar1");
    ASSERT_NE(back, nullptr);
    const int unfocused = ringPixels(back);

    // Tab rings the Key menu; a menu of the menu bar opened and left with Escape, and the menu bar
    // left with Escape too, give the ring back with the keyboard.
    QWidget* key = tabUntil([](QWidget* focus) { return focus->objectName() == "KeyMenu"; });
    ASSERT_NE(key, nullptr);
    ASSERT_GE(ringPixels(key), wholeRing(key));
    whileOpen([this] { openEditMenu(); }, [](QMenu&) {});
    StudioTest::settle();
    EXPECT_LT(ringPixels(key), wholeRing(key) / 4) << "the ring stayed while the menu bar had the keyboard";
    if (qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        user::key(Qt::Key_Escape);
    StudioTest::settle();
    ASSERT_EQ(QApplication::focusWidget(), key) << "the menu gave the keyboard to " << StudioTest::focusName();
    EXPECT_GE(ringPixels(key), wholeRing(key)) << "the ring did not come back after the menu";

    // A click takes the keyboard to the button it lands on: neither it nor the one Tab had reached
    // wears a ring.
    user::click(back);
    StudioTest::settle();
    ASSERT_EQ(QApplication::focusWidget(), back) << "the click gave the keyboard to " << StudioTest::focusName();
    EXPECT_LE(ringPixels(back), unfocused) << "a click drew the ring";
    EXPECT_LT(ringPixels(key), wholeRing(key) / 4) << "the Key menu kept its ring after the click";
    keepPicture(main()->grab().toImage(), "click-back-to-bar-1-dark");
}

} // namespace
