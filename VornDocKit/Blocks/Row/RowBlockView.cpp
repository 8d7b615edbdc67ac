/*
 * Builds the widgets for one parsed row and keeps them in step with new values. The constructor,
 * setInputs and an environment change lead to rebuild, which shows a single content view (bubble,
 * Mac look or universal row) with an optional chip strip below it. A change of the time or unread
 * count alone takes the short path through showMarks when the universal row is up. Taps come back
 * through tap, and chip clicks carry an index to invokeAction, so the chip order must match the
 * order of inputs_.actions. The members inputs_ and host_ are the sole source of what is shown, so
 * they are updated before rebuild runs.
 */
#include "VornDocKit/Blocks/Row/RowBlockView.h"

#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Blocks/Row/ThreadBubbleView.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Renderer/BlockDispatcher.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace VornDocKit {

using VorndocRender::NativeBlock;
namespace block = VorndocRender::block;
namespace BlockRowM = VornRowMetrics;

namespace {

// The standard look's trailing marks, stacked at the trailing edge: the time, then the unread pill or,
// without one, the chevron of a link. One painted widget the row keeps while only the values change.
class RowTrailingMarks final : public QWidget {
public:
    // What the marks show; an unset time or pill takes no space. The pill wins when both it and
    // the chevron are set. The defaulted equality lets setMarks skip work, so any new field takes
    // part in that test by itself.
    struct Marks {
        std::optional<QString> time;
        std::optional<QString> pill;
        bool chevron = false;
        friend bool operator==(const Marks&, const Marks&) = default;
    };
    // Clicks pass through to the row underneath, so the marks do not cut a dead area out of its
    // tap target.
    explicit RowTrailingMarks(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    void setMarks(Marks marks)
    {
        if (marks == marks_) return;
        // Text is measured again only for a changed time. The test needs the old value, so it must
        // stay ahead of the move into marks_.
        if (marks.time != marks_.time)
            timeWidth_ = marks.time ? QFontMetricsF(timeFont()).horizontalAdvance(*marks.time) : 0;
        marks_ = std::move(marks);
        // A new count of the same width (the usual change of a re-parse) is only painted again.
        const QSize size = measure();
        if (size != size_) {
            size_ = size;
            updateGeometry();
            // Under a parent that is not a VornRow the cast gives null, and updateGeometry above
            // is the only notice given.
            if (auto* row = qobject_cast<VornRow*>(parentWidget())) row->trailingResized();
        }
        update();
    }
    const Marks& marks() const { return marks_; }

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Stacks the items that paintEvent will draw, in the same order and with the same spacing; a
    // change to one must be made in the other. Fractions are rounded up so that the last pixel is
    // not cut: a time 30.2 wide over a pill 20 wide gives a width of 31.
    QSize measure() const
    {
        qreal width = 0, height = 0;
        auto add = [&](qreal w, qreal h) {
            // A height above zero means an item is already stacked, so spacing goes between items
            // and not before the first.
            if (height > 0) height += BlockRowM::trailingSpacing;
            width = std::max(width, w);
            height += h;
        };
        if (marks_.time) add(timeWidth_, QFontMetricsF(timeFont()).height());
        if (marks_.pill) {
            const QSizeF pill = pillSize();
            add(pill.width(), pill.height());
        }
        else if (marks_.chevron) add(chevronSide(), chevronSide());
        // The width stops at 400; paintEvent elides a longer time to the widget's real width.
        return {int(std::ceil(std::min<qreal>(width, 400))), int(std::ceil(height))};
    }
    static QFont timeFont() { return textStyleFont(TextStyle::caption2); }
    static QFont pillFont() { return textStyleFont(TextStyle::caption2, QFont::DemiBold); }
    static qreal chevronSide() { return textStyleSize(TextStyle::caption); }
    // Needs marks_.pill to be set, since it is read without a test. The width is at least the
    // height: with a height of 17 and padded text of 14 the pill is 17 by 17, a circle, and longer
    // texts stretch it to a capsule.
    QSizeF pillSize() const
    {
        // Pills hold "1" to "99" and "99+": each text is shaped once, not once per row and count.
        // Kept for the font they were measured in; the main thread draws every row.
        static QFont measuredWith;
        static qreal lineHeight = 0;
        static QHash<QString, qreal> widths;
        const QFont font = pillFont();
        // A changed text size or family makes every stored width stale, so the table is emptied
        // before the new font is remembered.
        if (!(font == measuredWith)) {
            widths.clear();
            measuredWith = font;
            lineHeight = QFontMetricsF(font).height();
        }
        auto width = widths.constFind(*marks_.pill);
        if (width == widths.constEnd()) {
            // Keeps the shared table bounded at 257 entries. Clearing comes before the insert, so
            // the iterator the insert returns stays valid for the reads below.
            if (widths.size() > 256) widths.clear();
            width = widths.insert(*marks_.pill, QFontMetricsF(font).horizontalAdvance(*marks_.pill));
        }
        const qreal h = lineHeight + 2 * BlockRowM::pillPaddingVertical;
        return {std::max(h, *width + 2 * BlockRowM::pillPaddingHorizontal), h};
    }

    Marks marks_;
    QSize size_{0, 0};
    qreal timeWidth_ = 0;
};

// Draws from the top down, with everything against the right edge. The y steps repeat the sums of
// measure, which gave the widget its height.
void RowTrailingMarks::paintEvent(QPaintEvent*)
{
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        const QColor tertiary = SystemChrome::tertiaryForeground(environment.scheme());
        qreal y = 0;
        if (marks_.time) {
            const qreal h = QFontMetricsF(timeFont()).height();
            painter.setFont(timeFont());
            painter.setPen(tertiary);
            painter.drawText(QRectF(0, y, width(), h), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             QFontMetricsF(timeFont()).elidedText(*marks_.time, Qt::ElideRight, width()));
            y += h + BlockRowM::trailingSpacing;
        }
        if (marks_.pill) {
            const QSizeF size = pillSize();
            const QRectF box(width() - size.width(), y, size.width(), size.height());
            painter.setPen(Qt::NoPen);
            painter.setBrush(environment.vornTheme.accent);
            // A radius of half the height rounds the ends fully.
            painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
            painter.setPen(environment.vornTheme.onAccent);
            painter.setFont(pillFont());
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, *marks_.pill);
        } else if (marks_.chevron) {
            const qreal side = chevronSide();
            Platform::ViewKit::Symbols::draw(painter, QRectF(width() - side, y, side, side), QStringLiteral("chevron.right"), tertiary);
        }
}

// The row's action chips in one painted strip: thousands of actions cost one widget, and only the chips
// in view are drawn.
class RowActionChips final : public QWidget {
public:
    // The callback receives the position of the clicked chip in the list last given to setLabels.
    RowActionChips(std::function<void(int)> invoke, QWidget* parent) : QWidget(parent), invoke_(std::move(invoke))
    {
        setCursor(Qt::PointingHandCursor);
    }
    void setLabels(QStringList labels)
    {
        // Equal labels keep the boxes and the strip's size, so a re-parse that leaves the actions
        // alone costs no text measuring.
        if (labels == labels_) return;
        labels_ = std::move(labels);
        boxes_.clear();
        const QFontMetricsF metrics(chipFont());
        const qreal h = metrics.height() + 2 * BlockRowM::actionChipPaddingVertical;
        // The strip is padded on both sides inside its scroll area.
        qreal x = BlockRowM::paddingHorizontal;
        for (const QString& label : labels_) {
            // The cut at 512 characters bounds the cost of shaping a huge label. paintEvent cuts
            // at the same length, so the drawn text fits the box measured here.
            const qreal w = metrics.horizontalAdvance(label.left(512)) + 2 * BlockRowM::actionChipPaddingHorizontal;
            boxes_ << QRectF(x, 0, w, h);
            x += w + BlockRowM::actionRowSpacing;
        }
        // The loop leaves x one spacing past the last chip; that is taken off and the right
        // padding added. With padding 16, spacing 8 and chips 50 and 70 wide, x goes 16, 74, 152
        // and the strip becomes 152 - 8 + 16 = 160 wide.
        const int width = int(std::ceil(std::max<qreal>(0, x - BlockRowM::actionRowSpacing) + BlockRowM::paddingHorizontal));
        // Qt does not accept widget sizes above QWIDGETSIZE_MAX, which a strip with thousands of
        // chips could reach.
        setFixedSize(std::min(width, QWIDGETSIZE_MAX), int(std::ceil(h)));
        update();
    }
    const QList<QRectF>& chipRects() const { return boxes_; }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
        QColor ground = accent;
        // Scales the accent's own alpha instead of replacing it, so a translucent accent gives a
        // ground fainter still.
        ground.setAlphaF(ground.alphaF() * BlockRowM::actionChipAlpha);
        painter.setFont(chipFont());
        const QRectF visible = event->rect();
        // The boxes run left to right without overlap, so their right edges are sorted and a
        // binary search works. With boxes 16 to 66 and 74 to 144 and a visible left edge of 70,
        // the first is skipped because 66 is below 70, and drawing starts at the second.
        auto first = std::lower_bound(boxes_.begin(), boxes_.end(), visible.left(),
                                      [](const QRectF& box, qreal x) { return box.right() < x; });
        for (auto it = first; it != boxes_.end() && it->left() <= visible.right(); ++it) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(ground);
            painter.drawRoundedRect(*it, it->height() / 2, it->height() / 2);
            painter.setPen(accent);
            // boxes_ and labels_ are parallel lists, so the distance from the first box is the
            // label's index.
            painter.drawText(*it, Qt::AlignCenter | Qt::TextSingleLine, labels_[it - boxes_.begin()].left(512));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton) return;
        // A release in the gap between two chips matches no box and does nothing.
        for (qsizetype index = 0; index < boxes_.size(); ++index)
            if (boxes_[index].contains(event->position())) {
                // From the event loop: the host may rebuild the document, this strip with it.
                QMetaObject::invokeMethod(this, [this, index] { invoke_(int(index)); }, Qt::QueuedConnection);
                return;
            }
    }

