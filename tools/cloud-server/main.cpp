// vendrel-cloud-server: the test web service as a program, on 127.0.0.1 until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/cloud-server/CloudServer.h"

namespace {

int usage() {
    std::fprintf(stderr, "usage: vendrel-cloud-server [--port N] --store DIR\n"
                         "  binds 127.0.0.1 only; the account deletion handshake is read from VENDREL_HANDSHAKE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    long port = 0;
    std::string store;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            char* end = nullptr;
            port = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || port < 0 || port > 65535)
                return usage();
        } else if (std::strcmp(argv[i], "--store") == 0 && hasValue) {
            store = argv[++i];
        } else {
            return usage();
        }
    }
    if (store.empty())
        return usage();

    // The signals are waited for, not handled, so the server stops on this thread.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    vendrel::cloudserver::CloudServer server(store);
    if (!server.start(uint16_t(port))) {
        std::fprintf(stderr, "vendrel-cloud-server: cannot listen on 127.0.0.1:%ld with the store %s\n", port,
                     store.c_str());
        return 1;
    }
    std::printf("%s\n", server.baseAddress().c_str());
    std::fprintf(stderr, "vendrel-cloud-server: mails (recovery keys) are written to %s/mail\n", store.c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
