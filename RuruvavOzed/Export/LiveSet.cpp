/*
 * Builds the XML of a Live Set from fixed templates, compresses it with gzip and writes it to
 * disk. The work centres on xml, which fills the clip and track templates once per track, hands
 * out a block of unique ids to each, and only then fills the head and tail, which need the last id
 * and the longest clip. The audio files should already be in place when it runs, because their
 * sizes and dates are read from disk and go into the clips. All free text is escaped before it
 * enters a template, and filled text is not scanned for placeholders again.
 */
#include "RuruvavOzed/Export/LiveSet.h"

#include "RuruvavOzed/Export/DecimalText.h"
#include "RuruvavOzed/Export/Gzip.h"
#include "RuruvavOzed/Export/LiveSetTemplates.h"
#include "RuruvavOzed/Song/MarkupText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

namespace RuruvavOzed::LiveSet {

namespace {

constexpr int firstTrackId = 39;  // the master and pre-hear tracks hold 1 … 38
// Must equal the number of @P…@ placeholders in the track and trackTail templates, P0 to P25. With
// a smaller value the last placeholders would stay in the XML unfilled; the first track holds ids
// 39 to 64, the second 65 to 90.
constexpr int idsPerTrack = 26;
// Colour numbers taken in turn by track position; the thirteenth track starts again at 16. A track
// and its clip share the same one.
constexpr int colours[12] = {16, 2, 13, 8, 21, 25, 5, 12, 19, 9, 26, 1};

// The bounds are those of the Volume range in the track template, about −70 dB and +6 dB. A gain
// of 0 therefore becomes the lower bound, not silence as a literal zero.
double clampVolume(double gain) { return std::clamp(gain, 0.0003162277571, 1.99526238); }

// Replaces the first occurrence only, and returns the text unchanged when `from` is not found,
// without any signal to the caller.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

struct FileFacts {
    std::int64_t size = 0;
    std::int64_t modified = 0;
};

// A file that cannot be read is no error: it is reported with size 0 and the current time, which
// is why the time is set before stat is tried. This is what lets xml go on when an audio file is
// absent.
FileFacts facts(const std::filesystem::path& file)
{
    FileFacts f;
    f.modified = std::chrono::duration_cast<std::chrono::seconds>(
                     std::chrono::system_clock::now().time_since_epoch()).count();
    // The keyword struct is needed because a function of the same name hides the type.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        f.size = static_cast<std::int64_t>(st.st_size);
        f.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    }
    return f;
}

} // namespace

// Ten decimals keep beat positions precise without exponent notation, which the fixed format
// avoids. The zeros go first and then the point, so 16.0000000000 becomes "16" and not "16." or
// "1".
std::string number(double value)
{
    std::string text = DecimalText::fixed(value, 10);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    // A tiny negative value such as −1e-12 rounds to zero but can keep its sign; after stripping
    // it would read "-0".
    if (text == "-0")
        text = "0";
    return text;
}

// 4 halves twice (4, 2, 1), so 3/4 gives 2 + 198 = 200. The template's range for this value ends
// at 494, which is 99/16: 98 + 396. A denominator of 1 or less adds nothing, and one that is no
// power of two is halved with integer division, so 12 counts like 8.
int signatureCode(int numerator, int denominator)
{
    int e = 0;
    for (int d = denominator; d > 1; d /= 2)
        ++e;
    return numerator - 1 + 99 * e;
}

std::string indent(const std::string& text, int tabs)
{
    const std::string pad(static_cast<std::size_t>(std::max(tabs, 0)), '\t');
    std::string out;
    // An estimate only, assuming a line break about every 16 characters; a wrong guess costs a
    // reallocation, not correctness.
    out.reserve(text.size() + text.size() / 16 * pad.size() + pad.size());
    out += pad;
    for (const char c : text) {
        out += c;
        if (c == '\n')
            out += pad;
    }
    return out;
}

// Needed for every free text handed to fill, such as names, paths and the annotation, since fill
// inserts values verbatim into XML attributes.
std::string escape(const std::string& text)
{
    return escapeMarkup(text);
}

// Copies the text up to each '@', then looks for a closing one and tries what lies between as a
// key. When a key occurs twice in `values`, the first pair wins. Unknown keys stay in the output
// unchanged, so a misspelt placeholder shows up in the XML instead of vanishing.
std::string fill(const std::string& text, const std::vector<std::pair<std::string, std::string>>& values)
{
    std::string out;
    out.reserve(text.size() + 256);
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t at = text.find('@', i);
        if (at == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, at - i);
        const std::size_t close = text.find('@', at + 1);
        const std::string* value = nullptr;
        if (close != std::string::npos) {
            // A view into the template, so trying a key copies nothing.
            const std::string_view key(text.data() + at + 1, close - at - 1);
            for (const auto& [k, v] : values)
                if (k == key) {
                    value = &v;
                    break;
                }
        }
        if (value) {
            out += *value;
            i = close + 1;
        } else {
            // Only the opening '@' is consumed, so the next one can still open a real key. In "a@b
            // @SIG@" the first try reads the key "b " and fails; the scan resumes at 'b' and then
            // finds SIG.
            out += '@';
            i = at + 1;
        }
    }
    return out;
}

