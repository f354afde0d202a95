#include "engine/storage/UserDefault.h"

#include "engine/assets/FileUtils.h"
#include "engine/storage/KvStore.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw {

// Reading a key written with another type:
// - as an integer: text holding a whole decimal integer is converted ("42"), a finite real is
//   truncated; a number beyond the range asked for (int, or 64 bits) is brought to its nearest
//   end, never to the default, so a balance saved by a wider build or edited by hand still
//   reads as large as it can; anything else gives the default;
// - as a bool: a non-zero integer or real is true, zero false; the texts "true"/"1" and
//   "false"/"0" too; anything else gives the default;
// - as text: an integer gives its decimal digits, a real "%g"; anything else the default.

namespace {

UserDefault* g_instance = nullptr;
std::unique_ptr<KvStore> g_store;
std::unique_ptr<KvStore> g_given; // a store handed in by useStore(), taken at the next open

// A whole decimal number, optional sign; one beyond 64 bits saturates (strtoll says ERANGE).
bool parseWide(const std::string& text, long long& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || end == text.c_str() || (errno != 0 && errno != ERANGE)) return false;
    out = v;
    return true;
}

bool toWide(const KvStore::Value& v, long long& out) {
    switch (v.kind) {
    case KvStore::Value::Kind::Integer:
        out = v.integer;
        return true;
    case KvStore::Value::Kind::Real:
        if (!std::isfinite(v.real)) return false;
        // Beyond +-2^63 a double cannot be converted: it saturates first.
        if (v.real >= 9223372036854775807.0)
            out = LLONG_MAX;
        else if (v.real <= -9223372036854775808.0)
            out = LLONG_MIN;
        else
            out = static_cast<long long>(v.real);
        return true;
    case KvStore::Value::Kind::Text:
        return parseWide(v.text, out);
    default:
        return false;
    }
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        g_store = g_given ? std::move(g_given) : openPlatformKvStore(getStorePath());
        g_instance = new UserDefault();
    }
    return g_instance;
}

void UserDefault::useStore(std::unique_ptr<KvStore> store) {
    destroyInstance();
    g_given = std::move(store);
}

void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::~UserDefault() {
    g_store.reset();
}

UserDefault::Batch::Batch() {
    getInstance();
    if (g_store) g_store->beginBatch();
}

UserDefault::Batch::~Batch() {
    if (g_store) g_store->endBatch();
}

std::string UserDefault::getStorePath() {
    return FileUtils::getInstance()->getWritablePath() + "save.db";
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    if (!key || !g_store) return defaultValue;
    KvStore::Value v = g_store->get(key);
    switch (v.kind) {
    case KvStore::Value::Kind::Integer:
        return v.integer != 0;
    case KvStore::Value::Kind::Real:
        return v.real != 0;
    case KvStore::Value::Kind::Text:
        if (v.text == "true" || v.text == "1") return true;
        if (v.text == "false" || v.text == "0") return false;
        return defaultValue;
    default:
        return defaultValue;
    }
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    return int(std::clamp<long long>(getInteger64ForKey(key, defaultValue), INT_MIN, INT_MAX));
}

long long UserDefault::getInteger64ForKey(const char* key, long long defaultValue) {
    if (!key || !g_store) return defaultValue;
    long long out;
    return toWide(g_store->get(key), out) ? out : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    if (!key || !g_store) return defaultValue;
    KvStore::Value v = g_store->get(key);
    switch (v.kind) {
    case KvStore::Value::Kind::Text:
        return v.text;
    case KvStore::Value::Kind::Integer:
        return std::to_string(v.integer);
    case KvStore::Value::Kind::Real: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.real);
        return buf;
    }
    default:
        return defaultValue;
    }
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    if (key && g_store) g_store->setInteger(key, value ? 1 : 0);
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    if (key && g_store) g_store->setInteger(key, value);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    if (key && g_store) g_store->setText(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key && g_store) g_store->remove(key);
}

SaveHold UserDefault::getSaveHold() {
    return g_store ? g_store->saveHold() : SaveHold::None;
}

void UserDefault::clear() {
    if (g_store) g_store->clear();
}

} // namespace tw
