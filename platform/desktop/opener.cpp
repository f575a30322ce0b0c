#include "opener.h"

#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QProcess>
#include <QUrlQuery>
#include <algorithm>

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

// What xdg-mime may say and how long it may take: a desktop file's name is
// short, and the menu that asks waits for it.
constexpr qint64 kMaxHandlerAnswer = 4096;
constexpr int kHandlerWaitMs = 3000;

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

bool callNumber(const QString& number) {
    QString digits;
    for (QChar c : number)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    if (digits.isEmpty())
        return false;
    return opener()(QUrl(QStringLiteral("tel:+") + digits, QUrl::StrictMode));
}

bool hasCallHandler() {
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.setStandardInputFile(QProcess::nullDevice());
    query.setStandardErrorFile(QProcess::nullDevice());
    query.start(QStringLiteral("xdg-mime"),
                {QStringLiteral("query"), QStringLiteral("default"),
                 QStringLiteral("x-scheme-handler/tel")},
                QIODevice::ReadOnly);
    // Read as it comes, so that an answer past the cap or a query that
    // hangs is cut off, not held.
    const QDeadlineTimer deadline(kHandlerWaitMs);
    auto left = [&deadline] { return int(std::max<qint64>(1, deadline.remainingTime())); };
    if (!query.waitForStarted(left()))
        return false;
    QByteArray answer;
    while (query.state() != QProcess::NotRunning && !deadline.hasExpired() &&
           answer.size() <= kMaxHandlerAnswer) {
        query.waitForReadyRead(left());
        answer += query.read(kMaxHandlerAnswer + 1 - answer.size());
    }
    if (query.state() != QProcess::NotRunning) {
        query.kill();
        query.waitForFinished(kHandlerWaitMs);
        return false;
    }
    answer += query.read(kMaxHandlerAnswer + 1 - answer.size());
    answer = answer.trimmed();
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0 &&
           answer.size() <= kMaxHandlerAnswer && answer.endsWith(".desktop");
}

} // namespace platform
