// The EQ curve's points by the keyboard as a screen reader reads them: Tab lands on a point, the
// arrows move its frequency and gain, Alt and the arrows a bell's width, and after each key the point
// the keyboard is on reads its band in words, as its value and as its description.

#include "StudioTestSupport.h"

#include "../support/UserInput.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/EQ/EQEditor.h"
#include "OxbaneStudio/Views/EQ/EQGraph.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QAccessible>
#include <QApplication>

#include <gtest/gtest.h>

using namespace OxbaneStudio;
using RuruvavOzed::EQBand;
using RuruvavOzed::EQShape;

namespace {

// An editor on screen over a shape of its own, the keyboard on its bypass chip as Tab would leave it.
struct PointBench {
    EQShape shape = EQShape::flat();
    bool on = true;
    EQEditor editor{EQBinding{[this] { return shape; }, [this](const EQShape& s) { shape = s; }, [this] { return on; },
                              [this](bool o) { on = o; }},
                    48000};
    PointBench() {
        Platform::ViewKit::FocusMark::install();
        editor.show();
        editor.activateWindow();
        StudioTest::settle();
        editor.bypassChip()->setFocus(Qt::TabFocusReason);
    }
};

QString readOfFocus(QAccessible::Text text) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    return node ? node->text(text) : QStringLiteral("(nothing has the keyboard)");
}

// Tab from the bypass chip until the keyboard is on the point named `name`.
bool tabToPoint(const QString& name) {
    for (int i = 0; i < 20; ++i) {
        user::key(Qt::Key_Tab);
        if (StudioTest::nameWithoutValue(QApplication::focusWidget()) == name) return true;
    }
    return false;
}

} // namespace

TEST(EQPointReading, EachArrowOnBell2IsReadInWordsFromThePointTheKeyboardIsOn) {
    PointBench b;
    ASSERT_TRUE(tabToPoint(QStringLiteral("Bell 2 frequency")));
    QWidget* point = QApplication::focusWidget();
    EXPECT_EQ(readOfFocus(QAccessible::Value), QStringLiteral("Bell 2, 800 hertz, plus 0 decibels"));
    EXPECT_EQ(readOfFocus(QAccessible::Description), QStringLiteral("Bell 2, 800 hertz, plus 0 decibels, width 1.0 oct"));

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double gain, width;
        const char* value;
    };
    // Right moves the frequency a sixtieth of the graph (800 Hz to 897.6 Hz), Up the gain half a
    // decibel, Alt+Down widens the bell a tenth of an octave and Alt+Up narrows it.
    const Press presses[] = {
        {Qt::Key_Right, {}, 0, 1, "Bell 2, 897.6 hertz, plus 0 decibels"},
        {Qt::Key_Up, {}, 0.5, 1, "Bell 2, 897.6 hertz, plus 0.5 decibels"},
        {Qt::Key_Up, {}, 1, 1, "Bell 2, 897.6 hertz, plus 1 decibels"},
        {Qt::Key_Down, Qt::AltModifier, 1, 1.1, "Bell 2, 897.6 hertz, plus 1 decibels"},
        {Qt::Key_Down, Qt::AltModifier, 1, 1.2, "Bell 2, 897.6 hertz, plus 1 decibels"},
        {Qt::Key_Up, Qt::AltModifier, 1, 1.1, "Bell 2, 897.6 hertz, plus 1 decibels"},
        {Qt::Key_Down, {}, 0.5, 1.1, "Bell 2, 897.6 hertz, plus 0.5 decibels"},
        {Qt::Key_Down, {}, 0, 1.1, "Bell 2, 897.6 hertz, plus 0 decibels"},
        {Qt::Key_Down, {}, -0.5, 1.1, "Bell 2, 897.6 hertz, minus 0.5 decibels"},
        {Qt::Key_Left, {}, -0.5, 1.1, "Bell 2, 800 hertz, minus 0.5 decibels"},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.value);
        user::key(press.key, press.modifiers);
        ASSERT_EQ(QApplication::focusWidget(), point) << "the point keeps the keyboard";
        const EQBand& bell = b.shape.bands[3];
        EXPECT_DOUBLE_EQ(bell.gain, press.gain);
        EXPECT_NEAR(bell.width, press.width, 1e-12);
        EXPECT_EQ(readOfFocus(QAccessible::Value), QString::fromUtf8(press.value));
        EXPECT_EQ(readOfFocus(QAccessible::Description),
                  QString::fromUtf8(press.value) + QString::asprintf(", width %.1f oct", press.width));
    }
    EXPECT_EQ(b.editor.selected(), 3);
    EXPECT_EQ(b.editor.widthSlider()->value(), b.shape.bands[3].width) << "the detail row shows the width the keys set";
}

// Alt and the arrows move a shelf's gain as the arrows alone do, as an Alt-drag moves a shelf like a
// plain drag; a cut has no gain to move either way. Words, not a number, on every point.
TEST(EQPointReading, AltOnAShelfOrACutIsThePlainArrow) {
    PointBench b;
    ASSERT_TRUE(tabToPoint(QStringLiteral("Low cut frequency")));
    EXPECT_EQ(readOfFocus(QAccessible::Description), QStringLiteral("Low cut, 80 hertz, out"));
    user::key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(b.shape, EQShape::flat()) << "Alt+Up on a cut moves nothing";
    user::key(Qt::Key_Tab);
    ASSERT_EQ(StudioTest::nameWithoutValue(QApplication::focusWidget()), QStringLiteral("Low shelf frequency"));
    const double width = b.shape.bands[1].width;
    user::key(Qt::Key_Up, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(b.shape.bands[1].gain, EQEditor::gainStep);
    EXPECT_DOUBLE_EQ(b.shape.bands[1].width, width);
    EXPECT_EQ(readOfFocus(QAccessible::Description), QStringLiteral("Low shelf, 120 hertz, plus 0.5 decibels"));
}

// Tab walks the points with the focus ring on the one the keyboard is on; pictured in both appearances
// after Bell 2 was moved up and widened by keys.
TEST(EQPointReading, TheMovedPointIsPictured) {
    PointBench b;
    ASSERT_TRUE(tabToPoint(QStringLiteral("Bell 2 frequency")));
    for (int i = 0; i < 6; ++i) user::key(Qt::Key_Up);
    for (int i = 0; i < 5; ++i) user::key(Qt::Key_Down, Qt::AltModifier);
    StudioTest::settle();
    EXPECT_EQ(b.editor.detailText(), QStringLiteral("Bell 2 | 800 Hz | +3.0 dB | Width | 1.5 oct"));
    for (const auto& [appearance, palette] :
         {std::pair{"light", &StudioPalette::light()}, std::pair{"dark", &StudioPalette::dark()}}) {
        setStudioPalette(&b.editor, *palette);
        StudioTest::settle();
        const auto file = StudioTest::pictures("eq") / (std::string("bell-2-by-keys-") + appearance + ".png");
        ASSERT_TRUE(b.editor.grab().save(QString::fromStdString(file.string())));
    }
}