private:
    static QFont chipFont() { return textStyleFont(TextStyle::caption, QFont::Medium); }
    std::function<void(int)> invoke_;
    QStringList labels_;
    QList<QRectF> boxes_;
};

const QHash<QString, QString>& iconAliases()
{
    // Built once on first use. The keys must be lower case, because canonicalKey lowers the icon
    // name before it looks here.
    static const QHash<QString, QString> aliases{
        {QStringLiteral("doc"), QStringLiteral("file-text")},
        {QStringLiteral("time"), QStringLiteral("clock")},
        {QStringLiteral("recent"), QStringLiteral("clock")},
        {QStringLiteral("account"), QStringLiteral("user")},
        {QStringLiteral("dir"), QStringLiteral("folder")},
        {QStringLiteral("favorite"), QStringLiteral("star")},
        {QStringLiteral("notification"), QStringLiteral("notifications")},
        {QStringLiteral("done"), QStringLiteral("check-circle")},
        {QStringLiteral("success"), QStringLiteral("check-circle")},
        {QStringLiteral("find"), QStringLiteral("search")},
        {QStringLiteral("url"), QStringLiteral("link")},
        {QStringLiteral("date"), QStringLiteral("calendar")},
        {QStringLiteral("event"), QStringLiteral("calendar")},
        {QStringLiteral("message"), QStringLiteral("message-circle")},
        {QStringLiteral("comment"), QStringLiteral("message-circle")},
        {QStringLiteral("app"), QStringLiteral("apps")},
        {QStringLiteral("domain"), QStringLiteral("globe")},
        {QStringLiteral("site"), QStringLiteral("globe")},
    };
    return aliases;
}

} // namespace

