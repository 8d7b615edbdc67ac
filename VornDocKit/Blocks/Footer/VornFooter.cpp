#include "VornDocKit/Blocks/Footer/VornFooter.h"

#include "Platform/ViewKit/Symbols.h"
#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/Primitives/VornDocPressable.h"
#include "VornDocKit/VornChrome.h"
#include "VornDocKit/VornDocEnvironment.h"
#include "VornDocKit/VornDocIconResolver.h"
#include "VornDocKit/VornDocTypography.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

namespace VornDocKit {

namespace FooterM = VornFooterMetrics;

namespace {

// The divider at the top of the footer: one hairline in the separator colour.
class FooterRule final : public QWidget {
public:
    FooterRule()
    {
        setObjectName(QStringLiteral("vorndoc.footer.rule"));
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), vornHairline.resolve(this));
    }
};

QWidget* footerStack(QBoxLayout::Direction direction, qreal spacing, const char* name, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    holder->setObjectName(QString::fromLatin1(name));
    auto* layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(static_cast<int>(spacing));
    return holder;
}

} // namespace

VornFooterLinkView::VornFooterLinkView(VornFooterLink link, QWidget* parent)
    : QWidget(parent), link_(std::move(link)), font_(textStyleFont(TextStyle::footnote))
{
    setObjectName(QStringLiteral("vorndoc.footer.link"));
    install();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    new VornDocPressable(this, [action = link_.action] {
        if (action) action();
    });
}

QSize VornFooterLinkView::sizeHint() const
{
    const QFontMetricsF metrics(font_);
    qreal width = metrics.horizontalAdvance(link_.label);
    if (drawsIcon()) width += FooterM::markSize + FooterM::markSpacing;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(std::max(metrics.height(), FooterM::markSize)))};
}

void VornFooterLinkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = inkColor(Ink::secondary, VornDocEnvironment::of(this));
    qreal x = 0;
    if (drawsIcon()) {
        drawGlyph(painter, QRectF(0, (height() - FooterM::markSize) / 2, FooterM::markSize, FooterM::markSize),
                  VornDocIconResolver::resolved(link_.icon), ink);
        x = FooterM::markSize + FooterM::markSpacing;
    }
    painter.setFont(font_);
    painter.setPen(ink);
    painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, link_.label);
}

VornSocialMarkView::VornSocialMarkView(VornSocialLink link, QWidget* parent) : QWidget(parent), link_(std::move(link))
{
    setObjectName(QStringLiteral("vorndoc.footer.social"));
    install();
    const int side = static_cast<int>(std::ceil(textStyleSize(TextStyle::title3)));
    setFixedSize(side, side);
    new VornDocPressable(this, [action = link_.action] {
        if (action) action();
    });
}

void VornSocialMarkView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Platform::ViewKit::Symbols::draw(painter, QRectF(rect()), symbol(), inkColor(Ink::secondary, VornDocEnvironment::of(this)));
}

VornFooter::VornFooter(Props props, QWidget* parent) : QWidget(parent), props_(std::move(props))
{
    setObjectName(QStringLiteral("vorndoc.footer"));
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, static_cast<int>(FooterM::paddingVertical), 0, static_cast<int>(FooterM::paddingVertical));
    column_->setSpacing(static_cast<int>(FooterM::spacing));
    rebuild();
    followScheme(this);
}

void VornFooter::setProps(Props props)
{
    props_ = std::move(props);
    rebuild();
}

VornFooterStyle VornFooter::style() const
{
    return VornFooterStyle::resolve(static_cast<int>(props_.sections.size()), static_cast<int>(props_.social.size()), props_.copyright);
}

namespace {

// The parts carry no meta-object of their own, so they are found by name.
template <class Part>
QList<Part*> partsNamed(const QWidget* holder, const QString& name)
{
    QList<Part*> parts;
    if (!holder) return parts;
    for (QWidget* widget : holder->findChildren<QWidget*>(name)) parts << static_cast<Part*>(widget);
    return parts;
}

} // namespace

QList<VornFooterLinkView*> VornFooter::linkViews() const
{
    return partsNamed<VornFooterLinkView>(sections_, QStringLiteral("vorndoc.footer.link"));
}

QList<VornSocialMarkView*> VornFooter::socialViews() const
{
    return partsNamed<VornSocialMarkView>(socialRow_, QStringLiteral("vorndoc.footer.social"));
}

void VornFooter::rebuild()
{
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    sections_ = socialRow_ = copyright_ = nullptr;
    const VornFooterStyle resolved = style();
    rule_ = new FooterRule;
    column_->addWidget(rule_);
    if (resolved.showsSections) {
        sections_ = footerStack(QBoxLayout::TopToBottom, FooterM::sectionSpacing, "vorndoc.footer.sections", this);
        // Sections and links are placed by position: a repeated heading or label is its own row.
        for (const VornFooterSectionModel& section : props_.sections) {
            QWidget* block = footerStack(QBoxLayout::TopToBottom, FooterM::linkSpacing, "vorndoc.footer.section", sections_);
            auto* heading = new QLabel(section.heading, block);
            heading->setObjectName(QStringLiteral("vorndoc.footer.heading"));
            heading->setTextFormat(Qt::PlainText);
            heading->setFont(textStyleFont(TextStyle::subheadline, QFont::DemiBold));
            setInk(heading, Ink::primary);
            block->layout()->addWidget(heading);
            for (const VornFooterLink& link : section.links)
                static_cast<QBoxLayout*>(block->layout())->addWidget(new VornFooterLinkView(link, block), 0, Qt::AlignLeading);
            sections_->layout()->addWidget(block);
        }
        column_->addWidget(sections_);
    }
    if (resolved.showsSocial) {
        socialRow_ = footerStack(QBoxLayout::LeftToRight, FooterM::socialSpacing, "vorndoc.footer.socialRow", this);
        auto* row = static_cast<QBoxLayout*>(socialRow_->layout());
        for (const VornSocialLink& link : props_.social) row->addWidget(new VornSocialMarkView(link, socialRow_), 0, Qt::AlignVCenter);
        row->addStretch(1);
        column_->addWidget(socialRow_);
    }
    if (resolved.showsCopyright) {
        // As authored: leading spaces and all.
        auto* line = new QLabel(*props_.copyright, this);
        line->setObjectName(QStringLiteral("vorndoc.footer.copyright"));
        line->setTextFormat(Qt::PlainText);
        line->setWordWrap(true);
        line->setFont(textStyleFont(TextStyle::caption));
        setInk(line, Ink::secondary);
        column_->addWidget(line);
        copyright_ = line;
    }
    applyScheme(this);
    updateGeometry();
}

} // namespace VornDocKit
