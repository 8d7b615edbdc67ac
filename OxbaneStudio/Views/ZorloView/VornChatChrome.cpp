/*
 * Lays out the greeting of an empty chat, decodes and plays the mascot animation, and paints the
 * glow behind the screen. The decoder splits an animated PNG into chunks, wraps each frame as a
 * small PNG of its own for Qt to read, and composes the results on one canvas in file order. The
 * loader works out its frame from the clock at each paint, so its timer only asks for repaints.
 * The decoded frames are shared across the process, and one atomic flag holds the animation on
 * frame 0.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatChrome.h"

#include "OxbaneStudio/Model/Zorlo/VornModelChoiceCopy.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"

#include "Platform/ViewKit/AnimationClock.h"
#include "Platform/ViewKit/Environment.h"
#include "Platform/ViewKit/Layout.h"
#include "VornDocKit/VornDocFonts.h"

#include <QFile>
#include <QPainter>
#include <QRadialGradient>
#include <QTimerEvent>
#include <QtEndian>

#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace OxbaneStudio {

namespace {

// Atomic, so the flag may be set and read on different threads. Setting it repaints nothing by
// itself; frameShown reads it at the next paint.
std::atomic<bool> reduceMotion{false};

} // namespace

bool vornReduceMotion() { return reduceMotion.load(); }
void setVornReduceMotion(bool on) { reduceMotion.store(on); }

// ----- greeting

VornGreetingHero::VornGreetingHero(std::optional<QString> displayName, QWidget* parent) : QWidget(parent)
{
    identify(this, QStringLiteral("panel.vorny.greeting"));
    setAttribute(Qt::WA_TranslucentBackground);
    emblem_ = new BrandMark(Brand::Mark::emblem, false, this);
    emblem_->setAccessibleName(QString());
    const QFont font = VornDocKit::VornDocFonts::display(30);
    greeting_ = new ChromeLabel(VornModelChoiceCopy::greeting(displayName), font, Chrome::text, this);
    invitation_ = new ChromeLabel(QStringLiteral("What's on your mind?"), font, Chrome::muted, this);
    for (ChromeLabel* line : {greeting_, invitation_}) {
        line->setAlignment(Qt::AlignCenter);
        // heightOf and relayout count with the same cap of two lines, so the three must change
        // together.
        line->setMaximumLines(2);
    }
    greeting_->setObjectName(QStringLiteral("panel.vorny.greeting.title"));
    invitation_->setObjectName(QStringLiteral("panel.vorny.greeting.invitation"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void VornGreetingHero::setDisplayName(std::optional<QString> displayName)
{
    greeting_->setFullText(VornModelChoiceCopy::greeting(displayName));
    relayout();
}

// Gives one layout's measures in the order mark, title, spacing, padding. Only layout 0 looks at
// the panel: a slot width between 0 and 380 takes its title from 30 down to 22, while a width of 0
// or less keeps 30. A mark of 0 means no emblem, which heightOf and relayout both test for.
VornGreetingHero::Cut VornGreetingHero::cut(int layout) const
{
    const double slot = panelSlotWidth(this);
    switch (layout) {
    case 0: return {96, slot > 0 && slot < 380 ? 22.0 : 30.0, 14, 24};
    case 1: return {56, 22, 8, 12};
    default: return {0, 18, 8, 6};
    }
}

double VornGreetingHero::titleSize() const { return cut(shown_).title; }

// Estimates each text's lines as its unwrapped width over the inner width, rounded up and held to
// 1 or 2: at width 420 layout 0 has 372 inside, so a text 500 wide counts as 2. With one line each
// and h as the layout's line height, layout 0 needs 48 + 2h + 2 + 96 + 14 = 160 + 2h, layout 1
// needs 90 + 2h and layout 2 needs 14 + 2h.
double VornGreetingHero::heightOf(int layout, double width) const
{
    const Cut c = cut(layout);
    const QFont font = VornDocKit::VornDocFonts::display(c.title);
    const QFontMetricsF metrics(font);
    // Held to at least 1, since a widget no wider than its padding would otherwise give a zero or
    // negative divisor.
    const double inner = std::max(1.0, width - 2 * c.padding);
    const auto lines = [&](const QString& text) {
        return std::min(2.0, std::max(1.0, std::ceil(metrics.horizontalAdvance(text) / inner)));
    };
    double height = 2 * c.padding + (lines(greeting_->fullText()) + lines(invitation_->fullText())) * metrics.height() + 2;
    if (c.mark > 0)
        height += c.mark + c.spacing;
    return height;
}

QSize VornGreetingHero::sizeHint() const
{
    // The hint asks for the roomiest layout; the zero minimum size lets a parent squeeze the hero
    // until relayout picks a smaller one.
    return {420, int(std::ceil(heightOf(0, 420)))};
}

bool VornGreetingHero::event(QEvent* event)
{
    if (event->type() == Platform::ViewKit::Environment::changeEventType())
        relayout();
    return QWidget::event(event);
}

void VornGreetingHero::resizeEvent(QResizeEvent*) { relayout(); }

void VornGreetingHero::relayout()
{
    // Text only is the fallback and is never tested for fit, so it shows even where it is too
    // tall. The loop goes from large to small and stops at the first layout that fits.
    shown_ = 2;
    for (int layout = 0; layout < 2; ++layout) {
        if (heightOf(layout, width()) <= height()) {
            shown_ = layout;
            break;
        }
    }
    const Cut c = cut(shown_);
    const QFont font = VornDocKit::VornDocFonts::display(c.title);
    greeting_->setFont(font);
    invitation_->setFont(font);
    const double inner = std::max(1.0, width() - 2 * c.padding);
    const QFontMetricsF metrics(font);
    const auto lineHeight = [&](ChromeLabel* label) {
        const double lines = std::min(2.0, std::max(1.0, std::ceil(metrics.horizontalAdvance(label->fullText()) / inner)));
        return lines * metrics.height();
    };
    const double greetingHeight = lineHeight(greeting_);
    const double invitationHeight = lineHeight(invitation_);
    double total = greetingHeight + 2 + invitationHeight;
    if (c.mark > 0)
        total += c.mark + c.spacing;
    // The total leaves the padding out because the block is centred. A layout that passed the fit
    // test still has at least its padding above and below.
    double y = (height() - total) / 2;
    emblem_->setVisible(c.mark > 0);
    if (c.mark > 0) {
        // The emblem in a square of the layout's side; the small picture up to 32 points.
        emblem_->setHeight(c.mark);
        emblem_->move(int(std::round((width() - emblem_->width()) / 2.0)), int(std::round(y)));
        y += c.mark + c.spacing;
    }
    greeting_->setGeometry(QRect(int(c.padding), int(std::round(y)), int(inner), int(std::ceil(greetingHeight))));
    y += greetingHeight + 2;
    invitation_->setGeometry(QRect(int(c.padding), int(std::round(y)), int(inner), int(std::ceil(invitationHeight))));
}

// ----- the animated PNG

namespace {

// The CRC-32 that PNG uses, a byte at a time through a table built on first use. Starting from all
// ones and inverting at the end are part of the standard; the bare type IEND gives 0xAE426082.
uint32_t crc32Of(const QByteArray& bytes)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes)
        c = table[(c ^ uint8_t(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Builds length, type, data and CRC. The length counts the data alone, while the CRC covers type
// and data together; a decoder may reject the chunk if either is taken over the wrong bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data)
{
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<uint32_t>(uint32_t(data.size()), chunk.data());
    const QByteArray body = type + data;
    chunk += body;
    QByteArray crc(4, Qt::Uninitialized);
    qToBigEndian<uint32_t>(crc32Of(body), crc.data());
    return chunk + crc;
}

// Neither reader checks its range, so the caller must already know that the 4 or 2 bytes at this
// offset exist.
uint32_t be32(const QByteArray& data, qsizetype at) { return qFromBigEndian<uint32_t>(data.constData() + at); }
uint16_t be16(const QByteArray& data, qsizetype at) { return qFromBigEndian<uint16_t>(data.constData() + at); }

struct FrameControl {
    uint32_t width = 0, height = 0, x = 0, y = 0;
    double delay = 0;
    uint8_t dispose = 0, blend = 0;
    QByteArray data; // the frame's zlib stream, IDAT or fdAT without sequence numbers
};

const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);

} // namespace

// Works in two passes: the first walks the chunks and collects each frame's control values and
// compressed data, the second decodes and draws the frames. Images and delays are appended
// together, so a result has as many of one as of the other and at least one of each, which the
// loader's indexing relies on.
std::optional<VornSwimFrames> VornSwimFrames::decode(const QByteArray& data)
{
    if (!data.startsWith(pngSignature))
        return std::nullopt;
    QByteArray header;        // IHDR's data
    QByteArray beforeData;    // the chunks every frame needs (palette, transparency, gamma)
    bool animated = false;
    std::vector<FrameControl> frames;
    std::optional<FrameControl> pending;
    QByteArray stillData;     // IDAT outside the animation
    bool idatInAnimation = false;
    qsizetype at = pngSignature.size();
    // A chunk takes 12 bytes besides its data: 4 of length, 4 of type and 4 of CRC.
    while (at + 12 <= data.size()) {
        const uint32_t length = be32(data, at);
        if (length > uint32_t(data.size() - at - 12))
            break; // a cut file: keep what came whole
        const QByteArray type = data.mid(at + 4, 4);
        const QByteArray body = data.mid(at + 8, length);
        at += 12 + length;
        if (type == "IHDR" && body.size() == 13) {
            header = body;
        } else if (type == "acTL") {
            animated = true;
        } else if (type == "fcTL" && body.size() >= 26) {
            if (pending)
                frames.push_back(std::move(*pending));
            if (frames.size() >= maxFrames) {
                // The optional still holds a moved-from frame here; without the reset, the push
                // after the loop would add it as an empty extra frame.
                pending.reset();
                break;
            }
            FrameControl control;
            // The fields start at 4 because the first four bytes of an fcTL are its sequence
            // number.
            control.width = be32(body, 4);
            control.height = be32(body, 8);
            control.x = be32(body, 12);
            control.y = be32(body, 16);
            const uint16_t num = be16(body, 20);
            const uint16_t den = be16(body, 22);
            // A denominator of 0 stands for hundredths of a second, so 5 over 0 gives 0.05. A
            // numerator of 0 gives no delay, and defaultDelay replaces it below.
            control.delay = double(num) / double(den == 0 ? 100 : den);
            control.dispose = uint8_t(body.at(24));
            control.blend = uint8_t(body.at(25));
            pending = std::move(control);
        } else if (type == "IDAT") {
            // An fcTL ahead of the IDAT makes the default image the first frame. Without one, the
            // IDAT is a still for viewers that don't animate, and it stays out of the frames.
            if (pending && frames.empty()) {
                pending->data += body;
                idatInAnimation = true;
            } else {
                stillData += body;
            }
        } else if (type == "fdAT" && body.size() >= 4) {
            if (pending)
                pending->data += body.mid(4);
        } else if (type == "IEND") {
            break;
        } else if (stillData.isEmpty() && !idatInAnimation && type != "tEXt" && type != "zTXt" && type != "iTXt") {
            // Only chunks ahead of the image data are kept, since they are put in front of each
            // frame's IDAT later. Text chunks don't affect the pixels and are dropped.
            beforeData += pngChunk(type, body);
        }
    }
    if (pending)
        frames.push_back(std::move(*pending));
    if (header.isEmpty())
        return std::nullopt;
    const uint32_t canvasWidth = be32(header, 0);
    const uint32_t canvasHeight = be32(header, 4);
    // Checked before the canvas is allocated, so the header can't ask for an image beyond maxSide
    // on either side.
    if (canvasWidth == 0 || canvasHeight == 0 || canvasWidth > uint32_t(maxSide) || canvasHeight > uint32_t(maxSide))
        return std::nullopt;

    VornSwimFrames result;
    if (!animated || frames.empty()) {
        QImage still;
        if (!still.loadFromData(data, "PNG"))
            return std::nullopt;
        result.images.push_back(still);
        result.delays.push_back(defaultDelay);
        return result;
    }

    QImage canvas(int(canvasWidth), int(canvasHeight), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    for (const FrameControl& frame : frames) {
        if (frame.data.isEmpty() || frame.width == 0 || frame.height == 0 || frame.x + frame.width > canvasWidth
            || frame.y + frame.height > canvasHeight)
            continue;
        // Copying the header keeps bit depth, colour type and interlacing; only the width in bytes
        // 0 to 3 and the height in bytes 4 to 7 change to the frame's own.
        QByteArray ownHeader = header;
        qToBigEndian<uint32_t>(frame.width, ownHeader.data());
        qToBigEndian<uint32_t>(frame.height, ownHeader.data() + 4);
        const QByteArray png = pngSignature + pngChunk("IHDR", ownHeader) + beforeData + pngChunk("IDAT", frame.data)
                             + pngChunk("IEND", {});
        QImage part;
        if (!part.loadFromData(png, "PNG"))
            continue;
        const QRect region(int(frame.x), int(frame.y), int(frame.width), int(frame.height));
        // Taken before the frame is drawn, as dispose 2 has to put these pixels back afterwards.
        const QImage previous = canvas.copy(region);
        {
            QPainter painter(&canvas);
            // Blend 0 replaces the region, transparency included; other values draw the frame over
            // what is there.
            painter.setCompositionMode(frame.blend == 0 ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceOver);
            painter.drawImage(region.topLeft(), part);
        }
        // The snapshot comes after drawing and before disposal, because disposal prepares the
        // canvas for the next frame only.
        result.images.push_back(canvas.copy());
        result.delays.push_back(frame.delay > 0 ? frame.delay : defaultDelay);
        QPainter painter(&canvas);
        // Source mode lets transparent pixels overwrite; drawn over the canvas in the usual way,
        // they would leave it unchanged.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (frame.dispose == 1)
            painter.fillRect(region, Qt::transparent);
        else if (frame.dispose == 2)
            painter.drawImage(region.topLeft(), previous);
    }
    if (result.images.empty())
        return std::nullopt;
    return result;
}

std::shared_ptr<const VornSwimFrames> VornSwimFrames::shared()
{
    static std::mutex lock;
    static std::shared_ptr<const VornSwimFrames> cached;
    // Held through the decoding as well, so callers arriving together wait for one result instead
    // of each decoding the file.
    const std::lock_guard guard(lock);
    if (cached)
        return cached;
    QFile file(QStringLiteral(":/zorlo/vorny-swim-96.apng"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    if (auto frames = decode(file.readAll()))
        cached = std::make_shared<const VornSwimFrames>(std::move(*frames));
    return cached;
}

// Wraps the elapsed time into one loop, then returns the first frame whose end lies after it. With
// delays 0.5, 0.25 and 0.25, an elapsed 2.6 wraps to 0.6 and gives frame 1; exactly 0.5 also gives
// frame 1, and -0.1 wraps to 0.9 and gives frame 2.
std::size_t VornSwimFrames::frameIndex(double elapsed, const std::vector<double>& delays)
{
    double total = 0;
    for (double delay : delays)
        total += delay;
    if (delays.empty() || total <= 0)
        return 0;
    double t = std::fmod(elapsed, total);
    if (t < 0)
        t += total;
    double sum = 0;
    for (std::size_t i = 0; i < delays.size(); ++i) {
        sum += delays[i];
        if (sum > t)
            return i;
    }
    // Reached when rounding leaves the wrapped time level with the sum of all delays.
    return delays.size() - 1;
}

// ----- loader

VornSwimLoader::VornSwimLoader(double size, QWidget* parent)
    : QWidget(parent), size_(size), start_(Platform::ViewKit::AnimationClock::current().now()), frames_(VornSwimFrames::shared())
{
    setFixedSize(sizeHint());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    if (!frames_) {
        auto* spinner = new Platform::ViewKit::Spinner(12, this);
        spinner->move((width() - spinner->width()) / 2, (height() - spinner->height()) / 2);
        spinner_ = spinner;
    }
}

QSize VornSwimLoader::sizeHint() const
{
    // A size of 96 gives 96 by 65, from 96 × 93 / 137 = 65.17.
    return {int(std::round(size_)), int(std::round(size_ / aspect))};
}

std::size_t VornSwimLoader::frameShown() const
{
    if (!frames_ || vornReduceMotion())
        return 0;
    return VornSwimFrames::frameIndex(Platform::ViewKit::AnimationClock::current().now() - start_, frames_->delays);
}

void VornSwimLoader::paintEvent(QPaintEvent*)
{
    if (!frames_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& image = frames_->images[frameShown()];
    // Fitted at 137 : 93 into the loader's rectangle.
    QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF box((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(box, image);
}

// A tick only asks for a repaint. The frame comes from the clock, so late ticks skip frames and
// don't slow the animation.
void VornSwimLoader::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timer_)
        update();
}

void VornSwimLoader::showEvent(QShowEvent*)
{
    // Redraws at the display's pace; a manual clock (tests) and reduce motion redraw only when asked.
    if (frames_ && !timer_ && !Platform::ViewKit::AnimationClock::isManual() && !vornReduceMotion())
        timer_ = startTimer(16);
}

// Stops the repaints while hidden. Setting the id back to 0 lets showEvent start a new timer;
// start_ stays as it was, so the animation resumes where the clock has got to.
void VornSwimLoader::hideEvent(QHideEvent*)
{
    if (timer_)
        killTimer(timer_);
    timer_ = 0;
}

// ----- ground

VornGroundBloom::VornGroundBloom(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VornGroundBloom::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Chrome::background.resolve(this));
    const QPointF centre(width() / 2.0, height());
    // The radius follows the longer side: at 1000 by 600 the glow is centred on (500, 600) and
    // reaches 720.
    QRadialGradient glow(centre, 0.72 * std::max(width(), height()));
    const QColor soft = Chrome::accentSoft.resolve(this);
    // The same colour at alpha 0, so only the opacity falls towards the rim.
    QColor clear = soft;
    clear.setAlpha(0);
    glow.setColorAt(0, soft);
    glow.setColorAt(1, clear);
    painter.fillRect(rect(), glow);
}

} // namespace OxbaneStudio
