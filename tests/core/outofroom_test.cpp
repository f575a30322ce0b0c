// A loader that runs out of memory tells it as the failure of its file and
// goes on; nothing escapes to the window, which would end the program.

#include "../addresslimit.h"
#include "core/directory.h"
#include "fixture.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// In the child of the death test: loads town.txt with little memory and
// exits 0 when the loader told of its file once and closed its banner; an
// error escaping the loader would end the child by std::terminate.
void loadWithLittleMemory(const std::string& dir) {
    fixture::RecordingFeedback feedback;
    core::Directory directory;
    // Room for 64 MB more than the process holds now.
    testlimits::limitAddressSpace(64u << 20);
    directory.LoadTown(dir, feedback);
    const auto messages = feedback.messages();
    const bool told =
        messages.size() == 1 && messages[0] == "Не могу открыть файл со списком городов";
    const bool hidden = std::count(feedback.calls.begin(), feedback.calls.end(), "hide") == 1;
    std::_Exit(told && hidden ? 0 : 1);
}

TEST(OutOfRoom, LoaderReportsItsFileAndGoesOn) {
    if (testlimits::kSanitized)
        GTEST_SKIP() << "the sanitizers reserve more address space than the limit leaves";
    fixture::DataDir data;
    {
        // 3 million short lines: more than the limit below leaves room for.
        std::string chunk;
        for (int i = 0; i < 100000; ++i)
            chunk += "a#b#c#1\n";
        std::FILE* f = std::fopen((data.dir() + "town.txt").c_str(), "wb");
        ASSERT_TRUE(f);
        for (int i = 0; i < 30; ++i)
            std::fwrite(chunk.data(), 1, chunk.size(), f);
        std::fclose(f);
    }
    EXPECT_EXIT(loadWithLittleMemory(data.dir()), testing::ExitedWithCode(0), "");
}

} // namespace
