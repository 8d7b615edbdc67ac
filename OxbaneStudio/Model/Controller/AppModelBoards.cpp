// Tracks heard through their FX boards: the engine plays plain buffers, so a boarded track is
// rendered offline through its board's units in the background and handed to the engine. Tickets
// let only the newest render of a track land; while the song plays a short window ahead of the
// playhead goes in first, then a bridge, then the whole track, each under a crossfade. Prints turn
// such a render into a take of its own.
//
// However long the track, none of it is held whole: the dry audio is a scratch file, the board
// streams it a block at a time into another scratch file (the same samples a render of the whole
// buffer gives), a window's patch is a file of its few seconds layered over what plays, and a print
// goes from the stream to its WAV file a block at a time. A long track's dry render runs on a worker
// too, under the same tickets (see Render.h). Where no scratch file can be made the track is heard
// straight from its takes, and a board, having nowhere to print to, is not heard.

#include "OxbaneStudio/Model/Controller/AppModel.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/Workers.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "RuruvavOzed/Boards/BoardChain.h"
#include "RuruvavOzed/Boards/BoardRenderError.h"
#include "RuruvavOzed/Boards/BoardSwap.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Song/Render.h"
#include "RuruvavOzed/Song/SampleFile.h"
#include "RuruvavOzed/Song/TrackLayout.h"
#include "RuruvavOzed/Song/TrackReader.h"
#include "RuruvavOzed/Song/WAVWriter.h"
#include "Platform/Process/HandedOver.h"

#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <system_error>

