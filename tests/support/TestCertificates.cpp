/*
 * Builds a short-lived certificate chain by running openssl through the shell and keeps the
 * outcome in one flag.
 */
#include "support/TestCertificates.h"

#include <cstdlib>

namespace testing_support {

TestCertificates::TestCertificates(const std::string& dir)
    : caFile(dir + "/ca.pem"), certFile(dir + "/server.pem"), keyFile(dir + "/server.key") {
    // Each && stops at the first failure, so made needs every step to succeed. The san.ext step
    // names the address as an IP subjectAltName.
    const std::string make =
        "cd '" + dir + "' && "
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=skarvers-test-ca -keyout ca.key -out ca.pem && "
        "openssl req -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -keyout server.key -out server.csr && "
        "printf 'subjectAltName=IP:127.0.0.1\\n' > san.ext && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile san.ext "
        "-out server.pem";
    made = std::system(("(" + make + ") >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace testing_support
