/*
 * Shows the chat list by building widgets only for the lines in or near the view. setSections
 * turns the sections into a flat list of lines with fixed tops, updateRange fits the scroll bar to
 * them, and place creates, reuses or deletes widgets for the current scroll position. This works
 * because all rows share one height and all headings another, both measured once per width.
 * Scrolling only runs place again, so the lines must be up to date before the scroll bar is
 * touched.
 */
#include "OxbaneStudio/Views/ZorloView/VornyChatList.h"

#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace OxbaneStudio {

namespace {

// Adds an "s" unless the count is 1: 1 and "minute" give "1 minute ago", 5 gives "5 minutes ago".
// The unit must therefore form its plural with a plain "s".
QString unitsAgo(qint64 count, const char* unit)
{
    return QStringLiteral("%1 %2%3 ago").arg(count).arg(QLatin1String(unit)).arg(count == 1 ? QString() : QStringLiteral("s"));
}

// The list's margin all round, the space between its lines, and how far beyond the view rows are
// built ahead, so a short scroll shows rows already there.
constexpr int chatListInset = 6;
constexpr int chatListGap = 2;
constexpr int chatListLookahead = 120;

ChromeLabel* makeBucketHeading(const QString& bucket, QWidget* parent)
{
    QFont font = VornDocKit::VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    auto* heading = new ChromeLabel(bucket, font, Chrome::faint, parent);
    heading->setContentsMargins(10, 8, 10, 2);
    heading->setObjectName(QStringLiteral("panel.vorny.list.bucket.") + bucket);
    return heading;
}

} // namespace

// The tests run from the nearest time to the furthest, and each relies on the ones before it
// having failed. Divisions round down: 90 seconds is "1 minute ago", 20 days is "2 weeks ago" and
// 364 days is "12 months ago".
QString vornRelativeDate(const QDateTime& date, const QDateTime& now)
{
    const qint64 seconds = date.secsTo(now);
    // A date ahead of now, as from a clock that runs fast, reads as "now" and not as a negative
    // count.
    if (seconds < 0)
        return QStringLiteral("now");
    if (seconds < 60)
        return seconds < 5 ? QStringLiteral("now") : unitsAgo(seconds, "second");
    if (seconds < 3600)
        return unitsAgo(seconds / 60, "minute");
    // Counts local calendar days, not spans of 24 hours: from 23:00 to 01:00 is two hours but
    // reads "yesterday". The minutes were tested first, so 23:50 seen at 00:10 is still "20
    // minutes ago".
    const qint64 days = date.toLocalTime().date().daysTo(now.toLocalTime().date());
    if (days < 1)
        return unitsAgo(seconds / 3600, "hour");
    if (days == 1)
        return QStringLiteral("yesterday");
    if (days < 7)
        return unitsAgo(days, "day");
    if (days < 14)
        return QStringLiteral("last week");
    if (days < 31)
        return unitsAgo(days / 7, "week");
    if (days < 61)
        return QStringLiteral("last month");
    if (days < 365)
        return unitsAgo(days / 30, "month");
    if (days < 730)
        return QStringLiteral("last year");
    return unitsAgo(days / 365, "year");
}

VornDocKit::VornRow::Props VornChatListRow::props(const QDateTime& now) const
{
    VornDocKit::VornRow::Props props;
    const QString id = identifier;
    const bool turning = isTurning;
    const bool opened = isOpen;
    // The closure holds copies and not the row description, which may be a short-lived local, as
    // it is in place.
    props.leading = VornDocKit::VornRowLeading::custom([id, turning, opened](QWidget* cell) -> QWidget* {
        if (turning) {
            auto* spinner = new Platform::ViewKit::Spinner(10, cell);
            spinner->setObjectName(id + QStringLiteral(".streaming"));
            return spinner;
        }
        auto* icon = new PanelIconView({PanelIcon::Kind::emblem, QStringLiteral("jz-cactus")}, 15, QFont::Medium, Chrome::text, cell);
        icon->setOpacity(opened ? 1.0 : 0.55);
        return icon;
    });
    props.title = title;
    if (date)
        props.subtitle = vornRelativeDate(*date, now);
    props.isOpen = isOpen;
    props.identifier = identifier;
    props.action = open;
    return props;
}