// The layout has to exist before rebuild, which fetches it back with an unchecked cast to
// QVBoxLayout.
RowBlockView::RowBlockView(Inputs inputs, VornDocHostValues host, QWidget* parent)
    : QWidget(parent), inputs_(std::move(inputs)), host_(std::move(host))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(int(BlockRowM::actionRowTopSpacing));
    // With Maximum the height may shrink but not grow past the size hint, so spare room in the
    // parent does not stretch the row.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    rebuild();
}

void RowBlockView::setInputs(Inputs inputs, VornDocHostValues host)
{
    const bool hostChanged = !(host == host_);
    if (!hostChanged && inputs == inputs_) return;
    // In the standard look the time and the unread count are the trailing marks' alone: a re-parse that
    // changes only those (a list whose counts tick) repaints the marks and leaves the row as it is.
    const bool onlyMarks = !hostChanged && row_ && inputs.icon == inputs_.icon && inputs.title == inputs_.title &&
                           inputs.description == inputs_.description && inputs.href == inputs_.href &&
                           inputs.state == inputs_.state && inputs.avatar == inputs_.avatar &&
                           inputs.actions == inputs_.actions;
    // The comparisons above read the old inputs_, so they have to be finished before it is
    // overwritten.
    inputs_ = std::move(inputs);
    // host_ needs no update on this path, as it was found equal. With a bubble or a Mac look row_
    // is null, so those take the full rebuild even for a new time or count.
    if (onlyMarks) return showMarks();
    if (hostChanged) host_ = std::move(host);
    rebuild();
}

