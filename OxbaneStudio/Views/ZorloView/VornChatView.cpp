#include "OxbaneStudio/Views/ZorloView/VornChatView.h"

#include "OxbaneStudio/Model/Zorlo/VornChatAttachmentReader.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatCards.h"
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatGroupView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

namespace {

constexpr qint64 programmaticWindowMs = 500;
constexpr int scrollMs = 200;
// What one turn of the window may spend making the rows of a transcript: a chat of fifty questions
// and answers made all at once held the window some 170 ms as it opened, and its answers' blocks
// came in the same turn after it.
constexpr qint64 buildSliceNs = 12'000'000;

QFont semiboldMeta()
{
    QFont font = Typo::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

ChipButton::Look findButtonLook(const QString& symbol)
{
    ChipButton::Look look;
    look.symbol = symbol;
    look.symbolSize = 10;
    look.foreground = Chrome::muted;
    look.width = 18;
    look.height = 18;
    return look;
}

// A starter row: its mark, title and a chevron on a rounded ground that takes the click.
class StarterRow : public QAbstractButton {
public:
    StarterRow(const VornChatStarter& starter, QWidget* parent) : QAbstractButton(parent)
    {
        identify(this, QStringLiteral("panel.vorny.starter.") + starter.id);
        setText(starter.title);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(30);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 0, 12, 0);
        row->setSpacing(9);
        row->addWidget(new PanelIconView(starter.mark, 15, QFont::Medium, starter.tint, this));
        auto* title = new ChromeLabel(starter.title, Typo::body(), Chrome::text, this);
        title->setElided(Qt::ElideRight);
        title->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(title, 1);
        row->addWidget(new MarkSymbol(QStringLiteral("chevron.right"), 10, QFont::DemiBold, Chrome::faint, this));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Chrome::surfaceAlt.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

// The find bar's ground: the solid surface with a rule along its bottom.
class BarGround : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Chrome::surfaceSolid.resolve(this));
        painter.fillRect(QRect(0, height() - 1, width(), 1), Chrome::border.resolve(this));
    }
};

// The highlight while files hover over the chat: an accent outline inset from the edges.
class DropHighlight : public QWidget {
public:
    explicit DropHighlight(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Chrome::accent.resolve(this), 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(7, 7, -7, -7), 8, 8);
    }
};

} // namespace

VornChatView::VornChatView(std::shared_ptr<VornChat> chat, bool showsComposer, VornChatStore& store, QWidget* parent)
    : QWidget(parent), chat_(std::move(chat)), showsComposer_(showsComposer), store_(store)
{
    identify(this, QStringLiteral("panel.vorny.chat"), QStringLiteral("Chat"));
    setAcceptDrops(true);
    // A click in the chat takes the keyboard (Escape then stops a turn or closes find), but Tab passes
    // over it: the view draws no focus of its own, and a reader heard a stop named "Chat" that said
    // nothing.
    setFocusPolicy(Qt::ClickFocus);
    clock_.start();
    anchor_ = chat_->turnAnchorID();
    ground_ = new VornGroundBloom(this);
    // Shown on its own (a window of the chat alone) it follows the studio's appearance too.
    followStudioScheme(this);

    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    body_->addWidget(findBar_ = makeFindBar());
    findBar_->hide();
    body_->addWidget(emptyPage_ = makeEmptyPage(), 1);
    body_->addWidget(transcriptArea_ = makeTranscript(), 1);
    cards_ = new QVBoxLayout;
    cards_->setSpacing(0);
    body_->addLayout(cards_);
    body_->addWidget(queued_ = makeQueuedRow());
    if (showsComposer_ && VornChatParts::current().composer) {
        composer_ = VornChatParts::current().composer(store_, chat_, this);
        body_->addWidget(composer_);
    }
    dropHighlight_ = new DropHighlight(this);
    dropHighlight_->hide();

    animation_ = new QVariantAnimation(this);
    animation_->setDuration(scrollMs);
    animation_->setEasingCurve(QEasingCurve::OutCubic);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);

    connect(chat_.get(), &VornChat::changed, this, &VornChatView::chatChanged);
    connect(&store_, &VornChatStore::changed, this, [this](VornChatStore::Field field) {
        if (field == VornChatStore::Field::chats || field == VornChatStore::Field::displayName)
            refreshEmptyPage();
    });
    refreshTranscript();
    refreshCards();
    refreshQueued();
    refreshJump();
    refreshLiveStatus();
}

