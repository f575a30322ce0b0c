#pragma once

// cp1251 bytes to and from the toolkit's text, and text shown as it is.

#include <QString>
#include <string>
#include <string_view>

namespace shell {

QString fromCp1251(std::string_view bytes);
std::string toCp1251(const QString& text);

// A hint that shows the text as it is, markup and line breaks included.
QString plainToolTip(const QString& text);
// The same kept on one line, never wrapped: an address reads as one.
QString plainOneLineToolTip(const QString& text);

} // namespace shell
