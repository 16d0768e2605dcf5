// Stand-in of the maker's inner-process dictionary module: named items
// shared by every module of one process, counted by users. Built as its own
// shared object and installed by the tests where the library looks for it.
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

using CreateFunc = int (*)(const char* name, intptr_t userValue, intptr_t* item);
using DisposeFunc = int (*)(const char* name, intptr_t value, intptr_t item);

struct Item {
    intptr_t value = 0;  // the user value given when the item was made
    intptr_t refcon = 0; // the item word
    int users = 0;
    bool ignoreRelease = false;
};

struct Dictionary {
    // Recursive: a create function may load a module that asks for items.
    std::recursive_mutex lock;
    std::map<std::string, Item> items;
};

Dictionary& TheDictionary()
{
    static auto* d = new Dictionary;
    return *d;
}

constexpr int kNotFound = -29;
constexpr int kNullPointer = -4003;
constexpr int kIndexOutOfRange = -18001;

} // namespace

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT int GetDictionaryItem(const char* name, CreateFunc create, intptr_t userValue, intptr_t* item)
{
    if (!name || !item)
        return kNullPointer;
    Dictionary& d = TheDictionary();
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    auto it = d.items.find(name);
    if (it == d.items.end()) {
        intptr_t word = 0;
        int status = create ? create(name, userValue, &word) : kNullPointer;
        if (status != 0) {
            *item = 0;
            return status;
        }
        it = d.items.emplace(name, Item{userValue, word, 0, false}).first;
    }
    ++it->second.users;
    *item = it->second.refcon;
    return 0;
}

namespace {
// Runs f on the named item under the lock.
template <class F> int WithItem(const char* name, F&& f)
{
    if (!name)
        return kNullPointer;
    Dictionary& d = TheDictionary();
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    auto it = d.items.find(name);
    if (it == d.items.end())
        return kNotFound;
    return f(d, it);
}
} // namespace

EXPORT int GetDictionaryItemInfo(const char* name, intptr_t* value, intptr_t* refcon, int* users)
{
    return WithItem(name, [&](Dictionary&, auto it) {
        if (value)
            *value = it->second.value;
        if (refcon)
            *refcon = it->second.refcon;
        if (users)
            *users = it->second.users;
        return 0;
    });
}

EXPORT int ReleaseDictionaryItemRefCon(const char* name, intptr_t /*userValue*/, DisposeFunc dispose)
{
    return WithItem(name, [&](Dictionary& d, auto it) {
        if (it->second.users > 0)
            --it->second.users;
        if (it->second.users > 0 || it->second.ignoreRelease)
            return 0;
        Item gone = it->second;
        d.items.erase(it);
        return dispose ? dispose(name, gone.value, gone.refcon) : 0;
    });
}

EXPORT int DictionaryItemIgnoreRelease(const char* name)
{
    return WithItem(name, [&](Dictionary&, auto it) {
        it->second.ignoreRelease = true;
        return 0;
    });
}

EXPORT int GetDictionaryNumItems()
{
    Dictionary& d = TheDictionary();
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    return static_cast<int>(d.items.size());
}

EXPORT int GetDictionaryItemNameFromIndex(int index, int bufferSize, char* buffer)
{
    if (!buffer || bufferSize <= 0)
        return kNullPointer;
    Dictionary& d = TheDictionary();
    std::lock_guard<std::recursive_mutex> lock(d.lock);
    if (index < 0 || index >= static_cast<int>(d.items.size()))
        return kIndexOutOfRange;
    auto it = d.items.begin();
    std::advance(it, index);
    std::strncpy(buffer, it->first.c_str(), static_cast<size_t>(bufferSize) - 1);
    buffer[bufferSize - 1] = '\0';
    return 0;
}
