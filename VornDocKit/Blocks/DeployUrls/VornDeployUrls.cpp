#include "VornDocKit/Blocks/DeployUrls/VornDeployUrls.h"

#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocTypography.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <limits>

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

// What one layout keeps beside its items: each link's address as drawn at that width (the whole address
// unless the line is too narrow for it).
class DeployUrlLayout final : public VornDocPaintedLayout {
public:
    QList<VornDocTextLine> shown;
};

// A text's width in whole pixels, for boxes: an address longer than any screen stays a width.
int wholeWidth(double advance) { return int(std::min(std::ceil(advance), double(std::numeric_limits<int>::max() / 2))); }

} // namespace

VornDeployUrlRows::VornDeployUrlRows(QList<VornDocLedgerRow> rows, QStringList hints, Press press, QWidget* parent)
    : VornDocPaintedView(parent), rows_(std::move(rows)), hints_(std::move(hints)), press_(std::move(press)),
      lineHeight_(int(std::ceil(QFontMetricsF(urlFont()).height())))
{
    setObjectName(QStringLiteral("deployUrls.rows"));
    repaintOnSchemeChange(this);
    const QFont keyFont = envKeyFont();
    const QFont addressFont = urlFont();
    for (const VornDocLedgerRow& row : rows_) {
        VornDocTextLine key(row.key, keyFont, true);
        if (key.advance() > UrlsM::keyWidth)
            key = VornDocTextLine(QFontMetricsF(keyFont).elidedText(row.key, Qt::ElideRight, UrlsM::keyWidth), keyFont, true);
        keys_.append(std::move(key));
        addresses_.append(VornDocTextLine(row.value, addressFont, true));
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
        const VornDocTextLine& address = addresses_[index];
        const int linkWidth = std::min(room, wholeWidth(address.advance()));
        VornDocPaintedItem& link = layout->items.emplace_back();
        link.part = int(index);
        link.rect = QRectF(indent, top, linkWidth, lineHeight_);
        link.role = QAccessible::Button;
        link.name = row.key + QStringLiteral(": ") + row.value;
        link.description = hints_.value(row.index);
        link.pressable = true;
        layout->shown.append(linkWidth < address.advance()
                                 ? VornDocTextLine(metrics.elidedText(row.value, Qt::ElideMiddle, linkWidth), address.font(), true)
                                 : address);
        top += lineHeight_;
    }
    layout->height = top;
    return layout;
}

QRect VornDeployUrlRows::linkRect(qsizetype index) const { return laidOut().items[size_t(index)].rect.toAlignedRect(); }

QString VornDeployUrlRows::shownAddress(qsizetype index) const
{
    const auto& shown = static_cast<const DeployUrlLayout&>(laidOut()).shown;
    return index >= 0 && index < shown.size() ? shown[index].text() : QString();
}

void VornDeployUrlRows::paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState) const
{
    const QRectF link = layout.items[size_t(index)].rect;
    const VornDocEnvironment environment = VornDocEnvironment::of(this);
    painter.save();
    // Drawn as plain text draws, edges on whole pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(inkColor(Ink::secondary, environment));
    keys_[index].drawClipped(painter, QRectF(0, link.top(), UrlsM::keyWidth, link.height()), Qt::AlignLeft | Qt::AlignVCenter);
    painter.setPen(inkColor(Ink::accent, environment));
    static_cast<const DeployUrlLayout&>(layout).shown[index].drawClipped(painter, link, Qt::AlignLeft | Qt::AlignVCenter);
    painter.restore();
}

void VornDeployUrlRows::pressItem(const VornDocPaintedLayout& layout, qsizetype index)
{
    if (press_) press_(rows_[layout.items[size_t(index)].part].value);
}

int VornDeployUrlRows::preferredWidth() const
{
    double widest = 0;
    for (const VornDocTextLine& address : addresses_) widest = std::max(widest, address.advance());
    return qRound(UrlsM::keyWidth + UrlsM::columnSpacing) + wholeWidth(widest);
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
