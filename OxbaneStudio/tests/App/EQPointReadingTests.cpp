// The EQ graph's sliders as a screen reader meets them, the keyboard alone driving: Tab walks each
// band's frequency, its gain and, for a bell, the detail row's width of that bell; the arrows move the
// slider the keyboard is on, which then reads its value in words, and each change is told to a
// listening reader as it happens.

#include "EQBench.h"
#include "StudioTestSupport.h"

#include "../support/ReaderEvents.h"
#include "../support/UserInput.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/EQ/EQEditor.h"
#include "OxbaneStudio/Views/EQ/EQGraph.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

using namespace OxbaneStudio;
using RuruvavOzed::EQBand;
using RuruvavOzed::EQShape;

namespace {

// An editor on screen over a shape of its own, the keyboard on its bypass chip as Tab would leave it,
// and a reader listening.
struct PointBench : StudioTest::EQBench {
    std::unique_ptr<reader::Events> heard;
    explicit PointBench(std::function<void(EQShape&)> shaped = {}) {
        if (shaped) shaped(shape);
        Platform::ViewKit::FocusMark::install();
        editor.refresh();
        editor.show();
        QApplication::setActiveWindow(&editor);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&editor));
        StudioTest::settle();
        editor.bypassChip()->setFocus(Qt::TabFocusReason);
        heard = std::make_unique<reader::Events>();
    }
};

QAccessibleInterface* focusNode() { return QAccessible::queryAccessibleInterface(QApplication::focusWidget()); }

QString readOfFocus(QAccessible::Text text) {
    QAccessibleInterface* node = focusNode();
    return node ? node->text(text) : QStringLiteral("(nothing has the keyboard)");
}

// The stop the keyboard is on, by what a reader calls it whatever its value ("Bell 2 gain").
QString focusStopName() { return StudioTest::nameWithoutValue(QApplication::focusWidget()); }

// A slider's name as a reader says it: what it is, then its value in words.
QString sliderName(const QString& stop, const QString& words) { return stop + QStringLiteral(", ") + words; }

// Tab from where the keyboard is until it lands on the stop named `name`.
bool tabTo(const QString& name) {
    for (int i = 0; i < 30; ++i) {
        user::key(Qt::Key_Tab);
        if (focusStopName() == name) return true;
    }
    return false;
}

// The controls told of since the listener last forgot, as events of `type`.
std::set<QObject*> toldOf(const reader::Events& heard, QAccessible::Event type) {
    std::set<QObject*> told;
    for (const reader::Event& e : heard.all())
        if (e.type == type) told.insert(e.object.data());
    return told;
}
// The sliders a change was told for: as a new name, the value in words, since the bridge would carry
// the standard value event as a bare number, which a reader says before the words.
std::set<QObject*> toldValues(const reader::Events& heard) {
    std::set<QObject*> sliders;
    for (QObject* told : toldOf(heard, QAccessible::NameChanged)) {
        QAccessibleInterface* node = told ? QAccessible::queryAccessibleInterface(told) : nullptr;
        if (node && node->role() == QAccessible::Slider) sliders.insert(told);
    }
    return sliders;
}

} // namespace

