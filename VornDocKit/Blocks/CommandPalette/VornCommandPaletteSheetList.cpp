/*
 * Shows the palette sheet's groups as one flat list in which group heads and commands are both
 * rows. setGroups replaces the model's entries, the delegate measures and paints them, and text
 * measures are cached by content so that a narrowed list can reuse them. Clicks, the confirming
 * keys and a screen reader's press all end in choose, which emits chosen for commands and ignores
 * heads. Accessible rows are known by row number, so they are dropped before each model reset; the
 * cached measures depend on the list's font and are dropped when it changes.
 */
#include "VornDocKit/Blocks/CommandPalette/VornCommandPaletteSheetList.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocWrappedLayout.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWindow>

#include <cmath>
#include <memory>
#include <variant>
#include <vector>

namespace VornDocKit {

namespace SheetM = VornCommandPaletteMetrics;

namespace {

// One row of the list: a group's head or one of its commands, with the space kept above it (the gaps
// between rows, under a head and between groups belong to the row below them).
struct PaletteSheetEntry {
    // A string is a group's head and an item is a command. std::get throws when asked for the
    // wrong one, so code that reads this tests isHead() first.
    std::variant<QString, VornCommandItem> shows;
    // Counted into the row's height by sizeHint and left unpainted at its top by paint.
    int gapAbove = 0;
    bool isHead() const { return std::holds_alternative<QString>(shows); }
};

// Used for both measuring and painting heads; with two different fonts the text could outgrow the
// height reserved for it.
QFont paletteSheetHeadFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

QFont paletteSheetActionFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// Drops the fraction, so 7.9 gives 7; row gaps and heights are whole pixels.
int paletteSheetLength(double points) { return static_cast<int>(points); }

// What of a command row does not depend on the width: its texts as laid out, how wide each is on one
// line and how tall one line is. Measured once per command; a new width then costs arithmetic for the
// rows whose texts fit on one line, and a line break only for those that do not.
struct PaletteSheetRowText {
    QString title;
    std::optional<VornDocAttributedText> description;
    QString action;
    qreal titleNatural = 0, titleLine = 0, descriptionNatural = 0, descriptionLine = 0, actionNatural = 0, actionLine = 0;
    // Set when a text holds a forced line break. Such a text takes several lines however wide the
    // row is, so its one-line measure cannot be used for the height.
    bool titleBreaks = false, descriptionBreaks = false;
    // The row's height at the last two widths asked for (with and without the scroll bar).
    mutable std::pair<int, int> heights[2] = {{-1, 0}, {-1, 0}};

    PaletteSheetRowText(const VornCommandItem& item, const QFont& titleFont) : title(withLineSeparators(item.label))
    {
        // The title is measured in the list's own font, handed in by the caller, which is why a
        // font change has to discard these objects.
        std::tie(titleNatural, titleLine) = natural(title, {}, titleFont);
        titleBreaks = title.contains(QChar::LineSeparator);
        // An empty description is treated like a missing one, so the row reserves neither a line
        // nor the spacing above it.
        if (item.description && !item.description->isEmpty()) {
            VornDocAttributedText text = VornDocProseText::reflowedInline(*item.description);
            // The format ranges count characters in this text, so whatever replaces it must keep
            // its length or the styling would shift.
            text.text = withLineSeparators(text.text);
            std::tie(descriptionNatural, descriptionLine) = natural(text.text, text.formats, VornDocTypography::meta());
            descriptionBreaks = text.text.contains(QChar::LineSeparator);
            description = std::move(text);
        }
        if (item.actionDescriptor && !item.actionDescriptor->isEmpty()) {
            const QFontMetricsF metrics(paletteSheetActionFont());
            action = *item.actionDescriptor;
            // Rounded up so that an action that fits is later given at least its full width; a
            // width a fraction too small would make elidedText cut it.
            actionNatural = std::ceil(metrics.horizontalAdvance(action));
            actionLine = metrics.lineSpacing();
        }
    }

