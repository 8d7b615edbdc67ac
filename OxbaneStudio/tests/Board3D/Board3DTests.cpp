// The FX screen's board in 3D over a real effects host: knobs turned by drag and kept, footswitches,
// the readout, the pedal page by double click, moves by drop, and pictures of the screen. Under Xvfb
// with Mesa's software GL: the 3D view needs a real GL context.

#include "Mouse.h"
#include "StudioTestSupport.h"
#include "UserInput.h"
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
#include "Platform/ViewKit/tests/AccessibilityBus.h"
#include "Platform/ViewKit/tests/PaintedTexts.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QAccessible>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QQuickWindow>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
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
    // A value is written in digits of one width, so the capsule does not jitter as the knob turns.
    const auto readoutFont = Platform::ViewKit::Testing::paintedFont(*board()->findChild<QWidget*>("BoardReadout"), board()->readout());
    ASSERT_TRUE(readoutFont);
    EXPECT_EQ(readoutFont->weight(), QFont::Medium);
    EXPECT_TRUE(Platform::ViewKit::Testing::figuresOfOneWidth(*readoutFont, QApplication::font().family()));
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

namespace {

// Holds the board's drawing thread inside the next frame it renders until let go (or 20 s have
// passed): the frame is under way for as long as the test needs. What the drawing thread waits on is
// its own to keep, should the test end first.
struct StalledFrame {
    struct Hold {
        std::atomic<bool> stalled = false;
        QSemaphore letGo;
    };
    explicit StalledFrame(QQuickWindow* window) {
        connection = QObject::connect(window, &QQuickWindow::afterRendering, window, [hold = hold] {
            if (hold->stalled.exchange(true)) return;
            hold->letGo.tryAcquire(1, 20000);
        }, Qt::DirectConnection);
        window->update();
    }
    ~StalledFrame() {
        QObject::disconnect(connection);
        letGo();
    }
    bool stalled() const { return hold->stalled; }
    void letGo() { hold->letGo.release(); }
    std::shared_ptr<Hold> hold = std::make_shared<Hold>();
    QMetaObject::Connection connection;
};

} // namespace

