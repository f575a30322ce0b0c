#include "chmfile.h"

#include "platform/regularfile.h"
#include "platform/text.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mspack.h>

namespace platform {
namespace {

// No help file comes near these; beyond them a file is damaged or hostile.
constexpr std::uint64_t kLargestFile = std::uint64_t{64} << 20;
constexpr off_t kLargestObject = off_t{16} << 20;
// Where an object lies in the compressed stream: reaching it means unpacking
// everything before it.
constexpr off_t kLargestStreamOffset = off_t{256} << 20;
// The reader's own buffers (directory chunks, the LZX window) are far smaller.
constexpr size_t kLargestAllocation = size_t{16} << 20;

// Entries of the "/#SYSTEM" object.
constexpr int kContentsFile = 0;
constexpr int kDefaultTopic = 2;
constexpr int kTitle = 3;

// The header's two GUIDs. chmcmd writes the first one twice; the reader is
// given the second one as the format has it.
constexpr std::array<unsigned char, 16> kHeaderGuid{0x10, 0xFD, 0x01, 0x7C, 0xAA, 0x7B, 0xD0, 0x11,
                                                    0x9E, 0x0C, 0x00, 0xA0, 0xC9, 0x22, 0xE6, 0xEC};
constexpr std::uint64_t kFirstGuidAt = 0x18;
constexpr std::uint64_t kSecondGuidAt = 0x28;
constexpr unsigned char kSecondGuidFirstByte = 0x11;

// The names the reader passes back to our open(): the help file, and the
// object being read out of it. Nothing from outside is ever a name.
const char kInputName[] = "help file";
const char kOutputName[] = "object";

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

bool hasChmcmdGuids(const RegularFile& file) {
    std::array<unsigned char, 32> guids{};
    if (file.readAt(kFirstGuidAt, reinterpret_cast<char*>(guids.data()), guids.size()) !=
        static_cast<std::ptrdiff_t>(guids.size()))
        return false;
    return std::equal(kHeaderGuid.begin(), kHeaderGuid.end(), guids.begin()) &&
           std::equal(kHeaderGuid.begin(), kHeaderGuid.end(), guids.begin() + 16);
}

} // namespace

// The reader's view of the world: it reaches the help file and the object
// being read only through these callbacks.
struct ChmFile::Archive {
    // The reader is handed &system and gives it back to open(); the first
    // member's address is the struct's.
    struct System {
        mspack_system calls;
        Archive* archive;
    } system{};
    RegularFile file;
    bool fixSecondGuid = false;
    mschm_decompressor* reader = nullptr;
    mschmd_header* header = nullptr;
    // Names inside a help file are case-blind.
    QHash<QString, mschmd_file*> objects;
    // Where the object being read goes, and how long it may grow.
    QByteArray* sink = nullptr;
    qsizetype sinkRoom = 0;

