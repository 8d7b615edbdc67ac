// What the studio says when the disk or the kernel refuses the engine something, where the user meets
// it: the song's message line, its tooltip and what a screen reader is told. A take whose audio the
// disk will not read over a stretch, played from the window, is said once as the track it is, however
// many of its blocks are refused; a track's new audio the disk holds past the engine's wait is said
// once, heard once it comes; a studio whose memory-lock limit is too low says so once, naming the
// limit to raise.

#include "StudioTestSupport.h"
#include "VirtualRig.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/ProcessEnd.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/SpacePedal.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/WAVFile.h"
#include "TrackerEngine/engine/te_engine.h"
#include "TrackerEngine/record/te_record_bank.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <linux/capability.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace OxbaneStudio;
namespace fs = std::filesystem;

namespace {

// The test program's own pread(2), which comes before the C library's. It sees the ring reader's
// ("oxb-rings") reads of the scratch files in `folder`; the renders and everything else read as before.
// Refused: while `armed`, every such read of bytes within [refusedFrom, refusedTo) fails with EIO, as
// a disk with bad sectors there answers.
// Held: while `noting`, the files read are noted; while `holding`, every read of a file not noted
// waits until letGo(), as a slow disk keeps the reader waiting on a file it has not read before (a
// new render's) while what it read before is already in. `held` counts the reads waiting now. A test
// lets go on every way out of it, or the reader waits for ever.
struct RingReads {
    static inline std::atomic<bool> armed{false};
    static inline std::atomic<long long> refusedFrom{0}, refusedTo{0};
    static inline std::atomic<int> refused{0};
    static inline char folder[4096] = {};

    static inline std::atomic<bool> noting{false}, holding{false};
    static inline std::atomic<int> held{0};
    static inline std::mutex notedMutex;
    static inline std::vector<std::string> noted;

    static void letGo()
    {
        holding = false;
        holding.notify_all();
    }

    // The scratch file `fd` reads, when the ring reader reads one.
    static std::optional<std::string> ringFile(int fd)
    {
        char name[16] = {};
        if (::pthread_getname_np(::pthread_self(), name, sizeof name) != 0 || std::strcmp(name, "oxb-rings") != 0)
            return std::nullopt;
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t length = ::readlink(link, target, sizeof target - 1);
        if (length <= 0 || std::strncmp(target, folder, std::strlen(folder)) != 0)
            return std::nullopt;
        return std::string(target, std::size_t(length));
    }

    static bool refuses(int fd, long long offset, std::size_t size)
    {
        if (!armed && !noting && !holding)
            return false;
        const std::optional<std::string> file = ringFile(fd);
        if (!file)
            return false;
        if (noting) {
            std::lock_guard lock(notedMutex);
            if (std::find(noted.begin(), noted.end(), *file) == noted.end())
                noted.push_back(*file);
        }
        if (holding && !isNoted(*file)) {
            ++held;
            holding.wait(true);
            --held;
        }
        return armed && offset < refusedTo && offset + static_cast<long long>(size) > refusedFrom;
    }

private:
    static bool isNoted(const std::string& file)
    {
        std::lock_guard lock(notedMutex);
        return std::find(noted.begin(), noted.end(), file) != noted.end();
    }
};

template <class Call>
ssize_t readOrRefuse(const char* symbol, int fd, void* into, std::size_t size, long long offset)
{
    static const auto real = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, symbol));
    if (RingReads::refuses(fd, offset, size)) {
        ++RingReads::refused;
        errno = EIO;
        return -1;
    }
    return real(fd, into, size, offset);
}

} // namespace

extern "C" ssize_t pread(int fd, void* into, size_t size, off_t offset)
{
    return readOrRefuse<ssize_t (*)(int, void*, size_t, off_t)>("pread", fd, into, size, offset);
}

extern "C" ssize_t pread64(int fd, void* into, size_t size, off64_t offset)
{
    return readOrRefuse<ssize_t (*)(int, void*, size_t, off64_t)>("pread64", fd, into, size, offset);
}

