// vendrel-cloud-server: the test web service as a program, on 127.0.0.1 until SIGINT or SIGTERM.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "tools/cloud-server/CloudServer.h"

namespace {

// Reads the options, starts the server and keeps the main thread waiting until a signal asks it to
// stop. A wrong command line ends through usage() with exit code 2, a failed start gives 1, and a
// stop by signal gives 0.
int usage() {
    std::fprintf(stderr, "usage: vendrel-cloud-server [--port N] [--connections-per-address N] --store DIR\n"
                         "  binds 127.0.0.1 only; the account deletion handshake is read from VENDREL_HANDSHAKE\n");
    return 2;
}

// A whole decimal number within [low, high], or nullopt.
std::optional<long> number(const char* text, long low, long high) {
    char* end = nullptr;
    // strtol reports overflow only through errno and doesn't clear it on success, so an old value
    // must be wiped first.
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

int main(int argc, char** argv) {
    long port = 0;
    std::string store;
    vendrel::cloudserver::ConnectionLimits limits;
    for (int i = 1; i < argc; ++i) {
        // An option given last, without its value, matches no branch and ends in usage().
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--port") == 0 && hasValue) {
            // The range fits 16 bits, so the later cast to uint16_t loses nothing.
            const std::optional<long> value = number(argv[++i], 0, 65535);
            if (!value)
                return usage();
            port = *value;
        } else if (std::strcmp(argv[i], "--connections-per-address") == 0 && hasValue) {
            const std::optional<long> value = number(argv[++i], 1, 100000);
            if (!value)
                return usage();
            limits.perAddress = int(*value);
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
    // Blocked before the server is built, because new threads inherit the mask; a thread with
    // these signals open could let one end the process before stop() runs.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    vendrel::cloudserver::CloudServer server(store, limits);
    if (!server.start(uint16_t(port))) {
        std::fprintf(stderr, "vendrel-cloud-server: cannot listen on 127.0.0.1:%ld with the store %s\n", port,
                     store.c_str());
        return 1;
    }
    std::printf("%s\n", server.baseAddress().c_str());
    std::fprintf(stderr, "vendrel-cloud-server: mails (recovery keys) are written to %s/mail\n", store.c_str());
    // Output to a pipe is buffered, so without the flush a reader would not get the address while
    // sigwait blocks.
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
