#pragma once
// One block of the transcript: its speaker heading, then the asks, an answer, a run of steps, a
// receipt line or a ready card. Rows keep their widgets (and so their view state) by entry id.
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include <QHash>
#include <QUuid>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace OxbaneStudio {

class ChromeLabel;
class VornChat;
class VornChatActionButton;
class VornChatActionStrip;
class VornChatStore;
class VornChatStepsView;

// One ask: its text and the names of its files, with Copy, Edit & resend and Branch on hover.
class VornChatUserRow : public QWidget {
    Q_OBJECT
public:
    VornChatUserRow(VornChatEntry entry, std::shared_ptr<VornChat> chat, VornChatStore& store, QWidget* parent = nullptr);
    void set(VornChatEntry entry);
    const VornChatEntry& entry() const { return entry_; }
    VornChatActionStrip* strip() const { return strip_; }
    void copyAsk();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();

    VornChatEntry entry_;
    std::shared_ptr<VornChat> chat_;
    VornChatStore& store_;
    ChromeLabel* text_;
    ChromeLabel* files_;
    VornChatActionStrip* strip_;
    VornChatActionButton* copy_;
    VornChatActionButton* edit_;
};

class VornChatGroupView : public QWidget {
    Q_OBJECT
public:
    VornChatGroupView(VornChatGroup group, std::shared_ptr<VornChat> chat, VornChatStore& store, QWidget* parent = nullptr);
    void set(VornChatGroup group);
    const VornChatGroup& group() const { return group_; }
    // The row of an entry of this block (the steps view for every step of a run).
    QWidget* rowOf(const QUuid& entryID) const;

private:
    void refresh();
    QWidget* makeRow(const VornChatEntry& entry);
    void updateRow(QWidget* row, const VornChatEntry& entry);

    VornChatGroup group_;
    std::shared_ptr<VornChat> chat_;
    VornChatStore& store_;
    ChromeLabel* heading_;
    QVBoxLayout* rows_;
    VornChatStepsView* steps_ = nullptr;
    QHash<QUuid, QWidget*> byEntry_;
};

} // namespace OxbaneStudio
