#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/tests/Model/EffectsHost/EffectsTestApp.h"
#include "OxbaneStudio/tests/Model/EffectsHost/lv2/TestBundle.h"

#include "Platform/Units/EffectUnit.h"
#include "Platform/Units/LV2Plugins.h"
#include "Platform/Units/LiveGraph.h"
#include "Platform/Units/OfflineRenderGraph.h"
#include "Platform/Units/UnitRegistry.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Engine/LockRefusals.h"
#include "RuruvavOzed/Engine/PlugInCode.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "TrackerEngine/engine/te_engine.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>
#include <dlfcn.h>
#include <link.h>
#include <linux/capability.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <signal.h>
#include <unistd.h>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;
namespace Units = Platform::Units;

namespace {

const char* const ampURI = "http://lv2plug.in/plugins/eg-amp";
const char* const dplURI = "http://gareus.org/oss/lv2/dpl#stereo";
const char* const eqURI = "http://gareus.org/oss/lv2/fil4#stereo";
const char* const compressorURI = "http://gareus.org/oss/lv2/darc#stereo";
const char* const tunerURI = "http://gareus.org/oss/lv2/fat1"; // its pitch found by FFTW's transforms
constexpr double lsb = 1.0 / 8388608;   // one step of 24 bits

std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The test plug-ins: their URI, name, what their manifest adds, and the sentence that leaves them
// out (empty: listed).
struct TestPlugIn {
    const char* uri;
    const char* name;
    const char* extra;
    const char* ports;
    const char* sentence;
};
const TestPlugIn testPlugIns[] = {
    {"urn:oxbane:test:aborts", "Aborts", "", "", "Aborts crashed when it was tried (signal 6)."},
    {"urn:oxbane:test:exits", "Exits", "", "", "Exits could not be instantiated."},
    {"urn:oxbane:test:third", "Third Run", "", "", "Third Run crashed when it was tried (signal 11)."},
    {"urn:oxbane:test:feature", "Unknown Feature", "lv2:requiredFeature <urn:oxbane:test:feature> ;", "",
     "Unknown Feature needs the host feature urn:oxbane:test:feature."},
    {"urn:oxbane:test:missing", "No Binary", "", "", "No Binary is missing its plug-in library."},
    {"urn:oxbane:test:atom", "Atom Reader", "",
     ", [ a atom:AtomPort , lv2:InputPort ; atom:bufferType atom:Sequence ; lv2:index 2 ; lv2:symbol \"events\" ; "
     "lv2:name \"Events\" ]",
     ""},
    {"urn:oxbane:test:latency", "Latency", "",
     ", [ a lv2:ControlPort , lv2:InputPort ; lv2:index 2 ; lv2:symbol \"frames\" ; lv2:name \"Frames\" ; "
     "lv2:default 0 ; lv2:minimum 0 ; lv2:maximum 1000 ] , [ a lv2:ControlPort , lv2:OutputPort ; lv2:index 3 ; "
     "lv2:symbol \"latency\" ; lv2:name \"Latency\" ; lv2:portProperty lv2:reportsLatency ; "
     "lv2:designation lv2:latency ]",
     ""},
    {"urn:oxbane:test:worker", "Worker", "lv2:requiredFeature work:schedule ; lv2:extensionData work:interface ;",
     ", [ a lv2:ControlPort , lv2:InputPort ; lv2:index 2 ; lv2:symbol \"unused\" ; lv2:name \"Unused\" ; "
     "lv2:default 0 ; lv2:minimum 0 ; lv2:maximum 1 ] , [ a lv2:ControlPort , lv2:InputPort ; lv2:index 3 ; "
     "lv2:symbol \"busy\" ; lv2:name \"Busy\" ; lv2:default 0 ; lv2:minimum 0 ; lv2:maximum 10 ]",
     ""},
    // Listed, except in the test that asks it to hang.
    {"urn:oxbane:test:hangs", "Hangs", "", "", ""},
};

// An LV2 path of the installed plug-ins we test against, plus the test's own bundles. lilv reads
// the path once per process, so every test here sets the same one before its first scan.
fs::path lv2Path() {
    static const fs::path path = [] {
        const fs::path root = fs::path(OXB_TEST_TMP) / ("lv2-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        for (const char* installed : {"core.lv2", "eg-amp.lv2", "dpl.lv2", "fil4.lv2", "darc.lv2", "units.lv2",
                                      "port-props.lv2", "options.lv2", "buf-size.lv2", "urid.lv2", "atom.lv2",
                                      "worker.lv2", "resize-port.lv2", "state.lv2", "fat1.lv2", "midi.lv2"})
            if (fs::exists(fs::path("/usr/lib/lv2") / installed))
                fs::create_directory_symlink(fs::path("/usr/lib/lv2") / installed, root / installed);
        for (const TestPlugIn& p : testPlugIns) {
            const std::string id = std::string(p.uri).substr(std::string("urn:oxbane:test:").size());
            OxbaneStudioTestLV2::bundle(root / ("oxbane-test-" + id + ".lv2"), p.uri, p.name, id == "missing" ? "missing.so" : id + ".so", p.extra, p.ports);
        }
        ::setenv("LV2_PATH", root.c_str(), 1);
        return root;
    }();
    return path;
}

