#pragma once
// The rows of the assistant's model menu: each model server of the workspace with its models (or why
// there are none), the platform's own router, other providers' cloud models, and a way to add a model
// server. Picking a row sets the store's choice; in the head sheet the picked row is marked.
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace OxbaneStudio {

class VornChatStore;

class VornModelMenuRows : public QWidget {
    Q_OBJECT
public:
    VornModelMenuRows(VornChatStore& store, bool marksPick, std::function<void()> openSettings, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuild();

    VornChatStore& store_;
    bool marksPick_;
    std::function<void()> openSettings_;
    QVBoxLayout* rows_;
};

} // namespace OxbaneStudio
