#pragma once
// The parts of the assistant's screen that are built elsewhere (the composer, the model pill, the
// model menu rows, the chat-list panel) and the parser answers are read with, reached through one
// seam: the screen and its rows ask `current()` for them, and tests install their own.
#include <QWidget>

#include <functional>
#include <memory>

namespace VornDocKit {
class VornDocParsing;
}

namespace OxbaneStudio {

class VornChat;
class VornChatStore;

struct VornChatParts {
    // The composer under the transcript; focusing the widget puts the keyboard in its text field.
    std::function<QWidget*(VornChatStore&, std::shared_ptr<VornChat>, QWidget* parent)> composer;
    // The pill that names the chosen model, the label of the head button.
    std::function<QWidget*(VornChatStore&, QWidget* parent)> modelPill;
    // The model menu's rows; `marksPick` marks the picked row.
    std::function<QWidget*(VornChatStore&, bool marksPick, std::function<void()> openSettings, QWidget* parent)> modelMenuRows;
    // The chat list.
    std::function<QWidget*(VornChatStore&, QWidget* parent)> panel;
    // The parser each streamed answer reads its text with.
    std::function<std::shared_ptr<VornDocKit::VornDocParsing>()> parser;

    static const VornChatParts& current();
    // Replaces the parts for the whole process; the previous ones come back.
    static VornChatParts install(VornChatParts parts);
    static VornChatParts standard();
};

} // namespace OxbaneStudio