namespace OxbaneStudio {

using namespace RuruvavOzed;
using Platform::Process::handedOver;
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t overviewBucket = 256;
constexpr double printTailSeconds = 4;
constexpr double swapRetrySeconds = 0.02;
constexpr double debouncePlaying = 0.15;
constexpr double debounceStopped = 0.6;
constexpr float printFloor = 0.00001f;
std::optional<size_t> slotOf(const Song& song, std::int64_t track)
{
    for (size_t i = 0; i < song.tracks.size(); ++i)
        if (song.tracks[i].id == track)
            return i;
    return std::nullopt;
}

constexpr std::int64_t streamBlock = std::int64_t{1} << 16;

bool silent(const float* samples, std::size_t n)
{
    return std::all_of(samples, samples + n, [](float s) { return s == 0.0f; });
}

// The dry file's samples from `offset` on as a print's input; silence past its end.
BoardChain::Stream::Input readingFrom(AudioEngine::TrackFile dry, std::int64_t offset = 0)
{
    return [dry = std::move(dry), offset](std::int64_t from, std::size_t frames, float* out) {
        dry->read(offset + from, frames, out);
    };
}

// Stretch [w.renderFrom, w.end) of the dry audio and its tail through the chain: short, so in memory.
std::vector<float> renderWindow(BoardChain& chain, const AudioEngine::TrackFile& dry, const BoardSwap::Window& w,
                                const RenderCancel* cancel)
{
    BoardChain::Stream print(chain, w.end - w.renderFrom, readingFrom(dry, w.renderFrom), cancel);
    std::vector<float> rendered(std::size_t(w.end - w.renderFrom));
    print.read(rendered.size(), rendered.data());
    return rendered;
}

// The whole print, `total` samples, into a scratch file; its silence stays holes.
AudioEngine::TrackFile renderWhole(BoardChain& chain, const AudioEngine::TrackFile& dry, std::int64_t total,
                                   const RenderCancel* cancel)
{
    BoardChain::Stream print(chain, total, readingFrom(dry), cancel);
    SampleFile::Writer writer(SampleFile::scratchFolder(), total);
    std::vector<float> block(static_cast<std::size_t>(streamBlock));
    for (std::int64_t at = 0; at < total; at += streamBlock) {
        const std::size_t n = std::size_t(std::min(streamBlock, total - at));
        print.read(n, block.data());
        if (!silent(block.data(), n))
            writer.write(at, block.data(), n);
    }
    return writer.finish();
}

// The stretches a track's dry render may read from before an edit renders it whole again rather
// than over its last render, every stretch being a mapping of the process's: an edit inside the
// track lays two more over the file (what it changed, and the rest of the stretch it cut), one at
// an end of it, so a track is rendered whole again after 32 to 63 edits.
constexpr std::size_t mostLayers = 64;

// The track's dry render as `document` lays it out now into `dry`, from `before` (its last dry
// render) where the edit changed less than half of it: a split, its undo, a chunk deleted or a take
// added on a two-hour track costs what it changed, not the track. Throws as Render::trackFile.
void renderDry(std::int64_t track, const SongDocument& document, std::int64_t length,
               const AppModel::DryRender& before, AppModel::DryRender& dry, const RenderCancel* cancel)
{
    dry.layout = TrackLayout::of(track, document, length);
    if (before.file && before.file->layers() < mostLayers) {
        const auto changed = TrackLayout::differences(before.layout, dry.layout);
        std::int64_t frames = 0;
        for (const auto& [from, to] : changed)
            frames += std::max<std::int64_t>(std::min(to, length) - from, 0);
        if (frames <= length / 2) {
            dry.file = Render::trackFileOver(before.file, changed, track, document, length, SampleFile::scratchFolder(),
                                             &dry.unread, cancel);
            dry.peaks = Render::fileOverview(*dry.file, overviewBucket, before.peaks, changed);
            return;
        }
    }
    dry.file = Render::trackFile(track, document, length, SampleFile::scratchFolder(), &dry.unread, cancel);
    dry.peaks = Render::fileOverview(*dry.file, overviewBucket);
}

// The print made as it is read, for a track with no scratch file to print into: a read that
// follows the last one carries the print on, one before it (the audition starting over) prints
// again from the start, one past it prints up to it; a block's memory, however long the track. A
// board that cannot print is heard dry, as it plays.
AudioEngine::TrackFile printedAsRead(std::shared_ptr<BoardChain> chain, AudioEngine::TrackFile dry, std::int64_t total)
{
    struct Printing {
        std::shared_ptr<BoardChain> chain;
        AudioEngine::TrackFile dry;
        std::unique_ptr<BoardChain::Stream> print;
        std::int64_t at = 0; // the print's next frame
        std::vector<float> skipped;
    };
    auto printing = std::make_shared<Printing>();
    printing->chain = std::move(chain);
    printing->dry = std::move(dry);
    return SampleFile::readingThrough(total, [printing, total](std::int64_t at, std::size_t n, float* out) {
        Printing& p = *printing;
        try {
            if (!p.print || at < p.at) {
                p.print.reset(); // it holds the chain until it ends
                p.print = std::make_unique<BoardChain::Stream>(*p.chain, total, readingFrom(p.dry));
                p.at = 0;
            }
            p.skipped.resize(std::size_t(streamBlock));
            while (p.at < at) {
                const std::size_t skip = std::size_t(std::min(streamBlock, at - p.at));
                p.print->read(skip, p.skipped.data());
                p.at += std::int64_t(skip);
            }
            p.print->read(n, out);
            p.at += std::int64_t(n);
        } catch (const std::exception&) {
            p.print.reset();
            p.dry->read(at, n, out);
        }
        return 0;
    });
}

void onMainThread(std::function<void()> call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), handedOver(std::move(call)), Qt::QueuedConnection);
}

// Who a board's print lands with on the main thread, and what its whole print is cached beside.
struct PrintLanding {
    QPointer<AppModel> self;
    std::int64_t track = 0;
    int ticket = 0;
    AppModel::WetKey key;
    AudioEngine::TrackFile dry;
    Render::Overview dryPeaks;

    bool current() const { return self && self->tickets.isCurrent(ticket, int(track)); }

    // A window printed ahead of the playhead goes into what the track plays, while it plays.
    void patchIn(AudioEngine::TrackFile patched) const
    {
        if (current() && self->isPlaying)
            self->handFile(track, std::move(patched), nullptr);
    }

