#pragma once

#include <curl/curl.h>

#include <string>

namespace hm {

// libcurl's functions, loaded from the system's library on first use rather than linked: libcurl
// and the TLS and directory libraries it pulls in cost a game that plays offline megabytes of
// memory from the moment it starts, for nothing.
struct CurlLibrary {
    // The loaded library (globally initialised), or null with the loader's reason in error;
    // loading is tried once per process.
    static const CurlLibrary* Get(std::string* error);

    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
};

}  // namespace hm
