#pragma once
// One answer's text drawn as a document while it streams in: the whole text is parsed again at most
// every quarter second (the window starts at the previous parse, so the last text is always parsed
// no later than a quarter second after it) and drawn block by block; earlier blocks keep their
// widgets. Until a parse has given blocks, the raw text shows.
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>

class QTimer;

namespace VornDocKit {
class VornDocInlineRenderer;
}

namespace OxbaneStudio {

class ChromeLabel;

class VornChatReply : public QWidget {
    Q_OBJECT
public:
    explicit VornChatReply(QWidget* parent = nullptr);
    ~VornChatReply() override;

    void setText(const QString& text, bool isStreaming);
    const QString& text() const { return text_; }
    bool showsBlocks() const;
    VornDocKit::VornDocViewModel& viewModel() { return *viewModel_; }
    VornDocKit::VornDocInlineRenderer* renderer() const { return renderer_; }
    ChromeLabel* rawText() const { return raw_; }

    static constexpr double window = 0.25;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* shown() const;
    void place();
    void startJob();
    void parseNow(const QString& text);
    void redraw();
    void showRaw(const QString& drawn);

    QString text_;
    bool isStreaming_ = false;
    std::unique_ptr<VornDocKit::VornDocViewModel> viewModel_;
    ChromeLabel* raw_;
    VornDocKit::VornDocInlineRenderer* renderer_;
    // What the renderer was last given: a publish tells its fields one by one, and each show compared
    // every block of a long answer again.
    std::optional<std::pair<std::uint64_t, VornDocKit::VornTheme>> shownBlocks_;
    QTimer* sleep_;
    std::optional<QString> sleepingText_;
    QElapsedTimer clock_;
    std::optional<qint64> lastParseAt_; // ms on clock_
    QFuture<void> running_;
    QFutureWatcher<void>* parseDone_;
    bool pending_ = false; // newer text came while a parse ran
    mutable std::vector<std::pair<int, int>> heights_; // width, height of the shown child
};

} // namespace OxbaneStudio
