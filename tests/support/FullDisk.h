#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qz::test {

// A tiny file system of its own (a tmpfs mounted for the test), so a save
// meets a disk that is really full. Mounting needs root; where it cannot
// mount, Mounted() is false and WhyNot() says why, for the test to skip
// with. Unmounted when it goes.
class FullDisk {
public:
    explicit FullDisk(int kilobytes = 256);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString WhyNot() const { return whyNot_; }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }

    // Takes every byte left with a file of its own (".filler"): from then
    // on a file that grows gets "No space left on device". `pagesLeft`
    // pages of 4 KiB stay free (room for a lock file, say). Free() gives
    // the room back.
    bool Fill(int pagesLeft = 0);
    void Free();

    // Plain file helpers for what the test puts there and reads back.
    bool Put(const QString& name, const QByteArray& bytes) const;
    QByteArray Contents(const QString& name) const;
    // Every name in the folder but the filler (hidden ones too).
    QStringList Names() const;

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    QString whyNot_;
};

}  // namespace qz::test

// Skips the test, saying why, when no tmpfs could be mounted.
#define QZ_REQUIRE_FULL_DISK(disk)                                                                                     \
    if (!(disk).Mounted())                                                                                             \
    GTEST_SKIP() << (disk).WhyNot().toStdString()
