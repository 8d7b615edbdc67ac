#pragma once
// The terminal card: where a host would mount a shell, drawn as a read-only prompt on a near-black
// window: three window dots, the shell's name on the title row when one was authored, and the prompt
// line in green monospaced type. It runs nothing and takes no input; its colours are its own, the dark
// appearance's in either appearance, and do not follow the document theme. With neither a shell nor a
// directory it is the kit's placard. Either way the card is one element reading its label. The window is
// painted by the card itself, one widget however many cards a document holds.
#include "VornDocKit/Blocks/Terminal/VornTerminalStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QColor>
#include <QList>
#include <QRectF>

#include <array>
#include <memory>

class QTextLayout;

namespace VornDocKit {

class VornDocChromeEmptyState;

class VornTerminal : public VornDocAccessibleGroup {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> shell;
        std::optional<QString> cwd;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTerminal(Props props, QWidget* parent = nullptr);
    explicit VornTerminal(QWidget* parent = nullptr);
    ~VornTerminal() override;

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTerminalStyle style() const { return VornTerminalStyle::resolve(props_.shell, props_.cwd); }

    // Red, yellow and green, as the system draws them in the dark appearance, which the window always has.
    static QList<QColor> dotColors();

    VornDocChromeEmptyState* placard() const { return placard_; }

    // Where the window's parts are drawn at the card's width, in card coordinates (none in the placard
    // arm): the three dots, the shell's name on the title row when it shows, and the prompt, which
    // wraps to the width inside the padding.
    QRectF dotsRect() const;
    std::optional<QRectF> shellRect() const;
    QRectF promptRect() const;
    // The texts as drawn: plain characters, never read as markup.
    std::optional<QString> shownShell() const;
    QString shownPrompt() const;

    bool hasHeightForWidth() const override { return placard_ ? VornDocAccessibleGroup::hasHeightForWidth() : true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    // The window laid out at `width`; the prompt's layout is kept for the width last drawn at.
    struct Window {
        qreal width = -1;
        QRectF dots;
        std::optional<QRectF> shell;
        QRectF prompt;
        // How far the prompt's lines sit below the top of their box.
        qreal promptInset = 0;
        qreal height = 0;
    };
    const Window& windowAt(qreal width) const;

    Props props_;
    VornTerminalStyle resolved_;
    VornDocChromeEmptyState* placard_ = nullptr;
    mutable Window window_;
    mutable std::unique_ptr<QTextLayout> promptLayout_;
    // The heights of the last widths asked, kept until the props change.
    mutable std::array<std::pair<int, int>, 4> heights_{};
    mutable std::size_t nextHeight_ = 0;
};

}  // namespace VornDocKit
