#pragma once

#include "VornAPIKit/Services/StylesService.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace VornAPIKit {

// The header of a site source: the text between the end of its first "::site" and the first line
// feed after it that is followed by "::", where the next block starts. Its lines carry the look of
// the site ("style:", else "style_pack:"), the look's lock ("style-locked: true") and the accent.
struct MemorySiteHeader {
    qsizetype start = 0; // just past "::site"
    qsizetype end = 0;   // the closing line feed

    // None without "::site" or without a block line after it.
    static std::optional<MemorySiteHeader> in(const QString &source);
    QString text(const QString &source) const { return source.mid(start, end - start); }
    // The source with the header's text replaced.
    QString rebuilt(const QString &source, const QString &header) const
    {
        return source.left(start) + header + source.mid(end);
    }
};

// Pure rules over the look lines of a site header.
namespace MemorySiteStyle {
// The first "style:" line decides (an empty one gives none); without one, the first "style_pack:".
std::optional<QString> key(const QString &source);
// Some header line, trimmed of spaces and tabs, is exactly "style-locked: true".
bool locked(const QString &source);
// The header's look set to `key`: the first "style:" line replaced whole, else a new line right
// after the first "accent:" line, else one at the header's end; none without a header.
std::optional<QString> with(const QString &source, const QString &key);
} // namespace MemorySiteStyle

class CredentialStore;
class MemoryState;

// The looks the in-memory platform offers, in the seed's order.
class MemoryStylesService final : public StylesService {
public:
    MemoryStylesService(std::shared_ptr<MemoryState> state, std::shared_ptr<CredentialStore> credentials)
        : state(std::move(state)), credentials(std::move(credentials))
    {
    }

    QCoro::Task<StyleRegistry> list() override;

    std::shared_ptr<MemoryState> state;
    std::shared_ptr<CredentialStore> credentials;
};

} // namespace VornAPIKit
