#pragma once

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zelvio::test {

// A TCP proxy of the test's own between the program's sessions and a MariaDB server, which cuts the
// connection at the COMMIT it is told to: as a pulled cable or a server frozen past the read time-out
// look to the till. Everything else passes unchanged, both ways, for any number of sessions.
class CuttingProxy {
public:
    enum class Cut {
        AnswerOfCommit, // the COMMIT reaches the server, which commits; its answer never comes back
        CommitItself,   // the connection breaks as the COMMIT is sent: the server never sees it
    };

    explicit CuttingProxy(int serverPort);
    ~CuttingProxy();
    CuttingProxy(const CuttingProxy &) = delete;
    CuttingProxy &operator=(const CuttingProxy &) = delete;

    // Listens on a free loopback port; false with `why`.
    bool start(QString *why);
    int port() const { return m_port; }

    // The next COMMIT statement of any session meets this cut; later ones pass.
    void cutNextCommit(Cut how);
    // While refusing, a new session is cut before the server's greeting, as when the server is out
    // of reach; sessions already open go on.
    void setRefusing(bool refusing) { m_refusing.store(refusing); }
    // How many cuts were made.
    int cutsMade() const { return m_cutsMade.load(); }

private:
    void acceptLoop();
    void pump(int client);

    int m_serverPort;
    int m_port = 0;
    int m_listen = -1;
    int m_wake[2] = {-1, -1};
    std::atomic<int> m_pending{-1}; // a Cut, or -1 for none
    std::atomic<int> m_cutsMade{0};
    std::atomic<bool> m_refusing{false};
    std::thread m_acceptor;
    std::mutex m_mutex;
    std::vector<std::thread> m_pumps;
};

} // namespace zelvio::test