fs::path hostScratch(const std::string& name) {
    lv2Path();
    return effectsScratch(name);
}

Units::UnitRegistry& scanned() {
    static Units::UnitRegistry* units = [] {
        lv2Path();
        auto* made = new Units::UnitRegistry;
        Units::LV2Plugins::registerInto(*made, Units::LV2Plugins::scan({}, {}).effects);
        return made;
    }();
    return *units;
}

BoardSlot slotOf(const std::string& uri, ParameterValues values = {}) {
    BoardSlot slot;
    slot.pedal = QUuid::createUuid();
    slot.name = "Pedal";
    const auto d = Units::LV2Plugins::description(uri);
    slot.component = {d.type, d.subType, d.manufacturer};
    slot.values = std::move(values);
    return slot;
}

// Values by port symbol, as the slot keeps them (by port index).
ParameterValues slotValues(const std::string& uri, const std::map<std::string, float>& bySymbol) {
    const auto unit = scanned().instantiate(Units::LV2Plugins::description(uri));
    ParameterValues out;
    for (const auto& p : unit->parameters())
        if (auto found = bySymbol.find(p.identifier); found != bySymbol.end()) out[std::to_string(p.address)] = found->second;
    EXPECT_EQ(out.size(), bySymbol.size()) << uri;
    return out;
}

// The reference host's print of `input` through the plug-in at the values; its latency in `latency`.
std::vector<float> reference(const fs::path& dir, const std::string& uri, const std::vector<float>& input,
                             const std::map<std::string, float>& values, long* latency = nullptr) {
    {
        std::ofstream out(dir / "reference-in.f32", std::ios::binary);
        out.write(reinterpret_cast<const char*>(input.data()), std::streamsize(input.size() * sizeof(float)));
    }
    QStringList arguments{QString::fromStdString(uri), QStringLiteral("48000"),
                          QString::fromStdString((dir / "reference-in.f32").string()),
                          QString::fromStdString((dir / "reference-out.f32").string())};
    for (const auto& [symbol, value] : values) arguments << QString::fromStdString(symbol + "=" + std::to_string(value));
    QProcess host;
    host.start(QStringLiteral(OXB_LV2_REFERENCE), arguments);
    EXPECT_TRUE(host.waitForFinished(120000));
    EXPECT_EQ(host.exitCode(), 0) << uri;
    if (latency) *latency = host.readAllStandardOutput().trimmed().toLong();
    std::vector<float> out(input.size());
    std::ifstream in(dir / "reference-out.f32", std::ios::binary);
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size() * sizeof(float)));
    return out;
}

// Noise with a tone under it, peaking near `peak`, on 24-bit steps.
std::vector<float> music(size_t frames, float peak) {
    std::vector<float> out(frames);
    uint32_t seed = 7;
    for (size_t i = 0; i < frames; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = double(seed >> 8) / double(1 << 24) - 0.5;
        const double tone = std::sin(double(i) * 0.037) * (0.5 + 0.5 * std::sin(double(i) * 0.0007));
        out[i] = float(std::round((0.7 * tone + 0.3 * noise) * peak * 8388608.0) / 8388608.0);
    }
    return out;
}

std::vector<std::string> lines(const QString& text) {
    std::vector<std::string> out;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) out.push_back(line.trimmed().toStdString());
    return out;
}

} // namespace