VornChatView::~VornChatView() = default;

// ----- parts

QWidget* VornChatView::makeFindBar()
{
    auto* bar = new BarGround(this);
    bar->setObjectName(QStringLiteral("panel.vorny.findBar"));
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 0, 12, 1);
    row->setSpacing(8);
    auto* icon = new VornDocKit::VornIconView(VornDocKit::VornIcon::search, bar);
    icon->setFixedSize(12, 12);
    row->addWidget(icon);
    findField_ = new QLineEdit(bar);
    identify(findField_, QStringLiteral("panel.vorny.find"), QStringLiteral("Find in chat"));
    findField_->setPlaceholderText(QStringLiteral("Find in chat"));
    findField_->setFrame(false);
    findField_->setFont(Fonts::system(12.5));
    findField_->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Like everything in the find bar, muted; the hint fainter still.
    chromeField(findField_, Chrome::muted, Chrome::faint);
    row->addWidget(findField_, 1);
    // Digits of one width, so the count does not shift the buttons beside it as it steps.
    count_ = new ChromeLabel(QString(), VornDocKit::VornDocFonts::tabularDigits(Typo::meta()), Chrome::muted, bar);
    count_->setObjectName(QStringLiteral("panel.vorny.find.count"));
    row->addWidget(count_);
    previous_ = new ChipButton(QString(), findButtonLook(QStringLiteral("chevron.up")), bar);
    previous_->setAccessibleName(QStringLiteral("Previous match"));
    next_ = new ChipButton(QString(), findButtonLook(QStringLiteral("chevron.down")), bar);
    next_->setAccessibleName(QStringLiteral("Next match"));
    auto* close = new ChipButton(QString(), findButtonLook(QStringLiteral("xmark")), bar);
    close->setAccessibleName(QStringLiteral("Close find"));
    close->setObjectName(QStringLiteral("panel.vorny.find.close"));
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(close);
    connect(previous_, &QAbstractButton::clicked, this, [this] { step(-1); });
    connect(next_, &QAbstractButton::clicked, this, [this] { step(+1); });
    connect(close, &QAbstractButton::clicked, this, &VornChatView::closeFind);
    connect(findField_, &QLineEdit::returnPressed, this, [this] { step(+1); });
    connect(findField_, &QLineEdit::textChanged, this, [this](const QString& text) {
        findQuery_ = text;
        findIndex_ = 0;
        refreshFind();
        scrollToMatch();
    });
    return bar;
}

QWidget* VornChatView::makeEmptyPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("panel.vorny.empty"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    greeting_ = new VornGreetingHero(store_.displayName(), page);
    column->addWidget(greeting_, 1);
    starters_ = new QWidget(page);
    identify(starters_, QStringLiteral("panel.vorny.starters"), QStringLiteral("Starters"));
    starters_->setMaximumWidth(420 + 48);
    starterRows_ = new QVBoxLayout(starters_);
    starterRows_->setContentsMargins(24, 0, 24, 16);
    starterRows_->setSpacing(4);
    // At most 420 points of rows, centred.
    auto* centre = new QHBoxLayout;
    centre->addStretch(1);
    centre->addWidget(starters_, 100);
    centre->addStretch(1);
    column->addLayout(centre);
    return page;
}

