/*
 * Measures the rendered song and turns the readings into JSON replies for the assistant. heardSong
 * waits for the studio's settled audio, and hearOpenSong puts the checks and failure replies
 * around it. The measuring then runs on the work pool, and acrossCores spreads it over helper
 * threads when the whole mix is heard. hearMix and sectionsOf share wholeAndSections, while
 * hearTrack and withTrackTruth deal with a single track. Coroutines copy what they need into their
 * own frame before they wait, because the open song can change and the calling object can go away
 * meanwhile.
 */
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Export/Exporter.h"
#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Export/Mix.h"
#include "RuruvavOzed/Mastering/MasterModel.h"
#include "RuruvavOzed/MixAnalysis/MixAnalysis.h"
#include "RuruvavOzed/MixReference/MixReferenceNames.h"
#include "RuruvavOzed/Song/Rides.h"
#include "RuruvavOzed/Song/ReturnBus.h"

#include "Platform/Process/OnPool.h"
#include <QCoroFuture>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::cut;
using ZorloSteps::text;

// Both vocal roles fold into one here; MixPart::backing keeps them apart. Every role without a
// case of its own counts as drums, so a new TrackRole that is not a drum needs a case.
StemRole stemRoleOf(TrackRole role)
{
    switch (TrackRole::Value(role)) {
    case TrackRole::leadVocal:
    case TrackRole::backingVocal: return StemRole::vocal;
    case TrackRole::bass: return StemRole::bass;
    case TrackRole::electric: return StemRole::guitar;
    case TrackRole::acoustic: return StemRole::acoustic;
    case TrackRole::keys: return StemRole::keys;
    case TrackRole::other: return StemRole::other;
    default: return StemRole::drums;
    }
}

// The sum of the rendered tracks, through the master when it is on, heard on the song's grid.
Hearing hearSum(const ZorloRenderedSong &rendered)
{
    Hearing hearing = MixAnalysis::hearMix(rendered.song, *rendered.audio, rendered.length);
    // Adds the render's counts for all tracks to what hearMix counted in the sum. A single track's
    // hearing adds its own count only.
    hearing.notNumbers += rendered.notNumbersOf();
    return hearing;
}

// The cores this process may run on, at least one.
size_t usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    // The affinity mask counts what this process is allowed to use: bound to 4 cores of 16, it
    // gives 4. The call fails where the kernel's mask is larger than cpu_set_t, and then the line
    // below answers.
    if (::sched_getaffinity(0, sizeof cores, &cores) == 0)
        return size_t(std::max(1, CPU_COUNT(&cores)));
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
    return std::max(1u, std::thread::hardware_concurrency());
}

