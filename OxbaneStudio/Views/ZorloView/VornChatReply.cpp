#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"

#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QFutureWatcher>
#include <QTimer>

namespace OxbaneStudio {

namespace {

constexpr qsizetype longestUnbroken = 512;
// The most of a text laid out as raw text while its blocks are on their way: some forty lines of a
// reading column, about what a screen shows of it before the blocks take its place. The label lays it
// out a few times as the reply is shown and placed, in the turn that opens the chat: a 16 KB start
// took some 80 ms of the 140 ms that reopening a megabyte's chat held the window on two busy cores.
constexpr qsizetype rawPreview = 4 * 1024;

// The text as drawn: a run of more than `longestUnbroken` characters without a space gets a break
// opportunity (a zero-width space) after every `longestUnbroken`. Breaking a line that has none
// costs the text layout a scan to the run's end for every line it makes, so a long run (a model's
// endless token, a pasted blob) would take minutes to lay out; with them every line is found near
// where it ends. Words, addresses and code lines of ordinary answers are far shorter and stay whole.
QString breakable(const QString& text)
{
    qsizetype run = 0;
    qsizetype breaks = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > longestUnbroken) {
            ++breaks;
            run = 1;
        }
    }
    if (breaks == 0)
        return text;
    QString out;
    out.reserve(text.size() + breaks);
    run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        run = c.isSpace() ? 0 : run + 1;
        // Never between the two halves of a surrogate pair.
        if (run > longestUnbroken && !c.isLowSurrogate()) {
            out += QChar(0x200B);
            run = 1;
        }
        out += c;
    }
    return out;
}

} // namespace

VornChatReply::VornChatReply(QWidget* parent) : QWidget(parent)
{
    // Answers may hold any block the kit draws.
    VornDocKit::registerKitBlockViews();
    auto parser = VornChatParts::current().parser ? VornChatParts::current().parser() : nullptr;
    if (!parser)
        parser = std::make_shared<VornDocKit::DefaultVornDocParser>();
    viewModel_ = std::make_unique<VornDocKit::VornDocViewModel>(std::move(parser));
    raw_ = new ChromeLabel(QString(), VornDocKit::VornDocTypography::body(), Chrome::text, this);
    raw_->setWordWrap(true);
    raw_->setSelectable(true);
    raw_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    renderer_ = new VornDocKit::VornDocInlineRenderer(this);
    renderer_->hide();
    sleep_ = new QTimer(this);
    sleep_->setSingleShot(true);
    sleep_->setTimerType(Qt::PreciseTimer);
    connect(sleep_, &QTimer::timeout, this, [this] {
        if (auto text = std::exchange(sleepingText_, std::nullopt))
            parseNow(*text);
    });
    clock_.start();
    parseDone_ = new QFutureWatcher<void>(this);
    connect(parseDone_, &QFutureWatcherBase::finished, this, [this] {
        if (pending_)
            startJob();
    });
    connect(viewModel_.get(), &VornDocKit::VornDocViewModel::changed, this, &VornChatReply::redraw);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

VornChatReply::~VornChatReply()
{
    // A parse still running publishes nothing into a reply that is gone.
    running_.cancel();
}

void VornChatReply::setText(const QString& text, bool isStreaming)
{
    const bool changed = text != text_ || (!lastParseAt_.has_value() && !sleepingText_ && !running_.isRunning());
    isStreaming_ = isStreaming;
    if (!changed)
        return;
    text_ = text;
    startJob();
}

void VornChatReply::startJob()
{
    // A new text cancels a job still asleep. A parse already running is left to finish and show
    // its blocks; the next one waits for it, so a long answer keeps drawing while it streams even
    // when one parse takes longer than the window.
    sleep_->stop();
    sleepingText_.reset();
    if (running_.isRunning()) {
        pending_ = true;
        return;
    }
    pending_ = false;
    if (isStreaming_ && lastParseAt_) {
        const qint64 remaining = qint64(window * 1000) - (clock_.elapsed() - *lastParseAt_);
        if (remaining > 0) {
            sleepingText_ = text_;
            sleep_->start(int(remaining));
            return;
        }
    }
    parseNow(text_);
}

void VornChatReply::parseNow(const QString& text)
{
    // The raw text before the first blocks follows the parses' pace too: laying a long text out
    // again for every token would cost the window more than the parses do.
    const QString drawn = breakable(text);
    lastParseAt_ = clock_.elapsed();
    running_ = viewModel_->parse(drawn);
    if (!showsBlocks())
        showRaw(drawn);
    parseDone_->setFuture(running_);
}

QWidget* VornChatReply::shown() const { return renderer_->isHidden() ? static_cast<QWidget*>(raw_) : renderer_; }

int VornChatReply::heightForWidth(int width) const
{
    // The rows above ask for the height at more than one width while they lay out; each answer is
    // laid out once a width and remembered until its content asks for a new layout.
    for (const auto& [w, h] : heights_)
        if (w == width)
            return h;
    const int height = shown()->heightForWidth(width);
    if (heights_.size() == 4)
        heights_.erase(heights_.begin());
    heights_.emplace_back(width, height);
    return height;
}

QSize VornChatReply::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : shown()->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize VornChatReply::minimumSizeHint() const { return {0, 0}; }

bool VornChatReply::event(QEvent* event)
{
    // A child asked for a new layout (its content changed), or may have while this was hidden: what
    // was measured is stale.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        heights_.clear();
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void VornChatReply::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void VornChatReply::place()
{
    QWidget* child = shown();
    child->setGeometry(0, 0, width(), std::max(height(), heightForWidth(width())));
}

void VornChatReply::showRaw(const QString& drawn)
{
    // The raw text stands in for the blocks until a parse brings them, and a label lays its whole
    // text out again for every measure: a megabyte costs a second each time, and the rows measure
    // it over and over, so a cut answer froze the window for many seconds. While a parse is on its
    // way only the text's start is laid out; a text whose parse gave no blocks is shown whole.
    const bool blocksComing = viewModel_->isParsing() || pending_ || sleepingText_;
    if (!blocksComing || drawn.size() <= rawPreview) {
        raw_->setFullText(drawn);
        return;
    }
    // Never between the two halves of a surrogate pair.
    raw_->setFullText(drawn.left(drawn[rawPreview - 1].isHighSurrogate() ? rawPreview - 1 : rawPreview));
}

bool VornChatReply::showsBlocks() const { return !viewModel_->blocks().empty(); }

void VornChatReply::redraw()
{
    if (viewModel_->blocks().empty()) {
        shownBlocks_.reset();
        showRaw(breakable(text_));
        renderer_->hide();
        raw_->setVisible(true);
        heights_.clear();
        updateGeometry();
        place();
        return;
    }
    // Shown at the reply's width before its blocks come: the rows drawn at once are laid out there
    // once, the rest on the following turns, and the raw text never stands in for them meanwhile.
    if (!renderer_->isHidden() && shownBlocks_ && shownBlocks_->first == viewModel_->blocksVersion()
        && shownBlocks_->second == viewModel_->theme())
        return;
    shownBlocks_.emplace(viewModel_->blocksVersion(), viewModel_->theme());
    raw_->hide();
    if (renderer_->isHidden()) {
        renderer_->setGeometry(0, 0, width(), renderer_->height());
        renderer_->setVisible(true);
    }
    renderer_->show(viewModel_->blocks(), viewModel_->theme());
    heights_.clear();
    updateGeometry();
    place();
}

} // namespace OxbaneStudio