QWidget* VornChatView::makeTranscript()
{
    auto* area = new QWidget(this);
    auto* stack = new QVBoxLayout(area);
    stack->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(area);
    identify(scroll_, QStringLiteral("panel.vorny.transcript"), QStringLiteral("Conversation"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setAttribute(Qt::WA_TranslucentBackground);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("panel.vorny.transcript.content"));
    content->setAutoFillBackground(false);
    auto* centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* columnWidget = new QWidget(content);
    columnWidget->setMaximumWidth(760 + 24);
    column_ = new QVBoxLayout(columnWidget);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(10);
    liveStatus_ = new QWidget(columnWidget);
    identify(liveStatus_, QStringLiteral("panel.vorny.liveStatus"));
    auto* statusRow = new QHBoxLayout(liveStatus_);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(8);
    statusRow->addWidget(new VornSwimLoader(32, liveStatus_));
    liveText_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, liveStatus_);
    statusRow->addWidget(liveText_, 1);
    column_->addWidget(liveStatus_);
    tail_ = new QWidget(columnWidget);
    tail_->setObjectName(QStringLiteral("panel.vorny.tail"));
    tail_->setFixedHeight(1);
    column_->addWidget(tail_);
    column_->addStretch(1);
    centre->addStretch(0);
    centre->addWidget(columnWidget, 1);
    centre->addStretch(0);
    scroll_->setWidget(content);
    stack->addWidget(scroll_);
    content->setStyleSheet(QString());

    ChipButton::Look look;
    look.symbol = QStringLiteral("arrow.down");
    look.symbolSize = 10;
    look.font = Fonts::system(11.5, QFont::DemiBold);
    look.foreground = ChromeColor(QColor(Qt::white));
    look.fill = ChromeColor(Chrome::accent);
    look.capsule = true;
    look.padding = 10;
    look.height = 24;
    look.spacing = 5;
    jump_ = new ChipButton(QStringLiteral("Jump to latest"), look, area);
    identify(jump_, QStringLiteral("panel.vorny.jumpToLatest"));
    jump_->setToolTip(QStringLiteral("Jump to latest"));
    connect(jump_, &QAbstractButton::clicked, this, [this] {
        chat_->setTailPin({true, 0});
        chat_->bumpScroll(true);
    });
    area->installEventFilter(this);
    scroll_->viewport()->installEventFilter(this);
    scroll_->verticalScrollBar()->installEventFilter(this);
    QScrollBar* bar = scroll_->verticalScrollBar();
    connect(bar, &QScrollBar::sliderPressed, this, [this] { userScrolling_ = true; });
    // Rows that come or grow above what the view shows (the older rows made after the newest, an
    // answer's blocks replacing its raw text) leave it where it is: see keepPlace.
    connect(bar, &QScrollBar::rangeChanged, this, &VornChatView::keepPlace);
    connect(bar, &QScrollBar::sliderReleased, this, [this] {
        userScrolling_ = false;
        reportTail(true);
    });
    // Only the user's own scrolls (the wheel, the scroll bar) are reports: the view's own moves, its
    // rows growing and the first jump to the end are not scroll phases of the user's.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        if (!keepingPlace_)
            notePlace();
        if (userScrolling_)
            reportTail(true);
    });
    return area;
}

QWidget* VornChatView::makeQueuedRow()
{
    auto* outer = new QWidget(this);
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(0, 0, 0, 0);
    auto* row = new QWidget(outer);
    identify(row, QStringLiteral("panel.vorny.queued"), QStringLiteral("Queued message"));
    row->setMaximumWidth(784);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(20, 4, 20, 4);
    line->setSpacing(8);
    line->addWidget(new ChromeLabel(QStringLiteral("Queued"), semiboldMeta(), Chrome::faint, row));
    queuedText_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, row);
    queuedText_->setElided(Qt::ElideRight);
    line->addWidget(queuedText_, 1);
    line->addSpacing(4);
    ChipButton::Look look;
    look.font = semiboldMeta();
    look.foreground = Chrome::accent;
    auto* takeBack = new ChipButton(QStringLiteral("Take back"), look, row);
    identify(takeBack, QStringLiteral("panel.vorny.queued.takeBack"));
    connect(takeBack, &QAbstractButton::clicked, this, [this] {
        store_.takeBackQueued(chat_);
        focusComposer();
    });
    line->addWidget(takeBack);
    centre->addWidget(row, 1);
    return outer;
}

// ----- following the chat

