/*
 * Carries each request from Send to its callback by one of two routes. A request that cannot start
 * goes into refused with its reply already made; a started one becomes a Transfer, which libcurl
 * writes into until it ends. Poll collects the results of both in a local list before it runs the
 * first callback, so a callback can call Send without disturbing the lists being walked. The
 * library and the multi handle come with the first accepted request, so whenever transfers is not
 * empty both are there.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/net/CurlLibrary.h"

namespace hm {

namespace {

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
    // libcurl holds raw pointers to this object, its error buffer and its request body, so it
    // lives on the heap and must not move or go before Release.
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpRequest request;
        Callback done;
        std::string body;
        bool tooLong = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    const CurlLibrary* curl = nullptr;  // loaded with the first request
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests refused before they started; answered at the next Poll, never inside Send.
    std::vector<std::pair<Callback, HttpReply>> refused;

    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // The limit itself is allowed: with 262144, a body of 262000 bytes takes 144 more, but a
        // chunk of 200 ends the transfer.
        if (t->body.size() + n > t->request.maxReplyBytes) {
            t->tooLong = true;
            return 0;  // libcurl ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    void Release(Transfer& t) {
        // The easy handle leaves the multi handle before it is cleaned up, and the header list
        // goes last because the handle refers to it.
        curl->multi_remove_handle(multi, t.easy);
        curl->easy_cleanup(t.easy);
        curl->slist_free_all(t.headers);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() {
    // Every transfer must be off the multi handle before that is cleaned up.
    for (auto& t : impl_->transfers) impl_->Release(*t);
    if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

void HttpClient::Send(HttpRequest request, Callback done) {
    if (!HasHttpScheme(request.url)) {
        impl_->refused.push_back(
            {std::move(done), HttpReply{0, {}, "only http and https addresses are requested"}});
        return;
    }
    // multi stays null after a failure, so each later request comes through here again and is
    // refused in its turn.
    if (!impl_->multi) {
        std::string error;
        impl_->curl = CurlLibrary::Get(&error);
        if (impl_->curl) impl_->multi = impl_->curl->multi_init();
        if (!impl_->multi) {
            impl_->refused.push_back({std::move(done), HttpReply{0, {}, "no HTTP: " + error}});
            return;
        }
    }
    const CurlLibrary& curl = *impl_->curl;
    auto t = std::make_unique<Impl::Transfer>();
    t->request = std::move(request);
    t->done = std::move(done);
    CURL* e = curl.easy_init();
    t->easy = e;
    // Refers to the transfer's own copy, not the parameter that was moved from, so pointers taken
    // from it last as long as the transfer.
    const HttpRequest& r = t->request;
    curl.easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_TIMEOUT_MS, long(r.timeoutMs));
    // Connecting gets at most 5 seconds of the whole: 10000 gives 5000, while 3000 stays 3000.
    curl.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::min(r.timeoutMs, 5000)));
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::Write);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl.easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    if (r.method == "GET") {
        curl.easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        // libcurl does not copy this body; it reads it from the transfer while sending. The
        // explicit size lets a body contain zero bytes.
        curl.easy_setopt(e, CURLOPT_POSTFIELDS, r.body.c_str());
        curl.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(r.body.size()));
    }
    // No "Expect: 100-continue" wait for larger bodies.
    t->headers = curl.slist_append(t->headers, "Expect:");
    for (const std::string& h : r.headers) t->headers = curl.slist_append(t->headers, h.c_str());
    curl.easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    // Lets Poll get from a finished easy handle back to its transfer.
    curl.easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl.multi_add_handle(impl_->multi, e);
    impl_->transfers.push_back(std::move(t));
}

void HttpClient::Poll() {
    // Taking the list over means a request refused during the callbacks below waits for the next
    // Poll.
    std::vector<std::pair<Callback, HttpReply>> finished = std::move(impl_->refused);
    impl_->refused.clear();
    if (!impl_->transfers.empty()) {
        const CurlLibrary& curl = *impl_->curl;
        int running = 0;
        curl.multi_perform(impl_->multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl.multi_info_read(impl_->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Impl::Transfer* t = nullptr;
            curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            HttpReply reply;
            // Copied out now, because the message is no longer valid once Release removes the
            // handle.
            const CURLcode code = msg->data.result;
            if (code == CURLE_OK) {
                // Any HTTP status counts as a reply, so a 404 arrives with its status and body and
                // an empty error.
                long status = 0;
                curl.easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
                reply.status = int(status);
                reply.body = std::move(t->body);
            } else if (t->tooLong) {
                // libcurl would report only a write error here, so the flag set in Write supplies
                // the real reason.
                reply.error =
                    "the reply is longer than " + std::to_string(t->request.maxReplyBytes) + " bytes";
            } else {
                reply.error = t->errorText[0] ? t->errorText : curl.easy_strerror(code);
            }
            // The callback is moved out first, since the erase below destroys the transfer.
            finished.push_back({std::move(t->done), std::move(reply)});
            impl_->Release(*t);
            std::erase_if(impl_->transfers, [t](const auto& p) { return p.get() == t; });
        }
    }
    // Callbacks may send further requests; they start on the next Poll.
    for (auto& [done, reply] : finished)
        if (done) done(std::move(reply));
}

// Refused requests count until Poll takes them; those whose callbacks are running no longer do.
size_t HttpClient::inFlight() const {
    return impl_->transfers.size() + impl_->refused.size();
}

}  // namespace hm
