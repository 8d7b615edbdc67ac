#pragma once
// The AI context card: a muted ledger of the model, the token count and whether the context was loaded,
// over an optional note. It records the context and counts nothing; with nothing authored it draws the
// kit's placard.
#include "VornDocKit/Blocks/AiContext/VornAiContextStyle.h"

#include <QWidget>

namespace VornDocKit {

class VornDocChromeEmptyState;
class VornDocPropertiesLedger;
class MarkdownBlockView;

class VornAiContext : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> model;
        std::optional<qint64> tokens;
        bool loaded = false;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornAiContext(Props props, QWidget* parent = nullptr);
    // The empty card: the placard.
    explicit VornAiContext(QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornAiContextStyle style() const { return VornAiContextStyle::resolve(props_.model, props_.tokens, props_.loaded, props_.content); }

    QWidget* header() const { return header_; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }
    MarkdownBlockView* note() const { return note_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QWidget* header_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
    MarkdownBlockView* note_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
