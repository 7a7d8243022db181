// Output file names made from a pattern, one per record and page, for commands that write
// files for many records (`varnel render -o 'qc/{name}-p{page}.png'`).
//
// Placeholders (the one place they are listed; the user guide repeats them):
//   {name}   the record's file name without its last extension (shot12 for shot12.segd)
//   {file}   the record's whole file name (shot12.segd)
//   {dir}    the record's folder (. for a name without one)
//   {index}  the record's place among the command's records, from 1
//   {page}   the page's number among the pages drawn of the record, from 1
// "{{" and "}}" stand for a brace itself.
#pragma once

#include <string>

namespace varnel::cli {

struct OutputPlace {
    std::string Record;  // the record's path, as given or listed
    int Index = 1;
    int Page = 1;
};

// The file name for one output; empty, with `error` set, when the pattern is not usable.
std::string OutputName(const std::string& pattern, const OutputPlace& place, std::string& error);

// Why a pattern cannot name every output apart: an unknown placeholder, no {name}, {file}
// or {index} when there are several records, no {page} when there are several pages of a
// record to a file. Empty when it can.
std::string OutputPatternProblem(const std::string& pattern, bool manyRecords, bool manyPages);

}  // namespace varnel::cli
