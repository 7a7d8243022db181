/*
 * Lists the record files under a folder and steps through such a list. Collect gathers one
 * folder's entries, keeps the regular files that RecordKindOf accepts in natural name order, then
 * recurses into its subfolders sorted the same way, so each folder's files come before those of
 * its subfolders. NeighbourRecord binary-searches that list by file name and so expects it in the
 * same natural order.
 */
#include "loader/record_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "fields/natural_order.h"
#include "fields/quoted_path.h"
#include "loader/record_kind.h"

namespace varnel {

namespace fs = std::filesystem;

namespace {

// Compares file names only, not whole paths, so the folder part plays no role in the order.
bool ByName(const fs::path& a, const fs::path& b) {
    return NaturalLess(a.filename().string(), b.filename().string());
}

void Collect(const fs::path& folder, bool recursive, std::vector<std::string>& out,
             std::string& error, int depth) {
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) {
        // Only the first unreadable folder's reason is kept; the walk carries on with the
        // remaining folders.
        if (error.empty())
            error = "Cannot read the folder " + QuotedPath(folder.string()) + ": " + ec.message();
        return;
    }
    std::vector<fs::path> files, folders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // An error partway through the listing keeps the entries already seen and stops reading
        // this folder.
        if (ec) break;
        const fs::directory_entry& e = *it;
        std::error_code kind;
        // A link to a folder is not followed: a loop of links would never end.
        if (e.is_directory(kind) && !e.is_symlink(kind))
            folders.push_back(e.path());
        else if (e.is_regular_file(kind))
            files.push_back(e.path());
    }
    std::sort(files.begin(), files.end(), ByName);
    for (const fs::path& f : files)
        if (RecordKindOf(f.string()) != RecordKind::None) out.push_back(f.string());
    // Recursion stops past 64 levels: a folder 65 levels down still has its files listed, but not
    // its subfolders.
    if (!recursive || depth > 64) return;
    std::sort(folders.begin(), folders.end(), ByName);
    for (const fs::path& sub : folders) Collect(sub, true, out, error, depth + 1);
}

}  // namespace

std::vector<std::string> RecordFilesIn(const std::string& folder, bool recursive,
                                       std::string& error) {
    std::vector<std::string> out;
    error.clear();
    Collect(fs::path(folder), recursive, out, error, 0);
    return out;
}

std::string NeighbourRecord(const std::vector<std::string>& records, const std::string& current,
                            int step) {
    if (step == 0 || records.empty()) return {};
    const std::string name = fs::path(current).filename().string();
    const auto byName = [](const std::string& path, const std::string& n) {
        return NaturalLess(fs::path(path).filename().string(), n);
    };
    // Finds where the name would sit: for a1, a2, a3 and a current a2b, index 2.
    const auto at = std::lower_bound(records.begin(), records.end(), name, byName);
    const auto here = at - records.begin();
    const bool listed = at != records.end() && fs::path(*at).filename().string() == name;
    // Past a name that is not listed, the next record is the one at its place.
    const auto target = step > 0 ? here + step - (listed ? 0 : 1) : here + step;
    // An index outside the list gives an empty string, as step 0 and an empty list do above.
    if (target < 0 || target >= static_cast<std::ptrdiff_t>(records.size())) return {};
    return records[static_cast<std::size_t>(target)];
}

}  // namespace varnel