void VornChatView::chatChanged(VornChat::Field field)
{
    using F = VornChat::Field;
    switch (field) {
    case F::transcript: refreshTranscript(); break;
    case F::draft: refreshEmptyPage(); break;
    case F::fault:
    case F::pendingApproval: refreshCards(); break;
    case F::queued: refreshQueued(); break;
    case F::tailPin: refreshJump(); break;
    case F::liveStatus: refreshLiveStatus(); break;
    case F::scrollTick: follow(); break;
    case F::isTurning:
        // The turn is over: a reader still following sees the answer's last line, not its ask.
        if (!chat_->isTurning())
            follow();
        break;
    case F::turnAnchorID:
        if (chat_->turnAnchorID() != anchor_) {
            anchor_ = chat_->turnAnchorID();
            tailReached_ = false;
        }
        break;
    case F::scrollRequest:
        if (const auto request = chat_->scrollRequest()) {
            makeEveryRow();
            const QUuid entry = request->entryID;
            scroll([this, entry]() -> double {
                QWidget* row = rowOf(entry);
                return row ? row->mapTo(scroll_->widget(), QPoint(0, 0)).y() : scroll_->verticalScrollBar()->value();
            });
        }
        break;
    case F::findRequests: openFind(); break;
    case F::composerFocusRequests: focusComposer(); break;
    default: break;
    }
}

void VornChatView::refreshTranscript()
{
    const auto& transcript = chat_->transcript();
    const bool empty = transcript.empty();
    emptyPage_->setVisible(empty);
    transcriptArea_->setVisible(!empty);
    if (empty)
        refreshEmptyPage();
    const std::vector<VornChatGroup> groups = VornChatGroup::groups(transcript);
    // The newest rows are made first, as many as the turn's share allows (one at the least); the older
    // ones come on the following turns, above them, while the rows on screen keep their place. An
    // existing row is always kept, whatever the share.
    QElapsedTimer clock;
    clock.start();
    std::vector<VornChatGroupView*> views(groups.size(), nullptr);
    bool madeOne = false;
    bool left = false;
    for (std::size_t i = groups.size(); i-- > 0;) {
        VornChatGroupView* view = groups_.take(groups[i].id());
        if (view) {
            view->set(groups[i]);
        } else if (madeOne && !finishNow_ && clock.nsecsElapsed() >= buildSliceNs) {
            left = true;
            continue;
        } else {
            view = new VornChatGroupView(groups[i], chat_, store_, column_->parentWidget());
            madeOne = true;
            // Made after the newer rows, it still comes before them among its siblings: the keyboard
            // and a screen reader go through a widget's children in that order.
            if (i + 1 < groups.size() && views[i + 1])
                view->stackUnder(views[i + 1]);
        }
        views[i] = view;
    }
    QHash<QUuid, VornChatGroupView*> kept;
    int index = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        VornChatGroupView* view = views[i];
        if (!view)
            continue;
        kept.insert(groups[i].id(), view);
        if (column_->indexOf(view) != index) {
            column_->removeWidget(view);
            column_->insertWidget(index, view);
        }
        ++index;
    }
    for (VornChatGroupView* gone : std::as_const(groups_))
        delete gone;
    groups_ = kept;
    if (left && !buildingOn_) {
        buildingOn_ = true;
        QTimer::singleShot(0, this, [this] {
            buildingOn_ = false;
            refreshTranscript();
        });
    }
    if (showsFind_)
        refreshFind();
}

void VornChatView::makeEveryRow()
{
    if (!buildingOn_)
        return;
    finishNow_ = true;
    refreshTranscript();
    finishNow_ = false;
}

