/*
 * Draws a form from its field records and keeps what is typed in values_, keyed by field name. A
 * control's signal calls write, which stores the value, refreshes the other controls bound to that
 * name and then the submit button; a press hands the trimmed payload to props_.onSubmit. setProps
 * swaps the props and, when the layout differs, rebuild remakes the rows from values_, so typed
 * text outlives the widgets. Without a callback the fields are drawn as previews, which have no
 * bindings.
 */
#include "VornDocKit/Blocks/Form/VornForm.h"

#include "VornDocKit/Primitives/VornDocGround.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSubmitFace.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"
#include "VornDocKit/Words.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace VornDocKit {

namespace FormM = VornFormMetrics;
using Platform::ViewKit::Shape;
using Control = VornFormStyle::Control;

namespace {

QFont footnote(QFont::Weight weight = QFont::Normal) { return textStyleFont(TextStyle::footnote, weight); }

QLabel* inkLabel(const QString& text, Ink ink, const QFont& font, QWidget* parent = nullptr)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    setInk(label, ink);
    return label;
}

// Keeps field order, so setProps sees two swapped fields as changed names and starts the values
// afresh.
QStringList namesOf(const QList<VornFormField>& fields)
{
    QStringList names;
    names.reserve(fields.size());
    for (const VornFormField& field : fields) names << field.name;
    return names;
}

// The outline of the platform's "square" symbol at the footnote size: the unticked box of a preview.
class SquareGlyph final : public QWidget {
public:
    explicit SquareGlyph(QWidget* parent = nullptr) : QWidget(parent)
    {
        // Sized by the font's ascent so that the box stands about as tall as the caption beside
        // it.
        const int side = QFontMetrics(footnote()).ascent();
        setFixedSize(side, side);
        setInk(this, Ink::secondary);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal line = 1.2;
        painter.setPen(QPen(palette().color(QPalette::WindowText), line));
        // The inset keeps the stroke inside the widget: with a side of 10 the outline runs from
        // 1.2 to 8.8, and its outer edge, half a stroke further out, stops at 0.6 from the border.
        painter.drawRoundedRect(QRectF(rect()).adjusted(line, line, -line, -line), 2.5, 2.5);
    }
};

// The hint over an editable text area: the placeholder at the editor's top leading corner, letting
// clicks through to the editor.
class TextAreaWell final : public VornDocGround {
public:
    TextAreaWell(const VornFormField& field, const VornFormStyle& style, QWidget* parent)
        : VornDocGround(Shape::rounded(FormM::controlRadius), role(VornChromeRole::docInset), parent)
    {
        setStroke(role(VornChromeRole::separator), FormM::controlBorderWidth);
        auto* layout = new QVBoxLayout(this);
        const int inset = static_cast<int>(FormM::textareaInset);
        layout->setContentsMargins(inset, inset, inset, inset);
        editor = new QPlainTextEdit(this);
        editor->setObjectName(QStringLiteral("form.field.") + field.name);
        editor->setFont(footnote());
        editor->setFrameShape(QFrame::NoFrame);
        // The viewport and the style sheet both give up their background so that the well's
        // rounded ground shows through the editor.
        editor->viewport()->setAutoFillBackground(false);
        editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
        editor->setMinimumHeight(static_cast<int>(style.minHeight));
        editor->setAccessibleName(field.label);
        // Tab moves on to the next field instead of typing a tab character into the text.
        editor->setTabChangesFocus(true);
        layout->addWidget(editor);
        const QString placeholder = field.placeholder.value_or(QString());
        // The hint is a child of the well but is in no layout, so its size and position are set by
        // hand in showHintFor and resizeEvent.
        hint = inkLabel(placeholder, Ink::secondary, footnote(), this);
        hint->setObjectName(QStringLiteral("form.hint.") + field.name);
        hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint->setContentsMargins(static_cast<int>(FormM::textareaHintPaddingHorizontal),
                                 static_cast<int>(FormM::textareaHintPaddingVertical),
                                 static_cast<int>(FormM::textareaHintPaddingHorizontal),
                                 static_cast<int>(FormM::textareaHintPaddingVertical));
        // Remembered so that a field without a placeholder never shows an empty label over the
        // editor.
        hasHint = !placeholder.isEmpty();
    }

    void showHintFor(const QString& value)
    {
        // Untrimmed: a single space already hides it.
        hint->setVisible(hasHint && value.isEmpty());
        hint->adjustSize();
        hint->move(editor->pos());
        hint->raise();
    }

    QPlainTextEdit* editor;
    QLabel* hint;
    bool hasHint;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        VornDocGround::resizeEvent(event);
        // No layout moves the hint, so it has to follow the editor on each resize.
        hint->move(editor->pos());
    }
};

} // namespace