    // The whole print replaces what the track plays and is kept for the next edit; or the track
    // plays on and the failure is said.
    void wholeIn(AudioEngine::TrackFile audio, Render::Overview peaks, const std::string& error) const
    {
        if (!current())
            return;
        self->rendering.erase(track);
        self->renderCancels.erase(int(track));
        if (!audio) {
            self->setMessage("⚠︎ " + error);
            emit self->changed();
            return;
        }
        self->wetCache[int(track)] = AppModel::WetRender{key, audio, peaks, dry, dryPeaks};
        self->handFile(track, std::move(audio), &peaks);
        emit self->changed();
    }
};

// A track's print through its board, on a render worker, in three steps: the window ahead of the
// playhead while the song plays, then a bridge from its end when the whole print would not be in
// before the window runs out, each patched over the last into what the track plays; then the whole
// print. Each lands on the main thread (PrintLanding), only while its ticket is the track's newest.
struct BoardPrint {
    PrintLanding landing;
    std::shared_ptr<BoardChain> chain;
    std::shared_ptr<RenderCancel> cancel;
    AudioEngine::TrackFile dry;
    AudioEngine::TrackFile playing; // what the track plays: each patch is laid over the one before
    std::optional<BoardSwap::Window> window;
    std::int64_t total = 0;
    double rate = 0;
    int fade = 0;

    void run()
    {
        patchAhead();
        printWhole();
    }

    void patchAhead()
    {
        if (!window)
            return;
        const auto started = std::chrono::steady_clock::now();
        if (!patchWindow(*window))
            return;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (const auto bridge = BoardSwap::bridgeWindow(*window, elapsed, total, rate))
            patchWindow(*bridge);
    }

    // False when the window could not be printed or patched: the track plays on as it was.
    bool patchWindow(const BoardSwap::Window& w)
    {
        try {
            const std::vector<float> rendered = renderWindow(*chain, dry, w, cancel.get());
            const std::vector<float> kept(rendered.begin() + (w.keepFrom - w.renderFrom), rendered.end());
            playing = BoardSwap::patch(playing, kept, w.keepFrom, total, fade, SampleFile::scratchFolder(), cancel.get());
        } catch (const std::exception&) {
            return false;
        }
        onMainThread([landing = landing, patched = playing] { landing.patchIn(patched); });
        return true;
    }

    void printWhole()
    {
        AudioEngine::TrackFile whole;
        Render::Overview peaks;
        std::string error;
        try {
            whole = renderWhole(*chain, dry, total, cancel.get());
            peaks = Render::fileOverview(*whole, overviewBucket);
        } catch (const std::exception& failure) {
            whole = nullptr;
            error = failure.what();
        }
        onMainThread([landing = landing, whole = std::move(whole), peaks = std::move(peaks), error] {
            landing.wholeIn(whole, peaks, error);
        });
    }
};

} // namespace

std::vector<float> AppModel::dryAudio(std::int64_t track)
{
    if (!doc)
        return {};
    const std::int64_t length = Render::trackLength(doc->song, track);
    if (length < 1)
        return {};
    // Straight from the files, a block at a time: a decoded copy of each take kept beside what the
    // track plays would hold a long take twice.
    std::vector<float> audio;
    Render::track(track, *doc, length, audio);
    return audio;
}

AudioEngine::TrackFile AppModel::currentDry(std::int64_t track) const
{
    if (!doc || rendering.count(track))
        return nullptr;
    const std::optional<Board> board = doc->song.board(track);
    const auto played = heardFiles.find(int(track));
    // One heard straight from its takes is left out: the readers of a dry render read its mapping.
    if ((!board || board->sounding().empty()) && played != heardFiles.end() && played->second &&
        played->second->mapped() && played->second->size() == Render::trackLength(doc->song, track))
        return played->second;
    const auto cached = wetCache.find(int(track));
    if (cached != wetCache.end() && cached->second.key.segments == doc->song.segments(track) &&
        cached->second.key.sampleRate == doc->song.sampleRate)
        return cached->second.dry;
    return nullptr;
}

