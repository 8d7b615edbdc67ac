// SIGTERM to the running studio ends it as quitting does: the song is saved and the WAV files no
// take names go to the desktop's trash (read back with trash-cli). After a save that failed, or
// with an audio folder that is a link, nothing moves. The chat archive is looked after at start,
// whichever screen is shown.

#include "StudioTestSupport.h"

#include "../Model/Zorlo/ScriptedServer.h"

#include "RuruvavOzed/Song/AtomicFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSettings>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#ifdef OXB_STUDIO_EXE

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

void touchTake(const fs::path& path) { std::ofstream(path) << "RIFF"; }

// True once the process has a handler for SIGTERM: from then on the signal quits it cleanly.
bool catchesTerm(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

struct Child {
    pid_t pid = -1;
    int status = 0;
};

// Starts the studio on `song` (none when empty) with private folders and the `extra` environment;
// `fileSizeLimit` > 0 makes every larger write fail. With `before`, the studio is the last arguments of
// that command, which runs in a process group of its own.
Child launch(const fs::path& song, const fs::path& home, rlim_t fileSizeLimit, const std::vector<std::string>& extra = {},
             const std::vector<std::string>& before = {})
{
    std::vector<std::string> environment = {
        "XDG_DATA_HOME=" + (home / "data").string(),       "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_CACHE_HOME=" + (home / "cache").string(),     "OXBANE_STUDIO_SUPPORT=" + (home / "support").string(),
        "QT_QPA_PLATFORM=offscreen",                       "OXB_AUDIO_BACKENDS=none",
        "HOME=" + home.string(),                           "PATH=/usr/bin:/bin",
    };
    environment.insert(environment.end(), extra.begin(), extra.end());
    // A sanitizer run's options reach the studio it starts.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "TSAN_OPTIONS"})
        if (const char* value = getenv(name))
            environment.push_back(std::string(name) + "=" + value);
    std::vector<std::string> arguments = before;
    arguments.push_back(OXB_STUDIO_EXE);
    if (!song.empty())
        arguments.push_back(song.string());
    std::vector<char*> argv, envp;
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        if (!before.empty())
            setpgid(0, 0);
        if (fileSizeLimit > 0) {
            // Root ignores permissions; a size limit makes the write fail for anyone.
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// SIGTERM once the studio handles it (and `ready` says so), then its exit. A signal that comes while
// the studio is still starting up waits for its event loop.
void terminate(Child& child, const std::function<bool()>& ready = [] { return true; })
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!catchesTerm(child.pid) || !ready()) {
        ASSERT_EQ(waitpid(child.pid, &child.status, WNOHANG), 0) << "the studio ended before it was asked to";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the studio never installed its handler, or never got ready";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child.pid, SIGTERM);
    ASSERT_EQ(waitpid(child.pid, &child.status, 0), child.pid);
    EXPECT_TRUE(WIFEXITED(child.status)) << "ended by a signal instead of quitting";
    EXPECT_EQ(WEXITSTATUS(child.status), 0);
}

std::string trashList(const fs::path& home)
{
    const std::string command = "XDG_DATA_HOME='" + (home / "data").string() + "' trash-list 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Song folder with one take named by the song, two orphans, a text file. Its song.json holds a number
// the studio writes another way (as another program may write it), so that the load writes it again.
fs::path makeSong(const fs::path& where)
{
    const fs::path folder = where / "Term.talvek";
    SongDocument document = SongDocument::create(folder, "Term");
    document.song.takes.push_back(Take(1, "T01-track-take01.wav", 0, 48000));
    document.save();
    std::string other = AtomicFile::read(document.jsonURL());
    const std::string level = "\"clickLevel\" : 0.5,";
    const size_t at = other.find(level);
    EXPECT_NE(at, std::string::npos) << other;
    if (at != std::string::npos)
        other.replace(at, level.size(), "\"clickLevel\" : 0.50,");
    std::ofstream(document.jsonURL(), std::ios::trunc) << other;
    for (const char* name : {"T01-track-take01.wav", "T01-track-take02.wav", "T01-LOUD.WAV", "notes.txt"})
        touchTake(document.audioURL() / name);
    return folder;
}

int songReplacements(int fd)
{
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n; p += sizeof(inotify_event) + reinterpret_cast<inotify_event*>(p)->len)
            if (std::string(reinterpret_cast<inotify_event*>(p)->name) == "song.json")
                ++count;
    return count;
}

TEST(Termination, SIGTERMSavesAndTrashesOrphanedTakes)
{
    const fs::path home = StudioTest::scratch("term-saves");
    const fs::path song = makeSong(home);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    inotify_add_watch(watch, song.c_str(), IN_MOVED_TO);

    // inotify folds identical events that were not read yet into one: read the load's write first.
    Child child = launch(song, home, 0);
    terminate(child, [&] { return songReplacements(watch) == 1; });

    // The song was saved as it stands when it was loaded: the quit does not write it again.
    EXPECT_EQ(songReplacements(watch), 0) << "song.json written again when the studio quit, unchanged";
    close(watch);
    EXPECT_EQ(Song::decode(AtomicFile::read(song / "song.json")).takes.size(), 1u);
    const fs::path audio = song / "audio";
    EXPECT_TRUE(fs::exists(audio / "T01-track-take01.wav"));
    EXPECT_TRUE(fs::exists(audio / "notes.txt"));
    EXPECT_FALSE(fs::exists(audio / "T01-track-take02.wav"));
    EXPECT_FALSE(fs::exists(audio / "T01-LOUD.WAV"));

    const std::string listed = trashList(home);
    EXPECT_NE(listed.find((audio / "T01-track-take02.wav").string()), std::string::npos) << listed;
    EXPECT_NE(listed.find((audio / "T01-LOUD.WAV").string()), std::string::npos) << listed;
    EXPECT_EQ(listed.find("take01"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("notes.txt"), std::string::npos) << listed;
}

TEST(Termination, AFailedSaveMovesNothing)
{
    const fs::path home = StudioTest::scratch("term-failed");
    const fs::path song = makeSong(home);
    const std::string before = AtomicFile::read(song / "song.json");

    Child child = launch(song, home, 64);
    terminate(child);

    EXPECT_EQ(AtomicFile::read(song / "song.json"), before);
    for (const char* name : {"T01-track-take01.wav", "T01-track-take02.wav", "T01-LOUD.WAV", "notes.txt"})
        EXPECT_TRUE(fs::exists(song / "audio" / name)) << name;
    EXPECT_FALSE(fs::exists(home / "data" / "Trash" / "files"));
}

TEST(Termination, ALinkedAudioFolderIsLeftAlone)
{
    const fs::path home = StudioTest::scratch("term-linked");
    const fs::path song = makeSong(home);
    const fs::path elsewhere = home / "elsewhere";
    fs::rename(song / "audio", elsewhere);
    fs::create_directory_symlink(elsewhere, song / "audio");

    Child child = launch(song, home, 0);
    terminate(child);

    for (const char* name : {"T01-track-take01.wav", "T01-track-take02.wav", "T01-LOUD.WAV", "notes.txt"})
        EXPECT_TRUE(fs::exists(elsewhere / name)) << name;
    EXPECT_TRUE(fs::is_symlink(song / "audio"));
    EXPECT_FALSE(fs::exists(home / "data" / "Trash" / "files"));
}

// A model server on this computer streams 50 MB of answer (800 chunks of 64 KB, one endless word)
// into the studio's assistant; once the turn is over and the chats are saved, SIGTERM ends the
// studio as quitting does.
TEST(Termination, SIGTERMAfterAFiftyMegabyteAnswerSavesTheChatsAndExits)
{
    const fs::path home = StudioTest::scratch("term-answer");
    OxbaneStudio::Test::ScriptedServer server;
    QByteArray answer;
    const QByteArray piece = R"(data: {"choices":[{"delta":{"content":")" + QByteArray(64 * 1024, 'x') + R"("}}]})" "\n\n";
    for (int i = 0; i < 800; ++i)
        answer += piece;
    answer += "data: [DONE]\n\n";
    server.script = [&](const OxbaneStudio::Test::ScriptedRequest& request) {
        if (request.target.endsWith("/v1/models"))
            return OxbaneStudio::Test::ScriptedAnswer{200, R"({"data":[{"id":"org/tiny-7b"}]})", "application/json"};
        return OxbaneStudio::Test::ScriptedAnswer{200, answer, "text/event-stream", false, -1, false, 64 * 1024, 0};
    };
    const fs::path settingsFolder = home / "config" / "Oxbane";
    {
        QSettings settings(QString::fromStdString((settingsFolder / "Oxbane Studio.conf").string()), QSettings::IniFormat);
        settings.setValue("zorlo.localModelServer", server.url().toString());
    }
    const fs::path archive = settingsFolder / "vorn.chats.json";
    Child child = launch({}, home, 0,
                         {"OXBANE_STUDIO_SECTION=zorlo", "STUDIO_ZORLO_SEND=Tell me everything",
                          "STUDIO_ZORLO_MODEL=device:" + server.url().toString().toStdString() + "|org/tiny-7b"});
    // A studio left behind by a failed check is ended with it.
    struct Reaper {
        Child& child;
        ~Reaper()
        {
            if (waitpid(child.pid, &child.status, WNOHANG) == 0) {
                kill(child.pid, SIGKILL);
                waitpid(child.pid, &child.status, 0);
            }
        }
    } reaper{child};
    // The chats are saved when the turn ends.
    QDeadlineTimer deadline(240'000);
    while (!fs::exists(archive) && !deadline.hasExpired() && waitpid(child.pid, &child.status, WNOHANG) == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(fs::exists(archive)) << "the turn never ended";
    terminate(child);
    const std::string saved = AtomicFile::read(archive);
    EXPECT_NE(saved.find("Tell me everything"), std::string::npos);
    EXPECT_LT(saved.size(), size_t(2) << 20);
}

// A kill while the chats were written left a temporary file, and the archive beside it no longer
// reads: both are dealt with when the studio starts, though the assistant is never shown.
TEST(Termination, TheChatArchiveIsSweptAndADamagedOneKeptAsideAtStart)
{
    const fs::path home = StudioTest::scratch("term-chats");
    const fs::path settingsFolder = home / "config" / "Oxbane";
    fs::create_directories(settingsFolder);
    const fs::path archive = settingsFolder / "vorn.chats.json";
    const fs::path temporary = settingsFolder / ".vorn.chats.json.Ab12Cd";
    const std::string damaged = R"({"chats": [{"id": "A", "rows": [)";
    std::ofstream(archive) << damaged;
    std::ofstream(temporary) << R"({"chats": [)";
    // Written by the run that was killed, not by one starting now.
    fs::last_write_time(temporary, fs::file_time_type::clock::now() - std::chrono::hours(1));

    const auto aside = [&] {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(settingsFolder))
            if (entry.path().filename().string().rfind("vorn.chats.json.bad-", 0) == 0)
                found.push_back(entry.path());
        return found;
    };
    Child child = launch({}, home, 0);
    terminate(child, [&] { return !fs::exists(temporary) && aside().size() == 1; });

    EXPECT_FALSE(fs::exists(temporary));
    const std::vector<fs::path> kept = aside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(AtomicFile::read(kept.front()), damaged) << "the damaged archive is kept as it was";
    EXPECT_EQ(fs::status(kept.front()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    // What could be read is back under the archive's name: here, nothing.
    EXPECT_EQ(AtomicFile::read(archive), R"({"chats":[]})");
}

// A script that holds a lock for its steps, `flock job.lock sh -c 'oxbane-studio …; next step'`, keeps
// it after the studio quits: another `flock -n job.lock` does not get it while the next step runs.
TEST(Termination, ALockTheStudioWasStartedWithStaysItsStartersAfterTheQuit)
{
    const fs::path home = StudioTest::scratch("term-flock");
    const fs::path song = makeSong(home);
    const fs::path job = home / "job.lock", pidFile = home / "studio.pid", ended = home / "studio.pid.ended";
    // The inner shell says its pid and becomes the studio; the outer one goes on to its next step.
    const std::string script = R"(sh -c "echo \$\$ > \"\$0\"; exec \"\$@\"" "$0" "$@"; touch "$0.ended"; sleep 60)";
    Child wrapper = launch(song, home, 0, {}, {"/usr/bin/flock", job.string(), "sh", "-c", script, pidFile.string()});
    const auto studioPid = [&] {
        std::ifstream said(pidFile);
        pid_t pid = -1;
        said >> pid;
        return pid;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (studioPid() <= 0 || !catchesTerm(studioPid())) {
        ASSERT_EQ(waitpid(wrapper.pid, &wrapper.status, WNOHANG), 0) << "the script ended before the studio started";
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the studio never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(studioPid(), SIGTERM);
    while (!fs::exists(ended) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool nextStep = fs::exists(ended);
    const int another = open(job.c_str(), O_RDWR | O_CLOEXEC);
    const bool taken = another >= 0 && flock(another, LOCK_EX | LOCK_NB) == 0;
    close(another);
    kill(-wrapper.pid, SIGKILL);
    waitpid(wrapper.pid, &wrapper.status, 0);
    ASSERT_TRUE(nextStep) << "the studio did not quit";
    EXPECT_FALSE(taken) << "another flock got the script's lock while its next step ran";
}

} // namespace

#endif
