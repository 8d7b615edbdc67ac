#include "VornDocKit/Blocks/DeployUrls/VornDeployUrls.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace UrlsM = VornDeployUrlsMetrics;

namespace {

QFont urlFont() { return VornDocTypography::monospaced(VornDocTypography::meta()); }

QFont envKeyFont()
{
    QFont font = VornDocTypography::meta();
    font.setWeight(QFont::DemiBold);
    return font;
}

// What one layout keeps beside its items: each link's address as cut at that width.
class DeployUrlLayout final : public VornDocPaintedLayout {
public:
    QStringList shown;
};

} // namespace

VornDeployUrlRows::VornDeployUrlRows(QList<VornDocLedgerRow> rows, QStringList hints, Press press, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), hints_(std::move(hints)), press_(std::move(press)),
      lineHeight_(int(std::ceil(QFontMetricsF(urlFont()).height())))
{
    setObjectName(QStringLiteral("deployUrls.rows"));
    repaintOnSchemeChange(this);
    const QFontMetricsF keys(envKeyFont());
    const QFontMetricsF addresses(urlFont());
    for (const VornDocLedgerRow& row : rows_) {
        keys_.append(keys.elidedText(row.key, Qt::ElideRight, UrlsM::keyWidth));
        addressWidths_.append(addresses.horizontalAdvance(row.value));
    }
}

std::unique_ptr<VornDocPaintedLayout> VornDeployUrlRows::layOut(int width) const
{
    auto layout = std::make_unique<DeployUrlLayout>();
    const int indent = qRound(UrlsM::keyWidth + UrlsM::columnSpacing);
    const int spacing = qRound(UrlsM::rowSpacing);
    const int room = std::max(0, width - indent);
    const QFontMetricsF metrics(urlFont());
    int top = 0;
    for (qsizetype index = 0; index < rows_.size(); ++index) {
        const VornDocLedgerRow& row = rows_[index];
        if (index) top += spacing;
        // The link at its own width from the column's edge, narrower only when the line is.
        const int linkWidth = std::min(room, int(std::ceil(addressWidths_[index])));
        VornDocPaintedItem& link = layout->items.emplace_back();
        link.part = int(index);
        link.rect = QRectF(indent, top, linkWidth, lineHeight_);
        link.role = QAccessible::Button;
        link.name = row.key + QStringLiteral(": ") + row.value;
        link.description = hints_.value(row.index);
        link.pressable = true;
        layout->shown.append(metrics.elidedText(row.value, Qt::ElideMiddle, linkWidth));
        top += lineHeight_;
    }
    layout->height = top;
    return layout;
}

QRect VornDeployUrlRows::linkRect(qsizetype index) const { return laidOut().items[size_t(index)].rect.toAlignedRect(); }

QString VornDeployUrlRows::shownAddress(qsizetype index) const
{
    return static_cast<const DeployUrlLayout&>(laidOut()).shown.value(index);
}

void VornDeployUrlRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const QRectF link = layout.items[size_t(index)].rect;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    painter.save();
    // Drawn as plain text draws, edges on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(envKeyFont());
    painter.setPen(inkColor(Ink::secondary, environment));
    painter.drawText(QRectF(0, link.top(), UrlsM::keyWidth, link.height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     keys_[index]);
    painter.setFont(urlFont());
    painter.setPen(inkColor(Ink::accent, environment));
    painter.drawText(link, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     static_cast<const DeployUrlLayout&>(layout).shown.value(index));
    painter.restore();
}

void VornDeployUrlRows::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    if (press_) press_(rows_[layout.items[size_t(index)].part].value);
}

int VornDeployUrlRows::preferredWidth() const
{
    double widest = 0;
    for (double width : addressWidths_) widest = std::max(widest, width);
    return qRound(UrlsM::keyWidth + UrlsM::columnSpacing) + int(std::ceil(widest));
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
    links_ = nullptr;
    if (resolved.isEmpty) {
        showPlacard(VornDeployUrlsStyle::headSymbol(), VornDeployUrlsStyle::title(), VornDeployUrlsStyle::emptyDetail());
        finish();
        return;
    }
    showFrame(UrlsM::spacing, UrlsM::padding);
    head_ = addHead(VornDeployUrlsStyle::glyph(), VornDeployUrlsStyle::title());
    head_->addText(resolved.countSentence, VornDocTypography::meta(), Ink::secondary);
    head_->setAccessibleLabel(resolved.accessibilityLabel);
    // The card holds the callback, so a later payload's links call the one the host gave.
    links_ = new VornDeployUrlRows(resolved.rows, resolved.hints, [this](const QString& address) {
        if (onOpen_) onOpen_(address);
    });
    add(links_);
    finish();
}

} // namespace VornDocKit