TEST(LV2Host, TheScanTriesEachPlugInOnceInAChildAndLeavesOutTheBrokenOnesWithTheirSentence) {
    const fs::path dir = hostScratch("lv2-scan");
    Units::UnitRegistry units;
    {
        EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
        rack.scan();
        rack.saveNow();
        rack.waitForSaves();
        std::set<std::string> names;
        for (const auto& c : rack.available()) names.insert(c.manufacturerName + ": " + c.name);
        const std::set<std::string> leftOut(rack.leftOut().begin(), rack.leftOut().end());
        for (const TestPlugIn& p : testPlugIns) {
            if (*p.sentence) {
                EXPECT_TRUE(leftOut.count(p.sentence)) << p.sentence;
                EXPECT_FALSE(names.count(std::string("Oxbane Tests: ") + p.name)) << p.name;
            } else {
                EXPECT_TRUE(names.count(std::string("Oxbane Tests: ") + p.name)) << p.name;
            }
        }
        EXPECT_TRUE(names.count("LV2: Simple Amplifier"));
        EXPECT_TRUE(names.count("Robin Gareus: x42-dpl - Digital Peak Limiter Stereo"));
        EXPECT_EQ(leftOut.size(), 5u);
    }
    // The verdicts are remembered: a second scan of unchanged bundles leaves the same out and
    // keeps the registry file as it was.
    const std::string before = read(dir / "effects.json");
    EXPECT_NE(read(dir / "lv2-probes.tsv").find("urn:oxbane:test:aborts"), std::string::npos);
    EffectsRack again(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    again.scan();
    again.saveNow();
    again.waitForSaves();
    EXPECT_EQ(again.leftOut().size(), 5u);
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

// Each installed effect printed through a board at values that are not its defaults equals the
// reference host's run over the same audio, once both are aligned for the plug-in's latency.
TEST(LV2Host, BoardPrintsEqualTheReferenceHostsRunAtTheSlotsValues) {
    const fs::path dir = hostScratch("lv2-reference");
    struct Case {
        const char* uri;
        std::map<std::string, float> values;
        long latency;
    };
    const Case cases[] = {
        {dplURI, {{"gain", 6.0f}, {"threshold", -3.0f}, {"release", 0.05f}}, 64},
        {eqURI, {{"gain", -3.0f}, {"gain1", 6.0f}, {"freq1", 300.0f}, {"HighPass", 1.0f}, {"HPfreq", 80.0f}, {"LSgain", 4.0f}}, 0},
        {compressorURI, {{"threshold", -30.0f}, {"Ratio", 0.8f}, {"attack", 0.005f}, {"release", 0.2f}, {"inputgain", 6.0f}}, 0},
        {ampURI, {{"gain", -6.0f}}, 0},
    };
    const auto input = music(30000, 0.8f);
    for (const Case& c : cases) {
        long latency = -1;
        const auto expected = reference(dir, c.uri, input, c.values, &latency);
        EXPECT_EQ(latency, c.latency) << c.uri;
        BoardChain chain(Board("Reference", {slotOf(c.uri, slotValues(c.uri, c.values))}), 48000, scanned());
        const auto print = chain.render(input);
        ASSERT_EQ(print.size(), expected.size());
        double worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < print.size(); ++i)
            if (std::fabs(double(print[i]) - expected[i]) > worst) {
                worst = std::fabs(double(print[i]) - expected[i]);
                at = i;
            }
        EXPECT_LE(worst, lsb) << c.uri << " at sample " << at;
        // The plug-in really worked: its print is not the dry input.
        double moved = 0;
        for (size_t i = 0; i < print.size(); ++i) moved = std::max(moved, std::fabs(double(print[i]) - input[i]));
        EXPECT_GT(moved, 0.01) << c.uri;
    }
}

TEST(LV2Host, TheLimiterHoldsItsThresholdAndAnImpulsePrintsAtSampleZeroAtTheReferencesHeight) {
    const fs::path dir = hostScratch("lv2-limiter");
    const std::map<std::string, float> values{{"threshold", -6.0f}, {"gain", 12.0f}};
    BoardChain chain(Board("Limit", {slotOf(dplURI, slotValues(dplURI, values))}), 48000, scanned());

    const auto hot = music(48000, 0.9f);
    const auto limited = chain.render(hot);
    float peak = 0;
    for (float s : limited) peak = std::max(peak, std::fabs(s));
    // The limiter keeps its threshold to within a thousandth of a decibel.
    EXPECT_LE(peak, std::pow(10.0f, (-6.0f + 0.001f) / 20.0f));
    EXPECT_GT(peak, 0.3f);

    std::vector<float> impulse(4800, 0.0f);
    impulse[0] = 0.25f;
    const auto print = chain.render(impulse);
    const auto expected = reference(dir, dplURI, impulse, values);
    EXPECT_GT(std::fabs(expected[0]), 0.1f);
    EXPECT_NEAR(print[0], expected[0], lsb);
    for (size_t i = 1; i < print.size(); ++i) ASSERT_LT(std::fabs(print[i]), std::fabs(print[0])) << i;
}

TEST(LV2Host, APlugInReadingItsAtomPortPlaysAndLatencyFollowsTheSlotsValues) {
    hostScratch("lv2-ports");
    // It aborts on an unconnected or unset atom input: a print that comes back equal proves both.
    const auto input = music(10000, 0.5f);
    BoardChain atom(Board("Atom", {slotOf("urn:oxbane:test:atom")}), 48000, scanned());
    EXPECT_EQ(atom.render(input), input);

    // The latency is read at the values the slot set before the print, and again when one changes.
    auto unit = scanned().instantiate(Units::LV2Plugins::description("urn:oxbane:test:latency"));
    unit->setValue(2, 100.0f);
    unit->setFormats({48000, 2}, {48000, 2});
    unit->allocateRenderResources();
    EXPECT_EQ(std::lround(unit->latency() * 48000), 100);
    unit->setValue(2, 250.0f);
    EXPECT_EQ(std::lround(unit->latency() * 48000), 250);
    unit->deallocateRenderResources();
}

// The worker answers within a few cycles; with the worker busy for a second on every request, no
// cycle waits for it.
TEST(LV2Host, AWorkerAnswersAndTheAudioThreadNeverWaitsOnIt) {
    hostScratch("lv2-worker");
    auto unit = scanned().instantiate(Units::LV2Plugins::description("urn:oxbane:test:worker"));
    auto device = plugDevice("Worker Box");
    std::atomic<float> answers{0};
    device->setOutputSink([&answers](const oxb_audio_buffer_list& output, int64_t) {
        answers.store(output.buffers[0].data[0]);
    });
    Units::LiveGraph graph;
    graph.listen(0);
    graph.setChain({unit.get()});
    graph.setVolume(1.0f);
    graph.start(device);
    int cycles = 0;
    for (const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         answers.load() < 1.0f && std::chrono::steady_clock::now() < give; ++cycles) {
        device->runCycles(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_GE(answers.load(), 1.0f) << "no answer after " << cycles << " cycles";

    // Each piece of work now takes a second. A cycle that waited for the worker would give up its
    // core of its own accord: a voluntary context switch of the thread that runs the cycles.
    unit->setValue(3, 1.0f);
    device->runCycles(1);
    auto waits = [] {
        rusage usage{};
        getrusage(RUSAGE_THREAD, &usage);
        return usage.ru_nvcsw;
    };
    const long before = waits();
    device->runCycles(40);
    EXPECT_EQ(waits() - before, 0);
    EXPECT_GE(answers.load(), 1.0f);
    graph.stop();
}

// Every plug-in installed on this machine is accounted for: listed or left out, the two lists
// together exactly what lilv's own lister names; and none is called crashed that the reference
// host runs cleanly.
TEST(LV2Host, TheScanAccountsForEveryInstalledPlugIn) {
    const fs::path dir = effectsScratch("lv2-installed");   // the machine's own LV2 path
    QProcess lister;
    lister.start(QStringLiteral(OXB_LV2LS), {});
    ASSERT_TRUE(lister.waitForFinished(60000));
    const auto listed = lines(QString::fromUtf8(lister.readAllStandardOutput()));
    ASSERT_FALSE(listed.empty());

    const auto result = Units::LV2Plugins::scan(OXB_LV2_PROBE, dir / "lv2-probes.tsv");
    std::multiset<std::string> seen;
    for (const auto& effect : result.effects) seen.insert(effect.uri);
    for (const auto& out : result.leftOut) seen.insert(out.uri);
    EXPECT_EQ(seen, std::multiset<std::string>(listed.begin(), listed.end()));
    for (const auto& out : result.leftOut) {
        EXPECT_EQ(out.sentence.rfind(out.name + " ", 0), 0u) << out.sentence;
        if (out.sentence.find("crashed") == std::string::npos) continue;
        // Sixteen blocks of noise: a plug-in that crashes on a later run gets there.
        const auto noise = music(16 * 4096, 0.1f);
        std::ofstream(dir / "noise.f32", std::ios::binary)
            .write(reinterpret_cast<const char*>(noise.data()), std::streamsize(noise.size() * sizeof(float)));
        QProcess host;
        host.start(QStringLiteral(OXB_LV2_REFERENCE), {QString::fromStdString(out.uri), QStringLiteral("48000"),
                                                       QString::fromStdString((dir / "noise.f32").string()),
                                                       QString::fromStdString((dir / "out.f32").string())});
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_FALSE(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0)
            << out.sentence << " but the reference host runs it";
    }
}

// The studio's scan returns at once, tells its progress as plug-ins are tried, and ends with
// the same list a waiting scan gives; a stopped scan keeps what it tried.
TEST(LV2Host, AScanOnItsOwnThreadReturnsAtOnceAndTellsItsProgress) {
    const fs::path dir = hostScratch("lv2-thread");
    Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    QSignalSpy finished(&rack, &EffectsRack::scanFinished);
    std::set<std::pair<size_t, size_t>> progress;
    QObject::connect(&rack, &EffectsRack::changed, [&] {
        if (rack.isScanning()) progress.insert(rack.scanProgress());
    });
    rack.startScan();
    EXPECT_TRUE(rack.isScanning());
    EXPECT_TRUE(rack.available().empty());
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(rack.isScanning());
    EXPECT_FALSE(rack.scanStopped());
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.rbegin()->first, progress.rbegin()->second);
    EXPECT_GE(progress.rbegin()->second, 6u);   // the test plug-ins that get that far, and the installed ones
    EXPECT_EQ(rack.leftOut().size(), 5u);
    const size_t everything = rack.leftOut().size() + rack.available().size();
    EXPECT_TRUE(std::any_of(rack.available().begin(), rack.available().end(),
                            [](const AvailableComponent& c) { return c.name == "Simple Amplifier"; }));

    // A scan stopped before it tried anything: nothing new is listed or remembered as tried.
    const fs::path other = hostScratch("lv2-stopped");
    EffectsRack stopped(EffectsRack::Options{other / "effects.json", other / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    QSignalSpy ended(&stopped, &EffectsRack::scanFinished);
    stopped.startScan();
    stopped.stopScan();
    ASSERT_TRUE(ended.wait(120000));
    if (stopped.scanStopped()) EXPECT_LT(stopped.leftOut().size() + stopped.available().size(), everything);
}

namespace {

// The process of ours that tries `uri` in the probe, 0 when there is none.
pid_t probeTrying(const std::string& uri) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::string stat = read(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 2));
        std::string state;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent != ::getpid()) continue;
        std::string arguments = read(entry.path() / "cmdline");
        std::replace(arguments.begin(), arguments.end(), '\0', ' ');
        if (arguments.find(uri) != std::string::npos) return pid_t(std::stoi(name));
    }
    return 0;
}

bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

} // namespace

