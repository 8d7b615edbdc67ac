#pragma once
// The one rule for authored links: a route (it starts with a slash, also "//host") navigates inside the
// host, a web or mail address opens through the view kit's link service, and everything else is inert.
// Every block that draws a link classifies it here and performs it with `activate`.
#include <QString>
#include <QUrl>

namespace VornDocKit {

struct VornDocHrefActivation {
    enum class Kind : quint8 { navigate, open, inert };

    Kind kind = Kind::inert;
    QString route;  // navigate: the trimmed href, query and fragment included, nothing decoded
    QUrl url;       // open: the address the link service receives

    static VornDocHrefActivation verb(const QString& href);
    // "Navigates to <route>", "Opens <address>", or the empty text for an inert href.
    static QString hint(const QString& href);
    // Performs the href on the main thread: one `navigate` of the shared navigator, one address handed to
    // the link service, or nothing.
    static void activate(const QString& href);

    bool isLink() const { return kind != Kind::inert; }
    friend bool operator==(const VornDocHrefActivation&, const VornDocHrefActivation&) = default;
};

}  // namespace VornDocKit
