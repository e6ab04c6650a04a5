/*
 * Relays TCP sessions between loopback clients and a server, and can break one at a chosen COMMIT.
 * One thread accepts clients and hands each to a pump thread, which opens its own server
 * connection and copies bytes both ways until either side closes. Tests steer the threads through
 * atomics: a pending cut that the first matching pump takes, and a refusing flag read at accept. A
 * pipe polled by all the threads ends them when the proxy is destroyed.
 */
#include "cutting_proxy.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zelvio::test {

namespace {

// A client's COM_QUERY packet carrying exactly "COMMIT": the three-byte length (1 + 6), the sequence
// number 0, the command byte 3 and the text.
bool isCommitPacket(const char *data, ssize_t n)
{
    static const QByteArray commit = QByteArray("\x07\x00\x00\x00\x03" "COMMIT", 11);
    // The read must hold these 11 bytes and nothing else: 4 of header, 1 of command and 6 of text.
    // A COMMIT in lower case, or one that arrives joined to other data, passes as ordinary
    // traffic.
    return n == commit.size() && QByteArray::fromRawData(data, n) == commit;
}

bool writeAll(int fd, const char *data, ssize_t n)
{
    while (n > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return; otherwise SIGPIPE would end the whole test process.
        const ssize_t w = ::send(fd, data, size_t(n), MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    // Without TCP_NODELAY the kernel may hold small packets back to merge them, which would slow
    // each short query passing through.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

} // namespace

CuttingProxy::CuttingProxy(int serverPort) : m_serverPort(serverPort) {}

CuttingProxy::~CuttingProxy()
{
    // The byte is never read, so the pipe stays readable and wakes the acceptor and all the pumps,
    // however many there are.
    if (m_wake[1] >= 0) {
        const char c = 'x';
        (void)!::write(m_wake[1], &c, 1);
    }
    // The acceptor is joined before the pumps are taken, so no new pump can be added after the
    // swap. The descriptors are closed last because the threads poll them until they end.
    if (m_acceptor.joinable())
        m_acceptor.join();
    std::vector<std::thread> pumps;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pumps.swap(m_pumps);
    }
    for (std::thread &t : pumps)
        t.join();
    for (int fd : {m_listen, m_wake[0], m_wake[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

bool CuttingProxy::start(QString *why)
{
    if (::pipe(m_wake) != 0) {
        *why = QStringLiteral("pipe failed");
        return false;
    }
    m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    // Port 0 lets the kernel choose a free port, which getsockname then reads back for port().
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(m_listen, 16) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
        *why = QStringLiteral("the proxy cannot listen: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    m_port = ntohs(a.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
    return true;
}

// One request is held at a time: a second call before the next COMMIT replaces the first.
void CuttingProxy::cutNextCommit(Cut how) { m_pending.store(int(how)); }

void CuttingProxy::acceptLoop()
{
    for (;;) {
        pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The wake pipe is looked at before the listening socket, so a waiting client cannot delay
        // the shutdown.
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0)
                continue;
            if (m_refusing.load()) {
                ::close(client);
                continue;
            }
            // The lock guards the list against the destructor's swap. Threads of ended sessions
            // stay in the list until then, still to be joined.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pumps.emplace_back([this, client] { pump(client); });
        }
    }
}

void CuttingProxy::pump(int client)
{
    const int server = connectTo(m_serverPort);
    if (server < 0) {
        ::close(client);
        return;
    }
    char buffer[65536];
    for (;;) {
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (fds[2].revents)
            break;
        // POLLHUP and POLLERR count as readable so that recv reports the end of the connection. If
        // they were ignored, poll would return at once each time and the loop would spin.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            if (isCommitPacket(buffer, n)) {
                // The exchange takes the request and clears it in one step, so when two sessions
                // commit together only one is cut. A result of -1 means no cut was asked for and
                // the COMMIT is forwarded below.
                const int cut = m_pending.exchange(-1);
                if (cut == int(Cut::CommitItself)) {
                    // Counted before the sockets are closed, so a client that notices the break
                    // finds it already in cutsMade().
                    ++m_cutsMade;
                    break;
                }
                if (cut == int(Cut::AnswerOfCommit)) {
                    // The server commits and answers; the answer is swallowed and the line cut.
                    if (writeAll(server, buffer, n)) {
                        // Waiting up to 30 seconds for the answer gives the server time to finish
                        // the commit before the client sees the line drop. The answer is read into
                        // the buffer and not passed on.
                        pollfd answer{server, POLLIN, 0};
                        if (::poll(&answer, 1, 30000) > 0)
                            (void)::recv(server, buffer, sizeof buffer, 0);
                    }
                    ++m_cutsMade;
                    break;
                }
            }
            if (!writeAll(server, buffer, n))
                break;
        }
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::recv(server, buffer, sizeof buffer, 0);
            if (n <= 0 || !writeAll(client, buffer, n))
                break;
        }
    }
    ::close(client);
    ::close(server);
}

} // namespace zelvio::test
