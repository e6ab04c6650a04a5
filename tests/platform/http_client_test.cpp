/*
 * Runs QtHttpClient's blocking calls against a small server in the same process and checks what
 * comes back and what was really sent. While get or postForm waits, its event loop also serves
 * LoopbackServer, so no threads or locks are needed and `requests` and `streamed` can be read as
 * soon as the call returns. Tests build their own servers and check `listening` before they use
 * url(). Failures are expected as HttpResponse::Error values, and redirectAllowed is also tested
 * by itself, without a network.
 */
#include "platform/qt_http_client.h"

#include "http_request.h"
#include "qt_printers.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

constexpr qint64 kGiB = qint64(1) << 30;

// A tiny HTTP/1.1 server on 127.0.0.1 (or another loopback address), run by the client's own wait
// loop (same thread). The path decides the answer: /ok and /echo answer 200, /missing 404, /silent
// never answers; /huge sends a gigabyte (/huge-declared says so in Content-Length first), /drip a
// few bytes now and then without end, /away redirects to `redirectTo`, /same to /echo on itself.
class LoopbackServer {
public:
    using Request = test::HttpRequest;

    explicit LoopbackServer(const QHostAddress &address = QHostAddress::LocalHost)
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        // Without a port argument the system picks a free one, so servers do not collide. A
        // constructor cannot use ASSERT, so the result is kept for the test to check.
        listening = server_.listen(address);
    }

    QUrl url(const char *path) const
    {
        return QUrl(QStringLiteral("http://%1:%2%3").arg(server_.serverAddress().toString()).arg(server_.serverPort()).arg(QLatin1String(path)));
    }

    bool listening = false;
    std::vector<Request> requests;
    QByteArray redirectTo;
    qint64 streamed = 0; // bytes of /huge written so far

private:
    void read(QTcpSocket *socket)
    {
        // A request can arrive in several pieces, so the bytes are gathered for each socket until
        // takeHttpRequest finds a whole one; until then the next readyRead goes on from here.
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        const std::optional<Request> request = test::takeHttpRequest(buffer);
        if (!request)
            return;
        const Request &r = *request;
        // This ends the life of `buffer`, which refers into the hash; the code below works from
        // `request`.
        buffers_.remove(socket);
        requests.push_back(r);

        if (r.path.startsWith("/silent"))
            return;
        // Being a prefix test, this matches /huge-declared as well, which the second check tells
        // apart; it also lets a query follow the path.
        if (r.path.startsWith("/huge")) {
            stream(socket, r.path.startsWith("/huge-declared"));
            return;
        }
        if (r.path.startsWith("/drip")) {
            // With neither Content-Length nor chunked encoding, the body ends only when the
            // connection closes, which the server never does here.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
            // A child of the socket, so the dripping stops when the client hangs up and the socket
            // is deleted.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("Warning ..."); });
            timer->start(20);
            return;
        }
        if (r.path.startsWith("/away") || r.path.startsWith("/same")) {
            const QByteArray target = r.path.startsWith("/away") ? redirectTo : QByteArray("/echo");
            // 307 asks the client to repeat the same method and body, so a followed redirect would
            // carry the form fields along.
            socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: " + target + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        if (r.path.startsWith("/missing"))
            test::writeHttpReply(socket, "404 Not Found", "yok");
        else
            test::writeHttpReply(socket, "200 OK", r.path.startsWith("/echo") ? r.body : QByteArray("1 USD = 32,15 TL\xc3\xbc"));
    }

    // A gigabyte written as the socket takes it, a chunk at a time, so the server itself never holds
    // more than a megabyte of it.
    void stream(QTcpSocket *socket, bool declared)
    {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                      + (declared ? "Content-Length: " + QByteArray::number(kGiB) + "\r\n" : QByteArray())
                      + "Connection: close\r\n\r\n");
        // Runs again on each bytesWritten, after stream() has returned, hence the captures by
        // value. It tops up the socket's queue to about 1 MiB and stops at kGiB, then closes once
        // the queue is sent.
        const auto more = [this, socket] {
            static const QByteArray chunk(64 * 1024, 'x');
            while (socket->bytesToWrite() < (1 << 20) && streamed < kGiB) {
                socket->write(chunk);
                streamed += chunk.size();
            }
            if (streamed >= kGiB)
                socket->disconnectFromHost();
        };
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
    }

    // Parent of the sockets it hands out, so those still open, as after /silent, are deleted with
    // it.
    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> buffers_;
};

