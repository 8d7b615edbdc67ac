#pragma once
// The input strip at the foot of the open chat: staged attachments as chips above a box with the
// attach button, a field that grows from one to twelve lines, the think toggle and send (stop while a
// turn runs), and a line saying why nothing can be sent now. The draft, the files and the think flag
// are the chat's; every send, stop and draft change goes to the store.
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/AccessibleControl.h"

#include <QPlainTextEdit>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QScrollArea;

namespace OxbaneStudio {

class ChipButton;
class ChromeLabel;
class MarkSymbol;
class VornChat;
class VornChatStore;

// The composer's text field: Return sends, Shift+Return appends a line break at the end, Alt+Return
// breaks at the caret, Ctrl+V stages a picture when the clipboard has no text, Escape lets go.
class VornyComposerField : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit VornyComposerField(QWidget* parent = nullptr);
    std::function<void()> onSend;
    std::function<void()> onAppendBreak;
    std::function<bool()> onPasteImage;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height of `lines` lines of text with the field's margins.
    int heightFor(int lines) const;
    // The field's lines of text as they wrap at its width.
    int lineCount() const;
    // Takes the height of its lines, from one up to twelve; more scroll.
    void fit();
    // After the field moved or changed size (the placeholder lies over it).
    std::function<void()> onPlaced;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// "Ask …" over the empty field. It fades in and out with the draft over 0.12 s on the animation
// clock, and reads as absent to a screen reader from the moment the draft holds anything.
class ComposerPlaceholder : public ChromeLabel, public Platform::ViewKit::AccessibleControl {
public:
    static constexpr double duration = 0.12;
    explicit ComposerPlaceholder(QWidget* parent);
    // Fades towards shown (opacity 1) or gone (0) from wherever it is; at once when motion is reduced.
    void fadeTo(bool shown);
    bool shows() const { return target_ > 0; }
    double opacity() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return fullText(); }
    bool accessibleHidden() const override { return !shows(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    double from_ = 1;
    double target_ = 1;
    double start_ = 0;
    int timer_ = 0;
};

class VornyComposerBar : public QWidget {
    Q_OBJECT
public:
    VornyComposerBar(VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* parent = nullptr);

    VornyComposerField* field() const { return field_; }
    ChipButton* sendButton() const { return send_; }
    ChipButton* stopButton() const { return stop_; }
    ChipButton* thinkToggle() const { return think_; }
    ChipButton* attachButton() const { return attach_; }
    ComposerPlaceholder* placeholder() const { return placeholder_; }
    ChromeLabel* refusal() const { return refusal_; }
    QWidget* chips() const { return chips_; }
    bool canSend() const;

    void sendNow();
    void stop();
    void toggleThink();
    // The file panel, then the chosen files read off the main thread and staged.
    void attachFiles();
    // Ctrl+V without text on the clipboard: the picture staged; false when there is none.
    bool pasteImage();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followDraft();
    void refresh();
    void refreshChips();
    void placePlaceholder();

    VornChatStore& store_;
    std::shared_ptr<VornChat> chat_;
    QString lastDraft_;
    QWidget* box_;
    ChromeLabel* refusal_;
    ChipButton* attach_;
    VornyComposerField* field_;
    ComposerPlaceholder* placeholder_;
    ChipButton* think_;
    ChipButton* send_;
    ChipButton* stop_;
    QScrollArea* chipScroll_;
    QWidget* chips_;
    QHBoxLayout* chipRow_;
    std::shared_ptr<void> wantsModels_; // while shown: a device's list that failed is read again
};

} // namespace OxbaneStudio
