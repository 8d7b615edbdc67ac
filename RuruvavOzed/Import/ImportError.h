#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace RuruvavOzed {

/// Why an audio file could not be imported, or that the user stopped it; nothing was changed.
class ImportError : public std::exception {
public:
    enum class Kind { unreadable, noFreeTrack, notNumbers, stopped };

    /// "Cannot read notes.txt"
    static ImportError unreadable(const std::string& name);
    /// "Cannot read Verse.sd2: its resource fork is missing (looked for ._Verse.sd2 and
    /// .AppleDouble/Verse.sd2 beside it)": a Sound Designer II file, whose description is in its fork.
    static ImportError missingFork(const std::string& name, const std::vector<std::string>& lookedFor);
    /// "Bass.wav holds samples that are not numbers."
    static ImportError notNumbers(const std::string& name);
    /// "That needs 2 empty tracks; 1 is empty."
    static ImportError noFreeTrack(int needed, int available);
    /// "Import stopped."
    static ImportError stopped();

    Kind kind() const { return kind_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    ImportError(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    Kind kind_;
    std::string text_;
};

/// The audio decoder's own error on a read, its text unchanged ("Error : flac decoder lost sync."):
/// the file was opened but its audio could not be read through.
class SoundReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace RuruvavOzed