// Runs `work(i)` for every i below `count` on up to one helper thread per usable core while the
// calling thread waits; the first failure is thrown once all have ended. The helpers run at a
// lower priority than the rest of the studio: a hearing keeps every core busy for seconds, and the
// window's thread must still get a core at once when it wakes.
void acrossCores(size_t count, const std::function<void(size_t)> &work)
{
    // Shared by the helpers: each takes the next index with one atomic step, so an index runs once
    // and a long item holds up one helper only. Every helper steps past count once at the end,
    // which ends its loop.
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::exception_ptr failure;
    const auto run = [&] {
        // On Linux the priority belongs to the thread, so passing the thread's own id lowers this
        // helper and leaves the rest of the process as it was.
        const id_t self = id_t(::gettid());
        // getpriority may return -1 as a real value, so only errno tells a failure, and it has to
        // be cleared beforehand. A nice value of 0 becomes 10, and 12 becomes 19, the cap. When
        // the value cannot be read, the priority stays as it is.
        errno = 0;
        const int nice = ::getpriority(PRIO_PROCESS, self);
        if (errno == 0)
            ::setpriority(PRIO_PROCESS, self, std::min(nice + 10, 19));
        for (size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                // An exception leaving a thread's function would end the process, so it is kept
                // here. The loop goes on with the remaining indexes, and later failures are
                // dropped.
                const std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    // No more helpers than items: 3 items on 8 cores start 3 threads, and a count of 0 starts
    // none.
    const size_t width = std::min(count, usableCores());
    std::vector<std::thread> helpers;
    for (size_t t = 0; t < width; ++t)
        helpers.emplace_back(run);
    // Every helper is joined before anything is thrown: they use this function's locals by
    // reference, and destroying a thread that was not joined ends the process.
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
}

// A missing reading shows as a dash, since a 0 would read as a very loud level.
QString loudnessText(const std::optional<double> &value)
{
    return value ? text(LoudnessTarget::number(*value, 1, true)) : QString::fromUtf8("\u2014");
}

} // namespace

MixPart MixPart::of(const Track &track)
{
    // The stem role, the backing flag and the side are placeholders here. They are filled in below
    // from trackRole and the name's tokens, which therefore have to be in place first.
    MixPart part{track, track.effectiveRole(), StemRole::other, false, std::nullopt, MixReferenceNames::tokens(track.name)};
    part.role = stemRoleOf(part.trackRole);
    part.backing = part.trackRole == TrackRole::backingVocal;
    // Side is -1 for left, 1 for right and none when the name gives neither. A name with both
    // kinds of word counts as left, because that test comes first.
    if (part.has({"L", "LEFT"}))
        part.side = -1;
    else if (part.has({"R", "RIGHT"}))
        part.side = 1;
    return part;
}

// Compares whole tokens, case included: SOLO does not match SOLOS, so callers list each form they
// accept.
bool MixPart::has(std::initializer_list<const char *> words) const
{
    return std::any_of(words.begin(), words.end(),
                       [this](const char *word) { return std::find(tokens.begin(), tokens.end(), word) != tokens.end(); });
}

JSONValue::Array ZorloStudioTools::maskingJSON(const Hearing &hearing, const Hearing &by)
{
    JSONValue::Array entries;
    for (const Masking &masking : MixAnalysis::masking(hearing, by)) {
        // Counts the entries kept, not the ones looked at, so skipped bands do not use up the five
        // places. Which five are kept follows the order MixAnalysis::masking gives.
        if (entries.size() == 5)
            break;
        // A covered value of 0.5 is kept and 0.49 is dropped. The band is checked on both sides
        // before it indexes bandNames; a negative one would turn into a huge size_t.
        if (masking.covered < 0.5 || masking.band < 0 || masking.band >= std::int64_t(MixAnalysis::bandNames.size()))
            continue;
        entries.push_back(JSONValue::Object{{"band_hz", QString::fromLatin1(MixAnalysis::bandNames[size_t(masking.band)])},
                                            {"covered", ZorloFormat::rounded(masking.covered, 2)},
                                            {"gap_db", ZorloFormat::rounded(masking.gapDB)}});
    }
    return entries;
}

JSONValue::Object ZorloStudioTools::hearingJSON(const Hearing &hearing, bool bars)
{
    JSONValue::Array loudest;
    std::vector<std::pair<double, size_t>> bands;
    // Stops at the shorter of the two lists, so each index kept is valid for the name as well.
    // Bands without a reading are left out rather than counted as silent.
    for (size_t i = 0; i < std::min(hearing.bands.size(), MixAnalysis::bandNames.size()); ++i)
        if (hearing.bands[i])
            bands.emplace_back(*hearing.bands[i], i);
    // The index travels with the level so that the name is still found after sorting, and equal
    // levels keep their band order. Levels of -20, none, -14 and -14 give the bands 2, 3 and 0.
    std::stable_sort(bands.begin(), bands.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t i = 0; i < std::min<size_t>(3, bands.size()); ++i)
        loudest.push_back(JSONValue::Object{{"band_hz", QString::fromLatin1(MixAnalysis::bandNames[bands[i].second])},
                                            {"dbfs", ZorloFormat::rounded(bands[i].first)}});
    // five_share_db is taken from smallHearingJSON, so the long and the short reply carry the same
    // figure; if the short one lacks it, an empty JSONValue stands in.
    JSONValue::Object object{
        {"summary", text(hearing.summary())},
        {"seconds", ZorloFormat::rounded(hearing.seconds)},
        {"loudness_lufs", ZorloFormat::rounded(hearing.integratedLUFS)},
        {"max_momentary_lufs", ZorloFormat::rounded(hearing.maxMomentaryLUFS)},
        {"max_short_term_lufs", ZorloFormat::rounded(hearing.maxShortTermLUFS)},
        {"range_lu", ZorloFormat::rounded(hearing.loudnessRangeLU)},
        {"true_peak_dbtp", ZorloFormat::rounded(hearing.truePeakDBTP)},
        {"sample_peak_dbfs", ZorloFormat::rounded(hearing.samplePeakDBFS)},
        {"rms_dbfs", ZorloFormat::rounded(hearing.rmsDBFS)},
        {"crest_db", ZorloFormat::rounded(hearing.crestDB)},
        {"width_db", ZorloFormat::rounded(hearing.widthDB)},
        {"correlation", ZorloFormat::rounded(hearing.correlation, 2)},
        {"balance_db", ZorloFormat::rounded(hearing.balanceDB)},
        {"five_share_db", smallHearingJSON(hearing)["five_share_db"].value_or(JSONValue())},
        {"loudest_bands", loudest},
    };
    // Left out for a hearing without bars, as one made without a tempo grid, so a reply never says
    // 0 of 0.
    if (bars && !hearing.bars.empty())
        object["bars"] = JSONValue::Object{{"active", hearing.activeBars()}, {"of", std::int64_t(hearing.bars.size())}};
    return object;
}

JSONValue ZorloStudioTools::masterJSON(const Master &master)
{
    // A stored target name that LoudnessTarget does not know is reported in the same way as no
    // target at all.
    const std::optional<LoudnessTarget> target = master.target ? LoudnessTarget::named(*master.target) : std::nullopt;
    return JSONValue::Object{{"on", master.on},
                             {"summary", text(master.summary())},
                             {"glue", ZorloFormat::rounded(master.glue)},
                             {"attack", ZorloFormat::rounded(master.attack)},
                             {"release", ZorloFormat::rounded(master.release)},
                             {"low_db", ZorloFormat::rounded(master.low)},
                             {"mid_db", ZorloFormat::rounded(master.mid)},
                             {"high_db", ZorloFormat::rounded(master.high)},
                             {"gain_db", ZorloFormat::rounded(master.gain)},
                             {"ceiling_dbtp", ZorloFormat::rounded(master.ceiling)},
                             {"target", target ? JSONValue(text(target->title())) : JSONValue()}};
}

JSONValue ZorloStudioTools::sectionJSON(const MixSection &section)
{
    return JSONValue::Object{{"name", text(section.name)},
                             {"kind", text(section.kind)},
                             {"first_bar", section.first},
                             {"last_bar", section.last},
                             {"loudness_dbfs", ZorloFormat::rounded(section.loudnessDBFS)},
                             {"energy_rank", section.energyRank},
                             {"vocal", section.vocal},
                             {"solo", section.solo}};
}

// Picks the vocal part, backing left out, that is active in the most bars; on equal bars the
// louder one wins, and on equal loudness the earlier one. With 40 bars at -18, 40 at -15 and 32 at
// -10, the second is chosen.
std::optional<std::int64_t> ZorloStudioTools::leadVocal(const std::vector<MixPart> &parts, const std::map<std::int64_t, Hearing> &heard)
{
    auto activeBars = [&heard](const MixPart &part) {
        const auto found = heard.find(part.track.id);
        return found == heard.end() ? std::int64_t(0) : found->second.activeBars();
    };
    auto loudness = [&heard](const MixPart &part) {
        const auto found = heard.find(part.track.id);
        // A part that was not heard, or has no loudness, ranks at -100 and so loses a tie to one
        // with a normal reading. It can still be chosen when it is the only candidate.
        return found == heard.end() ? -100.0 : found->second.integratedLUFS.value_or(-100.0);
    };
    const MixPart *choice = nullptr;
    for (const MixPart &part : parts) {
        if (part.role != StemRole::vocal || part.backing)
            continue;
        if (!choice || activeBars(part) > activeBars(*choice) ||
            (activeBars(part) == activeBars(*choice) && loudness(part) > loudness(*choice)))
            choice = &part;
    }
    return choice ? std::optional(choice->track.id) : std::nullopt;
}

// Considers guitar and acoustic parts whose name says solo or lead, and takes the one active in
// the most bars. A part without such a word is never chosen, however much it plays.
std::optional<std::int64_t> ZorloStudioTools::soloPart(const std::vector<MixPart> &parts, const std::map<std::int64_t, Hearing> &heard)
{
    const MixPart *best = nullptr;
    std::int64_t bestBars = 0;
    for (const MixPart &part : parts) {
        if ((part.role != StemRole::guitar && part.role != StemRole::acoustic) || !part.has({"SOLO", "SOLOS", "LEAD"}))
            continue;
        const auto found = heard.find(part.track.id);
        const std::int64_t bars = found == heard.end() ? 0 : found->second.activeBars();
        // The first candidate is taken even with 0 bars. The strict comparison keeps the earlier
        // part on a tie.
        if (!best || bars > bestBars) {
            best = &part;
            bestBars = bars;
        }
    }
    return best ? std::optional(best->track.id) : std::nullopt;
}

std::int64_t ZorloRenderedSong::notNumbersOf(std::optional<std::int64_t> track) const
{
    // With an id, the count of that track, 0 when it has no entry; without one, the total over all
    // tracks.
    if (track) {
        const auto found = notNumbers.find(*track);
        return found == notNumbers.end() ? 0 : found->second;
    }
    std::int64_t all = 0;
    for (const auto &[id, count] : notNumbers)
        all += count;
    return all;
}

QCoro::Task<std::optional<ZorloRenderedSong>> ZorloStudioTools::heardSong() const
{
    // Holds the surface itself, so it stays alive through the wait even if these tools do not.
    const std::shared_ptr<ZorloStudioSurface> studio = surface;
    std::optional<Song> song = studio->song();
    if (!song)
        co_return std::nullopt;
    auto settling = studio->settledMixAudio(30);
    std::optional<ZorloMixAudio> mix = co_await settling;
    // Callers may rely on this: a returned song has a length of at least 1 and a map of audio with
    // at least one entry. A single track's samples can still be empty, so those are checked where
    // they are used.
    if (!mix || mix->length < 1 || !mix->audio || mix->audio->empty())
        co_return std::nullopt;
    co_return ZorloRenderedSong{std::move(*song), std::move(mix->audio), mix->length, std::move(mix->notNumbers)};
}

QCoro::Task<ZorloStudioTools::HeardSong> ZorloStudioTools::hearOpenSong(SongCheck check) const
{
    // A copy in the coroutine's frame, as the object it was called on may be gone once the wait is
    // over.
    const ZorloStudioTools tools = *this;
    HeardSong opened;
    opened.song = tools.surface->song();
    if (!opened.song) {
        opened.failure = VornDeviceToolResult::failure(QStringLiteral("No song is open."));
        co_return opened;
    }
    // Checked before the render is waited for, so that a wrong track name is answered at once. An
    // empty check is skipped.
    if (check) {
        opened.failure = check(*opened.song);
        if (opened.failure)
            co_return opened;
    }
    auto rendering = tools.heardSong();
    opened.rendered = co_await rendering;
    // After this, either failure is set or both song and rendered hold a value; callers test
    // failure alone and then use the two directly.
    if (!opened.rendered)
        opened.failure = VornDeviceToolResult::failure(ZorloSteps::nothingRecorded());
    co_return opened;
}

// None when no song is open, the id is unknown, nothing is rendered or the track has no samples.
// withTrackTruth then leaves that reading out.
QCoro::Task<std::optional<Hearing>> ZorloStudioTools::trackHearing(std::int64_t id) const
{
    const ZorloStudioTools tools = *this;
    const std::optional<Song> song = tools.surface->song();
    if (!song)
        co_return std::nullopt;
    const auto found = std::find_if(song->tracks.begin(), song->tracks.end(), [id](const Track &track) { return track.id == id; });
    if (found == song->tracks.end())
        co_return std::nullopt;
    // Track, grid and rate are taken before the wait, so the reading matches one state of the
    // song. The work below gets copies of its own because it runs on a pool thread.
    const Track track = *found;
    const TempoGrid grid = song->grid();
    const int rate = int(song->sampleRate);
    auto rendering = tools.heardSong();
    std::optional<ZorloRenderedSong> rendered = co_await rendering;
    if (!rendered)
        co_return std::nullopt;
    const auto audio = rendered->audio->find(id);
    if (audio == rendered->audio->end() || audio->second.empty())
        co_return std::nullopt;
    auto hearing = Platform::Process::onPool(workPool(), [track, audio = rendered->audio, length = rendered->length, rate, grid,
                                      notNumbers = rendered->notNumbersOf(id)] {
        // The last argument keeps the rides on, so this is the track as it plays.
        Hearing heard = MixAnalysis::hearTrack(track, cut(audio->at(track.id), length), rate, grid, true);
        heard.notNumbers += notNumbers;
        return heard;
    });
    co_return co_await hearing;
}

QCoro::Task<Hearing> ZorloStudioTools::mixHearing(ZorloRenderedSong rendered)
{
    // The song moves into the work, which then owns everything it reads on the pool's thread.
    auto running = Platform::Process::onPool(workPool(), [rendered = std::move(rendered)] { return hearSum(rendered); });
    co_return co_await running;
}

QCoro::Task<ZorloStudioTools::WholeMix> ZorloStudioTools::hearWholeMix(ZorloRenderedSong rendered)
{
    auto running = Platform::Process::onPool(workPool(), [rendered = std::move(rendered)] {
        // These pointers lead into rendered.song, which the lambda owns, so they hold until it
        // returns. Tracks without samples are left out here and do not appear in the result.
        std::vector<const Track *> heard;
        for (const Track &track : rendered.song.tracks) {
            const auto audio = rendered.audio->find(track.id);
            if (audio != rendered.audio->end() && !audio->second.empty())
                heard.push_back(&track);
        }
        // The sum and every track at once; a track is read for its loudness alone.
        WholeMix whole;
        // Sized beforehand so that each helper writes to its own slot and needs no lock.
        std::vector<std::optional<double>> loudness(heard.size());
        const int rate = int(rendered.song.sampleRate);
        // Job 0 is the sum and job i is track i - 1, so 3 tracks make 4 jobs.
        acrossCores(heard.size() + 1, [&](size_t i) {
            if (i == 0) {
                whole.mix = hearSum(rendered);
                return;
            }
            const Track &track = *heard[i - 1];
            loudness[i - 1] = MixAnalysis::hearTrack(track, cut(rendered.audio->at(track.id), rendered.length), rate,
                                                     std::nullopt, true, MixAnalysis::Reading::light)
                                  .integratedLUFS;
        });
        // Put together after all the helpers have ended, so the tracks come out in the song's
        // order, whichever finished first.
        for (size_t i = 0; i < heard.size(); ++i)
            whole.tracks.emplace_back(*heard[i], loudness[i]);
        return whole;
    });
    co_return co_await running;
}

QCoro::Task<ZorloStudioTools::Sections> ZorloStudioTools::sectionsOf(ZorloRenderedSong rendered)
{
    // Does the full work of wholeAndSections and drops the first half, so a caller that needs both
    // should ask for the pair once.
    auto hearing = wholeAndSections(std::move(rendered));
    co_return (co_await hearing).second;
}

QCoro::Task<std::pair<ZorloStudioTools::WholeMix, ZorloStudioTools::Sections>>
ZorloStudioTools::wholeAndSections(ZorloRenderedSong rendered)
{
    // Gathered before rendered is moved into the work below. A track whose entry is empty still
    // gets a part; its slot stays unset and is skipped when the results are collected.
    std::vector<MixPart> parts;
    for (const Track &track : rendered.song.tracks)
        if (rendered.audio->count(track.id))
            parts.push_back(MixPart::of(track));
    auto running = Platform::Process::onPool(workPool(), [rendered = std::move(rendered), parts = std::move(parts)] {
        const int rate = int(rendered.song.sampleRate);
        const TempoGrid grid = rendered.song.grid();
        // The mix lists each track's loudness as it plays, rides on; the sections are cut from the
        // tracks without their rides. One hearing serves both when the rides change nothing.
        struct Heard {
            std::optional<Hearing> still;
            std::optional<double> playing;
        };
        std::vector<Heard> heard(parts.size());
        Hearing sum;
        acrossCores(parts.size() + 1, [&](size_t i) {
            if (i == 0) {
                sum = hearSum(rendered);
                return;
            }
            const Track &track = parts[i - 1].track;
            const auto &audio = rendered.audio->at(track.id);
            if (audio.empty())
                return;
            const RuruvavOzed::HeldSamples first = cut(audio, rendered.length);
            Heard &each = heard[i - 1];
            // Heard on the grid, because the choice of lead and solo and the cutting of sections
            // need its bars.
            each.still = MixAnalysis::hearTrack(track, first, rate, grid, false, MixAnalysis::Reading::light);
            // With no rides the loudness just read is used again. Otherwise the track is read a
            // second time with them on, without a grid, as only the loudness is kept.
            each.playing = !track.rides || track.rides->isEmpty()
                               ? each.still->integratedLUFS
                               : MixAnalysis::hearTrack(track, first, rate, std::nullopt, true, MixAnalysis::Reading::light)
                                     .integratedLUFS;
        });

        WholeMix whole;
        Sections found;
        for (size_t i = 0; i < parts.size(); ++i) {
            if (!heard[i].still)
                continue;
            whole.tracks.emplace_back(parts[i].track, heard[i].playing);
            found.heard.emplace(parts[i].track.id, std::move(*heard[i].still));
        }
        // Both choices look tracks up in found.heard, so they come after the loop has filled it.
        found.lead = leadVocal(parts, found.heard);
        found.solo = soloPart(parts, found.heard);
        // Gives a pointer into found.heard, or null when there is no such part. It holds while the
        // map is left alone, so it is used before found is moved out.
        auto barsOf = [&found](const std::optional<std::int64_t> &id) -> const std::vector<BarHearing> * {
            if (!id)
                return nullptr;
            const auto hearing = found.heard.find(*id);
            return hearing == found.heard.end() ? nullptr : &hearing->second.bars;
        };
        found.sections = MixAnalysis::sections(sum.bars, barsOf(found.lead), barsOf(found.solo), 4);
        // Copied here and moved on the next line; the other way round, whole.mix would receive an
        // emptied hearing.
        whole.mix = sum;
        found.sum = std::move(sum);
        return std::pair(std::move(whole), std::move(found));
    });
    co_return co_await running;
}

QCoro::Task<VornDeviceToolResult> ZorloStudioTools::hearMix()
{
    const ZorloStudioTools tools = *this;
    auto opening = tools.hearOpenSong();
    HeardSong opened = co_await opening;
    if (opened.failure)
        co_return *opened.failure;
    // Taken out first, as the rendered song is given away on the next line. The settings in the
    // reply come from this copy.
    const std::optional<Song> song = std::move(opened.song);
    auto hearing = wholeAndSections(std::move(*opened.rendered));
    const auto [whole, sections] = co_await hearing;

    JSONValue::Array tracks;
    for (const auto &[track, loudness] : whole.tracks) {
        JSONValue::Object strip = stripJSON(track, *song);
        strip["in_mix_lufs"] = ZorloFormat::rounded(loudness);
        tracks.push_back(strip);
    }
    JSONValue::Array returns;
    // Buses that are not in use are left out of the reply.
    for (const ReturnKind kind : song->busesInUse())
        returns.push_back(JSONValue::Object{{"bus", text(title(kind))},
                                            {"pedal", text(pedalName(kind))},
                                            {"level", text(Exporter::sendText(song->returnBus(kind).level))}});
    JSONValue::Array cuts;
    for (const MixSection &section : sections.sections)
        cuts.push_back(sectionJSON(section));
    const QString note = (song->masterBus().on ? QStringLiteral("Through the master, as the package prints it.")
                                               : QStringLiteral("The master is off: the sum as the package would print it.")) +
                         QStringLiteral(" The sections are the ear's cut of the song (ride_level takes bars).");
    const JSONValue::Object object{{"song", text(song->name)},
                                   {"mix", hearingJSON(whole.mix, true)},
                                   {"master", masterJSON(song->masterBus())},
                                   {"drum_bus", drumBusJSON(song->drumBus(), *song)},
                                   {"tracks", tracks},
                                   {"returns", returns},
                                   {"sections", cuts},
                                   {"rides_on", song->ridesOn},
                                   {"note", note}};
    // The result's brief: integrated loudness and true peak, each a dash when there is no reading.
    const QString line = loudnessText(whole.mix.integratedLUFS) + QStringLiteral(" LUFS \u00b7 TP ") + loudnessText(whole.mix.truePeakDBTP);
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

QCoro::Task<VornDeviceToolResult> ZorloStudioTools::hearTrack(QString name, std::optional<QString> against)
{
    const ZorloStudioTools tools = *this;
    std::optional<Track> found;
    // The check also fills in found, so once failure is ruled out below, found holds a track. The
    // references stay valid because name and found live in this coroutine's frame while it waits.
    auto opening = tools.hearOpenSong([&](const Song &open) -> std::optional<VornDeviceToolResult> {
        found = track(name, open);
        return found ? std::nullopt : std::optional(tools.noTrack(name));
    });
    HeardSong opened = co_await opening;
    if (opened.failure)
        co_return *opened.failure;
    const std::optional<Song> song = std::move(opened.song);
    const std::optional<ZorloRenderedSong> rendered = std::move(opened.rendered);
    // The song as a whole may have audio while this track has none, which hearOpenSong does not
    // tell apart.
    const auto audio = rendered->audio->find(found->id);
    if (audio == rendered->audio->end() || audio->second.empty())
        co_return VornDeviceToolResult::failure(text(found->name) + QStringLiteral(" has nothing recorded on it."));
    std::vector<Track> partners;
    for (const Track &other : song->tracks)
        if (other.id != found->id && rendered->audio->count(other.id))
            partners.push_back(other);
    if (against) {
        const std::optional<Track> other = track(*against, *song);
        if (!other)
            co_return VornDeviceToolResult::failure(QStringLiteral("No track '") + ZorloSteps::echoed(*against) + QStringLiteral("' to hear against."));
        // Narrows the candidates to the named track. If that is the track itself or one without
        // audio, none remain and masked_by is an empty list.
        std::erase_if(partners, [&other](const Track &partner) { return partner.id != other->id; });
    }

    struct Heard {
        Hearing hearing;
        JSONValue::Array maskedBy;
    };
    // Everything is captured by value because the work runs on a pool thread.
    auto hearing = Platform::Process::onPool(workPool(), [track = *found, partners, audio = rendered->audio, length = rendered->length, rate = int(song->sampleRate),
                                      grid = song->grid(), notNumbers = rendered->notNumbersOf(found->id)] {
        auto hear = [&](const Track &each) { return MixAnalysis::hearTrack(each, cut(audio->at(each.id), length), rate, grid, true); };
        Heard heard{hear(track), {}};
        heard.hearing.notNumbers += notNumbers;
        // Each partner costs a full hearing, one after the other, so naming a track to hear
        // against shortens the work. Partners that cover no band by at least half are left out.
        for (const Track &partner : partners) {
            JSONValue::Array bands = maskingJSON(heard.hearing, hear(partner));
            if (!bands.empty())
                heard.maskedBy.push_back(JSONValue::Object{{"track", text(partner.name)}, {"bands", bands}});
        }
        return heard;
    });
    const Heard heard = co_await hearing;

    JSONValue::Object object = hearingJSON(heard.hearing, true);
    // Written over the hearing's entries, so where both use a key the strip's value stands.
    for (auto &[key, value] : stripJSON(*found, *song))
        object[key] = value;
    object["masked_by"] = heard.maskedBy;
    const TrackRole role = found->effectiveRole();
    // Without a grade, both house_role and the tail of the brief are left out.
    const std::optional<JSONValue> grade = roleGradeJSON(heard.hearing, role, tools.surface->referenceDocument());
    if (grade)
        object["house_role"] = *grade;
    object["note"] = QStringLiteral("Heard at its level and pan, as it adds to the mix; mute and solo are not applied.");
    QString line = loudnessText(heard.hearing.integratedLUFS) + QStringLiteral(" LUFS");
    // With 4 in range of 6 the brief ends in the role's title and 4/6; a count that cannot be read
    // shows as 0.
    if (grade)
        line += QString::fromUtf8(" \u00b7 ") + text(role.title()).toLower() + u' ' +
                QString::number((*grade)[QStringLiteral("in_range")].value_or(JSONValue(0)).intValue().value_or(0)) + u'/' +
                QString::number((*grade)[QStringLiteral("of")].value_or(JSONValue(0)).intValue().value_or(0));
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

// Runs an editing step between two hearings of the same track and adds its new state and both
// readings to the reply, so the numbers told are measured ones.
QCoro::Task<VornDeviceToolResult> ZorloStudioTools::withTrackTruth(QString name, std::function<QCoro::Task<VornDeviceToolResult>()> step)
{
    const ZorloStudioTools tools = *this;
    const std::optional<Song> song = tools.surface->song();
    const std::optional<Track> found = song ? track(name, *song) : std::nullopt;
    // The step runs all the same, and its own reply goes out unchanged.
    if (!found) {
        auto running = step();
        co_return co_await running;
    }
    // The first hearing has to be finished before step is called, or it could already include the
    // edit.
    auto hearingBefore = tools.trackHearing(found->id);
    const std::optional<Hearing> before = co_await hearingBefore;
    auto running = step();
    VornDeviceToolResult result = co_await running;
    // A failed step's reply goes back as it is, without a second hearing.
    if (!result.ok)
        co_return result;
    // The song is read again, since the earlier copy does not have the edit. The track is found by
    // id, which still works if the step renamed it.
    const std::optional<Song> now = tools.surface->song();
    const auto edited = now ? std::find_if(now->tracks.begin(), now->tracks.end(), [&found](const Track &t) { return t.id == found->id; })
                            : std::vector<Track>::const_iterator();
    // If the step removed the track or the song is closed, there is no state to add, and the
    // step's reply stands.
    if (!now || edited == now->tracks.end())
        co_return result;
    JSONValue::Object object;
    // The step's reply is extended when it is a JSON object. Plain text, or JSON of another kind,
    // is kept whole under line.
    try {
        if (const auto parsed = JSONValue::parse(result.output.toUtf8()).objectValue())
            object = *parsed;
        else
            object = {{"line", result.output}};
    } catch (const std::exception &) {
        object = {{"line", result.output}};
    }
    object["state"] = stripJSON(*edited, *now);
    auto hearingAfter = tools.trackHearing(found->id);
    const std::optional<Hearing> after = co_await hearingAfter;
    // Either hearing may be missing: a track that gets its first samples in the step has only an
    // after. With neither, heard is left out.
    if (before || after) {
        JSONValue::Object heard;
        if (before)
            heard["before"] = smallHearingJSON(*before);
        if (after)
            heard["after"] = smallHearingJSON(*after);
        object["heard"] = heard;
    }
    object["say"] = QStringLiteral("Say the numbers in state and heard; never an earlier reply's.");
    // The step's brief is passed on unchanged; the readings go into the output only.
    co_return VornDeviceToolResult::success(ZorloFormat::compact(object), result.brief);
}

} // namespace OxbaneStudio
