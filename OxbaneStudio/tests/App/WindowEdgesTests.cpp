// What stays inside its place in the real main window, walked with clicks: the Interface section's
// wrapped notes whole above the row after them, the Mix header's rule across the header, the track EQ
// popover inside the main window, the scrub bar's last bar number inside the bar, and the pedal drawing
// of the Create-pedal window's name step inside its window at the window's own size; each place
// grabbed in both appearances through the window's own theme.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/StudioWindows.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/CreatePedal/Drawing/CapturePedalDrawing.h"
#include "OxbaneStudio/Views/Mix/MixView.h"
#include "OxbaneStudio/Views/Shell/ScrubBarView.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cmath>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
using Platform::ViewKit::ColorScheme;
using Platform::ViewKit::Scheme;
namespace fs = std::filesystem;

namespace {

// The widgets of type T under `root`, whether or not T declares its own meta-object.
template <class T>
QList<T*> widgetsOfType(const QWidget* root, const QString& name = {})
{
    QList<T*> found;
    for (QWidget* widget : root->findChildren<QWidget*>(name))
        if (auto* t = dynamic_cast<T*>(widget))
            found << t;
    return found;
}

// A widget's box in global coordinates.
QRect globalBox(const QWidget* widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); }

std::string boxText(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// Saves `window` in the light and then the dark appearance, as the studio's own theme roots give them
// (the appearance forced as the Settings window's choice forces it), with the pop-up windows that
// stand over it painted where they stand.
void grabWindow(QWidget& window, const std::string& folder, const std::string& state, QList<QWidget*> over = {})
{
    const auto before = ColorScheme::shared().forced();
    for (const auto& [name, scheme] : {std::pair{"light", Scheme::light}, std::pair{"dark", Scheme::dark}}) {
        ColorScheme::shared().force(scheme);
        StudioTest::settle();
        QImage picture = window.grab().toImage();
        {
            QPainter painter(&picture);
            for (QWidget* popup : over)
                painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - window.mapToGlobal(QPoint(0, 0)),
                                  popup->grab().toImage());
        }
        const fs::path file = StudioTest::pictures(folder) / (state + "-" + name + ".png");
        EXPECT_TRUE(picture.save(QString::fromStdString(file.string()))) << file;
    }
    ColorScheme::shared().force(before);
    StudioTest::settle();
}

// Every wrapped text on show in `root` is as tall as its lines at its width: none of them is cut.
void expectWrappedTextsWhole(QWidget* root, const char* where)
{
    for (WrappedText* text : widgetsOfType<WrappedText>(root)) {
        if (!text->isVisible() || !text->hasHeightForWidth())
            continue;
        EXPECT_GE(text->height(), text->heightForWidth(text->width()))
            << where << ": \"" << text->text().left(40).toStdString() << "…\" at " << boxText(text->geometry());
    }
}

struct WindowEdges : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;

    void SetUp() override
    {
        song = StudioTest::songWithATake("window-edges");
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }

    void TearDown() override { StudioTest::closeStudio(app); }

    QMainWindow* main() const { return app->mainWindow(); }

    // The section's square in the side navigation, clicked.
    void open(StudioSection section)
    {
        QWidget* square = nullptr;
        const QString name = QStringLiteral("section-") + QString::fromLatin1(rawValue(section).data(), int(rawValue(section).size()));
        ASSERT_TRUE(StudioTest::until([&] { return (square = main()->findChild<QWidget*>(name)) && square->isVisible(); }));
        user::click(square);
        ASSERT_TRUE(StudioTest::until([&] { return app->model().shownSection() == section; }));
        // The pointer moves on into the screen, and the square's hover label goes.
        QTest::mouseMove(main()->windowHandle(), QPoint(main()->width() / 2, main()->height() - 40));
        StudioTest::settle();
    }

    template <class T>
    T* shown(const QString& name = {})
    {
        T* found = nullptr;
        StudioTest::until([&] {
            for (T* widget : widgetsOfType<T>(main(), name))
                if (widget->isVisible())
                    found = widget;
            return found != nullptr;
        });
        return found;
    }
};

} // namespace

