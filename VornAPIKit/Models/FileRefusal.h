/*
 * Declares the exception that carries a refused file operation: status, code and whatever details
 * the server gave. It is built directly or from an answer's body through of(), and its text is
 * fixed at construction for what().
 */
#pragma once

#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Models/StoredFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace VornAPIKit {

// The platform's refusal of a file operation, with the sentence to show.
class FileRefusal : public std::exception {
public:
    FileRefusal(int status, QString code, std::optional<QString> serverMessage = std::nullopt,
                std::optional<QString> upgradeURL = std::nullopt, std::optional<int64_t> limitBytes = std::nullopt,
                std::vector<FileUse> usedBy = {});

    // The refusal an error answer's body carries; none when it names no code.
    static std::optional<FileRefusal> of(int status, const QByteArray &body);
    // The sentence for a file-related code, or none for a code outside its table.
    static std::optional<QString> sentence(const QString &code);

    int status;
    QString code;
    std::optional<QString> serverMessage;
    std::optional<QString> upgradeURL;
    std::optional<int64_t> limitBytes;
    std::vector<FileUse> usedBy;

    QString errorDescription() const;
    // Keeps only status and code; the message, upgrade address, size limit and list of uses are
    // lost in the conversion.
    VornError vornError() const { return VornError::rejected(status, code); }
    const char *what() const noexcept override { return description_.c_str(); }

    // Written out because std::exception has no equality operator, which would leave a defaulted
    // one deleted. A new field has to be added here by hand.
    bool operator==(const FileRefusal &other) const
    {
        return status == other.status && code == other.code && serverMessage == other.serverMessage &&
               upgradeURL == other.upgradeURL && limitBytes == other.limitBytes && usedBy == other.usedBy;
    }

private:
    std::string description_;
};

} // namespace VornAPIKit
