/*
 * Writes and reads a small Standard MIDI File whose single track holds only meta events.
 * tempoFile() builds the track's bytes first, because the chunk header needs their length, and
 * then puts the headers in front. parse() walks the same layout back, adding up delta times into
 * absolute ticks, and gives up at the first event that is not a meta event.
 */
#include "RuruvavOzed/Export/MIDIFile.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace RuruvavOzed::MIDIFile {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes a variable-length quantity: seven bits a byte, highest group first, the top bit set on
// all but the last. The groups come out lowest first, so they are buffered and emitted backwards:
// 1920 is 15 × 128 + 0 and becomes 8F 00. Ten bytes hold any 64-bit value.
void vlq(Bytes& out, std::uint64_t v) {
    std::uint8_t buf[10];
    int n = 0;
    buf[n++] = std::uint8_t(v & 0x7F);
    while (v >= 128) {
        v >>= 7;
        buf[n++] = std::uint8_t((v & 0x7F) | 0x80);
    }
    while (n > 0)
        out.push_back(buf[--n]);
}

void meta(Bytes& out, std::uint64_t delta, std::uint8_t type, const Bytes& data) {
    vlq(out, delta);
    out.push_back(0xFF);
    out.push_back(type);
    vlq(out, data.size());
    out.insert(out.end(), data.begin(), data.end());
}

void putBE(Bytes& out, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void tag(Bytes& out, const char* id) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(id[i]));
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

std::uint64_t readBE(const std::uint8_t* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

} // namespace

// A quarter note is 480 ticks, so a whole note is 1920: 4/4 gives 1920, 6/8 gives 1440 and 7/8
// gives 1680.
int ticksPerBar(int numerator, int denominator) {
    return denominator > 0 ? numerator * 1920 / denominator : 0;
}

std::vector<std::uint8_t> tempoFile(const std::string& name, double bpm, int numerator, int denominator,
                                    int markerBar, const std::string& markerName, int totalBars) {
    // MIDI stores tempo as microseconds per quarter note: 120 bpm is 500000, which is also used
    // when bpm is not positive.
    const std::uint32_t microseconds = bpm > 0 ? static_cast<std::uint32_t>(std::llround(60000000.0 / bpm)) : 500000;
    // The time signature event stores the denominator as a power of two, so 8 is written as 3.
    const long power = denominator > 0 ? std::lround(std::log2(static_cast<double>(denominator))) : 0;
    const std::int64_t T = ticksPerBar(numerator, denominator);
    const std::int64_t markerTick = std::max<std::int64_t>(0, std::int64_t(markerBar) * T);
    // The end is never before the marker, which keeps the unsigned delta of the last event from
    // wrapping.
    const std::int64_t endTick = std::max(std::int64_t(totalBars) * T, markerTick);

    Bytes track;
    meta(track, 0, 0x03, text(name));
    meta(track, 0, 0x58, {std::uint8_t(numerator), std::uint8_t(std::max(0L, power)), 0x18, 0x08});
    meta(track, 0, 0x51, {std::uint8_t(microseconds >> 16), std::uint8_t(microseconds >> 8), std::uint8_t(microseconds)});
    // Deltas count from the previous event. In 4/4 with the marker at bar 2 of 10, this one is
    // 3840 and the end of track follows 15360 later, at tick 19200.
    meta(track, std::uint64_t(markerTick), 0x06, text(markerName));
    meta(track, std::uint64_t(endTick - markerTick), 0x2F, {});

    Bytes out;
    tag(out, "MThd");
    putBE(out, 6, 4);
    putBE(out, 0, 2);
    putBE(out, 1, 2);
    putBE(out, ppq, 2);
    tag(out, "MTrk");
    putBE(out, track.size(), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

std::optional<Parsed> parse(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size();
    const std::uint8_t* d = bytes.data();
    // 22 bytes are the 14-byte header chunk plus the track's tag and length, so the fixed offsets
    // read below are all in range.
    if (size < 22)
        return std::nullopt;
    if (std::string_view(reinterpret_cast<const char*>(d), 4) != "MThd" ||
        std::string_view(reinterpret_cast<const char*>(d + 14), 4) != "MTrk")
        return std::nullopt;

    Parsed result;
    result.ppq = static_cast<int>(readBE(d + 12, 2));
    // A declared track length beyond the data is cut to what is there.
    const std::size_t end = static_cast<std::size_t>(std::min<std::uint64_t>(22 + readBE(d + 18, 4), size));
    // An empty track is accepted and gives the default tempo and meter with the file's ppq.
    if (end < 23)
        return result;

    std::size_t pos = 22;
    // A quantity of more than four bytes is not MIDI; stopping there also keeps the sum bounded.
    auto readVLQ = [&](std::uint64_t& v) {
        v = 0;
        for (int i = 0; i < 4 && pos < end; ++i) {
            const std::uint8_t b = d[pos++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return;
        }
    };
    std::int64_t tick = 0;
    for (;;) {
        std::uint64_t delta = 0;
        readVLQ(delta);
        tick += static_cast<std::int64_t>(delta);
        // Two bytes must remain for the status and type before d[pos] is read. This and the bound
        // in readVLQ keep pos at or below end, so end - pos cannot wrap.
        if (end - std::min(end, pos) < 2 || d[pos] != 0xFF)
            return std::nullopt;
        const std::uint8_t type = d[pos + 1];
        pos += 2;
        std::uint64_t length = 0;
        readVLQ(length);
        if (length > end - pos)
            return std::nullopt;
        const std::uint8_t* data = d + pos;
        pos += static_cast<std::size_t>(length);
        switch (type) {
        case 0x06:
            result.markers.push_back(
                {tick, QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length)).toStdString()});
            break;
        case 0x58:
            if (length >= 2) {
                result.numerator = data[0];
                // Shifting a 64-bit value by 64 or more is undefined, so the exponent is tested
                // before the shift.
                result.denominator = data[1] >= 64 ? 0 : static_cast<int>(std::uint64_t(1) << data[1]);
                if (data[1] >= 31)
                    result.denominator = 0;  // beyond what an int holds
            }
            break;
        case 0x51:
            if (length == 3) {
                const std::uint64_t us = readBE(data, 3);
                // A zero tempo would divide by zero; a file that says so has no usable tempo.
                result.bpm = us > 0 ? 60000000.0 / static_cast<double>(us) : 120;
            }
            break;
        case 0x2F:
            result.lengthTicks = tick;
            break;
        default:
            break;
        }
        // Reading stops at the end of the track's bytes, not at the end-of-track event; without
        // that event lengthTicks stays 0.
        if (pos >= end)
            return result;
    }
}

} // namespace RuruvavOzed::MIDIFile
