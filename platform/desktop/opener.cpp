#include "opener.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace platform {
namespace {

// A mail link names its addresses and may fill in the message; any other
// field (attach=, a file to send, and whatever a mail program may take) is
// dropped, since the link may come from the maker's server over plain HTTP.
QUrl harmlessMailLink(const QUrl& link) {
    static const QStringList kept{QStringLiteral("subject"), QStringLiteral("body"),
                                  QStringLiteral("cc"), QStringLiteral("bcc")};
    const QUrlQuery given(link.query(QUrl::FullyEncoded));
    QUrlQuery query;
    for (const auto& [key, value] : given.queryItems(QUrl::FullyEncoded))
        if (kept.contains(QUrl::fromPercentEncoding(key.toUtf8()).toLower()))
            query.addQueryItem(key, value);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(link.path(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!query.isEmpty())
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

UrlOpener& opener() {
    static UrlOpener instance = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return instance;
}

} // namespace

void setUrlOpener(UrlOpener o) {
    opener() = o ? std::move(o)
                 : UrlOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

bool openFile(const QString& path) {
    return opener()(QUrl::fromLocalFile(path));
}

bool openAddress(const QString& address) {
    const QUrl url = QUrl::fromUserInput(address);
    if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0)
        return opener()(harmlessMailLink(url));
    return opener()(url);
}

bool openMail(const QString& address, const QString& subject) {
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       QString::fromLatin1(QUrl::toPercentEncoding(subject)));
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return opener()(url);
}

} // namespace platform
