/*
 * Draws the card in layers: paintEvent fills the background, the layout stacks the head, an
 * optional confirm row and the form, and a separate child strokes the outline on top. The form is
 * made once and updated in place, which keeps its contents, while the head and confirm row are
 * deleted and rebuilt when what they show changes. The resolved style is never stored: style()
 * derives it from props_ on each call, so props_ has to be set before anything asks for it.
 */
#include "VornDocKit/Blocks/Action/VornAction.h"

#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocInlineMarkdown.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace ActionM = VornActionMetrics;

namespace {

// Qt's layouts take whole numbers, so a fraction is cut off, not rounded: 7.9 becomes 7.
int actionPoints(double value) { return static_cast<int>(value); }

// The pill's text sits centred in its padded capsule: its baseline is half the spare height down plus the
// pill font's ascent. The target's first baseline is its ascent. The lower of the two gets the difference
// above it, so both baselines share one line.
void alignBaselines(QHBoxLayout* row, QWidget* pill, VornDocProseText* text)
{
    // Has to match the font the pill draws with, or the computed baseline is off.
    QFont pillFont = VornDocTypography::meta();
    pillFont.setWeight(QFont::Bold);
    const QFontMetricsF pillMetrics(pillFont);
    // With a pill 20 high and a font 14 high of ascent 11, the baseline is (20 - 14) / 2 + 11 =
    // 14.
    const double pillBaseline = (pill->sizeHint().height() - pillMetrics.height()) / 2 + pillMetrics.ascent();
    const double textBaseline = text->firstAscent();
    const int shift = qRound(std::abs(pillBaseline - textBaseline));
    // `lower` means the smaller baseline number, the widget whose words sit higher on screen. With
    // the pill at 14 and the text at 12, the text is chosen and moves down by 2.
    QWidget* lower = pillBaseline < textBaseline ? pill : static_cast<QWidget*>(text);
    // Finds the widget only if it is already in the row, so both must be added before this
    // function is called.
    row->setAlignment(lower, Qt::AlignTop);
    lower->setContentsMargins(0, shift, 0, 0);
}

// The card's outline, drawn over the children: the form's own card reaches the edges of the action's.
class ActionOutline final : public QWidget {
public:
    // The action is also the Qt parent, so the outline is destroyed with it and action_ stays
    // valid for as long as the outline paints.
    explicit ActionOutline(VornAction* action) : QWidget(action), action_(action)
    {
        setObjectName(QStringLiteral("action.outline"));
        // The outline covers the whole card; without this it would take the clicks meant for the
        // form's fields and button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        theme.cardShape().strokeInside(painter, QRectF(rect()), action_->strokeColor(), theme.borderW);
    }

private:
    VornAction* action_;
};

} // namespace

VornAction::VornAction(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("action"));
    setAttribute(Qt::WA_StyledBackground, false);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    form_ = new VornForm(formProps(), this);
    form_->setObjectName(QStringLiteral("action.form"));
    layout_->addWidget(form_);
    // Must exist before rebuildHead(), which raises it as its last layout step.
    outline_ = new ActionOutline(this);
    rebuildHead();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornAction::setProps(Props props)
{
    // Taken before props_ is replaced, since style() reads props_; later it would compare the new
    // style with itself.
    const VornActionStyle before = style();
    props_ = std::move(props);
    // Runs even when the head stays as it is. The style knows only the number of fields and
    // whether a callback is set, so two fields swapped for two others leave it equal while the
    // form still has to change.
    form_->setProps(formProps());
    if (style() != before || (confirmRow_ != nullptr) != style().showsConfirm) rebuildHead();
    // The prompt's words may change while the style's flags do not.
    else if (confirmRow_ && confirmRow_->property("prompt").toString() != style().confirm.value_or(QString()))
        rebuildHead();
}

VornActionStyle VornAction::style() const
{
    return VornActionStyle::resolve(props_.method, props_.target, props_.label, props_.confirm,
                                    static_cast<int>(props_.fields.size()), static_cast<bool>(props_.onSubmit));
}

VornForm::Props VornAction::formProps() const
{
    // The button's words come from the resolved style, not the raw label, so a blank label still
    // gets its fallback.
    return {props_.fields, style().submitLabel, props_.onSubmit};
}

