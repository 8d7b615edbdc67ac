/*
 * Builds one answer of the chat as a stack of widgets and keeps it in step with its entry and the
 * running turn. Data comes in through set or the chat's changed signal. Both end in refresh, which
 * hands the stored entry to the thought block, the reply and the working line, then leaves the
 * copy buttons and version stepper to refreshBottom. The streaming flag picks what is on show:
 * caret and Stop during the stream, action strip and bottom line afterwards. Version, Retry and
 * Branch clicks go out with the entry's id and the chat, read at the moment of the click.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Model/Zorlo/VornModelChoiceCopy.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatActionStrip.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReply.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Layout.h"
#include "VornDocKit/Blocks/FilterBar/VornFilterBarFlow.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cmath>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

namespace {

QFont semibold(QFont font)
{
    font.setWeight(QFont::DemiBold);
    return font;
}

// Counts and clocks in digits of one width, so they do not jitter as they change.
QFont tabular(QFont font)
{
    return VornDocKit::VornDocFonts::tabularDigits(std::move(font));
}

} // namespace

// ----- thought

VornChatThoughtBlock::VornChatThoughtBlock(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    header_ = new QWidget(this);
    identify(header_, QStringLiteral("panel.vorny.thought"), QStringLiteral("Show or hide the thinking"));
    header_->setCursor(Qt::PointingHandCursor);
    // The header is a plain widget without a click signal, so the block watches its events and
    // toggles from eventFilter.
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    spinner_ = new Platform::ViewKit::Spinner(12, header_);
    chevron_ = new MarkSymbol(QStringLiteral("chevron.right"), 9, QFont::Bold, Chrome::faint, header_);
    // The same 12 as the spinner: one replaces the other when thinking ends, and the summary
    // beside them stays where it is.
    chevron_->setFixedSize(12, 12);
    summary_ = new ChromeLabel(QString(), Typo::meta(), Chrome::faint, header_);
    row->addWidget(spinner_);
    row->addWidget(chevron_);
    row->addWidget(summary_);
    row->addStretch(1);
    text_ = new ChromeLabel(QString(), Typo::meta(), Chrome::faint, this);
    text_->setWordWrap(true);
    text_->setSelectable(true);
    // Lines the thought up under the summary: 12 for the spinner or chevron plus the row's spacing
    // of 6 makes 18.
    text_->setContentsMargins(18, 0, 0, 0);
    column->addWidget(header_);
    column->addWidget(text_);
}

// Leaves disclosed_ alone, so a thought the reader has opened stays open when the row is
// refreshed.
void VornChatThoughtBlock::set(const QString& thought, std::optional<int64_t> seconds, bool isThinking)
{
    thought_ = thought;
    seconds_ = seconds;
    thinking_ = isThinking;
    refresh();
}

QString VornChatThoughtBlock::summary() const
{
    if (thinking_)
        return QStringLiteral("Thinking\u2026");
    // A missing time and one below a second both fall through to the plain word: 0 gives
    // "Thought", 7 gives "Thought for 7 s".
    if (seconds_ && *seconds_ >= 1)
        return QStringLiteral("Thought for %1 s").arg(*seconds_);
    return QStringLiteral("Thought");
}

// While the model thinks the text shows whatever disclosed_ says. Once thinking ends, disclosed_
// alone decides, so a thought that was not opened before folds up by itself.
bool VornChatThoughtBlock::showsThought() const { return thinking_ || disclosed_; }

bool VornChatThoughtBlock::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on the release of the left button only, and not while thinking, when the text is open
    // anyway and a toggle would show no effect until later. A handled click is consumed here;
    // other events go on to the base class.
    if (watched == header_ && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !thinking_) {
        disclosed_ = !disclosed_;
        refresh();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VornChatThoughtBlock::refresh()
{
    spinner_->setVisible(thinking_);
    chevron_->setVisible(!thinking_);
    chevron_->setName(disclosed_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    summary_->setFullText(summary());
    text_->setFullText(thought_);
    text_->setVisible(showsThought());
}

// ----- working line

VornChatWorkingLine::VornChatWorkingLine(QWidget* parent) : QWidget(parent)
{
    identify(this, QStringLiteral("panel.vorny.workingLine"), QStringLiteral("Working"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    line_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, this);
    elapsed_ = new ChromeLabel(QString(), tabular(Typo::meta()), Chrome::faint, this);
    row->addWidget(new Platform::ViewKit::Spinner(12, this));
    row->addWidget(line_);
    row->addWidget(elapsed_);
    row->addStretch(1);
}

// Called on each refresh of the row while the working line shows, so it must bear being repeated
// with the same values.
void VornChatWorkingLine::set(const QString& line, std::optional<QDateTime> since)
{
    line_->setFullText(line);
    sinceMs_ = since ? std::optional<qint64>(since->toMSecsSinceEpoch()) : std::nullopt;
    elapsed_->setVisible(sinceMs_.has_value());
    // timer_ keeps its id once set, so repeated calls never stack a second timer on the first.
    if (sinceMs_ && !timer_)
        timer_ = startTimer(1000);
    // Fills in the time at once; otherwise the label would be blank or out of date until the next
    // timer event, up to a second later.
    tick();
}

QString VornChatWorkingLine::elapsedText() const { return elapsed_->fullText(); }

void VornChatWorkingLine::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_)
        tick();
}

void VornChatWorkingLine::tick()
{
    // Milliseconds become seconds as a fraction: a start at 10000 and a clock at 12500 give 2.5. A
    // start that lies ahead of the clock counts as 0, not as a negative time. Without a start the
    // old text stays, hidden by set.
    if (sinceMs_)
        elapsed_->setFullText(VornModelChoiceCopy::elapsed(std::max<double>(0, (QDateTime::currentMSecsSinceEpoch() - *sinceMs_) / 1000.0)));
}

// ----- caret

VornChatCaret::VornChatCaret(QWidget* parent) : QWidget(parent)
{
    setFixedSize(2, 14);
    // The bar takes no mouse events of its own, so the pointer acts on what lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

double VornChatCaret::opacity() const
{
    if (vornReduceMotion())
        return 1;
    // From 0.15 up to full and back, half a second each way.
    const double t = std::fmod(Platform::ViewKit::AnimationClock::current().now() - start_, 1.0);
    // A triangle wave over one second, since fmod keeps only the fraction. At 0.25 s the rise is
    // 0.5 on the way up. At 2.75 s t is 0.75 and the rise is 0.5 again, on the way down. The
    // easing then rounds the corners.
    const double rise = t < 0.5 ? t / 0.5 : (1.0 - t) / 0.5;
    return 0.15 + 0.85 * Platform::ViewKit::easeInOut(rise);
}

void VornChatCaret::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chrome::accent.resolve(this));
    painter.drawRoundedRect(QRectF(rect()), 1, 1);
}

void VornChatCaret::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_)
        update();
}

void VornChatCaret::showEvent(QShowEvent*)
{
    // Each showing starts the blink from its dim end, not from wherever the clock happens to be.
    start_ = Platform::ViewKit::AnimationClock::current().now();
    // Repaints 20 times a second. With a manual clock or reduced motion no timer is started, and
    // opacity gives the right value whenever a paint comes. The id is kept through hiding, so
    // showing the caret again adds no second timer.
    if (!timer_ && !Platform::ViewKit::AnimationClock::isManual() && !vornReduceMotion())
        timer_ = startTimer(50);
}

// ----- the row

VornChatAnswerRow::VornChatAnswerRow(VornChatEntry entry, std::shared_ptr<VornChat> chat, VornChatStore& store, bool isStreaming,
                                     QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), chat_(std::move(chat)), store_(store), streaming_(isStreaming)
{
    identify(this, QStringLiteral("panel.vorny.row.assistant"), QStringLiteral("Answer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);

    thought_ = new VornChatThoughtBlock(this);
    column->addWidget(thought_);

    auto* replyRow = new QHBoxLayout;
    replyRow->setSpacing(2);
    reply_ = new VornChatReply(this);
    caret_ = new VornChatCaret(this);
    {
        // The caret keeps its place once the stream is over: a reply even a few pixels wider lays the
        // whole answer out again.
        QSizePolicy policy = caret_->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        caret_->setSizePolicy(policy);
    }
    replyRow->addWidget(reply_, 1);
    replyRow->addWidget(caret_, 0, Qt::AlignBottom);
    column->addLayout(replyRow);

    working_ = new VornChatWorkingLine(this);
    column->addWidget(working_);

    bottom_ = new QWidget(this);
    auto* bottomRow = new QHBoxLayout(bottom_);
    bottomRow->setContentsMargins(0, 0, 0, 0);
    bottomRow->setSpacing(6);
    // The copy buttons wrap at the width the row is given and ask for none of their own: in one line,
    // an answer of many fences hinted the row wider than the transcript, and the rows around it measured
    // the whole answer again at that width, a width it is never shown at.
    auto* fences = new QWidget(bottom_);
    fences->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    fenceRow_ = new VornDocKit::VornFilterBarFlow(6, 6, 20, fences);
    bottomRow->addWidget(fences, 1);
    // The stepper sits outside the wrapping area, with no stretch, so it keeps its own width at
    // the right while the copy buttons share what is left.
    versions_ = new QWidget(bottom_);
    identify(versions_, QStringLiteral("panel.vorny.row.versions"), QStringLiteral("Versions"));
    auto* stepper = new QHBoxLayout(versions_);
    stepper->setContentsMargins(0, 0, 0, 0);
    stepper->setSpacing(4);
    ChipButton::Look chevron;
    chevron.symbolSize = 9;
    chevron.foreground = Chrome::muted;
    chevron.symbol = QStringLiteral("chevron.left");
    previous_ = new ChipButton(QString(), chevron, versions_);
    previous_->setAccessibleName(QStringLiteral("Previous version"));
    chevron.symbol = QStringLiteral("chevron.right");
    next_ = new ChipButton(QString(), chevron, versions_);
    next_->setAccessibleName(QStringLiteral("Next version"));
    position_ = new ChromeLabel(QString(), tabular(Typo::meta()), Chrome::muted, versions_);
    stepper->addWidget(previous_);
    stepper->addWidget(position_);
    stepper->addWidget(next_);
    bottomRow->addWidget(versions_);
    column->addWidget(bottom_);
    // Versions count from 0. The handlers do no range check of their own: refreshBottom disables
    // the button at either end, and that keeps the number within range. entry_ is read at the
    // click, so they follow later calls of set.
    connect(previous_, &QAbstractButton::clicked, this, [this] { store_.show(entry_.version - 1, entry_.id, chat_); });
    connect(next_, &QAbstractButton::clicked, this, [this] { store_.show(entry_.version + 1, entry_.id, chat_); });

    ChipButton::Look stopLook;
    stopLook.symbol = QStringLiteral("stop.fill");
    stopLook.symbolSize = 8;
    stopLook.font = Fonts::system(11, QFont::DemiBold);
    stopLook.foreground = Chrome::accent;
    stopLook.fill = ChromeColor(Chrome::accentSoft);
    stopLook.padding = 8;
    stopLook.height = 22;
    stop_ = new ChipButton(QStringLiteral("Stop"), stopLook, this);
    identify(stop_, QStringLiteral("panel.vorny.row.stop"));
    // The running task is cancelled first, if there is one. Deny is then sent for this chat in
    // either case, so the store gets an answer to an approval as well as the cancelled turn.
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (chat_->turnTask)
            chat_->turnTask->cancel();
        store_.answerApproval(VornDeviceApprovalAnswer::deny, chat_);
    });
    auto* stopFrame = Platform::ViewKit::padded(stop_, QMargins(4, 4, 4, 4));
    stopFrame->setParent(this);
    pinTopTrailing(this, stopFrame);
    // The padded frame is what refresh shows and hides, since it carries the margins around the
    // button too.
    stopFrame_ = stopFrame;

    strip_ = new VornChatActionStrip(this);
    // Copy and Retry are kept as members because their state changes later. Branch has none that
    // this row alters, so it goes straight into the strip.
    copy_ = new VornChatActionButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy"), [this] { copyAnswer(); });
    retry_ = new VornChatActionButton(QStringLiteral("arrow.clockwise"), QStringLiteral("Retry"), [this] { store_.retry(entry_.id, chat_); });
    strip_->add(copy_);
    strip_->add(retry_);
    strip_->add(new VornChatActionButton(QStringLiteral("arrow.triangle.branch"), QStringLiteral("Branch"),
                                         [this] { branchFrom(store_, entry_.id, chat_); }));
    pinTopTrailing(this, strip_);
    // The corner's controls lie over the row: the text column keeps clear of the Stop button, also
    // once the stream is over, so no line is covered and nothing reflows when the stream ends.
    column->setContentsMargins(8, 8, 8 + stopFrame->sizeHint().width(), 8);

    // Only these three fields affect what the row shows, and a refresh sets the whole reply text
    // again, so other changes are passed over. The row is the connection's context, so Qt drops
    // the connection with it.
    connect(chat_.get(), &VornChat::changed, this, [this](VornChat::Field field) {
        using F = VornChat::Field;
        if (field == F::isTurning || field == F::workingLine || field == F::turnStartedAt)
            refresh();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Must come last: refresh reaches into nearly every widget built above.
    refresh();
}

void VornChatAnswerRow::set(VornChatEntry entry, bool isStreaming)
{
    entry_ = std::move(entry);
    streaming_ = isStreaming;
    refresh();
}

void VornChatAnswerRow::refresh()
{
    const bool hasThought = entry_.thought && !entry_.thought->isEmpty();
    thought_->setVisible(hasThought);
    // The model counts as thinking only while streaming with no answer text yet. The first piece
    // of the reply therefore turns the open thought into its summary line.
    if (hasThought)
        thought_->set(*entry_.thought, entry_.thoughtSeconds, streaming_ && entry_.text.isEmpty());
    reply_->setText(entry_.text, streaming_);
    caret_->setVisible(streaming_);
    const bool working = streaming_ && chat_->workingLine();
    working_->setVisible(working);
    if (working)
        working_->set(*chat_->workingLine(), chat_->turnStartedAt());
    // Stop and the strip share the top right corner, so exactly one of them is visible at a time.
    stopFrame_->setVisible(streaming_);
    strip_->setVisible(!streaming_);
    // Looks at the chat's turn, not at this row's stream: a finished answer further up cannot be
    // retried while another one is being written.
    retry_->setEnabled(!chat_->isTurning());
    refreshBottom();
}

// Reuses the copy buttons by position rather than building them anew, so a refresh that changes
// nothing leaves the layout alone.
void VornChatAnswerRow::refreshBottom()
{
    // Fences are looked for only once the answer is complete: a streaming text has no copy buttons.
    fences_ = streaming_ ? std::vector<VornChatCodeFence>{} : VornChatCodeFence::fences(entry_.text);
    const int64_t versions = entry_.versions.size();
    const bool stepper = versions > 1;
    bottom_->setVisible(!streaming_ && (!fences_.empty() || stepper));
    // Surplus buttons go from the end, so those left still match their positions: five buttons and
    // two fences leave buttons 0 and 1. Deleting a button also takes it out of the flow layout.
    while (fenceButtons_.size() > qsizetype(fences_.size()))
        delete fenceButtons_.takeLast();
    for (std::size_t i = 0; i < fences_.size(); ++i) {
        const VornChatCodeFence& fence = fences_[i];
        // A fresh copy outranks the language, and an empty language counts as none. A fence marked
        // cpp reads "Copy code · cpp" until it is clicked.
        const QString label = copiedFence_ == fence.index ? QStringLiteral("Copied")
                            : fence.language && !fence.language->isEmpty() ? QStringLiteral("Copy code \u00B7 ") + *fence.language
                                                                            : QStringLiteral("Copy code");
        if (qsizetype(i) >= fenceButtons_.size()) {
            ChipButton::Look look;
            look.font = semibold(Typo::meta());
            look.foreground = Chrome::accent;
            look.fill = ChromeColor(Chrome::accentSoft);
            look.radius = 5;
            look.padding = 7;
            look.height = 20;
            auto* button = new ChipButton(label, look, bottom_);
            identify(button, QStringLiteral("panel.vorny.copyCode.%1").arg(i));
            // Holds the position, not the fence, because fences_ is replaced on each refresh. The
            // check covers a list that has become shorter than this position.
            connect(button, &QAbstractButton::clicked, this, [this, i] {
                if (i < fences_.size())
                    copyFence(fences_[i]);
            });
            fenceRow_->addWidget(button);
            fenceButtons_.append(button);
        }
        ChipButton* button = fenceButtons_[qsizetype(i)];
        // An unchanged label is skipped, which spares the layout a pass; a changed one alters the
        // button's width, so the flow has to measure it again.
        if (button->text() != label) {
            button->setText(label);
            button->updateGeometry();
        }
    }
    versions_->setVisible(stepper);
    // Shown from 1: version 1 of three reads "2/3". An entry with no stored versions counts as one
    // and reads "1/1".
    position_->setFullText(QStringLiteral("%1/%2").arg(entry_.version + 1).arg(std::max<int64_t>(versions, 1)));
    previous_->setEnabled(entry_.version > 0 && !chat_->isTurning());
    // With three versions the last is 2, and 2 + 1 < 3 fails, so the button stops there. Both
    // directions are also closed while a turn runs.
    next_->setEnabled(entry_.version + 1 < std::max<int64_t>(versions, 1) && !chat_->isTurning());
}

void VornChatAnswerRow::copyAnswer()
{
    copyPlainText(entry_.text);
    setCopied(true);
    after(this, 1.2, [this] { setCopied(false); });
}

void VornChatAnswerRow::setCopied(bool copied)
{
    copied_ = copied;
    copy_->setConfirmed(copied);
}

void VornChatAnswerRow::copyFence(const VornChatCodeFence& fence)
{
    copyPlainText(fence.code);
    // The index is taken out before the refresh: a click passes a reference into fences_, and
    // refreshBottom replaces that list.
    const int64_t index = fence.index;
    copiedFence_ = index;
    refreshBottom();
    // Clears the mark only if it still belongs to this fence. Copy fence 0, then fence 2 a second
    // later: the first timer finds 2 and leaves it, and the second clears it 1.2 s after its own
    // click.
    after(this, 1.2, [this, index] {
        if (copiedFence_ == index) {
            copiedFence_.reset();
            refreshBottom();
        }
    });
}

// Hovering sets the strip's shown state, apart from the visibility that refresh controls, so
// hovering during a stream does not bring the strip up beside Stop.
void VornChatAnswerRow::enterEvent(QEnterEvent*) { strip_->setShown(true); }
void VornChatAnswerRow::leaveEvent(QEvent*) { strip_->setShown(false); }

} // namespace OxbaneStudio