std::vector<Track> AppModel::boardedTracks() const
{
    std::vector<Track> result;
    if (!doc)
        return result;
    for (const Track& track : doc->song.tracks) {
        const auto board = doc->song.board(track.id);
        if (board && !board->sounding().empty() && !doc->song.segments(track.id).empty())
            result.push_back(track);
    }
    return result;
}

void AppModel::rebuild(const std::vector<std::int64_t>& tracks)
{
    if (!doc)
        return;
    for (const std::int64_t id : tracks) {
        if (!doc || !doc->song.track(id))
            continue;
        const int key = int(id);
        if (const auto running = renderCancels.find(key); running != renderCancels.end()) {
            running->second->cancel();
            renderCancels.erase(running);
        }
        const int ticket = tickets.begin(key);
        pendingSwap.erase(key);
        staleBoardTracks.erase(key);
        lackingPlugIns.erase(key);

        const std::optional<Board> board = doc->song.board(id);
        const std::vector<BoardSlot> sounding = board ? board->sounding() : std::vector<BoardSlot>{};
        WetKey wet{sounding, doc->song.segments(id), doc->song.sampleRate};
        const auto cached = wetCache.find(key);
        if (!sounding.empty() && cached != wetCache.end() && cached->second.key == wet) {
            rendering.erase(id);
            handFile(id, cached->second.audio, &cached->second.peaks);
            continue;
        }
        // The track goes to the engine as a mapped scratch file, rendered a block at a time on a
        // worker, so that however long the song is none of it sits in memory and the window's thread
        // neither reads the takes nor waits for the file to reach the disk; a board prints from it.
        const std::int64_t length = Render::trackLength(doc->song, id);
        const bool soundOnly = !sounding.empty() && cached != wetCache.end() && cached->second.dry &&
                               cached->second.key.segments == wet.segments &&
                               cached->second.key.sampleRate == wet.sampleRate;
        if (soundOnly) {
            // The takes are as they were: the board prints from the dry render it printed from before.
            renderThroughBoard(id, *board, cached->second.dry, cached->second.dryPeaks, std::move(wet), ticket);
            continue;
        }
        if (length < 1) {
            dryRendered(id, board, std::move(wet), ticket, DryRender{});
            continue;
        }
        renderDryInBackground(id, board, std::move(wet), ticket, length);
    }
    updateTimeline();
    emit changed();
}

void AppModel::renderDryInBackground(std::int64_t track, std::optional<Board> board, WetKey wet, int ticket,
                                     std::int64_t length)
{
    // What plays stays as it is until the render is in, as while a board renders.
    rendering.insert(track);
    auto source = std::make_shared<const SongDocument>(*doc);
    DryRender before;
    if (const auto last = dryRenders.find(int(track)); last != dryRenders.end())
        before = last->second;
    // Stopped with its song (forgetRenders), or by the track's next edit (rebuild): a render still
    // queued then never starts, one running stops within a block.
    auto cancel = std::make_shared<RenderCancel>();
    renderCancels[int(track)] = cancel;
    QPointer<AppModel> self(this);
    renderPool().start(handedOver([self, source, track, length, board = std::move(board), wet = std::move(wet),
                                   ticket, before = std::move(before), cancel]() mutable {
        if (cancel->isCancelled())
            return;
        DryRender dry;
        try {
            renderDry(track, *source, length, before, dry, cancel.get());
        } catch (const std::exception& failure) {
            if (cancel->isCancelled())
                return;
            // No scratch file can be made (a full disk): the track is heard straight from its takes,
            // through its ring as any track, rather than rendered whole into memory.
            dry = DryRender{};
            dry.noScratch = failure.what();
            dry.file = Render::playedFromTakes(track, source, length, &dry.unread);
            dry.peaks = Render::fileOverview(*dry.file, overviewBucket);
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            handedOver([self, track, board = std::move(board), wet = std::move(wet), ticket, dry = std::move(dry),
                        cancel]() mutable {
                // A newer edit of the track, or another song, has its own render on the way.
                if (!self || !self->doc || !self->doc->song.track(track) || !self->tickets.isCurrent(ticket, int(track)))
                    return;
                if (const auto mine = self->renderCancels.find(int(track));
                    mine != self->renderCancels.end() && mine->second == cancel)
                    self->renderCancels.erase(mine);
                self->dryRendered(track, board, std::move(wet), ticket, std::move(dry));
                self->updateTimeline();
                emit self->changed();
            }),
            Qt::QueuedConnection);
    }));
}

