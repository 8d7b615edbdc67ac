#pragma once
// Audio holding one sample that is not a number, as a float WAV file from elsewhere may: 1 s of a
// 997 Hz sine at −20 dBFS, the odd sample, then 9 s at −6 dBFS. Heard with the odd sample as
// silence it reads −9.0 LUFS; with a NaN left in the meter it read −23.0.

#include "RuruvavOzed/tests/TestFiles.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <regex>
#include <string>
#include <vector>

namespace NotNumberAudio {

inline const float nan = std::numeric_limits<float>::quiet_NaN();
inline const float inf = std::numeric_limits<float>::infinity();

struct OddSample {
    const char* name;
    float value;
};
inline const OddSample oddSamples[] = {{"NaN", nan}, {"+inf", inf}, {"-inf", -inf}};

inline std::vector<float> signal(float odd, int rate = 48000)
{
    std::vector<float> samples;
    samples.reserve(size_t(rate) * 10 + 1);
    const double step = 2 * M_PI * 997.0 / rate;
    for (int k = 0; k < rate; ++k) samples.push_back(float(0.1 * std::sin(step * k)));
    samples.push_back(odd);
    for (int k = 0; k < rate * 9; ++k) samples.push_back(float(0.50119 * std::sin(step * k)));  // -6 dBFS
    return samples;
}

// The channels as a 32-bit float WAV file.
inline void writeFloatWAV(const std::filesystem::path& file, const std::vector<std::vector<float>>& channels, int rate)
{
    std::vector<uint8_t> data;
    data.reserve(channels.size() * channels[0].size() * 4);
    for (size_t k = 0; k < channels[0].size(); ++k)
        for (const auto& channel : channels) {
            uint32_t bits;
            std::memcpy(&bits, &channel[k], 4);
            TestFiles::put32(data, bits);
        }
    TestFiles::Riff riff;
    riff.fmt(3, int(channels.size()), rate, 32).chunk("data", data);
    const uint32_t riffSize = uint32_t(riff.data.size() - 8);
    std::memcpy(riff.data.data() + 4, &riffSize, 4);
    TestFiles::save(file, riff.data);
}

// True when a text holds the word nan, inf or infinity in any case, as a number printed from one does.
inline bool mentionsNotNumber(const std::string& text)
{
    static const std::regex word(R"(\b(nan|inf|infinity)\b)", std::regex::icase);
    return std::regex_search(text, word);
}

} // namespace NotNumberAudio