void VornChatView::refreshEmptyPage()
{
    if (!chat_->transcript().empty())
        return;
    greeting_->setDisplayName(store_.displayName());
    // The last title: the newest other chat that has something in it.
    std::optional<QString> last;
    for (const auto& other : store_.chats()) {
        if (other->id != chat_->id && !other->transcript().empty()) {
            last = other->title();
            break;
        }
    }
    if (!startersBuilt_ || last != startersFor_) {
        startersBuilt_ = true;
        startersFor_ = last;
        while (QLayoutItem* item = starterRows_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        for (const VornChatStarter& starter : VornChatStarters::rows(last)) {
            auto* row = new StarterRow(starter, starters_);
            const QString ask = starter.ask;
            connect(row, &QAbstractButton::clicked, this, [this, ask] {
                chat_->setDraft(ask);
                focusComposer();
            });
            starterRows_->addWidget(row);
        }
    }
    starters_->setVisible(chat_->draft().isEmpty());
}

void VornChatView::refreshCards()
{
    if (!showsComposer_) {
        return;
    }
    if (chat_->fault() != shownFault_) {
        delete faultSlot_;
        faultSlot_ = nullptr;
        shownFault_ = chat_->fault();
        if (shownFault_) {
            faultSlot_ = new VornChatFaultCard(*shownFault_, store_, chat_, [this] {
                if (openSettings_)
                    openSettings_();
            }, this);
            cards_->insertWidget(0, faultSlot_);
        }
    }
    if (chat_->pendingApproval() != shownApproval_) {
        delete approvalSlot_;
        approvalSlot_ = nullptr;
        shownApproval_ = chat_->pendingApproval();
        if (shownApproval_) {
            approvalSlot_ = new VornChatApprovalCard(*shownApproval_, store_, chat_, this);
            cards_->addWidget(approvalSlot_);
        }
    }
}

void VornChatView::refreshQueued()
{
    const auto& queued = chat_->queued();
    queued_->setVisible(queued.has_value());
    if (!queued)
        return;
    QStringList names;
    for (const auto& attachment : queued->attachments)
        names << attachment.filename;
    queuedText_->setFullText(!queued->text.isEmpty() ? queued->text : names.join(QStringLiteral(" \u00B7 ")));
}

void VornChatView::refreshJump()
{
    const VornChatTailPin pin = chat_->tailPin();
    jump_->setVisible(!pin.isPinned);
    const QString text = pin.unseen > 0 ? QStringLiteral("Jump to latest \u00B7 %1").arg(pin.unseen) : QStringLiteral("Jump to latest");
    if (jump_->text() != text) {
        jump_->setText(text);
        jump_->updateGeometry();
    }
    placeOverlays();
}

void VornChatView::refreshLiveStatus()
{
    const auto& status = chat_->liveStatus();
    liveStatus_->setVisible(status.has_value());
    liveText_->setFullText(status.value_or(QString()));
}

void VornChatView::refreshFind()
{
    const auto matches = VornChatFind::matches(findQuery_, chat_->transcript());
    if (!matches.empty())
        count_->setFullText(QStringLiteral("%1 of %2").arg(findIndex_ + 1).arg(matches.size()));
    else
        count_->setFullText(findQuery_.isEmpty() ? QString() : QStringLiteral("No matches"));
    count_->setVisible(!count_->fullText().isEmpty());
    previous_->setEnabled(matches.size() >= 2);
    next_->setEnabled(matches.size() >= 2);
}

void VornChatView::focusComposer()
{
    // A chat on its way out (its face or its screen leaving over several turns) never takes the
    // keyboard back: the hand-over asked 0.2 s after it showed would put it in a view that has gone.
    if (composer_ && !ReadingOrder::isLeftOut(this))
        composer_->setFocus(Qt::OtherFocusReason);
}

QWidget* VornChatView::rowOf(const QUuid& entryID) const
{
    for (VornChatGroupView* group : groups_)
        if (QWidget* row = group->rowOf(entryID))
            return row;
    return nullptr;
}

// ----- find

void VornChatView::openFind()
{
    makeEveryRow();
    showsFind_ = true;
    findBar_->show();
    refreshFind();
    findField_->setFocus(Qt::OtherFocusReason);
    findField_->selectAll();
}

void VornChatView::closeFind()
{
    showsFind_ = false;
    findBar_->hide();
    focusComposer();
}

void VornChatView::step(int by)
{
    const auto matches = VornChatFind::matches(findQuery_, chat_->transcript());
    if (matches.empty())
        return;
    const int count = int(matches.size());
    findIndex_ = (findIndex_ + by + count) % count;
    refreshFind();
    scrollToMatch();
}

void VornChatView::scrollToMatch()
{
    const auto matches = VornChatFind::matches(findQuery_, chat_->transcript());
    if (findIndex_ < 0 || findIndex_ >= int(matches.size()))
        return;
    const QUuid entry = matches[std::size_t(findIndex_)];
    scroll([this, entry]() -> double {
        QWidget* row = rowOf(entry);
        if (!row)
            return scroll_->verticalScrollBar()->value();
        const int top = row->mapTo(scroll_->widget(), QPoint(0, 0)).y();
        return top + row->height() / 2.0 - scroll_->viewport()->height() / 2.0;
    });
}

// ----- scrolling

double VornChatView::tailDistance() const
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    return double(bar->maximum() - bar->value());
}

