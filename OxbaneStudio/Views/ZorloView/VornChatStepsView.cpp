/*
 * Draws a run of tool steps as rows that can open their detail, beneath a summary line that can
 * hide them. New entries arrive through set(), which replaces the stored copy and calls refresh();
 * clicks reach the event filters, which flip one flag and call refresh() too. Both refresh()
 * methods derive the whole look from the stored entries and flags, so neither class keeps a second
 * record of what is drawn. What the user opened lives in disclosed_ and unfolded_, which set()
 * leaves alone. Both classes hold the store by reference, so it has to outlive them.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatStepsView.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/LinkService.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

namespace {

const QColor red(0xFF, 0x3B, 0x30);

// The type is tested before the cast, since only a mouse event may be read as QMouseEvent. The
// release counts as the click, not the press.
bool isClick(QEvent* event)
{
    return event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
}

} // namespace

void openReference(const QString& text, const VornChatStore& store)
{
    // Any scheme but the web's and mail's (file:, smb:, javascript:) stays inert.
    if (const auto url = store.linkURL(text))
        Platform::ViewKit::LinkService::openIfAllowed(url->toString());
}

// ----- step row

VornChatStepRow::VornChatStepRow(VornChatEntry entry, const VornChatStore& store, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), store_(store)
{
    identify(this, QStringLiteral("panel.vorny.step"), QStringLiteral("Step"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The row watches its header through an event filter, so a click on the detail below, whose
    // text can be selected, does not fold it away.
    header_ = new QWidget(this);
    header_->installEventFilter(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto* markFrame = new QWidget(header_);
    // Spinner and mark share one frame of fixed size, so the title does not shift when a running
    // step ends and one replaces the other.
    markFrame->setFixedSize(14, 14);
    spinner_ = new Platform::ViewKit::Spinner(11, markFrame);
    spinner_->move(1, 1);
    mark_ = new MarkSymbol(QStringLiteral("circle"), 11, QFont::DemiBold, Chrome::faint, markFrame);
    mark_->setGeometry(1, 1, 12, 12);
    title_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, header_);
    title_->setElided(Qt::ElideMiddle);
    ChipButton::Look look;
    QFont font = Typo::meta();
    font.setWeight(QFont::DemiBold);
    look.font = font;
    look.foreground = Chrome::accent;
    open_ = new ChipButton(QStringLiteral("Open"), look, header_);
    identify(open_, QStringLiteral("panel.vorny.step.open"));
    // The text is read from entry_ at the moment of the click, so the button follows later calls
    // of set() without being connected again.
    connect(open_, &QAbstractButton::clicked, this, [this] { openReference(entry_.text, store_); });
    row->addWidget(markFrame);
    row->addWidget(title_);
    row->addWidget(open_);
    row->addStretch(1);
    detail_ = new ChromeLabel(QString(), Typo::bodyCode(), Chrome::muted, this);
    detail_->setWordWrap(true);
    detail_->setSelectable(true);
    // 20 is the 14 of the mark's frame plus the row's spacing of 6, which lines the detail up with
    // the title.
    detail_->setContentsMargins(20, 0, 0, 0);
    identify(detail_, QStringLiteral("panel.vorny.step.detail"));
    column->addWidget(header_);
    column->addWidget(detail_);
    // Comes last because refresh() touches all the widgets made above.
    refresh();
}

void VornChatStepRow::set(VornChatEntry entry)
{
    entry_ = std::move(entry);
    refresh();
}

// Decides whether a click opens anything and whether the pointing hand shows. The three cases
// match the three sources detail() draws on.
bool VornChatStepRow::hasDetail() const
{
    using Failed = VornChatEntry::Failed;
    return (entry_.outcome && std::holds_alternative<Failed>(*entry_.outcome)) || (entry_.call && !entry_.call->output.isEmpty())
        || (entry_.role == VornChatEntry::Role::reference && !entry_.text.isEmpty());
}

// Output wins over the failure message: a failed call that printed something shows what it
// printed, in red. The entry's text comes last and also serves steps without any detail, whose
// label refresh() keeps hidden.
QString VornChatStepRow::detail() const
{
    if (entry_.call && !entry_.call->output.isEmpty())
        return entry_.call->output;
    if (entry_.outcome)
        if (const auto* failed = std::get_if<VornChatEntry::Failed>(&*entry_.outcome))
            return failed->message;
    return entry_.text;
}

// refresh() compares these words to pick the symbol and colour, so changing one here means
// changing it there as well.
QString VornChatStepRow::markLabel() const
{
    if (!entry_.outcome)
        return {};
    if (std::holds_alternative<VornChatEntry::Running>(*entry_.outcome))
        return QStringLiteral("Running");
    if (std::holds_alternative<VornChatEntry::Done>(*entry_.outcome))
        return QStringLiteral("Done");
    return QStringLiteral("Failed");
}

bool VornChatStepRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == header_ && isClick(event)) {
        if (hasDetail()) {
            disclosed_ = !disclosed_;
            refresh();
        }
        // The click is consumed even when there is no detail to open.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VornChatStepRow::refresh()
{
    const QString label = markLabel();
    const bool running = label == QLatin1String("Running");
    const bool failed = label == QLatin1String("Failed");
    spinner_->setVisible(running);
    mark_->setVisible(!running);
    if (failed) {
        mark_->setName(QStringLiteral("xmark.circle"));
        mark_->setColor(red);
    } else {
        // A finished outcome goes before the role: a reference that is done gets the check mark,
        // and its arrow shows only while it has no outcome.
        mark_->setName(label == QLatin1String("Done") ? QStringLiteral("checkmark.circle")
                       : entry_.role == VornChatEntry::Role::reference ? QStringLiteral("arrow.up.right.square")
                                                                         : QStringLiteral("circle"));
        // The row is reused for later entries, so the colour is set on this path too; otherwise
        // red would stay after a failure.
        mark_->setColor(Chrome::faint);
    }
    mark_->setAccessibleName(label);
    header_->setCursor(hasDetail() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    title_->setFullText(entry_.title.value_or(QStringLiteral("Tool")));
    open_->setVisible(entry_.role == VornChatEntry::Role::reference && !entry_.text.isEmpty());
    detail_->setVisible(hasDetail() && disclosed_);
    detail_->setFullText(detail());
    detail_->setColor(failed ? ChromeColor(red) : ChromeColor(Chrome::muted));
}

// ----- steps view

VornChatStepsView::VornChatStepsView(std::vector<VornChatEntry> entries, bool foldedByDefault, const VornChatStore& store, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), store_(store), folded_(foldedByDefault)
{
    identify(this, QStringLiteral("panel.vorny.row.tool"), QStringLiteral("Steps"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 2, 8, 2);
    column->setSpacing(2);
    summary_ = new QWidget(this);
    identify(summary_, QStringLiteral("panel.vorny.steps"), QStringLiteral("Show or hide the steps"));
    summary_->setCursor(Qt::PointingHandCursor);
    summary_->installEventFilter(this);
    auto* row = new QHBoxLayout(summary_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    chevron_ = new MarkSymbol(QStringLiteral("chevron.right"), 9, QFont::Bold, Chrome::faint, summary_);
    chevron_->setFixedSize(12, 12);
    summarySpinner_ = new Platform::ViewKit::Spinner(11, summary_);
    summaryMark_ = new MarkSymbol(QStringLiteral("checkmark.circle"), 11, QFont::DemiBold, Chrome::faint, summary_);
    count_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, summary_);
    row->addWidget(chevron_);
    row->addWidget(summarySpinner_);
    row->addWidget(summaryMark_);
    row->addWidget(count_);
    row->addStretch(1);
    column->addWidget(summary_);
    list_ = new QVBoxLayout;
    list_->setSpacing(2);
    column->addLayout(list_);
    refresh();
}

void VornChatStepsView::set(std::vector<VornChatEntry> entries, bool foldedByDefault)
{
    entries_ = std::move(entries);
    folded_ = foldedByDefault;
    refresh();
}

// Only unfolded_ changes here. While folded_ is false the list shows anyway, and the flipped value
// counts once set() folds the run.
void VornChatStepsView::toggle()
{
    unfolded_ = !unfolded_;
    refresh();
}

// A running step decides at once, even after a failed one: failed, running, done gives "running",
// and "failed" once the second step ends well. Entries without an outcome count as done, and so
// does an empty run.
QString VornChatStepsView::summaryMark() const
{
    bool failed = false;
    for (const VornChatEntry& entry : entries_) {
        if (entry.outcome && std::holds_alternative<VornChatEntry::Running>(*entry.outcome))
            return QStringLiteral("running");
        if (entry.outcome && std::holds_alternative<VornChatEntry::Failed>(*entry.outcome))
            failed = true;
    }
    return failed ? QStringLiteral("failed") : QStringLiteral("done");
}

bool VornChatStepsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == summary_ && isClick(event)) {
        toggle();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VornChatStepsView::refresh()
{
    summary_->setVisible(folded_);
    chevron_->setName(unfolded_ ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    const QString mark = summaryMark();
    summarySpinner_->setVisible(mark == QLatin1String("running"));
    summaryMark_->setVisible(mark != QLatin1String("running"));
    summaryMark_->setName(mark == QLatin1String("failed") ? QStringLiteral("xmark.circle") : QStringLiteral("checkmark.circle"));
    summaryMark_->setColor(mark == QLatin1String("failed") ? ChromeColor(red) : ChromeColor(Chrome::faint));
    count_->setFullText(QStringLiteral("%1 %2").arg(entries_.size()).arg(entries_.size() == 1 ? QStringLiteral("step") : QStringLiteral("steps")));

    // Rows follow the entries by id: a step that finishes keeps its row and its disclosure.
    QList<VornChatStepRow*> kept;
    for (const VornChatEntry& entry : entries_) {
        VornChatStepRow* row = nullptr;
        for (VornChatStepRow* existing : rows_)
            if (existing->entry().id == entry.id)
                row = existing;
        if (row)
            row->set(entry);
        else
            row = new VornChatStepRow(entry, store_, this);
        // Kept in the order of the entries, which the layout loop below relies on.
        kept.append(row);
    }
    for (VornChatStepRow* row : rows_)
        if (!kept.contains(row))
            row->deleteLater();
    rows_ = kept;
    for (int i = 0; i < rows_.size(); ++i) {
        // Taking a row out and putting it back at its index sorts the layout and pushes dropped
        // rows to the end. With A, B, C laid out and entries C, A: C moves to 0, A to 1, and B is
        // left last until it is deleted.
        list_->removeWidget(rows_[i]);
        list_->insertWidget(i, rows_[i]);
        // 18 is the chevron's 12 plus the spacing of 6, so folded rows start under the summary's
        // mark. Without a summary they need no indent.
        rows_[i]->setContentsMargins(folded_ ? 18 : 0, 0, 0, 0);
        rows_[i]->setVisible(listShown());
    }
}

} // namespace OxbaneStudio