// Stop while a plug-in hangs in its trial: the probe's child is ended at once, the scan reports
// stopped soon after, and the plug-in is neither listed, nor left out, nor remembered as tried, so
// the next scan tries it again.
TEST(LV2Host, StopEndsAHangingTrialAtOnceAndLeavesItsPlugInUntried) {
    const fs::path dir = hostScratch("lv2-stop-hanging");
    const std::string hangs = "urn:oxbane:test:hangs";
    ::setenv("OXB_TEST_HANG", "1", 1);
    Units::UnitRegistry units;
    EffectsRack rack(EffectsRack::Options{dir / "effects.json", dir / "Pedals", &units, true, OXB_LV2_PROBE}, nullptr);
    QSignalSpy finished(&rack, &EffectsRack::scanFinished);
    rack.startScan();
    // The trial runs until the wall-time limit unless stopped: waiting for its child waits on the scan.
    pid_t child = 0;
    while (!(child = probeTrying(hangs)) && finished.isEmpty()) QTest::qWait(10);
    ::unsetenv("OXB_TEST_HANG");
    ASSERT_NE(child, 0) << "the hanging plug-in was never tried";

    const auto stopped = std::chrono::steady_clock::now();
    rack.stopScan();
    while (!gone(child) && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(1)) QTest::qWait(5);
    EXPECT_TRUE(gone(child)) << "the probe's child " << child << " outlived the stop by a second";
    ASSERT_TRUE(finished.wait(1000) || !finished.isEmpty()) << "no end of the scan within a second of the stop";
    EXPECT_FALSE(rack.isScanning());
    EXPECT_TRUE(rack.scanStopped());
    for (const std::string& sentence : rack.leftOut()) EXPECT_EQ(sentence.find("Hangs"), std::string::npos) << sentence;
    EXPECT_FALSE(std::any_of(rack.available().begin(), rack.available().end(),
                             [](const AvailableComponent& c) { return c.name == "Hangs"; }));
    EXPECT_EQ(read(dir / "lv2-probes.tsv").find(hangs), std::string::npos) << "remembered as tried";
}

