/*
 * Builds the high score pages and their JSON forms as strings, from rows the caller has already
 * fetched. Index and Table escape each text value as they append it and hand the finished body to
 * Page, which puts it after the shared head. GamesJson and ScoresJson go by the same rows but
 * quote their texts with EscapeJson. No state is kept between calls, so no order of calls is
 * needed and threads can build pages at the same time.
 */
#include "server/LeaderboardPage.h"

#include <cstdio>
#include <ctime>

namespace {

// Ends with the head element still open, because Page adds the title and closes it.
const char* const kHead =
    "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
    "<style>body{font-family:sans-serif;margin:0 auto;padding:1em;max-width:40em;background:#0b0e1a;color:#e6e9f2}"
    "h1{font-size:1.3em;word-break:break-all}a{color:#6fd3ff}table{width:100%;border-collapse:collapse}"
    "th,td{padding:.45em .4em;text-align:right;border-bottom:1px solid #263048;white-space:nowrap}"
    "th{color:#9aa6c2;font-weight:normal}td.t,th.t{text-align:left;white-space:normal;word-break:break-word}"
    "tr:first-child td{color:#ffd75e}p.n{color:#9aa6c2}</style>";

// The title is escaped here but the body goes in as it is, so callers must pass markup in which
// every outside value is already escaped.
std::string Page(const std::string& title, const std::string& body) {
    return std::string(kHead) + "<title>" + LeaderboardPage::EscapeHtml(title) + "</title></head><body>" + body +
           "</body></html>\n";
}

}  // namespace

// One pass over the input, so the '&' of an entity just written is not escaped again: "a<b" gives
// "a&lt;b". With both quote characters covered, the result also fits inside a quoted attribute.
// Bytes of 0x80 and up pass unchanged, as the page declares UTF-8.
std::string LeaderboardPage::EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The result includes its own surrounding quotes, so callers add none.
std::string LeaderboardPage::EscapeJson(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Where char is signed, a UTF-8 byte such as 0xC3 would be negative, pass the test for
        // below 0x20 and print as more than four hex digits.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || c == '<' || c == '>' || c == '&') {  // also safe inside a <script> block
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Works byte by byte, so a two-byte character becomes two escapes: the bytes C3 A9 give %C3%A9,
// and a space gives %20.
std::string LeaderboardPage::EscapeQuery(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
            out += c;
        } else {
            out += '%';
            // The unsigned value keeps both table indexes within 0 to 15.
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    return out;
}

std::string LeaderboardPage::PlayTime(float seconds) {
    // Written as a negation so that NaN, for which every comparison is false, gives "" along with
    // zero and negative times.
    if (!(seconds > 0.0f)) return "";
    // Fractions are dropped, not rounded: 59.9 shows as 0:59.
    const long total = static_cast<long>(seconds);
    char text[32];
    // 3723 seconds give 3723 / 3600 = 1, 62 % 60 = 2 and 3723 % 60 = 3, so "1:02:03"; 425 seconds
    // have no hour part and give "7:05".
    if (total >= 3600) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

std::string LeaderboardPage::Date(int64_t secondsSince1970) {
    const std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm utc{};
    // gmtime_r fills the local struct, whereas gmtime shares one static result between threads.
    gmtime_r(&t, &utc);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &utc);
    return text;
}

std::string LeaderboardPage::Index(const std::vector<GameSummary>& games) {
    std::string body = "<h1>High scores</h1>";
    if (games.empty()) return Page("High scores", body + "<p class=\"n\">No scores yet.</p>");
    body += "<table><tr><th class=\"t\">game</th><th>scores</th><th>best</th></tr>";
    for (const GameSummary& g : games)
        body += "<tr><td class=\"t\"><a href=\"getallum?gameid=" + EscapeHtml(EscapeQuery(g.gameid)) + "\">" +
                EscapeHtml(g.gameid) + "</a></td><td>" + std::to_string(g.ranked) + "</td><td>" + std::to_string(g.best) +
                "</td></tr>";
    return Page("High scores", body + "</table>");
}

std::string LeaderboardPage::Table(const std::string& gameid, const std::vector<StoredScore>& scores, const std::string& heading) {
    // Percent-encoded first for the query, then HTML-escaped for the attribute that holds it. The
    // link is relative, so it follows whatever path the page is served under.
    const std::string link = "getallum?gameid=" + EscapeHtml(EscapeQuery(gameid));
    std::string body = "<p><a href=\"getallum\">All games</a> &middot; <a href=\"" + link + "\">every score</a> &middot; <a href=\"" +
                       link + "&amp;verified=1\">verified only</a></p><h1>" + EscapeHtml(gameid) + "</h1>";
    if (!heading.empty()) body += "<p class=\"n\">" + EscapeHtml(heading) + "</p>";
    if (scores.empty()) return Page(gameid, body + "<p class=\"n\">No scores yet.</p>");
    body += "<table><tr><th>#</th><th>score</th><th>wave</th><th>time</th><th>date</th>"
            "<th title=\"replayed by the server to the same end\">verified</th><th class=\"t\">note</th></tr>";
    // Rank is simply the position in the list, so scores must arrive best first; equal scores
    // still get successive ranks.
    int rank = 0;
    // A wave of 0 or less and a time of 0 leave their cells blank.
    for (const StoredScore& s : scores)
        body += "<tr><td>" + std::to_string(++rank) + "</td><td>" + std::to_string(s.entry.Score) + "</td><td>" +
                (s.entry.Wave > 0 ? std::to_string(s.entry.Wave) : "") + "</td><td>" + PlayTime(s.entry.Time) + "</td><td>" +
                Date(s.receivedAt) + "</td><td>" + (s.verified ? "&#10003;" : "") + "</td><td class=\"t\">" +
                EscapeHtml(s.entry.Comment) + "</td></tr>";
    return Page(gameid, body + "</table>");
}

std::string LeaderboardPage::GamesJson(const std::vector<GameSummary>& games) {
    std::string out = "[";
    for (const GameSummary& g : games) {
        // The string holds only "[" before the first game, so a longer one means a comma is due.
        // An empty list gives "[]".
        if (out.size() > 1) out += ",";
        out += "{\"gameid\":" + EscapeJson(g.gameid) + ",\"scores\":" + std::to_string(g.ranked) +
               ",\"best\":" + std::to_string(g.best) + "}";
    }
    return out + "]\n";
}

std::string LeaderboardPage::ScoresJson(const std::string& gameid, const std::vector<StoredScore>& scores) {
    std::string out = "{\"gameid\":" + EscapeJson(gameid) + ",\"scores\":[";
    int rank = 0;
    for (const StoredScore& s : scores) {
        // Rank is raised further down, so it is still 0 for the first score, which takes no comma.
        if (rank > 0) out += ",";
        char time[32];
        // Nine significant digits are enough to read the same float back. Unlike Table, zero times
        // and waves are written out here.
        std::snprintf(time, sizeof time, "%.9g", static_cast<double>(s.entry.Time));
        out += "{\"rank\":" + std::to_string(++rank) + ",\"score\":" + std::to_string(s.entry.Score) +
               ",\"wave\":" + std::to_string(s.entry.Wave) + ",\"time\":" + time + ",\"date\":" + EscapeJson(Date(s.receivedAt)) +
               ",\"comment\":" + EscapeJson(s.entry.Comment) + ",\"verified\":" + (s.verified ? "true" : "false") + "}";
    }
    return out + "]}\n";
}
