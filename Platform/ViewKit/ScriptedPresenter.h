#pragma once
// A presenter for tests: it records every request and answers from queues filled beforehand. An empty
// queue answers as the user who cancels (the second button, no path, no text).
#include "Platform/ViewKit/Presenter.h"

#include <QList>
#include <deque>

namespace Platform::ViewKit {

class ScriptedPresenter final : public Presenter {
public:
    std::deque<AlertAnswer> alertAnswers;
    std::deque<QStringList> openAnswers;
    std::deque<std::optional<QString>> saveAnswers;
    std::deque<std::optional<QString>> promptAnswers;

    QList<AlertRequest> alerts;
    QList<OpenPanelRequest> openPanels;
    QList<SavePanelRequest> savePanels;
    QList<PromptRequest> prompts;
    QStringList revealed;
    QStringList opened;

    AlertAnswer alert(const AlertRequest& request) override;
    QStringList openPanel(const OpenPanelRequest& request) override;
    std::optional<QString> savePanel(const SavePanelRequest& request) override;
    std::optional<QString> prompt(const PromptRequest& request) override;
    void reveal(const QString& path) override { revealed << path; }
    void open(const QString& path) override { opened << path; }
};

// Installs a presenter for the life of a scope and puts the previous one back.
class ScopedPresenter {
public:
    explicit ScopedPresenter(std::shared_ptr<Presenter> presenter)
        : previous_(Presenter::install(std::move(presenter))) {}
    ~ScopedPresenter() { Presenter::install(previous_); }
    ScopedPresenter(const ScopedPresenter&) = delete;
    ScopedPresenter& operator=(const ScopedPresenter&) = delete;

private:
    std::shared_ptr<Presenter> previous_;
};

}  // namespace Platform::ViewKit
