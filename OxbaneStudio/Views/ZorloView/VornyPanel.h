#pragma once
// The chats face of the assistant: "New Chat", the filter, a line about the chosen model, and the chats
// of this computer with the platform's past conversations under Today, Yesterday and Earlier; from
// there a chat is opened, named or deleted, a past conversation opened or deleted.
#include "OxbaneStudio/Views/ZorloView/VornyChatList.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class VornChat;
class VornChatStore;

class VornyPanel : public QWidget {
    Q_OBJECT
public:
    explicit VornyPanel(VornChatStore& store, QWidget* parent = nullptr);
    ~VornyPanel() override;

    // The present moment the list's dates and buckets are read against; tests set their own.
    void setClock(std::function<QDateTime()> clock);
    QLineEdit* filterField() const { return filter_; }
    ChipButton* newChatButton() const { return newChat_; }
    const std::optional<QString>& openingHistory() const { return openingHistory_; }
    void openHistory(const VornRemoteConversation& conversation);
    void rebuildList();
    VornyChatList* list() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshHead();
    void startNewChat();
    void rename(const std::shared_ptr<VornChat>& chat);
    VornChatListRow chatRow(const VornChatListSection& section, int index);
    VornChatListRow historyRow(const VornChatListSection& section, int index);

    VornChatStore& store_;
    std::function<QDateTime()> clock_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<bool> shownSpell_; // the running appear task's, dropped when the panel hides
    std::optional<QString> openingHistory_;
    QWidget* ground_;
    ChipButton* newChat_;
    QLineEdit* filter_;
    ChipButton* clear_;
    ChromeLabel* status_;
    VornyChatList* list_;
    std::shared_ptr<void> wantsModels_; // while shown: a device's list that failed is read again
};

} // namespace OxbaneStudio