namespace {

// What the message line shows and a screen reader reads of it (its accessible description), each time
// the studio's state changes and it differs from the last: the line's messages in the order they came.
class LineReadings {
public:
    explicit LineReadings(OxbaneStudioApp& app)
    {
        QObject::connect(&app.model(), &AppModel::changed, context_.get(), [this, &app] {
            // Read once every view has followed the change (the line's own may be connected later).
            QMetaObject::invokeMethod(context_.get(), [this, &app] { read(app); }, Qt::QueuedConnection);
        });
    }
    // Reads no more, the readings due dropped: before the studio closes, whose window a reading due
    // would look at while it goes.
    void stop() { context_.reset(); }
    // The readings that hold `words`.
    QStringList holding(const QString& words) const { return readings.filter(words); }
    QStringList readings;

private:
    void read(const OxbaneStudioApp& app)
    {
        const QWidget* window = app.mainWindow();
        auto* line = window ? window->findChild<StudioText*>(QStringLiteral("StatusReport")) : nullptr;
        QAccessibleInterface* reader = line ? QAccessible::queryAccessibleInterface(line) : nullptr;
        if (!line || !reader)
            return;
        const QString text = line->isVisible() ? reader->text(QAccessible::Description) : QString();
        if (readings.isEmpty() || readings.back() != text)
            readings << text;
    }
    std::unique_ptr<QObject> context_ = std::make_unique<QObject>();
};

constexpr int takeRate = 48000;

// A song "Dusk" of one track whose take is `seconds` of a 220 Hz tone, on the interface `uid`, the
// track played through `board` where one is given.
fs::path songOfATake(const std::string& scratchName, int seconds, const std::string& uid,
                     const std::optional<RuruvavOzed::Board>& board = std::nullopt)
{
    RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch(scratchName) / "Dusk.talvek", "Dusk");
    std::vector<float> tone(std::size_t(seconds) * takeRate);
    for (std::size_t n = 0; n < tone.size(); ++n)
        tone[n] = 0.3f * std::sin(2 * 3.14159265f * 220.0f * float(n) / takeRate);
    RuruvavOzed::WAVFile::write(doc.audioURL() / "T01.wav", {tone}, takeRate);
    doc.song.takes.push_back(RuruvavOzed::Take(doc.song.tracks.at(0).id, "T01.wav", 0, std::int64_t(tone.size())));
    doc.song.deviceUID = uid;
    if (board)
        doc.song.attach(board, doc.song.tracks.at(0).id);
    doc.save();
    return doc.url;
}

// The studio started on `song`, its interface's cycles driven by `rig`, its track's audio in.
void startDriven(std::unique_ptr<OxbaneStudioApp>& app, const fs::path& song, StudioTest::VirtualRig& rig)
{
    ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    AppModel& model = app->model();
    ASSERT_TRUE(model.device) << model.message;
    rig.drive(model.engine);
    ASSERT_TRUE(StudioTest::until([&] { return model.rendering.empty() && model.heardFiles.count(1); }));
}

// The message line shows `said` whole: its text, its tooltip, and what a screen reader reads of it.
void expectShown(StudioText& report, const QString& said)
{
    EXPECT_TRUE(report.isVisible());
    EXPECT_EQ(report.text(), said);
    EXPECT_EQ(report.toolTip(), said);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(&report);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text(QAccessible::Name), said);
    EXPECT_EQ(shown->text(QAccessible::Description), said);
}

} // namespace