void VornChatView::notePlace()
{
    // The row at the top of the view, and how far into it the view's top stands; and whether the view
    // stands at the content's end.
    const QScrollBar* bar = scroll_->verticalScrollBar();
    const QWidget* content = scroll_->widget();
    place_ = {};
    place_.atEnd = bar->value() >= bar->maximum();
    int best = std::numeric_limits<int>::max();
    for (VornChatGroupView* group : std::as_const(groups_)) {
        const int top = group->mapTo(content, QPoint()).y();
        if (top + group->height() > bar->value() && top < best) {
            best = top;
            place_.row = group;
            place_.above = bar->value() - top;
        }
    }
}

void VornChatView::keepPlace()
{
    if (!placed_)
        return;
    // A turn follows its own course (follow), and so does an animated scroll of the view's: the view
    // stays where they leave it, and that is the place kept once they are over.
    if (chat_->isTurning() || animation_->state() == QAbstractAnimation::Running) {
        notePlace();
        return;
    }
    QScrollBar* bar = scroll_->verticalScrollBar();
    const QWidget* content = scroll_->widget();
    keepingPlace_ = true;
    if (place_.atEnd) {
        if (endFollowed()) {
            bar->setValue(bar->maximum());
            keepingPlace_ = false;
            return;
        }
        place_.atEnd = false;
    }
    if (place_.row)
        bar->setValue(place_.row->mapTo(content, QPoint()).y() + place_.above);
    keepingPlace_ = false;
}

bool VornChatView::endFollowed() const
{
    // At the end the view follows it, as long as the newest row's start stays within a view's height
    // of sight: an answer given at once whose rows are drawn after its turn is read from its start,
    // not followed down to its last line. (The slack of a view's height: as the range changes, the
    // rows may stand where the last layout put them.)
    const QWidget* content = scroll_->widget();
    int newest = 0;
    for (VornChatGroupView* group : std::as_const(groups_))
        newest = std::max(newest, group->mapTo(content, QPoint()).y());
    return scroll_->verticalScrollBar()->maximum() - newest <= scroll_->viewport()->height();
}

bool VornChatView::programmatic() const { return clock_.elapsed() < programmaticUntil_; }

void VornChatView::reportTail(bool userDriven)
{
    // Reports the view causes itself are not the user's: they may pin, never unpin.
    if (!userDriven && programmatic())
        return;
    const double distance = tailDistance();
    store_.tailDistanceChanged(distance, userDriven, chat_);
    if (distance <= VornChatStore::tailPinDistance)
        tailReached_ = true;
}

void VornChatView::follow()
{
    if (!chat_->tailPin().isPinned || chat_->transcript().empty())
        return;
    if (chat_->isTurning() && chat_->turnAnchorID() && !tailReached_) {
        const QUuid anchor = *chat_->turnAnchorID();
        scroll([this, anchor]() -> double {
            QWidget* row = rowOf(anchor);
            return row ? row->mapTo(scroll_->widget(), QPoint(0, 0)).y() : scroll_->verticalScrollBar()->maximum();
        });
        return;
    }
    // To the end, and on to where it moves while the scroll runs, by keepPlace's rule (which gives way
    // to a running scroll): the rows of an answer given at once come just after its turn, within the
    // scroll's 200 ms on a busy machine, and a scroll that followed them would stand a raw screenful
    // down the answer, its start out of sight. Once they break the rule the scroll ends where the end
    // stood before them. An end already past the rule when the scroll starts (an answer the reader saw
    // streaming) is followed to its last line.
    const bool ruled = endFollowed();
    scroll([this, ruled, broken = false, followed = double(scroll_->verticalScrollBar()->maximum())]() mutable -> double {
        const double end = scroll_->verticalScrollBar()->maximum();
        if (!ruled)
            return end;
        broken = broken || !endFollowed();
        if (!broken)
            followed = end;
        return followed;
    });
}

