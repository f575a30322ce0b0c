#pragma once

// cp1251 bytes to and from the toolkit's text.

#include <QString>
#include <string>
#include <string_view>

namespace shell {

QString fromCp1251(std::string_view bytes);
std::string toCp1251(const QString& text);

} // namespace shell
