/*
 * Answers the tutorial calls from the in-memory state, each after a check for stored tokens. The
 * conversation id comes from the state, and the intro is worded from it and the profile's display
 * name.
 */
#include "VornAPIKit/Memory/MemoryTutorialService.h"

#include "VornAPIKit/Memory/MemoryGate.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Models/AccountRecords.h"

namespace VornAPIKit {

namespace {

std::optional<QString> displayNameOf(MemoryState &state)
{
    return state.transact([](MemoryState::Turn &turn) { return turn.fields.seed.profile.displayName; });
}

} // namespace

QCoro::Task<TutorialRun> MemoryTutorialService::get()
{
    MemoryGate{credentials}.require();
    const TutorialState current = state->transact([](MemoryState::Turn &turn) { return turn.tutorial(); });
    // The name is read in a turn of its own, after the one that read the tutorial state, so the
    // two are separate snapshots.
    co_return TutorialRun{current, TutorialIntroWords::intro(displayNameOf(*state), current.conversationId)};
}

QCoro::Task<TutorialIntro> MemoryTutorialService::startIntro()
{
    MemoryGate{credentials}.require();
    const TutorialState started = state->startIntro();
    co_return TutorialIntroWords::intro(displayNameOf(*state), started.conversationId);
}

QCoro::Task<TutorialState> MemoryTutorialService::skip()
{
    MemoryGate{credentials}.require();
    co_return state->skipTutorial();
}

} // namespace VornAPIKit
