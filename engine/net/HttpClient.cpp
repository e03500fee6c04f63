#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace hm {

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasHttpScheme(const std::string& url) {
    auto starts = [&](const char* prefix) {
        const size_t n = std::char_traits<char>::length(prefix);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

}  // namespace

struct HttpClient::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpRequest request;
        Callback done;
        std::string body;
        bool tooLong = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests refused before they started; answered at the next Poll, never inside Send.
    std::vector<std::pair<Callback, HttpReply>> refused;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->body.size() + n > t->request.maxReplyBytes) {
            t->tooLong = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    void Release(Transfer& t) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    for (auto& t : impl_->transfers) impl_->Release(*t);
    curl_multi_cleanup(impl_->multi);
}

void HttpClient::Send(HttpRequest request, Callback done) {
    if (!HasHttpScheme(request.url)) {
        impl_->refused.push_back(
            {std::move(done), HttpReply{0, {}, "only http and https addresses are requested"}});
        return;
    }
    auto t = std::make_unique<Impl::Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    CURL* e = curl_easy_init();
    t->easy = e;
    const HttpRequest& r = t->request;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(r.timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(r.timeoutMs, 5000)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    }
    // No "Expect: 100-continue" wait for larger bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    for (const std::string& h : r.headers) t->headers = curl_slist_append(t->headers, h.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(impl_->multi, e);
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
    std::vector<std::pair<Callback, HttpReply>> finished = std::move(impl_->refused);
    impl_->refused.clear();
    if (!impl_->transfers.empty()) {
        int running = 0;
        curl_multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            HttpReply reply;
            const CURLcode code = msg->data.result;
            if (code == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                reply.status = int(status);
                reply.body = std::move(t->body);
            } else if (t->tooLong) {
                reply.error =
                    "the reply is longer than " + std::to_string(t->request.maxReplyBytes) + " bytes";
            } else {
                reply.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
            }
            finished.push_back({std::move(t->done), std::move(reply)});
            impl_->Release(*t);
            std::erase_if(impl_->transfers, [t](const auto& p) { return p.get() == t; });
        }
    }
    // Callbacks may send further requests; they start on the next Poll.
    for (auto& [done, reply] : finished)
        if (done) done(std::move(reply));
}

size_t HttpClient::inFlight() const {
    return impl_->transfers.size() + impl_->refused.size();
}

}  // namespace hm
