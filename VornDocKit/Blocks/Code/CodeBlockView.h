#pragma once
// The `::code` block as a document draws it, and the fenced code of prose: the language, file path and
// body handed to the listing card unchanged (nothing trimmed or defaulted); a parsed block carries no
// highlighted lines, so it never shows bands.
#include "VornDocKit/Blocks/Code/VornCode.h"

namespace VornDocKit {

class BlockRegistry;

class CodeBlockView : public QWidget {
    Q_OBJECT
public:
    CodeBlockView(std::optional<QString> language, std::optional<QString> filePath, QString content, QWidget* parent = nullptr);

    void setInputs(std::optional<QString> language, std::optional<QString> filePath, QString content);
    VornCode* code() const { return code_; }

    static void registerIn(BlockRegistry& registry);

private:
    VornCode* code_;
};

} // namespace VornDocKit
