// The FX board's first draw at a second start: from the click on the FX section until the 3D board
// stands drawn, in a studio started for the second time on one profile, so that what the first start
// left in the graphics caches (Mesa's shader cache, Qt's program binaries) is there. Each start is a
// process of its own, made as the studio's entry makes it (the user's environment kept, the scratch
// folder claimed, the application, the windows), with three or eight of the studio's own pedals on
// the board. Beside the studio as built: the same with Mesa's cache asked for
// (MESA_SHADER_CACHE_DISABLE=false) and without it (=true, as the studio once ran). Goal: as built
// equals the cache on within noise. Needs a GL context:
//   xvfb-run -a -s "-screen 0 1600x1200x24" env QT_QPA_PLATFORM=xcb build/test/bench/bench_OxbaneStudioApp
#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/App/ScratchFolder.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/BoardSceneView.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "Platform/Process/UserEnvironment.h"
#include "RuruvavOzed/Boards/SpacePedal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace OxbaneStudio;

constexpr const char* childFlag = "--first-draw";

bool waitUntil(const std::function<bool()>& holds, int limitMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!holds()) {
        if (waited.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// One start: prints the milliseconds from the click on FX to the drawn board, or nothing when the
// board could not be drawn; then quits as the studio does.
[[noreturn]] void startOnce(int argc, char** argv, int pedals)
{
    Platform::Process::keepUserEnvironment();
    ScratchFolder::claim();
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Oxbane");
    QApplication::setApplicationName("Oxbane Studio");
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    Fonts::registerBundled();
    OxbaneStudioApp studio;
    studio.start();
    QMainWindow* main = studio.mainWindow();
    main->resize(1400, 1000);
    main->show();
    EffectsRack& rack = studio.rack();
    if (!QTest::qWaitForWindowExposed(main) || !waitUntil([&] { return rack.hasScanned(); }, 60'000))
        endProcess(2);
    // The first start puts the pedals on the board; the host keeps them for the next.
    const auto& cases = RuruvavOzed::SpacePedals::allCases();
    std::vector<QUuid> owned;
    for (int i = int(rack.registry().boardPedals().size()); i < pedals; ++i) {
        const RuruvavOzed::SpacePedal pedal = cases[std::size_t(i) % cases.size()];
        if (const auto id = rack.own(RuruvavOzed::SpacePedals::component(pedal), RuruvavOzed::SpacePedals::name(pedal)))
            owned.push_back(*id);
    }
    RuruvavOzed::EffectsRegistry registry = rack.registry();
    for (const QUuid& id : owned)
        registry.addToBoard(id);
    rack.setRegistry(registry);
    rack.loadBoard();
    if (!waitUntil([&] { return rack.units().size() + rack.failed().size() >= std::size_t(pedals); }, 60'000))
        endProcess(3);
    QWidget* fx = main->findChild<QWidget*>("section-effects");
    if (!fx)
        endProcess(4);
    QElapsedTimer drawn;
    drawn.start();
    QTest::mouseClick(fx, Qt::LeftButton, {}, fx->rect().center());
    const bool shown = waitUntil(
        [&] {
            auto* scene = main->findChild<BoardSceneView*>("BoardScene");
            return scene && scene->isVisible() &&
                   scene->showsBoard(QPointF(scene->boardLeft() + 40, scene->height() / 2.0));
        },
        120'000);
    if (shown)
        std::printf("%lld\n", static_cast<long long>(drawn.elapsed()));
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    endProcess(QApplication::exec() == 0 && shown ? 0 : 5);
}

// The environment of a start: this process's, on the profile in `home`, with Mesa's cache variable
// as `mesa` says (none: left out).
std::vector<std::string> environmentFor(const QString& home, const char* mesa)
{
    std::vector<std::string> out;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME=", "XDG_DATA_HOME=", "MESA_SHADER_CACHE_DISABLE="})
            if (text.rfind(name, 0) == 0)
                goto skip;
        out.push_back(text);
    skip:;
    }
    const std::string root = home.toStdString();
    out.push_back("HOME=" + root);
    out.push_back("XDG_CONFIG_HOME=" + root + "/.config");
    out.push_back("XDG_CACHE_HOME=" + root + "/.cache");
    out.push_back("XDG_DATA_HOME=" + root + "/.local/share");
    if (mesa)
        out.push_back(std::string("MESA_SHADER_CACHE_DISABLE=") + mesa);
    return out;
}

// Runs one start and gives its milliseconds, none when it failed.
std::optional<double> runStart(int pedals, std::vector<std::string> environment)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return std::nullopt;
    char self[4096];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::nullopt;
    self[length] = 0;
    std::string count = std::to_string(pedals);
    char* argv[] = {self, const_cast<char*>(childFlag), count.data(), nullptr};
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, self, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t got; spawned == 0 && (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, std::size_t(got));
    ::close(ends[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.empty())
        return std::nullopt;
    return std::stod(said);
}

void firstDraw(benchmark::State& state, const char* mesa)
{
    const int pedals = int(state.range(0));
    QTemporaryDir home;
    const std::vector<std::string> environment = environmentFor(home.path(), mesa);
    if (!runStart(pedals, environment))
        return state.SkipWithError("the first start did not draw the board (a GL context: Xvfb with the xcb platform)");
    for (auto _ : state) {
        const std::optional<double> ms = runStart(pedals, environment);
        if (!ms)
            return state.SkipWithError("a second start did not draw the board");
        state.SetIterationTime(*ms / 1000.0);
    }
}

} // namespace

BENCHMARK_CAPTURE(firstDraw, asBuilt, nullptr)->Arg(3)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstDraw, mesaCacheOn, "false")->Arg(3)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(firstDraw, mesaCacheOff, "true")->Arg(3)->Arg(8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0)
        startOnce(argc, argv, std::atoi(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
