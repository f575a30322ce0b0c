// A stand-in for the maker's web server in the desktop tests, over the
// scripted server of the net tests.
//
//   telvarix-test-server PORT_FILE offer|silent
//
// offer: /phone/infa.txt holds one message and /phone/version.txt "2.3";
// silent: every connection is accepted and never answered. The port goes
// into PORT_FILE once the server listens, the target of every request it
// receives into PORT_FILE.log; the server runs until it is killed.

#include "scriptserver.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "offer") != 0 && std::strcmp(argv[2], "silent") != 0)) {
        std::cerr << "usage: telvarix-test-server PORT_FILE offer|silent\n";
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    nettest::ScriptServer server;
    if (std::strcmp(argv[2], "offer") == 0) {
        // cp1251: "Сервер", "Сообщение с сервера", a link.
        const std::string messages =
            "\xD1\xE5\xF0\xE2\xE5\xF0\r\n"
            "\xD1\xEE\xEE\xE1\xF9\xE5\xED\xE8\xE5 \xF1 \xF1\xE5\xF0\xE2\xE5\xF0\xE0\r\n"
            "http://news.example/\r\n";
        server.serve("/phone/infa.txt", nettest::answer("200 OK", messages));
        server.serve("/phone/version.txt", nettest::answer("200 OK", "2.3"));
    } else {
        server.serve("/phone/infa.txt", nettest::Reply{{}, false, true});
    }
    {
        std::ofstream out(std::string(argv[1]) + ".tmp");
        out << server.port() << "\n";
    }
    std::rename((std::string(argv[1]) + ".tmp").c_str(), argv[1]);
    std::thread([&server, log = std::string(argv[1]) + ".log"] {
        for (std::size_t seen = 0;;) {
            if (!server.waitForRequests(seen + 1, std::chrono::hours(1)))
                continue;
            const auto requests = server.requests();
            std::ofstream out(log, std::ios::app);
            for (; seen < requests.size(); ++seen)
                out << requests[seen].target() << "\n";
        }
    }).detach();
    int signal = 0;
    sigwait(&signals, &signal);
    return 0;
}
