#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/tests/Model/EffectsHost/EffectsTestApp.h"

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LV2Plugins.h"
#include "Platform/Units/OfflineRenderGraph.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
namespace Units = Platform::Units;

namespace {

const char* const ampURI = "http://lv2plug.in/plugins/eg-amp";
const char* const dplURI = "http://gareus.org/oss/lv2/dpl#stereo";

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A test bundle from the effect template: a plug-in URI, a name and its binary's file name.
void bundle(const fs::path& folder, const std::string& uri, const std::string& name, const std::string& binary) {
    fs::create_directories(folder);
    std::string ttl = read(OXB_LV2_TTL);
    for (auto [key, value] : {std::pair<std::string, std::string>{"@URI@", uri}, {"@NAME@", name}, {"@BINARY@", binary}})
        for (size_t at; (at = ttl.find(key)) != std::string::npos;) ttl.replace(at, key.size(), value);
    std::ofstream(folder / "manifest.ttl") << ttl;
}

// An LV2 path of the installed examples we test against, plus the test's own bundles. lilv reads
// the path once per process, so every test here sets the same one before its first scan.
fs::path lv2Path() {
    static const fs::path path = [] {
        const fs::path root = fs::path(OXB_TEST_TMP) / ("lv2-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* installed : {"core.lv2", "eg-amp.lv2", "dpl.lv2", "units.lv2", "port-props.lv2", "options.lv2",
                                      "buf-size.lv2", "urid.lv2"})
            if (fs::exists(fs::path("/usr/lib/lv2") / installed))
                fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, root / installed);
        bundle(root / "aborts.lv2", "urn:oxbane:test:aborts", "Aborts", "aborts.so");
        fs::copy_file(OXB_ABORTING_LV2, root / "aborts.lv2" / "aborts.so");
        bundle(root / "missing.lv2", "urn:oxbane:test:missing", "No Binary", "missing.so");
        ::setenv("LV2_PATH", root.c_str(), 1);
        return root;
    }();
    return path;
}

fs::path hostScratch(const std::string& name) {
    lv2Path();
    return effectsScratch(name);
}

} // namespace

