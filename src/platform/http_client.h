#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

namespace zelvio::platform {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;
using FormFields = QList<QPair<QString, QString>>;

struct HttpResponse {
    enum class Error {
        None,
        Timeout,    // no complete answer within the time-out
        HttpStatus, // the server answered with a status outside 200-299; `status` and `body` hold it
        Connection, // no answer at all: refused, unknown host, connection dropped, bad address
        TooLarge,   // the answer is larger than the client takes (kMaxReplyBytes); nothing of it is kept
        Redirected, // the server sent the request elsewhere than redirectAllowed() lets it go
    };
    Error error = Error::Connection;
    int status = 0; // the HTTP status when the server answered
    QByteArray body;
    QString errorText;

    bool ok() const { return error == Error::None; }
};

// The two web services the program talks to (currency rates, barcode lookup) are asked in the middle
// of a user's action and the answer is needed before it can go on, hence a blocking interface. It
// never throws; every failure comes back in the response. Both services answer a few hundred bytes,
// so a client takes at most kMaxReplyBytes of an answer, and the time-out covers the whole call, the
// answer's last byte included; `errorText` is short enough for a message box.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    // `timeoutMs` <= 0 waits as long as the connection lasts.
    virtual HttpResponse get(const QUrl &url, const HttpHeaders &headers, int timeoutMs) = 0;
    // Sends `fields` as application/x-www-form-urlencoded, UTF-8, every reserved character escaped.
    virtual HttpResponse postForm(const QUrl &url, const FormFields &fields, const HttpHeaders &headers,
                                  int timeoutMs) = 0;
};

inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;

// Whether a redirect from `from` (the address the caller asked) to `to` may be followed: only to the
// same host and port, never from https to http (the plain http port may move to the https one). A
// request carries the shop's token, which must never reach another server.
bool redirectAllowed(const QUrl &from, const QUrl &to);

// The body of a form post: names and values percent-encoded as UTF-8, joined by "&" and "=".
QByteArray encodeForm(const FormFields &fields);

} // namespace zelvio::platform
