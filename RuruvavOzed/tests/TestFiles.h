#pragma once

// Small helpers the core's tests share: scratch paths, whole-file bytes, hand-made RIFF files and
// running the independent command-line readers.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <future>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TestFiles {

inline std::filesystem::path scratch(const std::string& name) {
    std::filesystem::path dir = std::filesystem::path(OXB_TEST_TMP) / "studio-core";
    std::filesystem::create_directories(dir);
    return dir / name;
}

// A fresh, empty folder under the scratch folder.
inline std::filesystem::path emptyFolder(const std::string& name) {
    const std::filesystem::path dir = scratch(name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The names in a folder, sorted; none when it cannot be read.
inline std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The names in a folder once they are `expected` (sorted), for what the code under test removes on a
// thread of its own: looks every 10 ms, for at most `limit`, and gives what the folder holds then.
inline std::vector<std::string> entriesOnce(const std::filesystem::path& folder, const std::vector<std::string>& expected,
                                            std::chrono::milliseconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<std::string> names = entries(folder);
    while (names != expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        names = entries(folder);
    }
    return names;
}

inline std::vector<uint8_t> bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void save(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

inline uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
inline uint16_t u16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

inline void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A RIFF/WAVE file assembled chunk by chunk, sizes as given (so tests can lie about them).
struct Riff {
    std::vector<uint8_t> data{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};

    Riff& chunk(const char id[4], const std::vector<uint8_t>& body, int64_t declared = -1, bool pad = true) {
        data.insert(data.end(), id, id + 4);
        put32(data, uint32_t(declared < 0 ? body.size() : uint64_t(declared)));
        data.insert(data.end(), body.begin(), body.end());
        if (pad && (body.size() & 1)) data.push_back(0);
        return *this;
    }
    Riff& fmt(int tag, int channels, int rate, int bits, int subFormat = -1, size_t size = 16) {
        std::vector<uint8_t> b;
        put16(b, uint32_t(tag));
        put16(b, uint32_t(channels));
        put32(b, uint32_t(rate));
        put32(b, uint32_t(rate * channels * bits / 8));
        put16(b, uint32_t(channels * bits / 8));
        put16(b, uint32_t(bits));
        if (subFormat >= 0) {
            put16(b, 22);
            put16(b, uint32_t(bits));
            put32(b, 0);
            put16(b, uint32_t(subFormat));
            for (int i = 0; i < 14; ++i) b.push_back(0);
        }
        b.resize(std::max(size, b.size()), 0);
        return chunk("fmt ", b);
    }
};

// Runs a shell command and returns what it printed; the exit status goes to *status.
inline std::string run(const std::string& command, int* status = nullptr) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int rc = pclose(pipe);
    if (status) *status = rc;
    return output;
}

inline bool haveTool(const std::string& name) {
    int status = 0;
    run("command -v " + name, &status);
    return status == 0;
}

inline std::string quoted(const std::filesystem::path& path) {
    std::string text(1, '\'');
    text += path.string();
    text += '\'';
    return text;
}

// Makes a named pipe at `path` (replacing what is there).
inline void makePipe(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    ::mkfifo(path.c_str(), 0644);
}

// Runs `work`, which may open the named pipe `pipe` for reading. True when it returns by itself;
// a reader stuck waiting for a writer is let go (a writer opens and closes the pipe) and the
// answer is false. The wait is generous: a reader that refuses pipes returns at once.
template <typename Work>
bool returnsBesidePipe(const std::filesystem::path& pipe, Work work) {
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) {
        done.get();
        return true;
    }
    const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (writer >= 0) ::close(writer);
    done.wait();
    return false;
}

} // namespace TestFiles
