#include "platform/qt_http_client.h"

#include "http_request.h"
#include "qt_printers.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

#include <gtest/gtest.h>

namespace zelvio::platform {
namespace {

// A tiny HTTP/1.1 server on 127.0.0.1, run by the client's own wait loop (same thread). The path
// decides the answer: /ok and /echo answer 200, /missing 404, /silent never answers.
class LoopbackServer {
public:
    using Request = test::HttpRequest;

    LoopbackServer()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listening = server_.listen(QHostAddress::LocalHost);
    }

    QUrl url(const char *path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path)));
    }

    bool listening = false;
    std::vector<Request> requests;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers_[socket];
        buffer += socket->readAll();
        const std::optional<Request> request = test::takeHttpRequest(buffer);
        if (!request)
            return;
        const Request &r = *request;
        buffers_.remove(socket);
        requests.push_back(r);

        if (r.path.startsWith("/silent"))
            return;
        if (r.path.startsWith("/missing"))
            test::writeHttpReply(socket, "404 Not Found", "yok");
        else
            test::writeHttpReply(socket, "200 OK", r.path.startsWith("/echo") ? r.body : QByteArray("1 USD = 32,15 TL\xc3\xbc"));
    }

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
    const HttpResponse r = client.postForm(server.url("/echo"), fields, {}, 5000);
    ASSERT_TRUE(r.ok()) << r.errorText.toStdString();
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].method, QByteArray("POST"));
    EXPECT_EQ(server.requests[0].header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));

    // Decode as a form reader does: "+" is a space, %XX a byte of UTF-8.
    QList<QPair<QString, QString>> decoded;
    for (const QByteArray &pair : r.body.split('&')) {
        const qsizetype eq = pair.indexOf('=');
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

} // namespace
} // namespace zelvio::platform
