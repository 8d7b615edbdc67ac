#pragma once
// The assistant's face: the greeting shown in place of an empty chat, the swimming mascot that runs
// while Zorlo works (decoded by our own reader of animated PNGs) and the glow under the screen.
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class BrandMark;
class ChromeLabel;

// The emblem over "Hi <name>," and "What's on your mind?", in the first of three sizes that fits.
class VornGreetingHero : public QWidget {
    Q_OBJECT
public:
    explicit VornGreetingHero(std::optional<QString> displayName, QWidget* parent = nullptr);
    void setDisplayName(std::optional<QString> displayName);
    // The layout shown: 0 (96-point emblem), 1 (56) or 2 (text only).
    int layoutShown() const { return shown_; }
    double titleSize() const;
    ChromeLabel* greetingLine() const { return greeting_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cut {
        double mark;
        double title;
        double spacing;
        double padding;
    };
    Cut cut(int layout) const;
    double heightOf(int layout, double width) const;
    void relayout();

    BrandMark* emblem_ = nullptr;
    ChromeLabel* greeting_;
    ChromeLabel* invitation_;
    int shown_ = 0;
};

// The frames of the mascot animation and how long each shows.
class VornSwimFrames {
public:
    std::vector<QImage> images;
    std::vector<double> delays;

    // Decoded once per process from the application's resource; none (and tried again next time)
    // when the resource is missing or does not decode. Any thread.
    static std::shared_ptr<const VornSwimFrames> shared();
    // Every frame of an animated PNG composed onto its canvas; a plain PNG is one frame. None when no
    // frame decodes. At most maxFrames frames of at most maxSide pixels a side.
    static std::optional<VornSwimFrames> decode(const QByteArray& data);
    static std::size_t frameIndex(double elapsed, const std::vector<double>& delays);

    static constexpr std::size_t maxFrames = 600;
    static constexpr int maxSide = 2048;
    static constexpr double defaultDelay = 1.0 / 12.0;
};

// The mascot at `size` points wide (137 : 93), or a small spinner when the frames are missing.
class VornSwimLoader : public QWidget {
    Q_OBJECT
public:
    explicit VornSwimLoader(double size, QWidget* parent = nullptr);
    static constexpr double aspect = 137.0 / 93.0;
    // The frame the loader draws now.
    std::size_t frameShown() const;
    bool animates() const { return frames_ != nullptr; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    double size_;
    double start_;
    std::shared_ptr<const VornSwimFrames> frames_;
    QWidget* spinner_ = nullptr;
    int timer_ = 0;
};

// The ground of the assistant screen: its background with a soft accent glow rising from the middle
// of the bottom edge.
class VornGroundBloom : public QWidget {
    Q_OBJECT
public:
    explicit VornGroundBloom(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Whether the user asked for less motion (the "reduce-motion" setting); tests set it.
bool vornReduceMotion();
void setVornReduceMotion(bool on);

} // namespace OxbaneStudio
