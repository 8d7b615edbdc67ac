/*
 * Builds and paints the card that announces a finished app or document: emblem, title, an optional
 * detail line and an optional browser button. The two functions at the end turn an app or document
 * reference into the constructor's arguments, and the card's shape follows from which of the
 * optional ones are present.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatReadyCard.h"

#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/LinkService.h"
#include "VornDocKit/VornDocTypography.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace OxbaneStudio {

namespace Typo = VornDocKit::VornDocTypography;

namespace {

// The emblem on its soft square.
class EmblemSquare : public QWidget {
public:
    explicit EmblemSquare(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(40, 40);
        auto* icon = new PanelIconView({PanelIcon::Kind::emblem, QStringLiteral("jz-cactus")}, 32, QFont::Medium, Chrome::text, this);
        // Centres the 32-point icon in the 40-point square: (40 - 32) / 2 = 4.
        icon->move(4, 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Chrome::accentSoft.resolve(this));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

} // namespace

VornChatReadyCard::VornChatReadyCard(QString title, std::optional<QString> detail, std::optional<QUrl> url, QString identifier,
                                     QWidget* parent)
    : QWidget(parent), url_(std::move(url))
{
    identify(this, identifier, title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(new EmblemSquare(this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont titleFont = Typo::body();
    titleFont.setWeight(QFont::DemiBold);
    auto* titleLabel = new ChromeLabel(title, titleFont, Chrome::text, this);
    titleLabel->setMaximumLines(2);
    // Child names extend the card's own, as in "panel.vorny.docReady.title", so each kind of card
    // has its own set.
    identify(titleLabel, identifier + QStringLiteral(".title"));
    texts->addWidget(titleLabel);
    // A missing or empty detail gets no label at all, so the title stands alone beside the emblem.
    if (detail && !detail->isEmpty()) {
        auto* detailLabel = new ChromeLabel(*detail, Typo::meta(), Chrome::muted, this);
        // Cutting in the middle keeps both the start and the end of a long address readable.
        detailLabel->setElided(Qt::ElideMiddle);
        detailLabel->setSelectable(true);
        identify(detailLabel, identifier + QStringLiteral(".url"));
        texts->addWidget(detailLabel);
    }
    row->addLayout(texts, 1);
    row->addSpacing(8);
    // The button exists only with an address, which is why the click handler can read url_ without
    // a check. It reads the member, as the constructor's argument has been moved from.
    if (url_) {
        ChipButton::Look look;
        QFont font = Typo::meta();
        font.setWeight(QFont::DemiBold);
        look.font = font;
        look.foreground = Chrome::accent;
        browser_ = new ChipButton(QStringLiteral("Open in Browser"), look, this);
        browser_->setToolTip(url_->toString());
        identify(browser_, identifier + QStringLiteral(".browser"));
        connect(browser_, &QAbstractButton::clicked, this, [this] { Platform::ViewKit::LinkService::openIfAllowed(url_->toString()); });
        row->addWidget(browser_);
    }
}

void VornChatReadyCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chrome::surfaceSolid.resolve(this));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Chrome::border.resolve(this), 1));
    // A 1-wide pen straddles its path, so the path is inset by 0.5 to keep the whole stroke inside
    // the widget. The radius shrinks by the same 0.5, from 8 to 7.5, to follow the filled corner.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
}

// The site address serves twice, as the detail text and as the button's target; without one the
// card has neither.
VornChatReadyCard* appReadyCard(const VornChatAppRef& app, QWidget* parent)
{
    const std::optional<QUrl> site = app.siteURL();
    return new VornChatReadyCard(app.readyLine(), site ? std::optional<QString>(site->toString()) : std::nullopt, site,
                                 QStringLiteral("panel.vorny.appReady"), parent);
}

// Shows the slug, or the document id when the slug is missing or empty. No address is passed, so
// this card has no browser button.
VornChatReadyCard* docReadyCard(const VornChatDocRef& doc, QWidget* parent)
{
    return new VornChatReadyCard(doc.readyLine(), doc.slug && !doc.slug->isEmpty() ? *doc.slug : doc.docId, std::nullopt,
                                 QStringLiteral("panel.vorny.docReady"), parent);
}

} // namespace OxbaneStudio
