// Grabs every control of the kit in its states, in both palettes, to PNG files in the build's test
// output (test-tmp/OxbaneStudio_tests/gallery/{dark,light}/), plus one sheet per palette with all of them.
#include "OxbaneStudio/Views/Controls/Dial.h"
#include "OxbaneStudio/Views/Controls/Knob.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioFader.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/VMeter.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Views/Theme/Rule.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "../support/StudioTestApp.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace OxbaneStudio;
using Weight = StudioButtonStyle::Weight;

namespace {

// There is no real pointer over these widgets, so the enter event is made by hand. sendEvent
// delivers it before returning, and the hover look is in place when the picture is taken.
void hover(QWidget* w) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(w, &enter);
}

// Holds a recipe and not a widget: make builds a new control without a parent on each call, and
// whoever calls it has to take ownership.
struct Entry {
    QString name;
    std::function<QWidget*()> make;
};

// Lists the controls in the order they appear on the sheet. The name becomes both the file name
// and the caption, so it has to be unique; a second entry of the same name would overwrite the
// first one's file.
QList<Entry> entries(std::shared_ptr<Platform::ViewKit::ManualClock> clock) {
    QList<Entry> out;
    const std::pair<const char*, Weight> weights[] = {
        {"filled", Weight::filled}, {"bordered", Weight::bordered}, {"quiet", Weight::quiet}};
    for (auto [label, weight] : weights) {
        for (const char* state : {"rest", "hover", "pressed", "disabled"}) {
            // The lambda runs after this function has returned, so it captures by value. The state
            // pointer stays valid because it points at a string literal.
            out << Entry{QStringLiteral("button-%1-%2").arg(label, state), [=] {
                             auto* b = new StudioButton(QStringLiteral("Export"), weight);
                             b->setSymbol(QStringLiteral("square.and.arrow.up"));
                             // Wrapped in QLatin1String to compare the characters; two bare char
                             // pointers would compare addresses.
                             if (QLatin1String(state) == QLatin1String("hover")) hover(b);
                             if (QLatin1String(state) == QLatin1String("pressed")) b->setDown(true);
                             if (QLatin1String(state) == QLatin1String("disabled")) b->setEnabled(false);
                             return b;
                         }};
        }
    }
    for (const char* state : {"off", "off-hover", "off-pressed", "on", "on-pressed"}) {
        out << Entry{QStringLiteral("chip-%1").arg(state), [=] {
                         auto* c = new ToggleChip(QStringLiteral("Click"), StudioPalette::dark().accent);
                         const QString s = QLatin1String(state);
                         // The state's name carries two settings: its start says on or off, its
                         // ending hover or pressed. "off-hover" does not start with "on", so it
                         // stays off.
                         c->setOn(s.startsWith(QLatin1String("on")));
                         if (s.endsWith(QLatin1String("hover"))) hover(c);
                         if (s.endsWith(QLatin1String("pressed"))) c->setDown(true);
                         return c;
                     }};
    }
    out << Entry{QStringLiteral("transport-play"), [] { return new TransportButton(QStringLiteral("play.fill")); }};
    out << Entry{QStringLiteral("transport-hover"), [] {
                     auto* t = new TransportButton(QStringLiteral("backward.end.fill"));
                     hover(t);
                     return t;
                 }};
    out << Entry{QStringLiteral("transport-glyph"), [] {
                     auto* t = new TransportButton(QStringLiteral("circle.fill"));
                     t->setStyle({QColor(255, 69, 58), std::nullopt});
                     return t;
                 }};
    // Two moments of one pulse, at its start and 0.7 seconds in, so that the sheet shows the
    // button in different phases.
    for (double at : {0.0, 0.7}) {
        out << Entry{QStringLiteral("transport-pulsing-%1s").arg(at), [=] {
                         // Set back to 100 first, because an earlier entry may have left the
                         // shared clock at 100.7; the phase then depends on at alone.
                         clock->set(100);
                         auto* t = new TransportButton(QStringLiteral("circle.fill"));
                         t->setStyle({std::nullopt, QColor(255, 69, 58)});
                         // Shown before the clock moves on, so that the at seconds pass while the
                         // button is already pulsing.
                         t->show();
                         clock->set(100 + at);
                         return t;
                     }};
    }
    out << Entry{QStringLiteral("menu-hugging"), [] { return new StudioMenu(QStringLiteral("E minor")); }};
    // The title is far too long for 120 points, which shows what the menu does with text that does
    // not fit.
    out << Entry{QStringLiteral("menu-120-long"), [] {
                     return new StudioMenu(QStringLiteral("Focusrite Scarlett 18i20 USB Audio Interface"), 120.0);
                 }};
    out << Entry{QStringLiteral("menu-disabled"), [] {
                     auto* m = new StudioMenu(QStringLiteral("48 kHz"));
                     m->setEnabled(false);
                     return m;
                 }};
    // 9 is not among the options 1 and 2, so this is the picker with nothing to show as chosen.
    out << Entry{QStringLiteral("picker-no-match"), [] {
                     return new StudioPicker({{1, QStringLiteral("One")}, {2, QStringLiteral("Two")}}, 9, 90.0);
                 }};
    for (double v : {0.0, 0.5, 1.0}) {
        out << Entry{QStringLiteral("slider-%1").arg(v), [=] {
                         auto* s = new StudioSlider;
                         s->setFixedWidth(111);
                         s->setValue(v);
                         return s;
                     }};
    }
    out << Entry{QStringLiteral("stepper-middle"), [] { return new StudioStepper(QStringLiteral("4 bars"), 4, 1, 8, 1); }};
    // The value 8 equals the upper limit, so there is no room to step up; the entry before it, at
    // 4 of 1 to 8, can go both ways.
    out << Entry{QStringLiteral("stepper-at-top"), [] { return new StudioStepper(QStringLiteral("8 bars"), 8, 1, 8, 1); }};
    for (bool focused : {false, true}) {
        out << Entry{focused ? QStringLiteral("field-focused") : QStringLiteral("field"), [=] {
                         auto* f = new QLineEdit(QStringLiteral("Night drive"));
                         studioField(f, 18, QFont::DemiBold);
                         f->setFixedWidth(180);
                         if (focused) {
                             // Draw the focused outline without a window manager: the look reads hasFocus.
                             f->setAttribute(Qt::WA_WState_Visible);
                             f->setFocus();
                         }
                         return f;
                     }};
    }
    out << Entry{QStringLiteral("field-mono"), [] {
                     auto* f = new QLineEdit(QStringLiteral("120.00"));
                     studioField(f, 12, QFont::Normal, true);
                     f->setFixedWidth(80);
                     return f;
                 }};
    // Both ends of the range and the rest value, where the thumb covers the rest tick.
    const std::pair<const char*, double> faders[] = {{"0", 0}, {"unity", 1}, {"top", 1.5}};
    for (auto [label, v] : faders) {
        out << Entry{QStringLiteral("fader-%1").arg(label), [=] {
                         auto* f = new StudioFader;
                         f->setRange(0, 1.5);
                         f->setRest(1);
                         f->setValue(v);
                         f->setFixedHeight(114);
                         return f;
                     }};
    }
    out << Entry{QStringLiteral("fader-shadow"), [] {
                     auto* f = new StudioFader;
                     f->setRange(0, 1.5);
                     f->setValue(0.6);
                     // Put well above the value, 1.2 against 0.6, so that the shadow and the thumb
                     // can be told apart.
                     f->setShadow(1.2);
                     f->setFixedHeight(114);
                     return f;
                 }};
    // From a level too low to light anything, through the three colours, to one above full scale.
    // The same values are checked pixel by pixel in the meter tests.
    for (float level : {0.001f, 0.5f, 0.6f, 0.99f, 1.5f}) {
        // The number is printed to six significant digits, so 0.6f, which is slightly more than
        // 0.6 as a double, still gives the name meter-0.6.
        out << Entry{QStringLiteral("meter-%1").arg(double(level)), [=] {
                         auto* m = new VMeter;
                         m->setFixedHeight(100);
                         m->setLevel(level);
                         return m;
                     }};
        out << Entry{QStringLiteral("levelbar-%1").arg(double(level)), [=] {
                         auto* b = new LevelBar;
                         b->setFixedSize(120, 8);
                         b->setLevel(level);
                         return b;
                     }};
    }
    for (double v : {-1.0, 0.0, 0.5}) {
        out << Entry{QStringLiteral("pan-%1").arg(v), [=] {
                         auto* k = new PanKnob;
                         k->setValue(v);
                         return k;
                     }};
    }
    for (double v : {0.0, 0.4, 1.0}) {
        out << Entry{QStringLiteral("send-%1").arg(v), [=] {
                         auto* k = new SendKnob(QStringLiteral("Room"));
                         k->setValue(v);
                         return k;
                     }};
    }
    for (double v : {0.0, 0.3, 1.0}) {
        out << Entry{QStringLiteral("dial-%1").arg(v), [=] {
                         // Designated initialisers have to follow the order in which the struct
                         // declares its members.
                         auto* d = new Dial({.lower = 0, .upper = 1, .name = QStringLiteral("Drive"), .rest = 0,
                                             .step = 0.01, .size = 40});
                         d->setValue(v);
                         return d;
                     }};
    }
    out << Entry{QStringLiteral("wrap-row"), [] {
                     auto* host = new QWidget;
                     auto* row = new WrapRow(6, 4, host);
                     for (const char* t : {"Fuzz", "Overdrive", "Chorus", "Delay", "Room", "Plate", "Tremolo"})
                         row->addWidget(new ToggleChip(QString::fromLatin1(t), StudioPalette::dark().accent));
                     host->setFixedWidth(200);
                     // Asked for only after all the chips are in and at the same 200 points as the
                     // fixed width, since the height depends on how many lines they wrap into.
                     host->setFixedHeight(row->heightForWidth(200));
                     return host;
                 }};
    out << Entry{QStringLiteral("rule"), [] {
                     auto* host = new QWidget;
                     host->setFixedSize(120, 40);
                     auto* layout = new QVBoxLayout(host);
                     // Without margins the rule runs the full 120 points of its host.
                     layout->setContentsMargins(0, 0, 0, 0);
                     layout->addWidget(new Rule(false));
                     return host;
                 }};
    return out;
}