// A click where a pedal is drawn, given to the window as a person's is, acts at once while the
// board's drawing thread is still rendering a frame: what is under the pointer is never asked of the
// drawing, and the event loop never waits for it.
TEST_F(Board3D, AClickOnTheDrawnBoardActsWhileAFrameIsStillDrawing) {
    const Platform::Units::UnitParameter knob = board()->columns()[0].knobs[0];
    rack->apply({{std::to_string(knob.address), knob.minimum}}, dust);
    struct Case {
        const char* name;
        QString part;
        std::function<void(QPoint)> act;
        std::function<bool()> acted;
    };
    QWindow* window = user::windowOf(view());
    const std::vector<Case> cases{
        {"the footswitch bypasses", "foot", [&](QPoint at) { user::click(view(), at); },
         [&] { return rack->bypassed().count(dust) > 0; }},
        {"a knob dragged up turns", "knob-0",
         [&](QPoint at) {
             QTest::mousePress(window, Qt::LeftButton, {}, view()->mapTo(view()->window(), at));
             QTest::mouseMove(window, view()->mapTo(view()->window(), at - QPoint(0, 70)));
             QTest::mouseRelease(window, Qt::LeftButton, {}, view()->mapTo(view()->window(), at - QPoint(0, 70)));
         },
         [&] { return std::abs(value(dust, knob.address) - (knob.minimum + (knob.maximum - knob.minimum) / 2)) < 1e-3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto at = spot(0, c.part);
        ASSERT_TRUE(at);
        StudioTest::drawn(*screen);
        StalledFrame frame(view()->quickWindow());
        ASSERT_TRUE(StudioTest::waitUntil([&] { return frame.stalled(); })) << "no frame began";
        ASSERT_FALSE(view()->isDrawn());
        c.act(at->toPoint());
        EXPECT_TRUE(c.acted());
        EXPECT_FALSE(view()->isDrawn()) << "the frame was still drawing";
        frame.letGo();
        EXPECT_TRUE(StudioTest::waitUntil([&] { return view()->isDrawn(); })) << "the frame never came";
    }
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

namespace {

// The value effects.json keeps for a pedal's parameter; NaN when it keeps none.
double stored(const fs::path& file, const QUuid& pedal, std::uint64_t address) {
    std::ifstream in(file);
    const nlohmann::json kept = nlohmann::json::parse(in);
    for (const auto& entry : kept.at("pedals"))
        if (entry.at("id").get<std::string>() == pedal.toString(QUuid::WithoutBraces).toUpper().toStdString())
            return entry.value("lastValues", nlohmann::json::object()).value(std::to_string(address), std::nan(""));
    return std::nan("");
}

} // namespace

TEST_F(Board3D, AssistiveTechnologyReadsThePedalsAndTurnsTheirKnobs) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view());
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Name), "FX board");
    // The pedals drawn in 3D, in board order; the flat faces are widgets of their own beside it.
    ASSERT_EQ(reader->childCount(), 3);
    const QUuid ids[] = {dust, chorus, plate};
    // A copy: the board makes its columns afresh whenever the host changes.
    const std::vector<BoardColumn> columns = board()->columns();
    for (int p = 0; p < 3; ++p) {
        QAccessibleInterface* pedal = reader->child(p);
        ASSERT_NE(pedal, nullptr);
        const BoardColumn& column = *std::find_if(columns.begin(), columns.end(), [&](const BoardColumn& c) { return c.pedal.id == ids[p]; });
        EXPECT_EQ(pedal->text(QAccessible::Name), QString::fromStdString(column.pedal.name));
        EXPECT_EQ(pedal->role(), QAccessible::Grouping);
        EXPECT_EQ(pedal->parent(), reader);
        EXPECT_EQ(reader->indexOfChild(pedal), p);
        // Its column: a point of it shows the pedal itself.
        const auto body = view()->part(view()->mapFromGlobal(pedal->rect().center() + QPoint(0, pedal->rect().height() / 8)));
        ASSERT_TRUE(body);
        EXPECT_EQ(view()->columns()[size_t(body->column)].pedal.id, ids[p]);
        ASSERT_EQ(pedal->childCount(), int(column.knobs.size()) + 1);
        for (size_t k = 0; k < column.knobs.size(); ++k) {
            const Platform::Units::UnitParameter& parameter = column.knobs[k];
            QAccessibleInterface* knob = pedal->child(int(k));
            ASSERT_NE(knob, nullptr);
            EXPECT_EQ(knob->role(), QAccessible::Dial);
            EXPECT_EQ(knob->parent(), pedal);
            QAccessibleValueInterface* dial = knob->valueInterface();
            ASSERT_NE(dial, nullptr);
            EXPECT_DOUBLE_EQ(dial->minimumValue().toDouble(), parameter.minimum);
            EXPECT_DOUBLE_EQ(dial->maximumValue().toDouble(), parameter.maximum);
            const auto values = rack->values(ids[p]);
            const auto held = values.find(std::to_string(parameter.address));
            const float now = held != values.end() ? held->second : parameter.initial;
            EXPECT_FLOAT_EQ(float(dial->currentValue().toDouble()), now);
            // Named as a mixer's knob is, its pedal's and its value said: two pedals' "Mix" read apart.
            EXPECT_EQ(knob->text(QAccessible::Name), QString::fromStdString(parameter.name) + ", " +
                                                         QString::fromStdString(column.pedal.name) + ", " +
                                                         QString::number(double(now), 'f', 2));
            // The knob stands where its node is drawn: a point of it hits that very knob.
            const QPoint at = view()->mapFromGlobal(knob->rect().center());
            const auto hit = view()->part(at);
            ASSERT_TRUE(hit) << parameter.name;
            EXPECT_EQ(hit->part.value_or(QString()), QStringLiteral("knob-%1").arg(k)) << parameter.name;
        }
        QAccessibleInterface* foot = pedal->child(int(column.knobs.size()));
        ASSERT_NE(foot, nullptr);
        EXPECT_EQ(foot->role(), QAccessible::Button);
        EXPECT_TRUE(foot->state().checkable);
        EXPECT_TRUE(foot->state().checked);
        EXPECT_EQ(foot->text(QAccessible::Name), QString::fromStdString(column.pedal.name) + " on");
    }

    // A value set and an increase go to the unit and are kept, clamped to the range.
    const BoardColumn& first = columns[0];
    ASSERT_FALSE(first.knobs.empty());
    const Platform::Units::UnitParameter& parameter = first.knobs[0];
    QAccessibleInterface* knob = reader->child(0)->child(0);
    knob->valueInterface()->setCurrentValue(double(parameter.minimum));
    knob->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    const float step = (parameter.maximum - parameter.minimum) / 20;
    EXPECT_NEAR(value(dust, parameter.address), parameter.minimum + step, 1e-5);
    knob->valueInterface()->setCurrentValue(double(parameter.maximum) + 100);
    EXPECT_FLOAT_EQ(value(dust, parameter.address), parameter.maximum);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !rack->savePending(); }));
    EXPECT_DOUBLE_EQ(stored(dir / "effects.json", dust, parameter.address), double(parameter.maximum));

    // The footswitch toggles the bypass, and reads so.
    QAccessibleInterface* foot = reader->child(0)->child(reader->child(0)->childCount() - 1);
    foot->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(rack->bypassed().count(dust));
    StudioTest::settle();
    EXPECT_FALSE(foot->state().checked);
    EXPECT_EQ(foot->text(QAccessible::Name), "Dust off");

    // A board of other pedals reads as them.
    EffectsRegistry registry = rack->registry();
    registry.removeFromBoard(chorus);
    rack->setRegistry(registry);
    StudioTest::settle();
    reader = QAccessible::queryAccessibleInterface(view());
    ASSERT_EQ(reader->childCount(), 2);
    EXPECT_EQ(reader->child(0)->text(QAccessible::Name), "Dust");
    EXPECT_EQ(reader->child(1)->text(QAccessible::Name), "Plate");
}