VornDocKit::VornRow* VornChatListRow::make(const QDateTime& now, QWidget* parent) const
{
    auto* row = new VornDocKit::VornRow(props(now), parent);
    row->setObjectName(identifier);
    row->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copied for the same reason: the menu can open long after this description is gone.
    const auto openAction = open;
    const auto renameAction = rename;
    const auto removeAction = remove;
    QObject::connect(row, &QWidget::customContextMenuRequested, row, [row, openAction, renameAction, removeAction](const QPoint& at) {
        // The menu is not the row's: the chosen command rebuilds the list and takes the row with it.
        // It runs from the event loop once the menu and the row's own event are over, and only while
        // the list is still there.
        QMenu menu;
        QAction* openItem = menu.addAction(QStringLiteral("Open"));
        // Without a rename action the entry is left out and renameItem stays null. A dismissed
        // menu also yields null, but it is caught first below and gives no command.
        QAction* renameItem = renameAction ? menu.addAction(QStringLiteral("Rename\u2026")) : nullptr;
        menu.addSeparator();
        // At once, without asking.
        QAction* deleteItem = menu.addAction(QStringLiteral("Delete Chat"));
        // Named after the chat's row; on the keyboard's row, opened by the menu key, its first row takes the keyboard.
        namespace Opening = Platform::ViewKit::MenuOpening;
        const QAction* chosen = Opening::run(menu, row->mapToGlobal(at), Opening::nameOf(row),
                                             Platform::ViewKit::FocusMark::keyboardFocused() == row);
        const std::function<void()> command = chosen == nullptr    ? std::function<void()>()
                                              : chosen == openItem  ? openAction
                                              : chosen == renameItem ? renameAction
                                              : chosen == deleteItem ? removeAction
                                                                     : std::function<void()>();
        if (command)
            QTimer::singleShot(0, row->parentWidget(), command);
    });
    return row;
}

VornyChatList::VornyChatList(RowMaker rowMaker, QWidget* parent)
    : QAbstractScrollArea(parent), rowMaker_(std::move(rowMaker))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    viewport()->setObjectName(QStringLiteral("panel.vorny.list"));
}

VornyChatList::~VornyChatList() = default;

// Takes over empty and deletes the one held before, so pass a new widget or null, never the one
// already in place. now is kept, so rows built later while scrolling count their dates from the
// same moment.
void VornyChatList::setSections(std::vector<VornChatListSection> sections, const QDateTime& now, QWidget* empty, int emptyGap)
{
    sections_ = std::move(sections);
    now_ = now;
    delete empty_;
    empty_ = empty;
    emptyGap_ = emptyGap;
    if (empty_) {
        // setParent hides a widget, so show() has to come after it.
        empty_->setParent(viewport());
        empty_->show();
    }
    measure(viewport()->width());
    lines_.clear();
    int top = chatListInset;
    for (int s = 0; s < int(sections_.size()); ++s) {
        const VornChatListSection& section = sections_[size_t(s)];
        // Index -1 stands for the heading. With headings 24 high and rows 40, the first heading is
        // at 6, its rows at 32 and 74, and the next heading at 116. A section's history follows
        // its chats and counts from 0 again, which is why a line also carries the past flag.
        lines_.push_back({s, -1, false, top});
        top += headingHeight_ + chatListGap;
        for (int i = 0; i < int(section.chats.size()); ++i, top += rowHeight_ + chatListGap)
            lines_.push_back({s, i, false, top});
        for (int i = 0; i < int(section.history.size()); ++i, top += rowHeight_ + chatListGap)
            lines_.push_back({s, i, true, top});
    }
    // Needs the finished lines, as the range comes from the last one. It may also pull the scroll
    // position back into a shorter list, so place follows it.
    updateRange();
    place();
}

int VornyChatList::contentHeight() const
{
    // The end is the last line's bottom plus the inset, without a gap: a last row at 74 that is 40
    // high gives 120.
    if (lines_.empty())
        return empty_ ? 2 * chatListInset + emptyGap_ + emptyHeight() : 0;
    const Line& last = lines_.back();
    return last.top + (last.index < 0 ? headingHeight_ : rowHeight_) + chatListInset;
}

int VornyChatList::emptyHeight() const
{
    // Requires empty_ to be set, which both callers check. A widget with no size hint reports -1,
    // and the clamp lifts that to its minimum.
    return std::clamp(empty_->sizeHint().height(), empty_->minimumHeight(), empty_->maximumHeight());
}

