#pragma once

// TGetThread: one background run, on a thread of its own at below-normal
// priority. It reads the proxy setting and sets up its client, fetches the
// messages file (saves it when the status is 200, then gives the lines to
// LoadPromo), then the version file, and offers the download page when the
// server's version is higher than ProgramVersion. Any failure ends the run
// without a word; so does a fetch that takes longer than the setup's limits.
// It reaches the main window only through its RunHost, and not once it was
// told to stop.

#include "httpclient.h"
#include "platform/datafolder.h"
#include "platform/registry.h"
#include "runhost.h"
#include "stopsignal.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace net {

// The most bytes of the version file's body: the version text is a number
// of which 255 characters are used.
inline constexpr std::size_t kMaxVersionBody = 64u << 10;

struct RunSetup {
    platform::DataFolder data; // DataDir: where infa.txt is written
    std::string server;        // the maker's server, host or host:port
    std::shared_ptr<const platform::RegistryReader> registry; // where the proxy is read
    FetchLimits limits{}; // how long each of the run's fetches may take
};

// DataDir with the maker's server of makerServer() and the user's registry.
RunSetup standardRunSetup(const platform::DataFolder& data);

class TGetThread {
public:
    // The run starts at once. Throws std::system_error when the system gives
    // no thread or descriptor for it.
    TGetThread(RunHost& host, RunSetup setup);
    // Tells the run to stop and waits for it.
    ~TGetThread();
    TGetThread(const TGetThread&) = delete;
    TGetThread& operator=(const TGetThread&) = delete;

    // Every wait of the run ends promptly and the host is not used again.
    void requestStop();
    // Waits until the run has ended.
    void wait();
    bool finished() const { return finished_.load(); }

private:
    void Execute();
    void steps(HttpClient& FHttp);
    void messagesStep(HttpClient& FHttp);
    void versionStep(HttpClient& FHttp);
    // Throws when the run was told to stop, so that the host is left alone.
    void beforeHost() const;

    RunHost& host_;
    RunSetup setup_;
    std::shared_ptr<StopSignal> stop_;
    std::atomic<bool> finished_{false};
    std::thread thread_; // last: it starts once everything above is in place
};

} // namespace net