    // The action keeps its own width up to two fifths of the row, on one line and cut in the middle;
    // the title and description wrap in what is left.
    qreal actionWidth(int width) const { return action.isEmpty() ? 0 : std::min(actionNatural, std::floor(inner(width) * 0.4)); }
    // Takes the icon column, the action and the spacing beside each off the inner width. With an
    // inner width of 400 the action gets at most 160: a natural width of 200 is held to 160, while
    // one of 90 leaves 70 more for the texts. The floor of 1 keeps a very narrow list from asking
    // the layout for a zero or negative width.
    qreal textWidth(int width) const
    {
        qreal text = inner(width) - (SheetM::iconWidth + SheetM::rowSpacing);
        if (!action.isEmpty()) text -= actionWidth(width) + SheetM::rowSpacing;
        return std::max<qreal>(text, 1);
    }

    // Gives the row's height without the gap above it. A text that fits on one line costs only a
    // comparison, and the others are broken into lines to learn their height.
    int heightAt(int width, const QFont& titleFont) const
    {
        // The starting width of -1 matches no request, since rowWidth() is at least 1. The font is
        // not part of the match, so these heights hold only while the list's font stays the same.
        for (const auto& [at, height] : heights)
            if (at == width) return height;
        const qreal text = textWidth(width);
        // Half a point of slack: a text that only just fits is broken by the layout itself.
        qreal height = titleNatural <= text - 0.5 && !titleBreaks ? titleLine : laidOut(title, {}, titleFont, text);
        if (description)
            height += SheetM::textSpacing + (descriptionNatural <= text - 0.5 && !descriptionBreaks
                                                 ? descriptionLine
                                                 : laidOut(description->text, description->formats, VornDocTypography::meta(), text));
        // The tallest of the text column, the icon and the action decides. If a text column of
        // 34.2 is the tallest, the content takes 35 and the vertical padding is added twice.
        const qreal content = std::max({height, qreal(SheetM::iconSize), actionLine});
        const int rowHeight = static_cast<int>(std::ceil(content)) + 2 * paletteSheetLength(SheetM::rowPaddingVertical);
        // The newer height moves down one slot and the older one is lost. Widths 400 and then 385
        // fill both slots and are both found afterwards; a third width of 420 pushes out 400. A
        // hit does not reorder the slots.
        heights[1] = heights[0];
        heights[0] = {width, rowHeight};
        return rowHeight;
    }

private:
    // Never below 1, so a list narrower than its own padding still gives usable widths.
    static qreal inner(int width) { return std::max(1, width - 2 * paletteSheetLength(SheetM::rowPaddingHorizontal)); }
    // Measures a text on a single line with no width limit, returning its width and the line's
    // height.
    static std::pair<qreal, qreal> natural(const QString& text, const QList<QTextLayout::FormatRange>& formats, const QFont& font)
    {
        QTextLayout layout(text, font);
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        // If the layout yields no line, the font's height stands in, so the row does not collapse.
        if (!line.isValid()) {
            layout.endLayout();
            return {0, QFontMetricsF(font).height()};
        }
        // Sizes the line by character count instead of by width, so no wrapping takes place. A
        // forced break still ends the line early, which is why texts with one are flagged and laid
        // out in full.
        line.setNumColumns(text.size());
        layout.endLayout();
        return {line.naturalTextWidth(), line.height()};
    }
    // Breaks the text at the given width only to learn its height; the layout is thrown away, and
    // painting makes its own.
    static qreal laidOut(const QString& text, const QList<QTextLayout::FormatRange>& formats, const QFont& font, qreal width)
    {
        QTextLayout layout(text, font);
        layout.setFormats(formats);
        return layOutWrapped(layout, width);
    }
};

// A command row laid out at a width for painting: its two texts broken into lines and its action cut.
struct PaletteSheetRowLayout {
    QTextLayout title;
    // Null when the command has no description, which paint takes as the sign to skip that line.
    std::unique_ptr<QTextLayout> description;
    QString action;
    qreal titleHeight = 0, textHeight = 0, actionWidth = 0;