void AppModel::sayOnce(const std::vector<std::string>& sentences)
{
    std::string said;
    for (const std::string& sentence : sentences)
        if (saidOnce_.insert(sentence).second)
            said += (said.empty() ? "" : " ") + sentence;
    if (!said.empty())
        setMessage("⚠︎ " + said);
}

void AppModel::dryRendered(std::int64_t track, const std::optional<Board>& board, WetKey wet, int ticket,
                           DryRender dry)
{
    const int key = int(track);
    // Only a render in a scratch file is one the next edit renders over.
    if (dry.file && dry.noScratch.empty())
        dryRenders[key] = DryRender{dry.file, dry.peaks, dry.layout, {}, {}, {}};
    else
        dryRenders.erase(key);
    // Without scratch files a board's print has nowhere to go: the track plays as recorded, and
    // says why once, board or not (after what its takes said, on the same line).
    if (!dry.noScratch.empty())
        dry.unread.push_back(dry.noScratch + ". The track plays as recorded.");
    sayOnce(dry.unread);
    if (!dry.file || wet.sounding.empty() || !dry.noScratch.empty()) {
        rendering.erase(track);
        wetCache.erase(key);
        if (dry.file)
            handFile(track, dry.file, &dry.peaks);
        else
            hand(track, std::move(dry.heap), &dry.peaks);
        return;
    }
    const auto cached = wetCache.find(key);
    // The edit left the track sounding as it did (a split, its undo): so does its print.
    if (cached != wetCache.end() && cached->second.dry == dry.file && cached->second.key.sounding == wet.sounding &&
        cached->second.key.sampleRate == wet.sampleRate) {
        rendering.erase(track);
        cached->second.key = std::move(wet);
        handFile(track, cached->second.audio, &cached->second.peaks);
        return;
    }
    // Only the board's sound changed: the engine keeps what it plays until the render replaces it.
    const bool soundOnly = cached != wetCache.end() && cached->second.key.segments == wet.segments &&
                           cached->second.key.sampleRate == wet.sampleRate;
    if (!soundOnly)
        handFile(track, dry.file, &dry.peaks);
    renderThroughBoard(track, *board, std::move(dry.file), std::move(dry.peaks), std::move(wet), ticket);
}

