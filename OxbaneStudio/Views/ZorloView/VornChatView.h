#pragma once
// The open chat: an optional find bar, the transcript (or the greeting and starters of an empty
// chat), the fault and approval cards, the ask queued behind the running turn and the composer. The
// transcript follows its tail while a turn streams until the user scrolls away; a button brings it
// back. Files dropped on it are read off the main thread and staged.
#include "OxbaneStudio/Model/Zorlo/VornChat.h"
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class QVariantAnimation;

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class VornChatGroupView;
class VornChatStore;
class VornGreetingHero;

class VornChatView : public QWidget {
    Q_OBJECT
public:
    VornChatView(std::shared_ptr<VornChat> chat, bool showsComposer, VornChatStore& store, QWidget* parent = nullptr);
    ~VornChatView() override;

    const std::shared_ptr<VornChat>& chat() const { return chat_; }
    // What opens the settings window (the fault card's Sign in, Top up without a web origin).
    void setOpenSettings(std::function<void()> open) { openSettings_ = std::move(open); }

    QScrollArea* transcript() const { return scroll_; }
    QWidget* composer() const { return composer_; }
    QLineEdit* findField() const { return findField_; }
    ChromeLabel* findCount() const { return count_; }
    ChipButton* jumpButton() const { return jump_; }
    bool showsFind() const { return showsFind_; }
    int findIndex() const { return findIndex_; }
    bool tailReached() const { return tailReached_; }
    bool dropTargeted() const { return dropTargeted_; }
    // The distance from the bottom of the viewport to the end of the content.
    double tailDistance() const;
    // The group widget of a block, by its identity.
    VornChatGroupView* groupView(const QUuid& groupID) const { return groups_.value(groupID); }
    // The row that shows an entry.
    QWidget* rowOf(const QUuid& entryID) const;
    // The drop's reading, while it runs (tests wait on it).
    bool isReadingDrop() const { return readingDrops_ > 0; }

    void openFind();
    void closeFind();
    void step(int by);
    // Takes dropped addresses: read off the main thread, then staged; true when any came.
    bool takeDrop(const QList<QUrl>& urls);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeFindBar();
    QWidget* makeEmptyPage();
    QWidget* makeTranscript();
    QWidget* makeQueuedRow();
    void chatChanged(VornChat::Field field);
    void refreshTranscript();
    // Makes at once the older rows still to come, for what needs every row (find, a scroll to an entry).
    void makeEveryRow();
    void refreshEmptyPage();
    void refreshCards();
    void refreshQueued();
    void refreshJump();
    void refreshFind();
    void refreshLiveStatus();
    void focusComposer();
    void follow();
    // Scrolls (animated) so that `target()` stands where it asks; the target is read on every frame,
    // so rows that grow meanwhile are followed.
    void scroll(std::function<double()> target);
    void scrollToMatch();
    void reportTail(bool userDriven);
    void notePlace();
    void keepPlace();
    // Whether the view at the content's end still follows it: the newest row's start stands within a
    // view's height of sight (see keepPlace).
    bool endFollowed() const;
    bool programmatic() const;
    void placeOverlays();

    std::shared_ptr<VornChat> chat_;
    bool showsComposer_;
    VornChatStore& store_;
    std::function<void()> openSettings_;

    QWidget* ground_;
    QVBoxLayout* body_;
    QWidget* findBar_;
    QLineEdit* findField_;
    ChromeLabel* count_;
    ChipButton* previous_;
    ChipButton* next_;
    QWidget* emptyPage_;
    VornGreetingHero* greeting_;
    QWidget* starters_;
    QVBoxLayout* starterRows_;
    std::optional<QString> startersFor_;
    bool startersBuilt_ = false;
    QWidget* transcriptArea_;
    QScrollArea* scroll_;
    QVBoxLayout* column_;
    QWidget* liveStatus_;
    ChromeLabel* liveText_;
    QWidget* tail_;
    ChipButton* jump_;
    QWidget* faultSlot_ = nullptr;
    QWidget* approvalSlot_ = nullptr;
    QVBoxLayout* cards_;
    QWidget* queued_;
    ChromeLabel* queuedText_;
    QWidget* composer_ = nullptr;
    QWidget* dropHighlight_;

    QHash<QUuid, VornChatGroupView*> groups_;
    // Older rows are still to be made on a later turn.
    bool buildingOn_ = false;
    bool finishNow_ = false;
    // Where the view stands, kept while rows come or change height outside a turn: at the content's
    // end (see keepPlace), or its top `above` points into `row`. Noted at every move of the view but its
    // own.
    struct Place {
        bool atEnd = false;
        QPointer<QWidget> row;
        int above = 0;
    };
    Place place_;
    bool placed_ = false;
    bool keepingPlace_ = false;
    bool showsFind_ = false;
    QString findQuery_;
    int findIndex_ = 0;
    bool dropTargeted_ = false;
    int readingDrops_ = 0;
    QElapsedTimer clock_;
    qint64 programmaticUntil_ = -1; // ms on clock_
    bool tailReached_ = false;
    bool userScrolling_ = false;
    bool firstShown_ = false;
    std::optional<QUuid> anchor_;
    std::optional<VornChatFault> shownFault_;
    std::optional<VornDeviceApproval> shownApproval_;
    QVariantAnimation* animation_;
};

} // namespace OxbaneStudio
