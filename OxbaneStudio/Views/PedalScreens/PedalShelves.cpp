#include "OxbaneStudio/Views/PedalScreens/PedalShelves.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/TextCapsule.h"
#include "OxbaneStudio/Views/PedalScreens/PedalPictures.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "PedalKit/Board/BoardBody.h"
#include "PedalKit/Board/PedalBoardScene.h"
#include "PedalKit/Views/FixturePictures.h"
#include "PedalKit/Views/PictureThread.h"
#include "Platform/ViewKit/AccessibleControl.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/FocusMark.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

namespace OxbaneStudio {

using PedalKit::PedalBoardScene;
namespace M = ShelfMetrics;

double ShelfMetrics::pedalOverlap() { return 8 * pointsPerCm * std::cos(PedalBoardScene::shelfLean); }
double ShelfMetrics::plankHeight() { return PedalKit::ShopFixtures::plankHeight(plankDepthCm, plankThicknessCm) * pointsPerCm; }
int ShelfMetrics::perShelf(double width) { return PedalKit::Shelving::perShelf(width, slot, gap); }

namespace ShelfFixtures {
namespace {
int count = 0;

// A fixture's picture as it is made on the pictures thread, and the widgets that showed its place
// meanwhile, repainted when it comes.
struct Fixture {
    QImage image;
    bool asked = false;
    std::vector<QPointer<QWidget>> waiting;
};

const QImage& fixture(const QString& name, std::function<QImage()> make, QWidget* asking) {
    static std::map<QString, Fixture> made;
    Fixture& f = made[name];
    if (!f.image.isNull()) return f.image;
    if (asking) f.waiting.emplace_back(asking);
    if (!f.asked) {
        f.asked = true;
        ++count;
        PedalKitViews::PictureThread::make(qApp, std::move(make), [&f](const QImage& image) {
            f.image = image;
            for (const QPointer<QWidget>& widget : std::exchange(f.waiting, {}))
                if (widget) widget->update();
        });
    }
    return f.image;
}

PedalKit::RoomTheme themeOf(bool dark) { return dark ? PedalKit::RoomTheme::dark : PedalKit::RoomTheme::light; }
}  // namespace

const QImage& plank(bool dark, QWidget* asking) {
    return fixture(dark ? QStringLiteral("plank-dark") : QStringLiteral("plank-light"), [dark] {
        return PedalKitViews::ShopFixtures::plank(themeOf(dark), M::plankWidthCm, M::plankDepthCm, M::plankThicknessCm, M::dotsPerCm);
    }, asking);
}

const QImage& tag(bool dark, QWidget* asking) {
    return fixture(dark ? QStringLiteral("tag-dark") : QStringLiteral("tag-light"), [dark] {
        return PedalKitViews::ShopFixtures::tag(themeOf(dark), M::tagWidthCm, M::tagHeightCm, M::dotsPerCm);
    }, asking);
}

const QImage& carpetTile(QWidget* asking) {
    return fixture(QStringLiteral("carpet"), [] { return PedalKitViews::ShopFixtures::carpet(M::carpetCm, M::carpetDotsPerCm); }, asking);
}

int rendered() { return count; }
}  // namespace ShelfFixtures

namespace {

bool isDark(const QWidget* view) { return studioPalette(view) == StudioPalette::dark(); }

QColor srgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }

QGraphicsDropShadowEffect* shadow(QWidget* on, double opacity, double radius, double down) {
    auto* made = new QGraphicsDropShadowEffect(on);
    made->setColor(QColor(0, 0, 0, int(std::lround(opacity * 255))));
    made->setBlurRadius(radius * 2);
    made->setOffset(0, down);
    on->setGraphicsEffect(made);
    return made;
}

// A picture of the fixtures, drawn to fill the widget (keeping its ends whole when asked).
class FixturePicture : public QWidget {
public:
    FixturePicture(std::function<const QImage&(bool, QWidget*)> picture, double ends, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture)), ends_(ends) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    bool dark() const { return isDark(this); }

protected:
    void paintEvent(QPaintEvent*) override {
        // Until the picture comes from the pictures thread its place shows the ground.
        const QImage& image = picture_(dark(), this);
        if (image.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF to(rect());
        if (ends_ <= 0) return painter.drawImage(to, image);
        // The ends keep their width in points; only the middle stretches.
        const double pixelsPerPoint = image.width() / M::plankShown;
        const double end = std::min(ends_, to.width() / 2), source = ends_ * pixelsPerPoint;
        const double h = image.height();
        painter.drawImage(QRectF(0, 0, end, to.height()), image, QRectF(0, 0, source, h));
        painter.drawImage(QRectF(end, 0, to.width() - 2 * end, to.height()), image, QRectF(source, 0, image.width() - 2 * source, h));
        painter.drawImage(QRectF(to.width() - end, 0, end, to.height()), image, QRectF(image.width() - source, 0, source, h));
    }

private:
    std::function<const QImage&(bool, QWidget*)> picture_;
    double ends_;
};

// One line in a fixed ink, the tag card's printing: the card is the same in both schemes. Cut short
// with "…" when longer than the card.
class Ink : public QWidget {
public:
    Ink(QString text, const QFont& font, QColor ink, QWidget* parent = nullptr) : QWidget(parent), text_(std::move(text)), ink_(ink) {
        setFont(font);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(QFontMetrics(font).height());
    }
    const QString& text() const { return text_; }
    QColor ink() const { return ink_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(ink_);
        painter.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text_, Qt::ElideRight, width()));
    }

