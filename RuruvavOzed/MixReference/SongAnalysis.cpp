// One song of the reference set: every stem alone, the stems summed per role and in all, the
// prints, the masking between roles, the vocal lift, the legs and the section fit of the mix.
#include "RuruvavOzed/MixReference/MixReferenceAnalysis.h"

#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixAnalysis/ReadingText.h"
#include "RuruvavOzed/MixReference/MixReferenceError.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/MixReference/ReferenceManifest.h"
#include "RuruvavOzed/MixReference/SectionFit.h"
#include "RuruvavOzed/Song/TempoGrid.h"
#include "RuruvavOzed/Song/WAVError.h"
#include "RuruvavOzed/Song/WAVFileReader.h"

#include <algorithm>

namespace RuruvavOzed::MixReferenceAnalysis {

namespace {

// One decoded file, with the right channel kept apart from the flag that says whether it counts.
struct Audio {
    int rate = 0;
    std::vector<float> left;
    std::vector<float> right;   // holds samples only when `stereo`
    bool stereo = false;

    const std::vector<float>* rightOrNone() const { return stereo ? &right : nullptr; }
};

// Reads the file's first two channels into `into`, reusing its buffers: a song's stems and prints
// are read one after another into the same memory rather than each into freshly mapped pages,
// which would cost every thread of the run page faults and the whole process TLB flushes.
void read(const std::filesystem::path& url, Audio& into)
{
    // The whole read sits in the try block, so a file that can't be opened, fails midway or is
    // refused for its content reaches the caller as the same kind of error, carrying the file
    // name.
    try {
        WAVFile::Reader reader(url);
        const WAVInfo& info = reader.info();
        const size_t frames = size_t(info.frames);
        into.rate = info.sampleRate;
        into.stereo = info.channels > 1;
        into.left.resize(frames);
        // Shrinking to zero for a mono file keeps the capacity for the next stereo one.
        into.right.resize(into.stereo ? frames : 0);
        constexpr size_t blockFrames = 65536;
        // Channels past the second are decoded into a scratch block and dropped.
        std::vector<float> scratch(info.channels > 2 ? blockFrames : 0);
        // All channels start out pointing at the one scratch block; the loop then redirects the
        // first, and for stereo the second, to its place in the result.
        std::vector<float*> out(size_t(info.channels), scratch.data());
        for (size_t at = 0; at < frames; at += blockFrames) {
            out[0] = into.left.data() + at;
            if (into.stereo) out[1] = into.right.data() + at;
            // The last block is cut to what is left: 150000 frames are read as 65536, 65536 and
            // 18928.
            reader.read(int64_t(at), int64_t(std::min(blockFrames, frames - at)), out.data());
        }
        // A reference's readings are learned as they are: one heard with holes of silence would
        // teach the house a wrong level, so such a file is refused rather than heard.
        if (reader.notNumbers() > 0) throw WAVError::notNumbers(url);
    } catch (const std::exception& error) {
        throw MixReferenceError::read(url.filename().string(), error.what());
    }
}

Hearing hear(const Audio& audio, const std::optional<TempoGrid>& grid = std::nullopt)
{
    return MixAnalysis::hear(audio.left, audio.rightOrNone(), audio.rate, grid);
}

// Takes its hearing by value, so a caller can store the stripped copy and still use its own bars.
Hearing withoutBars(Hearing hearing)
{
    hearing.bars.clear();
    return hearing;
}

std::string plusOrDash(const std::optional<double>& value)
{
    return value ? ReadingText::plainSigned(*value, 1) : std::string(ReadingText::dash);
}

// Tells which stems help to find solo sections. Whole tokens are compared, and only for guitar and
// acoustic, so a vocal stem named LEAD doesn't count.
bool isSoloStem(const ReferenceStem& stem)
{
    if (stem.role != StemRole::guitar && stem.role != StemRole::acoustic) return false;
    for (const std::string& token : MixReferenceNames::tokens(stem.name()))
        if (token == "SOLO" || token == "LEAD" || token == "SOLOS") return true;
    return false;
}

// In each pair the first role is the masked one and the second the masking one. The order here is
// also the order of the stored readings.
constexpr std::pair<StemRole::Value, StemRole::Value> maskingPairs[] = {
    {StemRole::vocal, StemRole::guitar}, {StemRole::vocal, StemRole::acoustic}, {StemRole::vocal, StemRole::drums},
    {StemRole::vocal, StemRole::bass},   {StemRole::vocal, StemRole::keys},     {StemRole::bass, StemRole::drums},
    {StemRole::bass, StemRole::guitar},  {StemRole::guitar, StemRole::drums},   {StemRole::acoustic, StemRole::guitar},
};

PrintReading printReading(const ReferencePrint& print, Hearing hearing)
{
    return {print.file, print.revision, print.old, print.limited, print.instrumental, std::move(hearing)};
}

} // namespace

// Works through the song in the order in which results depend on one another: stems and their
// sums, sections, mixes, the fit, masters, and finally the steps between the legs. An unreadable
// file ends the analysis of the song with an exception.
ReferenceSongAnalysis analyzeSong(const ReferenceSong& song, const ReferenceManifest& in, const Log& log)
{
    if (song.stems.empty() && song.mixes.empty() && song.masters.empty()) throw MixReferenceError::noLegs(song.title);
    ReferenceSongAnalysis result;
    result.slug = song.slug;
    result.title = song.title;

    Sum all, solo;
    std::map<StemRole, Sum> roleSums;
    int stemsRate = 0;
    // Each read overwrites this buffer, so whatever is needed later must be heard, summed or
    // copied before the next file.
    Audio audio;   // every file of the song in turn
    for (const ReferenceStem& stem : song.stems) {
        read(in.stemURL(song, stem), audio);
        // The first stem sets the rate at which all sums are made.
        if (stemsRate == 0) stemsRate = audio.rate;
        const std::string name = stem.name();
        log("stem " + name + " (" + stem.role.rawValue() + ")");
        Hearing hearing = hear(audio);
        // A whole-song file is heard but not summed, since it would count every instrument a
        // second time.
        if (stem.role == StemRole::whole) {
            result.whole = std::move(hearing);
            continue;
        }
        result.stems.push_back({name, stem.file, stem.role, std::move(hearing)});
        // Samples at another rate don't fall at the same moments, so such a stem keeps its own
        // reading but joins no sum.
        if (audio.rate != stemsRate) continue;
        all.add(audio.left, audio.rightOrNone());
        roleSums[stem.role].add(audio.left, audio.rightOrNone());
        // A solo stem goes into this sum as well as the other two; it only helps to find the
        // sections.
        if (isSoloStem(stem)) solo.add(audio.left, audio.rightOrNone());
    }
    result.sampleRate = stemsRate;

    std::vector<MixSection> sections;
    const bool summed = !all.left.empty() && stemsRate > 0;
    if (summed) {
        // 240 / windowSeconds is the tempo at which four beats fill one window: 2 s gives 120
        // beats per minute. Sharing this grid makes the bars of the mix, groups and solos
        // comparable.
        const TempoGrid grid{240.0 / in.windowSeconds, 4, 4, double(stemsRate)};
        result.seconds = double(all.left.size()) / double(stemsRate);
        // This copy keeps its bars, which the section search below needs; only the stored one
        // loses them.
        const Hearing original = MixAnalysis::hear(all.left, &all.rightChannel(), stemsRate, grid);
        result.original = withoutBars(original);
        std::optional<Hearing> soloHearing;
        if (!solo.left.empty()) soloHearing = MixAnalysis::hear(solo.left, &solo.rightChannel(), stemsRate, grid);

        std::map<std::string, StemRole> byText;   // the role sums in the order of their texts
        for (const auto& [role, sum] : roleSums) byText[role.rawValue()] = role;
        std::map<StemRole, Hearing> groupHearings;
        for (const auto& [text, role] : byText) {
            const Sum& sum = roleSums[role];
            log("group " + text + " × " + std::to_string(sum.count));
            Hearing h = MixAnalysis::hear(sum.left, &sum.rightChannel(), stemsRate, grid);
            // The stored reading drops its bars, while the copy moved into groupHearings keeps
            // them for the sections and the masking.
            result.groups.push_back({role, sum.count, withoutBars(h)});
            groupHearings[role] = std::move(h);
        }
        const auto vocalHearing = groupHearings.find(StemRole::vocal);
        // A song without vocals or solo stems passes null for those bars.
        sections = MixAnalysis::sections(original.bars, vocalHearing != groupHearings.end() ? &vocalHearing->second.bars : nullptr,
                                         soloHearing ? &soloHearing->bars : nullptr, MixAnalysis::minSectionBars);

        // The sums are plain additions, so subtracting the vocal sum leaves exactly the other
        // stems, apart from rounding. The work is done on copies, and the shorter length bounds
        // each loop.
        if (const auto vocal = roleSums.find(StemRole::vocal); vocal != roleSums.end()) {
            const size_t nl = std::min(all.left.size(), vocal->second.left.size());
            const std::vector<float>& vocalRight = vocal->second.rightChannel();
            const size_t nr = std::min(all.rightChannel().size(), vocalRight.size());
            std::vector<float> left(all.left), right(all.rightChannel());
            for (size_t i = 0; i < nl; ++i) left[i] -= vocal->second.left[i];
            for (size_t i = 0; i < nr; ++i) right[i] -= vocalRight[i];
            result.originalWithoutVocals = MixAnalysis::hear(left, &right, stemsRate);
            // How much louder the song is with its vocals than without: −14.2 LUFS against −15.5
            // gives +1.3 LU. If either loudness is missing, the lift stays unset.
            if (original.integratedLUFS && result.originalWithoutVocals->integratedLUFS)
                result.vocalLiftOriginalLU = *original.integratedLUFS - *result.originalWithoutVocals->integratedLUFS;
        }

        for (const auto& [a, b] : maskingPairs) {
            const auto ha = groupHearings.find(a), hb = groupHearings.find(b);
            // Masking needs both roles; a pair with one of them absent is skipped.
            if (ha == groupHearings.end() || hb == groupHearings.end()) continue;
            auto bands = MixAnalysis::masking(ha->second, hb->second);
            if (bands.empty()) continue;
            if (bands.size() > 8) bands.resize(8);
            result.masking.push_back({a, b, std::move(bands)});
        }
    }

    const auto fitPrint = song.mix();
    int fitRate = 0;
    std::vector<float> fitMono;
    // A rate taken from the stems stands. Otherwise the first print heard, mixes before masters,
    // gives the rate and length once.
    bool figuresTaken = stemsRate > 0;
    for (const ReferencePrint& print : song.mixes) {
        log("mix M" + std::to_string(print.revision) + (print.old ? " (old)" : ""));
        read(in.mixURL(print), audio);
        Hearing hearing = hear(audio);
        if (!figuresTaken) {
            result.sampleRate = audio.rate;
            result.seconds = hearing.seconds;
            figuresTaken = true;
        }
        result.mixes.push_back(printReading(print, std::move(hearing)));
        // The mono copy is taken now because the next print overwrites the buffer. The empty check
        // keeps a second entry with the same file from replacing it.
        if (fitPrint && print.file == fitPrint->file && fitMono.empty()) {
            fitRate = audio.rate;
            if (audio.stereo) {
                const size_t n = std::min(audio.left.size(), audio.right.size());
                fitMono.resize(n);
                // The same halved sum that the section fit makes of the stems; a plain sum would
                // raise every solved gain by 6 dB.
                for (size_t i = 0; i < n; ++i) fitMono[i] = (audio.left[i] + audio.right[i]) * 0.5f;
            } else {
                fitMono = audio.left;
            }
        }
    }

    if (summed) {
        if (!fitPrint) {
            result.sectionsNote = "no mix print to fit";
        } else if (sections.size() < 2) {
            // Section readings are differences from the whole song, so a single section has
            // nothing to be compared with.
            result.sectionsNote = "the ear found one section";
        } else {
            log("sections × " + std::to_string(sections.size()) + ": fitting " + fitPrint->file + " to the stems");
            // Must follow the loop over the mixes, which fills fitMono and fitRate.
            SectionFit::Result fit =
                SectionFit::measure(sections, in.windowSeconds, stemsRate, roleSums, fitMono, fitRate);
            result.sections = std::move(fit.sections);
            result.sectionsNote = std::move(fit.note);
            std::string line = "sections: ";
            // The note is checked first because an empty list of sections comes with one.
            if (result.sectionsNote) {
                line += *result.sectionsNote;
            } else if (result.sections) {
                std::vector<std::string> parts;
                for (const SectionReading& r : *result.sections)
                    parts.push_back(r.section.name + " vocal " + plusOrDash(r.vocalOverDrumsDB) + " gtr " +
                                    plusOrDash(r.guitarOverDrumsDB));
                for (size_t i = 0; i < parts.size(); ++i) line += (i ? " · " : "") + parts[i];
            }
            log(line);
        }
    }
    fitMono = {};

    for (const ReferencePrint& print : song.masters) {
        log("master M" + std::to_string(print.revision) + (print.limited ? "L" : "") +
            (print.instrumental ? " instrumental" : ""));
        read(in.masterURL(print), audio);
        Hearing hearing = hear(audio);
        if (!figuresTaken) {
            result.sampleRate = audio.rate;
            result.seconds = hearing.seconds;
            figuresTaken = true;
        }
        result.masters.push_back(printReading(print, std::move(hearing)));
    }

    // Measures the lift on the limited master if possible, else on the unlimited one.
    for (const auto& chosen : {result.limited(), result.master()}) {
        if (!chosen) continue;
        const auto twin = std::find_if(result.masters.begin(), result.masters.end(), [&](const PrintReading& p) {
            // The instrumental must share revision and limiting with its master; otherwise the
            // difference would include changes in mastering and not just the vocals.
            return p.instrumental && p.limited == chosen->limited && p.revision == chosen->revision;
        });
        // A candidate without a twin or a loudness passes the turn to the next one.
        if (twin == result.masters.end() || !chosen->hearing.integratedLUFS || !twin->hearing.integratedLUFS) continue;
        // A master at −8.0 LUFS with an instrumental at −8.6 gives a lift of +0.6 LU.
        result.vocalLiftMasterLU = *chosen->hearing.integratedLUFS - *twin->hearing.integratedLUFS;
        break;
    }

    // Held in locals because the chain below receives pointers into them, and the selectors return
    // copies.
    const auto mix = result.mix();
    const auto master = result.master();
    const auto limited = result.limited();
    // Listed in order of production; a null marks a leg that the song doesn't have.
    result.steps = LegStep::chain({{"original", result.original ? &*result.original : nullptr},
                                   {"mix", mix ? &mix->hearing : nullptr},
                                   {"master", master ? &master->hearing : nullptr},
                                   {"limited", limited ? &limited->hearing : nullptr}});
    return result;
}

} // namespace RuruvavOzed::MixReferenceAnalysis
