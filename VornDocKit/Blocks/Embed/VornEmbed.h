#pragma once
// The embed card: a typed placeholder for content the kit neither plays nor frames (a map, a video, an
// audio player, another page). The kind's mark, a headline, the source in small monospaced type cut in
// the middle, and one Open button. The card never loads its source.
#include "VornDocKit/Blocks/Embed/VornEmbedStyle.h"
#include "VornDocKit/Primitives/VornHandButton.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace VornDocKit {

class VornDocLineLimitedText;
class VornDocSymbolMark;

// The small bordered "Open" button: its words in the accent on a quiet rounded ground.
class VornEmbedOpenButton final : public VornHandButton {
public:
    explicit VornEmbedOpenButton(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

class VornEmbed : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString src;
        std::optional<QString> title;
        std::optional<QString> kind;
        std::function<void()> openAction = [] {};
    };

    explicit VornEmbed(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornEmbedStyle style() const { return VornEmbedStyle::resolve(props_.kind, props_.title, props_.src); }

    VornDocSymbolMark* mark() const { return mark_; }
    QLabel* headlineLabel() const { return headline_; }
    // Present while the source shows.
    VornDocLineLimitedText* sourceLine() const { return source_; }
    VornEmbedOpenButton* openButton() const { return open_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void rebuild();

    Props props_;
    VornDocSymbolMark* mark_;
    QLabel* headline_;
    VornDocLineLimitedText* source_ = nullptr;
    VornEmbedOpenButton* open_ = nullptr;
};

} // namespace VornDocKit