void AppModel::renderThroughBoard(std::int64_t track, const Board& board, AudioEngine::TrackFile dry,
                                  Render::Overview dryPeaks, WetKey key, int ticket)
{
    const double rate = double(doc->song.sampleRate);
    std::shared_ptr<BoardChain> chain;
    try {
        chain = std::make_shared<BoardChain>(board, rate);
    } catch (const std::exception& error) {
        rendering.erase(track);
        // When only the board's sound changed, rebuild left the old audio playing; the dry goes in now.
        const auto cached = wetCache.find(int(track));
        if (cached != wetCache.end() && cached->second.key.segments == key.segments &&
            cached->second.key.sampleRate == key.sampleRate)
            handFile(track, dry, &dryPeaks);
        const auto* failure = dynamic_cast<const BoardRenderError*>(&error);
        const bool lacking = failure && failure->kind() == BoardRenderError::Kind::notInstalled;
        if (lacking)
            lackingPlugIns.insert(int(track));
        // While the installed effects are still being listed the plug-in may well be installed:
        // nothing is said until the list is in, and the track is rendered again then.
        if (!lacking || effectsListed)
            setMessage(std::string("⚠︎ ") + error.what() + " The track plays as recorded.");
        return;
    }
    rendering.insert(track);
    auto cancel = std::make_shared<RenderCancel>();
    renderCancels[int(track)] = cancel;

    BoardPrint print;
    print.landing = PrintLanding{QPointer<AppModel>(this), track, ticket, std::move(key), dry, std::move(dryPeaks)};
    print.chain = std::move(chain);
    print.cancel = std::move(cancel);
    print.dry = std::move(dry);
    print.total = print.dry->size() + std::int64_t(rate * printTailSeconds);
    print.rate = rate;
    print.fade = BoardSwap::fadeFrames(rate);
    // While the song plays, a window ahead of the playhead is patched into what the track plays now.
    if (isPlaying)
        print.window = BoardSwap::forwardWindow(engine.position(), print.total, rate);
    if (const auto found = heardFiles.find(int(track)); found != heardFiles.end())
        print.playing = found->second;
    renderPool().start(handedOver([print = std::move(print)]() mutable { print.run(); }));
}

void AppModel::hand(std::int64_t track, std::vector<float> audio, const Render::Overview* peaks)
{
    if (!doc)
        return;
    const auto slot = slotOf(doc->song, track);
    if (!slot)
        return;
    overviews[*slot] = peaks ? *peaks : Render::overview(audio, overviewBucket);
    auto shared = std::make_shared<const std::vector<float>>(std::move(audio));
    heard[int(track)] = shared;
    heardFiles.erase(int(track));
    pendingSwap[int(track)] = PendingAudio{std::move(shared), nullptr};
    trySwap(track);
    emit heardChanged(track);
}

void AppModel::handFile(std::int64_t track, AudioEngine::TrackFile file, const Render::Overview* peaks)
{
    const auto slot = doc ? slotOf(doc->song, track) : std::nullopt;
    if (!slot)
        return;
    if (peaks)
        overviews[*slot] = *peaks;
    heard.erase(int(track));
    heardFiles[int(track)] = file;
    pendingSwap[int(track)] = PendingAudio{nullptr, std::move(file)};
    trySwap(track);
    emit heardChanged(track);
}

void AppModel::trySwap(std::int64_t track)
{
    const auto waiting = pendingSwap.find(int(track));
    if (waiting == pendingSwap.end())
        return;
    const auto slot = doc ? slotOf(doc->song, track) : std::nullopt;
    if (!slot) {
        pendingSwap.erase(waiting);
        return;
    }
    const PendingAudio& audio = waiting->second;
    if (!isPlaying) {
        if (audio.file)
            engine.setTrackFile(int(*slot), audio.file);
        else
            engine.setTrackAudio(int(*slot), audio.heap);
        pendingSwap.erase(waiting);
        return;
    }
    const int64_t fade = BoardSwap::fadeFrames(double(doc->song.sampleRate));
    if (audio.file ? engine.swapTrackFile(int(*slot), audio.file, fade)
                   : engine.swapTrackAudio(int(*slot), audio.heap, fade)) {
        pendingSwap.erase(waiting);
        return;
    }
    // The previous crossfade still runs: try again shortly, from the main thread.
    QPointer<AppModel> self(this);
    pendingWork_.swapRetries[int(track)] = clock_->after(swapRetrySeconds, [self, track] {
        if (self)
            self->trySwap(track);
    });
}

void AppModel::scheduleBoardRender()
{
    if (pendingWork_.board)
        pendingWork_.board->cancel();
    QPointer<AppModel> self(this);
    pendingWork_.board = clock_->after(isPlaying ? debouncePlaying : debounceStopped, [self] {
        if (!self || self->staleBoardTracks.empty())
            return;
        const std::vector<std::int64_t> ids(self->staleBoardTracks.begin(), self->staleBoardTracks.end());
        self->rebuild(ids);
    });
}

