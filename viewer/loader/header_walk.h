// The walk over a record's header part (READFILE), and the steps a layout's own walk is
// made of. Internal to the loader.
#pragma once

#include <cstdint>
#include <string>

#include "fields/header_block.h"
#include "fields/record_field.h"
#include "loader/load_steps.h"
#include "loader/loaded_file.h"
#include "loader/loader.h"

namespace varnel {

class RecordFile;
class RecordLayout;

class HeaderWalk {
  public:
    HeaderWalk(RecordFile& in, LoadedFile& file, RecordHeaders& headers, LoadSink& sink,
               std::string& error)
        : in_(in), file_(file), h_(headers), sink_(sink), error_(error) {}

    // The whole walk: general header block 1, then the layout that recognises it walks the
    // rest. False when the file is rejected.
    bool Run();

    // ---- Steps for a layout's walk -------------------------------------------------------
    RecordHeaders& Headers() { return h_; }
    LoadedFile& File() { return file_; }
    const RecordFile& In() const { return in_; }
    std::int64_t Position() const { return pos_; }  // 0-based

    // The next block; false (the file rejected) when the file ends inside it.
    bool ReadBlock(std::uint8_t (&block)[kHeaderBlockBytes], const std::string& what);
    // Steps over `bytes`; false when the file ends inside them.
    bool Skip(std::int64_t bytes, const std::string& what);
    // `count` channel set descriptors; with `countKinds` the seismic and auxiliary traces
    // and the seismic channel sets are counted too.
    bool ChannelSets(std::int64_t count, bool countKinds);
    // A decoder's status: a non-zero one is shown; a negative one rejects the file.
    template <typename Rec>
    bool Status(std::int32_t status, const Rec& rec) {
        if (status == 0) return true;
        const std::string text(FieldText(rec.ErrorText));
        if (status < 0) return Reject(text);
        Warn(text);
        return true;
    }
    bool Reject(const std::string& reason) { return varnel::Reject(sink_, error_, reason); }
    void Warn(const std::string& text) { LoadWarning(file_, sink_, text); }

  private:
    bool GeneralHeader1();
    bool SampleFormat();
    bool Geometry(const RecordLayout& layout);

    RecordFile& in_;
    LoadedFile& file_;
    RecordHeaders& h_;
    LoadSink& sink_;
    std::string& error_;
    std::int64_t pos_ = 0;  // 0-based; the 1-based position is pos_ + 1
};

}  // namespace varnel
