#include "server/ServerOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool ReadNumber(const std::string& text, double lowest, double highest, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || errno != 0 || !(v >= lowest && v <= highest)) return false;
    value = v;
    return true;
}

bool ReadListen(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    double p = 0;
    if (!ReadNumber(text.substr(colon + 1), 0, 65535, p) || p != static_cast<int>(p)) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = static_cast<int>(p);
    return true;
}

}  // namespace

std::string ServerOptions::Usage() {
    return "usage: skarvers-server --db sqlite:PATH|postgresql://USER@HOST/DB [options]\n"
           "  --listen HOST:PORT       address to listen on (default 127.0.0.1:8080)\n"
           "  --motd-dir DIR           serve the message files of DIR under /motd/\n"
           "  --tls-cert FILE --tls-key FILE   serve HTTPS (else run behind a TLS proxy)\n"
           "  --behind-proxy           the client address is the last X-Forwarded-For entry\n"
           "  --threads N              requests served at once (default 32)\n"
           "  --rate-address N         requests a minute per address (default 600; 0 = no limit)\n"
           "  --rate-client N          posts a minute per client id (default 60; 0 = no limit)\n"
           "  --access-log FILE|-      JSON lines, to FILE or standard output (default -)\n"
           "  --access-log-max-mb N    rotate FILE to FILE.1 at N MiB (default 64)\n"
           "  --verify-with GAME       play posted replays again with this skarvers executable\n"
           "  --verify-queue N         replays waiting for their check at most (default 64)\n"
           "  --verify-workers N       checks at once (default 2)\n"
           "  --verify-memory-mb N     each check's address space in MiB (default 1024; 0 = no limit)\n"
           "  --help, --version\n"
           "The database URL may instead be given in SKARVERS_SERVER_DB; PostgreSQL credentials may come\n"
           "from libpq's environment (PGPASSWORD, PGPASSFILE).\n";
}

bool ServerOptions::Parse(const std::vector<std::string>& args, const char* environmentDb, std::string& error) {
    if (environmentDb) db = environmentDb;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") { help = true; continue; }
        if (a == "--version") { version = true; continue; }
        if (a == "--behind-proxy") { behindProxy = true; continue; }
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return false;
        }
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--db") db = v;
        else if (a == "--listen") {
            if (!ReadListen(v, host, port)) { error = "--listen wants HOST:PORT, not " + v; return false; }
        } else if (a == "--motd-dir") motdDir = v;
        else if (a == "--tls-cert") tlsCert = v;
        else if (a == "--tls-key") tlsKey = v;
        else if (a == "--access-log") accessLog = v;
        else if (a == "--verify-with") verifyWith = v;
        else if (a == "--verify-queue" || a == "--verify-workers" || a == "--verify-memory-mb") {
            const bool memory = a == "--verify-memory-mb";
            if (!ReadNumber(v, memory ? 0 : 1, memory ? 1 << 20 : 4096, n)) { error = a + " wants a number, not " + v; return false; }
            (memory ? verifyMemoryMb : a == "--verify-queue" ? verifyQueue : verifyWorkers) = static_cast<int>(n);
        }
        else if (a == "--threads" || a == "--rate-address" || a == "--rate-client" || a == "--access-log-max-mb") {
            const bool count = a == "--threads" || a == "--access-log-max-mb";
            if (!ReadNumber(v, count ? 1 : 0, count ? 4096 : 1e9, n)) { error = a + " wants a number, not " + v; return false; }
            if (a == "--threads") threads = static_cast<int>(n);
            else if (a == "--access-log-max-mb") accessLogMaxMb = static_cast<int>(n);
            else if (a == "--rate-address") ratePerAddress = n;
            else ratePerClient = n;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    if (help || version) return true;
    if (db.empty()) { error = "--db is required (or SKARVERS_SERVER_DB)"; return false; }
    if (tlsCert.empty() != tlsKey.empty()) { error = "--tls-cert and --tls-key go together"; return false; }
    return true;
}
