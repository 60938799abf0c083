// The test server: an EC key and a self-signed certificate for 127.0.0.1, then a plain accept
// loop over OpenSSL.
#include "LoopbackHttps.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace testing_support {

namespace {

// Builds the extension from OpenSSL's text form. The certificate stands as both issuer and subject
// in the context, since it signs itself. X509_add_ext stores a copy, so ext is freed here.
bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
    return true;
}

}  // namespace

// Failure leaves its reason in _error for ok() to report and no thread started; the members keep
// their defaults up to that point, which the destructor relies on.
LoopbackHttps::LoopbackHttps() {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) {
        _error = "no key or certificate";
        return;
    }
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour back tolerates a small clock difference; the end is a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("vardemont test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    addExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients match the address they dial against this entry, so it must agree with the host in
    // base().
    addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    // The signature covers all fields set above, so it comes last.
    X509_sign(cert, key, EVP_sha256());

    // Process id plus counter keeps the files of several servers apart.
    static int serial = 0;
    _caFile = (std::filesystem::temp_directory_path() /
               ("vardemont-test-ca-" + std::to_string(getpid()) + "-" + std::to_string(++serial) + ".pem"))
                  .string();
    if (FILE* f = std::fopen(_caFile.c_str(), "w")) {
        PEM_write_X509(f, cert);
        std::fclose(f);
    }
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    // The context holds its own references to both, so these can go.
    X509_free(cert);
    EVP_PKEY_free(key);
    _ctx = ctx;

    _listen = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free one; getsockname below reads it back for base().
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (_listen < 0 || bind(_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        _error = "no loopback socket";
        return;
    }
    _port = ntohs(a.sin_port);
    _thread = std::thread([this] { run(); });
}

LoopbackHttps::~LoopbackHttps() {
    // The thread is joined before the socket and context it uses are released.
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listen >= 0) close(_listen);
    if (_ctx) SSL_CTX_free(static_cast<SSL_CTX*>(_ctx));
    if (!_caFile.empty()) std::filesystem::remove(_caFile);
}

bool LoopbackHttps::ok(std::string& error) const {
    error = _error;
    return _error.empty();
}

std::string LoopbackHttps::base() const { return "https://127.0.0.1:" + std::to_string(_port); }

void LoopbackHttps::serve(const std::string& path, Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _answers[path] = std::move(answer);
}

std::vector<std::string> LoopbackHttps::requested() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requested;
}

int LoopbackHttps::count(const std::string& path) const {
    int n = 0;
    // Works on the copy from requested(), as the mutex is not recursive. The query is cut off:
    // "/a?0.5" counts for "/a".
    for (const auto& r : requested()) n += r.substr(0, r.find('?')) == path;
    return n;
}

void LoopbackHttps::run() {
    while (!_stop) {
        pollfd p{_listen, POLLIN, 0};
        // The 50 ms limit lets the loop notice _stop while no client comes.
        if (poll(&p, 1, 50) <= 0) continue;
        const int fd = accept(_listen, nullptr, nullptr);
        if (fd < 0) continue;
        // A silent client fails its read after two seconds instead of blocking the only thread.
        timeval tv{2, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        handle(fd);
        close(fd);
    }
}

void LoopbackHttps::handle(int fd) {
    SSL* ssl = SSL_new(static_cast<SSL_CTX*>(_ctx));
    SSL_set_fd(ssl, fd);
    if (SSL_accept(ssl) == 1) {
        std::string head;
        char buf[2048];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
            const int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) break;
            head.append(buf, static_cast<std::size_t>(n));
        }
        std::string target;
        // For "GET /a?1 HTTP/1.1" the second space is at 8, so four characters, "/a?1", are taken.
        // Other methods leave the target empty, yet are still recorded.
        if (head.rfind("GET ", 0) == 0) target = head.substr(4, head.find(' ', 4) - 4);
        Answer answer{404, "not here"};
        {
            // The answer is copied under the lock, so a slow send never holds up serve().
            std::lock_guard<std::mutex> lock(_mutex);
            _requested.push_back(target);
            auto it = _answers.find(target.substr(0, target.find('?')));
            if (it != _answers.end()) answer = it->second;
        }
        std::string out = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\nContent-Length: " +
                          std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n" + answer.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
            // Pieces of at most 64 KiB keep the length within int; a client that hangs up ends the
            // loop.
            const int n = SSL_write(ssl, out.data() + sent, static_cast<int>(std::min<std::size_t>(out.size() - sent, 65536)));
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    // OpenSSL's error queue belongs to the thread, so one connection's errors would otherwise
    // linger into the next.
    ERR_clear_error();
}

}  // namespace testing_support
