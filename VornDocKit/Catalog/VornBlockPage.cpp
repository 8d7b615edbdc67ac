/*
 * Draws one gallery entry as a scrolling page. The constructor builds the sections from top to
 * bottom, and each builder returns a widget without a parent that the layout it is added to then
 * takes over. Afterwards two areas are rebuilt in place: showKnobs replaces the live view and its
 * code, and showUsage replaces the content under the usage tabs. A knob control copies the current
 * values, changes one and hands them to setKnobValues, which redraws only when something differs.
 * Object names share one prefix, and showKnobs reads a knob's name back out of them.
 */
#include "VornDocKit/Catalog/VornBlockPage.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Catalog/VornBlockSourcePreview.h"
#include "VornDocKit/MacChrome.h"
#include "VornDocKit/Primitives/VornDocGround.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace VornDocKit {

using PageShape = Platform::ViewKit::Shape;
using MacChrome = VornTheme::MacChrome;

namespace {

QFont systemFont(double size, QFont::Weight weight = QFont::Normal) { return VornDocFonts::systemFont(size, weight); }

QFont monoFont(double size, QFont::Weight weight = QFont::Normal)
{
    return VornDocTypography::monospaced(VornDocFonts::systemFont(size, weight));
}

// Plain text keeps an entry's words literal: a type such as QList<int> would otherwise risk being
// taken for rich text and lose its angle brackets. The label has no parent until a layout takes
// it.
QLabel* pageLabel(const QString& text, const QFont& font, Ink ink, bool wraps = false)
{
    auto* label = new QLabel(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wraps);
    setInk(label, ink);
    return label;
}

QVBoxLayout* column(QWidget* owner, int spacing, int margin = 0)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setSpacing(spacing);
    return layout;
}

using ColorOf = std::function<QColor(const VornDocEnvironment&)>;

ColorOf chrome(VornChromeColorStyle style)
{
    // The style is captured by value and resolved on each call, so the returned function outlives
    // the caller's argument and follows the environment it is given.
    return [style](const VornDocEnvironment& environment) { return style.resolve(environment); };
}

// The system orange, and at 0.14 behind an app-only chip.
QColor orange(const VornDocEnvironment& environment) { return inkColor(Ink::orange, environment); }
QColor orangeGround(const VornDocEnvironment& environment)
{
    QColor color = inkColor(Ink::orange, environment);
    color.setAlphaF(0.14f);
    return color;
}

// Monospaced text on a capsule, on one line, in colours resolved where drawn.
class GalleryChip final : public QWidget {
public:
    GalleryChip(QString text, ColorOf tint, ColorOf ground) : text_(std::move(text)), tint_(std::move(tint)), ground_(std::move(ground))
    {
        setFont(monoFont(10.5, QFont::DemiBold));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(text_);
        repaintOnSchemeChange(this);
    }
    // Leaves 7 on either side of the text and 2 above and below: a text 60 wide gives a chip 74
    // wide. With the fixed size policy, a layout uses exactly this size.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        return {metrics.horizontalAdvance(text_) + 14, metrics.height() + 4};
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The environment is looked up at every paint and no colour is stored, so a scheme change
        // needs nothing more than a repaint.
        const VornDocEnvironment environment = VornDocEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        PageShape::capsule().fill(painter, rect(), ground_(environment));
        painter.setPen(tint_(environment));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    ColorOf tint_;
    ColorOf ground_;
};

GalleryChip* provenanceChip(const VornBlockProp::Provenance& provenance)
{
    using Case = VornBlockProp::Provenance::Case;
    switch (provenance.kind()) {
    case Case::attribute:
    case Case::itemField:
    case Case::body: return new GalleryChip(provenance.chip(), chrome(MacChrome::accent), chrome(MacChrome::accentSoft));
    case Case::appOnly: return new GalleryChip(provenance.chip(), orange, orangeGround);
    // Wiring falls through to the muted chip below, which also serves as the answer for a value
    // outside the declared cases.
    case Case::wiring: break;
    }
    return new GalleryChip(provenance.chip(), chrome(MacChrome::muted), chrome(MacChrome::surfaceAlt));
}