// A cell on the palette's background, 8 points around the control.
QImage grabCell(QWidget* control, const StudioPalette& palette) {
    QWidget cell;
    setStudioPalette(&cell, palette);
    // The kit's controls read the studio palette set above, while plain Qt widgets such as the
    // line edit take their colours from QPalette, so both are set.
    QPalette q = cell.palette();
    q.setColor(QPalette::Window, palette.background);
    q.setColor(QPalette::WindowText, palette.text);
    q.setColor(QPalette::Text, palette.text);
    cell.setPalette(q);
    cell.setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(&cell);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(control);
    // The cell is never shown by hand, so it is sized to its contents here before the grab.
    cell.adjustSize();
    return cell.grab().toImage();
}

// Asks only that each picture can be made and saved; the looks are for a person to judge, and no
// pixels are compared.
TEST(Gallery, EveryControlInBothAppearances) {
    studioTestApp();
    auto clock = std::make_shared<Platform::ViewKit::ManualClock>();
    // Installed before any control is built, so that animations run on the hand-set time and come
    // out the same on each run.
    Platform::ViewKit::AnimationClock::install(clock);
    const QString root = QStringLiteral(OXB_TEST_TMP "/gallery");
    const std::pair<const char*, const StudioPalette*> palettes[] = {{"dark", &StudioPalette::dark()},
                                                                      {"light", &StudioPalette::light()}};
    for (auto [name, palette] : palettes) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(folder);
        QList<std::pair<QString, QImage>> cells;
        // Called again for each palette, because grabCell has already destroyed the controls of
        // the round before.
        for (const Entry& entry : entries(clock)) {
            const QImage image = grabCell(entry.make(), *palette);
            ASSERT_FALSE(image.isNull()) << entry.name.toStdString();
            ASSERT_TRUE(image.save(folder + QLatin1Char('/') + entry.name + QStringLiteral(".png")))
                << entry.name.toStdString();
            cells << std::pair{entry.name, image};
        }
        // One sheet of every cell with its name, to look at all states at once.
        const int columns = 6, cellWidth = 230, cellHeight = 150;
        // Rounds up, so that a last row that is only partly filled still gets its space: the 59
        // entries need (59 + 5) / 6 = 10 rows.
        const int rows = int((cells.size() + columns - 1) / columns);
        QImage sheet(columns * cellWidth, rows * cellHeight, QImage::Format_ARGB32);
        sheet.fill(palette->background);
        QPainter painter(&sheet);
        painter.setPen(palette->muted);
        for (int i = 0; i < cells.size(); ++i) {
            const QPoint at((i % columns) * cellWidth, (i / columns) * cellHeight);
            // Drawn unscaled below the caption, so a cell must hold the control with its margins:
            // a 114-point fader needs 18 + 114 + 16 = 148 of the 150 points, and the wrap row 4 +
            // 200 + 16 = 220 of the 230 across. A larger control would run into its neighbour.
            painter.drawImage(at + QPoint(4, 18), cells[i].second);
            painter.drawText(at + QPoint(6, 13), cells[i].first);
        }
        // Ends painting before the sheet is saved, so that the image is no longer in use by the
        // painter.
        painter.end();
        ASSERT_TRUE(sheet.save(root + QStringLiteral("/sheet-") + QLatin1String(name) + QStringLiteral(".png")));
    }
    // The installed clock is shared by the whole process, so the one that stands still is not left
    // behind for later tests.
    Platform::ViewKit::AnimationClock::install(nullptr);
}

}  // namespace