TEST(LV2Host, APrintMatchesTheLilvToolsOwnRun) {
    const fs::path dir = hostScratch("lv2-apply");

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
    const auto expected = WAVFile::read(dir / "out.wav").channels.at(0);

    BoardChain chain(Board("Quieter", {slotOf(ampURI, {{"0", -6.0f}})}), 48000, scanned());
    const auto print = chain.render(input);
    ASSERT_GE(print.size(), expected.size());
    // The tool's output is a 24-bit file: within one step of it.
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_NEAR(print[i], expected[i], lsb) << i;
}

// A plug-in's run() is the cycle's code once its instance plays on a live board: as the instance is
// made its library's code and constants are locked whole where its file is mapped, with the libraries
// it needs, as the cycle's own code is, so that memory pressure cannot take them back. In a process of its own (each
// child here), since the keeping lasts for the process.
namespace {

// The mappings of the loaded library whose file's name ends with `name`, as /proc says of them
// now: each one's bounds, whether a lock holds it, and whether it is still the file's pages.
struct LibraryMapping {
    uintptr_t from = 0, to = 0;
    bool locked = false, file = false, code = false;
};

std::vector<LibraryMapping> segmentsOf(const std::string& name) {
    struct Look {
        std::string name;
        std::vector<std::pair<uintptr_t, uintptr_t>> segments; // its code and constants (not its headers)
    } look{name, {}};
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* l = static_cast<Look*>(data);
            const std::string path = info->dlpi_name ? info->dlpi_name : "";
            if (path.size() < l->name.size() || path.compare(path.size() - l->name.size(), l->name.size(), l->name) != 0)
                return 0;
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& h = info->dlpi_phdr[i];
                if (h.p_type == PT_LOAD && !(h.p_flags & PF_W) && (h.p_offset != 0 || (h.p_flags & PF_X)))
                    l->segments.emplace_back(info->dlpi_addr + h.p_vaddr, info->dlpi_addr + h.p_vaddr + h.p_memsz);
            }
            return 1;
        },
        &look);
    std::vector<LibraryMapping> all;
    std::ifstream smaps("/proc/self/smaps");
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0, inode = 0;
        char perms[8] = {};
        if (line.rfind("VmFlags:", 0) == 0 && !all.empty())
            all.back().locked = line.find(" lo") != std::string::npos;
        else if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx %7s %*x %*s %lu", &from, &to, perms, &inode) == 4)
            all.push_back({from, to, false, inode != 0, perms[2] == 'x'});
    }
    std::vector<LibraryMapping> mappings;
    for (const LibraryMapping& m : all)
        if (std::any_of(look.segments.begin(), look.segments.end(), [&](const auto& s) { return m.from < s.second && m.to > s.first; }))
            mappings.push_back(m);
    return mappings;
}