// Tab from the header walks, band by band, the frequency, the gain of a shelf or bell and a bell's
// width, then the detail row; Shift+Tab walks the same stops back. Each slider reads as a slider named
// as the editor's graph names it, its value in words after its name, and the band it belongs to is the
// one shown below the graph.
TEST(EQPointReading, TabWalksEachBandsFrequencyGainAndWidth) {
    PointBench b;
    struct Stop {
        const char* name;
        int band;      // the band selected while the keyboard is on it; -1 for none of the graph's
        bool width;    // the detail row's width slider
    };
    const Stop walk[] = {
        {"EQ shapes", -1, false},
        {"Low cut frequency", 0, false},
        {"Low shelf frequency", 1, false},
        {"Low shelf gain", 1, false},
        {"Bell 1 frequency", 2, false},
        {"Bell 1 gain", 2, false},
        {"Width, Bell 1", 2, true},
        {"Bell 2 frequency", 3, false},
        {"Bell 2 gain", 3, false},
        {"Width, Bell 2", 3, true},
        {"Bell 3 frequency", 4, false},
        {"Bell 3 gain", 4, false},
        {"Width, Bell 3", 4, true},
        {"Bell 4 frequency", 5, false},
        {"Bell 4 gain", 5, false},
        {"Width, Bell 4", 5, true},
        {"High shelf frequency", 6, false},
        {"High shelf gain", 6, false},
        {"High cut frequency", 7, false},
        {"High cut in", -1, false},
    };
    const auto expectStop = [&](const Stop& stop) {
        SCOPED_TRACE(stop.name);
        ASSERT_EQ(focusStopName(), QString::fromUtf8(stop.name));
        EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), QApplication::focusWidget()) << "the ring shows where";
        if (stop.band < 0) return;
        EXPECT_EQ(b.editor.selected(), stop.band);
        EXPECT_EQ(focusNode()->role(), QAccessible::Slider);
        const QString words = stop.width ? QStringLiteral("1.0 oct") : QString::fromStdString(b.shape.spoken(size_t(stop.band)));
        EXPECT_EQ(readOfFocus(QAccessible::Value), words);
        EXPECT_EQ(readOfFocus(QAccessible::Name), sliderName(QString::fromUtf8(stop.name), words));
        EXPECT_EQ(QApplication::focusWidget() == b.editor.widthSlider(), stop.width);
    };
    for (const Stop& stop : walk) {
        user::key(Qt::Key_Tab);
        ASSERT_NO_FATAL_FAILURE(expectStop(stop));
    }
    user::key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), b.editor.bypassChip()) << "round to the header";
    user::key(Qt::Key_Tab, Qt::ShiftModifier);
    for (auto stop = std::rbegin(walk); stop != std::rend(walk); ++stop) {
        ASSERT_NO_FATAL_FAILURE(expectStop(*stop));
        user::key(Qt::Key_Tab, Qt::ShiftModifier);
    }
    EXPECT_EQ(QApplication::focusWidget(), b.editor.bypassChip());
    EXPECT_EQ(b.writes, 0) << "walking moves nothing";

    const auto renamed = [&] {
        int count = 0;
        for (const reader::Event& e : b.heard->of(b.editor.widthSlider(), QAccessible::NameChanged)) count += e.name.startsWith("Width, Bell");
        return count;
    };
    EXPECT_GE(renamed(), 4) << "the width slider's new bell is told as its new name";
    // The cut's chip, hidden on every other band, is told nothing of them.
    for (const reader::Event& e : b.heard->all())
        if (e.object == b.editor.cutChip() && e.type != QAccessible::Focus)
            EXPECT_TRUE(e.name == "Low cut in" || e.name == "High cut in") << e.type << " " << e.name.toStdString();
}