// The host values travel inside the environment, so a change of environment may bring new
// callbacks, rosters or a new row style.
bool RowBlockView::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
        VornDocHostValues host = VornDocEnvironment::of(this).host;
        // The environment can change in ways that leave the host values equal; then the widgets
        // stay as they are.
        if (!(host == host_)) {
            host_ = std::move(host);
            rebuild();
        }
    }
    return QWidget::event(event);
}

// The block must hold a Row, since the pointer is used untested; registerIn ties this to the row
// case.
RowBlockView::Inputs RowBlockView::inputsOf(const NativeBlock& parsed)
{
    const auto* row = parsed.get_if<block::Row>();
    // The values are matched to Inputs by position, so this order must follow the order of its
    // fields. Swapping two of the same type would still compile.
    return {row->icon, row->title, row->description, row->href, row->state, row->avatar, row->rtime, row->unreadCount,
            row->actions};
}

// Text of the unread pill, unset when the count is missing or 0. A count of 99 reads "99", while
// 100 and above read "99+".
std::optional<QString> RowBlockView::unreadPill(std::optional<std::uint32_t> count)
{
    if (!count || *count == 0) return std::nullopt;
    if (*count > 99) return QStringLiteral("99+");
    return QString::number(*count);
}

// Case and surrounding blanks are ignored, so " Group " counts as a group.
bool RowBlockView::avatarIsGroup(const std::optional<QString>& avatar)
{
    return avatar && avatar->trimmed().toLower() == QStringLiteral("group");
}

// The whole trimmed text in upper case, not shortened: "ab" gives "AB". The group keyword and
// blank text give no initials, so a result that is set is also non-empty.
std::optional<QString> RowBlockView::avatarInitials(const std::optional<QString>& avatar)
{
    if (!avatar || avatarIsGroup(avatar)) return std::nullopt;
    const QString trimmed = avatar->trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed.toUpper();
}

// Picks the leading item by rank: a loading row shows the spinner whatever else it has, then the
// avatar beats the icon. With avatar "ab" and icon "doc" the result is "avatar"; with a blank
// avatar it is "glyph".
QString RowBlockView::adaptedLeadingName(const QString& icon, const std::optional<QString>& avatar, bool isLoading)
{
    if (isLoading) return QStringLiteral("spinner");
    if (avatarIsGroup(avatar)) return QStringLiteral("group");
    if (avatarInitials(avatar)) return QStringLiteral("avatar");
    if (trimBlanks(icon).isEmpty()) return QStringLiteral("none");
    return QStringLiteral("glyph");
}

QString RowBlockView::canonicalKey(const QString& icon)
{
    // Without an alias the name comes back as written, case included: "Doc" gives "file-text",
    // while "Star" stays "Star".
    return iconAliases().value(icon.toLower(), icon);
}

// Only the verb "open", in any case and with blanks trimmed, can be followed without a host. Any
// other verb returns the default, which is inert.
RowBlockView::UnboundAction RowBlockView::unboundAction(const VorndocRender::NativeAction& action)
{
    if (trimBlanks(action.verb).toString().toLower() == QStringLiteral("open"))
        return {UnboundAction::Kind::href, VornDocHrefActivation::verb(action.target)};
    return {};
}

// The roster's time goes before the block's own. An empty string counts as missing in both places,
// so an empty roster time falls through to rtime.
std::optional<QString> RowBlockView::macTime(const std::optional<QString>& rosterTime, const std::optional<QString>& rtime)
{
    if (rosterTime && !rosterTime->isEmpty()) return rosterTime;
    if (rtime && !rtime->isEmpty()) return rtime;
    return std::nullopt;
}

// A loading row gets a tile even without an icon, which gives the spinner a place to sit.
bool RowBlockView::macListShowsIconTile(const QString& icon, bool isLoading) { return isLoading || !trimBlanks(icon).isEmpty(); }

