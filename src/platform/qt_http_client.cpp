/*
 * Turns Qt's asynchronous network access into blocking calls. get and postForm build the request
 * and give wait() a function that sends it; wait() then runs a local event loop until the reply
 * finishes. The time-out, the size limit and the redirect check each note their reason in a local
 * variable and abort the reply, which ends that same loop, and afterwards those variables decide
 * which error is reported.
 */
#include "platform/qt_http_client.h"

#include "util/clipped_text.h"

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
    // Fields keep their order and repeated names are all sent. The field "ad" with the value
    // "a+b&c" becomes "ad=a%2Bb%26c".
    for (const auto &[name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name);
        body += '=';
        body += QUrl::toPercentEncoding(value);
    }
    return body;
}

bool redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString fromScheme = from.scheme().toLower();
    const QString toScheme = to.scheme().toLower();
    if (toScheme != QLatin1String("http") && toScheme != QLatin1String("https"))
        return false;
    if (fromScheme == QLatin1String("https") && toScheme != QLatin1String("https"))
        return false;
    // Two empty hosts would compare equal, hence the separate test.
    if (from.host().compare(to.host(), Qt::CaseInsensitive) != 0 || to.host().isEmpty())
        return false;
    const int fromPort = from.port(fromScheme == QLatin1String("https") ? 443 : 80);
    const int toPort = to.port(toScheme == QLatin1String("https") ? 443 : 80);
    const bool upgrade = fromScheme == QLatin1String("http") && toScheme == QLatin1String("https") && fromPort == 80
        && toPort == 443;
    return fromPort == toPort || upgrade;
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
    // Set after the user agent, so a caller's header of the same name replaces it.
    for (const auto &[name, value] : headers)
        req.setRawHeader(name, value);
    // Every redirect is looked at before it is followed (see wait()).
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    return req;
}

// Sends once and blocks until the reply has ended. Events are still processed meanwhile, so timers
// and queued calls elsewhere in the program can run before this returns.
template <typename Send>
HttpResponse QtHttpClient::wait(Send send, int timeoutMs)
{
    HttpResponse response;
    QNetworkReply *reply = send();
    if (!reply) {
        response.errorText = QStringLiteral("İstek gönderilemedi.");
        return response;
    }
    // Kept from before any redirect: each hop is compared with the address the caller asked for,
    // not with the hop before it.
    const QUrl asked = reply->url();
    // The network layer buffers no more than this ahead of what is read here, so an endless answer
    // costs a bounded amount of memory until it is cut off.
    reply->setReadBufferSize(256 * 1024);

    QEventLoop loop;
    QTimer timer;
    bool timedOut = false;
    bool tooLarge = false;
    QUrl refusedRedirect;
    QByteArray body;
    const auto take = [&] {
        if (tooLarge)
            return;
        // Reads at most one byte past the limit, which is enough to tell the cases apart: a body
        // of exactly 4194304 bytes is kept, one of 4194305 is dropped. Since body never exceeds
        // the limit here, the count asked for is at least 1.
        body += reply->read(kMaxReplyBytes + 1 - body.size());
        if (body.size() > kMaxReplyBytes) {
            tooLarge = true;
            body.clear();
            reply->abort();
        }
    };
    timer.setSingleShot(true);
    // The handlers use `loop` as their context object, so they are disconnected when it is
    // destroyed. The reply outlives this call until deleteLater takes effect and must not reach
    // the captured locals after that.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    // An announced length over the limit is refused before any of it is read.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        // A reply without an announced length gives an invalid value here and is limited by `take`
        // alone.
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!tooLarge && length.isValid() && length.toLongLong() > kMaxReplyBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &to) {
        // The target may be relative, such as "/yeni", and has no host to compare until it is
        // resolved.
        const QUrl target = reply->url().resolved(to);
        if (redirectAllowed(asked, target)) {
            // Under the user-verified policy the reply waits for this signal before it follows the
            // redirect.
            Q_EMIT reply->redirectAllowed();
        } else {
            refusedRedirect = target;
            reply->abort();
        }
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort(); // emits finished, which ends the loop
    });
    if (timeoutMs > 0)
        timer.start(timeoutMs);
    // A reply that has already finished will not emit finished again, and the loop would then
    // never end. User input is held back meanwhile, so the user cannot start another action in the
    // middle of this one.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();
    // Collects what arrived after the last readyRead; without it the end of an answer could be
    // missing.
    take();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Our own reasons for aborting are tested before the HTTP status: a reply cut off in
    // mid-answer may already carry status 200 and would otherwise pass as a success.
    if (timedOut) {
        response.error = HttpResponse::Error::Timeout;
        response.errorText = QStringLiteral("Sunucu %1 ms içinde yanıt vermedi.").arg(timeoutMs);
    } else if (tooLarge) {
        response.error = HttpResponse::Error::TooLarge;
        response.errorText = QStringLiteral("Sunucunun yanıtı çok büyük (%1 MB üzeri); okunmadı.").arg(kMaxReplyBytes / (1024 * 1024));
    } else if (!refusedRedirect.isEmpty()) {
        response.error = HttpResponse::Error::Redirected;
        // User info and query are left out of the message, as they can hold credentials that do
        // not belong on the screen.
        response.errorText = QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi (%1); güvenlik için gidilmedi.")
                                 .arg(util::clippedText(refusedRedirect.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery), 120));
    } else if (status.isValid()) {
        response.status = status.toInt();
        response.body = std::move(body);
        if (response.status >= 200 && response.status < 300) {
            response.error = HttpResponse::Error::None;
        } else {
            // The body stays in the response, so the caller can still read the server's own
            // explanation.
            response.error = HttpResponse::Error::HttpStatus;
            response.errorText = util::clippedText(
                QStringLiteral("HTTP %1 %2")
                    .arg(response.status)
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()),
                200);
        }
    } else {
        response.error = HttpResponse::Error::Connection;
        response.errorText = util::clippedText(reply->errorString(), 200);
    }
    // The manager requires replies to be released by the caller; deleteLater leaves that to the
    // event loop, after pending signals are done with it.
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
