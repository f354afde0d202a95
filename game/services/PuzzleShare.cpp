#include "game/services/PuzzleShare.h"

#include "engine/base/Log.h"

namespace PuzzleShare {

namespace {
std::string& last() {
    static std::string code;
    return code;
}
std::function<void(const std::string&)>& handler() {
    static std::function<void(const std::string&)> h;
    return h;
}
} // namespace

std::string linkQuery(const std::string& code) {
    return "?p=" + code; // the code's alphabet needs no escaping in a link
}

void setHandler(std::function<void(const std::string& code)> h) {
    handler() = std::move(h);
}

void share(const std::string& code) {
    tw::log("share: %s", code.c_str());
    last() = code;
    if (handler()) handler()(code);
}

const std::string& lastShared() {
    return last();
}

} // namespace PuzzleShare
