#pragma once
// What the assistant's rows and cards are built from: labels in the chrome colours, plain buttons
// drawn as a symbol and a text on an optional fill, a rounded card ground, and the pasteboard.
#include "OxbaneStudio/Views/ZorloView/ZorloPlacement.h"

#include "VornDocKit/MacChrome.h"

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <optional>

namespace OxbaneStudio {

using Chrome = VornDocKit::VornTheme::MacChrome;

// Gives `widget` its identifier as object name, which tests find it by. A screen reader reads words
// instead: the widget's visible text, or `name` where it shows none (a row, an icon, a clickable group).
void identify(QWidget* widget, const QString& identifier, const QString& name = QString());

// Makes a text field (a line or a text editor) one of the assistant's: no ground of its own, so the box
// it lies in shows through, and its typed text and its placeholder in these chrome colours, kept in
// step with the scheme and the environment. Through the field's palette and never a style sheet: a
// style sheet freezes the palette the field had when it was made, before it stood in a themed window.
void chromeField(QWidget* field, ChromeColor text, ChromeColor placeholder);

// A 1-point line across the assistant's panes in the chrome's border colour.
class ChromeRule : public QWidget {
public:
    explicit ChromeRule(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A label drawn in one chrome colour, kept in step with the scheme and the environment.
class ChromeLabel : public QLabel {
    Q_OBJECT
public:
    ChromeLabel(const QString& text, const QFont& font, ChromeColor color, QWidget* parent = nullptr);
    void setColor(ChromeColor color);
    // Lets the user select the text with the pointer.
    void setSelectable(bool selectable);
    // Shows at most `lines` lines (wrapped), cutting the rest.
    void setMaximumLines(int lines);
    // Elides to one line: at the end or in the middle.
    void setElided(Qt::TextElideMode mode);
    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshColor();
    void refit();

    ChromeColor color_;
    QString full_;
    int maximumLines_ = 0;
    std::optional<Qt::TextElideMode> elide_;
    bool namedInFull_ = false;
};

// A plain button drawn by hand: an optional symbol and an optional text in one colour, on an optional
// rounded fill. Disabled, it is drawn at 40 % and takes no clicks.
class ChipButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QString symbol;
        double symbolSize = 0;
        QFont font;
        ChromeColor foreground = Chrome::accent;
        std::optional<ChromeColor> fill;
        double radius = 6;
        bool capsule = false;
        double padding = 0;   // left and right
        double height = 0;    // 0: the content's own
        double width = 0;     // 0: the content's own
        double spacing = 4;
    };
    ChipButton(const QString& text, Look look, QWidget* parent = nullptr);
    Look& look() { return look_; }
    void setLook(Look look);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

// The rounded card ground of the assistant: a fill and a stroke drawn inside the same shape.
class CardGround : public QWidget {
    Q_OBJECT
public:
    CardGround(ChromeColor fill, std::optional<ChromeColor> stroke, double radius, QWidget* parent = nullptr);
    void setStroke(std::optional<ChromeColor> stroke);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ChromeColor fill_;
    std::optional<ChromeColor> stroke_;
    double radius_;
};

// Puts plain text on the clipboard, replacing what was there.
void copyPlainText(const QString& text);

// Runs `job` after `seconds` on the main thread unless `owner` went first.
void after(QObject* owner, double seconds, std::function<void()> job);

} // namespace OxbaneStudio