// On Bell 2, each key moves the slider the keyboard is on and nothing else: Right and Up more, Left
// and Down less. After each key the slider reads its value in words, and its change is told: the
// frequency's and the gain's to both (each reads the band whole), the width's to the width alone; the
// slider the keyboard is on is told renamed with its new words, which is what a reader says.
TEST(EQPointReading, EachArrowOnBell2MovesTheSliderTheKeyboardIsOnAndIsTold) {
    PointBench b;
    ASSERT_TRUE(tabTo(QStringLiteral("Bell 2 frequency")));
    QWidget* frequency = b.editor.points()[3];
    QWidget* gain = b.editor.gainSlider(3);
    QWidget* width = b.editor.widthSlider();
    ASSERT_EQ(QApplication::focusWidget(), frequency);

    struct Press {
        Qt::Key key;
        const char* stop;
        double frequencySteps, gain, width;
        const char* words;
    };
    // A frequency step is a sixtieth of the graph: 800 Hz to 897.6 Hz, then to 1007.1 Hz.
    const Press presses[] = {
        {Qt::Key_Right, "Bell 2 frequency", 1, 0, 1, "Bell 2, 897.6 hertz, plus 0 decibels"},
        {Qt::Key_Up, "Bell 2 frequency", 2, 0, 1, "Bell 2, 1 kilohertz, plus 0 decibels"},
        {Qt::Key_Down, "Bell 2 frequency", 1, 0, 1, "Bell 2, 897.6 hertz, plus 0 decibels"},
        {Qt::Key_Left, "Bell 2 frequency", 0, 0, 1, "Bell 2, 800 hertz, plus 0 decibels"},
        {Qt::Key_Tab, "Bell 2 gain", 0, 0, 1, "Bell 2, 800 hertz, plus 0 decibels"},
        {Qt::Key_Up, "Bell 2 gain", 0, 0.5, 1, "Bell 2, 800 hertz, plus 0.5 decibels"},
        {Qt::Key_Right, "Bell 2 gain", 0, 1, 1, "Bell 2, 800 hertz, plus 1 decibels"},
        {Qt::Key_Down, "Bell 2 gain", 0, 0.5, 1, "Bell 2, 800 hertz, plus 0.5 decibels"},
        {Qt::Key_Left, "Bell 2 gain", 0, 0, 1, "Bell 2, 800 hertz, plus 0 decibels"},
        {Qt::Key_Down, "Bell 2 gain", 0, -0.5, 1, "Bell 2, 800 hertz, minus 0.5 decibels"},
        {Qt::Key_Tab, "Width, Bell 2", 0, -0.5, 1, "1.0 oct"},
        {Qt::Key_Right, "Width, Bell 2", 0, -0.5, 1.1, "1.1 oct"},
        {Qt::Key_Up, "Width, Bell 2", 0, -0.5, 1.2, "1.2 oct"},
        {Qt::Key_Left, "Width, Bell 2", 0, -0.5, 1.1, "1.1 oct"},
        {Qt::Key_Down, "Width, Bell 2", 0, -0.5, 1, "1.0 oct"},
        {Qt::Key_Down, "Width, Bell 2", 0, -0.5, 0.9, "0.9 oct"},
    };
    const double x0 = EQGraph::x(800, 1);
    for (const Press& press : presses) {
        SCOPED_TRACE(std::string(press.stop) + ", then " + press.words);
        b.heard->clear();
        user::key(press.key);
        ASSERT_EQ(focusStopName(), QString::fromUtf8(press.stop));
        const EQBand& bell = b.shape.bands[3];
        EXPECT_NEAR(EQGraph::x(bell.frequency, 1), x0 + press.frequencySteps * EQEditor::frequencyStep, 1e-9);
        EXPECT_DOUBLE_EQ(bell.gain, press.gain);
        EXPECT_NEAR(bell.width, press.width, 1e-12);
        EXPECT_EQ(readOfFocus(QAccessible::Value), QString::fromUtf8(press.words));
        EXPECT_EQ(b.editor.selected(), 3);

        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(toldOf(*b.heard, QAccessible::ValueChanged).empty()) << "a bare number was told";
        if (press.key == Qt::Key_Tab) {
            EXPECT_TRUE(toldValues(*b.heard).empty()) << "a Tab moves no value";
            EXPECT_FALSE(b.heard->of(focus, QAccessible::Focus).empty()) << "the landing is told";
            continue;
        }
        const QString said = sliderName(QString::fromUtf8(press.stop), QString::fromUtf8(press.words));
        const auto renamed = b.heard->of(focus, QAccessible::NameChanged);
        ASSERT_EQ(renamed.size(), 1u) << "the new words are told once, as the slider's new name";
        EXPECT_EQ(renamed[0].name, said);
        EXPECT_EQ(renamed[0].valueText, QString::fromUtf8(press.words)) << "the words as they were told";
        const std::set<QObject*> expected = focus == width ? std::set<QObject*>{width} : std::set<QObject*>{frequency, gain};
        EXPECT_EQ(toldValues(*b.heard), expected);
    }
    EXPECT_EQ(b.editor.widthSlider()->value(), b.shape.bands[3].width) << "the detail row shows the width the keys set";
}

