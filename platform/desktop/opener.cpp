#include "opener.h"

#include <QDesktopServices>
#include <QUrlQuery>

namespace platform {
namespace {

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
    return opener()(QUrl::fromUserInput(address));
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
