#pragma once

#include "VornAPIKit/Services/TutorialService.h"

#include <memory>

namespace VornAPIKit {

class CredentialStore;
class MemoryState;

// The onboarding in the in-memory platform: the intro is always the built-in one, greeting the
// profile's first name.
class MemoryTutorialService final : public TutorialService {
public:
    MemoryTutorialService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<TutorialRun> get() override;
    QCoro::Task<TutorialIntro> startIntro() override;
    QCoro::Task<TutorialState> skip() override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
