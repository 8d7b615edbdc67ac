/*
 * Lists one folder by name and compares names the way a person would order them. names does the
 * reading and sorting, and folders filters its result with isFolder. File system errors are taken
 * as error codes, so they shorten the result instead of throwing. naturalLess is a separate
 * ordering for callers to sort with; the listings themselves do not use it.
 */
#include "RuruvavOzed/MixReference/FolderListing.h"

#include <QString>

#include <algorithm>
#include <system_error>

namespace RuruvavOzed::FolderListing {

std::vector<std::string> names(const std::filesystem::path& folder)
{
    std::vector<std::string> result;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return result;
    // If a step fails midway the loop ends, and the names gathered so far are still sorted and
    // returned.
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        result.push_back(std::move(name));
    }
    // Directory iteration has no defined order, so the sort is what makes the result repeatable.
    std::sort(result.begin(), result.end());
    return result;
}

bool isFolder(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::vector<std::string> folders(const std::filesystem::path& folder)
{
    std::vector<std::string> result;
    // The list is a temporary owned by this loop, so names can be moved out of it; the folder test
    // must come first because it still needs the name.
    for (std::string& name : names(folder))
        if (isFolder(folder / name)) result.push_back(std::move(name));
    return result;
}

namespace {

// Compares digit runs by value (leading zeros ignored), everything else case-folded.
int naturalCompare(const std::u32string& a, const std::u32string& b)
{
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            size_t ie = i, je = j;
            while (ie < a.size() && isDigit(a[ie])) ++ie;
            while (je < b.size() && isDigit(b[je])) ++je;
            // Leading zeros are skipped but the last digit stays, so "000" compares as "0".
            size_t is = i, js = j;
            while (is + 1 < ie && a[is] == U'0') ++is;
            while (js + 1 < je && b[js] == U'0') ++js;
            // Without leading zeros the longer run is the larger number: "007" against "12" is one
            // digit against two, so it comes first. No integer conversion is involved, so long
            // runs cannot overflow.
            if (ie - is != je - js) return ie - is < je - js ? -1 : 1;
            for (size_t k = 0; k < ie - is; ++k)
                if (a[is + k] != b[js + k]) return a[is + k] < b[js + k] ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        const char32_t x = QChar::toCaseFolded(a[i]), y = QChar::toCaseFolded(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

} // namespace

bool naturalLess(const std::string& a, const std::string& b)
{
    const int order = naturalCompare(QString::fromStdString(a).toStdU32String(), QString::fromStdString(b).toStdU32String());
    if (order != 0) return order < 0;
    // "Track 01" and "Track 1" tie above; the plain comparison puts "Track 01" first, so different
    // names do not count as equal when sorting.
    return a < b;
}

} // namespace RuruvavOzed::FolderListing