    // Uses the same textWidth and layOutWrapped as heightAt, so the lines painted take the height
    // the row was given. Changing how one of them wraps means changing the other.
    PaletteSheetRowLayout(const PaletteSheetRowText& text, int width, const QFont& titleFont) : title(text.title, titleFont)
    {
        const qreal textWidth = text.textWidth(width);
        titleHeight = textHeight = layOutWrapped(title, textWidth);
        if (text.description) {
            description = std::make_unique<QTextLayout>(text.description->text, VornDocTypography::meta());
            description->setFormats(text.description->formats);
            textHeight += SheetM::textSpacing + layOutWrapped(*description, textWidth);
        }
        if (!text.action.isEmpty()) {
            actionWidth = text.actionWidth(width);
            // Cut in the middle so that both the beginning and the end of the action stay
            // readable, and measured in the font that paint sets.
            action = QFontMetricsF(paletteSheetActionFont()).elidedText(text.action, Qt::ElideMiddle, actionWidth);
        }
    }
};

} // namespace

// Holds the flattened rows. Pointers returned by entry() point into its vector and are good only
// until the next setGroups.
class VornCommandPaletteSheetList::Model final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setGroups(const QList<VornCommandGroup>& groups)
    {
        // Must come before the entries are touched: it emits modelAboutToBeReset, on which the
        // list drops its accessible rows while the old rows still exist.
        beginResetModel();
        entries_.clear();
        for (const VornCommandGroup& group : groups) {
            // The first group has no gap above it. For a group Create with two commands followed
            // by an unnamed group with one, the gaps are 0 for the head, groupHeadSpacing, rowGap,
            // and then groupSpacing for the last command.
            const int groupGap = entries_.empty() ? 0 : paletteSheetLength(SheetM::groupSpacing);
            if (group.name) entries_.push_back({*group.name, groupGap});
            for (qsizetype at = 0; at < group.items.size(); ++at) {
                int gap = paletteSheetLength(SheetM::rowGap);
                // The first command follows either its head, at the smaller head spacing, or, in a
                // group without a name, takes the gap between groups itself.
                if (at == 0) gap = group.name ? paletteSheetLength(SheetM::groupHeadSpacing) : groupGap;
                entries_.push_back({group.items[at], gap});
            }
        }
        endResetModel();
    }
    const PaletteSheetEntry* entry(const QModelIndex& index) const
    {
        // Null for an invalid index or a row past the end, so callers have to test the result
        // before using it.
        return index.isValid() && index.row() < int(entries_.size()) ? &entries_[std::size_t(index.row())] : nullptr;
    }

    // A valid parent has no rows, as the Qt model contract asks of a flat list.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(entries_.size()); }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        const PaletteSheetEntry* shown = entry(index);
        // Heads are neither enabled nor selectable, so the arrow keys pass over them and they do
        // not become the current row that way.
        return shown && !shown->isHead() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Supplies text only, for display and for screen readers. The delegate paints from entry()
        // instead, so a change here does not alter how a row looks.
        const PaletteSheetEntry* shown = entry(index);
        if (!shown) return {};
        if (shown->isHead()) {
            const QString& name = std::get<QString>(shown->shows);
            if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return name;
            return {};
        }
        const VornCommandItem& item = std::get<VornCommandItem>(shown->shows);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return item.label;
        case Qt::AccessibleDescriptionRole: return VornCommandPaletteStyle::hint(item);
        default: return {};
        }
    }

private:
    std::vector<PaletteSheetEntry> entries_;
};

