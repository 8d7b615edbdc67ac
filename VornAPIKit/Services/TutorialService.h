/*
 * Declares the calls that read, start and skip the introduction, with an implementation that
 * refuses them. None takes an id or other argument, so whose tutorial is meant has to come from
 * the implementation itself.
 */
#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

struct TutorialIntro;
struct TutorialRun;
struct TutorialState;

// The onboarding introduction.
class TutorialService {
public:
    virtual ~TutorialService() = default;

    virtual QCoro::Task<TutorialRun> get() = 0;
    virtual QCoro::Task<TutorialIntro> startIntro() = 0;
    virtual QCoro::Task<TutorialState> skip() = 0;
};

// Refuses every operation as unavailable ("tutorial_unavailable").
class UnavailableTutorialService final : public TutorialService {
public:
    QCoro::Task<TutorialRun> get() override;
    QCoro::Task<TutorialIntro> startIntro() override;
    QCoro::Task<TutorialState> skip() override;
};

} // namespace VornAPIKit
