#pragma once

// What the loading and building steps tell the user on the way: the wait
// banner and the failure messages. core keeps the order of the steps; the
// shell supplies the windows, tests a recorder. Texts are UTF-8.

#include <string>

namespace core {

class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void showWait(const std::string& text) = 0;
    virtual void hideWait() = 0;
    // A modal message with one OK button; returns when the user has closed it.
    virtual void showMessage(const std::string& text) = 0;
    // The same for a data file that could not be read, read where path says:
    // the window tells the text alone; a terminal names the file too.
    virtual void showFileMessage(const std::string& text, const std::string& /*path*/) {
        showMessage(text);
    }
    // Called again and again while a banner is up and its step is done
    // elsewhere: lets the banner be drawn and the window system be answered.
    // Returns soon; does nothing by default.
    virtual void whileWaiting() {}
};

} // namespace core