// Works on a sorted copy, so points may come in any order. The whole element stays on one line and
// replaces the template's empty one.
std::string volumeEnvelope(const std::vector<Exporter::LiveVolumePoint>& points, int target)
{
    std::vector<Exporter::LiveVolumePoint> sorted = points;
    // Stable, so that two points at the same beat, a jump, keep the order in which they were
    // given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.beat < b.beat; });
    // An event far before the song start holds the first point's gain, so the level is already
    // right before that point is reached. It takes Id 0, which is why the ride's own events start
    // at Id 1. Without points the gain is 1.
    std::string events = "<FloatEvent Id=\"0\" Time=\"-63072000\" Value=\"" +
                         number(sorted.empty() ? 1.0 : clampVolume(sorted.front().gain)) + "\" />";
    // Times below 0 are moved to the song start, and gains are held to the fader's range.
    for (std::size_t i = 0; i < sorted.size(); ++i)
        events += "<FloatEvent Id=\"" + std::to_string(i + 1) + "\" Time=\"" + number(std::max(sorted[i].beat, 0.0)) +
                  "\" Value=\"" + number(clampVolume(sorted[i].gain)) + "\" />";
    return "<AutomationEnvelopes><Envelopes><AutomationEnvelope Id=\"0\"><EnvelopeTarget><PointeeId Value=\"" +
           std::to_string(target) + "\" /></EnvelopeTarget><Automation><Events>" + events +
           "</Events><AutomationTransformViewState><IsTransformPending Value=\"false\" /><TimeAndValueTransforms />"
           "</AutomationTransformViewState></Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes>";
}