// Fifteen seconds of the take the disk will not read, some 170 blocks of the ring reader's, each
// read again later: played through from the window, the song says once, as its track, that its audio
// could not be read and why, on the line the window shows and to a screen reader; the song plays on
// to its end.
TEST(EngineRefusalMessages, ATakeTheDiskWillNotReadIsSaidOnceHoweverManyOfItsBlocksFail)
{
    StudioTest::FreshSettings fresh;
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Refusing Disk Box";
    config.uid = "test.refused-reads";
    StudioTest::VirtualRig rig(config, 8);
    const fs::path song = songOfATake("refused-reads", 40, config.uid);
    std::unique_ptr<OxbaneStudioApp> app;
    ASSERT_NO_FATAL_FAILURE(startDriven(app, song, rig));
    AppModel& model = app->model();
    LineReadings line(*app);
    const std::string track = model.doc->song.tracks.at(0).name;

    std::snprintf(RingReads::folder, sizeof RingReads::folder, "%s",
                  RuruvavOzed::SampleFile::scratchFolder().c_str());
    RingReads::refusedFrom = 20LL * takeRate * 4;
    RingReads::refusedTo = 35LL * takeRate * 4;
    RingReads::refused = 0;
    RingReads::armed = true;
    QWidget* play = StudioTest::shownChild(app->mainWindow(), QStringLiteral("PlayStop"));
    ASSERT_TRUE(play);
    user::click(play);
    ASSERT_TRUE(StudioTest::until([&] { return model.isPlaying; }));
    // Played to the song's end, where the studio stops by itself.
    EXPECT_TRUE(StudioTest::waitUntil([&] { return !model.isPlaying; }, 120)) << "the song never reached its end";
    StudioTest::outlast(1000); // the ticks after the end say nothing more
    RingReads::armed = false;
    EXPECT_GE(RingReads::refused.load(), 100) << "the disk refused few reads: the stretch was not played through";

    const QString said = QString::fromStdString(
        "⚠︎ " + track + "'s audio could not be read from the disk (" + std::strerror(EIO) +
        "); it plays silence where it could not be read.");
    auto* report = app->mainWindow()->findChild<StudioText*>(QStringLiteral("StatusReport"));
    ASSERT_TRUE(report);
    expectShown(*report, said);
    EXPECT_EQ(line.holding(QStringLiteral("could not be read from the disk")), QStringList{said})
        << line.readings.join(QStringLiteral("\n")).toStdString();
    StudioTest::grabBothAppearances(*app->mainWindow(), "engine-refusal-messages", "take-not-read");

    line.stop();
    rig.halt();
    StudioTest::closeStudio(app);
}

namespace {

// What the interface plays on its first output, as it leaves the interface: the virtual device's
// cycles hand it over on the rig's thread.
struct InterfaceOutput {
    std::mutex lock;
    std::vector<float> left;

