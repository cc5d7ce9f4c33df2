/*
 * Resolves the libcurl functions at run time into one static table and publishes it through an
 * atomic pointer. load() does the work once and stores the pointer as its last step, so loaded()
 * gives other threads either null or a completely filled table.
 */
#include "engine/net/CurlApi.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine::net_detail {

namespace {

std::atomic<const CurlApi*> s_loaded{nullptr};

// F is deduced from the table field, so the cast follows the signature declared there.
template <typename F>
bool bind(void* lib, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out) error = std::string("libcurl has no ") + name;
    return out != nullptr;
}

}  // namespace

const CurlApi* CurlApi::load(std::string* error) {
    static std::once_flag once;
    static CurlApi api;
    static std::string why;
    // Threads that call at the same time wait here until the first has finished. A failure is kept
    // as well: it is not retried, and `why` goes to each later caller that passes `error`.
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call.
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            const char* e = dlerror();
            why = e ? e : "cannot open libcurl.so.4";
            return;
        }
        // The chain stops at the first missing function, so `why` names that one.
        bool ok = bind(lib, "curl_global_init", api.global_init, why) &&
                  bind(lib, "curl_easy_init", api.easy_init, why) &&
                  bind(lib, "curl_easy_setopt", api.easy_setopt, why) &&
                  bind(lib, "curl_easy_getinfo", api.easy_getinfo, why) &&
                  bind(lib, "curl_easy_cleanup", api.easy_cleanup, why) &&
                  bind(lib, "curl_easy_strerror", api.easy_strerror, why) &&
                  bind(lib, "curl_slist_append", api.slist_append, why) &&
                  bind(lib, "curl_slist_free_all", api.slist_free_all, why) &&
                  bind(lib, "curl_multi_init", api.multi_init, why) &&
                  bind(lib, "curl_multi_add_handle", api.multi_add_handle, why) &&
                  bind(lib, "curl_multi_remove_handle", api.multi_remove_handle, why) &&
                  bind(lib, "curl_multi_perform", api.multi_perform, why) &&
                  bind(lib, "curl_multi_info_read", api.multi_info_read, why) &&
                  bind(lib, "curl_multi_poll", api.multi_poll, why) &&
                  bind(lib, "curl_multi_wakeup", api.multi_wakeup, why) &&
                  bind(lib, "curl_multi_cleanup", api.multi_cleanup, why);
        if (!ok) return;  // the library stays open: nothing may be half-unloaded
        // Global initialisation has to come before any handle is created, hence before the table
        // is published.
        if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            why = "curl_global_init failed";
            return;
        }
        s_loaded = &api;
    });
    const CurlApi* result = s_loaded.load();
    if (!result && error) *error = why;
    return result;
}

const CurlApi* CurlApi::loaded() { return s_loaded.load(); }

}  // namespace engine::net_detail
