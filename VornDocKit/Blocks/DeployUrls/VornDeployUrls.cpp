#include "VornDocKit/Blocks/DeployUrls/VornDeployUrls.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace VornDocKit {

namespace UrlsM = VornDeployUrlsMetrics;

namespace {

QFont urlFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

// One environment's line: the environment painted in its 96-point column (spoken by the link, so not
// an element of its own), then the link.
class DeployUrlLine final : public QWidget {
public:
    DeployUrlLine(const VornDocLedgerRow& row, VornDeployUrlLink* link) : key_(row.key)
    {
        setObjectName(row.id());
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(qRound(UrlsM::keyWidth + UrlsM::columnSpacing), 0, 0, 0);
        line->setSpacing(0);
        link->setParent(this);
        line->addWidget(link, 1, Qt::AlignLeft | Qt::AlignVCenter);
        repaintOnSchemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QFont font = VornDocTypography::meta();
        font.setWeight(QFont::DemiBold);
        painter.setFont(font);
        painter.setPen(inkColor(Ink::secondary, VornDocEnvironment::of(this)));
        const QFontMetricsF metrics(font);
        painter.drawText(QRectF(0, 0, UrlsM::keyWidth, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(key_, Qt::ElideRight, UrlsM::keyWidth));
    }

private:
    QString key_;
};

} // namespace

VornDeployUrlLink::VornDeployUrlLink(const VornDocLedgerRow& row, const QString& hint, QWidget* parent) : QPushButton(row.value, parent)
{
    setObjectName(QStringLiteral("deployUrls.link.") + QString::number(row.index));
    setFlat(true);
    setFont(urlFont());
    setAccessibleName(row.key + QStringLiteral(": ") + row.value);
    setAccessibleDescription(hint);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    repaintOnSchemeChange(this);
}

QSize VornDeployUrlLink::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
}

QSize VornDeployUrlLink::minimumSizeHint() const { return {0, sizeHint().height()}; }

void VornDeployUrlLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(inkColor(Ink::accent, VornDocEnvironment::of(this)));
    const QFontMetricsF metrics(font());
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideMiddle, width()));
}

VornDeployUrls::VornDeployUrls(Props props, Open onOpen, QWidget* parent)
    : VornDocCard(Reading::headOnly, parent), props_(std::move(props)), onOpen_(std::move(onOpen))
{
    setObjectName(QStringLiteral("deployUrls"));
    refresh();
}

VornDeployUrls::VornDeployUrls(QWidget* parent) : VornDeployUrls(Props{}, Open{}, parent) {}

void VornDeployUrls::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornDeployUrls::refresh()
{
    const VornDeployUrlsStyle resolved = style();
    head_ = nullptr;
    links_.clear();
    if (resolved.isEmpty) {
        showPlacard(VornDeployUrlsStyle::headSymbol(), VornDeployUrlsStyle::title(), VornDeployUrlsStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(UrlsM::spacing, UrlsM::padding);
    head_ = addHead(VornDeployUrlsStyle::glyph(), VornDeployUrlsStyle::title());
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("deployUrls.rows"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(qRound(UrlsM::rowSpacing));
    for (const VornDocLedgerRow& row : resolved.rows) {
        auto* link = new VornDeployUrlLink(row, resolved.hints.value(row.index));
        // The card holds the callback, so a later payload's links call the one the host gave.
        connect(link, &QPushButton::clicked, this, [this, address = row.value] {
            if (onOpen_) onOpen_(address);
        });
        links_.append(link);
        column->addWidget(new DeployUrlLine(row, link));
    }
    add(list);
    finish();
}

} // namespace VornDocKit