// The submit button is made once and reused by every rebuild, while the field rows are remade. The
// starting values must be in place before rebuild, because the controls read them as they are
// built and the button's state depends on them.
VornForm::VornForm(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    layout_ = new QVBoxLayout(this);
    const int padding = static_cast<int>(FormM::padding);
    layout_->setContentsMargins(padding, padding, padding, padding);
    layout_->setSpacing(0);
    submit_ = new VornDocSubmitFace([](const VornTheme&) { return Shape::rounded(FormM::submitRadius); },
                                    FormM::submitPaddingVertical, this);
    submit_->setObjectName(QStringLiteral("form.submit"));
    connect(submit_, &QAbstractButton::clicked, this, [this] {
        // Props and values are read at the moment of the press, so a callback or fields brought by
        // setProps apply without connecting again. The canSubmit test keeps a form with unfilled
        // required fields from reaching the host.
        if (props_.onSubmit && canSubmit()) props_.onSubmit(payload(values_, props_.fields));
    });
    if (isEditable()) {
        values_ = initialValues(props_.fields);
        seeded_ = true;
    }
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

// Compares the old and new props, then stores the new ones, and rebuilds only if something drawn
// has changed. Replacing one callback with another therefore leaves the widgets, and the cursor in
// them, untouched.
void VornForm::setProps(Props props)
{
    // Only the names decide whether typed values are dropped; a new label or placeholder rebuilds
    // the rows but fills them with what was already typed.
    const bool namesChanged = namesOf(props.fields) != namesOf(props_.fields);
    const bool layoutChanged = props.fields != props_.fields || props.submitLabel != props_.submitLabel ||
                               static_cast<bool>(props.onSubmit) != isEditable();
    // Must follow the comparisons above, since isEditable() there still has to describe the old
    // props, while below it describes the new ones.
    props_ = std::move(props);
    // A form that became editable starts from its starting values too, as one shown editable at first.
    if (isEditable() && (namesChanged || !seeded_)) {
        values_ = initialValues(props_.fields);
        seeded_ = true;
    }
    if (layoutChanged || namesChanged) rebuild();
}

VornFormStyle VornForm::style(const VornFormField& field) const
{
    return VornFormStyle::resolve(field.kind, field.isRequired, isEditable());
}

QString VornForm::submitTitle() const
{
    return props_.submitLabel.isEmpty() ? QStringLiteral("Submit") : props_.submitLabel;
}

bool VornForm::canSubmit() const { return isEditable() && isSubmittable(values_, props_.fields); }

double VornForm::submitFillOpacity() const
{
    // Tested first because canSubmit() is false for a preview too, and the preview would otherwise
    // get the opacity of a blocked form.
    if (!isEditable()) return FormM::submitPreviewAlpha;
    return canSubmit() ? 1.0 : FormM::submitBlockedAlpha;
}

QAbstractButton* VornForm::submitButton() const { return submit_; }

// Gives each field a starting string by kind: options "Red" and "Blue" start at "Red", a boolean
// at "false", and text kinds at the empty string. An options field without options starts empty as
// well.
VornForm::Values VornForm::initialValues(const QList<VornFormField>& fields)
{
    Values values;
    for (const VornFormField& field : fields) {
        if (VornFormField::isOptions(field.kind))
            values.insert(field.name, field.options.isEmpty() ? QString() : field.options.first());
        else if (VornFormField::isBoolean(field.kind))
            values.insert(field.name, QStringLiteral("false"));
        else
            values.insert(field.name, QString());
    }
    return values;
}

// Optional fields are skipped, so a form without required fields can be submitted at once. A
// required boolean counts as filled only at "true"; other kinds need something left after
// trimming, so three spaces do not count.
bool VornForm::isSubmittable(const Values& values, const QList<VornFormField>& fields)
{
    for (const VornFormField& field : fields) {
        if (!field.isRequired) continue;
        const QString value = values.value(field.name).trimmed();
        const bool filled = VornFormField::isBoolean(field.kind) ? value == QStringLiteral("true") : !value.isEmpty();
        if (!filled) return false;
    }
    return true;
}

// Goes through the fields rather than the values, so the result has an entry for each field name,
// hidden ones included. A name with no stored value yields an empty string.
VornForm::Values VornForm::payload(const Values& values, const QList<VornFormField>& fields)
{
    Values payload;
    for (const VornFormField& field : fields) payload.insert(field.name, values.value(field.name).trimmed());
    return payload;
}

// Marks the fields that start a group heading. A field with no group, or a blank one, does not end
// the current group: for "Contact", none, "Contact", "Billing", "Contact", headings open at the
// first, fourth and fifth fields.
QList<VornFormRun> VornForm::runs(const QList<VornFormField>& fields)
{
    QList<VornFormRun> runs;
    runs.reserve(fields.size());
    std::optional<QString> current;
    for (const VornFormField& field : fields) {
        VornFormRun run{field, std::nullopt};
        if (field.group) {
            const QString trimmed = trimBlanks(*field.group).toString();
            if (!trimmed.isEmpty()) {
                if (current != trimmed) run.opensGroup = trimmed;
                current = trimmed;
            }
        }
        runs << std::move(run);
    }
    return runs;
}

void VornForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colour is resolved on each paint, so a repaint is enough to show a changed scheme.
    const QColor card = VornChromeColorStyle{VornChromeColorStyle::Source::of(VornChromeRole::docCard)}.resolve(this);
    Shape::rounded(FormM::cornerRadius).fill(painter, rect(), card);
}