void VornyChatList::measure(int width)
{
    // Heights depend only on the width here, so new sections at the same width skip building the
    // two probes.
    if (width == measuredWidth_ && rowHeight_ > 0)
        return;
    measuredWidth_ = width;
    // Every heading is one line of one font, and every row a title line over a date line.
    std::unique_ptr<QWidget> heading(makeBucketHeading(QStringLiteral("Today"), nullptr));
    headingHeight_ = heading->sizeHint().height();
    VornChatListRow probe;
    probe.title = QStringLiteral("Chat");
    probe.date = QDateTime::currentDateTime();
    std::unique_ptr<VornDocKit::VornRow> row(probe.make(probe.date.value(), nullptr));
    // The probe has a date so that its second line is counted. A view narrower than its margins
    // would give a negative width, hence the floor of 1.
    rowHeight_ = row->heightForWidth(std::max(1, width - 2 * chatListInset));
}

void VornyChatList::updateRange()
{
    const int height = viewport()->height();
    verticalScrollBar()->setPageStep(height);
    verticalScrollBar()->setSingleStep(std::max(1, rowHeight_));
    // Content of 1000 in a view of 400 scrolls from 0 to 600; content that fits gives 0 to 0.
    verticalScrollBar()->setRange(0, std::max(0, contentHeight() - height));
}

// Brings the widgets in line with the scroll position. Those still needed move from shown_ to
// kept, and what remains in shown_ at the end has left the band and is deleted.
void VornyChatList::place()
{
    const int scrolled = verticalScrollBar()->value();
    const int width = std::max(0, viewport()->width() - 2 * chatListInset);
    if (empty_)
        empty_->setGeometry(chatListInset, chatListInset + emptyGap_ - scrolled, width, emptyHeight());
    const int from = scrolled - chatListLookahead;
    const int to = scrolled + viewport()->height() + chatListLookahead;
    // The first line that reaches into the band.
    auto line = std::upper_bound(lines_.begin(), lines_.end(), from, [this](int y, const Line& l) {
        // Lines are sorted by top, so their bottoms rise as well and a binary search works.
        // Scrolled to 500, the band starts at 380: a line ending at 380 is passed over, one ending
        // at 381 is the first taken.
        return y < l.top + (l.index < 0 ? headingHeight_ : rowHeight_);
    });
    QHash<QString, QWidget*> kept;
    for (; line != lines_.end() && line->top < to; ++line) {
        const VornChatListSection& section = sections_[size_t(line->section)];
        QWidget* widget = nullptr;
        int height = rowHeight_;
        if (line->index < 0) {
            const QString bucket = vornChatListBucketName(section.bucket);
            // The prefix keeps headings apart from rows in the shared hash; the cast below counts
            // on a row's key leading to a row.
            const QString key = QStringLiteral("bucket:") + bucket;
            widget = shown_.take(key);
            if (!widget)
                widget = makeBucketHeading(bucket, viewport());
            kept.insert(key, widget);
            height = headingHeight_;
        } else {
            // Runs for each row in the band on every scroll step, so the row maker has to stay
            // cheap.
            const VornChatListRow row = rowMaker_(section, line->past, line->index);
            // What the row's widget was built from and cannot take again: what it stands for (its menu is
            // bound to it), its title, its leading mark and the names of its parts.
            const QString key = row.subject + QChar(u'\x1f') + row.identifier + QChar(u'\x1f') + row.title +
                                QChar(row.isTurning ? u't' : u'-') + QChar(row.isOpen ? u'o' : u'-');
            if (auto* built = static_cast<VornDocKit::VornRow*>(shown_.take(key))) {
                // Props that aren't in the key, such as the date line, are refreshed on the widget
                // in place. A change to a part of the key misses the lookup, so a new row is built
                // and the old one goes below.
                built->setProps(row.props(now_));
                widget = built;
            } else {
                widget = row.make(now_, viewport());
            }
            kept.insert(key, widget);
        }
        // Lines keep their place in the content; subtracting the scroll position gives the place
        // in the viewport.
        widget->setGeometry(chatListInset, line->top - scrolled, width, height);
        if (widget->isHidden())
            widget->show();
    }
    // What left the view goes; a row's own click is queued, so none is inside its own event here.
    qDeleteAll(shown_);
    shown_ = std::move(kept);
}

bool VornyChatList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const int width = viewport()->width();
        // Only a new width can alter the heights. A new height just changes the range and the
        // band, and an empty list has no lines to lay out again.
        if (width != measuredWidth_ && !lines_.empty()) {
            // A new width: the heights and every line's place are measured again.
            setSections(std::move(sections_), now_, nullptr);
        } else {
            updateRange();
            place();
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Moves no pixels and ignores the distances: place reads the scroll bar and sets each widget's
// position outright.
void VornyChatList::scrollContentsBy(int, int) { place(); }

} // namespace OxbaneStudio
