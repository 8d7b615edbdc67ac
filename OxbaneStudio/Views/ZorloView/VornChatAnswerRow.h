#pragma once
// One answer of the transcript: the model's reasoning, the reply with its caret while it streams, the
// turn's working line, copy buttons for finished code fences and the stepper between versions; Stop
// at the corner while it streams, then Copy, Retry and Branch on hover.
#include "OxbaneStudio/Model/Zorlo/VornChatEntry.h"
#include "OxbaneStudio/Model/Zorlo/VornChatList.h"

#include <QDateTime>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QLayout;
class QVBoxLayout;

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class MarkSymbol;
class VornChat;
class VornChatActionButton;
class VornChatActionStrip;
class VornChatReply;
class VornChatStore;

// The reasoning: open with a spinner while the model thinks, else a one-line summary that opens.
class VornChatThoughtBlock : public QWidget {
    Q_OBJECT
public:
    explicit VornChatThoughtBlock(QWidget* parent = nullptr);
    void set(const QString& thought, std::optional<int64_t> seconds, bool isThinking);
    QString summary() const;
    bool disclosed() const { return disclosed_; }
    bool showsThought() const;
    QWidget* header() const { return header_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();

    QString thought_;
    std::optional<int64_t> seconds_;
    bool thinking_ = false;
    bool disclosed_ = false;
    QWidget* header_;
    QWidget* spinner_;
    MarkSymbol* chevron_;
    ChromeLabel* summary_;
    ChromeLabel* text_;
};

// The running turn's status line with the time since the turn started, redrawn every second.
class VornChatWorkingLine : public QWidget {
    Q_OBJECT
public:
    explicit VornChatWorkingLine(QWidget* parent = nullptr);
    void set(const QString& line, std::optional<QDateTime> since);
    QString elapsedText() const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void tick();

    // The turn's start as milliseconds since the epoch, read off its date once: the count then
    // needs only the clock, never Qt's local time, which has the C library look at the machine's
    // time zone file again on the window's thread at every tick.
    std::optional<qint64> sinceMs_;
    ChromeLabel* line_;
    ChromeLabel* elapsed_;
    int timer_ = 0;
};

// The blinking bar after a streaming reply: steady under reduce motion.
class VornChatCaret : public QWidget {
    Q_OBJECT
public:
    explicit VornChatCaret(QWidget* parent = nullptr);
    double opacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    double start_ = 0;
    int timer_ = 0;
};

class VornChatAnswerRow : public QWidget {
    Q_OBJECT
public:
    VornChatAnswerRow(VornChatEntry entry, std::shared_ptr<VornChat> chat, VornChatStore& store, bool isStreaming,
                      QWidget* parent = nullptr);
    void set(VornChatEntry entry, bool isStreaming);
    const VornChatEntry& entry() const { return entry_; }
    bool isStreaming() const { return streaming_; }
    VornChatReply* reply() const { return reply_; }
    VornChatThoughtBlock* thought() const { return thought_; }
    VornChatActionStrip* strip() const { return strip_; }
    ChipButton* stopButton() const { return stop_; }
    QList<ChipButton*> copyCodeButtons() const { return fenceButtons_; }
    void copyAnswer();
    void copyFence(const VornChatCodeFence& fence);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();
    void refreshBottom();
    void setCopied(bool copied);

    VornChatEntry entry_;
    std::shared_ptr<VornChat> chat_;
    VornChatStore& store_;
    bool streaming_ = false;
    bool copied_ = false;
    std::optional<int64_t> copiedFence_;
    std::vector<VornChatCodeFence> fences_;

    VornChatThoughtBlock* thought_;
    VornChatReply* reply_;
    VornChatCaret* caret_;
    VornChatWorkingLine* working_;
    QWidget* bottom_;
    QLayout* fenceRow_;
    QList<ChipButton*> fenceButtons_;
    QWidget* versions_;
    ChipButton* previous_;
    ChipButton* next_;
    ChromeLabel* position_;
    ChipButton* stop_;
    QWidget* stopFrame_;
    VornChatActionStrip* strip_;
    VornChatActionButton* copy_;
    VornChatActionButton* retry_;
};

} // namespace OxbaneStudio
