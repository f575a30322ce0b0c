#pragma once

// A compiled HTML help file (.chm) opened for reading with libmspack's CHM
// reader, which is made for hostile files. The file is opened only when it is
// a regular file of a sane size, and no object larger than a help page can
// be is read out of it.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace platform {

class ChmFile {
public:
    // Nothing when the file is missing, is not a regular file, is larger than
    // any help file, or is not a compiled help file.
    static std::unique_ptr<ChmFile> open(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    // The object at a path inside the file, such as "/startup.html".
    // Nothing when the file holds no such object or it cannot be read.
    std::optional<QByteArray> read(const QString& objectPath) const;

    // What the file's system record names: its start page and its table of
    // contents, as object paths ("/startup.html"), and its title.
    std::optional<QString> defaultTopic() const;
    std::optional<QString> contentsFile() const;
    std::optional<QString> title() const;

    const QString& path() const { return path_; }

    struct Archive;

private:
    ChmFile(std::unique_ptr<Archive> archive, QString path);
    std::optional<QByteArray> systemEntry(int code) const;

    std::unique_ptr<Archive> archive_;
    QString path_;
};

// Texts inside a help file: UTF-8 when they are valid UTF-8, otherwise the
// Windows code page of Russian help (1251).
QString decodeHelpText(const QByteArray& bytes);

} // namespace platform