// Measures and paints both kinds of row. It is a child of the list and reads the list's model,
// font and viewport, so it cannot serve another view.
class VornCommandPaletteSheetList::Delegate final : public QAbstractItemDelegate {
public:
    Delegate(VornCommandPaletteSheetList* list) : QAbstractItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        const PaletteSheetEntry* shown = list_->model_->entry(index);
        // Taken from the viewport and not from the style option, because a command's height
        // depends on where its texts wrap.
        const int width = rowWidth();
        if (!shown) return {width, 0};
        if (shown->isHead())
            return {width, shown->gapAbove + static_cast<int>(std::ceil(QFontMetricsF(paletteSheetHeadFont()).lineSpacing()))};
        return {width, shown->gapAbove + rowText(std::get<VornCommandItem>(shown->shows)).heightAt(width, list_->font())};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const PaletteSheetEntry* shown = list_->model_->entry(index);
        if (!shown) return;
        const VornDocEnvironment environment = VornDocEnvironment::of(list_);
        // The gap stays outside the frame, so neither the tile nor the text covers it and the
        // sheet's ground shows through.
        const QRect frame = option.rect.adjusted(0, shown->gapAbove, 0, 0);
        painter->save();
        if (shown->isHead()) {
            painter->setFont(paletteSheetHeadFont());
            painter->setPen(inkColor(Ink::secondary, environment));
            // Upper case is applied only while drawing; the model, headAt and screen readers keep
            // the name as authored.
            painter->drawText(frame, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, std::get<QString>(shown->shows).toUpper());
            painter->restore();
            return;
        }
        const VornCommandItem& item = std::get<VornCommandItem>(shown->shows);
        painter->setRenderHint(QPainter::Antialiasing);
        Platform::ViewKit::Shape::rounded(SheetM::rowCornerRadius).fill(*painter, QRectF(frame), vornSecondaryBackground.resolve(environment));
        // The lines are broken afresh at each paint, which touches only the rows being drawn. The
        // cached measures supply the texts and the width split.
        const PaletteSheetRowLayout row(rowText(item), frame.width(), list_->font());
        const QRectF content = QRectF(frame).adjusted(SheetM::rowPaddingHorizontal, SheetM::rowPaddingVertical, -SheetM::rowPaddingHorizontal,
                                                      -SheetM::rowPaddingVertical);
        // The icon and the text column are each centred on this line, so a short title stays level
        // with the icon even when the icon or the action sets the row's height.
        const qreal middle = content.center().y();
        const QRectF iconCell(content.left(), middle - SheetM::iconSize / 2, SheetM::iconWidth, SheetM::iconSize);
        drawGlyph(*painter, iconCell, VornDocIconResolver::resolved(item.icon ? item.icon : std::optional(VornCommandPaletteStyle::fallbackItemGlyph)),
                  inkColor(Ink::accent, environment));
        const QPointF textTop(content.left() + SheetM::iconWidth + SheetM::rowSpacing, middle - row.textHeight / 2);
        painter->setPen(inkColor(Ink::primary, environment));
        row.title.draw(painter, textTop);
        if (row.description) {
            painter->setPen(inkColor(Ink::secondary, environment));
            // The same spacing heightAt counted between the two texts; a different value here
            // would push the description out of its place.
            row.description->draw(painter, textTop + QPointF(0, row.titleHeight + SheetM::textSpacing));
        }
        if (!row.action.isEmpty()) {
            painter->setFont(paletteSheetActionFont());
            painter->setPen(inkColor(Ink::tertiary, environment));
            // The box ends at the right edge of the content and is exactly as wide as the cut
            // action, so short actions sit against that edge.
            const QRectF actionBox(content.right() - row.actionWidth, content.top(), row.actionWidth, content.height());
            painter->drawText(actionBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, row.action);
        }
        painter->restore();
    }

    // The rows stretch across the viewport; a scroll bar coming or going changes it.
    int rowWidth() const { return std::max(1, list_->viewport()->width()); }

    // The list's own face changed: every title is measured again.
    void forgetMeasures() { rows_.clear(); }

private:
    // A command's texts are measured the first time its row is laid out and kept while the sheet
    // lives, so typing only looks them up; bounded, a list past the limit starts again.
    const PaletteSheetRowText& rowText(const VornCommandItem& item) const
    {
        // Keyed by the texts and not by row number, so a command keeps its measures when typing
        // moves it, and commands with equal texts share one entry. The icon is left out because
        // its column has a fixed width.
        RowKey key{item.label, item.description, item.actionDescriptor};
        if (const auto found = rows_.constFind(key); found != rows_.cend()) return *found;
        // Clearing, like inserting, can invalidate references returned earlier, so a caller should
        // use the result at once and not hold it across another call.
        if (rows_.size() >= rowTextLimit) rows_.clear();
        return *rows_.insert(std::move(key), PaletteSheetRowText(item, list_->font()));
    }

    struct RowKey {
        QString label;
        std::optional<QString> description, action;
        friend bool operator==(const RowKey&, const RowKey&) = default;
        friend size_t qHash(const RowKey& key, size_t seed = 0)
        {
            // A missing and an empty description hash alike, but the comparison still tells them
            // apart, so the two only share a bucket.
            return qHashMulti(seed, key.label, key.description.value_or(QString()), key.action.value_or(QString()));
        }
    };
    static constexpr qsizetype rowTextLimit = 20000;

    VornCommandPaletteSheetList* list_;
    mutable QHash<RowKey, PaletteSheetRowText> rows_;
};

