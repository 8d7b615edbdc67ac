#include "VornAPIKit/Models/StoredFile.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/LenientJSON.h"

namespace VornAPIKit {

StoredFile StoredFile::decode(const JSONDecoder &decoder)
{
    StoredFile file;
    file.id = decoder.member(QStringLiteral("id")).string();
    const nlohmann::json &json = decoder.json();
    auto text = [&](const char *key) { return lenientText(json, key); };
    file.publicPath = text("public_path").value_or(QString());
    file.originalFilename = text("original_filename");
    file.contentType = text("content_type").value_or(QString());
    file.category = text("category").value_or(QString());
    if (auto it = json.find("size_bytes"); it != json.end() && it->is_number())
        file.sizeBytes = it->get<int64_t>();
    file.createdAt = text("created_at").value_or(QString());
    const QString state = text("state").value_or(QString());
    file.state = state == u"processing" ? FileState::processing : state == u"failed" ? FileState::failed : FileState::ready;
    file.failure = text("failure");
    file.sha256 = text("sha256");
    file.folderPath = text("folder_path");
    file.folderId = text("folder_id");
    if (auto it = json.find("compress"); it != json.end() && it->is_boolean())
        file.compress = it->get<bool>();
    return file;
}

} // namespace VornAPIKit
