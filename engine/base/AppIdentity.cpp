#include "engine/base/AppIdentity.h"

namespace tw {

namespace {

AppIdentity& current() {
    static AppIdentity identity;
    return identity;
}

} // namespace

void setAppIdentity(const AppIdentity& identity) {
    current() = identity;
}

const AppIdentity& appIdentity() {
    return current();
}

} // namespace tw