private:
    QString text_;
    QColor ink_;
};

// The badge over a pedal's corner: muted text on a surface capsule.
TextCapsule* shelfBadge(const QString& text, QWidget* parent) {
    auto* made = new TextCapsule(text, Fonts::system(9, QFont::DemiBold),
                                 {.ink = &StudioPalette::muted, .padX = 5, .padY = 2, .passClicks = true}, parent);
    made->setObjectName(QStringLiteral("Badge"));
    made->setAccessibleName(text);
    return made;
}

// The plank's title: upper case on a small gilt label.
class PlankLabel : public QWidget {
public:
    PlankLabel(const QString& title, QWidget* parent) : QWidget(parent), text_(title.toUpper()) {
        setObjectName(QStringLiteral("PlankTitle"));
        setAccessibleName(text_);
        QFont font = Fonts::system(9, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
        setFont(font);
        const QFontMetricsF metrics(font);
        setFixedSize(QSizeF(metrics.horizontalAdvance(text_) + 16, metrics.height() + 4).toSize() + QSize(1, 0));
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gilt(0, 0, 0, height());
        gilt.setColorAt(0, srgb(0.86, 0.72, 0.40));
        gilt.setColorAt(1, srgb(0.66, 0.52, 0.24));
        const QRectF inside = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
        painter.setPen(QPen(QColor(0, 0, 0, 89), 0.5));
        painter.setBrush(gilt);
        painter.drawRoundedRect(inside, 2, 2);
        painter.setPen(srgb(0.16, 0.11, 0.05));
        painter.drawText(rect(), Qt::AlignCenter, text_);
    }

private:
    QString text_;
};

class Plank : public QWidget {
public:
    Plank(const std::optional<QString>& title, QWidget* parent) : QWidget(parent), wood_(new FixturePicture(&ShelfFixtures::plank, M::plankEnd, this)) {
        setObjectName(QStringLiteral("Plank"));
        setFixedHeight(int(std::ceil(M::plankHeight())));
        shadow_ = shadow(wood_, 0.6, 9, 7);
        if (title) label_ = new PlankLabel(*title, this);
        // A bare plank is furniture only.
        if (!title) setAccessibleName(QString());
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        wood_->setGeometry(rect());
        if (label_) label_->move(18, height() - 3 - label_->height());
    }
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) shadow_->setColor(QColor(0, 0, 0, isDark(this) ? 153 : 89));
        QWidget::changeEvent(event);
    }

private:
    FixturePicture* wood_;
    QGraphicsDropShadowEffect* shadow_;
    PlankLabel* label_ = nullptr;
};

// The "Details" button's way in and out: its opacity eases towards shown or gone on the animation
// clock, from wherever a fade turned back half way had got to. Read when it is drawn, so a test that
// moves a manual clock sees the fade at that moment.
class Fade : public QGraphicsEffect {
public:
    static constexpr double seconds = 0.2;
    explicit Fade(QObject* parent) : QGraphicsEffect(parent) {}

