// A fuzz target's entry run over saved inputs, without libFuzzer: every file named and every file
// under every folder named, in path order, each once. The entry itself decides what is a fault (it
// aborts or traps); this program fails when the entry returns anything but 0, when a named input
// cannot be read, or when there is no input at all (a corpus that went missing proves nothing).

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> savedInputs(int argc, char** argv)
{
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        if (!std::filesystem::is_directory(named, error)) {
            inputs.push_back(named);
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(named))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::filesystem::path> inputs = savedInputs(argc, argv);
    if (inputs.empty()) {
        std::fprintf(stderr, "no saved inputs under the paths given\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    for (const std::filesystem::path& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "cannot read %s\n", input.c_str());
            return 2;
        }
        const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // A copy of exactly the input's size, so that a read past its end is one a sanitizer sees.
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        std::fprintf(stderr, "%s (%zu bytes)\n", input.c_str(), data.size());
        if (LLVMFuzzerTestOneInput(data.data(), data.size()) != 0) {
            std::fprintf(stderr, "the target refused %s\n", input.c_str());
            return 1;
        }
    }
    const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu inputs replayed in %.2f s\n", inputs.size(), elapsed);
    return 0;
}
