/*
 * Keeps the tutorial's progress in the seed profile and moves it from not started through in
 * progress to completed. Starting and skipping each run as one transaction that reads the current
 * state, decides, and stores a whole new state through the turn's setter. Completed is final for
 * both: starting is refused and skipping changes nothing.
 */
#include "VornAPIKit/Memory/MemoryState.h"

#include "VornAPIKit/Core/VornError.h"

namespace VornAPIKit {

TutorialState MemoryState::Turn::tutorial() const
{
    if (const auto &stored = fields.seed.profile.tutorial)
        return *stored;
    // The default is built for the caller and not stored, so reading leaves the profile as it was.
    TutorialState fresh;
    fresh.state = TutorialWire::stateNotStarted;
    fresh.isRequiredFlag = true;
    return fresh;
}

void MemoryState::Turn::setTutorial(TutorialState tutorial)
{
    UserProfile &profile = fields.seed.profile;
    profile.tutorial = std::move(tutorial);
    // Emptied in the same write, so nothing set there earlier stays beside the new tutorial.
    profile.storage.reset();
}

TutorialState MemoryState::startIntro()
{
    return transact([](Turn &turn) {
        const TutorialState current = turn.tutorial();
        if (current.isCompleted())
            throw VornError::rejected(409, QStringLiteral("already_completed"));
        // An intro under way is resumed: the same conversation, nothing stored.
        if (current.state == TutorialWire::stateInProgress && current.choice == u"app" && !current.artifactId &&
            current.conversationId && !current.conversationId->isEmpty())
            return current;
        TutorialState started;
        started.state = TutorialWire::stateInProgress;
        started.choice = QStringLiteral("app");
        // The counter grows before it is read: from 0 the first id is conv-intro-1.
        started.conversationId = QStringLiteral("conv-intro-") + QString::number(++turn.fields.introsMinted);
        started.startedAt = stamp();
        started.isRequiredFlag = true;
        turn.setTutorial(started);
        return started;
    });
}

TutorialState MemoryState::skipTutorial()
{
    return transact([](Turn &turn) {
        const TutorialState current = turn.tutorial();
        if (current.isCompleted())
            return current;
        TutorialState skipped;
        skipped.state = TutorialWire::stateCompleted;
        // An intro under way keeps its conversation and start time when skipped; without a start,
        // both times are stamped here.
        skipped.conversationId = current.conversationId;
        skipped.startedAt = current.startedAt ? current.startedAt : stamp();
        skipped.completedAt = stamp();
        skipped.isRequiredFlag = false;
        turn.setTutorial(skipped);
        return skipped;
    });
}

void MemoryState::setTutorial(TutorialState tutorial)
{
    transact([&](Turn &turn) { turn.setTutorial(std::move(tutorial)); });
}

} // namespace VornAPIKit
