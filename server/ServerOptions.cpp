/*
 * Turns the server's command line into the fields of ServerOptions and holds the matching help
 * text. Parse walks the arguments once and hands number, origin list and listen address values to
 * three local readers, which answer false on bad text and leave the wording of the error to Parse.
 * Checks that span several options wait until the walk is over, so options may come in any order.
 * Fields set before a refused argument keep their new values, so a caller should drop the object
 * when Parse answers false.
 */
#include "server/ServerOptions.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Reads the whole text as one number within lowest..highest, both ends included. `value` is
// written on success alone, so a caller's variable survives a refusal.
bool ReadNumber(const std::string& text, double lowest, double highest, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow through errno and never resets it, so an old error would otherwise
    // refuse a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // The range test is written as a negated "inside" so that NaN, which compares false with
    // everything, is refused too. Text left over after the number, as in "10s", stops `end` short
    // of the terminator.
    if (*end != '\0' || errno != 0 || !(v >= lowest && v <= highest)) return false;
    value = v;
    return true;
}

// A comma-separated list of origins ("https://game.example" or "*"); "" or "none" for none.
bool ReadOrigins(const std::string& text, std::vector<std::string>& origins) {
    // Clearing first means a list replaces whatever was there, a default or an earlier use of the
    // same option, instead of adding to it.
    origins.clear();
    if (text.empty() || text == "none") return true;
    size_t from = 0;
    while (from <= text.size()) {
        size_t end = text.find(',', from);
        if (end == std::string::npos) end = text.size();
        const std::string origin = text.substr(from, end - from);
        const bool ok = origin == "*" || origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
        if (!ok || origin.find_first_of(" /", origin.find("//") + 2) != std::string::npos) return false;
        origins.push_back(origin);
        from = end + 1;
    }
    return true;
}

// Splits at the last colon, since an IPv6 host has colons of its own: "[::1]:8080" gives host
// "::1" and port 8080. Port 0 is accepted and leaves the choice of port to Bind. Host and port
// stay untouched on a refusal.
bool ReadListen(const std::string& text, std::string& host, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    double p = 0;
    // The range is checked before the cast, which keeps the cast defined; the comparison then
    // refuses fractions such as 80.5.
    if (!ReadNumber(text.substr(colon + 1), 0, 65535, p) || p != static_cast<int>(p)) return false;
    host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    port = static_cast<int>(p);
    return true;
}

}  // namespace

// The defaults and option names are typed out here by hand, so a change to either in Parse or the
// fields needs the same change in this text.
std::string ServerOptions::Usage() {
    return "usage: skarvers-server --db sqlite:PATH|postgresql://USER@HOST/DB [options]\n"
           "  --listen HOST:PORT       address to listen on (default 127.0.0.1:8080)\n"
           "  --motd-dir DIR           serve the message files of DIR under /motd/\n"
           "  --tls-cert FILE --tls-key FILE   serve HTTPS (else run behind a TLS proxy)\n"
           "  --behind-proxy           the client address is the last X-Forwarded-For entry\n"
           "  --threads N              store requests served at once (default 32)\n"
           "  --queue N                store requests waiting beyond those; more are answered 503 (default 1000)\n"
           "  --max-connections N      connections open at once (default 10000)\n"
           "  --max-per-address N      connections open at once from one address (default 256; 0 = no cap)\n"
           "  --header-timeout S       seconds for a request's headers (default 10)\n"
           "  --body-timeout S         seconds for a request's body (default 10)\n"
           "  --idle-timeout S         seconds a kept-alive connection waits for its next request (default 5)\n"
           "  --cors-get ORIGINS       origins whose pages may read the GET answers (default *)\n"
           "  --cors-post ORIGINS      origins whose pages may post (default none); comma-separated, * = any\n"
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
    // Set before the walk so that a --db argument overrides the environment; null leaves db as it
    // was.
    if (environmentDb) db = environmentDb;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") { help = true; continue; }
        if (a == "--version") { version = true; continue; }
        if (a == "--behind-proxy") { behindProxy = true; continue; }
        // From here on an option takes a value, so one in last place is an error, whether its name
        // is known or not.
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return false;
        }
        // Takes the next argument as it stands, even with a leading dash, which "--access-log -"
        // relies on.
        const std::string& v = args[++i];
        double n = 0;
        if (a == "--db") db = v;
        else if (a == "--listen") {
            if (!ReadListen(v, host, port)) { error = "--listen wants HOST:PORT, not " + v; return false; }
        } else if (a == "--motd-dir") motdDir = v;
        else if (a == "--tls-cert") tlsCert = v;
        else if (a == "--tls-key") tlsKey = v;
        else if (a == "--access-log") accessLog = v;
        else if (a == "--cors-get" || a == "--cors-post") {
            if (!ReadOrigins(v, a == "--cors-get" ? corsGet : corsPost)) {
                error = a + " wants origins like https://host:port, comma-separated, or *, not " + v;
                return false;
            }
        } else if (a == "--queue" || a == "--max-connections" || a == "--max-per-address") {
            // At least one connection must be allowed, while 0 is valid for the other two; for
            // --max-per-address it lifts the cap.
            if (!ReadNumber(v, a == "--max-connections" ? 1 : 0, 1e6, n) || n != static_cast<int>(n)) {
                error = a + " wants a number, not " + v;
                return false;
            }
            (a == "--queue" ? queue : a == "--max-connections" ? maxConnections : maxPerAddress) = static_cast<int>(n);
        } else if (a == "--header-timeout" || a == "--body-timeout" || a == "--idle-timeout") {
            if (!ReadNumber(v, 0.01, 3600, n)) { error = a + " wants seconds, not " + v; return false; }
            (a == "--header-timeout" ? headerSeconds : a == "--body-timeout" ? bodySeconds : idleSeconds) = n;
        } else if (a == "--verify-with") verifyWith = v;
        else if (a == "--verify-queue" || a == "--verify-workers" || a == "--verify-memory-mb") {
            const bool memory = a == "--verify-memory-mb";
            // Memory may be 0 for no limit and goes up to 1 << 20 MiB, which is 1 TiB; the queue
            // and the workers need at least 1.
            if (!ReadNumber(v, memory ? 0 : 1, memory ? 1 << 20 : 4096, n)) { error = a + " wants a number, not " + v; return false; }
            (memory ? verifyMemoryMb : a == "--verify-queue" ? verifyQueue : verifyWorkers) = static_cast<int>(n);
        }
        else if (a == "--threads" || a == "--rate-address" || a == "--rate-client" || a == "--access-log-max-mb") {
            // Counts run from 1 to 4096; the rates start at 0, which turns the limit off.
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
    // Asking for help or the version must work without a database, so the checks below are
    // skipped; a bad argument anywhere in the line has already failed by now.
    if (help || version) return true;
    if (db.empty()) { error = "--db is required (or SKARVERS_SERVER_DB)"; return false; }
    // Unequal emptiness means exactly one of the two was given; both or neither pass.
    if (tlsCert.empty() != tlsKey.empty()) { error = "--tls-cert and --tls-key go together"; return false; }
    return true;
}