TEST(QtHttpClient, GetReturnsTheBodyAndSendsAgentAndHeaders)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening);
    QtHttpClient client("Zelvio/1.0");
    const HttpResponse r = client.get(server.url("/ok?kod=869"), {{"X-Sube", "Merkez"}}, 5000);
    EXPECT_TRUE(r.ok()) << r.errorText.toStdString();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, QByteArray("1 USD = 32,15 TL\xc3\xbc"));
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, QByteArray("GET"));
    EXPECT_EQ(server.requests[0].path, QByteArray("/ok?kod=869"));
    EXPECT_EQ(server.requests[0].header("User-Agent"), QByteArray("Zelvio/1.0"));
    EXPECT_EQ(server.requests[0].header("X-Sube"), QByteArray("Merkez"));
}

TEST(QtHttpClient, FormPostEscapesEveryReservedCharacter)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening);
    QtHttpClient client;
    // "+" must not turn into a space, nor "&" and "=" into new fields, and Turkish letters survive.
    const FormFields fields = {
        {QStringLiteral("barkod"), QStringLiteral("8690000000012")},
        {QStringLiteral("ad"), QStringLiteral("Şeker 1+1 & Çay=%20 ığü")},
        {QStringLiteral("boş"), QString()},
    };
    // /echo returns the raw body, so the test decodes the bytes that were really sent.
    const HttpResponse r = client.postForm(server.url("/echo"), fields, {}, 5000);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, QByteArray("POST"));
    EXPECT_EQ(server.requests[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));

    // Decode as a form reader does: "+" is a space, %XX a byte of UTF-8.
    QList<QPair<QString, QString>> decoded;
    for (const QByteArray &pair : r.body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
        // The plus signs go first: 1%2B1 must become 1+1, and decoding before replacing would turn
        // it into 1 1. Splitting at & comes before both for the same reason, since an escaped &
        // belongs to the value.
        auto decode = [](QByteArray part) {
            return QString::fromUtf8(QByteArray::fromPercentEncoding(part.replace('+', ' ')));
        };
        decoded.append({decode(pair.left(eq)), decode(pair.mid(eq + 1))});
    }
    EXPECT_EQ(decoded, fields);
}

TEST(QtHttpClient, FailuresComeBackInTheResponse)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening);
    // One client for all the blocks, so that the last one shows that no failure leaves it stuck.
    QtHttpClient client;

    {
        SCOPED_TRACE("HTTP error keeps status and body");
        const HttpResponse r = client.get(server.url("/missing"), {}, 5000);
        EXPECT_EQ(r.error, HttpResponse::Error::HttpStatus);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.body, QByteArray("yok"));
        EXPECT_FALSE(r.errorText.isEmpty());
    }
    {
        SCOPED_TRACE("time-out");
        // The server never answers: only the client's own time-out can end the call.
        const HttpResponse r = client.postForm(server.url("/silent"), {{QStringLiteral("a"), QStringLiteral("b")}}, {}, 200);
        EXPECT_EQ(r.error, HttpResponse::Error::Timeout);
        EXPECT_FALSE(r.errorText.isEmpty());
    }
    {
        SCOPED_TRACE("connection refused");
        quint16 freePort = 0;
        {
            // The probe borrows a free port and gives it back at the end of this scope; while it
            // still listened, the connection would be accepted, not refused.
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
            freePort = probe.serverPort();
        }
        const HttpResponse r = client.get(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(freePort)), {}, 5000);
        EXPECT_EQ(r.error, HttpResponse::Error::Connection);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.errorText.isEmpty());
    }
    {
        SCOPED_TRACE("the client is still usable afterwards");
        EXPECT_TRUE(client.get(server.url("/ok"), {}, 5000).ok());
    }
}

