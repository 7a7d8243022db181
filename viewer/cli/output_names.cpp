/*
 * Turns an output-name pattern into one file name for a record and page, and checks in advance
 * whether a pattern can tell every output apart. Both run the same Walk over the pattern:
 * OutputName appends each placeholder's value, while OutputPatternProblem only notes which
 * placeholders appear. kPlaceholders is the single list both use, so a name added there is
 * accepted at once and also listed in the unknown-placeholder message.
 */
#include "cli/output_names.h"

#include <filesystem>

namespace varnel::cli {

namespace {

// A placeholder's name as written between braces, and the function that gives its value for one
// output.
struct Placeholder {
    const char* Name;
    std::string (*Value)(const OutputPlace& place);
};

const Placeholder kPlaceholders[] = {
    {"name", [](const OutputPlace& p) { return std::filesystem::path(p.Record).stem().string(); }},
    {"file",
     [](const OutputPlace& p) { return std::filesystem::path(p.Record).filename().string(); }},
    {"dir",
     [](const OutputPlace& p) {
         // parent_path is empty for a bare name such as shot12.segd, so "." stands in its place.
         const std::string dir = std::filesystem::path(p.Record).parent_path().string();
         return dir.empty() ? std::string(".") : dir;
     }},
    {"index", [](const OutputPlace& p) { return std::to_string(p.Index); }},
    {"page", [](const OutputPlace& p) { return std::to_string(p.Page); }},
};

// Walks the pattern, calling `use` for each placeholder name; false (with `error`) when a
// brace does not close or a name is unknown.
template <typename Use>
bool Walk(const std::string& pattern, std::string& text, std::string& error, Use use) {
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // A doubled brace gives one brace and skips both; this check runs first, so "}}" is not
        // taken as a stray }.
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        if (c == '}') {
            error = "the output name " + pattern + " has a } without its {";
            return false;
        }
        if (c != '{') {
            text += c;
            continue;
        }
        // The name runs to the first } after the {, so "{a{b}" gives the name "a{b", which is
        // unknown.
        const std::size_t close = pattern.find('}', i);
        if (close == std::string::npos) {
            error = "the output name " + pattern + " has a { without its }";
            return false;
        }
        const std::string name = pattern.substr(i + 1, close - i - 1);
        const Placeholder* found = nullptr;
        for (const Placeholder& p : kPlaceholders)
            if (name == p.Name) found = &p;
        if (!found) {
            std::string known;
            for (const Placeholder& p : kPlaceholders)
                known += (known.empty() ? "{" : ", {") + std::string(p.Name) + "}";
            error = "the output name " + pattern + " has an unknown placeholder {" + name +
                    "} (it may hold " + known + ")";
            return false;
        }
        use(*found);
        // i moves to the closing brace, and the loop's ++i steps past it.
        i = close;
    }
    return true;
}

}  // namespace

std::string OutputName(const std::string& pattern, const OutputPlace& place, std::string& error) {
    std::string text;
    if (!Walk(pattern, text, error, [&](const Placeholder& p) { text += p.Value(place); }))
        return {};
    return text;
}

std::string OutputPatternProblem(const std::string& pattern, bool manyRecords, bool manyPages) {
    std::string text, error;
    bool perRecord = false, perPage = false;
    if (!Walk(pattern, text, error, [&](const Placeholder& p) {
            const std::string name = p.Name;
            // {dir} does not count here, since many records can share one folder.
            perRecord = perRecord || name == "name" || name == "file" || name == "index";
            perPage = perPage || name == "page";
        }))
        return error;
    if (manyRecords && !perRecord)
        return "the output name " + pattern +
               " would be the same for every record: put {name} or {index} in it";
    if (manyPages && !perPage)
        return "the output name " + pattern + " would be the same for every page: put {page} in it";
    return {};
}

}  // namespace varnel::cli
