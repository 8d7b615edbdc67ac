// libFuzzer target for the saved chats (vorn.chats.json), read as the chat store reads them at
// start: any bytes give the chats that decode (the rest marked damaged), never a crash; the chats
// the store keeps are saved and read back whole and undamaged.

#include "OxbaneStudio/Model/Zorlo/VornChatArchive.h"
#include "tools/fuzz/FuzzScratch.h"

#include <cstddef>
#include <cstdint>

using namespace OxbaneStudio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const VornChatArchive::Reading reading = VornChatArchive::read(bytes);
    std::vector<std::shared_ptr<VornChat>> chats;
    for (const VornChatArchive::Chat& record : reading.chats)
        chats.push_back(record.chat());
    const VornChatArchive kept = VornChatArchive::of(chats);
    const VornChatArchive::Reading again = VornChatArchive::read(kept.data());
    OxbFuzz::require(!again.damaged, "the saved chats read back undamaged");
    OxbFuzz::require(again.chats == kept.chats, "the saved chats read back as they were kept");
    return 0;
}
