#pragma once
// What each input of each interface was called, its icon, and the noise floor measured on it:
// inputs.json in the support folder.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct InputMemory {
    struct Entry {
        std::string name;
        std::optional<std::string> icon;
        bool operator==(const Entry&) const = default;
    };
    struct Unit {
        std::map<std::string, Entry> inputs; // keyed by the input index in decimal
        std::optional<std::vector<float>> noiseFloor;
        bool operator==(const Unit&) const = default;
    };

    std::map<std::string, Unit> units; // keyed by interface UID

    std::optional<Entry> entry(const std::string& uid, int64_t input) const;
    void remember(const std::string& uid, int64_t input, const std::string& name, std::optional<std::string> icon);
    void setNoiseFloor(const std::string& uid, std::vector<float> peaks);
    std::optional<std::vector<float>> thresholds(const std::string& uid) const;

    static std::filesystem::path storeURL();
    // A missing file gives an empty memory. A file that does not decode gives an empty memory too,
    // and is first moved aside so the next save cannot overwrite it; `movedAside` says where.
    static InputMemory load(const std::filesystem::path& from, std::filesystem::path* movedAside = nullptr);
    void save(const std::filesystem::path& to) const;

    std::string encoded() const;
    // Absent when the text is not an input memory (a required key missing, a wrong type).
    static std::optional<InputMemory> decoded(const std::string& text);

    bool operator==(const InputMemory&) const = default;
};

} // namespace RuruvavOzed
