/*
 * Draws a command palette as a chip with either a list of commands beneath it or a sheet that the
 * chip opens. The state is the props and the typed text; style() resolves them into what to draw,
 * and redraw() rebuilds the chip and the inline list from the result. The sheet is built when
 * first presented and refreshed in place afterwards, its search field feeding setTyped() and its
 * list feeding choose(). Inline rows end in choose() too, which closes the sheet and then calls
 * the host from the event loop.
 */
#include "VornDocKit/Blocks/CommandPalette/VornCommandPalette.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocLineLimitedText.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/Primitives/VornDocTopColumn.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace VornDocKit {

namespace PaletteM = VornCommandPaletteMetrics;
using PaletteStyle = VornCommandPaletteStyle;
using Platform::ViewKit::Shape;

namespace {

// Layout calls take whole numbers, so a fraction is dropped rather than rounded: 6.5 becomes 6.
int points(double value) { return static_cast<int>(value); }

// A tile or chip on a chrome fill, in a shape of its own; what it reads as is told by its owner.
class PaletteTile final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // The shape is a function of the widget, called at each paint, so a shape that comes from the
    // theme is looked up when drawing instead of being fixed at construction.
    PaletteTile(std::function<Shape(const QWidget*)> shape, VornChromeColorStyle fill, QWidget* parent)
        : QWidget(parent), shape_(std::move(shape)), fill_(fill)
    {
        install();
    }
    void readAs(QAccessible::Role role, QString label, QString hint)
    {
        role_ = role;
        label_ = std::move(label);
        setAccessibleDescription(hint);
    }
    QAccessible::Role accessibleRole() const override { return role_; }
    QString accessibleLabel() const override { return label_; }
    // The labels inside are hidden from a screen reader, so the tile is read as one element
    // through the label and hint given to readAs().
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        shape_(this).fill(painter, QRectF(rect()), fill_.resolve(this));
    }

private:
    std::function<Shape(const QWidget*)> shape_;
    VornChromeColorStyle fill_;
    QAccessible::Role role_ = QAccessible::StaticText;
    QString label_;
};

// The shortcut tag: the trigger in the monospaced caption face on the inset fill.
QWidget* shortcutTag(const QString& trigger, QWidget* parent)
{
    auto* tag = new PaletteTile([](const QWidget*) { return Shape::rounded(PaletteM::tagCornerRadius); }, vornTertiaryBackground, parent);
    tag->setObjectName(QStringLiteral("palette.tag"));
    auto* row = new QHBoxLayout(tag);
    row->setContentsMargins(points(PaletteM::tagPaddingHorizontal), points(PaletteM::tagPaddingVertical),
                            points(PaletteM::tagPaddingHorizontal), points(PaletteM::tagPaddingVertical));
    auto* text = new QLabel(trigger, tag);
    text->setFont(VornDocTypography::monospaced(textStyleFont(TextStyle::caption2)));
    setInk(text, Ink::secondary);
    row->addWidget(text);
    tag->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return tag;
}

