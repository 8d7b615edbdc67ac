#pragma once

#include "VornAPIKit/Services/TutorialService.h"

#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The onboarding over HTTP: every transition is the platform's.
class LiveTutorialService final : public TutorialService {
public:
    explicit LiveTutorialService(std::shared_ptr<VornHTTPClient> client) : client(std::move(client)) {}

    QCoro::Task<TutorialRun> get() override;
    QCoro::Task<TutorialIntro> startIntro() override;
    QCoro::Task<TutorialState> skip() override;

    std::shared_ptr<VornHTTPClient> client;
};

} // namespace VornAPIKit
