#pragma once
// The ::command-palette block: the parsed commands as the palette's items, drawn as the chip that opens
// the sheet. A chosen command whose action is an in-document route ("/" and a path) asks the host to go
// there; every other command is inert.
#include "VornDocKit/Blocks/CommandPalette/VornCommandPalette.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QHash>

namespace VornDocKit {

class BlockRegistry;

class CommandPaletteBlockView : public VornCommandPalette {
    Q_OBJECT
public:
    CommandPaletteBlockView(std::optional<QString> trigger, std::vector<VorndocRender::NativeCommandItem> items, QWidget* parent = nullptr);
    void setInputs(std::optional<QString> trigger, std::vector<VorndocRender::NativeCommandItem> items);

    // One item per command, its id its position in decimal; the action as "verb · target".
    static QList<VornCommandItem> items(const std::vector<VorndocRender::NativeCommandItem>& commands);
    // Position (decimal) → route, for the commands whose raw action starts with "/".
    static QHash<QString, QString> routes(const std::vector<VorndocRender::NativeCommandItem>& commands);
    static void registerIn(BlockRegistry& registry);

private:
    static Props propsFor(const std::optional<QString>& trigger, const std::vector<VorndocRender::NativeCommandItem>& commands);

    std::optional<QString> trigger_;
    std::vector<VorndocRender::NativeCommandItem> commands_;
};

} // namespace VornDocKit
