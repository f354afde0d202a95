// libFuzzer target: the save store opened on any bytes. The bytes become the store file; the
// store is opened through UserDefault, a key read and written, and opened again. Either the
// file was a usable store, or it was moved aside with a log line and a fresh one took its
// place: in both cases the value written must be read back after reopening.
// The browser's store starts on the same bytes as unfinished-save journals (under the old
// shared name and another tab's) and as a saved value (localStorage can be edited by anyone):
// the same must hold after a reload.

#include "FuzzSupport.h"
#include "engine/assets/FileUtils.h"
#include "engine/platform/web/BrowserKvStore.h"
#include "engine/storage/UserDefault.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string folder;
bool movedAsideLogged = false;

int filesMovedAside() {
    int n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        n += entry.path().filename().string().rfind("save.db.broken-", 0) == 0 &&
             entry.path().filename().string().find("-wal") == std::string::npos &&
             entry.path().filename().string().find("-shm") == std::string::npos;
    return n;
}

class MapItems : public tw::web::ItemStorage {
  public:
    explicit MapItems(std::map<std::string, std::string>& items) : _items(items) {}
    std::optional<std::string> get(const std::string& name) override {
        auto it = _items.find(name);
        return it == _items.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool set(const std::string& name, const std::string& text) override {
        _items[name] = text;
        return true;
    }
    void remove(const std::string& name) override { _items.erase(name); }
    std::vector<std::string> namesStartingWith(const std::string& prefix) override {
        std::vector<std::string> out;
        for (const auto& item : _items)
            if (item.first.rfind(prefix, 0) == 0) out.push_back(item.first);
        return out;
    }

  private:
    std::map<std::string, std::string>& _items;
};

std::unique_ptr<tw::web::BrowserKvStore>
openBrowserStore(std::map<std::string, std::string>& items) {
    return std::make_unique<tw::web::BrowserKvStore>(std::make_unique<MapItems>(items),
                                                     "tilewend/save.db", nullptr);
}

void browserStoreOn(const std::string& bytes) {
    std::map<std::string, std::string> items{{"tilewend/save.db#journal", bytes},
                                             {"tilewend/save.db#journal-other", bytes},
                                             {"tilewend/save.db/user_data_rubies", bytes},
                                             {"tilewend/save.db/" + bytes, bytes}};
    auto store = openBrowserStore(items);
    store->get("user_data_rubies");
    store->get(bytes);
    store->setInteger("user_data_rubies", 1234);
    store = openBrowserStore(items);
    const tw::KvStore::Value v = store->get("user_data_rubies");
    if (v.kind != tw::KvStore::Value::Kind::Integer || v.integer != 1234) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tw::setLogSink([](const std::string& line) {
        if (line.find("moved aside") != std::string::npos) movedAsideLogged = true;
    });
    folder = fuzz::scratchDir() + "store/";
    tw::FileUtils::getInstance()->setWritablePath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    fuzz::writeFile(folder + "save.db", data, size);
    movedAsideLogged = false;

    tw::UserDefault* store = tw::UserDefault::getInstance();
    store->getIntegerForKey("rubies", 20);
    store->getStringForKey("level");
    store->getBoolForKey("sound", true);
    store->setIntegerForKey("rubies", 1234);
    store->setStringForKey("note", std::string(reinterpret_cast<const char*>(data), size % 64));
    tw::UserDefault::destroyInstance();

    const int aside = filesMovedAside();
    if (aside > 1 || (aside == 1) != movedAsideLogged) std::abort();
    store = tw::UserDefault::getInstance();
    const int rubies = store->getIntegerForKey("rubies", -1);
    tw::UserDefault::destroyInstance();
    if (rubies != 1234) std::abort();             // the write was lost, or the store did not reopen
    if (filesMovedAside() != aside) std::abort(); // a store just made was found broken

    browserStoreOn(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
