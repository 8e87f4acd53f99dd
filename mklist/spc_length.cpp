#include "mklist/spc_length.h"

#include <gme/gme.h>

#include <memory>

namespace velquist::mklist {
namespace {

struct EmuDeleter {
    void operator()(Music_Emu* emu) const { gme_delete(emu); }
};
struct InfoDeleter {
    void operator()(gme_info_t* info) const { gme_free_info(info); }
};

} // namespace

SpcLength readSpcLength(const std::string& path) {
    SpcLength result;
    Music_Emu* opened = nullptr;
    // Only the tag is wanted, so no sound is set up.
    if (const gme_err_t error = gme_open_file(path.c_str(), &opened, gme_info_only)) {
        result.reason = error;
        return result;
    }
    const std::unique_ptr<Music_Emu, EmuDeleter> emu(opened);
    gme_info_t* rawInfo = nullptr;
    if (const gme_err_t error = gme_track_info(emu.get(), &rawInfo, 0)) {
        result.reason = error;
        return result;
    }
    const std::unique_ptr<gme_info_t, InfoDeleter> info(rawInfo);
    result.ok = true;
    // `length` is what the file itself gives (-1 when nothing); libgme's `play_length`
    // would put its own default of 150 seconds in its place, which --default decides here.
    if (info->length > 0) {
        result.lengthMs = info->length;
    }
    return result;
}

} // namespace velquist::mklist
