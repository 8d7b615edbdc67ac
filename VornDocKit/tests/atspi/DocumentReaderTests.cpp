// What a screen reader that arrives after a long document was drawn hears of it: the document stands in
// a real window (xcb, under Xvfb) before the accessibility bus exists, its rows far from the viewport
// resting hidden; the bus then starts, Qt's bridge turns on, and pyatspi walks the application through
// the registry. It must reach the last row as it reaches the first, and read as showing only the rows
// in the view: a reader walks what shows, and a megabyte's answer read as all showing took it minutes.
// Scrolled to the end, the last rows show and the first no longer do. (ReaderMain.cpp turns the bridge
// on.)
#include "Platform/ViewKit/tests/AccessibilityBus.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;

namespace {

QString take(int index)
{
    return QStringLiteral("Take %1 keeps the bass below 40 Hz.").arg(index);
}

struct Reading {
    bool reached = false;
    bool showing = false;
};

// What a reader walking the whole application hears of row `index`'s words: whether it reached them,
// and whether they read as showing there (they and every element above them).
Reading readRow(const QJsonArray& elements, int index)
{
    Reading reading;
    for (const QJsonValue& value : elements) {
        const QJsonObject element = value.toObject();
        if (!element.value(QStringLiteral("name")).toString().contains(take(index))) continue;
        reading.reached = true;
        reading.showing = reading.showing || element.value(QStringLiteral("showing")).toBool();
    }
    return reading;
}

std::optional<QJsonArray> readFromOutside(QString& error)
{
    const std::optional<QByteArray> output = Platform::ViewKit::Testing::readFromOutside(
        QStringLiteral(OXB_SYSTEM_PYTHON), QStringLiteral(OXB_SOURCE_DIR "/VornDocKit/tests/atspi/read_accessible_names.py"), error);
    if (!output) return std::nullopt;
    return QJsonDocument::fromJson(*output).array();
}

TEST(DocumentReader, AScreenReaderArrivingLaterReachesEveryRowAndSeesOnlyThoseInTheView)
{
    VornDocFonts::registerBundledFonts();
    registerKitBlockViews();
    constexpr int rows = 300;
    std::vector<NativeBlock> blocks;
    for (int i = 0; i < rows; ++i) {
        block::Markdown paragraph;
        paragraph.content = take(i);
        blocks.emplace_back(std::move(paragraph));
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("Session notes"));
    auto* renderer = new VornDocRenderer(&window);
    (new QVBoxLayout(&window))->addWidget(renderer);
    window.resize(600, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    renderer->show(blocks);
    ASSERT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == rows; }, 60000));
    ASSERT_FALSE(QAccessible::isActive());
    QWidget* last = renderer->blockView(rows - 1);
    ASSERT_FALSE(last->isVisible());

    Platform::ViewKit::Testing::AccessibilityBus bus(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    ASSERT_TRUE(bus.started());
    ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 60000));
    EXPECT_TRUE(last->isVisible());

    // The rows a 500-point window shows are the first few; the rest of the first chunk of rows is
    // below the view as much as the last row is.
    struct Row {
        int index;
        bool showingAtTheTop;
        bool showingAtTheEnd;
    };
    const Row table[] = {{0, true, false}, {40, false, false}, {rows / 2, false, false}, {rows - 1, false, true}};
    const auto expectRead = [&](bool atTheEnd) {
        QString error;
        const std::optional<QJsonArray> read = readFromOutside(error);
        ASSERT_TRUE(read.has_value()) << error.toStdString();
        for (const Row& row : table) {
            const Reading reading = readRow(*read, row.index);
            EXPECT_TRUE(reading.reached) << "row " << row.index << " was not reached";
            EXPECT_EQ(reading.showing, atTheEnd ? row.showingAtTheEnd : row.showingAtTheTop)
                << "row " << row.index << (atTheEnd ? " at the end" : " at the top");
        }
    };
    ASSERT_NO_FATAL_FAILURE(expectRead(false));

    // To the end as a person gets there: the middle button at the foot of the scroll bar's groove puts
    // the view there.
    QScrollBar* bar = renderer->scrollArea()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    const QRect groove = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarGroove, bar);
    const QPoint foot = bar->mapTo(&window, QPoint(groove.center().x(), groove.bottom() - 1));
    QTest::mouseClick(window.windowHandle(), Qt::MiddleButton, {}, foot);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); }, 10000)) << bar->value();
    ASSERT_NO_FATAL_FAILURE(expectRead(true));
}

} // namespace
