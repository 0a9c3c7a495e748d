// httplib's server made to stand up to clients that connect and then dawdle: a cap of open connections per client
// address, a deadline for a request's headers beside the time-outs of each read and write, and a worker pool that
// grows to a bound, so that clients within the caps never leave the others waiting for a worker. One request a
// connection.
#pragma once
#include <httplib.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tools/cloud-server/CloudServer.h"
#include "tools/cloud-server/GrowingPool.h"

namespace vendrel::cloudserver {

class LimitedServer : public httplib::Server {
public:
    explicit LimitedServer(ConnectionLimits limits);
    ~LimitedServer() override;
    LimitedServer(const LimitedServer&) = delete;
    LimitedServer& operator=(const LimitedServer&) = delete;

    bool serve(); // after a bind: accepts and answers until halted
    void halt();  // ends every open connection at once, then stops accepting

private:
    // httplib hands each accepted connection over through this, on its accepting thread: the first place that has
    // the socket. A connection beyond its address's cap is closed here; the others wait for a worker.
    bool process_and_close_socket(socket_t sock) override;
    bool admit(const std::string& address);
    void leave(const std::string& address);

    const ConnectionLimits limits;
    const int haltSignal; // an eventfd, readable from halt() until the next serve(): every wait of a connection ends
    std::unique_ptr<GrowingPool> workers; // while serving; used from the accepting thread only
    std::mutex mutex;                     // guards `open`
    std::map<std::string, int> open;      // open connections per client address
};

} // namespace vendrel::cloudserver
