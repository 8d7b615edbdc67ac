#pragma once
// The route card: one HTTP endpoint of an app as a method pill coloured by its verb beside the
// monospaced path, the ledger of its auth, return type and request body, the handler's source and the
// block's remaining prose. It records an endpoint and performs nothing: no link, no request, nothing
// to press. There is no empty arm: with nothing but a method it is the head line alone.
#include "VornDocKit/Blocks/Route/VornRouteStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

namespace VornDocKit {

class VornCode;
class VornDocMethodPill;
class VornDocProseText;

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

    QWidget* head() const { return head_; }
    VornDocMethodPill* pill() const { return pill_; }
    VornDocProseText* pathText() const { return path_; }
    VornDocPropertiesLedger* ledger() const { return ledger_; }
    VornCode* handler() const { return handler_; }
    VornDocProseText* prose() const { return prose_; }

private:
    void refresh();

    Props props_;
    QWidget* head_ = nullptr;
    VornDocMethodPill* pill_ = nullptr;
    VornDocProseText* path_ = nullptr;
    VornDocPropertiesLedger* ledger_ = nullptr;
    VornCode* handler_ = nullptr;
    VornDocProseText* prose_ = nullptr;
};

}  // namespace VornDocKit