    void listen(Platform::Audio::VirtualDevice& device)
    {
        left.reserve(std::size_t(90) * takeRate);
        device.setOutputSink([this](const oxb_audio_buffer_list& output, std::int64_t) {
            const oxb_audio_buffer& buffer = output.buffers[0];
            std::lock_guard hold(lock);
            for (std::uint32_t i = 0; i < buffer.bytes / sizeof(float); i += buffer.channels)
                left.push_back(buffer.data[i]);
        });
    }
    std::size_t count()
    {
        std::lock_guard hold(lock);
        return left.size();
    }
    std::vector<float> copy()
    {
        std::lock_guard hold(lock);
        return left;
    }
};

// The amplitude of `hz` in `frames` samples of `heard` from `from` (a Goertzel filter).
double amplitudeAt(const std::vector<float>& heard, std::size_t from, std::size_t frames, double hz)
{
    const double w = 2 * M_PI * hz / takeRate;
    double s1 = 0, s2 = 0;
    for (std::size_t n = from; n < from + frames && n < heard.size(); ++n) {
        const double s = double(heard[n]) + 2 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return 2 * std::sqrt(std::max(0.0, s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2)) / double(frames);
}

// What a tenth of a second of the output from `from` sounds like: the sub-octave board's print of the
// 220 Hz tone (its 110 Hz below, at some 0.7 of the tone), the tone as recorded, or neither (silence,
// a fade). The metronome's click on a bar's first beat lifts the 110 Hz of the tone as recorded to
// some 0.2 of it.
enum class Sound { board, dry, other };
Sound soundOf(const std::vector<float>& heard, std::size_t from)
{
    constexpr std::size_t tenth = takeRate / 10;
    const double sub = amplitudeAt(heard, from, tenth, 110), tone = amplitudeAt(heard, from, tenth, 220);
    if (sub > 0.02 && sub > 0.4 * tone)
        return Sound::board;
    if (tone > 0.02 && sub < 0.3 * tone)
        return Sound::dry;
    return Sound::other;
}

} // namespace

// A track played through a board while the song plays: the user takes its board off, and the disk
// does not give the ring reader a byte of the new audio for longer than the engine waits for it. The
// old audio plays on through the wait, the new is taken up all the same, silent until it comes, then
// heard; the dropouts the interface line shows grow, and the message line says why once, on the line,
// its tooltip and to a screen reader. A read that waits is not a read refused: nothing more is said.
TEST(EngineRefusalMessages, ANewAudioTheDiskHoldsPastTheWaitIsSaidOnceAndHeardOnceItComes)
{
    RuruvavOzed::SpacePedals::registerAll();
    StudioTest::FreshSettings fresh;
    Platform::Audio::VirtualDeviceConfig config;
    config.name = "Slow Disk Box";
    config.uid = "test.held-reads";
    StudioTest::VirtualRig rig(config, 2);
    InterfaceOutput heard;
    heard.listen(*rig.device);
    using RuruvavOzed::SpacePedal;
    namespace Pedals = RuruvavOzed::SpacePedals;
    const RuruvavOzed::Board sub("Sub", {RuruvavOzed::BoardSlot{QUuid::createUuid(), Pedals::name(SpacePedal::suboctave),
                                                                 Pedals::component(SpacePedal::suboctave), {}, true}});
    const fs::path song = songOfATake("held-reads", 60, config.uid, sub);
    std::snprintf(RingReads::folder, sizeof RingReads::folder, "%s",
                  RuruvavOzed::SampleFile::scratchFolder().c_str());
    std::unique_ptr<OxbaneStudioApp> app;
    ASSERT_NO_FATAL_FAILURE(startDriven(app, song, rig));
    AppModel& model = app->model();
    LineReadings line(*app);

    // The file the reader reads as the song plays, the board's print (not the audio as recorded, which
    // the track played while its board rendered), is noted.
    {
        std::lock_guard lock(RingReads::notedMutex);
        RingReads::noted.clear();
    }
    RingReads::noting = true;
    QWidget* play = StudioTest::shownChild(app->mainWindow(), QStringLiteral("PlayStop"));
    ASSERT_TRUE(play);
    user::click(play);
    ASSERT_TRUE(StudioTest::until([&] { return model.isPlaying; }));
    ASSERT_TRUE(StudioTest::waitUntil([&] {
        std::lock_guard lock(RingReads::notedMutex);
        return model.engine.position() > takeRate && !RingReads::noted.empty();
    }));
    RingReads::noting = false;
    RingReads::holding = true;
    struct LetGo {
        ~LetGo() { RingReads::letGo(); }
    } letGo;
    const int dropoutsBefore = model.xruns;

    // The board's one pedal bypassed by its footswitch, as the FX screen hands the edit over.
    std::optional<RuruvavOzed::Board> bypassed = model.doc->song.board(1);
    ASSERT_TRUE(bypassed);
    bypassed->slots_.at(0).on = false;
    model.boardsChanged({*bypassed});
    const std::size_t chosenAt = heard.count();

    // Held past the wait: the swap is taken up all the same, then the disk lets go.
    // (Read from the engine's count: the studio's own look at the late swaps takes them as told.)
    ASSERT_TRUE(StudioTest::waitUntil([&] { return te_late_swaps(model.engine.kernel()) > 0; }));
    ASSERT_GT(RingReads::held.load(), 0) << "the new audio was never asked of the disk";
    RingReads::letGo();
    const std::size_t letGoAt = heard.count();
    ASSERT_TRUE(StudioTest::waitUntil([&] { return heard.count() > letGoAt + std::size_t(4) * takeRate; }));
    const std::vector<float> out = heard.copy();

    constexpr std::size_t tenth = takeRate / 10;
    // Through the wait (from the choice on, two seconds less the fade) the board is heard.
    for (std::size_t at = chosenAt; at + tenth <= chosenAt + std::size_t(TE_SWAP_WAIT_SECONDS) * takeRate - 2 * tenth;
         at += tenth)
        ASSERT_EQ(soundOf(out, at), Sound::board) << "at " << double(at) / takeRate << " s: the old audio stopped";
    // Once the new audio came it is heard, the board never again.
    std::size_t dryFrom = out.size();
    for (std::size_t at = chosenAt; at + tenth <= out.size() && dryFrom == out.size(); at += tenth)
        if (soundOf(out, at) == Sound::dry)
            dryFrom = at;
    ASSERT_LT(dryFrom, out.size()) << "the new audio was never heard";
    EXPECT_GE(dryFrom, chosenAt + std::size_t(TE_SWAP_WAIT_SECONDS) * takeRate - tenth) << "heard before it came";
    for (std::size_t at = dryFrom; at + tenth <= out.size(); at += tenth)
        ASSERT_EQ(soundOf(out, at), Sound::dry) << "at " << double(at - chosenAt) / takeRate << " s after the edit";

    // What the studio says.
    const QString said = QStringLiteral("⚠︎ A track's new audio was not read from the disk within 2 seconds; it plays on, "
                                        "silent where the audio had not come yet.");
    auto* report = app->mainWindow()->findChild<StudioText*>(QStringLiteral("StatusReport"));
    ASSERT_TRUE(report);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return report->text() == said; })) << report->text().toStdString();
    auto* dropouts = app->mainWindow()->findChild<StudioText*>(QStringLiteral("DeviceDropouts"));
    ASSERT_TRUE(dropouts);
    ASSERT_TRUE(StudioTest::waitUntil([&] { return model.xruns > dropoutsBefore; }));
    StudioTest::outlast(1000); // the ticks after say nothing more
    EXPECT_TRUE(dropouts->isVisible());
    EXPECT_EQ(dropouts->text(), QStringLiteral("· %1 dropouts since open").arg(model.xruns));
    expectShown(*report, said);
    EXPECT_EQ(line.holding(QStringLiteral("⚠︎")), QStringList{said}) << line.readings.join(QStringLiteral("\n")).toStdString();
    StudioTest::grabBothAppearances(*app->mainWindow(), "engine-refusal-messages", "late-swap");

    line.stop();
    rig.halt();
    StudioTest::closeStudio(app);
}

