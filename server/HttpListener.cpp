/*
 * Accepts TCP connections and runs each as a Session that reads requests, passes them to the
 * handler and writes its answers, over plain HTTP or TLS. A session moves from callback to
 * callback: ReadHeader, OnHeader, ReadBody, OnRequest, the handler, Write, then back to ReadHeader
 * or on to Finish. The callbacks hold shared pointers, so a session lives while an operation is
 * pending, and its destructor gives back the place Admit counted. Bind has to succeed before Run
 * or Start, and the listener's destructor stops the threads before it takes the io_context down.
 */
#include "server/HttpListener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
using tcp = net::ip::tcp;

namespace {

constexpr size_t kReadBuffer = 64 * 1024;  // what one read may bring in; the parser's limits bound the rest
constexpr size_t kDrainBytes = 256 * 1024; // read and dropped after a refusal, so the answer is not reset away
constexpr double kDrainSeconds = 2;

std::chrono::steady_clock::duration Seconds(double s) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(s));
}

std::string Lower(beast::string_view text) {
    std::string out(text.data(), text.size());
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

// State shared by the listener and its sessions. Sessions and pending accepts hold it by shared
// pointer, so the counts and callbacks outlast the last of them.
struct HttpListener::Impl : std::enable_shared_from_this<HttpListener::Impl> {
    HttpLimits                      limits;
    Handler                         handler;
    Refused                         refused;
    BodyCap                         bodyCap;
    std::unique_ptr<net::io_context> ioc = std::make_unique<net::io_context>();
    std::optional<ssl::context>     tls;
    // Optional so that ~HttpListener can destroy them ahead of ioc; the references below are for
    // plain access and must not be used after that. ioc is declared earlier because these are
    // built from it.
    std::optional<tcp::acceptor>    acceptorSlot{std::in_place, *ioc};
    std::optional<net::steady_timer> retrySlot{std::in_place, *ioc};
    tcp::acceptor&                  acceptor = *acceptorSlot;
    net::steady_timer&              retry = *retrySlot;
    std::vector<std::thread>        threads;
    std::mutex                      threadsMutex;
    std::mutex                      stopMutex;  // held through Stop: a second caller waits for the first
    // Guards perAddress and open, which sessions ending on different threads may change at once.
    mutable std::mutex              countMutex;
    std::unordered_map<std::string, int> perAddress;
    int                             open = 0;

    Impl(const HttpLimits& l, Handler h, Refused r, BodyCap b)
        : limits(l), handler(std::move(h)), refused(std::move(r)), bodyCap(std::move(b)) {}

    // Each true return must be matched by one Leave with the same address, which ~Session makes. A
    // limit of 0 or less is off.
    bool Admit(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        if (limits.maxConnections > 0 && open >= limits.maxConnections) return false;
        if (limits.maxPerAddress > 0) {
            int& mine = perAddress[address];
            if (mine >= limits.maxPerAddress) return false;
            ++mine;
        }
        ++open;
        return true;
    }
    void Leave(const std::string& address) {
        std::lock_guard<std::mutex> lock(countMutex);
        --open;
        if (limits.maxPerAddress <= 0) return;
        auto it = perAddress.find(address);
        // An address with no connection left is erased, so the map holds only the addresses
        // connected now.
        if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
    }

    void Accept();
    void OnAccept(beast::error_code ec, tcp::socket socket);
};

namespace {

// One connection: TLS handshake (HTTPS), then requests one at a time, each under its deadlines.
template <bool kTls>
class Session : public std::enable_shared_from_this<Session<kTls>> {
public:
    using Stream = std::conditional_t<kTls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

    // owner_ is declared ahead of stream_ and so is set first; MakeStream needs it for the TLS
    // context.
    Session(std::shared_ptr<HttpListener::Impl> owner, tcp::socket&& socket, std::string peer)
        : owner_(std::move(owner)), stream_(MakeStream(*owner_, std::move(socket))), buffer_(kReadBuffer), peer_(std::move(peer)) {}
    ~Session() { owner_->Leave(peer_); }

    void Start() {
        if constexpr (kTls) {
            Lowest().expires_after(Seconds(owner_->limits.headerSeconds));
            stream_.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec) return self->Close();
                self->ReadHeader();
            });
        } else {
            ReadHeader();
        }
    }

