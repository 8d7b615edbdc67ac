#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <map>
#include <optional>

namespace VornAPIKit {

// Header fields, one value per name; names compare exactly as written.
using HTTPHeaders = std::map<QString, QString>;

struct HTTPRequest {
    QString method;
    QUrl url;
    HTTPHeaders headers;
    std::optional<QByteArray> body;
    std::optional<double> timeout; // seconds; absent means the transport's default

    QString path() const { return url.path(); }
    std::optional<QString> query() const;
    // The token of a "Bearer " authorisation under the header named exactly "Authorization".
    std::optional<QString> bearer() const;
    std::optional<JSONValue> json() const;

    bool operator==(const HTTPRequest &) const = default;
};

} // namespace VornAPIKit