void AppModel::rebuildWhenSettled(const std::vector<std::int64_t>& tracks)
{
    for (const std::int64_t id : tracks)
        staleBoardTracks.insert(int(id));
    scheduleBoardRender();
}

void AppModel::forgetRenders()
{
    for (auto& [track, cancel] : renderCancels)
        cancel->cancel();
    renderCancels.clear();
    tickets.reset();
}

void AppModel::followEffectScans(EffectsRack& rack)
{
    effectsListed = rack.hasScanned() && !rack.isScanning();
    const auto listed = [this] {
        effectsListed = true;
        if (lackingPlugIns.empty())
            return;
        const std::vector<std::int64_t> ids(lackingPlugIns.begin(), lackingPlugIns.end());
        rebuild(ids);
    };
    connect(&rack, &EffectsRack::scanFinished, this, listed);
    // A scan started later (the FX screen's shelf) lists again: a plug-in installed meanwhile is
    // found then, so until it ends none is said to be missing.
    connect(&rack, &EffectsRack::changed, this, [this, &rack] {
        if (rack.isScanning())
            effectsListed = false;
    });
}

void AppModel::boardsChanged(const std::vector<Board>& boards)
{
    myBoards = boards;
    if (!doc)
        return;
    Song copy = doc->song;
    const std::vector<std::int64_t> changedTracks = copy.followBoards(boards);
    if (copy != doc->song) {
        doc->song = std::move(copy);
        songChanged();
    }
    for (const std::int64_t id : changedTracks)
        staleBoardTracks.insert(int(id));
    if (!changedTracks.empty())
        scheduleBoardRender();
}

void AppModel::setBoard(std::int64_t track, const std::optional<Board>& board)
{
    if (!doc)
        return;
    stop();
    doc->song.attach(board, track);
    lastTouched = track; // announced by songChanged below
    rebuild({track});
    songChanged();
}

void AppModel::preEQAudio(std::int64_t track, std::function<void(HeldSamples)> done)
{
    const std::int64_t length = doc ? Render::trackLength(doc->song, track) : 0;
    if (length < 1) {
        done(HeldSamples());
        return;
    }
    std::optional<Board> board = doc->song.board(track);
    std::shared_ptr<BoardChain> chain;
    if (board) {
        for (auto slot = board->slots_.rbegin(); slot != board->slots_.rend(); ++slot)
            if (slot->component == EffectComponent::eq) {
                board->slots_.erase(std::next(slot).base());
                break;
            }
        if (!board->sounding().empty())
            try {
                chain = std::make_shared<BoardChain>(*board, double(doc->song.sampleRate));
            } catch (const std::exception&) {
                chain.reset(); // heard dry
            }
    }
    auto source = std::make_shared<const SongDocument>(*doc);
    inBackground<HeldSamples>(
        this,
        [chain, source, track, length, dry = currentDry(track)]() mutable -> HeldSamples {
            try {
                if (!dry)
                    dry = Render::trackFile(track, *source, length, SampleFile::scratchFolder());
            } catch (const std::system_error&) {
                // No scratch file: the track read straight from its takes and its print made as
                // the audition reads it, a block at a time rather than whole into memory.
                dry = Render::playedFromTakes(track, source, length);
                return HeldSamples(chain ? printedAsRead(chain, dry, length) : dry);
            }
            if (chain)
                try {
                    return HeldSamples(renderWhole(*chain, dry, dry->size(), nullptr));
                } catch (const std::exception&) {
                    // A board that cannot print is heard dry, as it plays.
                }
            return HeldSamples(dry);
        },
        std::move(done), &renderPool());
}

