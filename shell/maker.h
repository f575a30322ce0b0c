#pragma once

// The maker's own settings beside the server host: its web site, the support
// mail, the lines that name it and its other products. The site and the mail
// are build settings (TELVARIX_MAKER_SITE, TELVARIX_SUPPORT_MAIL).

#include <QString>
#include <array>

namespace shell {

inline const QString kMakerName = QStringLiteral("Korvantex");

// The web site address with its trailing slash, e.g. "http://www.korvantex.ru/".
QString makerSite();
// The site address followed by a path without its leading slash, e.g.
// sitePage("products/calendar/").
QString sitePage(const QString& path);
// The support mail address, e.g. "support@korvantex.ru".
QString supportMail();
// The subject of a mail to the support address.
inline const QString kSupportSubject = QStringLiteral("Вопрос PHONE");

// Two lines: the maker and its town, then the years.
QString makerLines();

struct MakerProduct {
    QString name; // the product's name and what it does, one line
    QString page; // the product's page on the maker's site
};
// The four other products, in the order of the About window's product icons:
// a calendar, a currency converter, a postal-code directory, a notebook.
const std::array<MakerProduct, 4>& makerProducts();

} // namespace shell
