#pragma once
// An open chat whose newest answer is still streaming, on a store of its own, drawn by the chat's view at
// 760 x 900: what the chat benchmarks stream their answers into.
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatView.h"
#include "Platform/Settings/SettingsStore.h"

#include <QCoreApplication>

#include <memory>

namespace OxbaneBench {

struct StreamingChat {
    StreamingChat(Platform::Settings::SettingsStore& settings, const QString& asked)
        : store(std::make_shared<OxbaneStudio::MemoryVornAgentSource>(), &settings, {}, false),
          chat(withAnswerStreaming(store.current(), asked, answer)), view(chat, true, store)
    {
        OxbaneStudio::themed(&view);
        view.resize(760, 900);
        view.show();
        QCoreApplication::processEvents();
    }

    static std::shared_ptr<OxbaneStudio::VornChat> withAnswerStreaming(std::shared_ptr<OxbaneStudio::VornChat> chat,
                                                                       const QString& asked,
                                                                       OxbaneStudio::VornChatEntry& answer)
    {
        OxbaneStudio::VornChatEntry ask;
        ask.kind = OxbaneStudio::VornChatEntry::Kind::user;
        ask.text = asked;
        answer.kind = OxbaneStudio::VornChatEntry::Kind::assistant;
        chat->setTranscript({ask, answer});
        chat->setTurning(true);
        chat->setStreamingEntryID(answer.id);
        return chat;
    }

    OxbaneStudio::VornChatStore store;
    OxbaneStudio::VornChatEntry answer;
    std::shared_ptr<OxbaneStudio::VornChat> chat;
    OxbaneStudio::VornChatView view;
};

} // namespace OxbaneBench