void AppModel::printThroughBoard(std::int64_t track)
{
    if (busy)
        return;
    stop();
    if (!doc || whenTakesIn([this, track] { printThroughBoard(track); }))
        return;
    const std::optional<Board> board = doc->song.board(track);
    if (!board || board->sounding().empty())
        return;
    const std::int64_t length = Render::trackLength(doc->song, track);
    if (length < 1) {
        setMessage("Nothing is recorded on that track yet.");
        return;
    }
    const double rate = double(doc->song.sampleRate);
    std::shared_ptr<BoardChain> chain;
    try {
        chain = std::make_shared<BoardChain>(*board, rate);
    } catch (const std::exception& error) {
        setMessage(std::string("⚠︎ ") + error.what());
        return;
    }
    const Track* named = doc->song.track(track);
    const std::string name = named ? named->name : "Track " + std::to_string(track);
    auto source = std::make_shared<const SongDocument>(*doc);
    const std::int64_t total = length + std::int64_t(rate * printTailSeconds);
    const std::shared_ptr<RenderCancel> cancel = beginStoppable("Printing " + name + " through " + board->name + "…");
    const std::function<void(double)> progress = busyReporter();

    struct Printed {
        std::string file;
        std::int64_t frames = 0;
        std::string error;
    };
    const fs::path folder = doc->url;
    const fs::path audioFolder = doc->audioURL();
    const WAVTempo tempo{doc->song.bpm, int(doc->song.numerator), int(doc->song.denominator)};
    const int sampleRate = int(doc->song.sampleRate);
    const std::string description = name + " through " + board->name;
    inBackground<Printed>(
        this,
        [chain, source, board = *board, track, length, total, audioFolder, tempo, sampleRate, description, progress, cancel] {
            Printed result;
            // Files of deleted takes stay for undo: a print never takes their names, nor writes over them.
            const std::string file = source->song.printFile(
                track, board, [&audioFolder](const std::string& n) { return takeFileExists(audioFolder, n); });
            result.file = file;
            // The print goes to its file a block at a time, straight from the take files; only the
            // tail is held, to end the take where its echoes have died away.
            bool created = false;
            try {
                TrackReader reader(track, *source, length);
                BoardChain::Stream print(
                    *chain, total, [&](std::int64_t from, std::size_t frames, float* out) { reader.read(from, frames, out); },
                    cancel.get(), progress);
                fs::create_directories(audioFolder);
                WAVWriter writer(audioFolder / file, sampleRate, 1, 0, tempo, description,
                                 std::chrono::system_clock::now(), true);
                created = true;
                std::vector<float> block(static_cast<std::size_t>(streamBlock));
                for (std::int64_t at = 0; at < length; at += streamBlock) {
                    const std::size_t n = std::size_t(std::min(streamBlock, length - at));
                    print.read(n, block.data());
                    writer.append(std::span<const float>(block.data(), n));
                }
                std::vector<float> tail(std::size_t(total - length));
                print.read(tail.size(), tail.data());
                std::size_t end = tail.size();
                while (end > 0 && std::fabs(tail[end - 1]) < printFloor)
                    --end;
                writer.append(std::span<const float>(tail.data(), end));
                result.frames = writer.finish();
            } catch (const std::exception& error) {
                result.error = error.what();
                // A print that stopped or failed part way leaves no take file behind.
                std::error_code ignored;
                if (created)
                    fs::remove(audioFolder / file, ignored);
            }
            return result;
        },
        [this, folder, track, name, boardName = board->name, cancel](Printed printed) {
            setBusy(std::nullopt);
            if (!doc || doc->url != folder)
                return;
            if (!printed.error.empty()) {
                setMessage(cancel->isCancelled() ? std::string("Print stopped.") : "⚠︎ " + printed.error);
                return;
            }
            remember("Print Through Board");
            doc->song.takes.push_back(Take(track, printed.file, 0, printed.frames, "printed"));
            doc->song.attach(std::nullopt, track);
            rebuild({track});
            saveNow();
            setMessage("Printed " + name + " through " + boardName +
                       ". The board is off the track; Ctrl+Z brings the recording back.");
        },
        &busyJobs_);
}

bool AppModel::takeFileExists(const fs::path& audio, const std::string& name)
{
    std::error_code error;
    return fs::symlink_status(audio / name, error).type() != fs::file_type::not_found;
}

} // namespace OxbaneStudio
