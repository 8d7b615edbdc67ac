#pragma once
// The texts a view paints and the font each is painted in, for any test program with widgets (the
// studio's and the document kit's): the view is rendered onto a paint engine that keeps every text
// item it is handed and draws nothing. Header-only so that it links nothing.
#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace Platform::ViewKit::Testing {

struct PaintedText {
    QString text;
    QFont font;
};

class TextRecordingDevice final : public QPaintDevice {
public:
    explicit TextRecordingDevice(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const QList<PaintedText>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine final : public QPaintEngine {
    public:
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append({item.text(), item.font()}); }
        Type type() const override { return User; }
        QList<PaintedText> texts;
    };
    QSize size_;
    mutable Engine engine_;
};

// Every text `view` paints, in painting order, children included.
inline QList<PaintedText> paintedTexts(QWidget& view)
{
    // Rendering a view that was never shown lays its window out first, which can resize the view after
    // the device took its size: a first pass lays it out, the second is recorded at its real size.
    if (!view.isVisible()) {
        TextRecordingDevice layingOut(view.size());
        QPainter painter(&layingOut);
        view.render(&painter);
    }
    TextRecordingDevice device(view.size());
    {
        QPainter painter(&device);
        view.render(&painter);
    }
    return device.texts();
}

// The font of the first painted text that contains `part`, if any does.
inline std::optional<QFont> paintedFont(QWidget& view, const QString& part)
{
    for (const PaintedText& painted : paintedTexts(view))
        if (painted.text.contains(part)) return painted.font;
    return std::nullopt;
}

// Whether `font` writes every digit at the advance of "0" and every other character as `family` does at
// the same size and weight: that family's own figures set in one width, not a monospaced face.
inline ::testing::AssertionResult figuresOfOneWidth(const QFont& font, const QString& family)
{
    QFont design(family);
    const QFontMetricsF metrics(font);
    for (char digit = '1'; digit <= '9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) != metrics.horizontalAdvance(QChar('0')))
            return ::testing::AssertionFailure() << "'" << digit << "' and '0' differ in " << QFontInfo(font).family().toStdString();
    if (font.pixelSize() > 0) design.setPixelSize(font.pixelSize());
    else design.setPointSizeF(font.pointSizeF());
    design.setWeight(font.weight());
    const QString letters = QStringLiteral("Hz dB BPM LUFS of Tune");
    if (metrics.horizontalAdvance(letters) != QFontMetricsF(design).horizontalAdvance(letters))
        return ::testing::AssertionFailure() << QFontInfo(font).family().toStdString() << " is not drawn as "
                                             << QFontInfo(design).family().toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace Platform::ViewKit::Testing
