#pragma once

#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <vector>

namespace VornAPIKit {

class JSONDecoder;

// What the client asks for when it opens a multi-part upload.
struct FileUploadRequest {
    QString filename;
    std::optional<QString> contentType;
    int64_t sizeBytes = 0;
    std::optional<bool> compress;
    std::optional<QString> folderPath;
    std::optional<QString> relativePath;
    std::optional<QString> folderId;

    // The JSON object that opens the upload, with the content type resolved.
    JSONValue::Object body() const;

    bool operator==(const FileUploadRequest &) const = default;
};

// One part's address in a plan: absolute, or a path under the API.
struct FileUploadPart {
    int64_t number = 0;
    QString url;
    QString method = QStringLiteral("PUT");

    bool isAbsolute() const;
    static FileUploadPart decode(const JSONDecoder &decoder);

    bool operator==(const FileUploadPart &) const = default;
};

// The parts of a plan, in order: listed one by one (as a server sends them), or numbered from 1
// at one address each made of a prefix and the number. A numbered list holds no part until one
// is read, so a plan of hundreds of millions of small parts (the in-memory platform plans one per
// 4 bytes of a file of up to a gigabyte) costs nothing to hold.
class FileUploadParts {
public:
    FileUploadParts() = default;
    FileUploadParts(std::initializer_list<FileUploadPart> parts) : listed_(parts) {}
    // Parts 1 to `count`, part n at `urlPrefix` followed by n, each sent with `method`.
    static FileUploadParts numbered(int64_t count, QString urlPrefix, QString method);

    size_t size() const { return numbered_ ? size_t(count_) : listed_.size(); }
    bool empty() const { return size() == 0; }
    FileUploadPart operator[](size_t index) const;
    FileUploadPart at(size_t index) const; // throws std::out_of_range
    FileUploadPart back() const { return (*this)[size() - 1]; }
    // The part with that number, if the plan has one.
    std::optional<FileUploadPart> withNumber(int64_t number) const;
    bool contains(int64_t number) const { return numbered_ ? number >= 1 && number <= count_ : withNumber(number).has_value(); }

    void push_back(FileUploadPart part);
    void reserve(size_t count) { listed_.reserve(count); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = FileUploadPart;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = FileUploadPart;
        const_iterator(const FileUploadParts *parts, size_t index) : parts_(parts), index_(index) {}
        FileUploadPart operator*() const { return (*parts_)[index_]; }
        const_iterator &operator++()
        {
            ++index_;
            return *this;
        }
        bool operator==(const const_iterator &other) const { return index_ == other.index_; }

    private:
        const FileUploadParts *parts_;
        size_t index_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Part by part, however each list holds them.
    bool operator==(const FileUploadParts &other) const;

private:
    std::vector<FileUploadPart> listed_;
    bool numbered_ = false;
    int64_t count_ = 0;
    QString urlPrefix_;
    QString method_;
};

enum class FileUploadMode { direct, proxy };
std::optional<FileUploadMode> fileUploadMode(const QString &word);

// The platform's answer to opening a multi-part upload. Never built with a part size below 1.
struct FileUploadPlan {
    QString uploadId;
    int64_t partSize = 0;
    int64_t partCount = 0;
    QString mode = QStringLiteral("proxy");
    FileUploadParts parts;
    std::optional<QString> expiresAt;
    std::optional<QString> kind;
    bool compress = true;
    std::optional<QString> folderPath;
    std::optional<QString> folderId;

    static FileUploadPlan decode(const JSONDecoder &decoder);

    bool operator==(const FileUploadPlan &) const = default;
};

// One numbered byte range of a file: from `start` up to, not including, `end`.
struct FilePartRange {
    int64_t number = 0;
    int64_t start = 0;
    int64_t end = 0;

    int64_t size() const { return end - start; }
    bool operator==(const FilePartRange &) const = default;
};

// A snapshot of a running upload, counted in whole finished parts.
struct FileUploadProgress {
    int64_t uploadedBytes = 0;
    int64_t totalBytes = 0;
    int64_t partsDone = 0;
    int64_t partCount = 0;

    double fraction() const;
    bool operator==(const FileUploadProgress &) const = default;
};

} // namespace VornAPIKit