    double opacity() const { return from_ + (to_ - from_) * Platform::ViewKit::easeInOut(progress()); }
    bool running() const { return progress() < 1; }
    bool shows() const { return to_ > 0; }
    void fadeTo(bool shown) {
        from_ = opacity();
        to_ = shown ? 1 : 0;
        start_ = now();
        update();
    }

protected:
    void draw(QPainter* painter) override {
        const double alpha = opacity();
        if (alpha <= 0) return;
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setOpacity(painter->opacity() * alpha);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    static double now() { return Platform::ViewKit::AnimationClock::current().now(); }
    double progress() const { return std::clamp((now() - start_) / seconds, 0.0, 1.0); }

    double from_ = 0, to_ = 0, start_ = 0;
};

// One pedal on the shelf: its picture, the badge over its top-right corner and, while the pointer
// is over it, a "Details" button that fades in and out. Without the pointer it is a button that opens
// the Pedal Details: Tab reaches it, Return, Enter and Space press it, and so does a reader's or voice
// control's press, whose description ("Pedal Details", its help) says what it opens.
class ShelfPedal : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    ShelfPedal(const ShelfItem& item, std::function<void()> details, double height, QWidget* parent)
        : QWidget(parent), details_(std::move(details)) {
        AccessibleControl::install();
        setObjectName(QStringLiteral("ShelfItem-") + item.id);
        setAccessibleName(item.name + QStringLiteral(", ") + item.subtitle);
        setToolTip(QStringLiteral("Pedal Details"));
        setFocusPolicy(Qt::TabFocus);
        Platform::ViewKit::FocusMark::wears(this);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(int(M::slot), int(std::ceil(height)));
        picture_ = new PedalShelfPicture(item.look, this);
        picture_->setObjectName(QStringLiteral("ShelfPicture"));
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_->setGeometry(rect());
        if (item.dim) {
            auto* faded = new QGraphicsOpacityEffect(picture_);
            faded->setOpacity(0.45);
            picture_->setGraphicsEffect(faded);
        }
        if (item.badge) {
            badge_ = shelfBadge(*item.badge, this);
            badge_->move(width() - badge_->width(), 0);
        }
        detailsButton_ = new StudioButton(QStringLiteral("Details"), StudioButtonStyle::Weight::bordered, this);
        detailsButton_->setObjectName(QStringLiteral("DetailsButton"));
        detailsButton_->adjustSize();
        detailsButton_->move((width() - detailsButton_->width()) / 2, 2);
        fade_ = new Fade(detailsButton_);
        detailsButton_->setGraphicsEffect(fade_);
        detailsButton_->hide();
        connect(detailsButton_, &QAbstractButton::clicked, this, [this] { details_(); });
    }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override { return accessibleName(); }
    void accessiblePress() override { details_(); }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
        // Only the keyboard's own stop is pressed: a pedal a click left the keyboard on leaves Space to
        // the studio's Play.
        if (!press || event->modifiers() & ~Qt::KeypadModifier || event->isAutoRepeat() ||
            Platform::ViewKit::FocusMark::keyboardFocused() != this)
            return QWidget::keyPressEvent(event);
        event->accept();
        details_();
    }
    void enterEvent(QEnterEvent*) override { fadeDetails(true); }
    void leaveEvent(QEvent*) override { fadeDetails(false); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) details_();
    }
    void paintEvent(QPaintEvent*) override {
        // A fade out that has run its course (seen when the slot is drawn, also under a manual
        // clock): the button goes, taking no more clicks.
        if (!fade_->shows() && !fade_->running() && detailsButton_->isVisible())
            QMetaObject::invokeMethod(this, [this] { settleDetails(); }, Qt::QueuedConnection);
    }
    void timerEvent(QTimerEvent* event) override {
        if (event->timerId() != timer_) {
            QWidget::timerEvent(event);
            return;
        }
        fade_->update();
        if (!fade_->running()) settleDetails();
    }

