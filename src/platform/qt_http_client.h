#pragma once

#include "platform/http_client.h"

#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

namespace zelvio::platform {

// Blocking wrapper over QNetworkAccessManager: each call runs a local event loop until the answer,
// an error or the time-out. Paint and timer events go on during the wait; keyboard and mouse input
// waits until the call returns, so the user cannot start the same request twice.
class QtHttpClient : public HttpClient {
public:
    explicit QtHttpClient(QByteArray userAgent = QByteArrayLiteral("Zelvio"));
    ~QtHttpClient() override;

    HttpResponse get(const QUrl &url, const HttpHeaders &headers, int timeoutMs) override;
    HttpResponse postForm(const QUrl &url, const FormFields &fields, const HttpHeaders &headers,
                          int timeoutMs) override;

private:
    QNetworkRequest request(const QUrl &url, const HttpHeaders &headers) const;
    template <typename Send>
    HttpResponse wait(Send send, int timeoutMs);

    QByteArray m_userAgent;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

} // namespace zelvio::platform
