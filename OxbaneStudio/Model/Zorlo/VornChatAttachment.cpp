/*
 * Turns a file's name and bytes into an attachment's payload, and a list of attachments into the
 * text and image URLs of an ask. make picks a kind from the extension, passes the bytes through
 * the JPEG or the UTF-8 path, and falls back to Other when that path yields nothing. content and
 * images later share out the same list: Text and Other go into the words, Image into the URLs.
 * Nothing is kept between calls except the shared MIME database.
 */
#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace OxbaneStudio {

namespace {

enum class FileKind { unknown, image, text, data };

// Classifies by the name's extension only: an extension the database does not know is unknown
// (and is tried as text).
FileKind kindOf(const QString &filename)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForFile(filename, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return FileKind::unknown;
    if (type.name().startsWith(QLatin1String("image/")))
        return FileKind::image;
    // inherits follows parent types, so a format filed under application/ still counts as text
    // when it descends from text/plain. The image test has to come first: image/svg+xml has text
    // among its ancestors.
    if (type.inherits(QStringLiteral("text/plain")) || type.name().startsWith(QLatin1String("text/")))
        return FileKind::text;
    return FileKind::data;
}

std::optional<QString> decodedUtf8(const QByteArray &data)
{
    // Stateless makes a sequence broken off at the end an error instead of holding it for a next
    // call, so bytes cut at a limit must end on a whole character.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString VornChatAttachment::leadingCharacters(const QString &text, int limit)
{
    // A character is at least one UTF-16 unit, so a short text needs no counting.
    if (text.size() <= limit)
        return text;
    // Grapheme boundaries keep a letter and its combining accent together, while position counts
    // UTF-16 units, as left expects. With limit 1, an "e" plus accent has size 2, the first
    // boundary is at 2, and both units stay.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (int count = 0; count < limit; ++count) {
        if (finder.toNextBoundary() < 0)
            return text;
    }
    return text.left(finder.position());
}

std::optional<QByteArray> VornChatAttachment::downscaledJPEG(const QByteArray &data)
{
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input);
    reader.setAutoTransform(true); // upright, whatever the orientation flag says
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // Only shrinks, never enlarges: 3136 x 1000 becomes 1568 x 500, and 800 x 600 keeps its size.
    if (std::max(image.width(), image.height()) > imageLongSide)
        image = image.scaled(imageLongSide, imageLongSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (image.hasAlphaChannel()) {
        // JPEG has no alpha: lay the image on white rather than on black.
        QImage flat(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QImage over = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < flat.height(); ++y) {
            auto *dst = reinterpret_cast<QRgb *>(flat.scanLine(y));
            const auto *src = reinterpret_cast<const QRgb *>(over.constScanLine(y));
            for (int x = 0; x < flat.width(); ++x) {
                const int a = qAlpha(src[x]);
                // Premultiplied channels are already scaled by alpha, so adding 255 - a lays the
                // pixel over white. Red at alpha 128 is stored as (128, 0, 0) and becomes (255,
                // 127, 127). No sum passes 255, because a premultiplied channel is at most its
                // alpha.
                dst[x] = qRgb(qRed(src[x]) + (255 - a), qGreen(src[x]) + (255 - a), qBlue(src[x]) + (255 - a));
            }
        }
        image = flat;
    }
    QByteArray jpeg;
    QBuffer output(&jpeg);
    output.open(QIODevice::WriteOnly);
    QImageWriter writer(&output, "jpeg");
    writer.setQuality(jpegQuality);
    if (!writer.write(image) || jpeg.isEmpty())
        return std::nullopt;
    return jpeg;
}

bool VornChatAttachment::readsAsImage(const QString &filename)
{
    return kindOf(filename) == FileKind::image;
}

bool VornChatAttachment::readsAsText(const QString &filename)
{
    const FileKind kind = kindOf(filename);
    return kind == FileKind::unknown || kind == FileKind::text;
}

VornChatAttachment VornChatAttachment::make(const QUrl &url, const QByteArray &data)
{
    VornChatAttachment attachment;
    attachment.filename = QFileInfo(url.isLocalFile() ? url.toLocalFile() : url.path()).fileName();
    const FileKind kind = kindOf(attachment.filename);
    if (kind == FileKind::image) {
        if (const auto jpeg = downscaledJPEG(data))
            attachment.payload = Image{QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(jpeg->toBase64())};
        else
            attachment.payload = Other{};
    } else if (kind == FileKind::unknown || kind == FileKind::text) {
        if (const auto text = decodedUtf8(data))
            attachment.payload = Text{leadingCharacters(*text, textLimit)};
        else
            attachment.payload = Other{};
    } else {
        attachment.payload = Other{};
    }
    return attachment;
}

QString VornChatAttachment::content(const QString &text, const std::vector<VornChatAttachment> &attachments)
{
    QStringList parts{text};
    for (const auto &attachment : attachments) {
        if (const auto *body = std::get_if<Text>(&attachment.payload))
            parts << QStringLiteral("--- ") + attachment.filename + QStringLiteral(" ---\n") + body->text;
        else if (std::holds_alternative<Other>(attachment.payload))
            parts << QStringLiteral("(Attached file: ") + attachment.filename + QStringLiteral(")");
    }
    // Keeps an ask without typed text from opening with a blank line: empty text and a file a.txt
    // holding "hi" give just the a.txt heading and "hi". Text of spaces alone is not empty and
    // stays.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("\n\n"));
}

std::optional<QStringList> VornChatAttachment::images(const std::vector<VornChatAttachment> &attachments)
{
    QStringList urls;
    for (const auto &attachment : attachments) {
        if (const auto *image = std::get_if<Image>(&attachment.payload))
            urls << image->dataURL;
    }
    if (urls.isEmpty())
        return std::nullopt;
    return urls;
}

} // namespace OxbaneStudio