// A row as a screen reader meets it: a command is a button named by its label with the run hint, a
// group head is static text; neither has children.
class PaletteSheetRowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // Remembers a row number and not a model index, so an instance speaks for the right row only
    // until the model is reset; the list deletes them before that.
    PaletteSheetRowAccessible(VornCommandPaletteSheetList* list, int row) : list_(list), row_(row) {}

    // The list pointer is tested first because it turns null when the list is destroyed.
    bool isValid() const override { return list_ && row_ < list_->model()->rowCount(); }
    QObject* object() const override { return nullptr; }
    // Since a row has no QObject of its own, the window must be named here. The handle can be null
    // while the window has no native surface.
    QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        const QModelIndex index = list_->model()->index(row_, 0);
        if (kind == QAccessible::Name) return index.data(Qt::AccessibleTextRole).toString();
        if (kind == QAccessible::Description) return index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    QRect rect() const override
    {
        if (!isValid()) return {};
        // visualRect answers in viewport coordinates, so the corner is mapped to the screen, which
        // is what accessibility clients expect. The gap above the row is part of the rectangle.
        const QRect local = list_->visualRect(list_->model()->index(row_, 0));
        return QRect(list_->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return isCommand() ? QAccessible::Button : QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        const QRect local = list_->visualRect(list_->model()->index(row_, 0));
        // A row scrolled out of view remains in the tree and is marked offscreen instead of being
        // left out.
        state.offscreen = !local.intersects(list_->viewport()->rect());
        if (isCommand()) state.focusable = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the class has two bases: the action part lies at its own
        // address, and a plain conversion of this to void* would hand out the wrong one. Heads get
        // null and so offer no press.
        return type == QAccessible::ActionInterface && isCommand() ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return isCommand() ? QStringList{pressAction()} : QStringList(); }
    void doAction(const QString& name) override
    {
        // Checks again that the row is a command, then takes the same path as a click.
        if (name == pressAction() && isCommand()) list_->choose(list_->model()->index(row_, 0));
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isCommand() const { return isValid() && list_->commandAt(list_->model()->index(row_, 0)).has_value(); }

    QPointer<VornCommandPaletteSheetList> list_;
    int row_;
};

namespace {

// The list itself: a list whose children are its rows (its scroll bars and viewport are not read).
class PaletteSheetListAccessible final : public QAccessibleWidget {
public:
    explicit PaletteSheetListAccessible(VornCommandPaletteSheetList* list) : QAccessibleWidget(list, QAccessible::List) {}

    int childCount() const override { return list()->model()->rowCount(); }
    QAccessibleInterface* child(int index) const override
    {
        // The range is checked first because accessibleRow makes and registers an interface for
        // whatever number it is given.
        return index >= 0 && index < childCount() ? list()->accessibleRow(index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Works by comparing pointers, which holds because accessibleRow returns the same
        // interface for a row until the next reset. Rows passed on the way are created if they did
        // not exist yet.
        for (int row = 0; row < childCount(); ++row)
            if (list()->accessibleRow(row) == child) return row;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates, while indexAt wants viewport ones.
        const QModelIndex index = list()->indexAt(list()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? list()->accessibleRow(index.row()) : nullptr;
    }

private:
    VornCommandPaletteSheetList* list() const { return static_cast<VornCommandPaletteSheetList*>(widget()); }
};

QAccessibleInterface* paletteSheetListFactory(const QString&, QObject* object)
{
    // Qt offers objects of other classes here too; null tells it to go on to the next factory.
    auto* list = qobject_cast<VornCommandPaletteSheetList*>(object);
    return list ? new PaletteSheetListAccessible(list) : nullptr;
}

} // namespace

// Parents the model and the delegate to the list, so they are freed with it, and connects the
// choosing and clean-up paths.
VornCommandPaletteSheetList::VornCommandPaletteSheetList(QWidget* parent)
    : QListView(parent), model_(new Model(this)), delegate_(new Delegate(this))
{
    // A static, so the factory is installed with the first list and serves those made later.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(paletteSheetListFactory);
        return true;
    }();
    (void)factoryInstalled;
    setObjectName(QStringLiteral("palette.sheet.list"));
    setModel(model_);
    setItemDelegate(delegate_);
    setFrameShape(QFrame::NoFrame);
    // Nothing is ever selected; the keyboard works on the current row, which keyPressEvent reads.
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the rows out again on resize, needed because their heights follow the width.
    setResizeMode(QListView::Adjust);
    // The sheet's own ground shows between the rows, as it did behind a column of tiles.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setMouseTracking(false);
    connect(this, &QAbstractItemView::clicked, this, &VornCommandPaletteSheetList::choose);
    // Connected before any groups can be set, so no accessible row outlives the entries it was
    // made for.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &VornCommandPaletteSheetList::forgetAccessibleRows);
}

// The accessible rows are held by Qt's accessibility registry and not by this object, so they
// would stay behind unless deleted here.
VornCommandPaletteSheetList::~VornCommandPaletteSheetList() { forgetAccessibleRows(); }

void VornCommandPaletteSheetList::setGroups(const QList<VornCommandGroup>& groups) { model_->setGroups(groups); }

// The indexes are valid until the next setGroups, which resets the model.
QList<QModelIndex> VornCommandPaletteSheetList::commandRows() const
{
    QList<QModelIndex> rows;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (const QModelIndex index = model_->index(row, 0); !model_->entry(index)->isHead()) rows << index;
    return rows;
}

std::optional<VornCommandItem> VornCommandPaletteSheetList::commandAt(const QModelIndex& index) const
{
    const PaletteSheetEntry* shown = model_->entry(index);
    if (!shown || shown->isHead()) return std::nullopt;
    // Returns a copy, so the caller may keep the command after the groups have been replaced.
    return std::get<VornCommandItem>(shown->shows);
}

std::optional<QString> VornCommandPaletteSheetList::headAt(const QModelIndex& index) const
{
    const PaletteSheetEntry* shown = model_->entry(index);
    if (!shown || !shown->isHead()) return std::nullopt;
    return std::get<QString>(shown->shows);
}

// Makes a row's interface the first time it is asked for and remembers its registered id.
// Registering passes ownership to Qt, so it must be removed through deleteAccessibleInterface and
// never deleted directly.
QAccessibleInterface* VornCommandPaletteSheetList::accessibleRow(int row)
{
    if (const auto found = accessibleRows_.constFind(row); found != accessibleRows_.cend()) return QAccessible::accessibleInterface(*found);
    auto* made = new PaletteSheetRowAccessible(this, row);
    accessibleRows_.insert(row, QAccessible::registerAccessibleInterface(made));
    return made;
}

void VornCommandPaletteSheetList::forgetAccessibleRows()
{
    // The interfaces are deleted before the map is cleared, since the ids are the only way back to
    // them.
    for (const QAccessible::Id id : std::as_const(accessibleRows_)) QAccessible::deleteAccessibleInterface(id);
    accessibleRows_.clear();
}

void VornCommandPaletteSheetList::choose(const QModelIndex& index)
{
    // The command is a copy, so a receiver of chosen may replace the groups while the signal is
    // still being handled. Heads and invalid indexes emit nothing.
    if (const std::optional<VornCommandItem> item = commandAt(index)) emit chosen(*item);
}

void VornCommandPaletteSheetList::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // The measures go before the new layout is scheduled; otherwise sizeHint would answer with
        // heights taken in the old font.
        delegate_->forgetMeasures();
        scheduleDelayedItemsLayout();
    }
    QListView::changeEvent(event);
}

void VornCommandPaletteSheetList::keyPressEvent(QKeyEvent* event)
{
    // Return, Enter and Space are consumed only when the current row is a command, so the base
    // class does not act on the same press as well. With no current command they go to the base
    // class like other keys.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && commandAt(currentIndex())) {
        choose(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace VornDocKit