// The same board read from outside the process, as a screen reader reads it: through the
// accessibility bus and registry, with pyatspi.
struct ScreenReaderBoard : Board3D {};

TEST_F(ScreenReaderBoard, WalksThreePedalsAndTurnsEachKnobThroughItsAction) {
    Platform::ViewKit::Testing::AccessibilityBus bus(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    ASSERT_TRUE(bus.started());
    const std::vector<BoardColumn> columns = board()->columns();
    // Every knob at its minimum, so that a step up stays in the range.
    for (const BoardColumn& column : columns)
        for (const Platform::Units::UnitParameter& knob : column.knobs)
            rack->apply({{std::to_string(knob.address), knob.minimum}}, column.pedal.id);

    QString error;
    const std::optional<QByteArray> output = Platform::ViewKit::Testing::readFromOutside(
        QStringLiteral(OXB_SYSTEM_PYTHON), QStringLiteral(OXB_SOURCE_DIR "/OxbaneStudio/tests/Board3D/walk_board.py"), error);
    ASSERT_TRUE(output) << error.toStdString();
    const QJsonObject walked = QJsonDocument::fromJson(*output).object();

    EXPECT_EQ(walked.value("name").toString(), "FX board");
    const QJsonArray pedals = walked.value("pedals").toArray();
    ASSERT_EQ(pedals.size(), 3);
    int p = 0;
    for (const BoardColumn& column : columns) {
        if (!column.look) continue;
        const QJsonObject pedal = pedals[p++].toObject();
        EXPECT_EQ(pedal.value("name").toString(), QString::fromStdString(column.pedal.name));
        const QJsonArray parts = pedal.value("parts").toArray();
        ASSERT_EQ(parts.size(), qsizetype(column.knobs.size()) + 1) << column.pedal.name;
        for (size_t k = 0; k < column.knobs.size(); ++k) {
            const Platform::Units::UnitParameter& knob = column.knobs[k];
            const QJsonObject read = parts[qsizetype(k)].toObject();
            EXPECT_EQ(read.value("name").toString(), QString::fromStdString(knob.name) + ", " +
                                                         QString::fromStdString(column.pedal.name) + ", " +
                                                         QString::number(double(knob.minimum), 'f', 2));
            EXPECT_EQ(read.value("role").toString(), "dial");
            EXPECT_DOUBLE_EQ(read.value("minimum").toDouble(), knob.minimum);
            EXPECT_DOUBLE_EQ(read.value("maximum").toDouble(), knob.maximum);
            EXPECT_FLOAT_EQ(float(read.value("value").toDouble()), knob.minimum);
            // Turned up a twentieth of the range, and so the effects host and its file hold it.
            const float turned = knob.minimum + (knob.maximum - knob.minimum) / 20;
            EXPECT_NEAR(read.value("turned").toDouble(), turned, 1e-5) << knob.name;
            EXPECT_NEAR(value(column.pedal.id, knob.address), turned, 1e-5) << knob.name;
        }
        const QJsonObject foot = parts.last().toObject();
        EXPECT_EQ(foot.value("name").toString(), QString::fromStdString(column.pedal.name) + " on");
        EXPECT_TRUE(foot.value("checked").toBool());
        EXPECT_TRUE(foot.value("actions").toArray().contains(QJsonValue("Toggle")));
    }
    EXPECT_FALSE(pedals[0].toObject().value("parts").toArray().last().toObject().value("toggled").toBool(true));
    EXPECT_TRUE(rack->bypassed().count(dust));
    ASSERT_TRUE(StudioTest::waitUntil([&] { return !rack->savePending(); }));
    for (const BoardColumn& column : columns)
        for (const Platform::Units::UnitParameter& knob : column.knobs)
            EXPECT_NEAR(stored(dir / "effects.json", column.pedal.id, knob.address), knob.minimum + (knob.maximum - knob.minimum) / 20, 1e-5)
                << column.pedal.name << " " << knob.name;
}
