#pragma once

#include <curl/curl.h>

#include <memory>

// libcurl's process-wide set-up, done once before the first handle.
inline void InitCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// An easy handle that cleans itself up.
struct TCurlDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using TCurlHandle = std::unique_ptr<CURL, TCurlDeleter>;