// The "doc.on.doc" symbol without button chrome.
class CopyButton final : public QAbstractButton {
public:
    CopyButton()
    {
        setToolTip(QStringLiteral("Copy"));
        setAccessibleName(QStringLiteral("Copy"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(16, 16);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A symbol of 11 in a button of 16 leaves (16 - 11) / 2 = 2.5 on every side.
        const qreal side = 11;
        Platform::ViewKit::Symbols::draw(painter, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                                         QStringLiteral("doc.on.doc"),
                                         inkColor(Ink::secondary, VornDocEnvironment::of(this)));
    }
};

// A row of a table: its cells side by side, 14 apart, named so that tests and assistive tools find it.
QWidget* tableRow(const QString& id, const QList<QWidget*>& cells, Qt::Alignment alignment)
{
    auto* row = new QWidget;
    row->setObjectName(id);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    // Cells get no stretch and the space after them gets all of it, so a wide page adds room at
    // the end of the row and does not pull the columns apart.
    for (QWidget* cell : cells) line->addWidget(cell, 0, alignment);
    line->addStretch(1);
    return row;
}

// Lines up the cells of rows laid out apart, column by column, at the widest cell of each column.
void alignColumns(const QList<QList<QWidget*>>& rows, int columns)
{
    // Each row must hold at least `columns` cells, because they are read by position without a
    // check. Size hints of 40, 72 and 55 in one column make all three cells 72 wide. Cells past
    // the counted columns keep their own width.
    for (int index = 0; index < columns; ++index) {
        int widest = 0;
        for (const QList<QWidget*>& row : rows) widest = std::max(widest, row.at(index)->sizeHint().width());
        for (const QList<QWidget*>& row : rows) row.at(index)->setFixedWidth(widest);
    }
}

} // namespace

// These words are also the labels of the usage tabs, and showUsage turns a label back into its
// tab, so no two tabs may share a word.
QString VornBlockPage::rawValue(UsageTab tab)
{
    return tab == UsageTab::code ? QStringLiteral("C++") : QStringLiteral("VornDoc");
}

std::optional<VornBlockPage::UsageTab> VornBlockPage::usageTabFromRaw(QStringView raw)
{
    for (const UsageTab tab : allUsageTabs())
        if (raw == rawValue(tab)) return tab;
    return std::nullopt;
}

const QList<VornBlockPage::UsageTab>& VornBlockPage::allUsageTabs()
{
    static const QList<UsageTab> tabs{UsageTab::code, UsageTab::vornDoc};
    return tabs;
}

// The starting knob values are read from the member entry_, not from the parameter, which has been
// moved from by then. Members are initialised in the order of their declaration, so entry_ has to
// be declared before knobValues_. An entry without knobs starts from empty values.
VornBlockPage::VornBlockPage(VornBlockEntry entry, UsageTab usage, QWidget* parent)
    : QScrollArea(parent),
      entry_(std::move(entry)),
      usage_(usage),
      knobValues_(VornBlockKnobValues::defaults(entry_.knobs ? entry_.knobs->knobs : QList<VornBlockKnob>{}))
{
    setObjectName(identifierPrefix() + QStringLiteral(".root"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // With the bar always present, the width left for the page does not depend on whether its
    // content is taller than the window.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* page = new VornDocGround(PageShape::rectangle(), VornDocGround::style(vornGround));
    QVBoxLayout* stack = column(page, 22, 18);
    stack->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    stack->addWidget(head());
    stack->addWidget(section(QStringLiteral("Examples"), QStringLiteral("examples"), examples()));
    if (entry_.knobs) stack->addWidget(section(QStringLiteral("Knobs"), QStringLiteral("knobs"), knobsSection(*entry_.knobs)));
    stack->addWidget(section(QStringLiteral("States"), QStringLiteral("states"), states()));
    stack->addWidget(section(QStringLiteral("Usage"), QStringLiteral("usage"), usageSection()));
    stack->addWidget(section(QStringLiteral("Props"), QStringLiteral("props"), props()));
    stack->addWidget(section(QStringLiteral("Metrics"), QStringLiteral("metrics"), metrics()));
    // The scroll area takes ownership of the page here. The stack is filled first, and
    // followScheme comes last, when all the sections already hang below this widget.
    setWidget(page);
    followScheme(this);
}

// For the block "callout" this is "block.page.callout". showKnobs cuts names by the length of this
// text, so the names of knob controls must begin with it.
QString VornBlockPage::identifierPrefix() const { return QStringLiteral("block.page.") + entry_.block; }

void VornBlockPage::setUsage(UsageTab usage)
{
    // Choosing the tab already shown rebuilds nothing, which keeps the edits made in the markup
    // preview.
    if (usage == usage_) return;
    usage_ = usage;
    showUsage();
}

void VornBlockPage::setKnobValues(VornBlockKnobValues values)
{
    // Equal values leave the live view standing, with whatever state it holds. Different values
    // are stored before showKnobs runs, because it reads the member.
    if (values == knobValues_) return;
    knobValues_ = std::move(values);
    showKnobs();
}

QWidget* VornBlockPage::head()
{
    auto* head = new QWidget;
    head->setObjectName(identifierPrefix() + QStringLiteral(".head"));
    QVBoxLayout* lines = column(head, 8);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    QLabel* title = pageLabel(entry_.component, systemFont(22, QFont::DemiBold), Ink::primary);
    title->setObjectName(identifierPrefix() + QStringLiteral(".title"));
    row->addWidget(title);
    row->addWidget(new GalleryChip(entry_.kindLabel(), chrome(MacChrome::accent), chrome(MacChrome::accentSoft)));
    row->addWidget(new GalleryChip(VornDocKit::title(entry_.tier), chrome(MacChrome::muted), chrome(MacChrome::surfaceAlt)));
    row->addStretch(1);
    lines->addLayout(row);
    lines->addWidget(pageLabel(QStringList{entry_.folder, entry_.adapter, entry_.style}.join(QStringLiteral(" · ")),
                               monoFont(11.5), Ink::secondary));
    QLabel* summary = pageLabel(entry_.summary, systemFont(13), Ink::primary, true);
    lines->addWidget(summary);
    return head;
}

QWidget* VornBlockPage::section(const QString& title, const QString& id, QWidget* content)
{
    auto* section = new QWidget;
    // The section's name is the prefix, a dot and the id, as in "block.page.callout.examples".
    section->setObjectName(identifierPrefix() + u'.' + id);
    QVBoxLayout* lines = column(section, 10);
    lines->addWidget(pageLabel(title, systemFont(14, QFont::DemiBold), Ink::primary));
    lines->addWidget(content);
    return section;
}

std::optional<double> VornBlockPage::firstExampleWidth() const
{
    // None has two causes: the entry has no examples, or its first one sets no width. The states
    // and the knob view borrow this width because neither carries one of its own.
    return entry_.examples.isEmpty() ? std::nullopt : entry_.examples.first().width;
}

// Takes over a view and frames it with 8 on each side. A given width is rounded to whole pixels
// and fixed on the view, so 320.5 becomes 321 and the panel asks for 337. Without a width the view
// keeps its own.
QWidget* VornBlockPage::panel(QWidget* view, std::optional<double> width, const QString& id)
{
    auto* panel = new VornDocGround(PageShape::rounded(8), VornDocGround::style(vornRaised));
    if (!id.isEmpty()) panel->setObjectName(id);
    auto* inset = new QHBoxLayout(panel);
    inset->setContentsMargins(8, 8, 8, 8);
    if (width) {
        view->setFixedWidth(qRound(*width));
        // Centred by stretches rather than aligned across: a layout measures an item aligned across at
        // the whole width it could take, which would give a view whose height follows its width the
        // height of a wider one and cut its last lines.
        inset->addStretch(1);
        inset->addWidget(view, 0, Qt::AlignTop);
        inset->addStretch(1);
    } else {
        inset->addWidget(view, 0, Qt::AlignTop | Qt::AlignHCenter);
    }
    // Maximum stops the panel at its size hint, so the frame hugs the view when the page is wider.
    panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return panel;
}

QWidget* VornBlockPage::examples()
{
    auto* list = new QWidget;
    QVBoxLayout* cards = column(list, 16);
    for (const VornBlockExample& example : entry_.examples) {
        auto* card = new QWidget;
        // The title becomes part of the card's name and of its code box's name, so two examples
        // with one title would share both names.
        const QString id = QStringLiteral("examples.") + example.title;
        card->setObjectName(identifierPrefix() + u'.' + id);
        QVBoxLayout* lines = column(card, 6);
        lines->addWidget(pageLabel(example.title, systemFont(12, QFont::DemiBold), Ink::secondary));
        lines->addWidget(panel(example.view(nullptr), example.width), 0, Qt::AlignLeading);
        lines->addWidget(code(example.code, id + QStringLiteral(".code")));
        cards->addWidget(card);
    }
    return list;
}

// Builds a box of selectable code with a copy button. The text label and the button are named
// after the box, with ".text" and ".copy" added.
QWidget* VornBlockPage::code(const QString& text, const QString& id)
{
    auto* box = new VornDocGround(PageShape::rounded(8), VornDocGround::style(vornField));
    box->setStroke(VornDocGround::color(MacChrome::border), 1);
    box->setObjectName(identifierPrefix() + u'.' + id);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    QLabel* label = pageLabel(text, monoFont(12), Ink::primary, true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setObjectName(box->objectName() + QStringLiteral(".text"));
    row->addWidget(label, 1, Qt::AlignTop);
    auto* copy = new CopyButton;
    copy->setObjectName(box->objectName() + QStringLiteral(".copy"));
    // The text is read from the label at the moment of the click, so after showKnobs has changed
    // it the button copies the new code. The label belongs to the box, and the box is the
    // connection's context, so the connection ends with it.
    connect(copy, &QAbstractButton::clicked, box, [label] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(label->text());
    });
    row->addWidget(copy, 0, Qt::AlignTop);
    return box;
}

// Builds the controls, then the empty frame for the live view, then the code box, and lets
// showKnobs fill them. That call must stay last: it uses the frame's layout, the code box and the
// list of controls.
QWidget* VornBlockPage::knobsSection(const VornBlockKnobs& knobs)
{
    auto* section = new QWidget;
    QVBoxLayout* lines = column(section, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(18);
    auto* controls = new QWidget;
    controls->setMinimumWidth(180);
    QVBoxLayout* controlLines = column(controls, 8);
    controlLines->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    for (const VornBlockKnob& knob : knobs.knobs) controlLines->addWidget(knobControl(knob));
    row->addWidget(controls, 0, Qt::AlignTop);
    knobView_ = new VornDocGround(PageShape::rounded(8), VornDocGround::style(vornRaised));
    knobView_->setObjectName(identifierPrefix() + QStringLiteral(".knobs.view"));
    knobView_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    knobViewLayout_ = new QVBoxLayout(knobView_);
    knobViewLayout_->setContentsMargins(8, 8, 8, 8);
    row->addWidget(knobView_, 0, Qt::AlignTop);
    row->addStretch(1);
    lines->addLayout(row);
    // The box starts with the code for the starting values, and showKnobs writes it again. Both
    // the code and the view function of the knobs must be set, since calling an empty
    // std::function throws.
    knobCode_ = code(knobs.code(knobValues_), QStringLiteral("knobs.code"));
    lines->addWidget(knobCode_);
    showKnobs();
    return section;
}

QWidget* VornBlockPage::knobControl(const VornBlockKnob& knob)
{
    const QString name = knob.name;
    // The knob's name ends the object name unchanged, and showKnobs takes it from there to find
    // the stored value.
    const QString id = identifierPrefix() + QStringLiteral(".knobs.") + name;
    if (knob.isToggle()) {
        auto* toggle = new QCheckBox(name);
        toggle->setObjectName(id);
        toggle->setFont(monoFont(12));
        setInk(toggle, Ink::primary);
        connect(toggle, &QCheckBox::toggled, this, [this, name](bool on) {
            // A missing toggle reads off, so the value alone cannot tell "stored as off" from
            // "never stored". The second test lets an explicit off be stored the first time.
            if (knobValues_.toggles.value(name) == on && knobValues_.toggles.contains(name)) return;
            // The change is made on a copy because setKnobValues compares its argument with the
            // member. Changing the member directly would make the two equal and skip the redraw.
            VornBlockKnobValues values = knobValues_;
            values.toggles.insert(name, on);
            setKnobValues(std::move(values));
        });
        knobControls_ << toggle;
        return toggle;
    }
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(pageLabel(name, monoFont(12), Ink::primary));
    auto* menu = new QComboBox;
    menu->setObjectName(id);
    menu->setFont(monoFont(12));
    menu->setAccessibleName(name);
    menu->addItems(knob.kind.options);
    const QStringList options = knob.kind.options;
    // This signal comes from a user's choice and not from setCurrentIndex. Picking the current
    // item again sends it too, and setKnobValues then finds equal values and stops.
    connect(menu, &QComboBox::activated, this, [this, name, options](int index) {
        VornBlockKnobValues values = knobValues_;
        values.picks.insert(name, options.value(index));
        setKnobValues(std::move(values));
    });
    line->addWidget(menu);
    line->addStretch(1);
    // The menu is listed, not the row around it, because showKnobs looks at the control's own type
    // and object name.
    knobControls_ << menu;
    return row;
}

// Brings the controls, the live view and the code into line with knobValues_. Before the knob
// section exists, or for an entry without knobs, it does nothing.
void VornBlockPage::showKnobs()
{
    if (!entry_.knobs || !knobView_) return;
    // Every control shows the value under its name, so knobs of one name show one value.
    for (QWidget* control : knobControls_) {
        // For "block.page.callout.knobs.size" the prefix has 18 characters and ".knobs." has 7, so
        // the name is what follows the first 25: "size".
        const QString name = control->objectName().mid(identifierPrefix().size() + QStringLiteral(".knobs.").size());
        if (auto* toggle = qobject_cast<QCheckBox*>(control)) {
            // Without the blocker, unchecking a toggle that has no stored value would run its
            // handler, store an explicit off and enter this method again from inside the loop.
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(knobValues_.isOn(name));
        } else if (auto* menu = qobject_cast<QComboBox*>(control)) {
            const QSignalBlocker quiet(menu);
            // No stored pick marks no item.
            menu->setCurrentIndex(knobValues_.picks.contains(name) ? menu->findText(knobValues_.pick(name)) : -1);
        }
    }
    // takeAt hands over the layout item but not its widget, so both are deleted. The controls sit
    // outside this layout, so a control whose signal led here is not destroyed while it is still
    // sending.
    while (QLayoutItem* item = knobViewLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QWidget* view = entry_.knobs->view(knobValues_, nullptr);
    // The new view gets the width of the first example, so changing a knob does not change the
    // width it is drawn at.
    if (const auto width = firstExampleWidth()) view->setFixedWidth(qRound(*width));
    knobViewLayout_->addWidget(view);
    // Takes the first label found in the box, which relies on code() putting a single one there. A
    // second label added ahead of it would receive the text instead.
    knobCode_->findChild<QLabel*>()->setText(entry_.knobs->code(knobValues_));
    applyScheme(this);
}

QWidget* VornBlockPage::states()
{
    auto* list = new QWidget;
    QVBoxLayout* rows = column(list, 12);
    for (const VornBlockState& state : entry_.states) {
        auto* row = new QWidget;
        row->setObjectName(identifierPrefix() + QStringLiteral(".states.") + state.name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(16);
        auto* left = new QWidget;
        QVBoxLayout* leftLines = column(left, 6);
        leftLines->addWidget(pageLabel(state.name, systemFont(12, QFont::DemiBold), Ink::secondary));
        // A state has no width field, so its panel is drawn at the width of the first example,
        // which makes the two comparable.
        leftLines->addWidget(panel(state.view(nullptr), firstExampleWidth()), 0, Qt::AlignLeading);
        line->addWidget(left, 0, Qt::AlignTop);
        auto* values = new QWidget;
        auto* grid = new QGridLayout(values);
        // The 20 on top moves the values down, because the column beside them starts with the
        // state's name above its panel.
        grid->setContentsMargins(0, 20, 0, 0);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(3);
        int index = 0;
        for (const VornBlockState::Value& value : state.values) {
            grid->addWidget(pageLabel(value.name, monoFont(11), Ink::secondary), index, 0);
            grid->addWidget(pageLabel(value.value, monoFont(11), Ink::primary), index, 1);
            ++index;
        }
        line->addWidget(values, 0, Qt::AlignTop);
        line->addStretch(1);
        rows->addWidget(row);
    }
    return list;
}

QWidget* VornBlockPage::usageSection()
{
    auto* section = new QWidget;
    QVBoxLayout* lines = column(section, 10);
    auto* tabs = new QWidget;
    tabs->setObjectName(identifierPrefix() + QStringLiteral(".usage.tab"));
    tabs->setAccessibleName(QStringLiteral("Usage"));
    tabs->setFixedWidth(180);
    auto* segments = new QHBoxLayout(tabs);
    segments->setContentsMargins(0, 0, 0, 0);
    segments->setSpacing(0);
    auto* group = new QButtonGroup(tabs);
    for (const UsageTab tab : allUsageTabs()) {
        auto* segment = new QPushButton(rawValue(tab));
        segment->setCheckable(true);
        segment->setChecked(tab == usage_);
        segment->setFont(systemFont(12));
        group->addButton(segment);
        // A click handler leaves setChecked free to move the mark without calling setUsage again.
        connect(segment, &QPushButton::clicked, this, [this, tab] { setUsage(tab); });
        segments->addWidget(segment);
    }
    group->setExclusive(true);
    lines->addWidget(tabs);
    usageContent_ = new QWidget;
    usageLayout_ = column(usageContent_, 0);
    // Adding the content to the section's layout gives it its parent. showUsage goes through that
    // parent to find the tab buttons, so it can run only after this line.
    lines->addWidget(usageContent_);
    showUsage();
    return section;
}

void VornBlockPage::showUsage()
{
    // Leaving the markup tab drops the preview with its edits: coming back starts from the sample.
    while (QLayoutItem* item = usageLayout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // The preview gets the sample markup from the entry, while the code tab shows fixed text in
    // the same kind of box as the examples.
    if (usage_ == UsageTab::vornDoc)
        usageLayout_->addWidget(
            new VornBlockSourcePreview(entry_.vornUsage, identifierPrefix() + QStringLiteral(".usage.vorndoc")));
    else
        usageLayout_->addWidget(code(entry_.codeUsage, QStringLiteral("usage.code")));
    // The search covers the whole section, including buttons inside the content just built. Only
    // those labelled with a tab's word are touched. The marks are set here because setUsage can
    // also be called without a click.
    const auto buttons = usageContent_->parentWidget()->findChildren<QPushButton*>();
    for (QPushButton* segment : buttons)
        if (const auto tab = usageTabFromRaw(segment->text())) {
            const QSignalBlocker quiet(segment);
            segment->setChecked(*tab == usage_);
        }
    applyScheme(this);
}

QWidget* VornBlockPage::props()
{
    auto* table = new QWidget;
    QVBoxLayout* lines = column(table, 6);
    QList<QList<QWidget*>> rows;
    QList<QWidget*> headerCells;
    for (const char* word : {"prop", "type", "provenance", "note"})
        headerCells << pageLabel(QString::fromLatin1(word), systemFont(11, QFont::DemiBold), Ink::secondary);
    // The header cells join the rows to be aligned, so a heading wider than its values widens the
    // column, and the list is never empty.
    rows << headerCells;
    lines->addWidget(tableRow(QString(), headerCells, {}));
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setInk(divider, Ink::tertiary);
    lines->addWidget(divider);
    for (const VornBlockProp& prop : entry_.props) {
        // A note measuring 120 is fixed at 122, and one measuring 500 is fixed at 360 and wraps.
        QLabel* note = pageLabel(prop.note, systemFont(11.5), Ink::secondary, true);
        // A wrapping label asks for little width: it takes its text's width, up to 360.
        note->setFixedWidth(std::min(360, note->fontMetrics().horizontalAdvance(prop.note) + 2));
        // The chip keeps its own width inside its column.
        auto* chipCell = new QWidget;
        auto* chipLine = new QHBoxLayout(chipCell);
        chipLine->setContentsMargins(0, 0, 0, 0);
        // alignColumns fixes the width of the cell it is given. The chip sits inside a plain cell,
        // because fixing the chip itself would stretch its capsule to the widest one.
        chipLine->addWidget(provenanceChip(prop.provenance));
        chipLine->addStretch(1);
        const QList<QWidget*> cells{pageLabel(prop.name, monoFont(12), Ink::primary),
                                    pageLabel(prop.type, monoFont(11.5), Ink::secondary), chipCell, note};
        rows << cells;
        lines->addWidget(tableRow(identifierPrefix() + QStringLiteral(".props.") + prop.name, cells,
                                  Qt::AlignTop | Qt::AlignLeading));
    }
    // Name, type and provenance are lined up. The note comes last and keeps the width set above,
    // since nothing follows it that would need a common edge.
    alignColumns(rows, 3);
    return table;
}

QWidget* VornBlockPage::metrics()
{
    auto* table = new QWidget;
    QVBoxLayout* lines = column(table, 4);
    QList<QList<QWidget*>> rows;
    for (const VornBlockMetric& metric : entry_.metrics) {
        QLabel* value = pageLabel(format(metric.value), monoFont(12), Ink::primary);
        // Once the column has one width, trailing alignment puts the ends of the numbers under
        // each other, next to their units.
        value->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        const QList<QWidget*> cells{pageLabel(metric.name, monoFont(12), Ink::primary), value,
                                    pageLabel(metric.unit, systemFont(11.5), Ink::secondary)};
        rows << cells;
        lines->addWidget(tableRow(identifierPrefix() + QStringLiteral(".metrics.") + metric.name, cells, {}));
    }
    // Only name and value are lined up, as the unit ends the row. This table has no header, so an
    // entry without metrics leaves the list empty.
    if (!rows.isEmpty()) alignColumns(rows, 2);
    return table;
}

} // namespace VornDocKit