private:
    static Stream MakeStream(HttpListener::Impl& owner, tcp::socket&& socket) {
        if constexpr (kTls) return Stream(std::move(socket), *owner.tls);
        else return Stream(std::move(socket));
    }
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }
    const HttpLimits&  Limits() const { return owner_->limits; }

    void ReadHeader() {
        // A parser serves one message, so each request gets a new one. buffer_ is kept, as it may
        // already hold the start of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(Limits().maxHeaderBytes));
        parser_->body_limit(Limits().maxBody);
        // Between requests the client may rest for idleSeconds, which also has to cover the next
        // header.
        Lowest().expires_after(Seconds(served_ == 0 ? Limits().headerSeconds : Limits().idleSeconds));
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec) {
        if (ec == http::error::header_limit) return Refuse(431, "the request's headers are over the size cap");
        if (ec == http::error::body_limit) return Refuse(413, "the request body is over the size cap");
        // Only a late header of the first request counts as missed. A kept connection that runs
        // out of idle time, or a client that goes away, is ordinary and is closed without a
        // report.
        if (ec == beast::error::timeout && served_ == 0) return Missed();
        if (ec == beast::error::timeout || ec == http::error::end_of_stream || ec == net::error::eof ||
            ec == net::error::connection_reset || ec == net::error::operation_aborted || ec == net::ssl::error::stream_truncated)
            return Close();
        if (ec) return Refuse(400, "the request is not well-formed HTTP/1.1");
        const auto& header = parser_->get();
        size_t fields = 0;
        for (auto it = header.begin(); it != header.end(); ++it) ++fields;
        if (fields > Limits().maxHeaderFields) return Refuse(431, "the request has too many header fields");
        if (owner_->bodyCap) {
            const beast::string_view target = header.target();
            // The path is known only now, so its own cap is applied here, and it can only lower
            // maxBody: with maxBody 1000 and a bodyCap of 200, a declared length of 300 is refused
            // before ReadBody starts.
            const size_t cap = std::min(Limits().maxBody, owner_->bodyCap(std::string(header.method_string()),
                                                                          std::string(target.substr(0, target.find('?')))));
            if (parser_->content_length() && *parser_->content_length() > cap)
                return Refuse(413, "the request body is over the size cap");
            // Catches a body sent in chunks, with no declared length: the read stops at the cap
            // and OnRequest answers 413.
            parser_->body_limit(cap);
        }
        // Comes after the size checks, so a client waiting for leave to send is not told to go on
        // with a body already declared too large.
        if (header.count(http::field::expect) != 0) {
            if (!beast::iequals(header[http::field::expect], "100-continue"))
                return Refuse(417, "only Expect: 100-continue is understood");
            // Shared because the write does not copy the message; the callback's copy of the
            // pointer keeps it alive until the write is done.
            auto go = std::make_shared<http::response<http::empty_body>>(http::status::continue_, header.version());
            Lowest().expires_after(Seconds(Limits().writeSeconds));
            return http::async_write(stream_, *go, [self = this->shared_from_this(), go](beast::error_code e, size_t) {
                if (e) return self->Close();
                self->ReadBody();
            });
        }
        ReadBody();
    }

    void ReadBody() {
        Lowest().expires_after(Seconds(Limits().bodySeconds));
        http::async_read(stream_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, size_t) {
            self->OnRequest(ec);
        });
    }

    void OnRequest(beast::error_code ec) {
        if (ec == http::error::body_limit) return Refuse(413, "the request body is over the size cap");
        if (ec == beast::error::timeout) return Missed();  // the stream is closed at its deadline
        if (ec == http::error::end_of_stream || ec == net::error::eof || ec == net::error::connection_reset) return Close();
        if (ec) return Refuse(400, "the request is not well-formed HTTP/1.1");
        http::request<http::string_body> message = parser_->release();
        parser_.reset();
        ++served_;
        version_ = message.version();
        // With a limit of 100, the 100th request finds served_ at 100, and its answer ends the
        // connection.
        keepAlive_ = message.keep_alive() && served_ < Limits().maxRequestsPerConnection;

        HttpRequest request;
        request.method = std::string(message.method_string());
        const beast::string_view target = message.target();
        const size_t question = target.find('?');
        request.path = std::string(target.substr(0, question));
        if (question != beast::string_view::npos &&
            !http_form::Decode(std::string(target.substr(question + 1)), request.query))
            return Refuse(400, "the query has a broken percent escape");
        // Lower case here is what lets HttpRequest::Header find a name however the client wrote
        // it.
        for (const auto& field : message) request.headers.emplace(Lower(field.name_string()), std::string(field.value()));
        request.body = std::move(message.body());
        request.peer = peer_;
        Lowest().expires_never();  // the store's work has deadlines of its own
        auto self = this->shared_from_this();
        owner_->handler(std::move(request), [self](HttpAnswer answer) {
            // The handler may answer from another thread. Posting to the stream's executor, the
            // connection's strand, keeps Write from running beside the session's other callbacks;
            // the captured pointer keeps the session alive until the answer comes.
            net::post(self->stream_.get_executor(), [self, a = std::move(answer)]() mutable { self->Write(std::move(a), false); });
        });
    }

    void Write(HttpAnswer a, bool close) {
        auto res = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(a.status), version_);
        res->set(http::field::server, "skarvers-server");
        if (!a.contentType.empty()) res->set(http::field::content_type, a.contentType);
        for (const auto& h : a.headers) res->set(h.first, h.second);
        res->body() = std::move(a.body);
        res->keep_alive(keepAlive_ && !close);
        // Comes after the body is in place, as it derives Content-Length from it.
        res->prepare_payload();
        Lowest().expires_after(Seconds(Limits().writeSeconds));
        http::async_write(stream_, *res, [self = this->shared_from_this(), res](beast::error_code ec, size_t) {
            if (ec) return self->Close();
            if (!res->keep_alive()) return self->Finish();
            self->ReadHeader();
        });
    }

    // Answers a request the listener refuses, then ends the connection.
    void Refuse(int status, const char* why) {
        HttpListener::Refusal r;
        r.peer = peer_;
        r.status = status;
        r.why = why;
        if (parser_) {  // what of the request line was read
            r.method = std::string(parser_->get().method_string());
            const beast::string_view target = parser_->get().target();
            r.path = std::string(target.substr(0, target.find('?')));
        }
        if (owner_->refused) owner_->refused(r);
        // What the report needs has been copied into r. The rest of the message is not parsed, so
        // the true passed to Write ends the connection whatever keepAlive_ says.
        parser_.reset();
        Write(HttpAnswer::Text(status, why), true);
    }

    // A deadline passed: the stream has closed the connection; counted for the log.
    void Missed() {
        HttpListener::Refusal r;
        r.peer = peer_;
        // Goes only to the refused callback: the connection is closed already, so no 408 is sent.
        r.status = 408;
        r.why = "deadline missed";
        r.counted = true;
        if (owner_->refused) owner_->refused(r);
        Close();
    }

    // After the last answer: no more is sent; what the client still sends is read and dropped for a
    // moment, so its unread bytes do not reset the connection before the answer is taken.
    void Finish() {
        beast::error_code ignored;
        if constexpr (kTls) {
            return Close();
        } else {
            Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
            // Set once for the whole drain, not per read, so a client that trickles bytes is cut
            // off after kDrainSeconds all the same.
            Lowest().expires_after(Seconds(kDrainSeconds));
            Drain();
        }
    }
    void Drain() {
        auto self = this->shared_from_this();
        buffer_.consume(buffer_.size());
        if (drained_ > kDrainBytes) return Close();
        Lowest().async_read_some(buffer_.prepare(4096), [self](beast::error_code ec, size_t n) {
            self->drained_ += n;
            if (ec) return self->Close();
            self->Drain();
        });
    }
    void Close() {
        beast::error_code ignored;
        // Closing cancels what is still pending; once those callbacks have let go of the session,
        // its destructor calls Leave. Closing twice does no harm, as the error is ignored.
        Lowest().socket().close(ignored);
    }

    std::shared_ptr<HttpListener::Impl>                    owner_;
    Stream                                                 stream_;
    beast::flat_buffer                                     buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string                                            peer_;
    int                                                    served_ = 0;
    unsigned                                               version_ = 11;
    bool                                                   keepAlive_ = false;
    size_t                                                 drained_ = 0;
};

}  // namespace