// Merges the block's values with what the host knows about the row, and is worked out afresh at
// each rebuild that shows a Mac look.
RowMacLook::Facts RowBlockView::macFacts() const
{
    using Facts = RowMacLook::Facts;
    Facts facts;
    facts.title = inputs_.title;
    facts.description = inputs_.description;
    facts.iconKey = canonicalKey(inputs_.icon);
    facts.loading = inputs_.state == QStringLiteral("loading");
    facts.active = inputs_.state == QStringLiteral("active");
    // The two navigation looks draw the icon or spinner, an unread dot and, in the wide one, the
    // title. The count, time, leading kind and accessory therefore keep their defaults.
    if (host_.rowStyle != VornDocRowStyle::macList) {
        facts.look = host_.rowStyle == VornDocRowStyle::macNavRail ? RowMacLook::Look::navRail : RowMacLook::Look::navWide;
        facts.unread = host_.sidebarUnreadTitles.contains(inputs_.title) || (inputs_.unreadCount && *inputs_.unreadCount != 0);
        return facts;
    }
    facts.look = RowMacLook::Look::list;
    const QString hrefKey = inputs_.href.value_or(QString());
    // A row is a conversation when its href is a key of the host's roster; this choice steers the
    // count key, time, leading mark and accessory below.
    const auto roster = host_.messagesRoster.constFind(hrefKey);
    facts.conversation = roster != host_.messagesRoster.constEnd();
    // Conversations are counted by href and other rows by title, so two conversations that share a
    // title keep separate counts.
    const QString countKey = facts.conversation ? hrefKey : inputs_.title;
    // The host's stored count replaces the block's, even when it is 0. A stored 0 still sets
    // unread, and the row then shows the dot without a badge, because the badge needs a count of
    // at least 1.
    if (const auto stored = host_.rowUnread.constFind(countKey); stored != host_.rowUnread.constEnd()) {
        facts.count = *stored;
        facts.unread = true;
    } else if (inputs_.unreadCount && *inputs_.unreadCount != 0) {
        facts.count = qint64(*inputs_.unreadCount);
        facts.unread = true;
    }
    // The roster entry may be read only for a conversation; otherwise the iterator is at the end.
    facts.time = macTime(facts.conversation ? std::optional<QString>(roster->time) : std::nullopt, inputs_.rtime);
    const QString initials = avatarInitials(inputs_.avatar).value_or(QString());
    if (facts.conversation) {
        // Any kind other than "dm" is drawn as a group. The loading state has no say here, so a
        // loading conversation keeps its avatar or group mark.
        facts.leading = roster->kind == QStringLiteral("dm") ? RowMacLook::Leading::avatar : RowMacLook::Leading::group;
        // The roster's initials come first, and the block's avatar text fills in when they are
        // empty.
        facts.letters = roster->initials.isEmpty() ? initials : roster->initials;
    } else {
        // Here loading comes first, then group, initials and icon. The last test can pass false
        // for loading, as that case is already taken.
        if (facts.loading) facts.leading = RowMacLook::Leading::tile;
        else if (avatarIsGroup(inputs_.avatar)) facts.leading = RowMacLook::Leading::group;
        else if (!initials.isEmpty()) facts.leading = RowMacLook::Leading::avatar;
        else facts.leading = macListShowsIconTile(inputs_.icon, false) ? RowMacLook::Leading::tile : RowMacLook::Leading::none;
        facts.letters = initials;
    }
    if (const auto pill = host_.rowPills.constFind(inputs_.title); pill != host_.rowPills.constEnd() && !pill->isEmpty())
        facts.pill = *pill;
    // The check replaces the chevron on the active row when the host asks for checks.
    // Conversations carry no chevron, and other rows get one when a tap would do something.
    if (host_.rowSelectionCheck && facts.active) facts.accessory = RowMacLook::Accessory::check;
    else if (facts.conversation) facts.accessory = RowMacLook::Accessory::none;
    else if (isLink() || host_.rowSelect) facts.accessory = RowMacLook::Accessory::chevron;
    return facts;
}

// An href made of blanks is no link.
bool RowBlockView::isLink() const { return inputs_.href && !trimBlanks(*inputs_.href).isEmpty(); }

