// A data file that is no regular file (a FIFO with or without a writer, a
// link to a device that never ends, a folder) or one past the size cap: the
// first show tells at once what it tells when the file is missing, and the
// other files load as usual.

#include "../net/promptly.h"
#include "core/datafile.h"
#include "core/directory.h"
#include "core/reloadahead.h"
#include "fixture.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;

constexpr const char* kLine = "Обл#Район#Пункт#1\r\n";

// Feeds a FIFO for as long as it lives, whenever there is room in it. The
// feeder holds the FIFO open for reading too, so that an open for reading
// never waits and no write meets a closed pipe.
class EndlessFeeder {
public:
    explicit EndlessFeeder(const std::string& fifo)
        : fd_(::open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {
        if (fd_ >= 0)
            thread_ = std::thread([this] { feed(); });
    }
    ~EndlessFeeder() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }

private:
    void feed() {
        std::string piece;
        while (piece.size() < 4096)
            piece += fixture::cp(kLine);
        while (!stop_) {
            pollfd room{fd_, POLLOUT, 0};
            if (::poll(&room, 1, 20) > 0)
                (void)::write(fd_, piece.data(), piece.size());
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// What the first show tells: the reload run ahead played back, or the
// window's own reload when the play-back refuses.
Lines firstShowMessages(const fixture::DataDir& data, core::Directory& directory) {
    fixture::RecordingFeedback feedback;
    fixture::RecordingViews views;
    nettest::finishesPromptly(
        [&] {
            core::ReloadAhead ahead(data.dir());
            if (!ahead.playBack(directory, data.dir(), feedback, views))
                core::Reload(directory, data.dir(), feedback, views);
        },
        "the first show");
    return feedback.messages();
}

TEST(NotRegularDataFile, FailsAtOnceAsAMissingFile) {
    enum Kind { Fifo, FedFifo, DevZero, Folder, PastCap };
    struct Case {
        const char* name;
        const char* file;
        Kind kind;
    } cases[] = {
        {"a FIFO without a writer as town.txt", "town.txt", Fifo},
        {"a FIFO without a writer as country.txt", "country.txt", Fifo},
        {"a FIFO fed without end as town.txt", "town.txt", FedFifo},
        {"a FIFO fed without end as country.txt", "country.txt", FedFifo},
        {"town.txt a link to /dev/zero", "town.txt", DevZero},
        {"country.txt a link to /dev/zero", "country.txt", DevZero},
        {"town.txt a folder", "town.txt", Folder},
        {"town.txt past the cap (sparse)", "town.txt", PastCap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixture::DataDir data;
        for (const char* name : core::kDataFiles)
            data.write(name, kLine);
        data.remove(c.file);
        core::Directory missing;
        const Lines told = firstShowMessages(data, missing);
        ASSERT_EQ(told.size(), 2u); // the file's, then the empty view's

        const std::string path = data.dir() + c.file;
        std::optional<EndlessFeeder> feeder;
        switch (c.kind) {
        case Fifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            break;
        case FedFifo:
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
            feeder.emplace(path);
            ASSERT_TRUE(feeder->ok());
            break;
        case DevZero:
            std::filesystem::create_symlink("/dev/zero", path);
            break;
        case Folder:
            std::filesystem::create_directory(path);
            break;
        case PastCap:
            data.write(c.file, kLine);
            std::filesystem::resize_file(path, core::kMaxDataFile + 1);
            break;
        }
        core::Directory directory;
        EXPECT_EQ(firstShowMessages(data, directory), told);
        // The failed file's holder is empty, the others hold their line.
        const core::LineHolder& failed =
            c.file == std::string("town.txt") ? directory.shTown : directory.shCountry;
        EXPECT_EQ(failed.count(), 0u);
        EXPECT_EQ(directory.shMobile.count(), 1u);
        EXPECT_EQ(directory.shFriends.count(), 1u);
    }
}

// A file at the cap is still read; one byte more is refused unread.
TEST(NotRegularDataFile, CapIsTheLargestFileRead) {
    fixture::DataDir data;
    const std::string path = data.dir() + "town.txt";
    data.writeBytes("town.txt", "R#C#N#1\n");
    std::filesystem::resize_file(path, core::kMaxDataFile);
    std::size_t lines = 0;
    EXPECT_TRUE(core::readDataFile(path, [&](std::string_view) { ++lines; }));
    EXPECT_EQ(lines, 1u); // the NULs that follow it trim to nothing
    std::filesystem::resize_file(path, core::kMaxDataFile + 1);
    lines = 0;
    EXPECT_FALSE(core::readDataFile(path, [&](std::string_view) { ++lines; }));
    EXPECT_EQ(lines, 0u);
}

} // namespace
