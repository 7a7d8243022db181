// The record facts of the command line, the SEG-Y export and the Python package. They live
// in the loader (loader/record_facts.h), whose record scan states them too; here they keep
// their command-line names.
#pragma once

#include "loader/record_facts.h"

namespace varnel::cli {

using varnel::RecordClock;
using varnel::RecordClockOf;
using varnel::RecordFileNumber;
using varnel::RecordTime;
using varnel::SourceLineText;
using varnel::SourcePointText;
using varnel::TraceDelayMs;

}  // namespace varnel::cli
