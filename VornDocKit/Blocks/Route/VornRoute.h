#pragma once
// The route card: one HTTP endpoint of an app as a method pill coloured by its verb beside the
// monospaced path, the ledger of its auth, return type and request body, the handler's source and the
// block's remaining prose. It records an endpoint and performs nothing: no link, no request, nothing
// to press. There is no empty arm: with nothing but a method it is the head line alone.
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

class VornCode;
class VornDocProseText;

// The pill and the path, painted as one view and read as one element ("GET /api/tasks"); a long path
// wraps beside the pill, the two first baselines level.
class VornRouteHead final : public VornDocPaintedView {
public:
    explicit VornRouteHead(const VornRouteStyle& style, QWidget* parent = nullptr);

    VornDocHttpVerb verb() const { return verb_; }
    // The path as drawn: its characters as written, never read as markup.
    const QString& path() const { return path_; }
    // Where the pill and the path's lines are drawn at the present width.
    QRectF pillRect() const;
    QRectF pathRect() const;

    QAccessible::Role accessibleViewRole() const override { return QAccessible::StaticText; }
    QString accessibleViewName() const override { return label_; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    int leastWidth() const override;

private:
    enum Part { pill, pathText };
    QRectF partRect(Part part) const;

    VornDocHttpVerb verb_;
    QString path_;
    QString label_;
};

class VornRoute : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QString method;
        QString path;
        std::optional<QString> auth;
        std::optional<QString> returns;
        // The request body; a widget already owns `body`.
        std::optional<QString> requestBody;
        std::optional<QString> handler;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornRoute(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornRouteStyle style() const
    {
        return VornRouteStyle::resolve(props_.method, props_.path, props_.auth, props_.returns, props_.requestBody, props_.handler,
                                       props_.content);
    }

    VornRouteHead* head() const { return head_; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }
    VornCode* handler() const { return handler_; }
    VornDocProseText* prose() const { return prose_; }

private:
    void refresh();

    Props props_;
    VornRouteHead* head_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
    VornCode* handler_ = nullptr;
    VornDocProseText* prose_ = nullptr;
};

}  // namespace VornDocKit
