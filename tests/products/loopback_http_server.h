#pragma once

#include "http_request.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <vector>

namespace zelvio::test {

// A tiny HTTP/1.1 server on 127.0.0.1 for the barcode service, run by the client's own wait loop
// (same thread). It records each request and answers every one with `replyBody`, or never answers
// while `silent` is set.
class LoopbackHttpServer {
public:
    using Request = test::HttpRequest;

    LoopbackHttpServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        listening = m_server.listen(QHostAddress::LocalHost);
    }

    QString address() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    bool listening = false;
    bool silent = false;
    QByteArray replyBody;
    std::vector<Request> requests;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        const std::optional<Request> request = test::takeHttpRequest(buffer);
        if (!request)
            return;
        const Request &r = *request;
        m_buffers.remove(socket);
        requests.push_back(r);
        if (silent)
            return;
        writeHttpReply(socket, "200 OK", replyBody);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace zelvio::test