private:
    void fadeDetails(bool shown) {
        fade_->fadeTo(shown);
        if (shown) detailsButton_->show();
        // Under a manual clock the test moves time and draws; no timer is needed.
        if (!timer_ && !Platform::ViewKit::AnimationClock::isManual()) timer_ = startTimer(16, Qt::PreciseTimer);
    }
    void settleDetails() {
        if (timer_) killTimer(timer_);
        timer_ = 0;
        if (!fade_->shows() && !fade_->running()) detailsButton_->hide();
    }

    std::function<void()> details_;
    PedalShelfPicture* picture_;
    TextCapsule* badge_ = nullptr;
    StudioButton* detailsButton_;
    Fade* fade_;
    int timer_ = 0;
};

// The tag hanging under a pedal: its name, subtitle and the host's control on the card picture.
class NameTag : public QWidget {
public:
    NameTag(const ShelfItem& item, QWidget* control, QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("NameTag-") + item.id);
        setAccessibleName(item.name + QStringLiteral(", ") + item.subtitle);
        const double high = M::tagHeightCm / M::tagWidthCm * M::tagFrame;
        setFixedSize(int(M::slot), int(std::ceil(high)));
        card_ = new FixturePicture(&ShelfFixtures::tag, 0, this);
        card_->setGeometry(int((M::slot - M::tagFrame) / 2), 0, int(M::tagFrame), height());
        shadow_ = shadow(card_, 0.5, 5, 4);
        auto* words = new QWidget(this);
        words->setGeometry(card_->geometry());
        auto* column = new QVBoxLayout(words);
        column->setContentsMargins(12, 25, 12, 0);
        column->setSpacing(2);
        auto* name = new Ink(item.name, Fonts::system(13, QFont::DemiBold), srgb(0.13, 0.11, 0.09));
        name->setObjectName(QStringLiteral("TagName"));
        column->addWidget(name);
        auto* subtitle = new Ink(item.subtitle, Fonts::system(10), srgb(0.42, 0.38, 0.33));
        subtitle->setObjectName(QStringLiteral("TagSubtitle"));
        column->addWidget(subtitle);
        if (control) {
            column->addSpacing(3);
            column->addWidget(control, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) shadow_->setColor(QColor(0, 0, 0, isDark(this) ? 128 : 64));
        QWidget::changeEvent(event);
    }

private:
    FixturePicture* card_;
    QGraphicsDropShadowEffect* shadow_;
};

// One shelf: the pedals standing down onto the plank, the plank, and the tags hanging from under
// its front edge.
class ShelfView : public QWidget {
public:
    ShelfView(const std::vector<ShelfItem>& items, const std::optional<QString>& title, const PedalShelvesView::Action& action,
              const PedalShelvesView::Details& details, QWidget* parent)
        : QWidget(parent) {
        setObjectName(QStringLiteral("Shelf"));
        double tallest = 0;
        for (const ShelfItem& item : items) tallest = std::max(tallest, PedalShelfPicture::natural(item.look).height());
        tallest = std::ceil(tallest);
        plank_ = new Plank(title, this);
        const double plankTop = std::max(0.0, tallest - M::pedalOverlap());
        plankTop_ = int(std::lround(plankTop));
        tagsTop_ = int(std::lround(plankTop + M::plankHeight() - M::tagOverlap));
        double x = M::gap;
        for (const ShelfItem& item : items) {
            auto* tag = new NameTag(item, action ? action(item) : nullptr, this);
            tag->move(int(x), tagsTop_);
            tags_.push_back(tag);
            const double high = std::ceil(PedalShelfPicture::natural(item.look).height());
            auto* pedal = new ShelfPedal(item, [details, item] { if (details) details(item); }, high, this);
            pedal->move(int(x), int(tallest - high));
            pedals_.push_back(pedal);
            x += M::slot + M::gap;
        }
        // The pedals stand in front of the plank, the tags hang over its edge.
        for (QWidget* tag : tags_) tag->raise();
        for (QWidget* pedal : pedals_) pedal->raise();
        height_ = tagsTop_ + (tags_.empty() ? 0 : tags_.front()->height());
        setMinimumHeight(height_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {int(M::gap * 2 + pedals_.size() * (M::slot + M::gap) - M::gap), height_}; }
    const std::vector<QWidget*>& pedals() const { return pedals_; }

protected:
    void resizeEvent(QResizeEvent*) override { plank_->setGeometry(0, plankTop_, width(), plank_->height()); }

private:
    Plank* plank_;
    std::vector<QWidget*> pedals_, tags_;
    int plankTop_ = 0, tagsTop_ = 0, height_ = 0;
};

}  // namespace