// The amp's instance made as a live board makes it, then until its library's code has been kept (10 s
// at most): its exit code is 0 when every page of its code and constants is locked where its file is
// mapped (a tracer's and a debugger's names of it hold), 1 when some never was, 2 when the library is
// not loaded.
[[noreturn]] void makeTheAmpAndWaitForItsCode() {
    RuruvavOzed::keepPlugInsCodeResident();
    auto unit = scanned().instantiate(Units::LV2Plugins::description(ampURI));
    unit->setFormats({48000, 2}, {48000, 2});
    unit->allocateRenderResources();
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        const auto mappings = segmentsOf("/amp.so");
        if (mappings.empty()) std::_Exit(2);
        if (std::all_of(mappings.begin(), mappings.end(), [](const LibraryMapping& m) { return m.locked && m.file; }) &&
            std::any_of(mappings.begin(), mappings.end(), [](const LibraryMapping& m) { return m.code; }))
            std::_Exit(0);
    }
    std::_Exit(1);
}

// Whether the page at `at` is locked where its file is mapped.
bool keptWhereMapped(uintptr_t at) {
    std::ifstream smaps("/proc/self/smaps");
    bool holds = false, file = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long from = 0, to = 0, inode = 0;
        if (line.rfind("VmFlags:", 0) == 0 && holds)
            return file && line.find(" lo") != std::string::npos;
        if (line.find(':') != 8 && std::sscanf(line.c_str(), "%lx-%lx %*s %*x %*s %lu", &from, &to, &inode) == 3) {
            holds = at >= from && at < to;
            file = inode != 0;
        }
    }
    return false;
}

// The limiter's instance made as a live board makes it, then until what its run() calls in the C
// library is kept with it (10 s at most): its copies between its delay line and the buffers (memcpy,
// as the loader bound it; nothing else here keeps the C library). Its exit code is 0 once that
// function's page is locked where the C library is mapped, 1 when it never was.
[[noreturn]] void makeTheLimiterAndWaitForWhatItsRunCalls() {
    RuruvavOzed::keepPlugInsCodeResident();
    auto unit = scanned().instantiate(Units::LV2Plugins::description(dplURI));
    unit->setFormats({48000, 2}, {48000, 2});
    unit->allocateRenderResources();
    const auto copies = reinterpret_cast<uintptr_t>(::dlsym(RTLD_DEFAULT, "memcpy"));
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10); std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        if (keptWhereMapped(copies)) std::_Exit(0);
    std::_Exit(1);
}

