// Closing a capture: every manifest rewritten and the folder read back against them, then the
// pedal put on the current board as a card that holds its captures.
#include "OxbaneStudio/Model/CreatePedal/CreatePedalSession.h"

#include "RuruvavOzed/Boards/EffectsRegistry.h"

namespace OxbaneStudio {

using namespace RuruvavOzed;

void CaptureSession::finish()
{
    start([this] { return finishJob(); });
}

// The order matters: manifests first, then the state, then the check that reads both back from the
// disk.
QCoro::Task<> CaptureSession::finishJob()
{
    if (!folder() || !state)
        throw CaptureError::noDevice();
    const auto where = *folder();
    activity = Activity::working("Writing the manifests");
    publish();
    {
        // The worker writes from a copy, so it does not read the live state while the window's
        // thread may change it.
        const auto snapshot = *state;
        auto writing = background([where, snapshot] { where.writeAllManifests(snapshot); });
        co_await writing;
    }
    save();
    activity = Activity::working("Checking the folder");
    publish();
    // The save may only be queued, so without this wait the check could read an older
    // capture.json.
    auto written = stateWritten();
    co_await written;
    auto checking = background([where] { return CaptureChecker::check(where); });
    problems = co_await checking;
    publish();
}

// Registers the pedal, hands the registry to the host and reads it again, so that the board entry
// is added to what the host then holds. The board is loaded last, once both changes are in.
Pedal CaptureSession::registerOnBoard(CaptureRack& host, const CaptureFolder& where, const CapturePedal& pedal)
{
    PedalCapture capture;
    capture.folder = where.root.string();
    capture.family = std::string(id(pedal.family));
    capture.knobNames = pedal.knobNames;
    // Every mode other than direct is stored as "reamp-box".
    capture.mode = pedal.mode == CaptureMode::direct ? "direct" : "reamp-box";

    auto registry = host.registry();
    const auto added = registry.registerCapture(pedal.name, pedal.paint, capture);
    host.setRegistry(registry);
    registry = host.registry();
    registry.addToBoard(added.id, {});
    host.setRegistry(registry);
    host.loadBoard();
    return added;
}

void CaptureSession::putOnBoard()
{
    const auto host = rack.lock();
    const auto where = folder();
    if (activity.isBusy() || !host || !where || !state || state->registered)
        return;
    const auto added = registerOnBoard(*host, *where, state->pedal);
    // Set before the save so that the written state includes it; it also stops a second call from
    // adding another card.
    state->registered = true;
    boardName = added.name;
    save();
    publish();
}

} // namespace OxbaneStudio