PedalShelfPicture::PedalShelfPicture(PedalKit::PedalLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {
    connect(&PedalPictures::shared(), &PedalPictures::pictureCame, this, qOverload<>(&QWidget::update));
}

QSizeF PedalShelfPicture::natural(const PedalKit::PedalLook& look) {
    return {PedalPictures::shelfWidth(look.box), PedalBoardScene::height({look}, PedalBoardScene::shelfLean, false) * M::pointsPerCm};
}

void PedalShelfPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const std::optional<QImage> picture = PedalPictures::shared().picture(look_, true);
    QSizeF size = natural(look_);
    if (picture && picture->width() > 0) size.setHeight(size.width() * picture->height() / picture->width());
    // At its own size, standing on the bottom edge of the frame.
    size = size.scaled(QSizeF(this->size()).boundedTo(size.expandedTo(QSizeF(1, 1))), Qt::KeepAspectRatio);
    const QRectF box(QPointF((width() - size.width()) / 2, height() - size.height()), size);
    if (picture) return painter.drawImage(box, *picture);
    QColor body(QRgb(look_.body));
    body.setAlphaF(0.5f);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    painter.fillPath(shape, body);
}

PedalShelvesView::PedalShelvesView(const std::vector<Shelf>& groups, bool wall, Action action, Details details, QWidget* parent)
    : QWidget(parent), groups_(groups), wall_(wall), action_(std::move(action)), details_(std::move(details)) {
    setObjectName(QStringLiteral("PedalShelvesView"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, wall ? 24 : 0, 0, wall ? 24 : 0);
    column->setSpacing(0);
    build();
}

void PedalShelvesView::setPageWidth(double width) {
    pageWidth_ = width;
    build();
}

void PedalShelvesView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    build();
}

void PedalShelvesView::build() {
    // Until the view is measured (and with no page width), every shelf holds one pedal.
    const int per = M::perShelf(pageWidth_ > 0 ? pageWidth_ : width() > 1 || isVisible() ? width() : 0);
    if (per == perShelf_ && content_) return;
    perShelf_ = per;
    if (content_) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("ShelvesContent"));
    auto* groups = new QVBoxLayout(content_);
    groups->setContentsMargins(0, 0, 0, 0);
    groups->setSpacing(24);
    for (const Shelf& group : groups_) {
        if (group.items.empty()) continue;
        auto* box = new QVBoxLayout;
        box->setSpacing(14);
        bool first = true;
        for (const std::vector<ShelfItem>& row : PedalKit::Shelving::shelves(group.items, per)) {
            box->addWidget(new ShelfView(row, first ? group.title : std::nullopt, action_, details_, content_));
            first = false;
        }
        groups->addLayout(box);
    }
    // The shelves' own heights hold the view open: the host's layout reads them from this layout.
    static_cast<QVBoxLayout*>(layout())->addWidget(content_);
    content_->show();
    updateGeometry();
}

QList<QWidget*> PedalShelvesView::items() const {
    QList<QWidget*> found;
    if (!content_) return found;
    for (QWidget* w : content_->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("ShelfItem-"))) found << w;
    return found;
}

void PedalShelvesView::paintEvent(QPaintEvent*) {
    if (!wall_) return;
    // The carpet wall: the velvet tile over the whole area, a little darker in the dark scheme.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& tile = ShelfFixtures::carpetTile(this);
    if (!tile.isNull()) {
        QPixmap shown = QPixmap::fromImage(tile.scaled(int(M::carpetShown * devicePixelRatioF()), int(M::carpetShown * devicePixelRatioF()),
                                                       Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        shown.setDevicePixelRatio(devicePixelRatioF());
        painter.drawTiledPixmap(rect(), shown);
    }
    if (isDark(this)) painter.fillRect(rect(), QColor(0, 0, 0, 26));
}

}  // namespace OxbaneStudio
