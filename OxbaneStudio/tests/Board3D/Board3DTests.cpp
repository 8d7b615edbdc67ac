// The FX screen's board in 3D over a real effects host: knobs turned by drag and kept, footswitches,
// the readout, the pedal page by double click, moves by drop, and pictures of the screen. Under Xvfb
// with Mesa's software GL: the 3D view needs a real GL context.

#include "Mouse.h"
#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/EffectsView.h"
#include "OxbaneStudio/Views/FX/PedalTools.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/PedalScreens/PedalBoard3D.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/FX/PedalPicker.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QMimeData>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// Five pedals: three that stand in 3D, one whose unit is missing and the EQ, both as flat faces.
struct Board3D : ::testing::Test {
    fs::path dir = StudioTest::scratch("board-3d");
    std::unique_ptr<EffectsRack> rack;
    std::unique_ptr<EffectsView> screen;
    QUuid dust, chorus, plate, gone, eq;

    void SetUp() override {
        ASSERT_TRUE(PedalKitViews::canDrawLive()) << "the 3D board needs a GL context";
        StudioTest::clearSettings();
        rack = std::make_unique<EffectsRack>(EffectsRack::Options{dir / "effects.json", dir / "Pedals", nullptr, false, {}}, nullptr);
        dust = *rack->own(SpacePedals::component(SpacePedal::tape), "Dust");
        chorus = *rack->own(SpacePedals::component(SpacePedal::chorus), "Chorus");
        plate = *rack->own(SpacePedals::component(SpacePedal::plate), "Plate");
        EffectsRegistry registry = rack->registry();
        gone = registry.registerComponent({EffectComponent::code("aufx"), 1, 2}, "Nobody: Gone", "Gone", false).id;
        eq = registry.eqPedal().id;
        for (const QUuid& id : {dust, chorus, gone, plate, eq}) registry.addToBoard(id);
        rack->setRegistry(registry);
        rack->loadBoard();
        ASSERT_TRUE(StudioTest::waitFor([&] { return rack->units().size() == 3 && rack->failed().size() == 2; },
                                        [&] { return rack->failed().size() > 2; }))
            << rack->units().size() << " loaded, " << rack->failed().size() << " failed: " << [&] {
                   std::string why;
                   for (const auto& [id, error] : rack->failed()) why += rack->registry().pedal(id)->name + ": " + error + "; ";
                   return why;
               }();
        screen = std::make_unique<EffectsView>(*rack);
        // The X server's pointer stays off the window: only the test's own events hover.
        QCursor::setPos(1910, 1190);
        screen->move(0, 0);
        StudioTest::shown(*screen, {1500, 900});
        ASSERT_NE(board(), nullptr);
        ASSERT_TRUE(StudioTest::waitUntil([&] { return spot(0, QString()).has_value(); })) << "the board never drew";
    }

    PedalBoard3D* board() const { return screen->board3D(); }
    BoardSceneView* view() const { return board()->scene(); }