    explicit Archive(RegularFile opened);
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;
};

namespace {

// An open handle of the reader: the help file at a place of its own, or the
// object being read.
struct Handle {
    ChmFile::Archive* archive;
    bool output;
    off_t at = 0;
};

Handle* handleOf(mspack_file* file) {
    return reinterpret_cast<Handle*>(file);
}

mspack_file* openHandle(mspack_system* self, const char* name, int mode) {
    ChmFile::Archive* archive = reinterpret_cast<ChmFile::Archive::System*>(self)->archive;
    if (mode == MSPACK_SYS_OPEN_READ && std::strcmp(name, kInputName) == 0)
        return reinterpret_cast<mspack_file*>(new Handle{archive, false});
    if (mode == MSPACK_SYS_OPEN_WRITE && std::strcmp(name, kOutputName) == 0 && archive->sink)
        return reinterpret_cast<mspack_file*>(new Handle{archive, true});
    return nullptr;
}

void closeHandle(mspack_file* file) {
    delete handleOf(file);
}

int readHandle(mspack_file* file, void* buffer, int bytes) {
    Handle* handle = handleOf(file);
    if (handle->output || bytes < 0)
        return -1;
    const ChmFile::Archive& archive = *handle->archive;
    // The file is read as it was when it was opened, however it grows since.
    const off_t size = static_cast<off_t>(archive.file.size());
    const off_t want = std::min<off_t>(bytes, std::max<off_t>(0, size - handle->at));
    char* into = static_cast<char*>(buffer);
    off_t done = 0;
    while (done < want) {
        const std::ptrdiff_t n = archive.file.readAt(static_cast<std::uint64_t>(handle->at + done),
                                                     into + done, static_cast<size_t>(want - done));
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        done += n;
    }
    if (archive.fixSecondGuid && handle->at <= static_cast<off_t>(kSecondGuidAt) &&
        static_cast<off_t>(kSecondGuidAt) < handle->at + done)
        into[kSecondGuidAt - handle->at] = static_cast<char>(kSecondGuidFirstByte);
    handle->at += done;
    return static_cast<int>(done);
}

int writeHandle(mspack_file* file, void* buffer, int bytes) {
    Handle* handle = handleOf(file);
    ChmFile::Archive& archive = *handle->archive;
    if (!handle->output || !archive.sink || bytes < 0 ||
        archive.sink->size() + bytes > archive.sinkRoom)
        return -1;
    archive.sink->append(static_cast<const char*>(buffer), bytes);
    return bytes;
}

int seekHandle(mspack_file* file, off_t offset, int mode) {
    Handle* handle = handleOf(file);
    const off_t size = static_cast<off_t>(handle->archive->file.size());
    off_t base = 0;
    if (mode == MSPACK_SYS_SEEK_CUR)
        base = handle->at;
    else if (mode == MSPACK_SYS_SEEK_END)
        base = size;
    else if (mode != MSPACK_SYS_SEEK_START)
        return -1;
    // No place lies outside the file: offsets from a hostile header are
    // refused here rather than overflowing.
    if (offset < -base || offset > size - base)
        return -1;
    handle->at = base + offset;
    return 0;
}

off_t tellHandle(mspack_file* file) {
    return handleOf(file)->at;
}

// The reader's notes on damaged files are not shown anywhere.
void dropMessage(mspack_file*, const char*, ...) {}

// Called with copies of the system record too, so it keeps to its argument.
void* allocate(mspack_system*, size_t bytes) {
    return bytes > kLargestAllocation ? nullptr : std::malloc(bytes);
}

void release(void* memory) {
    std::free(memory);
}

void copyBytes(void* from, void* to, size_t bytes) {
    std::memcpy(to, from, bytes);
}

bool readerFitsThisBuild() {
    static const bool fits = [] {
        int result = 0;
        MSPACK_SYS_SELFTEST(result);
        return result == MSPACK_ERR_OK;
    }();
    return fits;
}

} // namespace

ChmFile::Archive::Archive(RegularFile opened) : file(std::move(opened)) {
    system.calls = {openHandle,  closeHandle, readHandle, writeHandle, seekHandle, tellHandle,
                    dropMessage, allocate,    release,    copyBytes,   nullptr};
    system.archive = this;
}

ChmFile::Archive::~Archive() {
    if (header)
        reader->close(reader, header);
    if (reader)
        mspack_destroy_chm_decompressor(reader);
}

QString decodeHelpText(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return QString::fromStdU16String(
        cp1251ToUtf16(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

ChmFile::ChmFile(std::unique_ptr<Archive> archive, QString path)
    : archive_(std::move(archive)), path_(std::move(path)) {}

ChmFile::~ChmFile() = default;

std::unique_ptr<ChmFile> ChmFile::open(const QString& path) {
    if (!readerFitsThisBuild())
        return nullptr;
    std::optional<RegularFile> file = RegularFile::open(QFile::encodeName(path).toStdString());
    if (!file || file->size() > kLargestFile)
        return nullptr;
    auto archive = std::make_unique<Archive>(std::move(*file));
    archive->fixSecondGuid = hasChmcmdGuids(archive->file);
    archive->reader = mspack_create_chm_decompressor(&archive->system.calls);
    if (!archive->reader)
        return nullptr;
    archive->header = archive->reader->open(archive->reader, kInputName);
    if (!archive->header)
        return nullptr;
    for (mschmd_file* object = archive->header->files; object; object = object->next)
        archive->objects.insert(QString::fromUtf8(object->filename).toLower(), object);
    return std::unique_ptr<ChmFile>(new ChmFile(std::move(archive), path));
}

std::optional<QByteArray> ChmFile::read(const QString& objectPath) const {
    // A path ending in "/" names a folder of the archive, not a page.
    if (!objectPath.startsWith(QLatin1Char('/')) || objectPath.endsWith(QLatin1Char('/')))
        return std::nullopt;
    mschmd_file* object = archive_->objects.value(objectPath.toLower());
    if (!object || object->length < 0 || object->length > kLargestObject || object->offset < 0)
        return std::nullopt;
    if (object->section->id == 1 && object->offset > kLargestStreamOffset - object->length)
        return std::nullopt;

    QByteArray data;
    data.reserve(static_cast<qsizetype>(object->length));
    archive_->sink = &data;
    archive_->sinkRoom = static_cast<qsizetype>(object->length);
    const int error = archive_->reader->extract(archive_->reader, object, kOutputName);
    archive_->sink = nullptr;
    if (error != MSPACK_ERR_OK || data.size() != object->length)
        return std::nullopt;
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
