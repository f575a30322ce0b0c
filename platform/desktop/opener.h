#pragma once

// Opens a file, web address or mail link with the desktop's default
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

} // namespace platform
