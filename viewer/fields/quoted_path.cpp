/*
 * Quotes a path for a message in one of three ways. A single pass first notes whether every byte
 * is plain and whether any byte is a control byte. The path is then returned unchanged, in single
 * quotes, or in $'...' with backslash escapes.
 */
#include "fields/quoted_path.h"

namespace varnel {

namespace {

bool Plain(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    for (const char p : std::string_view("_@%+=:,./-"))
        if (c == static_cast<unsigned char>(p)) return true;
    return c >= 0x80;  // bytes of UTF-8 names
}

bool Control(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string QuotedPath(std::string_view path) {
    if (path.empty()) return "''";
    bool plain = true, control = false;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        plain = plain && Plain(c);
        control = control || Control(c);
    }
    if (plain) return std::string(path);
    std::string out;
    if (!control) {
        out = "'";
        // Inside single quotes only the quote is special. Each ' therefore closes the quote, adds
        // an escaped quote and reopens.
        for (const char ch : path) out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        return out + "'";
    }
    out = "$'";
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\\':
            case '\'':
                // In $'...' the backslash and the quote are the two characters that need a
                // backslash.
                out += '\\';
                out += ch;
                break;
            default:
                // Other control bytes become two lowercase hex digits: 0x1B gives \x1b.
                if (Control(c)) {
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += ch;
                }
        }
    }
    return out + "'";
}

}  // namespace varnel
