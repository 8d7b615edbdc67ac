/*
 * Declares an exception that outside code makes through named factories: each fixes the kind, and
 * only rate() takes the two sample rates. A catcher can branch on kind() or show what().
 */
#pragma once
// The capture session's own failures, each with the sentence the window shows for it.

#include <exception>
#include <string>

namespace OxbaneStudio {

class CaptureError : public std::exception {
public:
    enum class Kind { rate, noDevice, songIsPlaying, stalled, noKeeper };

    static CaptureError rate(int started, int song) { return CaptureError(Kind::rate, started, song); }
    static CaptureError noDevice() { return CaptureError(Kind::noDevice); }
    static CaptureError songIsPlaying() { return CaptureError(Kind::songIsPlaying); }
    static CaptureError stalled() { return CaptureError(Kind::stalled); }
    static CaptureError noKeeper() { return CaptureError(Kind::noKeeper); }

    Kind kind() const { return kind_; }
    int started() const { return started_; }
    int song() const { return song_; }
    // The pointer is good only while this object lives, so copy the text to keep it longer.
    const char* what() const noexcept override { return text_.c_str(); }

private:
    explicit CaptureError(Kind kind, int started = 0, int song = 0);

    Kind kind_;
    // Both are 0 for kinds other than rate.
    int started_, song_;
    std::string text_;
};

} // namespace OxbaneStudio
