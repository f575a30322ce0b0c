#include "getthread.h"

#include "linesfile.h"
#include "loadpromo.h"
#include "makerserver.h"
#include "netfailure.h"
#include "proxysettings.h"
#include "shortstring.h"
#include "versioncheck.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace net {
namespace {

// One step below the thread that started the run, as a below-normal thread
// priority is; a thread that may not change it runs as it is.
void lowerPriority() {
    pid_t self = gettid();
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(self));
    if (errno == 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(self), nice + 1);
}

// The bytes of the file the lines make, each followed by CR LF.
std::size_t writtenSize(const std::vector<std::string>& lines) {
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    return size;
}

} // namespace

RunSetup standardRunSetup(const platform::DataFolder& data) {
    return {data, makerServer(), platform::userRegistry()};
}

TGetThread::TGetThread(RunHost& host, RunSetup setup)
    : host_(host), setup_(std::move(setup)), stop_(std::make_shared<StopSignal>()),
      thread_([this] { Execute(); }) {}

TGetThread::~TGetThread() {
    requestStop();
    wait();
}

void TGetThread::requestStop() {
    stop_->request();
}

void TGetThread::wait() {
    if (thread_.joinable())
        thread_.join();
}

void TGetThread::Execute() {
    lowerPriority();
    try {
        HttpClient FHttp(stop_, setup_.limits);
        steps(FHttp);
    } catch (...) {
        // A background run fails silently: nothing is shown, logged or retried.
    }
    finished_ = true;
}

void TGetThread::steps(HttpClient& FHttp) {
    if (!setup_.registry)
        setup_.registry = platform::userRegistry();
    ProxySettings proxy = ReadProxySettings(*setup_.registry);
    beforeHost();
    host_.storeProxy(proxy.FProxyHost, proxy.FProxyPort);
    if (!SetupHttp(FHttp, proxy))
        return;
    messagesStep(FHttp);
    versionStep(FHttp);
}

void TGetThread::messagesStep(HttpClient& FHttp) {
    std::vector<std::string> lines =
        splitLines(FHttp.Get(makerAddress(setup_.server, "/phone/infa.txt"), kMaxMessagesFile));
    // Short lines written with CR LF take more room than they came in; a file
    // past the bound would be refused by every reading of it.
    if (writtenSize(lines) > kMaxMessagesFile)
        throw NetFailure("messages past the bound");
    if (FHttp.ResponseCode() == 200) {
        const std::string path = promoWritePath(setup_.data);
        if (!writeLinesFileRetrying(path, lines, *stop_))
            throw NetFailure("cannot write " + path);
    }
    beforeHost();
    host_.LoadPromo(lines);
}

void TGetThread::versionStep(HttpClient& FHttp) {
    std::string version =
        shortString(FHttp.Get(makerAddress(setup_.server, "/phone/version.txt"), kMaxVersionBody));
    if (!offersUpdate(version))
        return;
    auto reply = std::make_shared<OfferReply>(stop_);
    beforeHost();
    host_.showOffer(offerCaption(), offerText(version), reply);
    std::optional<bool> yes = reply->wait();
    if (!yes || !*yes)
        return;
    beforeHost();
    host_.openAddress(makerAddress(setup_.server, "/products/phones/"));
}

void TGetThread::beforeHost() const {
    if (stop_->requested())
        throw NetFailure("stopped");
}

} // namespace net
