/*
 * Builds and paints the provenance card for a generated passage. Props go through the style into
 * refresh, which replaces the children with either the placard or a head line and an optional
 * passage. The head holds the badge, the model, the date and the review word, and speaks for them
 * as one element. The border is not stored: paintEvent asks outlineColor for it on each paint, so
 * it follows both the review flag and the current theme.
 */
#include "VornDocKit/Blocks/AiGenerated/VornAiGenerated.h"

#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/MarkdownBlockView.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocChromeEmptyState.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace AiGeneratedM = VornAiGeneratedMetrics;

namespace {

// The head line speaks for the card's provenance as one element.
class AiGeneratedHead final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    // Installs no layout of its own; refresh adds the row and its labels, while the spoken text
    // comes ready-made from the style.
    explicit AiGeneratedHead(QString label) : label_(std::move(label))
    {
        setObjectName(QStringLiteral("aiGenerated.head"));
        install();
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return label_; }

private:
    QString label_;
};

QLabel* metaLabel(const QString& text, const char* name)
{
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    // Model and date are the author's text. QLabel would otherwise guess the format and could
    // render something like "<b>x</b>" as markup instead of showing it as typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(VornDocTypography::monospaced(VornDocTypography::meta()));
    setInk(label, Ink::secondary);
    return label;
}

} // namespace

VornAiGenerated::VornAiGenerated(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("aiGenerated"));
    // refresh casts layout() to this column, so it has to be installed first.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(static_cast<int>(AiGeneratedM::spacing));
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

VornAiGenerated::VornAiGenerated(QWidget* parent) : VornAiGenerated(Props{}, parent) {}

void VornAiGenerated::setProps(Props props)
{
    // Unchanged props leave the children alone; anything else rebuilds them all, so no pointer to
    // a child should be kept across a change.
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QColor VornAiGenerated::outlineColor() const
{
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    // A reviewed passage is outlined in the theme's accent, an unreviewed one in the secondary
    // text colour of the current scheme.
    QColor color = props_.reviewed ? environment.vornTheme.accent : SystemChrome::secondaryForeground(environment.scheme());
    // Scales the alpha the colour already has instead of replacing it: a colour at 0.5 with a
    // factor of 0.4 would end at 0.2.
    color.setAlphaF(color.alphaF() * static_cast<float>(props_.reviewed ? AiGeneratedM::reviewedStrokeAlpha
                                                                         : AiGeneratedM::unreviewedStrokeAlpha));
    return color;
}

void VornAiGenerated::refresh()
{
    const VornAiGeneratedStyle resolved = style();
    // The badge and review label are missing from this list on purpose. They are children of the
    // head and are destroyed with it, so deleting them afterwards would free them twice; their
    // pointers still need clearing below.
    for (QWidget* part : std::initializer_list<QWidget*>{head_, passage_, placard_}) delete part;
    head_ = nullptr;
    badge_ = nullptr;
    review_ = nullptr;
    passage_ = nullptr;
    placard_ = nullptr;
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (resolved.isEmpty) {
        column->setContentsMargins(0, 0, 0, 0);
        placard_ = new VornDocChromeEmptyState(VornAiGeneratedStyle::headSymbol(), VornAiGeneratedStyle::title(),
                                               VornAiGeneratedStyle::emptyDetail(), this);
        column->addWidget(placard_);
        update();
        return;
    }
    const int padding = static_cast<int>(AiGeneratedM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    head_ = new AiGeneratedHead(resolved.accessibilityLabel);
    // Installed on the head before anything is added, so each widget put in the row becomes a
    // child of the head and goes when it goes.
    auto* row = new QHBoxLayout(head_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(AiGeneratedM::headSpacing));
    QFont badgeFont = VornDocTypography::meta();
    badgeFont.setWeight(QFont::Bold);
    // The fill is passed as a function of the environment, so the accent isn't fixed at the moment
    // the badge is built. The word on it is white in any theme.
    badge_ = new VornDocChip(VornAiGeneratedStyle::badgeWord(),
                             {badgeFont, AiGeneratedM::badgePaddingHorizontal, AiGeneratedM::badgePaddingVertical,
                              [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; },
                              [](const VornDocEnvironment&) { return QColor(Qt::white); }, AiGeneratedM::badgeCornerRadius});
    badge_->setObjectName(QStringLiteral("aiGenerated.badge"));
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    // A missing model or date gets no label at all, so the row has no empty gap and the review
    // word moves up beside the badge.
    if (resolved.model) row->addWidget(metaLabel(*resolved.model, "aiGenerated.model"), 0, Qt::AlignVCenter);
    if (resolved.date) row->addWidget(metaLabel(*resolved.date, "aiGenerated.date"), 0, Qt::AlignVCenter);
    review_ = new QLabel(resolved.reviewWord);
    review_->setObjectName(QStringLiteral("aiGenerated.review"));
    review_->setFont(VornDocTypography::meta());
    setInk(review_, resolved.isReviewed ? Ink::accent : Ink::secondary);
    row->addWidget(review_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addWidget(head_);
    if (resolved.hasBody) {
        // Uses the card's environment, because the passage has no parent before it is added to the
        // column.
        passage_ = new MarkdownBlockView(props_.content, VornDocEnvironment::of(this));
        passage_->setObjectName(QStringLiteral("aiGenerated.passage"));
        column->addWidget(passage_);
    }
    // Comes after the head and passage have joined the card, so the scheme is applied with the new
    // children in place.
    applyScheme(this);
    update();
}

void VornAiGenerated::paintEvent(QPaintEvent*)
{
    // In the empty arm the placard fills the whole widget, so no card is painted behind it.
    if (placard_) return;
    const VornTheme theme = VornDocEnvironment::of(this).vornTheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Platform::ViewKit::Shape card = theme.cardShape();
    card.fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
    // The width is the card's own constant, not the theme's border width, so a theme changes this
    // outline's shape and colour but not its thickness.
    card.strokeInside(painter, QRectF(rect()), outlineColor(), AiGeneratedM::strokeWidth);
}

} // namespace VornDocKit
