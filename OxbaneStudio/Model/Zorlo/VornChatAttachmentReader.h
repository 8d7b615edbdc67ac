#pragma once

#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"

#include <QFuture>
#include <QList>
#include <QUrl>

#include <cstdint>
#include <optional>
#include <vector>

namespace OxbaneStudio {

// Turns dropped or picked addresses into attachments without ever holding more than one
// attachment's worth of a file: only local regular files are opened (never a FIFO, a device or a
// remote address), text is read up to what 100,000 characters can take, pictures up to the image
// limit, and every other file, or one past its limit, is attached by name. Runs on the global
// thread pool; the answer arrives in the order the addresses came, unreadable ones left out.
namespace VornChatAttachmentReader {

// At most four UTF-8 bytes make one character of the text limit.
inline constexpr int64_t textByteLimit = int64_t(VornChatAttachment::textLimit) * 4;
// Pictures larger than this on disk are attached by name.
inline constexpr int64_t imageByteLimit = 40 * 1024 * 1024;

// One address, read on the calling thread; nothing when it is no readable local regular file. The
// file is opened by the bytes the address holds (a name that is not UTF-8 included); its name reads
// with the replacement mark for such a byte.
std::optional<VornChatAttachment> readOne(const QUrl &url);
// Every address, read off the calling thread.
QFuture<std::vector<VornChatAttachment>> read(QList<QUrl> urls);

} // namespace VornChatAttachmentReader

} // namespace OxbaneStudio
