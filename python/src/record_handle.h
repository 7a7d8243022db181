// The C++ object behind a Python Record: the loaded file and where it came from.
#pragma once

#include <string>

#include "loader/loaded_file.h"

namespace varnel::python {

struct RecordHandle {
    std::string Path;
    LoadedFile File;

    // Trace 1's first sample in the store (column 0 is unused by the loader).
    const float* FirstSample() const { return File.Trace(1); }
};

}  // namespace varnel::python