TEST_F(WindowEdges, TheLiveInputsNoteIsWholeAboveTheMeasurementRowAtEveryWidth)
{
    ASSERT_NO_FATAL_FAILURE(open(StudioSection::interface));
    for (const int width : {StudioWindows::minimumWidth, StudioWindows::defaultWidth, 1600}) {
        SCOPED_TRACE("window " + std::to_string(width) + " wide");
        main()->resize(width, 760);
        StudioTest::settle();
        // The column is built again as inputs come and go: both found after the same turn.
        ASSERT_TRUE(shown<QWidget>(QStringLiteral("MeasurementRow")));
        StudioTest::settle();
        QWidget* row = shown<QWidget>(QStringLiteral("MeasurementRow"));
        WrappedText* note = nullptr;
        for (WrappedText* text : widgetsOfType<WrappedText>(main()))
            if (text->isVisible() && text->text().startsWith(QStringLiteral("Signal means sound is arriving")))
                note = text;
        ASSERT_TRUE(note && row) << "no live-inputs note on the Interface section";
        // The note's lines at its width, each one line spacing below the one before, from the top of its
        // text: every one of them ends above the measurement row.
        const QFontMetricsF metrics(note->font());
        const int lines = int(std::lround((note->heightForWidth(note->width()) - note->contentsMargins().top()) /
                                          metrics.lineSpacing()));
        EXPECT_GE(lines, 2) << "the three sentences at " << note->width() << " points";
        const double lastLineEnd = note->mapTo(main(), QPoint(0, note->contentsMargins().top())).y() +
                                   lines * metrics.lineSpacing();
        EXPECT_LE(lastLineEnd, row->mapTo(main(), QPoint(0, 0)).y())
            << "note " << boxText(QRect(note->mapTo(main(), QPoint()), note->size())) << ", row at "
            << row->mapTo(main(), QPoint()).y();
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        expectWrappedTextsWhole(main(), "Interface");
    }
    main()->resize(1180, 760);
    StudioTest::settle();
    grabWindow(*main(), "window-edges", "interface-live-inputs");
}

TEST_F(WindowEdges, TheMixHeadersRuleSpansTheHeader)
{
    ASSERT_NO_FATAL_FAILURE(open(StudioSection::mix));
    auto* mix = shown<MixView>();
    ASSERT_TRUE(mix);
    ASSERT_GE(mix->layout()->count(), 2);
    QWidget* header = mix->layout()->itemAt(0)->widget();
    QWidget* rule = mix->layout()->itemAt(1)->widget();
    ASSERT_TRUE(header && rule);
    EXPECT_EQ(globalBox(rule).left(), globalBox(header).left());
    EXPECT_EQ(globalBox(rule).right(), globalBox(header).right()) << "rule " << boxText(globalBox(rule)) << ", header "
                                                                  << boxText(globalBox(header));
    EXPECT_EQ(globalBox(header).right(), globalBox(mix).right());
    EXPECT_EQ(rule->height(), 1);
    // Drawn across too: the window's picture holds the rule's colour from its first point to its last.
    ColorScheme::shared().force(Scheme::light);
    StudioTest::settle();
    const QImage picture = main()->grab().toImage();
    const QPoint at = rule->mapTo(main(), QPoint(0, 0));
    const QColor border = picture.pixelColor(at + QPoint(10, 0));
    for (int x = 0; x < rule->width(); x += 7) {
        const QWidget* over = main()->childAt(at + QPoint(x, 0));
        EXPECT_EQ(picture.pixelColor(at + QPoint(x, 0)), border)
            << "x " << at.x() + x << " of " << main()->width() << ", under "
            << (over ? (over->objectName().isEmpty() ? over->metaObject()->className() : over->objectName().toStdString()) : "nothing");
    }
    ColorScheme::shared().force(std::nullopt);
    StudioTest::settle();
    grabWindow(*main(), "window-edges", "mix-header");
}

TEST_F(WindowEdges, TheTrackEQPopoverStaysInsideTheMainWindow)
{
    // The window away from the screen's left edge, where a popover centred under the chip hung out of it.
    main()->move(300, 20);
    StudioTest::settle();
    ASSERT_NO_FATAL_FAILURE(open(StudioSection::tracks));
    QWidget* chip = shown<QWidget>(QStringLiteral("TrackEQ"));
    ASSERT_TRUE(chip);
    StudioTest::outlast(200);
    user::click(chip);
    QWidget* popover = nullptr;
    ASSERT_TRUE(StudioTest::until([&] { return (popover = QApplication::activePopupWidget()) != nullptr; }));
    StudioTest::settle();
    ASSERT_LE(popover->width(), main()->width()) << "the window has room for it";
    const QRect window = main()->geometry(), shownAt = popover->frameGeometry();
    EXPECT_TRUE(window.contains(shownAt)) << "popover " << boxText(shownAt) << ", main window " << boxText(window);
    // Still hanging from its chip: below it, and across it.
    EXPECT_GE(shownAt.top(), globalBox(chip).bottom());
    EXPECT_LE(shownAt.left(), globalBox(chip).left());
    EXPECT_GE(shownAt.right(), globalBox(chip).right());
    grabWindow(*main(), "window-edges", "track-eq-popover", {popover});
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
}

