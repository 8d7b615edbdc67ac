#pragma once
// The assistant's screen: it wires the chat store to the running studio (the tools over the live
// controller and effects host, the connection settings) each time it is shown, and shows either the
// open chat under its model pill or the chat list.
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"

#include "Platform/ViewKit/AccessibleControl.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace OxbaneStudio {

class AppModel;
class ChipButton;
class EffectsRack;
class VornChatView;
class ZorloConnection;

// The popover's content: "Chats", "New chat" and the model menu's rows. It is 300 points wide and as
// tall as its rows, up to the room it is given; past that the rows scroll.
class VornyHeadSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 300;

    // `showChats` turns to the chat list (the screen cross-fades to it).
    VornyHeadSheet(VornChatStore& store, std::function<void()> close, std::function<void()> openSettings,
                   std::function<void()> showChats, QWidget* parent = nullptr);
    ChipButton* chatsButton() const { return chats_; }
    ChipButton* newChatButton() const { return newChat_; }
    QScrollArea* rowsArea() const { return rowsArea_; }
    // The tallest the sheet may grow: the screen's room below where it hangs.
    void setRoom(int height);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitRows();

    ChipButton* chats_;
    ChipButton* newChat_;
    QScrollArea* rowsArea_ = nullptr;
    int room_ = QWIDGETSIZE_MAX;
};

// The face that was on screen, fading out over the one that replaced it (0.18 s, ease in and out).
class ZorloFaceFade : public QWidget {
public:
    static constexpr double duration = 0.18;
    ZorloFaceFade(QPixmap face, QWidget* parent);
    // 1 when it starts, 0 when it is over.
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QPixmap face_;
    double start_;
    int timer_ = 0;
};

// The model pill at the top of the open chat; a click opens the head sheet in a popover.
class VornyHeadButton : public QAbstractButton, public Platform::ViewKit::AccessibleControl {
public:
    VornyHeadButton(VornChatStore& store, std::function<void()> openSettings, std::function<void()> showChats,
                    QWidget* parent = nullptr);
    bool showsSheet() const { return sheet_ != nullptr; }
    QWidget* sheet() const { return sheet_; }
    void openSheet();
    void closeSheet();
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return QStringLiteral("Model"); }
    QString accessibleValueText() const override;

protected:
    void paintEvent(QPaintEvent*) override {}
    void resizeEvent(QResizeEvent* event) override;

private:
    VornChatStore& store_;
    std::function<void()> openSettings_;
    std::function<void()> showChats_;
    QWidget* pill_;
    QWidget* sheet_ = nullptr;
};

class ZorloView : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    ZorloView(AppModel& model, EffectsRack& rack, QWidget* parent = nullptr);
    // For tests: another store and connection than the process's.
    ZorloView(AppModel& model, EffectsRack& rack, VornChatStore& store, ZorloConnection& connection, QWidget* parent = nullptr);

    void setOpenSettings(std::function<void()> open) { openSettings_ = std::move(open); }
    VornChatView* chatView() const { return chatView_; }
    VornyHeadButton* headButton() const { return head_; }
    // "chats" while the chat list shows, else "thread".
    QString face() const;
    // The fade over the face just left, while it runs.
    ZorloFaceFade* fade() const;
    // The screen goes for good (another section is shown): it leaves as a face does, off the screen at
    // once and gone over the following turns (ZorloFaceLeaving.h), and deletes itself then. A long
    // answer holds some hundred thousand widgets: hidden and deleted in the switch's own turn, with a
    // screen reader listening each hide told over the bus, the switch took two seconds at a megabyte.
    void leaveForGood();

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return QStringLiteral("Zorlo"); }
    QString accessibleValueText() const override { return face(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void wire();
    void rebuild();
    // Changes the face through `change`, the old face fading out over the new one.
    void crossFade(const std::function<void()>& change);
    QWidget* makeThreadFace();
    QWidget* makeChatsFace();

    AppModel& model_;
    EffectsRack& rack_;
    VornChatStore& store_;
    ZorloConnection& connection_;
    std::function<void()> openSettings_;
    QWidget* ground_;
    QVBoxLayout* stack_;
    QWidget* face_ = nullptr;
    VornChatView* chatView_ = nullptr;
    VornyHeadButton* head_ = nullptr;
    QString builtFor_;
    bool shown_ = false;
    bool fadeNext_ = false;
    QPointer<ZorloFaceFade> fade_;
};

} // namespace OxbaneStudio
