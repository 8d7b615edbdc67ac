/*
 * Holds the process-wide set of factories for the assistant's parts and fills it with the real
 * widgets and parser. Callers reach it through current(), and install() swaps the whole set.
 */
#include "OxbaneStudio/Views/ZorloView/VornChatParts.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/ZorloView/VornModelMenuRows.h"
#include "OxbaneStudio/Views/ZorloView/VornyComposerBar.h"
#include "OxbaneStudio/Views/ZorloView/VornyModelPill.h"
#include "OxbaneStudio/Views/ZorloView/VornyPanel.h"

#include "VornDocKit/Renderer/VornDocViewModel.h"

namespace OxbaneStudio {

namespace {

// Created with the standard parts on first use, so neither current() nor install() needs any setup
// before it.
VornChatParts& installed()
{
    static VornChatParts parts = VornChatParts::standard();
    return parts;
}

} // namespace

const VornChatParts& VornChatParts::current() { return installed(); }

// Swaps the contents in place, so a reference from current() sees the new parts. Keep the returned
// set to put it back later.
VornChatParts VornChatParts::install(VornChatParts parts)
{
    return std::exchange(installed(), std::move(parts));
}

VornChatParts VornChatParts::standard()
{
    VornChatParts parts;
    parts.composer = [](VornChatStore& store, std::shared_ptr<VornChat> chat, QWidget* parent) -> QWidget* {
        return new VornyComposerBar(store, std::move(chat), parent);
    };
    parts.modelPill = [](VornChatStore& store, QWidget* parent) -> QWidget* { return new VornyModelPill(store, parent); };
    parts.modelMenuRows = [](VornChatStore& store, bool marksPick, std::function<void()> openSettings, QWidget* parent) -> QWidget* {
        return new VornModelMenuRows(store, marksPick, std::move(openSettings), parent);
    };
    parts.panel = [](VornChatStore& store, QWidget* parent) -> QWidget* { return new VornyPanel(store, parent); };
    // Each call makes a new parser, so answers share no parser state.
    parts.parser = [] { return std::make_shared<VornDocKit::DefaultVornDocParser>(); };
    return parts;
}

} // namespace OxbaneStudio