// Replaces all field widgets with new ones made from the current props and values. Typed text
// survives because the controls read values_ when they are built; cursor position and selection do
// not.
void VornForm::rebuild()
{
    // Cleared before the widgets are deleted, since each binding holds a pointer to a control and
    // a function that uses it.
    bindings_.clear();
    while (QLayoutItem* item = layout_->takeAt(0)) delete item;  // the items only, not their widgets
    // Takes all the old rows with it as its children; the submit button belongs to the form itself
    // and stays alive.
    delete content_;
    content_ = new QWidget(this);
    auto* entries = new QVBoxLayout(content_);
    entries->setContentsMargins(0, 0, 0, 0);
    entries->setSpacing(static_cast<int>(FormM::fieldSpacing));
    for (const VornFormRun& run : runs(props_.fields)) {
        if (run.opensGroup) {
            QLabel* heading = inkLabel(*run.opensGroup, Ink::secondary, footnote(QFont::Bold));
            heading->setObjectName(QStringLiteral("form.group"));
            heading->setContentsMargins(0, static_cast<int>(FormM::groupTopPadding), 0, 0);
            entries->addWidget(heading);
        }
        // A hidden field gives no row, so it leaves no gap between its neighbours.
        if (QWidget* row = fieldRow(run.field)) entries->addWidget(row);
    }
    layout_->addWidget(content_);
    // The gap before the button is the entries' gap; an empty form has only the button.
    layout_->addSpacing(entries->count() > 0 ? static_cast<int>(FormM::fieldSpacing) : 0);
    // The button's old layout item was removed above, so adding it again puts it back below the
    // fields.
    layout_->addWidget(submit_);
    // With nothing to draw the container is hidden, leaving the button alone on the card.
    content_->setVisible(entries->count() > 0);
    refreshSubmit();
    applyScheme(this);
}

// Builds the label line and the control below it, or returns null for a hidden field. Such a field
// still takes part in the starting values and the payload, which go through all the fields.
QWidget* VornForm::fieldRow(const VornFormField& field)
{
    const VornFormStyle fieldStyle = style(field);
    if (fieldStyle.control == Control::hidden) return nullptr;
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(static_cast<int>(FormM::labelSpacing));
    auto* line = new QHBoxLayout;
    line->setSpacing(static_cast<int>(FormM::requiredSpacing));
    if (!field.label.isEmpty()) line->addWidget(inkLabel(field.label, Ink::primary, footnote(QFont::DemiBold)));
    if (fieldStyle.showsRequiredMark) {
        QLabel* mark = inkLabel(QStringLiteral("*"), Ink::red, footnote(QFont::DemiBold));
        mark->setObjectName(QStringLiteral("form.required"));
        line->addWidget(mark);
    }
    line->addStretch(1);
    // The stretch itself counts as one item, so a count of 1 means neither label nor mark was
    // added; the line is then dropped and no spacing is left above the control.
    if (line->count() > 1) column->addLayout(line);
    else delete line;
    column->addWidget(fieldStyle.isEditable ? editable(field, fieldStyle) : preview(field, fieldStyle));
    return row;
}

