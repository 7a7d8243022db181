// The record layouts the loader knows, in the order they are tried on general header
// block 1. A new recorder family is one new file, layout_<family>.cpp, defining its
// RecordLayout and the function that returns it, plus its row below: the declaration and
// the entry in kRecordLayouts, before the common SEG-D layout, which stays last and takes
// every record no other layout claims. A layout known by the file's first bytes (SEG-2)
// is listed the same way; FindFileLayout tries it before any SEG-D header is read.
#include "fields/text_rules.h"
#include "loader/load_steps.h"
#include "loader/loaded_file.h"
#include "loader/record_file.h"
#include "loader/record_layout.h"

namespace varnel {

const RecordLayout& IoSystemTwoLayout();    // layout_io_system_two.cpp
const RecordLayout& SercelLayout();         // layout_sercel.cpp
const RecordLayout& AgGeophysicalLayout();  // layout_ag_geophysical.cpp
const RecordLayout& SeaMapLayout();         // layout_ag_geophysical.cpp
const RecordLayout& Seg2Layout();           // layout_seg2.cpp
const RecordLayout& CommonSegdLayout();     // layout_common.cpp

std::span<const RecordLayout* const> RecordLayouts() {
    static const RecordLayout* const kRecordLayouts[] = {
        &Seg2Layout(),          &IoSystemTwoLayout(), &SercelLayout(),
        &AgGeophysicalLayout(), &SeaMapLayout(),      &CommonSegdLayout(),  // last: the rest
    };
    return kRecordLayouts;
}

const RecordLayout& FindRecordLayout(const GH1REC& gh1) {
    for (const RecordLayout* layout : RecordLayouts())
        if (layout->Recognises(gh1)) return *layout;
    return CommonSegdLayout();
}

const RecordLayout* FindFileLayout(const RecordFile& in) {
    std::uint8_t first[4] = {};
    const std::size_t n = in.ReadAt(0, first, sizeof first);
    for (const RecordLayout* layout : RecordLayouts())
        if (layout->RecognisesFile({first, n})) return layout;
    return nullptr;
}

std::int64_t ManufacturerOf(const GH1REC& gh1) {
    return HeaderCount(TextValue(gh1.ManufacturerCode));
}

const RecordLayout& LoadedFile::Layout() const { return layout_ ? *layout_ : CommonSegdLayout(); }

}  // namespace varnel
