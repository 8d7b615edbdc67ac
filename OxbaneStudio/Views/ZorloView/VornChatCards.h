#pragma once
// The two cards under the transcript: why the last turn stopped, with its one remedy, and the tool
// run waiting for the user's consent.
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class VornChat;
class VornChatStore;

class VornChatFaultCard : public QWidget {
    Q_OBJECT
public:
    VornChatFaultCard(VornChatFault fault, VornChatStore& store, std::shared_ptr<VornChat> chat, std::function<void()> openSettings,
                      QWidget* parent = nullptr);
    ChipButton* action() const { return action_; }
    ChromeLabel* message() const { return message_; }
    // The remedy's click, as the button runs it.
    void runAction();

private:
    void refresh();

    VornChatFault fault_;
    VornChatStore& store_;
    std::shared_ptr<VornChat> chat_;
    std::function<void()> openSettings_;
    ChromeLabel* message_;
    ChipButton* action_ = nullptr;
};

class VornChatApprovalCard : public QWidget {
    Q_OBJECT
public:
    VornChatApprovalCard(VornDeviceApproval approval, VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* parent = nullptr);
    ChipButton* button(VornDeviceApprovalAnswer answer) const;

private:
    ChipButton* deny_;
    ChipButton* allowForChat_;
    ChipButton* allow_;
};

// The card frame both share: content inset 12 by 8 on the alternate surface, stroked, at most 760 wide
// and centred, inset 12 at the sides and 8 below.
QWidget* cardColumn(QWidget* card, QWidget* parent);

} // namespace OxbaneStudio
