/*
 * Shows one transcript block and keeps its widgets in step with the entries handed to it. Both
 * classes take new data through set(), which stores it and calls refresh(); changes in the chat
 * lead to the same refresh(), so the display is always rebuilt from stored state. A block of steps
 * is handled by a single steps view, while other kinds get a row per entry, held in a map by entry
 * id.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatGroupView.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornChatActionStrip.h"
#include "OxbaneStudio/Views/ZorloView/VornChatAnswerRow.h"
#include "OxbaneStudio/Views/ZorloView/VornChatReadyCard.h"
#include "OxbaneStudio/Views/ZorloView/VornChatStepsView.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "VornDocKit/VornDocTypography.h"

#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

// ----- user row

VornChatUserRow::VornChatUserRow(VornChatEntry entry, std::shared_ptr<VornChat> chat, VornChatStore& store, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)), chat_(std::move(chat)), store_(store)
{
    identify(this, QStringLiteral("panel.vorny.row.user"), QStringLiteral("Your message"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    text_ = new ChromeLabel(QString(), Typo::body(), Chrome::text, this);
    text_->setWordWrap(true);
    text_->setSelectable(true);
    files_ = new ChromeLabel(QString(), Typo::meta(), Chrome::muted, this);
    files_->setMaximumLines(2);
    column->addWidget(text_);
    column->addWidget(files_);

    strip_ = new VornChatActionStrip(this);
    copy_ = new VornChatActionButton(QStringLiteral("doc.on.doc"), QStringLiteral("Copy"), [this] { copyAsk(); });
    // Entry and chat are read at the click and not captured, so the button acts on the entry last
    // given to set().
    edit_ = new VornChatActionButton(QStringLiteral("pencil"), QStringLiteral("Edit & resend"), [this] { store_.edit(entry_.id, chat_); });
    strip_->add(copy_);
    strip_->add(edit_);
    strip_->add(new VornChatActionButton(QStringLiteral("arrow.triangle.branch"), QStringLiteral("Branch"),
                                         [this] { branchFrom(store_, entry_.id, chat_); }));
    pinTopTrailing(this, strip_);
    connect(chat_.get(), &VornChat::changed, this, [this](VornChat::Field field) {
        // Of the chat's fields only isTurning matters here, as it decides whether Edit & resend is
        // enabled.
        if (field == VornChat::Field::isTurning)
            refresh();
    });
    refresh();
}

void VornChatUserRow::set(VornChatEntry entry)
{
    entry_ = std::move(entry);
    refresh();
}

void VornChatUserRow::refresh()
{
    text_->setFullText(entry_.text);
    // Without attachments the line is hidden and takes no room in the column. Two names read as
    // "a.pdf · b.png".
    files_->setVisible(!entry_.attachmentNames.isEmpty());
    files_->setFullText(entry_.attachmentNames.join(QStringLiteral(" \u00B7 ")));
    edit_->setEnabled(!chat_->isTurning());
}

// Copies the ask's text without its file names, then shows the button as confirmed until the
// delayed call clears it.
void VornChatUserRow::copyAsk()
{
    copyPlainText(entry_.text);
    copy_->setConfirmed(true);
    after(this, 1.2, [this] { copy_->setConfirmed(false); });
}

void VornChatUserRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chrome::surfaceAlt.resolve(this));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

void VornChatUserRow::enterEvent(QEnterEvent*) { strip_->setShown(true); }
void VornChatUserRow::leaveEvent(QEvent*) { strip_->setShown(false); }

// ----- group

VornChatGroupView::VornChatGroupView(VornChatGroup group, std::shared_ptr<VornChat> chat, VornChatStore& store, QWidget* parent)
    : QWidget(parent), group_(std::move(group)), chat_(std::move(chat)), store_(store)
{
    setObjectName(QStringLiteral("panel.vorny.group"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    QFont headingFont = Typo::meta();
    headingFont.setWeight(QFont::DemiBold);
    heading_ = new ChromeLabel(QString(), headingFont, Chrome::faint, this);
    heading_->setContentsMargins(8, 0, 8, 0);
    heading_->setObjectName(QStringLiteral("panel.vorny.heading"));
    column->addWidget(heading_);
    rows_ = new QVBoxLayout;
    rows_->setSpacing(4);
    column->addLayout(rows_);
    connect(chat_.get(), &VornChat::changed, this, [this](VornChat::Field field) {
        // The streaming entry only affects how answer rows are drawn, so blocks of other kinds
        // skip the refresh.
        if (field == VornChat::Field::streamingEntryID && group_.kind == VornChatGroup::Kind::assistant)
            refresh();
    });
    refresh();
}

void VornChatGroupView::set(VornChatGroup group)
{
    group_ = std::move(group);
    refresh();
}

// In a block of steps the map stays empty, so the entries are searched and any match gives the
// shared steps view. An id from another block gives null in both cases.
QWidget* VornChatGroupView::rowOf(const QUuid& entryID) const
{
    if (steps_) {
        for (const VornChatEntry& entry : group_.entries)
            if (entry.id == entryID)
                return steps_;
        return nullptr;
    }
    return byEntry_.value(entryID);
}

// Returns null for an app or doc entry that carries no reference, and refresh() then leaves the
// entry without a row. Steps don't come through here, because refresh() returns before it reaches
// the rows.
QWidget* VornChatGroupView::makeRow(const VornChatEntry& entry)
{
    using K = VornChatGroup::Kind;
    switch (group_.kind) {
    case K::user: return new VornChatUserRow(entry, chat_, store_, this);
    case K::assistant: return new VornChatAnswerRow(entry, chat_, store_, chat_->streamingEntryID() == entry.id, this);
    case K::receipt: {
        auto* line = new ChromeLabel(entry.title.value_or(QString()), Typo::meta(), Chrome::faint, this);
        line->setContentsMargins(8, 0, 8, 0);
        line->setWordWrap(true);
        identify(line, QStringLiteral("panel.vorny.row.tool"));
        // Keeps one line of height even when the receipt has no title.
        line->setMinimumHeight(QFontMetrics(Typo::meta()).height());
        return line;
    }
    case K::app:
        if (entry.app)
            return appReadyCard(*entry.app, this);
        return nullptr;
    case K::doc:
        if (entry.doc)
            return docReadyCard(*entry.doc, this);
        return nullptr;
    case K::steps: break;
    }
    return nullptr;
}

// The casts trust that the row was made under the present group_.kind, so set() must not turn a
// block into another kind. App and doc cards are not touched here and stay as they were built.
void VornChatGroupView::updateRow(QWidget* row, const VornChatEntry& entry)
{
    using K = VornChatGroup::Kind;
    if (group_.kind == K::user)
        static_cast<VornChatUserRow*>(row)->set(entry);
    else if (group_.kind == K::assistant)
        static_cast<VornChatAnswerRow*>(row)->set(entry, chat_->streamingEntryID() == entry.id);
    else if (group_.kind == K::receipt)
        static_cast<ChromeLabel*>(row)->setFullText(entry.title.value_or(QString()));
}

void VornChatGroupView::refresh()
{
    heading_->setVisible(group_.heading.has_value());
    heading_->setFullText(group_.heading.value_or(QString()));
    if (group_.kind == VornChatGroup::Kind::steps) {
        if (steps_)
            steps_->set(group_.entries, group_.collapsed);
        else
            rows_->addWidget(steps_ = new VornChatStepsView(group_.entries, group_.collapsed, store_, this));
        return;
    }
    // Rows are taken out of the old map as their entries turn up, so what remains there has no
    // entry any more. Going from A, B, C to B, C, D: B moves to place 0, C to 1, D is made and
    // inserted at 2, and A is left over and deleted. Reusing rows this way keeps their hover and
    // selection state.
    QHash<QUuid, QWidget*> kept;
    int index = 0;
    for (const VornChatEntry& entry : group_.entries) {
        QWidget* row = byEntry_.take(entry.id);
        if (row)
            updateRow(row, entry);
        else
            row = makeRow(entry);
        if (!row)
            continue;
        kept.insert(entry.id, row);
        // A new row has index -1 and so is always inserted; a kept row already in its place is not
        // moved.
        if (rows_->indexOf(row) != index) {
            rows_->removeWidget(row);
            rows_->insertWidget(index, row);
        }
        ++index;
    }
    // Deleting a widget also takes it out of its layout. The map is replaced right after, so no
    // deleted row stays reachable through rowOf().
    for (QWidget* gone : std::as_const(byEntry_))
        delete gone;
    byEntry_ = kept;
}

} // namespace OxbaneStudio
