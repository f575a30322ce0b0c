// A real proxy between the run and the scripted server: tinyproxy, started by
// the test on a loopback port with a configuration of its own.

#include "../tempfolder.h"
#include "net/getthread.h"
#include "plantedregistry.h"
#include "recordinghost.h"
#include "scriptserver.h"

#include <arpa/inet.h>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string tinyproxyPath() {
    for (const char* p : {"/usr/bin/tinyproxy", "/usr/sbin/tinyproxy"}) {
        if (access(p, X_OK) == 0)
            return p;
    }
    return {};
}

// A port that was free a moment ago: another program may take it before
// tinyproxy binds it.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    const bool found = fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&addr), len) == 0 &&
                       getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
    if (fd >= 0)
        close(fd);
    if (!found)
        throw std::runtime_error("no free port on the loopback");
    return ntohs(addr.sin_port);
}

// tinyproxy in the foreground, its log read from a pipe; ready once the log
// says it accepts connections.
class Tinyproxy {
public:
    Tinyproxy(const std::string& program, const fs::path& dir, int port) : port_(port) {
        fs::path conf = dir / "tinyproxy.conf";
        std::ofstream(conf) << "Port " << port_ << "\nListen 127.0.0.1\nTimeout 60\n"
                            << "MaxClients 8\nLogLevel Info\n";
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(out[1], 2);
            execl(program.c_str(), program.c_str(), "-d", "-c", conf.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        reader_ = std::thread([this, fd = out[0]] { readLog(fd); });
    }

    ~Tinyproxy() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (reader_.joinable())
            reader_.join();
    }

    bool waitReady() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] {
            return ended_ || log_.find("Accepting connections") != std::string::npos;
        }) && !ended_;
    }
    // Whether it ended because its port was taken.
    bool portTaken() {
        std::lock_guard lock(mutex_);
        return ended_ && log_.find("Could not create listening sockets") != std::string::npos;
    }
    int port() const { return port_; }
    std::string log() {
        std::lock_guard lock(mutex_);
        return log_;
    }

private:
    void readLog(int fd) {
        char chunk[4096];
        ssize_t n;
        while ((n = read(fd, chunk, sizeof chunk)) > 0) {
            std::lock_guard lock(mutex_);
            log_.append(chunk, static_cast<std::size_t>(n));
            changed_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    const int port_;
    pid_t pid_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string log_;
    bool ended_ = false;
};

TEST(Tinyproxy, RunThroughARealProxy) {
    std::string program = tinyproxyPath();
    if (program.empty())
        GTEST_SKIP() << "tinyproxy is not installed (Debian package tinyproxy)";
    testfolder::TempFolder folder("telvarix-tinyproxy");
    const fs::path& dir = folder.path();
    {
        // tinyproxy takes its port from its configuration, so the port is
        // picked beforehand; one taken in between is picked anew.
        std::unique_ptr<Tinyproxy> started;
        for (int attempt = 0; attempt < 20 && !started; ++attempt) {
            auto tried = std::make_unique<Tinyproxy>(program, dir, freePort());
            if (tried->waitReady())
                started = std::move(tried);
            else
                ASSERT_TRUE(tried->portTaken()) << tried->log();
        }
        ASSERT_TRUE(started) << "no free port was left free long enough";
        Tinyproxy& proxy = *started;

        nettest::ScriptServer server;
        server.serve("/phone/infa.txt", nettest::answer("200 OK", "Caption\nText\nhttp://x/\n"));
        server.serve("/phone/version.txt", nettest::answer("200 OK", "2.3"));
        nettest::RecordingHost host;
        host.answer = false;
        auto registry = std::make_shared<nettest::PlantedRegistry>(
            nettest::PlantedRegistry::withProxy("127.0.0.1:" + std::to_string(proxy.port())));
        net::TGetThread run(
            host, {platform::DataFolder(dir.string() + "/"), server.hostPort(), registry});
        run.wait();

        auto got = server.requests();
        ASSERT_EQ(got.size(), 2u) << proxy.log();
        EXPECT_EQ(got[0].target(), "/phone/infa.txt");
        EXPECT_EQ(got[1].target(), "/phone/version.txt");
        EXPECT_NE(got[0].bytes.find("\r\nUser-Agent: Vendolux @ Korvantex\r\n"), std::string::npos)
            << got[0].bytes;
        EXPECT_NE(got[0].bytes.find("\r\nHost: " + server.hostPort() + "\r\n"), std::string::npos)
            << got[0].bytes;
        ASSERT_EQ(host.loads.size(), 1u);
        EXPECT_EQ(host.loads[0], (std::vector<std::string>{"Caption", "Text", "http://x/"}));
        EXPECT_EQ(host.offers.size(), 1u);
        EXPECT_TRUE(fs::exists(dir / "infa.txt"));
    }
}

} // namespace