// One command: its icon in the accent colour, title and description, and the action it would run.
PaletteTile* commandRow(const VornCommandItem& item, QWidget* parent)
{
    auto* tile = new PaletteTile([](const QWidget*) { return Shape::rounded(PaletteM::rowCornerRadius); }, vornSecondaryBackground, parent);
    auto* row = new QHBoxLayout(tile);
    row->setContentsMargins(points(PaletteM::rowPaddingHorizontal), points(PaletteM::rowPaddingVertical),
                            points(PaletteM::rowPaddingHorizontal), points(PaletteM::rowPaddingVertical));
    row->setSpacing(points(PaletteM::rowSpacing));
    // The icon centred in a cell of its own width, so titles line up whatever the icon's shape.
    auto* cell = new QWidget(tile);
    cell->setFixedWidth(points(PaletteM::iconWidth));
    auto* centred = new QHBoxLayout(cell);
    centred->setContentsMargins(0, 0, 0, 0);
    auto* icon = new VornDocGlyphView(item.icon ? item.icon : std::optional(PaletteStyle::fallbackItemGlyph), PaletteM::iconSize,
                                      QFont::Medium, cell);
    icon->setObjectName(QStringLiteral("palette.row.icon"));
    setInk(icon, Ink::accent);
    centred->addWidget(icon, 0, Qt::AlignCenter);
    row->addWidget(cell, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(points(PaletteM::textSpacing));
    auto* title = new QLabel(item.label, tile);
    title->setObjectName(QStringLiteral("palette.row.title"));
    title->setWordWrap(true);
    setInk(title, Ink::primary);
    texts->addWidget(title);
    // A missing description and an empty one are treated alike, so neither leaves a blank line
    // under the title.
    if (item.description && !item.description->isEmpty()) {
        auto* description = new VornDocProseText(VornDocProseText::reflowedInline(*item.description),
                                                 {VornDocTypography::meta(), VornDocProseText::Ink::secondary}, tile);
        description->setObjectName(QStringLiteral("palette.row.description"));
        texts->addWidget(description);
    }
    // The stretch gives the spare width to the texts, which pushes the action to the trailing
    // edge.
    row->addLayout(texts, 1);
    if (item.actionDescriptor && !item.actionDescriptor->isEmpty()) {
        // The action is held to one line and elided in the middle, so both its beginning and the
        // end of its target stay readable.
        auto* action = new VornDocLineLimitedText(*item.actionDescriptor, VornDocTypography::monospaced(VornDocTypography::meta()), 1,
                                                  Ink::tertiary, Qt::ElideMiddle, tile);
        action->setObjectName(QStringLiteral("palette.row.action"));
        action->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    // This is the reading for an inert row; fillList() replaces the role with a button when the
    // row can be chosen.
    tile->readAs(QAccessible::StaticText, item.label, PaletteStyle::hint(item));
    return tile;
}

QLabel* groupHead(const QString& name, QWidget* parent)
{
    auto* head = new QLabel(name.toUpper(), parent);
    head->setObjectName(QStringLiteral("palette.group.head"));
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    head->setFont(font);
    setInk(head, Ink::secondary);
    return head;
}

} // namespace

// typed_ is read from the stored props because the parameter has already been moved from, so
// props_ has to be declared before typed_. The column layout must exist before redraw(), which
// casts layout() and inserts into it.
VornCommandPalette::VornCommandPalette(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props)), typed_(props_.query)
{
    setObjectName(QStringLiteral("palette"));
    auto* column = new VornDocTopColumn(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(points(PaletteM::listSpacing));
    followScheme(this);
    redraw();
}

// The sheet is built on the window and not on this widget, so destroying the palette's children
// does not reach it. Deleting a null pointer is harmless when no sheet was ever built.
VornCommandPalette::~VornCommandPalette() { delete sheet_.data(); }

void VornCommandPalette::setProps(Props props)
{
    // The comparison has to come before props_ is overwritten. New items or a new query restart
    // the search from the query, while a change of trigger, presentation or handler alone keeps
    // what the reader has typed.
    const bool restart = props.query != props_.query || props.items != props_.items;
    props_ = std::move(props);
    if (restart) typed_ = props_.query;
    redraw();
}

VornCommandPaletteStyle VornCommandPalette::style() const
{
    // The filter text is typed_, not the query in the props, which is just its starting value.
    // Whether a handler is set is passed along as well, so the style can decide if rows are
    // interactive.
    return PaletteStyle::resolve(props_.items, props_.trigger, typed_, props_.presentation, bool(props_.onSelect));
}

void VornCommandPalette::setTyped(const QString& text)
{
    if (text == typed_) return;
    typed_ = text;
    const VornCommandPaletteStyle resolved = style();
    // An inline list depends on the typed text, so it is rebuilt as a whole.
    if (resolved.drawsList) {
        redraw();
        return;
    }
    // A keystroke changes only what the chip says to a screen reader and the rows of the open sheet.
    static_cast<PaletteTile*>(chip_)->readAs(QAccessible::Button, PaletteStyle::openLabel, resolved.accessibilityLabel);
    if (sheet_) buildSheet(resolved);
}

QList<QWidget*> VornCommandPalette::rows() const
{
    // Rows of the open sheet are not included: with no inline list the result is empty.
    return list_ ? list_->findChildren<QWidget*>(QStringLiteral("palette.row")) : QList<QWidget*>();
}

void VornCommandPalette::redraw()
{
    const VornCommandPaletteStyle resolved = style();
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Both widgets are deleted at once, which also takes them out of the layout. list_ is cleared
    // because it is made again only when the style draws a list, whereas chip_ is reassigned on
    // every pass. Immediate deletion is also why choose() defers the host's callback.
    delete chip_;
    delete list_;
    list_ = nullptr;

    auto* chip = new PaletteTile([](const QWidget* w) { return VornDocEnvironment::of(w).vornTheme.buttonShape(); }, vornSecondaryBackground,
                                 this);
    chip->setObjectName(QStringLiteral("palette.chip"));
    auto* content = new QHBoxLayout(chip);
    content->setContentsMargins(points(PaletteM::chipPaddingHorizontal), points(PaletteM::chipPaddingVertical),
                                points(PaletteM::chipPaddingHorizontal), points(PaletteM::chipPaddingVertical));
    content->setSpacing(points(PaletteM::chipSpacing));
    const QFont chipFont = textStyleFont(TextStyle::subheadline, QFont::Medium);
    // The symbol is sized from the height of the caption's font, so the two match when the text
    // style changes size.
    auto* symbol = new VornDocSymbolMark(PaletteStyle::glyph, QFontMetricsF(chipFont).height(),
                                         [](const QWidget* mark) { return inkColor(Ink::primary, VornDocEnvironment::of(mark)); }, chip);
    content->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* caption = new QLabel(resolved.chipLabel, chip);
    caption->setObjectName(QStringLiteral("palette.chip.caption"));
    caption->setFont(chipFont);
    setInk(caption, Ink::primary);
    content->addWidget(caption, 0, Qt::AlignVCenter);
    if (resolved.trigger) content->addWidget(shortcutTag(*resolved.trigger, chip), 0, Qt::AlignVCenter);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // With the list already in view the chip has nothing to open, so it is read as plain text and
    // gets no press handling. Otherwise it is a button whose label names the action and whose hint
    // carries the summary.
    if (resolved.drawsList) {
        chip->readAs(QAccessible::StaticText, resolved.accessibilityLabel, QString());
    } else {
        chip->readAs(QAccessible::Button, PaletteStyle::openLabel, resolved.accessibilityLabel);
        new VornDocPressable(chip, [this] { present(); });
    }
    chip_ = chip;
    column->insertWidget(0, chip_, 0, Qt::AlignLeft);

    if (resolved.drawsList) {
        list_ = new QWidget(this);
        list_->setObjectName(QStringLiteral("palette.list"));
        auto* groups = new QVBoxLayout(list_);
        groups->setContentsMargins(0, 0, 0, 0);
        groups->setSpacing(points(PaletteM::groupSpacing));
        fillList(list_, groups, resolved);
        column->addWidget(list_);
    }
    // A sheet that has been built is refreshed even if it is closed, but a redraw does not create
    // one.
    if (sheet_) buildSheet(resolved);
    applyScheme(this);
    updateGeometry();
}

void VornCommandPalette::fillList(QWidget* holder, QVBoxLayout* column, const VornCommandPaletteStyle& resolved)
{
    // No groups means there is nothing to list, so the empty state takes the place of the rows.
    if (resolved.groups.isEmpty()) {
        column->addWidget(new VornDocChromeEmptyState(PaletteStyle::glyph, PaletteStyle::chipTitle, resolved.emptyDetail, holder));
        return;
    }
    for (const VornCommandGroup& group : resolved.groups) {
        auto* block = new QVBoxLayout;
        block->setSpacing(points(PaletteM::groupHeadSpacing));
        // A group without a name gets its rows but no heading.
        if (group.name) block->addWidget(groupHead(*group.name, holder));
        auto* rows = new QVBoxLayout;
        rows->setSpacing(points(PaletteM::rowGap));
        for (const VornCommandItem& item : group.items) {
            PaletteTile* row = commandRow(item, holder);
            // rows() finds the inline rows by this name, so the two strings must stay the same.
            row->setObjectName(QStringLiteral("palette.row"));
            if (resolved.rowsAreInteractive) {
                row->readAs(QAccessible::Button, item.label, PaletteStyle::hint(item));
                // The item is captured by copy because the resolved style is a local of the caller
                // and is gone by the time the row is pressed.
                new VornDocPressable(row, [this, item] { choose(item); });
            }
            rows->addWidget(row);
        }
        block->addLayout(rows);
        column->addLayout(block);
    }
}

void VornCommandPalette::buildSheet(const VornCommandPaletteStyle& resolved)
{
    // The widgets and connections are made once; later calls skip to the end and update just the
    // search text and the groups. Connecting again on each refresh would make one click count
    // several times.
    if (!sheet_) {
        sheet_ = new Platform::ViewKit::Sheet(window());
        sheet_->setObjectName(QStringLiteral("palette.sheet"));
        sheet_->setWindowTitle(PaletteStyle::chipTitle);
        sheet_->setMinimumSize(points(PaletteM::sheetMinWidth), points(PaletteM::sheetMinHeight));
        // The sheet hangs from the window, so the palette's own environment is handed to it
        // explicitly.
        VornDocEnvironment::set(sheet_, VornDocEnvironment::of(this));
        auto* column = new QVBoxLayout(sheet_);
        auto* bar = new QHBoxLayout;
        auto* title = new QLabel(PaletteStyle::chipTitle, sheet_);
        title->setObjectName(QStringLiteral("palette.sheet.title"));
        title->setFont(textStyleFont(TextStyle::headline));
        auto* close = new QPushButton(PaletteStyle::closeLabel, sheet_);
        close->setObjectName(QStringLiteral("palette.sheet.close"));
        connect(close, &QPushButton::clicked, this, &VornCommandPalette::dismiss);
        bar->addWidget(close);
        bar->addStretch(1);
        bar->addWidget(title);
        bar->addStretch(1);
        column->addLayout(bar);
        search_ = new QLineEdit(sheet_);
        search_->setObjectName(QStringLiteral("palette.sheet.search"));
        search_->setPlaceholderText(PaletteStyle::searchPrompt);
        search_->setClearButtonEnabled(true);
        // textEdited is emitted for the user's edits and not for setText(), so the refresh below
        // does not call back into setTyped().
        connect(search_, &QLineEdit::textEdited, this, &VornCommandPalette::setTyped);
        column->addWidget(search_);
        sheetList_ = new VornCommandPaletteSheetList(sheet_);
        // Chosen from the event loop's click handling; the sheet closes before the host hears of it.
        connect(sheetList_, &VornCommandPaletteSheetList::chosen, this, &VornCommandPalette::choose);
        column->addWidget(sheetList_, 1);
        followScheme(sheet_);
    }
    // While the user types, the field already equals typed_ and is left alone. Setting it again
    // would move the cursor to the end, so inserting a letter in the middle of a word would throw
    // the cursor out of place.
    if (search_->text() != typed_) search_->setText(typed_);
    sheetList_->setGroups(resolved.groups);
}

void VornCommandPalette::present()
{
    presented_ = true;
    // This comes first because it creates sheet_ and search_ on the first opening. The style is
    // resolved from typed_, which dismiss() does not clear, so a reopened sheet shows the earlier
    // search.
    buildSheet(style());
    sheet_->present();
    search_->setFocus();
}

void VornCommandPalette::dismiss()
{
    presented_ = false;
    // An inline row reaches this through choose() without a sheet ever having been built, hence
    // the test.
    if (sheet_) sheet_->dismiss();
}

void VornCommandPalette::choose(const VornCommandItem& item)
{
    // The sheet closes first; the host hears of the choice from the event loop, so a host that draws the
    // document again inside its callback never deletes the row that is still handling the click.
    dismiss();
    if (!props_.onSelect) return;
    QPointer<VornCommandPalette> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, item] {
            // The handler is looked up again when the queued call runs, so a choice goes to the
            // handler set at that moment, or nowhere if it has been removed. The item is a copy
            // and outlives the row it came from.
            if (self && self->props_.onSelect) self->props_.onSelect(item);
        },
        Qt::QueuedConnection);
}

} // namespace VornDocKit
