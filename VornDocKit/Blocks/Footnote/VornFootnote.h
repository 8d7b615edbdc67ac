#pragma once
// One footnote row under a hairline: the authored id as an accent marker, then the citation as inline
// Markdown in the muted meta size. It numbers nothing. With nothing authored in the body it draws the
// kit's placard instead.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Footnote/VornFootnoteStyle.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QWidget>

class QLabel;

namespace VornDocKit {

class VornDocChromeEmptyState;
class VornDocProseText;

class VornFootnote : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> id;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornFootnote(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornFootnoteStyle style() const { return VornFootnoteStyle::resolve(props_.id, props_.content); }
    // The citation, trimmed and reflowed, read as inline Markdown.
    static VornDocAttributedText attributed(const QString& text);

    QWidget* rule() const { return rule_; }
    QLabel* marker() const { return marker_; }
    VornDocProseText* citation() const { return citation_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }

private:
    void refresh();

    Props props_;
    QWidget* row_ = nullptr;
    QWidget* rule_ = nullptr;
    QLabel* marker_ = nullptr;
    VornDocProseText* citation_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
