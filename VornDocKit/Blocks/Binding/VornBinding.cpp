#include "VornDocKit/Blocks/Binding/VornBinding.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace VornDocKit {

namespace BindingM = VornBindingMetrics;

namespace {

QLabel* bindingText(const QString& text, const QFont& font, Ink ink, const char* name, bool wraps = false)
{
    QLabel* label = wraps ? new VornDocWrappedLabel(text) : new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setInk(label, ink);
    return label;
}

// A row read as "event: action"; its words are not read again on their own.
class BindingRowView final : public VornDocAccessibleGroup {
public:
    explicit BindingRowView(const VornBindingRow& row) : VornDocAccessibleGroup(Reading::combined)
    {
        setObjectName(QStringLiteral("binding.row"));
        setAccessibleLabel(row.event + QStringLiteral(": ") + row.action);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(static_cast<int>(BindingM::rowLabelSpacing));
        QFont key = VornDocTypography::meta();
        key.setWeight(QFont::DemiBold);
        QLabel* event = bindingText(row.event, key, Ink::secondary, "binding.event");
        event->setFixedWidth(static_cast<int>(BindingM::keyWidth));
        layout->addWidget(event, 0, Qt::AlignTop);
        QLabel* action = bindingText(row.action, VornDocTypography::monospaced(VornDocTypography::meta()), Ink::primary, "binding.action", true);
        layout->addWidget(action, 1, Qt::AlignTop);
    }
};

} // namespace

VornBinding::VornBinding(Props props, QWidget* parent) : VornDocAccessibleGroup(Reading::container, parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("binding"));
    auto* column = new QVBoxLayout(this);
    const int padding = static_cast<int>(BindingM::padding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(static_cast<int>(BindingM::spacing));
    refresh();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornBinding::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

QList<QWidget*> VornBinding::rows() const
{
    QList<QWidget*> rows;
    for (QWidget* row : findChildren<QWidget*>(QStringLiteral("binding.row"))) rows << row;
    return rows;
}

void VornBinding::refresh()
{
    delete head_;
    delete body_;
    const VornBindingStyle resolved = style();
    setAccessibleLabel(resolved.accessibilityLabel);

    // The head is not read on its own: the card's label speaks for it.
    auto* head = new VornDocAccessibleGroup(Reading::combined);
    head->setObjectName(QStringLiteral("binding.head"));
    auto* row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(static_cast<int>(BindingM::headSpacing));
    auto* glyph = new VornDocGlyphView(VornBindingStyle::headSymbol(), BindingM::headGlyph, QFont::Medium);
    glyph->setObjectName(QStringLiteral("binding.glyph"));
    setInk(glyph, Ink::accent);
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    row->addWidget(bindingText(resolved.sourceLabel, VornDocTypography::bodyCode(), Ink::primary, "binding.source"), 0, Qt::AlignVCenter);
    auto* arrow = new VornDocSymbolMark(VornBindingStyle::arrowSymbol(), BindingM::arrowSize, [](const QWidget* mark) {
        return inkColor(Ink::secondary, VornDocEnvironment::of(mark));
    });
    arrow->setObjectName(QStringLiteral("binding.arrow"));
    row->addWidget(arrow, 0, Qt::AlignVCenter);
    row->addWidget(bindingText(resolved.targetLabel, VornDocTypography::bodyCode(), Ink::primary, "binding.target"), 0, Qt::AlignVCenter);
    row->addStretch(1);
    head_ = head;
    layout()->addWidget(head_);

    if (resolved.isEmpty) {
        body_ = bindingText(resolved.countSentence, VornDocTypography::meta(), Ink::tertiary, "binding.empty");
    } else {
        body_ = new QWidget;
        auto* rows = new QVBoxLayout(body_);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(static_cast<int>(BindingM::rowSpacing));
        for (const VornBindingRow& event : resolved.rows) rows->addWidget(new BindingRowView(event));
    }
    layout()->addWidget(body_);
    applyScheme(this);
}

void VornBinding::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Shape::rounded(BindingM::cornerRadius).fill(painter, QRectF(rect()), vornSecondaryBackground.resolve(this));
}

} // namespace VornDocKit
