#pragma once

#include <string>

namespace testing_support {

// A certificate authority of the test's own and a server certificate for 127.0.0.1 signed by it, made
// with the openssl tool in `dir`: ca.pem (what a client trusts), server.pem and server.key (what the
// server presents). `made` is false when the tool is missing or fails.
struct TestCertificates {
    explicit TestCertificates(const std::string& dir);

    bool        made = false;
    std::string caFile, certFile, keyFile;
};

}  // namespace testing_support