// A host with a select callback makes the row tappable even when it has no link.
bool RowBlockView::isInteractive() const { return isLink() || bool(host_.rowSelect); }

VornRowLeading RowBlockView::adaptedLeading() const
{
    const QString name = adaptedLeadingName(inputs_.icon, inputs_.avatar, inputs_.state == QStringLiteral("loading"));
    if (name == QStringLiteral("spinner")) return VornRowLeading::spinner();
    if (name == QStringLiteral("group")) return VornRowLeading::group();
    // The initials can be read untested: the name "avatar" is returned only when they exist.
    if (name == QStringLiteral("avatar")) return VornRowLeading::avatar(*avatarInitials(inputs_.avatar));
    if (name == QStringLiteral("glyph")) return VornRowLeading::glyph(canonicalKey(inputs_.icon));
    return VornRowLeading::none();
}

// Props of the universal row. The time, pill and chevron are left out, because showMarks sets them
// once the row exists.
VornRow::Props RowBlockView::rowProps()
{
    VornRow::Props props;
    props.leading = adaptedLeading();
    props.title = inputs_.title;
    if (!inputs_.description.isEmpty()) props.subtitle = inputs_.description;
    props.isOpen = inputs_.state == QStringLiteral("active");
    // Without an action the row has nothing to run on a tap, so it is left unset for rows with
    // neither a link nor a select callback.
    if (isInteractive()) props.action = [this] { tap(); };
    // showMarks casts the trailing content to this type without a check, so both must change
    // together.
    props.trailing = [](QWidget* parent) -> QWidget* { return new RowTrailingMarks(parent); };
    return props;
}

void RowBlockView::tap()
{
    // A host callback takes the tap over completely; the link is then not followed as well.
    if (host_.rowSelect) {
        host_.rowSelect(VornDocRowSelection{inputs_.title, inputs_.icon, inputs_.href});
        return;
    }
    if (inputs_.href) VornDocHrefActivation::activate(*inputs_.href);
}

void RowBlockView::invokeAction(int index)
{
    // A chip's click arrives through the event loop, and the actions may have been replaced by a
    // shorter list meanwhile. An index past the end is dropped.
    if (index < 0 || size_t(index) >= inputs_.actions.size()) return;
    const VorndocRender::NativeRowAction& action = inputs_.actions[size_t(index)];
    // As with taps, a host callback handles every action itself, whatever its verb. Without one,
    // only an "open" action does something.
    if (host_.rowActionInvoke) {
        host_.rowActionInvoke(VornDocRowActionInvocation{action.action.raw, inputs_.title, inputs_.href});
        return;
    }
    const UnboundAction unbound = unboundAction(action.action);
    if (unbound.kind == UnboundAction::Kind::href) VornDocHrefActivation::activate(action.action.target);
}

