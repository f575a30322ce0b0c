#pragma once

// What the process writes to standard error while a capture is on: file
// descriptor 2 goes to a file of the capture's own, and back at its end.

#include <cstdio>
#include <string>
#include <unistd.h>

namespace testenv {

class StderrCapture {
public:
    StderrCapture() : file_(std::tmpfile()), saved_(::dup(2)) {
        std::fflush(stderr);
        if (file_ && saved_ >= 0)
            ::dup2(::fileno(file_), 2);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, 2);
            ::close(saved_);
        }
        if (file_)
            std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Everything written so far.
    std::string text() const {
        std::fflush(stderr);
        std::string out;
        if (!file_)
            return out;
        char buffer[4096];
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(::fileno(file_), buffer, sizeof buffer, at);
            if (n <= 0)
                break;
            out.append(buffer, static_cast<std::size_t>(n));
            at += n;
        }
        return out;
    }
    // How many times the text holds `line`.
    std::size_t count(const std::string& line) const {
        const std::string all = text();
        std::size_t n = 0;
        for (std::size_t at = all.find(line); at != std::string::npos;
             at = all.find(line, at + line.size()))
            ++n;
        return n;
    }

private:
    std::FILE* file_;
    int saved_;
};

} // namespace testenv
