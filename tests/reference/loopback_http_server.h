#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace zelvio::test {

// A one-answer-per-connection HTTP server on 127.0.0.1 for tests of the web-service clients. It runs
// in the test's thread: the blocking client's own event loop serves it while it waits.
class LoopbackHttpServer : public QObject {
public:
    struct Answer {
        QByteArray statusLine = "HTTP/1.1 200 OK";
        QByteArray headers;
        QByteArray body;
    };

    LoopbackHttpServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QByteArray address() const { return "http://127.0.0.1:" + QByteArray::number(port()) + "/"; }

    // Answers in order; the last one is repeated.
    QList<Answer> answers;
    // The requests' head lines and headers, as received.
    QList<QByteArray> requests;

private:
    void serve(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        requests << buffer;
        buffer.clear();
        const Answer a = answers.isEmpty() ? Answer{} : answers.size() > 1 ? answers.takeFirst() : answers.front();
        socket->write(a.statusLine + "\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(a.body.size())
                      + "\r\nConnection: close\r\n" + a.headers + "\r\n" + a.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace zelvio::test
