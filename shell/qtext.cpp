#include "qtext.h"

#include "platform/text.h"

namespace shell {

QString fromCp1251(std::string_view bytes) {
    const std::u16string text = platform::cp1251ToUtf16(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

std::string toCp1251(const QString& text) {
    return platform::utf16ToCp1251(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())));
}

namespace {

// A hint that looks like markup is drawn as markup: the text goes in
// escaped, its blanks and line breaks kept. A hint of markup is laid out to
// a pleasing shape, a line of twenty characters as three: `pre` leaves the
// lines as they are.
QString escapedToolTip(const QString& text, QLatin1StringView whiteSpace) {
    return QStringLiteral("<p style='white-space:") + whiteSpace + QStringLiteral("'>") +
           text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

QString plainToolTip(const QString& text) {
    return escapedToolTip(text, QLatin1StringView("pre-wrap"));
}

QString plainOneLineToolTip(const QString& text) {
    return escapedToolTip(text, QLatin1StringView("pre"));
}

} // namespace shell
