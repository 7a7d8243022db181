// Finding a row of a mode table (display modes, gain modes) by its name on the command line,
// and listing the names for a help or error text.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace varnel {

// Whether `name` is `word`, in any case.
inline bool SameModeName(std::string_view name, std::string_view word) {
    if (name.size() != word.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(name[i])) !=
            std::tolower(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

// The row whose Name, or one of whose blank-separated Aliases, is `name`; nullptr if none.
template <typename Row, std::size_t N>
const Row* RowNamed(const Row (&rows)[N], std::string_view name) {
    for (const Row& row : rows) {
        if (SameModeName(name, row.Name)) return &row;
        std::string_view rest = row.Aliases;
        while (!rest.empty()) {
            const std::size_t blank = rest.find(' ');
            if (SameModeName(name, rest.substr(0, blank))) return &row;
            rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank + 1);
        }
    }
    return nullptr;
}

// The rows' names in table order, `separator` between them and `last` before the final one.
template <typename Row, std::size_t N>
std::string RowNames(const Row (&rows)[N], std::string_view separator, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        if (i > 0) text += i + 1 == N ? last : separator;
        text += rows[i].Name;
    }
    return text;
}

}  // namespace varnel
