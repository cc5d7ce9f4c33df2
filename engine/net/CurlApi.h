#pragma once
// libcurl, opened on first use on the HTTP worker thread rather than linked: loading it and the
// libraries it pulls in would otherwise cost every start of the game before its first frame.
// Internal to engine/net.

// Plain declarations: calls go through the table below, never to the library directly.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <string>

namespace engine::net_detail {

struct CurlApi {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL* handle, CURLoption option, ...);
    CURLcode (*easy_getinfo)(CURL* handle, CURLINFO info, ...);
    void (*easy_cleanup)(CURL* handle);
    const char* (*easy_strerror)(CURLcode code);
    curl_slist* (*slist_append)(curl_slist* list, const char* text);
    void (*slist_free_all)(curl_slist* list);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM* multi, CURL* handle);
    CURLMcode (*multi_remove_handle)(CURLM* multi, CURL* handle);
    CURLMcode (*multi_perform)(CURLM* multi, int* running);
    CURLMsg* (*multi_info_read)(CURLM* multi, int* left);
    CURLMcode (*multi_poll)(CURLM* multi, curl_waitfd* fds, unsigned count, int timeoutMs, int* ready);
    CURLMcode (*multi_wakeup)(CURLM* multi);
    CURLMcode (*multi_cleanup)(CURLM* multi);

    // Opens the library once (later calls answer the first result); null, with the reason in
    // `error`, when it or one of its functions is missing.
    static const CurlApi* load(std::string* error);
    // The loaded table, or null before a successful load().
    static const CurlApi* loaded();
};

}  // namespace engine::net_detail
