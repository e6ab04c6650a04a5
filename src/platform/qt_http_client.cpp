#include "platform/qt_http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace zelvio::platform {

QByteArray encodeForm(const FormFields &fields)
{
    // QUrlQuery would leave "+" and "&" inside values as they are, and the server would read a "+"
    // as a space: every value is escaped here by hand instead.
    QByteArray body;
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

QtHttpClient::QtHttpClient(QByteArray userAgent)
    : m_userAgent(std::move(userAgent))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
}

QtHttpClient::~QtHttpClient() = default;

QNetworkRequest QtHttpClient::request(const QUrl &url, const HttpHeaders &headers) const
{
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    for (const auto &[name, value] : headers)
        req.setRawHeader(name, value);
    return req;
}

template <typename Send>
HttpResponse QtHttpClient::wait(Send send, int timeoutMs)
{
    HttpResponse response;
    QNetworkReply *reply = send();
    if (!reply) {
        response.errorText = QStringLiteral("İstek gönderilemedi.");
        return response;
    }

    QEventLoop loop;
    QTimer timer;
    bool timedOut = false;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort(); // emits finished, which ends the loop
    });
    if (timeoutMs > 0)
        timer.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        response.error = HttpResponse::Error::Timeout;
        response.errorText = QStringLiteral("Sunucu %1 ms içinde yanıt vermedi.").arg(timeoutMs);
    } else if (status.isValid()) {
        response.status = status.toInt();
        response.body = reply->readAll();
        if (response.status >= 200 && response.status < 300) {
            response.error = HttpResponse::Error::None;
        } else {
            response.error = HttpResponse::Error::HttpStatus;
            response.errorText = QStringLiteral("HTTP %1 %2")
                                     .arg(response.status)
                                     .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        }
    } else {
        response.error = HttpResponse::Error::Connection;
        response.errorText = reply->errorString();
    }
    reply->deleteLater();
    return response;
}

HttpResponse QtHttpClient::get(const QUrl &url, const HttpHeaders &headers, int timeoutMs)
{
    return wait([&] { return m_manager->get(request(url, headers)); }, timeoutMs);
}

HttpResponse QtHttpClient::postForm(const QUrl &url, const FormFields &fields, const HttpHeaders &headers,
                                    int timeoutMs)
{
    QNetworkRequest req = request(url, headers);
    // A service that wants the character set named gets the caller's header unchanged.
    if (!req.hasRawHeader(QByteArrayLiteral("Content-Type")))
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = encodeForm(fields);
    return wait([&] { return m_manager->post(req, body); }, timeoutMs);
}

} // namespace zelvio::platform
