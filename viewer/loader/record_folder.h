// The records of a folder, in the order a survey is read: by name, numbers as numbers.
// Files that are not records (RecordKindOf) are left out, so a crew's notes and the
// recorder's logs beside the shots are never offered as records.
#pragma once

#include <string>
#include <vector>

namespace varnel {

// The record files in `folder` (and its subfolders, each listed after the files beside
// it, when `recursive`), as paths joined to `folder`, in natural order of their names.
// Unreadable entries are skipped; `error` says why when the folder itself cannot be read.
std::vector<std::string> RecordFilesIn(const std::string& folder, bool recursive,
                                       std::string& error);

// The record `step` places after (negative: before) `current` in `records` (natural order,
// as RecordFilesIn gives it). `current` need not be in the list any more (it was deleted,
// or is not a record): the neighbours are then those of where its name would sit. Empty
// when there is none that far.
std::string NeighbourRecord(const std::vector<std::string>& records, const std::string& current,
                            int step);

}  // namespace varnel