// At a slider's end a key moves nothing and tells nothing; a cut's frequency moved by a key switches
// the cut in; a key held with Alt or Ctrl is not the slider's.
// Tab and Shift+Tab between one bell's width and the next bell's frequency: the width slider, the
// selected bell's, takes the bell it goes to (its name and its width) only once the reader was told
// where the keyboard went, so that the reader, still on the width it leaves, never hears the other
// bell's width first.
TEST(EQPointReading, TheWidthTakesTheNextBellOnlyOnceTheKeyboardHasLeftIt) {
    PointBench b([](EQShape& s) { s.bands[4].width = 2; });
    QWidget* width = b.editor.widthSlider();
    const auto toldBeforeTheFocus = [&](const QString& focused) {
        QStringList told;
        for (const reader::Event& e : b.heard->all()) {
            if (e.type == QAccessible::Focus && e.object == QApplication::focusWidget()) break;
            if (e.object == width && (e.type == QAccessible::NameChanged || e.type == QAccessible::ValueChanged))
                told << e.name;
        }
        EXPECT_TRUE(told.isEmpty()) << "before " << focused.toStdString() << " the width told: " << told.join(" | ").toStdString();
    };
    ASSERT_TRUE(tabTo(QStringLiteral("Width, Bell 2")));
    b.heard->clear();
    user::key(Qt::Key_Tab);
    ASSERT_EQ(focusStopName(), QStringLiteral("Bell 3 frequency"));
    toldBeforeTheFocus(QStringLiteral("Bell 3 frequency"));
    StudioTest::settle();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(width)->text(QAccessible::Name), QStringLiteral("Width, Bell 3, 2.0 oct"));

    // Back: the width is Bell 2's again as the keyboard lands on it.
    user::key(Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), width);
    EXPECT_EQ(readOfFocus(QAccessible::Name), QStringLiteral("Width, Bell 2, 1.0 oct"));
}

