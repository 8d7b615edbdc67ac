#pragma once
// Whether a document source is a spreadsheet, read from its front matter (top-level `key: value` lines
// between two lines of three hyphens) without running the parser, so a host can choose the workbook
// before it parses. No other YAML is understood.
#include <QSet>
#include <QString>

#include <optional>

namespace VornDocKit::VornDocFrontMatter {

// The document types that mean a spreadsheet.
const QSet<QString>& sheetTypes();

// The lines between the delimiters, joined by line feeds; none without both delimiters.
std::optional<QString> head(const QString& source);
// The first top-level value of `key` (case-sensitive), trimmed and unquoted; none when blank.
std::optional<QString> value(const QString& key, const QString& source);
// The value of "type", lower-cased.
std::optional<QString> docType(const QString& source);
bool isSpreadsheet(const QString& source);
bool isSheetDocType(const std::optional<QString>& type);

}  // namespace VornDocKit::VornDocFrontMatter