void HttpListener::Impl::Accept() {
    // Each socket gets its own strand, so a session's callbacks do not overlap though several
    // threads run the context, and Session needs no lock.
    acceptor.async_accept(net::make_strand(*ioc), [self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
        self->OnAccept(ec, std::move(socket));
    });
}

void HttpListener::Impl::OnAccept(beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {  // out of descriptors or memory: wait a moment rather than spin
        retry.expires_after(std::chrono::milliseconds(50));
        retry.async_wait([self = shared_from_this()](beast::error_code e) {
            if (!e) self->Accept();
        });
        return;
    }
    beast::error_code peerError;
    const tcp::endpoint peer = socket.remote_endpoint(peerError);
    std::string address = peerError ? std::string("?") : peer.address().to_string();
    if (!Admit(address)) {
        static const char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: 40\r\n"
            "Connection: close\r\n\r\ntoo many connections; try again later\r\n\r\n";
        beast::error_code ignored;
        // One write that does not wait: a slow client must not hold up accepting. Over TLS nothing
        // is sent, as plain text before a handshake would not be understood.
        socket.non_blocking(true, ignored);
        if (!tls) socket.write_some(net::buffer(kBusy, sizeof kBusy - 1), ignored);
        socket.close(ignored);
        if (refused) refused({address, "", "", "too many connections", 503, true, false});
    } else if (tls) {
        std::make_shared<Session<true>>(shared_from_this(), std::move(socket), std::move(address))->Start();
    } else {
        std::make_shared<Session<false>>(shared_from_this(), std::move(socket), std::move(address))->Start();
    }
    Accept();
}