TEST(EQPointReading, KeysAtTheEndsOnACutAndWithModifiers) {
    const struct Case {
        const char* what;
        std::function<void(EQShape&)> shaped;
        const char* stop;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* words;  // after the key; none when nothing moves
    } cases[] = {
        {"a gain at +18 dB", [](EQShape& s) { s.bands[3].gain = 18; }, "Bell 2 gain", Qt::Key_Up, {}, nullptr},
        {"a gain at +18 dB, down", [](EQShape& s) { s.bands[3].gain = 18; }, "Bell 2 gain", Qt::Key_Down, {},
         "Bell 2, 800 hertz, plus 17.5 decibels"},
        {"a width at 4 octaves", [](EQShape& s) { s.bands[3].width = 4; }, "Width, Bell 2", Qt::Key_Right, {}, nullptr},
        {"a width at a tenth", [](EQShape& s) { s.bands[3].width = 0.1; }, "Width, Bell 2", Qt::Key_Left, {}, nullptr},
        {"the top frequency", [](EQShape& s) { s.bands[6].frequency = 20000; }, "High shelf frequency", Qt::Key_Right, {}, nullptr},
        {"a cut moved", {}, "Low cut frequency", Qt::Key_Right, {}, "Low cut, 89.8 hertz, in"},
        {"a cut moved up", {}, "Low cut frequency", Qt::Key_Up, {}, "Low cut, 89.8 hertz, in"},
        {"Alt on a gain", {}, "Low shelf gain", Qt::Key_Up, Qt::AltModifier, nullptr},
        {"Ctrl on a frequency", {}, "Bell 2 frequency", Qt::Key_Right, Qt::ControlModifier, nullptr},
        {"Alt on a width", {}, "Width, Bell 3", Qt::Key_Right, Qt::AltModifier, nullptr},
        // Qt's slider keys: a page is a tenth of the range, Home and End go to its ends.
        {"PageUp on a gain", {}, "Bell 2 gain", Qt::Key_PageUp, {}, "Bell 2, 800 hertz, plus 3.6 decibels"},
        {"Home on a gain", {}, "Bell 2 gain", Qt::Key_Home, {}, "Bell 2, 800 hertz, minus 18 decibels"},
        {"End on a width", {}, "Width, Bell 2", Qt::Key_End, {}, "4.0 oct"},
        {"PageDown on a width", {}, "Width, Bell 2", Qt::Key_PageDown, {}, "0.6 oct"},
        {"Home on a frequency", {}, "Bell 2 frequency", Qt::Key_Home, {}, "Bell 2, 20 hertz, plus 0 decibels"},
        {"End at the top frequency", [](EQShape& s) { s.bands[6].frequency = 20000; }, "High shelf frequency", Qt::Key_End, {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointBench b(c.shaped);
        ASSERT_TRUE(tabTo(QString::fromUtf8(c.stop)));
        const EQShape before = b.shape;
        b.heard->clear();
        user::key(c.key, c.modifiers);
        EXPECT_EQ(focusStopName(), QString::fromUtf8(c.stop)) << "the slider keeps the keyboard";
        if (!c.words) {
            EXPECT_EQ(b.shape, before);
            EXPECT_EQ(b.writes, 0);
            EXPECT_TRUE(toldValues(*b.heard).empty());
            EXPECT_TRUE(b.heard->of(QApplication::focusWidget(), QAccessible::NameChanged).empty());
            continue;
        }
        EXPECT_EQ(b.writes, 1);
        EXPECT_EQ(readOfFocus(QAccessible::Value), QString::fromUtf8(c.words));
        EXPECT_EQ(b.heard->of(QApplication::focusWidget(), QAccessible::NameChanged).size(), 1u);
        EXPECT_TRUE(b.heard->of(QApplication::focusWidget(), QAccessible::ValueChanged).empty());
    }
}

// Bell 2 raised by keys, the tall focus ring round its gain's disc, then widened, the ring on the width
// it was widened by; each pictured in both appearances.
TEST(EQPointReading, TheMovedPointIsPictured) {
    PointBench b;
    const auto picture = [&](const std::string& name) {
        for (const auto& [appearance, palette] :
             {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
            setStudioPalette(&b.editor, *palette);
            StudioTest::settle();
            const auto file = StudioTest::pictures("eq") / (name + "-" + appearance + ".png");
            ASSERT_TRUE(b.editor.grab().save(QString::fromStdString(file.string())));
        }
    };
    ASSERT_TRUE(tabTo(QStringLiteral("Bell 2 gain")));
    for (int i = 0; i < 6; ++i) user::key(Qt::Key_Up);
    StudioTest::settle();
    QWidget* gain = b.editor.gainSlider(3);
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), gain);
    EXPECT_NEAR(QRectF(gain->geometry()).center().y(), EQEditor::point(b.shape.bands[3]).y(), 0.5) << "round the disc";
    ASSERT_NO_FATAL_FAILURE(picture("bell-2-gain-by-keys"));
    user::key(Qt::Key_Tab);
    for (int i = 0; i < 5; ++i) user::key(Qt::Key_Right);
    StudioTest::settle();
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), b.editor.widthSlider());
    EXPECT_EQ(b.editor.detailText(), QStringLiteral("Bell 2 | 800 Hz | +3.0 dB | Width | 1.5 oct"));
    ASSERT_NO_FATAL_FAILURE(picture("bell-2-by-keys"));
}
