#pragma once

#include <exception>
#include <filesystem>
#include <string>

namespace RuruvavOzed {

// The errors of the WAV writer and reader. The description is the sentence the user sees.
class WAVError : public std::exception {
public:
    enum class Kind { cannotCreate, notWAV, unsupported, notNumbers };

    static WAVError cannotCreate(const std::filesystem::path& url);
    static WAVError notWAV(const std::filesystem::path& url);
    static WAVError unsupported(std::string detail);
    // For readers that hand samples to analysis and cannot hear NaN or infinite samples as silence.
    static WAVError notNumbers(const std::filesystem::path& url);

    Kind kind() const { return kind_; }
    // The file for cannotCreate, notWAV and notNumbers, the detail text for unsupported.
    const std::string& payload() const { return payload_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    WAVError(Kind kind, std::string payload, std::string description);

    Kind kind_;
    std::string payload_;
    std::string description_;
};

} // namespace RuruvavOzed
