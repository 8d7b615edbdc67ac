#pragma once
// The parser's operations as the renderer calls them. They throw VornDocError for an operation
// error and BindingInternalError for any other failure.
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

} // namespace VorndocRender