namespace {

// While it lives, this thread and the threads it starts may lock no more than `kilobytes`, as a normal
// user: the limit is set and CAP_IPC_LOCK (which lets root pass it) is out of the thread's effective set.
void lockNoMoreThan(rlim_t kilobytes)
{
    rlimit limit{};
    ::getrlimit(RLIMIT_MEMLOCK, &limit);
    limit.rlim_cur = kilobytes * 1024;
    ::setrlimit(RLIMIT_MEMLOCK, &limit);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return;
    data[0].effective &= ~(1u << CAP_IPC_LOCK);
    ::syscall(SYS_capset, &header, data);
}

const fs::path lockRun = OXB_TEST_TMP "/lock-refused";

// The studio under a limit of 64 kB, started as a person starts it, playing a song: what its window
// and a screen reader were told, a line each in result.txt.
void startUnderALowLockLimit()
{
    lockNoMoreThan(64);
    // The rings' sentence is said where a swap could take their pages; this machine may have none.
    te_record_banks_assume_pageable(1);
    std::ofstream result(lockRun / "result.txt");
    result << std::unitbuf;
    {
        Platform::Audio::VirtualDeviceConfig config;
        config.name = "Locked Out Box";
        config.uid = "test.lock-refused";
        StudioTest::VirtualRig rig(config, 8);
        const fs::path song = songOfATake("lock-refused-song", 10, config.uid);
        std::unique_ptr<OxbaneStudioApp> app = std::make_unique<OxbaneStudioApp>();
        app->start();
        // Watched from before the first tick: the refusals of the start are said moments after it.
        LineReadings readings(*app);
        app->model().openSong(song);
        QApplication::setActiveWindow(app->mainWindow());
        static_cast<void>(QTest::qWaitForWindowActive(app->mainWindow()));
        StudioTest::until([&] { return app->mainWindow()->findChild<QLineEdit*>("SongName") != nullptr; });
        StudioTest::outlast(400);
        rig.drive(app->model().engine);
        QWidget* play = StudioTest::shownChild(app->mainWindow(), QStringLiteral("PlayStop"));
        if (play)
            user::click(play);
        // Played to its end, with every track's ring made and refused on the way.
        StudioTest::waitUntil([&] { return app->model().isPlaying; }, 20);
        StudioTest::waitUntil([&] { return !app->model().isPlaying; }, 120);
        StudioTest::outlast(1000);
        const auto* line = app->mainWindow()->findChild<StudioText*>(QStringLiteral("StatusReport"));
        result << "shown\t" << (line && line->isVisible() ? line->text().toStdString() : std::string()) << '\n';
        QAccessibleInterface* shown = line ? QAccessible::queryAccessibleInterface(const_cast<StudioText*>(line)) : nullptr;
        result << "read\t" << (shown ? shown->text(QAccessible::Description).toStdString() : std::string()) << '\n';
        for (const QString& told : readings.readings)
            result << "told\t" << told.toStdString() << '\n';
        if (line)
            StudioTest::grabBothAppearances(*app->mainWindow(), "engine-refusal-messages", "lock-refused");
        readings.stop();
        rig.halt();
        StudioTest::closeStudio(app);
    }
    result.close();
    OxbaneStudio::endProcess(0);
}

} // namespace

