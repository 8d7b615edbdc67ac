#include "VornDocKit/Primitives/VornDocListRow.h"
#include "VornDocKit/Primitives/VornDocWrappedLabel.h"

#include "Platform/ViewKit/Shapes.h"
#include "VornDocKit/Primitives/VornDocChip.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace {

QFont listPillFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// A name on one line, cut at the end where the row is narrower.
class ListRowName final : public QLabel {
public:
    explicit ListRowName(QString text) : QLabel(), full_(std::move(text))
    {
        setTextFormat(Qt::PlainText);
        setFont(VornDocTypography::bodyCode());
        setText(full_);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), QLabel::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        const QString shown = QFontMetricsF(font()).elidedText(full_, Qt::ElideRight, width());
        if (shown != text()) setText(shown);
    }

private:
    QString full_;
};

} // namespace

VornDocPillRun::VornDocPillRun(QStringList words, VornDocPillLook look, QWidget* parent)
    : QWidget(parent), words_(std::move(words)), look_(look)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    repaintOnSchemeChange(this);
}

QList<QRectF> VornDocPillRun::pillRects(qreal width) const
{
    const QFontMetricsF metrics(listPillFont());
    const qreal height = metrics.height() + 2 * look_.paddingVertical;
    QList<QRectF> rects;
    qreal x = 0;
    for (const QString& word : words_) {
        if (x >= width) break;
        const QRectF pill(x, 0, metrics.horizontalAdvance(word) + 2 * look_.paddingHorizontal, height);
        rects.append(pill);
        x = pill.right() + look_.spacing;
    }
    return rects;
}

QSize VornDocPillRun::sizeHint() const
{
    const QFontMetricsF metrics(listPillFont());
    if (!naturalWidth_) {
        qreal width = 0;
        for (const QString& word : words_) width += metrics.horizontalAdvance(word) + 2 * look_.paddingHorizontal + look_.spacing;
        naturalWidth_ = words_.isEmpty() ? 0 : width - look_.spacing;
    }
    return {int(std::ceil(*naturalWidth_)), int(std::ceil(metrics.height() + 2 * look_.paddingVertical))};
}

void VornDocPillRun::paintEvent(QPaintEvent*)
{
    const QColor accent = VornDocEnvironment::of(this).vornTheme.accent;
    QColor wash = accent;
    wash.setAlphaF(accent.alphaF() * look_.tintAlpha);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(listPillFont());
    painter.setPen(accent);
    const QFontMetricsF metrics(listPillFont());
    const QList<QRectF> rects = pillRects(width());
    for (qsizetype i = 0; i < rects.size(); ++i) {
        Platform::ViewKit::Shape::rounded(look_.cornerRadius).fill(painter, rects[i], wash);
        painter.drawText(QPointF(rects[i].left() + look_.paddingHorizontal, look_.paddingVertical + metrics.ascent()), words_[i]);
    }
}

VornDocListRow::VornDocListRow(const VornDocListRowContent& content, double lineSpacing, const VornDocPillLook& pillLook, QWidget* parent)
    : VornDocAccessibleGroup(Reading::combined, parent)
{
    const std::optional<QString>& detail = content.detail;
    const QStringList& pills = content.pills;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(lineSpacing));
    name_ = new ListRowName(content.name);
    name_->setObjectName(QStringLiteral("row.name"));
    setInk(name_, Ink::primary);
    QStringList spoken{content.name};
    if (content.badge || content.aside) {
        auto* line = new QHBoxLayout;
        line->addWidget(name_, 0, Qt::AlignBaseline);
        if (const auto& badge = content.badge) {
            line->setSpacing(qRound(badge->spacing));
            QFont font = VornDocTypography::meta();
            font.setWeight(QFont::DemiBold);
            const double alpha = badge->look.tintAlpha;
            badge_ = new VornDocChip(badge->word,
                                     {font, badge->look.paddingHorizontal, badge->look.paddingVertical,
                                      [alpha](const VornDocEnvironment& environment) {
                                          QColor wash = environment.vornTheme.accent;
                                          wash.setAlphaF(wash.alphaF() * alpha);
                                          return wash;
                                      },
                                      [](const VornDocEnvironment& environment) { return environment.vornTheme.accent; },
                                      badge->look.cornerRadius});
            badge_->setObjectName(QStringLiteral("row.badge"));
            line->addWidget(badge_, 0, Qt::AlignVCenter);
            spoken << badge->word;
        } else {
            line->setSpacing(qRound(content.asideSpacing));
        }
        if (content.aside) {
            aside_ = new ListRowName(*content.aside);
            aside_->setObjectName(QStringLiteral("row.aside"));
            aside_->setFont(VornDocTypography::monospaced(VornDocTypography::meta()));
            setInk(aside_, Ink::secondary);
            line->addWidget(aside_, 0, Qt::AlignBaseline);
            spoken << *content.aside;
        }
        line->addStretch(1);
        column->addLayout(line);
    } else {
        column->addWidget(name_);
    }
    if (detail) {
        detail_ = new VornDocWrappedLabel(*detail);
        detail_->setObjectName(QStringLiteral("row.detail"));
        detail_->setFont(VornDocTypography::meta());
        setInk(detail_, Ink::secondary);
        column->addWidget(detail_);
        spoken << *detail;
    }
    if (!pills.isEmpty()) {
        pills_ = new VornDocPillRun(pills, pillLook);
        pills_->setObjectName(QStringLiteral("row.pills"));
        column->addWidget(pills_);
        // A reader hears the words as written, however many there are; the line is what a person sees.
        spoken << pills.join(u' ');
    }
    setAccessibleLabel(spoken.join(QStringLiteral(", ")));
}

VornDocListRows::VornDocListRows(const QList<VornDocListRowContent>& rows, double rowSpacing, double lineSpacing,
                                 const VornDocPillLook& pillLook, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("card.rows"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(rowSpacing));
    rows_.reserve(rows.size());
    for (const VornDocListRowContent& row : rows) {
        auto* view = new VornDocListRow(row, lineSpacing, pillLook, this);
        rows_.append(view);
        column->addWidget(view);
    }
}

} // namespace VornDocKit
