#pragma once
// The terminal card: where a host would mount a shell, drawn as a read-only prompt on a near-black
// window: three window dots, the shell's name on the title row when one was authored, and the prompt
// line in green monospaced type. It runs nothing and takes no input; its colours are its own, the dark
// appearance's in either appearance, and do not follow the document theme. With neither a shell nor a directory it is the kit's placard. Either way
// the card is one element reading its label.
#include "VornDocKit/Blocks/Terminal/VornTerminalStyle.h"
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QColor>
#include <QList>

class QLabel;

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

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTerminalStyle style() const { return VornTerminalStyle::resolve(props_.shell, props_.cwd); }

    // Red, yellow and green, as the system draws them in the dark appearance, which the window always has.
    static QList<QColor> dotColors();

    VornDocChromeEmptyState* placard() const { return placard_; }
    QWidget* dots() const { return dots_; }
    QLabel* shellName() const { return shell_; }
    QLabel* prompt() const { return prompt_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    VornDocChromeEmptyState* placard_ = nullptr;
    QWidget* dots_ = nullptr;
    QLabel* shell_ = nullptr;
    QLabel* prompt_ = nullptr;
};

}  // namespace VornDocKit
