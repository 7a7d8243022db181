// A path as a one-line message shows it: as a shell would need it typed, so that blanks,
// quotes and line breaks in a name can neither split the message nor hide where the name
// ends.
#pragma once

#include <string>
#include <string_view>

namespace varnel {

// The path unchanged when it holds only letters, digits and _@%+=:,./- ; else in single
// quotes ('it'\''s'), or in $'...' with \n, \t, \xHH escapes when it holds a control
// character, so the result never spans lines. An empty path is ''.
std::string QuotedPath(std::string_view path);

}  // namespace varnel
