#pragma once

#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/FileUploadPlan.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace VornAPIKit {

class VornHTTPClient;

// The files service over HTTP, as far as multi-part uploads go: open, send the parts, complete,
// and abort. Stateless; copies share the client.
struct LiveFilesService {
    using OnProgress = std::function<void(const FileUploadProgress &)>;

    std::shared_ptr<VornHTTPClient> client;

    QCoro::Task<FileUploadPlan> openUpload(FileUploadRequest request) const;
    QCoro::Task<StoredFile> completeUpload(QString id) const;
    QCoro::Task<> abortUpload(QString id) const;

    // Sends a local file in the plan's parts, at most three at a time, each tried up to four
    // times, reporting progress after every finished part; completes the upload and returns the
    // stored file. Any failure after the upload was opened deletes it on the server and is thrown.
    // Part addresses must be https (http only on this machine) or paths under the API: any other
    // plan fails with invalidResponse before a byte is read.
    QCoro::Task<StoredFile> uploadInParts(QString filePath, FileUploadRequest request, OnProgress onProgress = {},
                                          CancellationToken cancel = {}) const;

    // Sends one part's bytes to its address, with the part send's retries.
    QCoro::Task<> uploadPart(FileUploadPart part, QByteArray data) const;
};

} // namespace VornAPIKit
