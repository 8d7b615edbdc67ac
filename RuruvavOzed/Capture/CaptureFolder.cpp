/*
 * Maps the parts of a capture to paths under one root and finds the captures in a library. Names
 * are tested before they are joined to the library path, and a refused name leaves an empty root
 * that callers can test for. relative goes the other way, turning a full path into the
 * root-relative spelling. Listing loads the state of each entry and keeps those that load.
 */
#include "RuruvavOzed/Capture/CaptureFolder.h"

#include "RuruvavOzed/Capture/CaptureState.h"
#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/JSONWriter.h"

#include <QDir>
#include <QStandardPaths>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace RuruvavOzed {

namespace fs = std::filesystem;

// Accepts a single path component, so joining it to a directory names a direct child. A NUL is
// refused because it would cut the name short in system calls.
bool isBareName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Tests each piece between slashes as a bare name, so "di/a.wav" passes while "di/../a.wav",
// "di//a.wav" and "di/" are refused, the last two for an empty piece.
bool isInnerPath(std::string_view path) {
    if (path.empty() || path.front() == '/')
        return false;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = path.find('/', start);
        if (!isBareName(path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)))
            return false;
        if (end == std::string_view::npos)
            return true;
        start = end + 1;
    }
}

CaptureFolder CaptureFolder::in(const fs::path& library, const std::string& name) {
    // A refused name still yields a folder, with an empty root and the name kept as its pedalID.
    return {isBareName(name) ? library / name : fs::path(), name};
}

std::string CaptureFolder::name() const {
    // A root ending in a slash has an empty filename, so the component before it is used.
    const fs::path last = root.filename();
    return (last.empty() ? root.parent_path().filename() : last).string();
}

fs::path CaptureFolder::libraryURL() {
    const QStringList music = QStandardPaths::standardLocations(QStandardPaths::MusicLocation);
    // Without a Music folder the library sits where the platform would have put one.
    const QString base = music.isEmpty() ? QDir::homePath() + QStringLiteral("/Music") : music.first();
    return fs::path(base.toStdString()) / "Oxbane Studio" / "Pedals";
}

fs::path CaptureFolder::url(const std::string& relativePath) const { return root / relativePath; }
fs::path CaptureFolder::stateURL() const { return root / std::string(CaptureState::fileName); }

bool CaptureFolder::hasStateFile() const
{
    std::error_code error;
    // Looks at the entry itself without following links, and counts anything but a definite "not
    // found" as present. A dangling link or an entry that cannot be examined therefore reads as a
    // state file that is there but unusable.
    return fs::symlink_status(stateURL(), error).type() != fs::file_type::not_found;
}

fs::path CaptureFolder::diURL(const std::string& guitarID, const std::string& pos, const std::string& passage,
                              int take) const {
    // Take 2 of passage "x" becomes di/<guitarID>/<pos>/x-2.wav.
    return root / "di" / guitarID / pos / (passage + "-" + std::to_string(take) + ".wav");
}

fs::path CaptureFolder::runDirectory(const std::string& run) const { return root / "reamp" / pedalID / run; }

fs::path CaptureFolder::reampURL(const std::string& run, const CaptureState& state) const {
    return runDirectory(run) / (state.guitarID + "-" + state.pos + "-" + passage(state.size).id + ".wav");
}

fs::path CaptureFolder::signalURL(const std::string& run, CaptureSignal signal) const {
    return runDirectory(run) / ("test-" + std::string(id(signal)) + ".wav");
}

fs::path CaptureFolder::truthURL(const CaptureState& state) const {
    return root / "truth" / pedalID / (state.guitarID + "-" + state.pos + "-vsweep.wav");
}

fs::path CaptureFolder::toneURL() const { return root / "test" / "tone-1k-minus18-return.wav"; }
fs::path CaptureFolder::loopbackURL() const { return root / "test" / "latency-loopback-return.wav"; }

std::string CaptureFolder::relative(const fs::path& file) const {
    std::error_code error;
    // Both paths are resolved the same way so that links or ".." in one of them do not hide that
    // the file lies under the root. When resolving fails, the path is only tidied as text.
    fs::path base = fs::weakly_canonical(root, error);
    if (error)
        base = root.lexically_normal();
    fs::path full = fs::weakly_canonical(file, error);
    if (error)
        full = file.lexically_normal();
    std::string b = base.generic_string();
    while (b.size() > 1 && b.back() == '/')
        b.pop_back();
    const std::string f = full.generic_string();
    // The slash after the root is tested as well, or "/lib/ab/x.wav" would count as inside
    // "/lib/a". The root itself and files outside it come back as full paths.
    if (f.size() > b.size() + 1 && f.compare(0, b.size(), b) == 0 && f[b.size()] == '/')
        return f.substr(b.size() + 1);
    return f;
}

std::string CaptureFolder::freeID(const std::string& wanted, const fs::path& library) {
    std::string candidate = wanted;
    // Numbering starts at 2: with "x" and "x-2" taken, the result is "x-3". Links are not
    // followed, so a dangling one still occupies its name. The name is only found, not reserved.
    for (int counter = 2;; ++counter) {
        std::error_code error;
        const auto status = fs::symlink_status(library / candidate, error);
        if (!fs::exists(status))
            return candidate;
        candidate = wanted + "-" + std::to_string(counter);
    }
}

std::vector<CaptureState> CaptureFolder::all(const fs::path& library) {
    std::vector<CaptureState> states;
    std::error_code error;
    // The error-code forms keep a missing library from throwing: it gives an empty list, and an
    // error midway keeps what was loaded so far.
    for (fs::directory_iterator it(library, error), end; !error && it != end; it.increment(error)) {
        const CaptureFolder folder = in(library, it->path().filename().string());
        if (folder.root.empty())
            continue;
        // Entries without a loadable state, stray files among them, are passed over silently.
        if (auto state = CaptureState::load(folder))
            states.push_back(std::move(*state));
    }
    // Largest createdAt first; equal ones stay in the order the directory gave them.
    std::stable_sort(states.begin(), states.end(),
                     [](const CaptureState& a, const CaptureState& b) { return a.createdAt > b.createdAt; });
    return states;
}

std::vector<CaptureState> CaptureFolder::unfinished(const fs::path& library) {
    auto states = all(library);
    std::erase_if(states, [](const CaptureState& s) { return s.registered; });
    return states;
}

std::string CaptureFolder::encode(const nlohmann::json& document) { return JSONWriter::prettyPlainSlashes(document); }

} // namespace RuruvavOzed
