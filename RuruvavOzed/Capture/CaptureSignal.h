#pragma once
// The test signals a capture plays into the pedal, defined sample for sample so that what was
// played can be rebuilt at any time from its name and the sample rate.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RuruvavOzed {

enum class CaptureSignal { tone, sweep30, sweep20, sweep12, sweep6, pink, white, dc, loopback };

namespace CaptureSignals {

// The height of one latency impulse.
inline constexpr float impulseLevel = 0.5f;
// The seed both noises are made from.
inline constexpr uint64_t seed = 0x4c17a9e20b36ULL;

std::vector<float> tone(double frequencyHz, double levelDBFS, double seconds, int sampleRate);
// An exponential sine sweep with 10 ms raised-cosine fades at both ends.
std::vector<float> sweep(double fromHz, double toHz, double levelDBFS, double seconds, int sampleRate);
// White or pink noise scaled to exactly the asked RMS level.
std::vector<float> noise(bool pink, double rmsDBFS, double seconds, int sampleRate, uint64_t seed);
// Ten seconds of silence, then ten seconds of a 10 Hz square wave of +-0.1 that starts high.
std::vector<float> offsetCheck(int sampleRate);
std::vector<float> loopback(int sampleRate);
std::array<int64_t, 10> impulsePositions(int sampleRate);

} // namespace CaptureSignals

namespace CaptureSignalInfo {

inline constexpr std::array<CaptureSignal, 9> all = {
    CaptureSignal::tone, CaptureSignal::sweep30, CaptureSignal::sweep20, CaptureSignal::sweep12,
    CaptureSignal::sweep6, CaptureSignal::pink, CaptureSignal::white, CaptureSignal::dc,
    CaptureSignal::loopback};
// What a run with its signals set plays after its passage, in this order.
inline constexpr std::array<CaptureSignal, 7> reampSet = {
    CaptureSignal::sweep30, CaptureSignal::sweep20, CaptureSignal::sweep12, CaptureSignal::sweep6,
    CaptureSignal::pink, CaptureSignal::white, CaptureSignal::dc};

} // namespace CaptureSignalInfo

// The signal's string: its id, and its file's name in a run folder ("test-" + id + ".wav").
std::string_view id(CaptureSignal signal);
std::optional<CaptureSignal> captureSignalNamed(std::string_view id);
std::string_view title(CaptureSignal signal);
double seconds(CaptureSignal signal);
int64_t frames(CaptureSignal signal, int sampleRate);
std::vector<float> make(CaptureSignal signal, int sampleRate);

} // namespace RuruvavOzed