HttpListener::HttpListener(const HttpLimits& limits, Handler handler, Refused refused, BodyCap bodyCap)
    : impl_(std::make_shared<Impl>(limits, std::move(handler), std::move(refused), std::move(bodyCap))) {}

HttpListener::~HttpListener() {
    Stop();
    // The socket objects go before their context; sessions still held by unfinished operations go
    // with the context, while the counts they return to are still there.
    impl_->acceptorSlot.reset();
    impl_->retrySlot.reset();
    // Pending callbacks own the Impl, which owns the context that holds them. Destroying the
    // context breaks that ring; dropping impl_ alone would leave it standing.
    impl_->ioc.reset();
}

int HttpListener::Bind(const std::string& host, int port, const std::string& tlsCert, const std::string& tlsKey,
                       std::string& error) {
    beast::error_code ec;
    // Settled before Accept, because OnAccept picks TLS or plain HTTP by whether tls holds a
    // context. An empty tlsCert leaves it unset.
    if (!tlsCert.empty()) {
        try {
            impl_->tls.emplace(ssl::context::tls_server);
            impl_->tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                                    ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
            impl_->tls->use_certificate_chain_file(tlsCert);
            impl_->tls->use_private_key_file(tlsKey, ssl::context::pem);
        } catch (const std::exception&) {
            impl_->tls.reset();
            error = "the TLS certificate or key does not load";
            return -1;
        }
    }
    tcp::resolver resolver(*impl_->ioc);
    const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || found.empty()) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + (ec ? ec.message() : "no address");
        return -1;
    }
    const tcp::endpoint endpoint = found.begin()->endpoint();
    tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + host + ":" + std::to_string(port) + ": " + ec.message();
        // close overwrites ec, so the message is built first.
        a.close(ec);
        return -1;
    }
    impl_->Accept();
    // Asks the socket, so a port of 0 returns the one the system picked.
    return a.local_endpoint().port();
}

void HttpListener::Run() {
    {
        std::lock_guard<std::mutex> lock(impl_->threadsMutex);
        // Counts from 1 because the calling thread is one of them: with threads at 4, three are
        // started here and the caller runs the context below until it stops.
        for (int i = 1; i < impl_->limits.threads; ++i) impl_->threads.emplace_back([ioc = impl_->ioc.get()] { ioc->run(); });
    }
    // The accept started by Bind is the work that keeps run from returning at once.
    impl_->ioc->run();
}

void HttpListener::Start() {
    std::lock_guard<std::mutex> lock(impl_->threadsMutex);
    // Start does not lend its caller's thread as Run does, so it makes all of them itself, and at
    // least one even when the limit is 0.
    for (int i = 0; i < std::max(1, impl_->limits.threads); ++i)
        impl_->threads.emplace_back([ioc = impl_->ioc.get()] { ioc->run(); });
}

void HttpListener::Stop() {
    std::lock_guard<std::mutex> stopping(impl_->stopMutex);
    if (!impl_->ioc) return;
    impl_->ioc->stop();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(impl_->threadsMutex);
        threads.swap(impl_->threads);
    }
    // Stop may be called from a handler on one of these threads. A thread cannot join itself, so
    // that one is detached and ends once its run returns.
    for (std::thread& t : threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
        else if (t.joinable()) t.detach();
}

int HttpListener::OpenConnections() const {
    std::lock_guard<std::mutex> lock(impl_->countMutex);
    return impl_->open;
}