TEST(LV2Host, TheScanTriesEachPlugInOnceInAChildAndLeavesOutTheBrokenOnes) {
    const fs::path dir = hostScratch("lv2-scan");
    Units::UnitRegistry units;
    {
        EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
        rack.scan();
        rack.saveNow();
        std::vector<std::string> names;
        for (const auto& c : rack.available()) names.push_back(c.manufacturerName + ": " + c.name);
        EXPECT_NE(std::find(names.begin(), names.end(), "LV2: Simple Amplifier"), names.end());
        EXPECT_EQ(std::count_if(names.begin(), names.end(), [](auto& n) { return n.find("Aborts") != n.npos; }), 0);
        EXPECT_NE(std::find(rack.leftOut().begin(), rack.leftOut().end(), "No Binary is missing its plug-in library."),
                  rack.leftOut().end());
        EXPECT_TRUE(std::any_of(rack.leftOut().begin(), rack.leftOut().end(), [](const std::string& s) {
            return s.rfind("Aborts crashed when it was tried", 0) == 0;
        })) << (rack.leftOut().empty() ? "" : rack.leftOut()[0]);
    }
    // The verdicts are remembered: a second scan of unchanged bundles leaves the same out and
    // keeps the registry file as it was.
    const std::string before = read(dir / "effects.json");
    EXPECT_NE(read(dir / "lv2-probes.tsv").find("urn:oxbane:test:aborts"), std::string::npos);
    EffectsRack again(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    again.scan();
    again.saveNow();
    EXPECT_EQ(again.leftOut().size(), 2u);
    EXPECT_EQ(read(dir / "effects.json"), before);
}

TEST(LV2Host, ComponentsComeFromTheURIAndNeverMeetOurs) {
    const auto a = Units::LV2Plugins::description(ampURI);
    EXPECT_EQ(a, Units::LV2Plugins::description(ampURI));
    EXPECT_EQ(a.type, Units::ComponentDescription::effectType);
    EXPECT_FALSE(a == Units::LV2Plugins::description(dplURI));
    for (const char* uri : {ampURI, dplURI, "", "x"}) {
        const auto d = Units::LV2Plugins::description(uri);
        for (uint32_t half : {d.subType, d.manufacturer}) {
            EXPECT_NE(half, 0u);
            EXPECT_NE(half, Units::ComponentDescription::code("Oxbn"));
            EXPECT_NE(half, Units::ComponentDescription::code("appl"));
        }
    }
}

TEST(LV2Host, PlugInsPlayInTheChainWithTheirParametersAndLatency) {
    hostScratch("lv2-play");
    Units::UnitRegistry units;
    Units::LV2Plugins::registerInto(units, Units::LV2Plugins::scan({}, {}).effects);

    // eg-amp at -6 dB: exactly the plug-in's own gain, on both channels of the stereo chain.
    auto amp = units.instantiate(Units::LV2Plugins::description(ampURI));
    ASSERT_EQ(amp->parameters().size(), 1u);
    amp->setValue(amp->parameters()[0].address, -6.0f);
    Units::OfflineRenderGraph graph({48000, 2}, 512);
    graph.start({amp.get()});
    std::vector<float> left(512), right(512), outL(512), outR(512);
    for (size_t i = 0; i < 512; ++i) left[i] = right[i] = float(std::sin(double(i) * 0.05));
    const float* in[] = {left.data(), right.data()};
    graph.schedule(in, 512);
    Units::BufferList out;
    out.count = 2;
    out.buffers[0] = {outL.data(), 512 * sizeof(float)};
    out.buffers[1] = {outR.data(), 512 * sizeof(float)};
    ASSERT_EQ(graph.renderOffline(512, out).status, Units::OfflineRenderGraph::RenderStatus::success);
    const float coefficient = powf(10.0f, -6.0f * 0.05f);
    for (size_t i = 0; i < 512; ++i) {
        EXPECT_NEAR(outL[i], left[i] * coefficient, 1.0 / 8388608) << i;
        EXPECT_NEAR(outR[i], right[i] * coefficient, 1.0 / 8388608) << i;
    }
    graph.stop();

    // x42-dpl reports its lookahead after one silent run; a print through it is aligned again.
    auto dpl = units.instantiate(Units::LV2Plugins::description(dplURI));
    dpl->setFormats({48000, 2}, {48000, 2});
    dpl->allocateRenderResources();
    EXPECT_EQ(std::lround(dpl->latency() * 48000), 64);
    dpl->deallocateRenderResources();

    BoardSlot slot;
    slot.pedal = QUuid::createUuid();
    slot.name = "Limiter";
    const auto d = Units::LV2Plugins::description(dplURI);
    slot.component = {d.type, d.subType, d.manufacturer};
    BoardChain chain(Board("Limit", {slot}), 48000, units);
    std::vector<float> impulse(4800, 0.0f);
    impulse[0] = 0.25f;
    const auto print = chain.render(impulse);
    const auto peak = std::max_element(print.begin(), print.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_EQ(peak - print.begin(), 0);
}

TEST(LV2Host, APrintMatchesTheLilvToolsOwnRun) {
    const fs::path dir = hostScratch("lv2-apply");
    Units::UnitRegistry units;
    Units::LV2Plugins::registerInto(units, Units::LV2Plugins::scan({}, {}).effects);

    // A 24-bit file, read back so that both runs start from the same samples.
    std::vector<float> tone(9600);
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.7f * float(std::sin(double(i) * 0.031));
    WAVFile::write(dir / "in.wav", {tone}, 48000);
    const auto input = WAVFile::read(dir / "in.wav").channels.at(0);

    QProcess tool;
    tool.start(QStringLiteral(OXB_LV2APPLY), {QStringLiteral("-i"), QString::fromStdString((dir / "in.wav").string()),
                                              QStringLiteral("-o"), QString::fromStdString((dir / "out.wav").string()),
                                              QStringLiteral("-c"), QStringLiteral("gain"), QStringLiteral("-6"),
                                              QString::fromLatin1(ampURI)});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const auto reference = WAVFile::read(dir / "out.wav").channels.at(0);

    BoardSlot slot;
    slot.pedal = QUuid::createUuid();
    slot.name = "Amp";
    const auto d = Units::LV2Plugins::description(ampURI);
    slot.component = {d.type, d.subType, d.manufacturer};
    slot.values = {{"0", -6.0f}};
    BoardChain chain(Board("Quieter", {slot}), 48000, units);
    const auto print = chain.render(input);
    ASSERT_GE(print.size(), reference.size());
    // The tool's output is a 24-bit file: within one step of it.
    for (size_t i = 0; i < reference.size(); ++i) ASSERT_NEAR(print[i], reference[i], 1.0 / 8388608) << i;
}
