#include "VornDocKit/VornCardBackground.h"

#include "Platform/ViewKit/Environment.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsEffect>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QWidget>

#include <list>

namespace VornDocKit {

namespace {

// Everything the picture of a card's ground and shadow depends on.
struct GroundKey {
    QSize size;
    qreal pixelRatio = 1;
    Platform::ViewKit::Shape::Kind shapeKind = Platform::ViewKit::Shape::Kind::rectangle;
    qreal shapeRadius = 0;
    qreal borderW = 0;
    QRgb primary = 0;
    QBrush fill;
    VornTheme::ShadowSpec shadow;

    bool operator==(const GroundKey& other) const
    {
        return size == other.size && pixelRatio == other.pixelRatio && shapeKind == other.shapeKind &&
               shapeRadius == other.shapeRadius && borderW == other.borderW && primary == other.primary &&
               fill == other.fill && shadow == other.shadow;
    }
};

// The ground of one card alone, which the platform's drop shadow draws its shadow under (a window's own
// effect is not drawn, so it stands in a holder).
class GroundStamp final : public QWidget {
public:
    GroundStamp(const GroundKey& key, const VornTheme& theme, QWidget* holder) : QWidget(holder), key_(key), theme_(theme)
    {
        resize(key.size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        VornCardBackground::paint(painter, QRectF(rect()), key_.fill, theme_, QColor::fromRgba(key_.primary));
    }

private:
    const GroundKey& key_;
    const VornTheme& theme_;
};

QRectF shadowBounds(const QRectF& rect, const VornTheme::ShadowSpec& shadow)
{
    const qreal blur = shadow.blur;
    return rect.united(rect.translated(shadow.x, shadow.y).adjusted(-blur, -blur, blur, blur));
}

// The pictures of the last cards drawn: a document's cards of one kind share their size and look, and a
// card drawn again (a scroll, a hover) finds its own.
class GroundPictures {
public:
    const QImage& picture(const GroundKey& key, const VornTheme& theme, QRect bounds)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->key == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return entries_.front().image;
            }
        }
        QImage image((bounds.size() * key.pixelRatio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(key.pixelRatio);
        image.fill(Qt::transparent);
        {
            QWidget holder;
            holder.resize(bounds.size());
            auto* stamp = new GroundStamp(key, theme, &holder);
            stamp->move(-bounds.topLeft());
            auto* effect = new QGraphicsDropShadowEffect;
            effect->setColor(key.shadow.color);
            effect->setBlurRadius(key.shadow.blur);
            effect->setOffset(key.shadow.x, key.shadow.y);
            stamp->setGraphicsEffect(effect);
            holder.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        entries_.push_front({key, std::move(image)});
        if (entries_.size() > capacity) entries_.pop_back();
        return entries_.front().image;
    }

private:
    static constexpr std::size_t capacity = 16;
    struct Entry {
        GroundKey key;
        QImage image;
    };
    std::list<Entry> entries_;
};

GroundPictures& groundPictures()
{
    static GroundPictures pictures;
    return pictures;
}

} // namespace

// The theme's card shadow: the platform's drop shadow of the card's ground, drawn with the ground from
// one kept picture, then the card's content in place over it.
class VornCardShadow final : public QGraphicsEffect {
public:
    explicit VornCardShadow(VornCardBackground* background) : background_(background) {}

    void bind(VornCardBackground* background, const VornTheme::ShadowSpec& shadow)
    {
        background_ = background;
        if (shadow_ == shadow) return;
        shadow_ = shadow;
        updateBoundingRect();
    }

    // The ground went away (a card given a new ground makes another, which binds this effect again).
    void forget() { background_ = nullptr; }

    QRectF boundingRectFor(const QRectF& rect) const override { return shadowBounds(rect, shadow_); }

protected:
    void draw(QPainter* painter) override
    {
        VornCardBackground* background = background_;
        const QWidget* content = background ? background->content_ : nullptr;
        const QPaintDevice* device = painter->device();
        if (!content || !device || painter->worldTransform().type() > QTransform::TxTranslate) {
            // No ground to stand on, or a scaled drawing the kept picture does not fit: the content alone.
            drawSource(painter);
            return;
        }
        const VornDocEnvironment environment = VornDocEnvironment::of(content);
        const VornTheme& theme = environment.vornTheme;
        const Platform::ViewKit::Shape shape = theme.cardShape();
        GroundKey key;
        key.size = content->size();
        key.pixelRatio = device->devicePixelRatioF();
        key.shapeKind = shape.kind;
        key.shapeRadius = shape.radius;
        key.borderW = theme.borderW;
        if (theme.borderW > 1) key.primary = SystemChrome::palette(environment.scheme()).color(SystemChrome::primary).rgba();
        key.fill = background->fill_;
        key.shadow = shadow_;
        const QRect bounds = shadowBounds(QRectF(QPointF(), QSizeF(key.size)), shadow_).toAlignedRect();
        painter->drawImage(bounds.topLeft(), groundPictures().picture(key, theme, bounds));
        background->groundDrawn_ = true;
        drawSource(painter);
        if (background_) background_->groundDrawn_ = false;
    }

private:
    QPointer<VornCardBackground> background_;
    VornTheme::ShadowSpec shadow_;
};

VornCardBackground::VornCardBackground(QWidget* content, QBrush fill)
    : QObject(content), content_(content), fill_(std::move(fill))
{
    content->installEventFilter(this);
    refreshShadow();
    content->update();
}

VornCardBackground::~VornCardBackground()
{
    if (shadow_) shadow_->forget();
}

void VornCardBackground::paint(QPainter& painter, const QRectF& rect, const QBrush& fill, const VornTheme& theme,
                               const QColor& primary)
{
    const Platform::ViewKit::Shape shape = theme.cardShape();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(shape.path(rect), fill);
    // A hairline border reads as noise on a card; only a deliberate, wider border is drawn.
    if (theme.borderW > 1) {
        QColor ink = primary;
        ink.setAlphaF(ink.alphaF() * 0.85f);
        QPen pen(ink, theme.borderW, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        const qreal half = theme.borderW / 2;
        Platform::ViewKit::Shape inner = shape;
        inner.radius = std::max<qreal>(0, shape.radius - half);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(inner.path(rect.adjusted(half, half, -half, -half)));
    }
    painter.restore();
}

bool VornCardBackground::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_) {
        if (event->type() == QEvent::Paint && !groundDrawn_) {
            // Runs before the content's own painting, so the ground lies behind it.
            const VornDocEnvironment environment = VornDocEnvironment::of(content_);
            QPainter painter(content_);
            paint(painter, QRectF(content_->rect()), fill_, environment.vornTheme,
                  SystemChrome::palette(environment.scheme()).color(SystemChrome::primary));
        } else if (event->type() == Platform::ViewKit::Environment::changeEventType()) {
            refreshShadow();
        }
    }
    return QObject::eventFilter(watched, event);
}

void VornCardBackground::refreshShadow()
{
    const auto& shadow = VornDocEnvironment::of(content_).vornTheme.cardShadow;
    auto* effect = dynamic_cast<VornCardShadow*>(content_->graphicsEffect());
    if (!shadow) {
        if (effect) content_->setGraphicsEffect(nullptr);
        shadow_ = nullptr;
        return;
    }
    if (!effect) {
        effect = new VornCardShadow(this);
        content_->setGraphicsEffect(effect);
    }
    effect->bind(this, *shadow);
    shadow_ = effect;
}

VornCardBackground* vornCard(QWidget* content, QBrush fill) { return new VornCardBackground(content, std::move(fill)); }

} // namespace VornDocKit