TEST(QtHttpClient, AReplyLargerThanTheLimitIsCutOffNotKept)
{
    for (const char *path : {"/huge-declared", "/huge"}) {
        SCOPED_TRACE(path);
        // `streamed` adds up over a server's whole life, so each path gets a fresh one to start
        // from 0.
        LoopbackServer server;
        ASSERT_TRUE(server.listening);
        QtHttpClient client;
        const HttpResponse r = client.get(server.url(path), {}, 60000);
        EXPECT_EQ(r.error, HttpResponse::Error::TooLarge) << r.errorText.toStdString();
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("çok büyük"))) << r.errorText.toStdString();
        // Cut off near the limit, not read to the end.
        EXPECT_LT(server.streamed, 64 * kMaxReplyBytes);
        EXPECT_TRUE(client.get(server.url("/ok"), {}, 5000).ok()) << "the client is still usable";
    }
}

TEST(QtHttpClient, TheTimeOutCoversTheWholeReply)
{
    LoopbackServer server;
    ASSERT_TRUE(server.listening);
    QtHttpClient client;
    // The answer starts at once and never ends: only the time-out can end the call.
    const HttpResponse r = client.get(server.url("/drip"), {}, 300);
    // A limit that began anew with each piece would never run out, as a piece comes about every 20
    // ms and the limit is 300 ms.
    EXPECT_EQ(r.error, HttpResponse::Error::Timeout);
}

// The barcode service's request carries the day's token: a redirect must not take it to another
// server, and never from https to plain http.
TEST(QtHttpClient, RedirectsAreFollowedOnlyOnTheSameHost)
{
    LoopbackServer server;
    LoopbackServer elsewhere(QHostAddress(QStringLiteral("127.0.0.2")));
    ASSERT_TRUE(server.listening);
    ASSERT_TRUE(elsewhere.listening) << "127.0.0.2 is a loopback address on Linux";
    server.redirectTo = elsewhere.url("/echo").toEncoded();
    QtHttpClient client;
    const FormFields token{{QStringLiteral("pin"), QStringLiteral("gunun-anahtari")}};

    const HttpResponse away = client.postForm(server.url("/away"), token, {}, 5000);
    EXPECT_EQ(away.error, HttpResponse::Error::Redirected);
    EXPECT_TRUE(away.errorText.contains(QStringLiteral("127.0.0.2"))) << away.errorText.toStdString();
    // The error alone would not prove this: it could also be set after the form had been sent on.
    EXPECT_TRUE(elsewhere.requests.empty()) << "the token went to another host";

    const HttpResponse same = client.postForm(server.url("/same"), token, {}, 5000);
    ASSERT_TRUE(same.ok()) << same.errorText.toStdString();
    // The echoed body shows that the form was posted again to the new path.
    EXPECT_EQ(same.body, QByteArray("pin=gunun-anahtari"));

    // The rule behind the rows: the whole host must be equal, letter case aside, and the port the
    // same, with 80 implied for http. The one change of port let through is from http's default to
    // https's default, so 8080 to https is refused, as is a step from https down to http. Other
    // schemes are refused even for the same host.
    const struct {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"http://kur.example.com/a", "http://kur.example.com/b", true},
        {"http://kur.example.com/a", "http://KUR.example.com:80/b", true},
        {"http://kur.example.com/a", "https://kur.example.com/b", true}, // to the secure port
        {"https://kur.example.com/a", "https://kur.example.com/b", true},
        {"https://kur.example.com/a", "http://kur.example.com/b", false},
        {"http://kur.example.com/a", "http://baska.example.com/b", false},
        {"http://kur.example.com/a", "http://kur.example.com.evil.test/b", false},
        {"http://kur.example.com/a", "http://kur.example.com:8080/b", false},
        {"http://kur.example.com:8080/a", "https://kur.example.com/b", false},
        {"http://kur.example.com/a", "ftp://kur.example.com/b", false},
        {"http://kur.example.com/a", "file:///etc/passwd", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(redirectAllowed(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to))), c.allowed)
            << c.from << " -> " << c.to;
}

} // namespace
} // namespace zelvio::platform
