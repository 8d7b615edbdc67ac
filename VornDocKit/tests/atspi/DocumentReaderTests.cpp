// What a screen reader that arrives after a long document was drawn hears of it: the document stands in
// a real window (xcb, under Xvfb) before the accessibility bus exists, its rows far from the viewport
// resting hidden; the bus then starts, Qt's bridge turns on, and pyatspi walks the application through
// the registry. It must reach the last row as a shown one, as it reaches the first. (ReaderMain.cpp
// turns the bridge on.)
#include "Platform/ViewKit/tests/AccessibilityBus.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocRenderer.h"
#include "VornDocKit/VornDocFonts.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

TEST(DocumentReader, AScreenReaderArrivingLaterReadsEveryRowShown)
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

    QString error;
    const std::optional<QByteArray> output = Platform::ViewKit::Testing::readFromOutside(
        QStringLiteral(OXB_SYSTEM_PYTHON), QStringLiteral(OXB_SOURCE_DIR "/VornDocKit/tests/atspi/read_accessible_names.py"), error);
    ASSERT_TRUE(output.has_value()) << error.toStdString();
    QStringList shown;
    for (const QJsonValue& value : QJsonDocument::fromJson(*output).array())
        if (value.toObject().value(QStringLiteral("visible")).toBool()) shown << value.toObject().value(QStringLiteral("name")).toString();
    for (const int i : {0, rows / 2, rows - 1})
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& name) { return name.contains(take(i)); })) << i;
}

} // namespace