// Brings the child widgets in line with inputs_ and host_. It may run any number of times: widgets
// that still fit are updated in place, the rest are dropped or created.
void RowBlockView::rebuild()
{
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Bubbles are found by href, the same key that macFacts uses for the roster.
    const QString key = inputs_.href.value_or(QString());
    const auto bubble = host_.threadBubbles.constFind(key);
    // One content view at a time: the bubble, a Mac look or the universal row. The one that leaves is
    // deleted later, as it may be the widget whose tap led here.
    auto drop = [](auto*& view) {
        if (view) {
            // Deletion waits for the event loop, and the layout leaves hidden widgets out, so the
            // old view takes no space beside its successor.
            view->hide();
            view->deleteLater();
            // The pointer was passed by reference, so this clears the member itself and the tests
            // below see the view as gone.
            view = nullptr;
        }
    };
    // A bubble goes before the host's row style, so a row with a thread entry is a bubble in any
    // look.
    if (bubble != host_.threadBubbles.constEnd()) {
        drop(row_);
        drop(mac_);
        if (!bubble_) {
            bubble_ = new ThreadBubbleView(*bubble, this);
            // Index 0 keeps the content above the chip strip, which may already be in the layout.
            layout->insertWidget(0, bubble_);
        } else {
            bubble_->setBubble(*bubble);
        }
    } else if (host_.rowStyle != VornDocRowStyle::standard) {
        drop(row_);
        drop(bubble_);
        if (!mac_) {
            mac_ = new RowMacLook(this);
            mac_->setObjectName(QStringLiteral("row.mac"));
            layout->insertWidget(0, mac_);
        }
        mac_->setFacts(macFacts());
        // An empty function is passed on purpose when the row is not interactive: it takes away a
        // tap set by an earlier rebuild.
        mac_->setTap(isInteractive() ? std::function<void()>([this] { tap(); }) : std::function<void()>());
    } else {
        drop(bubble_);
        drop(mac_);
        // A new title gets a fresh row. The drop clears row_, so the next test creates it.
        if (row_ && row_->title() != inputs_.title) drop(row_);
        if (!row_) {
            row_ = new VornRow(rowProps(), this);
            layout->insertWidget(0, row_);
        } else {
            row_->setProps(rowProps());
        }
        // Comes after the row is made or updated, because the marks live inside it.
        showMarks();
    }

    // Bubbles show no actions, while both the Mac looks and the universal row do.
    const bool wantsStrip = !bubble_ && !inputs_.actions.empty();
    if (wantsStrip && !strip_) {
        strip_ = new QScrollArea(this);
        strip_->setObjectName(QStringLiteral("row.actions"));
        strip_->setFrameShape(QFrame::NoFrame);
        strip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The chips keep their own fixed width, which may exceed the view; a resizable scroll area
        // would manage their size itself.
        strip_->setWidgetResizable(false);
        strip_->viewport()->setAutoFillBackground(false);
        strip_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        // The scroll area owns the chips, so both go together when the strip is deleted.
        strip_->setWidget(new RowActionChips([this](int index) { invokeAction(index); }, strip_));
        strip_->widget()->setAutoFillBackground(false);
        layout->addWidget(strip_);
    } else if (!wantsStrip && strip_) {
        strip_->hide();
        strip_->deleteLater();
        strip_ = nullptr;
    }
    if (strip_) {
        QStringList labels;
        labels.reserve(qsizetype(inputs_.actions.size()));
        // One label per action, in order, which is what makes the chip index valid in
        // invokeAction.
        for (const auto& action : inputs_.actions) labels << action.label;
        auto* chips = static_cast<RowActionChips*>(strip_->widget());
        chips->setLabels(std::move(labels));
        // Read after setLabels, which is where the chips get their height.
        strip_->setFixedHeight(chips->height());
    }

    // The effect sits on the whole block, so the action strip fades with the row.
    if (inputs_.state == QStringLiteral("empty")) {
        // An effect from an earlier rebuild is used again; installing a new one would delete it.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(effect);
        }
        effect->setOpacity(BlockRowM::emptyOpacity);
    } else if (graphicsEffect()) {
        // Passing null removes the effect and deletes it, so the row returns to full opacity.
        setGraphicsEffect(nullptr);
    }
    // No updateGeometry of its own: a part that changed size asks for a new layout itself, and a re-parse
    // that only changes counts of the same width lays nothing out again.
}

void RowBlockView::showMarks()
{
    // The standard look's trailing content is always the marks (rowProps builds them).
    auto* marks = static_cast<RowTrailingMarks*>(row_ ? row_->trailingContent() : nullptr);
    // With a bubble or a Mac look there is no universal row, and so there are no marks to fill.
    if (!marks) return;
    RowTrailingMarks::Marks values;
    if (inputs_.rtime && !inputs_.rtime->isEmpty()) values.time = *inputs_.rtime;
    values.pill = unreadPill(inputs_.unreadCount);
    // The pill takes the chevron's place. A select callback alone brings no chevron here, unlike
    // in the list look, where macFacts counts it.
    values.chevron = !values.pill && isLink();
    marks->setMarks(std::move(values));
}

void RowBlockView::registerIn(BlockRegistry& registry)
{
    // The first function creates the view and the second refreshes it in place. The cast in the
    // second relies on being handed a view that the first one made.
    registry.add(NativeBlock::Case::row,
                 {[](const NativeBlock& parsed, const VornDocEnvironment& environment, QWidget* parent) -> QWidget* {
                      return new RowBlockView(inputsOf(parsed), environment.host, parent);
                  },
                  [](QWidget* view, const NativeBlock& parsed, const VornDocEnvironment& environment) {
                      static_cast<RowBlockView*>(view)->setInputs(inputsOf(parsed), environment.host);
                  }});
}

} // namespace VornDocKit