// The pages of a library's code a run touches: its code made inaccessible, each page given back as
// the first instruction or read in it faults (a fault of another page ends the process as ever).
struct TouchedPages {
    static inline uintptr_t from = 0, to = 0;
    static inline std::array<uintptr_t, 4096> pages{};
    static inline std::atomic<size_t> count{0};
    static void fault(int, siginfo_t* info, void*) {
        const auto at = reinterpret_cast<uintptr_t>(info->si_addr), page = at / 4096 * 4096;
        if (at < from || at >= to || count.load() == pages.size()) {
            ::signal(SIGSEGV, SIG_DFL);
            return;
        }
        pages[count.fetch_add(1)] = page;
        ::mprotect(reinterpret_cast<void*>(page), 4096, PROT_READ | PROT_EXEC);
    }
};

// The bytes this process has locked (VmLck).
size_t lockedBytesNow() {
    std::ifstream status("/proc/self/status");
    size_t kilobytes = 0;
    for (std::string line; std::getline(status, line);) std::sscanf(line.c_str(), "VmLck: %zu kB", &kilobytes);
    return kilobytes * 1024;
}

// The process's threads now.
std::set<std::string> threadsNow() {
    std::set<std::string> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) threads.insert(task.path().filename());
    return threads;
}

// The pitch corrector's instance made as a live board makes it, its code kept (10 s at most), then
// a second of a 440 Hz tone through it with FFTW's code trapped page by page: its exit code is 0 when
// every page of FFTW's code the runs touched (its plans' apply functions and codelets) is locked
// where FFTW's file is mapped (the plug-in needs the library: it is kept whole with it), 1 when one is
// not (each named on stderr), 2 when the runs touched none of it, 3 when the keeping never ended, 4
// when the bytes the memory-lock limit must leave room for (te_cycle_resident_bytes) did not grow by
// what the keeping locked (the process's VmLck).
[[noreturn]] void makeTheTunerAndTrapWhatItsRunsTouchInFFTW() {
    // The cycle's code kept first, as the studio's engine keeps it as it starts: the C and C++
    // libraries the plug-in needs are kept with it then, counted once.
    te_keep_cycle_resident();
    RuruvavOzed::keepPlugInsCodeResident();
    const size_t countedBefore = te_cycle_resident_bytes(), lockedBefore = lockedBytesNow();
    auto unit = scanned().instantiate(Units::LV2Plugins::description(tunerURI));
    unit->setFormats({48000, 1}, {48000, 1});
    // The keeping is over once the threads its activations started (one an instance: the one that
    // plays, the one that measures its latency) are gone.
    const std::set<std::string> before = threadsNow();
    unit->allocateRenderResources();
    std::set<std::string> keeping;
    for (const std::string& thread : threadsNow())
        if (!before.count(thread)) keeping.insert(thread);
    bool kept = false;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         !kept && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
        const std::set<std::string> now = threadsNow();
        kept = std::none_of(keeping.begin(), keeping.end(), [&now](const std::string& thread) { return now.count(thread) != 0; });
    }
    // Loaded with the plug-in, local to it.
    void* fftw = ::dlopen("libfftw3f.so.3", RTLD_NOW | RTLD_NOLOAD);
    const auto execute = reinterpret_cast<uintptr_t>(fftw ? ::dlsym(fftw, "fftwf_execute") : nullptr);
    if (!kept || !execute) std::_Exit(3);
    const size_t counted = te_cycle_resident_bytes() - countedBefore, locked = lockedBytesNow() - lockedBefore;
    std::fprintf(stderr, "kept %zu bytes, counted %zu\n", locked, counted);
    if (counted != locked) std::_Exit(4);
    struct Code {
        uintptr_t base = 0, from = UINTPTR_MAX, to = 0;
    } code;
    Dl_info library{};
    ::dladdr(reinterpret_cast<void*>(execute), &library);
    code.base = reinterpret_cast<uintptr_t>(library.dli_fbase);
    dl_iterate_phdr([](dl_phdr_info* info, size_t, void* data) {
        auto& c = *static_cast<Code*>(data);
        if (info->dlpi_addr != c.base) return 0;
        for (int i = 0; i < info->dlpi_phnum; ++i)
            if (info->dlpi_phdr[i].p_type == PT_LOAD && (info->dlpi_phdr[i].p_flags & PF_X)) {
                c.from = std::min<uintptr_t>(c.from, (c.base + info->dlpi_phdr[i].p_vaddr) / 4096 * 4096);
                c.to = std::max<uintptr_t>(c.to, (c.base + info->dlpi_phdr[i].p_vaddr + info->dlpi_phdr[i].p_memsz + 4095) / 4096 * 4096);
            }
        return 1;
    }, &code);


    std::vector<float> tone(48000), out(tone.size());
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * float(std::sin(2 * M_PI * 440.0 * double(i) / 48000));
    constexpr uint32_t block = 256;
    Units::BufferList input, output;
    input.count = output.count = 1;
    TouchedPages::from = code.from;
    TouchedPages::to = code.to;
    struct sigaction trap{};
    trap.sa_sigaction = &TouchedPages::fault;
    trap.sa_flags = SA_SIGINFO;
    sigaction(SIGSEGV, &trap, nullptr);
    ::mprotect(reinterpret_cast<void*>(code.from), code.to - code.from, PROT_NONE);
    for (size_t at = 0; at + block <= tone.size(); at += block) {
        input.buffers[0] = {tone.data() + at, block * sizeof(float)};
        output.buffers[0] = {out.data() + at, block * sizeof(float)};
        unit->renderBlock(block, input, output);
    }
    ::mprotect(reinterpret_cast<void*>(code.from), code.to - code.from, PROT_READ | PROT_EXEC);
    ::signal(SIGSEGV, SIG_DFL);
    const size_t touched = TouchedPages::count.load();
    int missing = 0;
    for (size_t i = 0; i < touched; ++i)
        if (!keptWhereMapped(TouchedPages::pages[i])) {
            Dl_info near{};
            ::dladdr(reinterpret_cast<void*>(TouchedPages::pages[i]), &near);
            std::fprintf(stderr, "not kept: page at +0x%lx (near %s)\n", (unsigned long)(TouchedPages::pages[i] - code.base),
                         near.dli_sname ? near.dli_sname : "?");
            missing = 1;
        }
    std::fprintf(stderr, "touched %zu pages\n", touched);
    std::_Exit(touched == 0 ? 2 : missing ? 1 : 0);
}

