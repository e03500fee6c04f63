/*
 * Starts an HTTPS server with a freshly made self-signed certificate and checks that the client
 * breaks off before sending its request. The certificate and key go to a temporary directory, the
 * server runs on a thread of its own, and the test polls the client until the refusal arrives.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "tests/support/TempDir.h"

using namespace hm;
using namespace std::chrono_literals;

namespace {

// A certificate for 127.0.0.1 that nobody vouches for, as a forged or misconfigured server has.
bool WriteSelfSigned(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) return false;
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    // Valid from now for an hour, so the dates give no reason to refuse it.
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer and subject are the same name, and the key signs its own certificate; no outside
    // authority is involved.
    X509_set_issuer_name(cert, name);
    // X509_sign returns the signature's length, or 0 on failure.
    const bool signedOk = X509_sign(cert, key, EVP_sha256()) > 0;
    FILE* c = std::fopen(certFile.c_str(), "w");
    FILE* k = std::fopen(keyFile.c_str(), "w");
    const bool written = c && k && PEM_write_X509(c, cert) &&
                         PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr);
    // Closing flushes the files, which the server reads right after this function returns.
    if (c) std::fclose(c);
    if (k) std::fclose(k);
    X509_free(cert);
    EVP_PKEY_free(key);
    return signedOk && written;
}

}  // namespace

TEST(HttpsVerificationTest, AServerWhoseCertificateNobodyVouchesForIsRefused) {
    hm::test::TempDir dir;
    const std::string cert = (dir.path / "cert.pem").string();
    const std::string key = (dir.path / "key.pem").string();
    ASSERT_TRUE(WriteSelfSigned(cert, key));
    httplib::SSLServer server(cert.c_str(), key.c_str());
    ASSERT_TRUE(server.is_valid());
    // Written on the server's thread and read only after the join below.
    bool served = false;
    server.Get("/inventory", [&](const httplib::Request&, httplib::Response& res) {
        served = true;
        res.set_content("{}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(1ms);

    HttpClient client;
    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(port) + "/inventory";
    std::optional<HttpReply> reply;
    client.Send(request, [&](HttpReply r) { reply = std::move(r); });
    for (int i = 0; i < 5000 && !reply; ++i) {
        client.Poll();
        std::this_thread::sleep_for(1ms);
    }
    // The server is stopped and the thread joined before the next ASSERT: a failed ASSERT leaves
    // the function, and destroying a thread that is still joinable would end the whole process.
    server.stop();
    thread.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 0);
    EXPECT_NE(reply->error.find("certificate"), std::string::npos) << reply->error;
    EXPECT_FALSE(served) << "the request went to an unverified server";
}
