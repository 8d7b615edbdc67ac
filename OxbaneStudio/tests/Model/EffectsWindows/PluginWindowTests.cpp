// Plug-in windows on a real X server (the test runs under Xvfb with the xcb platform): x42-dpl's own
// window opens once per pedal, comes back after being closed by hand, and goes when the pedal is
// taken off the board; a plug-in without a UI is told; a value its UI sets reaches the pedal and
// effects.json. The window is grabbed into the test output.

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/EffectsHost/PluginWindow.h"

#include "Platform/Units/LV2Plugins.h"
#include "Platform/Units/UnitRegistry.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) {
    const auto dir = fs::path(OXB_TEST_TMP) / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The installed plug-ins these tests use, and the descriptions lilv reads them with.
void useInstalledPlugIns() {
    const fs::path root = scratch("lv2");
    for (const char* bundle : {"core.lv2", "eg-amp.lv2", "dpl.lv2", "ui.lv2", "urid.lv2", "options.lv2", "buf-size.lv2",
                               "units.lv2", "port-props.lv2", "idle.lv2"})
        if (fs::exists(fs::path("/usr/lib/lv2") / bundle))
            fs::create_directory_symlink(fs::path("/usr/lib/lv2") / bundle, root / bundle);
    ::setenv("LV2_PATH", root.c_str(), 1);
}

bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 20000); }

EffectComponent description(const char* uri) {
    const auto d = Platform::Units::LV2Plugins::description(uri);
    return EffectComponent{d.type, d.subType, d.manufacturer};
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    useInstalledPlugIns();
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStringLiteral(OXB_TEST_TMP "/settings/") + QString::number(::getpid()));
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}

TEST(PluginWindows, OnePerPedalHiddenByHandAndClosedWithTheUnit) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
    const fs::path dir = scratch("windows");
    Platform::Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    rack.scan();

    const auto limiter = rack.own(description("http://gareus.org/oss/lv2/dpl#stereo"), "Limiter");
    const auto amp = rack.own(description("http://lv2plug.in/plugins/eg-amp"), "Amp");
    ASSERT_TRUE(limiter && amp);
    auto registry = rack.registry();
    registry.addToBoard(*limiter);
    registry.addToBoard(*amp);
    rack.setRegistry(registry);
    rack.scan();
    ASSERT_TRUE(waitFor([&] { return rack.units().count(*limiter) && rack.units().count(*amp); }));
    const Pedal dpl = *rack.registry().pedal(*limiter);

    rack.openEditor(dpl);
    QWindow* window = rack.editor(*limiter);
    ASSERT_TRUE(window) << rack.message();
    EXPECT_EQ(window->title(), QString::fromStdString(dpl.name));
    ASSERT_TRUE(waitFor([&] { return window->isExposed(); }));
    // The UI has drawn its first frame once the window holds more than one colour.
    QImage shot;
    waitFor([&] {
        shot = window->screen()->grabWindow(window->winId()).toImage();
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4)
                if (shot.pixel(x, y) != shot.pixel(0, 0))
                    return true;
        return false;
    });
    EXPECT_GT(shot.width(), 50);
    const fs::path pictures = fs::path(OXB_TEST_OUTPUT) / "plugin-windows";
    fs::create_directories(pictures);
    EXPECT_TRUE(shot.save(QString::fromStdString((pictures / "x42-dpl.png").string())));

    // Asked again: the same window, brought to the front; closed by hand it only hides.
    rack.openEditor(dpl);
    EXPECT_EQ(rack.editor(*limiter), window);
    window->close();
    ASSERT_TRUE(waitFor([&] { return !window->isVisible(); }));
    EXPECT_EQ(rack.editor(*limiter), window);
    rack.openEditor(dpl);
    EXPECT_TRUE(window->isVisible());

    // A plug-in without a UI of its own.
    rack.openEditor(*rack.registry().pedal(*amp));
    EXPECT_FALSE(rack.editor(*amp));
    EXPECT_EQ(rack.message(), rack.registry().pedal(*amp)->name + " has no window of its own.");

    // Off the board, the window goes with the unit.
    rack.removeFromBoard(*limiter);
    EXPECT_FALSE(rack.editor(*limiter));

    // Back on the board, it opens again: the UI's libraries outlive its first window.
    registry = rack.registry();
    registry.addToBoard(*limiter);
    rack.setRegistry(registry);
    rack.loadBoard();
    ASSERT_TRUE(waitFor([&] { return rack.units().count(*limiter); }));
    rack.openEditor(*rack.registry().pedal(*limiter));
    ASSERT_TRUE(rack.editor(*limiter)) << rack.message();
    EXPECT_TRUE(waitFor([&] { return rack.editor(*limiter)->isExposed(); }));
}

// What x42-dpl's UI writes through suil's port-write callback: a control value reaches the unit,
// the pedal's remembered values and effects.json; an output port it writes is no parameter.
TEST(PluginWindows, AValueTheWindowSetsIsRememberedAndSaved) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) GTEST_SKIP() << "needs an X server";
    const fs::path dir = scratch("window-edits");
    Platform::Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    rack.scan();
    const auto limiter = rack.own(description("http://gareus.org/oss/lv2/dpl#stereo"), "Limiter");
    ASSERT_TRUE(limiter);
    auto registry = rack.registry();
    registry.addToBoard(*limiter);
    rack.setRegistry(registry);
    rack.loadBoard();
    ASSERT_TRUE(waitFor([&] { return rack.units().count(*limiter); }));
    rack.openEditor(*rack.registry().pedal(*limiter));
    PluginWindow* window = rack.editorWindow(*limiter);
    ASSERT_TRUE(window) << rack.message();
    const auto& unit = rack.units().at(*limiter);

    constexpr uint32_t gain = 3, level = 7;   // a control input and a meter output of x42-dpl
    struct Case {
        uint32_t port;
        float written;
        std::optional<float> kept;   // what the pedal remembers under that port afterwards
    };
    for (const Case& c : {Case{gain, 6.0f, 6.0f}, Case{gain, 99.0f, 30.0f}, Case{level, 5.0f, std::nullopt}}) {
        SCOPED_TRACE(std::to_string(c.port) + " <- " + std::to_string(c.written));
        const auto remembered = rack.registry().pedal(*limiter)->lastValues;
        window->write(c.port, c.written);
        if (!c.kept) {
            QCoreApplication::processEvents();
            EXPECT_EQ(rack.registry().pedal(*limiter)->lastValues, remembered);
            EXPECT_FALSE(rack.registry().pedal(*limiter)->lastValues.count(std::to_string(c.port)));
            continue;
        }
        EXPECT_FLOAT_EQ(unit->value(c.port), *c.kept);
        // The registry is told after the UI's own event handling.
        ASSERT_TRUE(waitFor([&] {
            const auto values = rack.registry().pedal(*limiter)->lastValues;
            const auto found = values.find(std::to_string(c.port));
            return found != values.end() && found->second == *c.kept;
        }));
    }
    ASSERT_TRUE(waitFor([&] { return !rack.savePending(); }));
    const EffectsRegistry saved = EffectsRegistry::load(dir / "effects.json");
    ASSERT_TRUE(saved.pedal(*limiter));
    EXPECT_FLOAT_EQ(saved.pedal(*limiter)->lastValues.at(std::to_string(gain)), 30.0f);
}
