#include "game/core/share/SharedPuzzle.h"

#include "game/core/share/Certify.h"
#include "game/core/share/ShareCode.h"

namespace tw::core::share {

SharedPuzzle openCode(std::string_view code, const SearchBounds& bounds) {
    SharedPuzzle p;
    const Decoded decoded = decode(code);
    if (!decoded.ok()) {
        p.message = decoded.message;
        return p;
    }
    Certified certified = certify(decoded.board, bounds);
    if (!certified.ok()) {
        p.message = certified.message;
        return p;
    }
    p.ok = true;
    p.code.assign(code);
    p.version = decoded.version;
    p.record = std::move(certified.record);
    return p;
}

} // namespace tw::core::share