// A studio whose memory-lock limit leaves no room (64 kB, far under what the record rings, the cycle's
// code and a track's ring need) plays all the same, and its message line says, once each, that the
// engine's code and its audio memory could not be locked, and (a swap assumed) what a cycle touches
// besides, naming the limit to raise; a screen reader is told the same, once each. In a process of its own, as the cycle's code is locked once a process.
TEST(EngineRefusalMessagesDeathTest, ALowMemoryLockLimitIsSaidOnceNamingTheLimitToRaise)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fs::remove_all(lockRun);
    fs::create_directories(lockRun);
    EXPECT_EXIT(startUnderALowLockLimit(), ::testing::ExitedWithCode(0), "");

    std::multimap<std::string, std::string> result;
    std::ifstream in(lockRun / "result.txt");
    for (std::string row; std::getline(in, row);)
        if (const auto tab = row.find('\t'); tab != std::string::npos)
            result.emplace(row.substr(0, tab), row.substr(tab + 1));
    const auto one = [&](const std::string& key) {
        const auto found = result.find(key);
        return found == result.end() ? std::string("(nothing)") : found->second;
    };
    const std::string raise =
        "Raise the memory-lock limit (ulimit -l; a memlock line in /etc/security/limits.conf, such as the audio group's "
        "“@audio - memlock unlimited” with you in the group) to keep it in memory.";
    const std::string said = "⚠︎ The audio engine's code (" + std::to_string(te_cycle_resident_bytes() / 1024) +
                             " kB) could not be locked in memory (RLIMIT_MEMLOCK is 64 kB): under memory pressure the "
                             "audio thread may wait on the disk for it, and drop out. " + raise +
                             " Audio memory could not be locked (RLIMIT_MEMLOCK is 64 kB): recording and playback carry "
                             "on unlocked, and under memory pressure the kernel may page out what the audio thread reads "
                             "next. " + raise;
    // Where a swap could take them (assumed here), what a cycle touches beyond the code is said too,
    // once, after the first cycle: its size depends on the stack's and the heap's pages.
    const std::string swapSaid = "⚠︎ With swap in use, ";
    const std::string swapLeft =
        " kB of the memory the audio thread touches every cycle (its stack, the engine's state and buffers and the ring "
        "of 1 track) could not be locked in memory (RLIMIT_MEMLOCK is 64 kB): under memory pressure the kernel may swap "
        "it out, and the audio thread wait on the disk for it, and drop out. " + raise;
    const auto saysWhatSwapTakes = [&](const std::string& text) {
        return text.rfind(swapSaid, 0) == 0 && text.size() > swapSaid.size() + swapLeft.size() &&
               text.compare(text.size() - swapLeft.size(), swapLeft.size(), swapLeft) == 0;
    };
    std::vector<std::string> told;
    for (auto [at, end] = result.equal_range("told"); at != end; ++at)
        if (at->second.find("could not be locked") != std::string::npos)
            told.push_back(at->second);
    ASSERT_EQ(told.size(), 2u) << "the line's messages that name the lock, once each";
    EXPECT_EQ(told[0], said);
    EXPECT_TRUE(saysWhatSwapTakes(told[1])) << told[1];
    EXPECT_EQ(one("shown"), told[1]) << "the line shows the last said";
    EXPECT_EQ(one("read"), told[1]);
}