// Each track is finished as text before the next begins, while `next` and `longest` carry over
// from track to track. The head and tail are filled after the loop because they depend on those
// two, although the head comes first in the result.
std::string xml(const std::string& name, double bpm, int numerator, int denominator, const std::vector<Track>& tracks,
                const std::string& annotation, const std::filesystem::path& relativeTo,
                const std::filesystem::path& filesAt)
{
    int next = firstTrackId;
    double longest = 0;
    std::string trackText;
    // The closing slash makes the prefix test stop at a folder boundary: for "/a/song", the file
    // "/a/songs/x.wav" does not count as inside.
    const std::string folder = relativeTo.string() + "/";
    // Paths are written for relativeTo, but the files may still lie elsewhere; this is the folder
    // where they can be read now.
    const std::filesystem::path readFolder = filesAt.empty() ? relativeTo : filesAt;

    for (std::size_t k = 0; k < tracks.size(); ++k) {
        const Track& t = tracks[k];
        const int b = next;
        // Clip length in quarter notes: 480000 frames at 48000 Hz last 10 seconds, which at 120
        // BPM is 20. The track's own sample rate is used, so tracks of different rates line up in
        // time.
        const double length = bpm * (static_cast<double>(t.frames) / t.sampleRate) / 60;
        longest = std::max(longest, length);
        const std::string path = t.file.string();
        const bool inside = path.rfind(folder, 0) == 0;
        // A file outside the folder is given by its bare name here; its full path still goes into
        // the clip separately. Its size and date are then read from that full path and not from
        // readFolder.
        const std::string relative = inside ? path.substr(folder.size()) : t.file.filename().string();
        const FileFacts f = facts(inside ? readFolder / relative : t.file);
        const std::string colour = std::to_string(colours[k % 12]);

        // Filled on its own and appended as finished text below, so placeholders of the track
        // template and of the clip never meet. Seconds and beats of the clip's end both go in, as
        // the second warp marker pairs them.
        const std::string clip = fill(LiveSetTemplates::clip, {
            {"START", "0"},
            {"END", number(length)},
            {"LENGTH", number(length)},
            {"CLIP_NAME", escape(t.name)},
            {"TRACK_COLOR", colour},
            {"NUM", std::to_string(numerator)},
            {"DEN", std::to_string(denominator)},
            {"REL_PATH", escape(relative)},
            {"ABS_PATH", escape(path)},
            {"FILE_SIZE", std::to_string(f.size)},
            {"FILE_CRC", "0"},
            {"MOD_DATE", std::to_string(f.modified)},
            {"FRAMES", std::to_string(t.frames)},
            {"SAMPLE_RATE", std::to_string(t.sampleRate)},
            {"WARP_SEC", number(static_cast<double>(t.frames) / t.sampleRate)},
            {"WARP_BEAT", number(length)},
        });

        // Shared by the track and trackTail templates, which together form one element, so both
        // halves get the same name, colour and id block.
        std::vector<std::pair<std::string, std::string>> values = {
            {"TRACK_ID", std::to_string(k + 10)},
            {"TRACK_NAME", escape(t.name)},
            {"TRACK_COLOR", colour},
            {"VOLUME", number(clampVolume(t.level))},
            {"PAN", number(std::clamp(t.pan, -1.0, 1.0))},
            {"SPEAKER", t.muted ? "false" : "true"},
        };
        // P0 gets the block's first id and P25 its last; for the first track that is 39 to 64.
        for (int p = 0; p < idsPerTrack; ++p)
            values.emplace_back(std::string("P").append(std::to_string(p)), std::to_string(b + p));

        // The envelope goes into the template before filling, so that nothing inserted is read again.
        std::string head = LiveSetTemplates::track;
        // b + 9 is the id that P9 will receive, the automation target inside the Volume element.
        // If the placeholders in the template are renumbered, this offset must follow, or the ride
        // would drive another parameter.
        if (!t.volumeRide.empty())
            head = replaced(head, LiveSetTemplates::emptyAutomation, volumeEnvelope(t.volumeRide, b + 9));
        // The clip sits inside the Events element that the track text leaves open and trackTail
        // closes, so the order of the three parts is fixed.
        const std::string text = fill(head, values) + indent(clip, 7) + fill(LiveSetTemplates::trackTail, values);
        trackText += '\n';
        trackText += indent(text, 3);
        next = b + idsPerTrack;
    }

    // Without an annotation the set describes itself, for example "Demo — 92.5 BPM 6/8".
    const std::string setAnnotation =
        annotation.empty() ? name + " \u2014 " + Exporter::bpmString(bpm) + " BPM " + std::to_string(numerator) + "/" +
                                 std::to_string(denominator)
                           : annotation;
    // The loop covers the longest clip, rounded up to a whole quarter note, and is at least 4: a
    // length of 19.2 gives 20, and a set without tracks gives 4.
    const double loop = std::max(4.0, std::ceil(longest));
    // By now `next` is one above the last id used: 39 + 3 × 26 = 117 for three tracks, and 39 for
    // none.
    const std::string headText = fill(LiveSetTemplates::head, {{"NEXT_POINTEE", std::to_string(next)}});
    const std::string tailText = fill(LiveSetTemplates::tail, {
        {"TEMPO", Exporter::bpmString(bpm)},
        {"SIG", std::to_string(signatureCode(numerator, denominator))},
        {"ANNOTATION", escape(setAnnotation)},
        {"LOOP_LENGTH", number(loop)},
        {"ZOOM", "0.675743831335085088"},
    });
    return headText + trackText + "\n" + tailText;
}

// The XML and its compressed bytes are complete before the target is opened, so an error while
// building them leaves an existing file untouched.
std::filesystem::path write(const std::string& name, double bpm, int numerator, int denominator,
                            const std::vector<Track>& tracks, const std::string& annotation,
                            const std::filesystem::path& to, const std::filesystem::path& placedIn)
{
    // Without placedIn, the folder of `to` serves both for naming the files and for reading them.
    // With it, names follow placedIn while sizes and dates still come from beside `to`.
    const std::string text = placedIn.empty()
                                 ? xml(name, bpm, numerator, denominator, tracks, annotation, to.parent_path())
                                 : xml(name, bpm, numerator, denominator, tracks, annotation, placedIn, to.parent_path());
    const std::vector<std::uint8_t> bytes = Gzip::compress(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), std::chrono::system_clock::now());
    // O_TRUNC empties an existing file at once, so the bytes below are written from its start.
    // O_CLOEXEC keeps the descriptor from passing to a program started meanwhile.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::filesystem::filesystem_error("Cannot write the Live Set", to,
                                                std::error_code(errno, std::generic_category()));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from `done` until all are
        // out.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A signal interrupted the call before anything was written; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // errno is kept before close, which could overwrite it. A return of 0 sets no errno,
            // so it is reported as an I/O error instead of looping forever.
            const int error = n < 0 ? errno : EIO;
            ::close(fd);
            throw std::filesystem::filesystem_error("Cannot write the Live Set", to,
                                                    std::error_code(error, std::generic_category()));
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close, so its result decides whether the set
    // counts as written.
    if (::close(fd) != 0)
        throw std::filesystem::filesystem_error("Cannot write the Live Set", to,
                                                std::error_code(errno, std::generic_category()));
    return to;
}

} // namespace RuruvavOzed::LiveSet
