#pragma once

#include "platform/http_client.h"

#include <deque>
#include <vector>

namespace zelvio::platform {

// For tests of code that asks a web service: records each request and answers from a queue (a
// connection error when the queue is empty, as if the machine were offline).
class ScriptedHttpClient : public HttpClient {
public:
    struct Request {
        QByteArray method; // "GET" or "POST"
        QUrl url;
        FormFields fields;
        HttpHeaders headers;
        int timeoutMs = 0;
    };

    HttpResponse get(const QUrl &url, const HttpHeaders &headers, int timeoutMs) override
    {
        requests.push_back({QByteArrayLiteral("GET"), url, {}, headers, timeoutMs});
        return next();
    }
    HttpResponse postForm(const QUrl &url, const FormFields &fields, const HttpHeaders &headers, int timeoutMs) override
    {
        requests.push_back({QByteArrayLiteral("POST"), url, fields, headers, timeoutMs});
        return next();
    }

    static HttpResponse okResponse(const QByteArray &body)
    {
        return {HttpResponse::Error::None, 200, body, {}};
    }

    std::vector<Request> requests;
    std::deque<HttpResponse> responses;

private:
    HttpResponse next()
    {
        if (responses.empty())
            return {HttpResponse::Error::Connection, 0, {}, QStringLiteral("Connection refused")};
        HttpResponse r = responses.front();
        responses.pop_front();
        return r;
    }
};

} // namespace zelvio::platform