void VornChatView::scroll(std::function<double()> target)
{
    programmaticUntil_ = clock_.elapsed() + programmaticWindowMs;
    animation_->stop();
    disconnect(animation_, &QVariantAnimation::valueChanged, this, nullptr);
    const double from = scroll_->verticalScrollBar()->value();
    connect(animation_, &QVariantAnimation::valueChanged, this, [this, from, target = std::move(target)](const QVariant& progress) {
        QScrollBar* bar = scroll_->verticalScrollBar();
        const double to = std::clamp(target(), double(bar->minimum()), double(bar->maximum()));
        bar->setValue(int(std::lround(from + (to - from) * progress.toDouble())));
    });
    animation_->start();
}

void VornChatView::placeOverlays()
{
    ground_->setGeometry(rect());
    ground_->lower();
    dropHighlight_->setGeometry(rect());
    dropHighlight_->raise();
    if (!jump_->isHidden()) {
        const QSize size = jump_->sizeHint();
        jump_->setGeometry(transcriptArea_->width() - 12 - size.width(), transcriptArea_->height() - 12 - size.height(), size.width(),
                           size.height());
        jump_->raise();
    }
}

// ----- events

bool VornChatView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == transcriptArea_ && event->type() == QEvent::Resize)
        placeOverlays();
    if ((watched == scroll_->viewport() || watched == scroll_->verticalScrollBar()) && event->type() == QEvent::Wheel) {
        // The user's own scroll: the view follows pixel deltas exactly, notches by three lines.
        auto* wheel = static_cast<QWheelEvent*>(event);
        const int delta = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y() : wheel->angleDelta().y() / 120 * 60;
        QScrollBar* bar = scroll_->verticalScrollBar();
        animation_->stop();
        userScrolling_ = true;
        const int before = bar->value();
        bar->setValue(before - delta);
        userScrolling_ = bar->isSliderDown();
        // A wheel that moves nothing at an end still tells where the view stands.
        if (bar->value() == before)
            reportTail(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VornChatView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (chat_->isTurning()) {
            if (chat_->turnTask)
                chat_->turnTask->cancel();
            store_.answerApproval(VornDeviceApprovalAnswer::deny, chat_);
            event->accept();
            return;
        }
        if (showsFind_) {
            closeFind();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void VornChatView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    event->acceptProposedAction();
    dropTargeted_ = true;
    dropHighlight_->show();
    placeOverlays();
}

void VornChatView::dragLeaveEvent(QDragLeaveEvent*)
{
    dropTargeted_ = false;
    dropHighlight_->hide();
}

void VornChatView::dropEvent(QDropEvent* event)
{
    dropTargeted_ = false;
    dropHighlight_->hide();
    if (takeDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
}

bool VornChatView::takeDrop(const QList<QUrl>& urls)
{
    if (urls.isEmpty())
        return false;
    // Read away from the window: a large take, a slow disk or a stuck file never stalls it.
    ++readingDrops_;
    auto* watcher = new QFutureWatcher<std::vector<VornChatAttachment>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        --readingDrops_;
        for (VornChatAttachment& attachment : watcher->result())
            store_.stage(std::move(attachment), chat_);
        watcher->deleteLater();
        focusComposer();
    });
    watcher->setFuture(VornChatAttachmentReader::read(urls));
    return true;
}

void VornChatView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    store_.makeCurrent(chat_);
    focusComposer();
    after(this, 0.2, [this] { focusComposer(); });
    if (!firstShown_) {
        firstShown_ = true;
        // At once, without animation: the newest rows are what a chat opens on.
        QTimer::singleShot(0, this, [this] {
            QScrollBar* bar = scroll_->verticalScrollBar();
            bar->setValue(bar->maximum());
            placed_ = true;
            notePlace();
        });
    }
}

void VornChatView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

void VornChatView::paintEvent(QPaintEvent*) {}

} // namespace OxbaneStudio
