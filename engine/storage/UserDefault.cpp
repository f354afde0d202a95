#include "engine/storage/UserDefault.h"

#include "engine/assets/FileUtils.h"
#include "engine/storage/KvStore.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace tw {

// Reading a key written with another type:
// - as an integer: text holding a whole decimal integer in int range is converted ("42"),
//   a real is truncated when it fits; anything else gives the default;
// - as a bool: a non-zero integer or real is true, zero false; the texts "true"/"1" and
//   "false"/"0" too; anything else gives the default;
// - as text: an integer gives its decimal digits, a real "%g"; anything else the default.

namespace {

UserDefault* g_instance = nullptr;
std::unique_ptr<KvStore> g_store;

bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

bool toInt(const KvStore::Value& v, int& out) {
    switch (v.kind) {
    case KvStore::Value::Kind::Integer:
        if (v.integer < INT_MIN || v.integer > INT_MAX) return false;
        out = int(v.integer);
        return true;
    case KvStore::Value::Kind::Real:
        if (!std::isfinite(v.real) || v.real < INT_MIN || v.real > INT_MAX) return false;
        out = int(v.real);
        return true;
    case KvStore::Value::Kind::Text:
        return parseInt(v.text, out);
    default:
        return false;
    }
}

} // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) {
        g_store = openPlatformKvStore(getStorePath());
        g_instance = new UserDefault();
    }
    return g_instance;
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
    if (!key || !g_store) return defaultValue;
    int out;
    return toInt(g_store->get(key), out) ? out : defaultValue;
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

void UserDefault::clear() {
    if (g_store) g_store->clear();
}

} // namespace tw
