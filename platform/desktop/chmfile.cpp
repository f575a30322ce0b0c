#include "chmfile.h"

#include "platform/text.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <chm_lib.h>

namespace platform {
namespace {

// Help pages are small; a larger length means a damaged file.
constexpr LONGUINT64 kLargestObject = 64 * 1024 * 1024;

// Entries of the "/#SYSTEM" object.
constexpr int kContentsFile = 0;
constexpr int kDefaultTopic = 2;
constexpr int kTitle = 3;

int little16(const QByteArray& data, qsizetype at) {
    return static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8;
}

// A system entry holds a NUL-terminated text.
QString entryText(const QByteArray& entry) {
    const qsizetype end = entry.indexOf('\0');
    return decodeHelpText(end < 0 ? entry : entry.left(end));
}

QString asObjectPath(const QString& name) {
    return name.startsWith(QLatin1Char('/')) ? name : QLatin1Char('/') + name;
}

} // namespace

QString decodeHelpText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromStdU16String(
        cp1251ToUtf16(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

ChmFile::ChmFile(chmFile* handle, QString path) : handle_(handle), path_(std::move(path)) {}

ChmFile::~ChmFile() {
    chm_close(handle_);
}

std::unique_ptr<ChmFile> ChmFile::open(const QString& path) {
    if (!QFileInfo(path).isFile())
        return nullptr;
    chmFile* handle = chm_open(QFile::encodeName(path).constData());
    if (!handle)
        return nullptr;
    return std::unique_ptr<ChmFile>(new ChmFile(handle, path));
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    // A path ending in "/" names a folder of the archive, not a page.
    if (!objectPath.startsWith(QLatin1Char('/')) || objectPath.endsWith(QLatin1Char('/')))
        return std::nullopt;
    const QByteArray name = objectPath.toUtf8();
    if (name.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(handle_, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > kLargestObject)
        return std::nullopt;

    QByteArray data(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    LONGUINT64 done = 0;
    while (done < unit.length) {
        const LONGINT64 got = chm_retrieve_object(
            handle_, &unit, reinterpret_cast<unsigned char*>(data.data()) + done, done,
            static_cast<LONGINT64>(unit.length - done));
        if (got <= 0)
            return std::nullopt;
        done += static_cast<LONGUINT64>(got);
    }
    return data;
}

std::optional<QByteArray> ChmFile::systemEntry(int code) const {
    // A 4-byte version, then entries of a 2-byte code, a 2-byte length and the data.
    const std::optional<QByteArray> system = read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return std::nullopt;
    const QByteArray& data = *system;
    qsizetype at = 4;
    while (at + 4 <= data.size()) {
        const int entryCode = little16(data, at);
        const int length = little16(data, at + 2);
        if (at + 4 + length > data.size())
            break;
        if (entryCode == code)
            return data.mid(at + 4, length);
        at += 4 + length;
    }
    return std::nullopt;
}

std::optional<QString> ChmFile::defaultTopic() const {
    const std::optional<QByteArray> entry = systemEntry(kDefaultTopic);
    if (!entry || entryText(*entry).isEmpty())
        return std::nullopt;
    return asObjectPath(entryText(*entry));
}

std::optional<QString> ChmFile::contentsFile() const {
    const std::optional<QByteArray> entry = systemEntry(kContentsFile);
    if (!entry || entryText(*entry).isEmpty())
        return std::nullopt;
    return asObjectPath(entryText(*entry));
}

std::optional<QString> ChmFile::title() const {
    const std::optional<QByteArray> entry = systemEntry(kTitle);
    if (!entry || entryText(*entry).isEmpty())
        return std::nullopt;
    return entryText(*entry);
}

} // namespace platform