TEST_F(WindowEdges, TheScrubBarsLastNumberStaysInsideTheBar)
{
    // A two-hour take: 3,608 bars across the lane.
    AppModel& model = app->model();
    const TempoGrid grid = model.grid();
    model.doc->song.takes.push_back(Take(1, "T01.wav", 0, grid.barStart(3595)));
    model.updateTimeline();
    emit model.changed();
    ASSERT_NO_FATAL_FAILURE(open(StudioSection::mix));
    ASSERT_EQ(model.timelineBars, 3608);
    auto* lane = shown<ScrubLaneView>(QStringLiteral("ScrubLane"));
    ASSERT_TRUE(lane);
    const auto labels = lane->labels();
    ASSERT_FALSE(labels.empty());
    for (const ScrubLaneView::Label& label : labels)
        EXPECT_TRUE(QRectF(lane->rect()).contains(label.box)) << "bar " << label.bar << " at " << label.box.x() << "+"
                                                              << label.box.width() << " in " << lane->width();
    // Drawn in order, none over the one before it.
    for (std::size_t i = 1; i < labels.size(); ++i)
        EXPECT_GT(labels[i].box.left(), labels[i - 1].box.right()) << "bar " << labels[i].bar;
    // The lane's last column holds no ink of a number: only the ground (the playhead stands at bar 1).
    ColorScheme::shared().force(Scheme::light);
    StudioTest::settle();
    const QImage picture = lane->grab().toImage();
    const QColor ground = picture.pixelColor(picture.width() - 1, ScrubBarView::height - 8);
    for (int y = 0; y < int(labels.back().box.bottom()); ++y)
        EXPECT_EQ(picture.pixelColor(picture.width() - 1, y), ground) << "row " << y;
    ColorScheme::shared().force(std::nullopt);
    StudioTest::settle();
    grabWindow(*shown<ScrubBarView>(QStringLiteral("ScrubBar")), "window-edges", "scrub-bar-3608-bars");
}

// Create pedal opens on the screen of the window the user works in, wide enough for the sitting's
// pickers in one row where the screen has room: on the desk and on a 1024 × 700 laptop. At the
// window's narrowest the pickers take two rows and the caption under "Start a sitting" wraps, whole.
TEST_F(WindowEdges, TheCreatePedalDrawingStaysInsideItsWindowAtTheWindowsOwnSize)
{
    for (const char* screenName : {"desk", "laptop-1024"}) {
        SCOPED_TRACE(screenName);
        QScreen* screen = StudioTest::screen(screenName);
        ASSERT_TRUE(screen);
        // The user has the main window on that screen.
        main()->move(screen->availableGeometry().topLeft());
        ASSERT_TRUE(StudioTest::until([&] { return main()->screen() == screen; }));
        QApplication::setActiveWindow(main());
        app->openCreatePedal();
        QWidget* window = StudioTest::shownWindow("create-pedal");
        ASSERT_TRUE(window);
        QApplication::setActiveWindow(window);
        StudioTest::settle();
        EXPECT_EQ(window->screen(), screen);
        EXPECT_EQ(window->size(), QSize(StudioWindows::createPedalWidth, StudioWindows::createPedalHeight))
            << "the window opens at its own size";
        EXPECT_TRUE(screen->availableGeometry().contains(window->frameGeometry())) << boxText(window->frameGeometry());
        auto* drawing = widgetsOfType<CapturePedalDrawing>(window).value(0);
        auto* scroll = window->findChild<QScrollArea*>("stepScroll");
        ASSERT_TRUE(drawing && scroll);
        ASSERT_TRUE(drawing->isVisible());
        const QRect viewport = globalBox(scroll->viewport());
        EXPECT_TRUE(viewport.contains(QRect(globalBox(drawing).topLeft(), QSize(drawing->width(), 1))))
            << "drawing " << boxText(globalBox(drawing)) << ", step's view " << boxText(viewport);
        EXPECT_TRUE(globalBox(window).contains(globalBox(drawing)));
        const auto settled = [&] {
            // The step's notes are told their width a layout pass after the pickers' row chose its rows.
            StudioTest::until([&] {
                for (WrappedText* text : widgetsOfType<WrappedText>(window))
                    if (text->isVisible() && text->hasHeightForWidth() && text->height() < text->heightForWidth(text->width()))
                        return false;
                return true;
            });
        };
        settled();
        // The interface, send and return pickers in one row.
        const auto middle = [&](const char* name) {
            QWidget* picker = window->findChild<QWidget*>(name);
            return picker && picker->isVisible() ? globalBox(picker).center().y() : -1;
        };
        EXPECT_GT(middle("sittingDevice"), 0);
        EXPECT_EQ(middle("sittingSend"), middle("sittingDevice")) << "send stands beside the interface";
        EXPECT_EQ(middle("sittingReturn"), middle("sittingDevice")) << "return stands beside the interface";
        WrappedText* caption = nullptr;
        for (WrappedText* text : widgetsOfType<WrappedText>(window))
            if (text->text().startsWith("the send through the ProRMP"))
                caption = text;
        ASSERT_TRUE(caption && caption->isVisible());
        EXPECT_GE(caption->width(), caption->sizeHint().width()) << "the caption on one line at the opening size";
        expectWrappedTextsWhole(window, "Create pedal");
        grabWindow(*window, "window-edges", std::string("create-pedal-name-step-") + screenName);

        window->resize(window->minimumSize());
        settled();
        EXPECT_LT(caption->width(), caption->sizeHint().width()) << "the caption is narrower than its line";
        EXPECT_GE(caption->height(), 2 * QFontMetrics(caption->font()).lineSpacing()) << "and wraps over two lines";
        expectWrappedTextsWhole(window, "Create pedal at its narrowest");
        grabWindow(*window, "window-edges", std::string("create-pedal-name-step-narrowest-") + screenName);
        window->close();
        delete window;
        StudioTest::settle();
    }
}
