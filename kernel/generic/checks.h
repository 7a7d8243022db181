// Argument checks shared by the kernel functions: each reports a bad argument (-5) with
// its condition text and tells the caller to return.
#pragma once

#include "context.h"

namespace kelvo {

// True when bad; the condition has been reported under the function's name.
#define VLK_REJECT_IF(cond, function, text) \
    ((cond) ? (VLK_REPORT(VLK_STATUS_BAD_ARGUMENT, function, text), true) : false)

}  // namespace kelvo