    // A point of the 3D view where the named part of the column's pedal (its body for none) is hit,
    // searched round where the part's node stands through the board's camera.
    std::optional<QPointF> spot(int column, const QString& part) const {
        const PedalKit::PedalBoardScene& stage = view()->current();
        const auto model = stage.models().find(PedalTools::payload(view()->columns()[size_t(column)].pedal.id));
        if (model == stage.models().end()) return std::nullopt;
        const PedalKit::NodeRef node = part.isEmpty() ? model->second->face() : model->second->node()->find(part);
        if (!node) return std::nullopt;
        const PedalKit::Node& camera = *stage.camera();
        const QVector3D seen = camera.worldTransform().inverted().map(node->worldTransform().map(QVector3D()));
        const double half = view()->height() / 2.0, scale = camera.camera->orthographicScale;
        const QPointF centre(view()->width() / 2.0 + seen.x() / scale * half, half - seen.y() / scale * half);
        for (int r = 0; r <= 40; r += 2)
            for (int dx = -r; dx <= r; dx += 2)
                for (int dy = -r; dy <= r; dy += 2) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const QPointF at = centre + QPointF(dx, dy);
                    const auto hit = view()->part(at);
                    if (hit && hit->column == column && hit->part.value_or(QString()) == part) return at;
                }
        return std::nullopt;
    }

    void hover(QPointF at) { mouse::send(view(), QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

    float value(const QUuid& pedal, std::uint64_t address) const { return rack->values(pedal).at(std::to_string(address)); }

    bool drop(QWidget* target, QPointF at, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
};

} // namespace

TEST_F(Board3D, FlatFacesStandInForPedalsWithoutALookAndTheFloorFillsTheWidthEvenly) {
    const std::vector<BoardColumn>& columns = board()->columns();
    ASSERT_EQ(columns.size(), 5u);
    EXPECT_FALSE(columns[2].look) << "the missing unit";
    EXPECT_FALSE(columns[4].look) << "the EQ";
    double total = 0;
    for (const BoardColumn& column : columns) total += BoardColumns::widthPoints(column.look);
    EXPECT_EQ(board()->height(), int(board()->stripHeight() + PedalBoard3D::toolHeight));
    const double room = 2 * BoardColumns::sideRoomCm * 30;
    // A window wider than the board with its room either side.
    screen->resize(1800, 900);
    StudioTest::settle();
    ASSERT_GT(board()->width(), total + room);
    EXPECT_EQ(board()->strip()->width(), board()->width());
    EXPECT_NEAR(board()->floorCm(), (board()->width() - total - room) / 30, 0.05);
    EXPECT_EQ(view()->current().slotList().size(), 5u) << "the scene holds the pedals, the floor lies round them";
    // The board in the middle: as much floor before the first pedal as after the last.
    const int left = int(std::lround(view()->boardLeft()));
    EXPECT_NEAR(left, (board()->width() - total) / 2, 1);
    // The flat faces stand in their places, the tool strips under every pedal at its width.
    QList<QWidget*> faces;
    for (QWidget* w : board()->strip()->findChildren<QWidget*>(QStringLiteral("BoardFace"), Qt::FindDirectChildrenOnly))
        if (w->isVisible()) faces << w;
    ASSERT_EQ(faces.size(), 2);
    std::sort(faces.begin(), faces.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    const double third = BoardColumns::widthPoints(columns[0].look) + BoardColumns::widthPoints(columns[1].look);
    EXPECT_EQ(faces[0]->geometry(), QRect(left + int(third), 0, 261, int(board()->stripHeight())));
    QList<PedalTools*> tools;
    for (QWidget* t : board()->toolRow()->findChildren<QWidget*>("PedalTools"))
        if (t->isVisibleTo(board())) tools << dynamic_cast<PedalTools*>(t);
    std::sort(tools.begin(), tools.end(), [&](PedalTools* a, PedalTools* b) { return a->mapTo(board(), QPoint()).x() < b->mapTo(board(), QPoint()).x(); });
    ASSERT_EQ(tools.size(), 5);
    EXPECT_EQ(tools[0]->width(), int(BoardColumns::widthPoints(columns[0].look)));
    EXPECT_EQ(tools[0]->mapTo(board()->strip(), QPoint()).x(), left);
    EXPECT_EQ(tools[0]->height(), 42);
    EXPECT_EQ(tools[0]->left(), nullptr) << "nothing left of the first";
    EXPECT_EQ(tools[4]->right(), nullptr) << "nothing right of the last";

    // A window narrower than the board with its room either side scrolls and has no more floor.
    screen->resize(700, 900);
    StudioTest::settle();
    EXPECT_DOUBLE_EQ(board()->floorCm(), 0);
    EXPECT_EQ(board()->strip()->width(), int(std::ceil(total + room)));
    EXPECT_NEAR(view()->boardLeft(), room / 2, 1);
}

TEST_F(Board3D, AKnobDraggedUpTurnsFromThePressAndIsKeptOnRelease) {
    const BoardColumn column = board()->columns()[0];
    const Platform::Units::UnitParameter knob = column.knobs[0];
    rack->apply({{std::to_string(knob.address), knob.minimum}}, dust);
    rack->remember(dust);
    const auto at = spot(0, "knob-0");
    ASSERT_TRUE(at);
    mouse::press(view(), *at);
    ASSERT_TRUE(view()->turning());
    mouse::move(view(), *at - QPointF(0, 70));
    EXPECT_NEAR(value(dust, knob.address), knob.minimum + (knob.maximum - knob.minimum) / 2, 1e-4);
    EXPECT_TRUE(board()->readout().startsWith("Dust  \u00B7  " + QString::fromStdString(knob.name) + " ")) << board()->readout().toStdString();
    mouse::move(view(), *at - QPointF(0, 200));
    EXPECT_FLOAT_EQ(value(dust, knob.address), knob.maximum) << "past the top it stays at the maximum";
    mouse::move(view(), *at - QPointF(0, 140));
    EXPECT_FLOAT_EQ(value(dust, knob.address), knob.maximum) << "140 points sweep the range";
    // The 3D knob shows where the drag put it, whatever the host's changes ask the view to show.
    const PedalKit::PedalModel& model = *view()->current().models().at(PedalTools::payload(dust));
    EXPECT_DOUBLE_EQ(model.values[0], 1.0);
    const QString shown = board()->readout();
    mouse::release(view(), *at - QPointF(0, 140));
    EXPECT_FALSE(view()->turning());
    EXPECT_EQ(board()->readout(), shown) << "the readout keeps its last text";

    ASSERT_TRUE(StudioTest::waitUntil([&] { return !rack->savePending(); }));
    std::ifstream file(dir / "effects.json");
    const nlohmann::json stored = nlohmann::json::parse(file);
    bool kept = false;
    for (const auto& pedal : stored.at("pedals"))
        if (pedal.at("id").get<std::string>() == dust.toString(QUuid::WithoutBraces).toUpper().toStdString())
            kept = pedal.at("lastValues").value(std::to_string(knob.address), -1.0) == double(knob.maximum);
    EXPECT_TRUE(kept) << stored.dump();
}

TEST_F(Board3D, AKnobTurnEndsWhenItsPedalLeavesTheBoardMidDrag) {
    const float chorusBefore = value(chorus, board()->columns()[1].knobs[0].address);
    const auto at = spot(0, "knob-0");
    ASSERT_TRUE(at);
    mouse::press(view(), *at);
    // The pedal goes off the board under the drag: the chorus now stands in its column.
    EffectsRegistry registry = rack->registry();
    registry.removeFromBoard(dust);
    rack->setRegistry(registry);
    StudioTest::settle();
    mouse::move(view(), *at - QPointF(0, 100));
    EXPECT_FALSE(view()->turning()) << "the turn is over";
    EXPECT_FLOAT_EQ(value(chorus, board()->columns()[0].knobs[0].address), chorusBefore) << "another pedal's knob never turns";
    mouse::release(view(), *at - QPointF(0, 100));
    EXPECT_TRUE(rack->registry().pedal(dust)->lastValues.empty()) << "nor is anything remembered for the pedal gone";
}

TEST_F(Board3D, TheFootswitchBypassesAndTheReadoutSaysWhatLiesUnderThePointer) {
    const BoardColumn column = board()->columns()[0];
    const auto foot = spot(0, "foot");
    const auto knob = spot(0, "knob-0");
    const auto body = spot(0, QString());
    ASSERT_TRUE(foot && knob && body);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view(), &leave);
    EXPECT_TRUE(board()->readout().isEmpty());
    EXPECT_FALSE(board()->findChild<QWidget*>("BoardReadout")->isVisible()) << "no capsule while the readout is empty";
    const auto values = rack->values(dust);
    const float v = values.at(std::to_string(column.knobs[0].address));
    hover(*knob);
    EXPECT_EQ(board()->readout(), QString("Dust  \u00B7  %1 %2").arg(QString::fromStdString(column.knobs[0].name)).arg(double(v), 0, 'f', 2));
    EXPECT_TRUE(board()->findChild<QWidget*>("BoardReadout")->isVisible());
    hover(*foot);
    EXPECT_EQ(board()->readout(), "Dust  \u00B7  footswitch: bypass");
    hover(*body);
    EXPECT_EQ(board()->readout(), "Dust");

    mouse::press(view(), *foot);
    mouse::release(view(), *foot);
    EXPECT_TRUE(rack->bypassed().count(dust));
    StudioTest::settle();
    EXPECT_FALSE(view()->current().models().at(PedalTools::payload(dust))->on) << "the LED follows";
    hover(*foot);
    EXPECT_EQ(board()->readout(), "Dust  \u00B7  footswitch: engage");
    QEvent left(QEvent::Leave);
    QCoreApplication::sendEvent(view(), &left);
    EXPECT_TRUE(board()->readout().isEmpty());
}

TEST_F(Board3D, ADoubleClickOpensThePageExceptOnAKnobOrTheFootswitch) {
    const auto knob = spot(1, "knob-0");
    const auto foot = spot(1, "foot");
    const auto body = spot(1, QString());
    ASSERT_TRUE(knob && foot && body);
    mouse::doubleClick(view(), *knob);
    EXPECT_FALSE(rack->details());
    mouse::release(view(), *knob);
    QTest::mouseClick(view(), Qt::LeftButton, {}, foot->toPoint());
    QTest::mouseDClick(view(), Qt::LeftButton, {}, foot->toPoint());
    EXPECT_FALSE(rack->details());
    EXPECT_FALSE(rack->bypassed().count(chorus)) << "two clicks on the footswitch, two toggles";
    mouse::doubleClick(view(), *body);
    ASSERT_TRUE(rack->details());
    EXPECT_EQ(rack->details()->name, "Chorus");
}

TEST_F(Board3D, APedalDroppedOnAnotherOrTheFloorMovesThereAndBeyondIsRefused) {
    const QString payload = PedalTools::payload(dust);
    // On the third pedal's place in the 3D strip.
    const double third = view()->boardLeft() + BoardColumns::widthPoints(board()->columns()[0].look) +
                         BoardColumns::widthPoints(board()->columns()[1].look) + 20;
    EXPECT_TRUE(drop(view(), {third, 40}, payload));
    EXPECT_EQ(rack->registry().board(), (std::vector<QUuid>{chorus, gone, dust, plate, eq}));
    // On the floor after the last pedal: last; before the first: first.
    EXPECT_TRUE(drop(view(), {double(view()->width() - 10), 40}, payload));
    EXPECT_EQ(rack->registry().board().back(), dust);
    EXPECT_TRUE(drop(view(), {10, 40}, payload));
    EXPECT_EQ(rack->registry().board().front(), dust);
    EXPECT_TRUE(drop(view(), {double(view()->width() - 10), 40}, payload));
    // Past every slot, and anything but a board pedal's id: refused.
    EXPECT_FALSE(drop(view(), {double(view()->width() + 50), 40}, payload));
    EXPECT_FALSE(drop(view(), {10, 40}, "not an id"));
    EXPECT_FALSE(drop(view(), {10, 40}, PedalTools::payload(QUuid::createUuid())));
    // On a tool cell: that cell's place.
    QList<QWidget*> cells;
    for (QWidget* c : board()->toolRow()->findChildren<QWidget*>("ToolCell"))
        if (c->isVisibleTo(board())) cells << c;
    ASSERT_EQ(cells.size(), 5);
    QWidget* first = *std::min_element(cells.begin(), cells.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    EXPECT_TRUE(drop(first, {10, 10}, payload));
    EXPECT_EQ(rack->registry().board().front(), dust);
}

TEST_F(Board3D, Pictures) {
    StudioTest::grabBothAppearances(*screen, "fx-board-3d", "five-pedals");
    const auto knob = spot(0, "knob-0");
    ASSERT_TRUE(knob);
    hover(*knob);
    StudioTest::grabBothAppearances(*screen, "fx-board-3d", "readout-over-a-knob");
    // The picker's rows with their pictures, rendered once each and cached.
    QWidget* picker = screen->picker();
    ASSERT_NE(picker, nullptr);
    picker->grab(); // rows out of view ask for their pictures too
    ASSERT_TRUE(StudioTest::waitUntil([] { return !PedalPictures::shared().busy(); }, 300));
    StudioTest::settle();
    StudioTest::grabBothAppearances(*picker, "fx-board-3d", "picker-rows");
    // The setting off: the flat row.
    Platform::ViewKit::SettingValue::write(EffectsView::pedals3DKey, false);
    StudioTest::settle();
    EXPECT_EQ(screen->board3D(), nullptr);
    StudioTest::grabBothAppearances(*screen, "fx-board-3d", "flat-faces");
}
