#pragma once
// The parser's operations as the renderer calls them, and the companion library's version. The
// parse and edit operations throw VornDocError for an operation error and BindingInternalError for
// any other failure; the others declare no error, and any failure of theirs stops the process.
#include "VorndocRender/generated/NativeRecords.h"

#include <QString>

#include <optional>
#include <vector>

namespace VorndocRender {

std::vector<NativeBlock> parseVorndoc(const QString& source);
NativeDoc parseToNative(const QString& source);
NativeDoc parseToNativeStyled(const QString& source, const std::optional<QString>& stylePack,
                              const std::optional<QString>& accent, const std::optional<QString>& font);
QString resolveSizeClass(std::uint32_t width);
std::uint32_t sizeClassTabletMin();
std::uint32_t sizeClassDesktopMin();
QString vorndocApplyEdit(const QString& source, const QString& opJson);
QString vorndocDiagnostics(const QString& source);
QString vorndocFindText(const QString& source, const QString& query, const std::optional<QString>& currentRoute);
QString vorndocListBlocks(const QString& source);
// The companion library's version ("0.1.0"). The companion's contract is checked on its own, at this
// call: a mismatched companion never keeps the parser from working.
QString vorndocRenderVersion();

} // namespace VorndocRender
