#pragma once
// What the threads of a process are doing, read from /proc: for the tests of programs that must end.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace VornAPIKit::Testing {

// Each thread of `tasks` (a process's /proc/<pid>/task) whose name starts with `prefix`: its number and
// name, its scheduler state (R running or waiting for a processor, S sleeping, D in the kernel's I/O)
// and where in the kernel it sleeps. Empty when there is none.
inline std::string threadStates(const std::filesystem::path &tasks, std::string_view prefix = {})
{
    const auto line = [](const std::filesystem::path &file) {
        std::string text;
        std::getline(std::ifstream(file), text);
        return text;
    };
    std::string text;
    std::error_code error;
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        const std::string name = line(task.path() / "comm");
        if (name.rfind(prefix, 0) != 0)
            continue;
        const std::string stat = line(task.path() / "stat");
        const auto end = stat.rfind(')');
        const std::string state = end == std::string::npos || end + 2 >= stat.size() ? "?" : stat.substr(end + 2, 1);
        const std::string wchan = line(task.path() / "wchan");
        text += (text.empty() ? "" : ", ") + task.path().filename().string() + " " + name + " (state " + state +
                (wchan.empty() || wchan == "0" ? "" : ", in " + wchan) + ")";
    }
    return text;
}

} // namespace VornAPIKit::Testing
