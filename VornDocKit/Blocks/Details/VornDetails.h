#pragma once
// The disclosure: a titled row the reader clicks (or presses Space or Return on) to open onto its body of
// inline Markdown, and closes again. `isInitiallyExpanded` is a seed: the open state is the reader's
// after that, until the author changes the seed.
#include "VornDocKit/Blocks/Details/VornDetailsStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class VornDocProseText;
class VornDocSymbolMark;
class VornPointingHand;

class VornDetails : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        QString content;
        bool isInitiallyExpanded = false;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDetails(Props props, QWidget* parent = nullptr);

    // A new seed overwrites the reader's choice; the same seed keeps it.
    void setProps(Props props);
    const Props& props() const { return props_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    void toggle() { setExpanded(!expanded_); }
    VornDetailsStyle style() const;
    static VornDocAttributedText attributed(const QString& text);

    QWidget* titleRow() const { return row_; }
    QLabel* titleLabel() const { return title_; }
    // A title of more characters than one layout holds, drawn as prose in pieces instead of the label.
    VornDocProseText* longTitle() const { return longTitle_; }
    QWidget* content() const { return content_; }
    VornDocProseText* body() const { return body_; }
    bool isHovering() const { return hovering_; }
    const VornPointingHand* pointingHand() const { return hand_; }

signals:
    void expandedChanged(bool expanded);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void rebuildBody();

    Props props_;
    bool expanded_;
    bool hovering_ = false;
    VornDocReadingStyle drawnReading_ = VornDocReadingStyle::standard;
    QWidget* row_;
    VornDocSymbolMark* indicator_;
    QLabel* title_;
    VornDocProseText* longTitle_ = nullptr;
    QHBoxLayout* titleRow_;
    QWidget* content_;
    VornDocProseText* body_ = nullptr;
    VornPointingHand* hand_;
};

} // namespace VornDocKit