void VornAction::rebuildHead()
{
    // Deleting a widget also takes it out of the layout and destroys its children, so the old pill
    // and target go with the head. On the first call both pointers are null and nothing happens.
    delete head_;
    delete confirmRow_;
    // The head is replaced below in every case, the confirm row only when a prompt shows. Without
    // this reset confirmRow() and setProps() would use a deleted widget.
    confirmRow_ = nullptr;
    const VornActionStyle resolved = style();

    head_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, this);
    head_->setObjectName(QStringLiteral("action.head"));
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    auto* row = new QHBoxLayout(head_);
    row->setContentsMargins(actionPoints(ActionM::headPaddingHorizontal), actionPoints(ActionM::headPaddingVertical),
                            actionPoints(ActionM::headPaddingHorizontal), actionPoints(ActionM::headPaddingVertical));
    row->setSpacing(actionPoints(ActionM::headSpacing));
    pill_ = new VornDocMethodPill(resolved.verb, head_);
    pill_->setObjectName(QStringLiteral("action.pill"));
    row->addWidget(pill_, 0, Qt::AlignTop);
    target_ = new VornDocProseText({resolved.target, {}}, {VornDocTypography::bodyCode(), VornDocProseText::Ink::primary}, head_);
    target_->setObjectName(QStringLiteral("action.target"));
    // Grows downwards as it wraps; never wider than the words ask.
    target_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    row->addWidget(target_, 0, Qt::AlignTop);
    row->addStretch(1);
    alignBaselines(row, pill_, target_);
    // The form is already in the layout, so index 0 puts the head above it; a confirm row then
    // goes in at index 1, between the two.
    layout_->insertWidget(0, head_);

    if (resolved.showsConfirm && props_.confirm) {
        confirmRow_ = new VornDocAccessibleGroup(VornDocAccessibleGroup::Reading::combined, this);
        confirmRow_->setObjectName(QStringLiteral("action.confirm"));
        // Keeps the prompt as written, before its markdown is parsed, so that setProps() can tell
        // whether the words changed.
        confirmRow_->setProperty("prompt", *resolved.confirm);
        const QList<VornDocInlineRun> runs = VornDocInlineMarkdown::runs(*resolved.confirm);
        confirmRow_->setAccessibleLabel(VornDocInlineMarkdown::plainText(runs));
        auto* confirm = new QHBoxLayout(confirmRow_);
        confirm->setContentsMargins(actionPoints(ActionM::headPaddingHorizontal), 0, actionPoints(ActionM::headPaddingHorizontal),
                                    actionPoints(ActionM::confirmPaddingBottom));
        confirm->setSpacing(actionPoints(ActionM::confirmSpacing));
        const QFontMetricsF meta(VornDocTypography::meta());
        // As tall as one line of the prompt's font. The colour is passed as a function of the
        // widget, so it can be looked up again after a scheme change.
        auto* symbol = new VornDocSymbolMark(VornActionStyle::confirmSymbol(), meta.height(), [](const QWidget* mark) {
            return VornDocColorWords::color(VornDocColorWord::orange, VornDocEnvironment::of(mark).scheme());
        }, confirmRow_);
        symbol->setObjectName(QStringLiteral("action.confirm.symbol"));
        confirm->addWidget(symbol, 0, Qt::AlignTop);
        auto* prompt = new VornDocProseText(VornDocAttributedText::of(runs, VornDocTypography::bodyCode()),
                                            {VornDocTypography::meta(), VornDocProseText::Ink::secondary}, confirmRow_);
        prompt->setObjectName(QStringLiteral("action.confirm.text"));
        prompt->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        confirm->addWidget(prompt, 0, Qt::AlignTop);
        confirm->addStretch(1);
        layout_->insertWidget(1, confirmRow_);
    }
    // Newly made children are stacked above older ones, so the new head would otherwise cover the
    // outline.
    outline_->raise();
    applyScheme(this);
}

QColor VornAction::fillColor() const { return vornTertiaryBackground.resolve(this); }
QColor VornAction::strokeColor() const { return vornSeparator.resolve(this); }

void VornAction::paintEvent(QPaintEvent*)
{
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card = theme.cardShape();
    card.fill(painter, QRectF(rect()), fillColor());
}

void VornAction::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The outline is not in the layout, so it has to be given the card's size by hand at each
    // resize.
    outline_->setGeometry(rect());
    outline_->raise();
}

} // namespace VornDocKit