// Makes the live control, fills it from values_ and registers a binding that can bring it up to
// date later. Object names follow the field: "email" gives "form.field.email" here and
// "form.preview.email" in a preview. The pointer in the binding must be the one passed to write,
// or the control would be refreshed by its own edit.
QWidget* VornForm::editable(const VornFormField& field, const VornFormStyle& fieldStyle)
{
    const QString name = field.name;
    switch (fieldStyle.control) {
    case Control::text:
    case Control::number:
    case Control::secure: {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("form.field.") + name);
        edit->setFont(footnote());
        edit->setPlaceholderText(field.placeholder.value_or(QString()));
        edit->setAccessibleName(field.label);
        if (fieldStyle.control == Control::secure) edit->setEchoMode(QLineEdit::Password);
        edit->setText(valueOf(name));
        // textEdited fires for the user's typing only, so the setText in the binding below does
        // not come back as another write.
        connect(edit, &QLineEdit::textEdited, this, [this, name, edit](const QString& text) { write(name, text, edit); });
        bindings_ << Binding{name, edit, [this, name, edit] {
                                 // Equal text is left alone because setText moves the cursor to
                                 // the end and clears the undo history.
                                 if (edit->text() != valueOf(name)) edit->setText(valueOf(name));
                             }};
        return edit;
    }
    case Control::textarea: {
        auto* well = new TextAreaWell(field, fieldStyle, nullptr);
        QPlainTextEdit* editor = well->editor;
        // Set before the signal is connected, so filling in the stored value does not count as an
        // edit.
        editor->setPlainText(valueOf(name));
        well->showHintFor(valueOf(name));
        connect(editor, &QPlainTextEdit::textChanged, this, [this, name, editor, well] {
            const QString text = editor->toPlainText();
            well->showHintFor(text);
            // textChanged also fires when the binding sets the text. By then the stored value is
            // already the same, so this test stops the echo, while the hint above is updated in
            // both cases.
            if (text != valueOf(name)) write(name, text, editor);
        });
        // The binding names the inner editor, not the well around it, to match the pointer given
        // to write above.
        bindings_ << Binding{name, editor, [this, name, editor] {
                                 if (editor->toPlainText() != valueOf(name)) editor->setPlainText(valueOf(name));
                             }};
        return well;
    }
    case Control::options: {
        auto* menu = new QComboBox;
        menu->setObjectName(QStringLiteral("form.field.") + name);
        menu->setFont(footnote());
        menu->addItems(field.options);
        menu->setAccessibleName(field.label);
        menu->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        const auto select = [this, name, menu] {
            // A value that is not among the options gives -1, which leaves the menu with no
            // selection rather than a wrong one.
            const int index = menu->findText(valueOf(name), Qt::MatchExactly);
            if (menu->currentIndex() != index) menu->setCurrentIndex(index);
        };
        select();
        const QStringList options = field.options;
        // activated fires for a choice by the user and not for setCurrentIndex, so select can run
        // without causing a write.
        connect(menu, &QComboBox::activated, this,
                [this, name, menu, options](int index) { write(name, options.value(index), menu); });
        bindings_ << Binding{name, menu, select};
        return menu;
    }
    case Control::checkbox: {
        // The placeholder serves as the caption beside the box, with the label as fallback; the
        // label is still drawn above it by fieldRow.
        auto* box = new QCheckBox(field.placeholder.value_or(field.label));
        box->setObjectName(QStringLiteral("form.field.") + name);
        box->setFont(footnote());
        setInk(box, Ink::primary);
        box->setAccessibleName(field.label);
        box->setChecked(valueOf(name) == QStringLiteral("true"));
        // toggled also fires for setChecked, so a refresh writes once more. With two boxes of one
        // name, ticking the first checks the second, whose write finds the first already checked,
        // and the exchange ends there.
        connect(box, &QCheckBox::toggled, this, [this, name, box](bool on) {
            write(name, on ? QStringLiteral("true") : QStringLiteral("false"), box);
        });
        bindings_ << Binding{name, box, [this, name, box] {
                                 const bool on = valueOf(name) == QStringLiteral("true");
                                 if (box->isChecked() != on) box->setChecked(on);
                             }};
        return box;
    }
    case Control::hidden: break;
    }
    // fieldRow returns before a hidden field gets here, so this only gives the function a result
    // on every path.
    return new QWidget;
}

