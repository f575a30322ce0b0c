#pragma once

// Help: opens a topic of the compiled help file in our help viewer.

#include <functional>
#include <string_view>

namespace platform {
class DataFolder;
class HelpViewer;
} // namespace platform

namespace shell {

// The start page of the program's help.
inline constexpr std::string_view kStartTopic = "help/phones.chm::/startup.html";

// Shows the topic ("file.chm::/page.html", cp1251 bytes; a relative file
// among the shipped files of `data`); when that fails, the start page; when
// that fails too, tells the user so in a message box.
void ShowHelp(std::string_view topic, const platform::DataFolder& data);

// The one help window, made on the first call of ShowHelp; null before.
platform::HelpViewer* helpViewer();

} // namespace shell
