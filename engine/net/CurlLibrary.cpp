/*
 * Opens the system's libcurl at run time and fills a table of function pointers from it. Get runs
 * Load once through a static local and hands out the same table, or the same error, from then on.
 * The table is given out only if every function was found and the global initialisation succeeded.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace hm {
namespace {

constexpr const char* kLibrary = "libcurl.so.4";

struct Loaded {
    CurlLibrary library{};
    std::string error;
    bool ok = false;
};

template <class F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
    // F is deduced from the table's field, so the symbol takes the type declared there, and
    // nothing checks it against the library.
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out) error = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded Load() {
    Loaded l;
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        l.error = std::string("cannot load ") + kLibrary + (why ? std::string(": ") + why : std::string());
        return l;
    }
    CurlLibrary& c = l.library;
    CURLcode (*global_init)(long) = nullptr;
    // The chain stops at the first missing function, so the error names that one.
    l.ok = Resolve(handle, "curl_global_init", global_init, l.error) &&
           Resolve(handle, "curl_multi_init", c.multi_init, l.error) &&
           Resolve(handle, "curl_multi_cleanup", c.multi_cleanup, l.error) &&
           Resolve(handle, "curl_multi_add_handle", c.multi_add_handle, l.error) &&
           Resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, l.error) &&
           Resolve(handle, "curl_multi_perform", c.multi_perform, l.error) &&
           Resolve(handle, "curl_multi_info_read", c.multi_info_read, l.error) &&
           Resolve(handle, "curl_easy_init", c.easy_init, l.error) &&
           Resolve(handle, "curl_easy_cleanup", c.easy_cleanup, l.error) &&
           Resolve(handle, "curl_easy_setopt", c.easy_setopt, l.error) &&
           Resolve(handle, "curl_easy_getinfo", c.easy_getinfo, l.error) &&
           Resolve(handle, "curl_easy_strerror", c.easy_strerror, l.error) &&
           Resolve(handle, "curl_slist_append", c.slist_append, l.error) &&
           Resolve(handle, "curl_slist_free_all", c.slist_free_all, l.error);
    // Global initialisation must come before any other libcurl call, so it is done here, before
    // the table can reach a caller.
    if (l.ok && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        l.error = std::string(kLibrary) + " failed to initialise";
        l.ok = false;
    }
    // The library stays loaded for the life of the process, as a linked one would.
    return l;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // A failure is kept as well: later calls report it without trying the loader again.
    static const Loaded loaded = Load();
    if (!loaded.ok && error) *error = loaded.error;
    return loaded.ok ? &loaded.library : nullptr;
}

}  // namespace hm
