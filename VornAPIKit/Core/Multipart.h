#pragma once

#include "VornAPIKit/Config/VornEnvironment.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace VornAPIKit {

// A downloaded body with the file name and content type the server named.
struct RawDownload {
    QByteArray data;
    std::optional<QString> filename;
    std::optional<QString> contentType;

    bool operator==(const RawDownload &) const = default;
};

// The one file of a multipart upload.
struct MultipartFile {
    QString fieldName;
    QString filename;
    QString contentType;
    QByteArray data;
};

namespace Multipart {

// A multipart/form-data body: the fields in order, then the file part, then the closing delimiter.
// Names go between double quotes; a quote, a backslash or a line break in a name is percent-escaped
// (as browsers escape quotes) and line breaks are dropped from the content type, so no name can add a header of its own.
QByteArray body(const QString &boundary, const QueryPairs &fields, const MultipartFile &file);
// "vornapikit-" and a fresh upper-case UUID.
QString makeBoundary();
// The plain filename parameter of a Content-Disposition value, cut to its last path component.
std::optional<QString> filename(const std::optional<QString> &contentDisposition);

} // namespace Multipart
} // namespace VornAPIKit