// As a normal user whose memory-lock limit is used up (CAP_IPC_LOCK out of the effective set, the
// limit at what is locked already): two instances of the amp and of the limiter made, the refusals
// waited for; its exit code is the sentences an engine is told, the plug-ins' first (on stderr).
[[noreturn]] void makePlugInsPastTheLimit() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) == 0) {
        data[0].effective &= ~(1u << CAP_IPC_LOCK);
        syscall(SYS_capset, &header, data);
    }
    long lockedKB = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) std::sscanf(line.c_str(), "VmLck: %ld kB", &lockedKB);
    rlimit limit{};
    getrlimit(RLIMIT_MEMLOCK, &limit);
    limit.rlim_cur = rlim_t(lockedKB) * 1024;
    setrlimit(RLIMIT_MEMLOCK, &limit);

    RuruvavOzed::LockRefusals::codeTried(true);
    RuruvavOzed::keepPlugInsCodeResident();
    std::vector<std::unique_ptr<Units::EffectUnit>> units;
    for (const char* uri : {ampURI, ampURI, dplURI}) {
        units.push_back(scanned().instantiate(Units::LV2Plugins::description(uri)));
        units.back()->setFormats({48000, 2}, {48000, 2});
        units.back()->allocateRenderResources();
    }
    RuruvavOzed::LockRefusals engine;
    std::vector<std::string> told;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         told.empty() && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(20)))
        told = engine.told();
    // Every instance's lock has been tried by now (three threads, a few pages each): none says more.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    for (const std::string& more : engine.told()) told.push_back(more);
    for (const std::string& sentence : told) std::fprintf(stderr, "told: %s\n", sentence.c_str());
    std::_Exit(int(told.size()));
}

} // namespace

TEST(LV2HostDeathTest, APlugInsCodeIsKeptInMemoryAsItsInstanceIsMade) {
    hostScratch("lv2-resident");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makeTheAmpAndWaitForItsCode(), ::testing::ExitedWithCode(0), "");
}

TEST(LV2HostDeathTest, WhatAPlugInsRunCallsInTheCLibraryIsKeptInMemoryWithIt) {
    hostScratch("lv2-resident-calls");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makeTheLimiterAndWaitForWhatItsRunCalls(), ::testing::ExitedWithCode(0), "");
}

TEST(LV2HostDeathTest, WhatAnFFTPlugInsRunsReachInFFTWIsKeptInMemoryWithIt) {
    hostScratch("lv2-resident-plans");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makeTheTunerAndTrapWhatItsRunsTouchInFFTW(), ::testing::ExitedWithCode(0), "");
}

TEST(LV2HostDeathTest, APlugInsCodeTheLimitRefusesIsSaidOnceNamingItAndTheLimit) {
    hostScratch("lv2-resident-refused");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(makePlugInsPastTheLimit(), ::testing::ExitedWithCode(1),
                "told: The code of the plug-in “[^”]+” \\([0-9]+ kB\\) could not be locked in memory \\(RLIMIT_MEMLOCK is "
                "[0-9]+ kB\\): under memory pressure the audio thread may wait on the disk for it, and drop out\\. Raise "
                "the memory-lock limit");
}
