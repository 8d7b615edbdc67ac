#include "VornDocKit/Blocks/Faq/VornFaq.h"

#include "Platform/ViewKit/BandedPaint.h"
#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Blocks/Markdown/VornDocProseText.h"
#include "VornDocKit/Primitives/VornDocColorWord.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocSymbolMark.h"
#include "VornDocKit/Primitives/VornPointingHand.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace VornDocKit {

namespace FaqM = VornFaqMetrics;

namespace {

// The hairline between two rows.
class FaqRule final : public QWidget {
public:
    explicit FaqRule(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("vorndoc.faq.rule"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), vornSeparator.resolve(this)); }
};

} // namespace

VornFaqQuestion::VornFaqQuestion(VornFaq* faq, QString key, const QString& question, QWidget* parent)
    : QWidget(parent), faq_(faq), key_(std::move(key))
{
    setObjectName(QStringLiteral("vorndoc.faq.question"));
    install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    auto* line = new QHBoxLayout(this);
    const int padding = static_cast<int>(FaqM::questionPaddingVertical);
    line->setContentsMargins(0, padding, 0, padding);
    line->setSpacing(static_cast<int>(FaqM::indicatorSpacing));
    label_ = new QLabel(question, this);
    label_->setObjectName(QStringLiteral("vorndoc.faq.questionText"));
    // The question is shown as written: no markup is read in it.
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setFont(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
    setInk(label_, Ink::primary);
    line->addWidget(label_, 1);
    indicator_ = new VornDocSymbolMark(QStringLiteral("chevron.right"), FaqM::indicatorSide,
                                       [](const QWidget* mark) { return inkColor(Ink::secondary, VornDocEnvironment::of(mark)); }, this);
    indicator_->setObjectName(QStringLiteral("vorndoc.faq.indicator"));
    line->addWidget(indicator_, 0, Qt::AlignVCenter);
    hand_ = new VornPointingHand(this);
    setAccessibleDescription(VornFaqStyle::hint(false));
}

QString VornFaqQuestion::accessibleLabel() const { return label_->text(); }

void VornFaqQuestion::setExpanded(bool expanded)
{
    indicator_->setSymbol(expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
    setAccessibleDescription(VornFaqStyle::hint(expanded));
}

void VornFaqQuestion::setHand(bool wanted) { hand_->setWanted(wanted); }

bool VornFaqQuestion::handPushed() const { return hand_->pushed(); }

bool VornFaqQuestion::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::Enter: faq_->hoverEntered(key_); break;
    case QEvent::HoverLeave:
    case QEvent::Leave: faq_->hoverLeft(key_); break;
    default: break;
    }
    return QWidget::event(event);
}

void VornFaqQuestion::mousePressEvent(QMouseEvent* event)
{
    // Taken, so that the release comes back here.
    if (event->button() == Qt::LeftButton) return event->accept();
    QWidget::mousePressEvent(event);
}

void VornFaqQuestion::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        faq_->toggle(key_);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void VornFaqQuestion::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        faq_->toggle(key_);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

VornFaqRow::VornFaqRow(VornFaq* faq, QString key, VornFaqItem item, QWidget* parent) : QWidget(parent), item_(std::move(item))
{
    setObjectName(QStringLiteral("vorndoc.faq.row"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    question_ = new VornFaqQuestion(faq, std::move(key), item_.question, this);
    column->addWidget(question_);
}

void VornFaqRow::setExpanded(bool expanded)
{
    question_->setExpanded(expanded);
    if (expanded && !content_) {
        content_ = new QWidget(this);
        content_->setObjectName(QStringLiteral("vorndoc.faq.answer"));
        auto* inner = new QVBoxLayout(content_);
        inner->setContentsMargins(0, static_cast<int>(FaqM::answerPaddingTop), 0, static_cast<int>(FaqM::answerPaddingBottom));
        answer_ = new VornDocProseText(VornFaq::attributedAnswer(item_.answer), {textStyleFont(TextStyle::footnote), VornDocProseText::Ink::secondary},
                                       content_);
        inner->addWidget(answer_);
        layout()->addWidget(content_);
    }
    if (content_) content_->setVisible(expanded);
}

VornFaq::VornFaq(Props props, QWidget* parent) : VornDocCollapsingView(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.faq"));
    column_ = new QVBoxLayout(this);
    const int side = static_cast<int>(FaqM::paddingHorizontal);
    column_->setContentsMargins(side, 0, side, 0);
    column_->setSpacing(0);
    rebuild();
    followScheme(this);
    repaintOnSchemeChange(this);
}

void VornFaq::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    rebuild();
}

VornDocAttributedText VornFaq::attributedAnswer(const QString& answer) { return VornDocProseText::reflowedInline(answer); }

void VornFaq::rebuild()
{
    for (VornFaqRow* row : rows_) delete row;
    for (QWidget* rule : rules_) delete rule;
    rows_.clear();
    rules_.clear();
    const VornFaqStyle resolved = style();
    QSet<QString> kept;
    for (qsizetype i = 0; i < props_.items.size(); ++i) {
        const QString key = VornFaqStyle::rowKey(i, props_.items[i]);
        auto* row = new VornFaqRow(this, key, props_.items[i], this);
        column_->addWidget(row);
        rows_.append(row);
        if (expanded_.contains(key)) {
            kept.insert(key);
            row->setExpanded(true);
        }
        if (resolved.showsRule(i)) {
            auto* rule = new FaqRule(this);
            column_->addWidget(rule);
            rules_.append(rule);
        }
    }
    // Rows no longer there forget that they were open.
    expanded_ = kept;
    if (hovered_ && !std::any_of(rows_.begin(), rows_.end(), [&](VornFaqRow* row) { return row->question()->key() == *hovered_; })) hovered_.reset();
    refreshHands();
    followContent();
    applyScheme(this);
    updateGeometry();
}

void VornFaq::setExpanded(const QString& key, bool expanded)
{
    if (expanded == expanded_.contains(key)) return;
    const auto row = std::find_if(rows_.begin(), rows_.end(), [&](VornFaqRow* r) { return r->question()->key() == key; });
    if (row == rows_.end()) return;
    if (expanded) expanded_.insert(key);
    else expanded_.remove(key);
    (*row)->setExpanded(expanded);
    if (expanded) applyScheme(*row);
    updateGeometry();
    emit expandedChanged(key, expanded);
}

void VornFaq::hoverEntered(const QString& key)
{
    hovered_ = key;
    refreshHands();
}

void VornFaq::hoverLeft(const QString& key)
{
    // A late leave of the row just left must not take the hand from the row now under the pointer.
    if (hovered_ == key) hovered_.reset();
    refreshHands();
}

void VornFaq::refreshHands()
{
    for (VornFaqRow* row : rows_) row->question()->setHand(hovered_ == row->question()->key());
}

void VornFaq::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ground = vornSecondaryBackground.resolve(this);
    Platform::ViewKit::paintInBands(painter, event->rect() & rect(),
                                    [&] { Platform::ViewKit::Shape::rounded(FaqM::cornerRadius).fill(painter, QRectF(rect()), ground); });
}

} // namespace VornDocKit
