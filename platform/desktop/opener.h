#pragma once

// Opens a file, web address, mail or tel: link with the desktop's default
// application. Never through a shell command line.

#include <QString>
#include <QUrl>
#include <functional>

namespace platform {

// Tests put a recorder here; by default the desktop opens the address.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

// A local file by its full path.
bool openFile(const QString& path);
// A web address such as "http://host/support/", or a mail link, of which
// only the addresses, subject, body, cc and bcc are passed on.
bool openAddress(const QString& address);
// A mail to the address with the subject, percent-encoded as a mail link needs.
bool openMail(const QString& address, const QString& subject);

// Calls a number through the desktop's handler of tel: links: the link is
// "tel:+" and the number's digits, every other character of it left out.
// False, opening nothing, for a number without digits.
bool callNumber(const QString& number);
// Whether the desktop names a program for tel: links (xdg-mime's default
// for x-scheme-handler/tel). Without one, opening a link would start a web
// browser or nothing at all.
bool hasCallHandler();

} // namespace platform
