#pragma once
// What the threads of a process are doing, read from /proc: for the tests of programs that must end.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace VornAPIKit::Testing {

struct ThreadState {
    std::string task; // its number
    std::string name;
    // The scheduler's letter: R running or waiting for a processor, S asleep, D in the kernel's I/O
    // (pages read back from disk), T stopped; '?' when the thread has gone.
    char state = '?';
    std::string wchan; // where in the kernel it sleeps, when it does

    // Asleep on a wait of its own (a lock, a poll, a timer), the only state in which a thread can be
    // hung: one running, waiting for a processor or for the disk is on its way, however slowly a busy
    // machine lets it go, and a stopped one is held from outside.
    bool asleep() const { return state == 'S'; }
};

inline std::string firstLine(const std::filesystem::path &file)
{
    std::string text;
    std::getline(std::ifstream(file), text);
    return text;
}

// The fields of a /proc stat line after the command, which may itself hold spaces and parentheses:
// the state first.
inline std::string_view statFields(std::string_view stat)
{
    const auto end = stat.rfind(')');
    return end == std::string_view::npos || end + 2 >= stat.size() ? std::string_view() : stat.substr(end + 2);
}

// The threads of `tasks` (a process's /proc/<pid>/task) whose names start with `prefix`.
inline std::vector<ThreadState> threadsOf(const std::filesystem::path &tasks, std::string_view prefix = {})
{
    std::vector<ThreadState> threads;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        ThreadState thread;
        thread.task = task.path().filename().string();
        thread.name = firstLine(task.path() / "comm");
        if (thread.name.rfind(prefix, 0) != 0)
            continue;
        const std::string stat = firstLine(task.path() / "stat");
        const std::string_view fields = statFields(stat);
        if (!fields.empty())
            thread.state = fields.front();
        thread.wchan = firstLine(task.path() / "wchan");
        if (thread.wchan == "0")
            thread.wchan.clear();
        threads.push_back(std::move(thread));
    }
    return threads;
}

inline bool allAsleep(const std::vector<ThreadState> &threads)
{
    return std::all_of(threads.begin(), threads.end(), [](const ThreadState &thread) { return thread.asleep(); });
}

// Each thread's number and name, its state and where it sleeps; empty when there is none.
inline std::string describe(const std::vector<ThreadState> &threads)
{
    std::string text;
    for (const auto &thread : threads)
        text += (text.empty() ? "" : ", ") + thread.task + " " + thread.name + " (state " + thread.state +
                (thread.wchan.empty() ? "" : ", in " + thread.wchan) + ")";
    return text;
}

} // namespace VornAPIKit::Testing