// Draws a still picture of the control: labels and grounds only, with no signals, no bindings and
// no use of values_.
QWidget* VornForm::preview(const VornFormField& field, const VornFormStyle& fieldStyle)
{
    const QString placeholder = field.placeholder.value_or(QString());
    const int horizontal = static_cast<int>(FormM::controlPaddingHorizontal);
    switch (fieldStyle.control) {
    case Control::number: {
        auto* well = new VornDocGround(Shape::rounded(FormM::controlRadius), VornDocGround::role(VornChromeRole::docInset));
        auto* row = new QHBoxLayout(well);
        row->setContentsMargins(horizontal, 0, horizontal, 0);
        row->setSpacing(static_cast<int>(FormM::optionSpacing));
        row->addWidget(inkLabel(QStringLiteral("#"), Ink::secondary, footnote(QFont::DemiBold)));
        if (!placeholder.isEmpty()) row->addWidget(inkLabel(placeholder, Ink::tertiary, footnote()));
        row->addStretch(1);
        well->setMinimumHeight(static_cast<int>(fieldStyle.minHeight));
        well->setObjectName(QStringLiteral("form.preview.") + field.name);
        return well;
    }
    case Control::options: {
        auto* strip = new QScrollArea;
        strip->setFrameShape(QFrame::NoFrame);
        strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setWidgetResizable(false);
        strip->viewport()->setAutoFillBackground(false);
        strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
        auto* chips = new QWidget;
        auto* row = new QHBoxLayout(chips);
        row->setContentsMargins(0, static_cast<int>(FormM::optionStripPaddingVertical), 0,
                                static_cast<int>(FormM::optionStripPaddingVertical));
        row->setSpacing(static_cast<int>(FormM::optionSpacing));
        for (const QString& option : field.options) {
            auto* chip = new VornDocGround(Shape::capsule(), VornDocGround::role(VornChromeRole::docInset));
            chip->setObjectName(QStringLiteral("form.option"));
            auto* inside = new QHBoxLayout(chip);
            inside->setContentsMargins(static_cast<int>(FormM::optionPaddingHorizontal), static_cast<int>(FormM::optionPaddingVertical),
                                       static_cast<int>(FormM::optionPaddingHorizontal), static_cast<int>(FormM::optionPaddingVertical));
            inside->addWidget(inkLabel(option, Ink::primary, footnote()));
            row->addWidget(chip);
        }
        // With no options the strip shows the placeholder, or "No options" if the field has none,
        // so the row is not left without content.
        if (field.options.isEmpty())
            row->addWidget(inkLabel(field.placeholder.value_or(QStringLiteral("No options")), Ink::tertiary, footnote()));
        // The strip does not resize its widget, so the chips must have their full size before they
        // are handed over; a long row then runs past the edge instead of being squeezed.
        chips->adjustSize();
        strip->setWidget(chips);
        // The strip shows the card through it (setWidget turns the widget's own ground on).
        chips->setAutoFillBackground(false);
        // Fixed to the height of the chips, because a scroll area would otherwise claim a height
        // of its own.
        strip->setFixedHeight(chips->sizeHint().height());
        strip->setObjectName(QStringLiteral("form.preview.") + field.name);
        return strip;
    }
    case Control::checkbox: {
        auto* box = new QWidget;
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(static_cast<int>(FormM::checkboxSpacing));
        row->addWidget(new SquareGlyph);
        row->addWidget(inkLabel(field.placeholder.value_or(field.label), Ink::primary, footnote()));
        row->addStretch(1);
        box->setObjectName(QStringLiteral("form.preview.") + field.name);
        return box;
    }
    default: {
        // The hint well of the text kinds, a text area's and a password's (its hint shown in clear).
        auto* well = new VornDocGround(Shape::rounded(FormM::controlRadius), VornDocGround::role(VornChromeRole::docInset));
        auto* row = new QHBoxLayout(well);
        const int vertical = static_cast<int>(FormM::controlPaddingVertical);
        row->setContentsMargins(horizontal, vertical, horizontal, vertical);
        QLabel* hint = inkLabel(placeholder, Ink::tertiary, footnote());
        hint->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
        row->addWidget(hint);
        well->setMinimumHeight(static_cast<int>(fieldStyle.minHeight));
        well->setObjectName(QStringLiteral("form.preview.") + field.name);
        return well;
    }
    }
}

// Stores the value under the field's name and brings other controls of that name into line. The
// insert comes first because the refresh functions read the stored value, not the argument.
void VornForm::write(const QString& name, const QString& value, const void* from)
{
    values_.insert(name, value);
    for (const Binding& binding : bindings_) {
        // The control the edit came from is skipped, so its text is not set again while the user
        // is typing in it.
        if (binding.name != name || binding.control == from) continue;
        binding.refresh();
    }
    // Any edit can fill or empty a required field, so the button is brought up to date after each
    // write.
    refreshSubmit();
}

// Passes title, opacity, enabled state and accessible name together, so they cannot disagree. For
// an editable form labelled "Send" with a required field still empty, these are "Send", the
// blocked opacity, false and "Send".
void VornForm::refreshSubmit()
{
    // The preview's button is announced as such whatever its title.
    submit_->setFace(submitTitle(), submitFillOpacity(), canSubmit(),
                     isEditable() ? submitTitle() : QStringLiteral("Submit preview — disabled"));
}

} // namespace VornDocKit
