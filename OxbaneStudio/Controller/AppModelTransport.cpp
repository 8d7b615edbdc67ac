// The transport: play, stop, seek, scrub and nudge. Recording starts here once the input rows and
// latency compensation are in place; until then `record` makes its checks and reports.

#include "OxbaneStudio/Controller/AppModel.h"

#include "RuruvavOzed/Song/TempoGrid.h"

#include <algorithm>

namespace OxbaneStudio {

using namespace RuruvavOzed;

void AppModel::play()
{
    // Without a document, or while already playing, the call does nothing, so a repeated play
    // cannot restart the engine.
    if (!doc || isPlaying)
        return;
    pushParams();
    try {
        // A throw skips the publish below: isPlaying stays false and the error text becomes the
        // message.
        engine.play(live->playhead);
        publish(&AppModel::isPlaying, true);
    } catch (const std::exception& error) {
        setMessage(error.what());
    }
}

void AppModel::stop()
{
    if (!isPlaying && !isRecording)
        return;
    const std::vector<RecordedFile> files = engine.stop();
    (void)files; // turned into takes together with recording
    // The flags are set directly and announced by the one emit at the end, after the playhead has
    // taken the engine's position.
    isPlaying = false;
    isRecording = false;
    recordStart.reset();
    pending.clear();
    live->publishPlayhead(engine.position());
    pushParams();
    emit changed();
}

void AppModel::record()
{
    if (!doc || isPlaying)
        return;
    // This comes first because the checks below dereference device.
    if (!engine.isOpen() || !device) {
        setMessage("No audio device is open.");
        return;
    }
    if (device->inputChannels() == 0) {
        setMessage(device->name + " has no inputs — pick the interface in Settings › Audio.");
        return;
    }
    if (micDenied) {
        setMessage("Microphone access is off for Oxbane Studio.");
        return;
    }
}

void AppModel::seek(std::int64_t to, bool snap)
{
    releaseFocus();
    if (isRecording)
        return;
    std::int64_t position = std::max<std::int64_t>(to, 0);
    // Clamped before snapping, so the grid is never asked about a negative position.
    if (snap)
        position = grid().snapToBar(position);
    live->publishPlayhead(position);
    // A stopped engine is left alone; play() hands it the playhead later.
    if (isPlaying)
        engine.seek(position);
}

void AppModel::scrub(std::int64_t to)
{
    if (!doc || isRecording)
        return;
    scrubbing = true;
    // Only the playhead moves here; the engine is not told.
    live->publishPlayhead(std::clamp<std::int64_t>(to, 0, timelineEnd()));
}

void AppModel::nudge(int bars)
{
    if (!doc || isRecording)
        return;
    const TempoGrid g = grid();
    const std::int64_t bar = g.barIndex(live->playhead);
    // From bar index 1, a nudge of -3 gives -2, raised to 0.
    seek(g.barStart(std::max<std::int64_t>(bar + bars, 0)), true);
}

} // namespace OxbaneStudio
