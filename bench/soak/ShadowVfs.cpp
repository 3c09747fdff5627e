#include "ShadowVfs.h"

#include <QFile>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <fcntl.h>
#include <unistd.h>

namespace soak {
namespace {

// The VFS that was the default at install time; every call is forwarded to it, and a non-null
// value marks the install as done.
sqlite3_vfs *g_base = nullptr;
// A copy of the base VFS with only xOpen and xDelete replaced; it is a global because SQLite keeps
// a pointer to it for the life of the process.
sqlite3_vfs g_vfs;

// One queued change: either bytes written at offset, or a truncation to offset.
struct Pending {
    bool truncate = false;
    sqlite3_int64 offset = 0; // the size, for a truncation
    std::string bytes;
};

// SQLite allocates szOsFile bytes for each open file; this header comes first and the base VFS's
// own file object follows it directly, which real() reaches with this + 1. base must stay the
// first member so that the sqlite3_file pointer SQLite passes in can be cast to ShadowFile.
struct ShadowFile {
    sqlite3_file base;
    std::string *shadow; // null: not a file that is kept
    // Allocated together with shadow and owned by this file; null when shadow is null.
    std::vector<Pending> *pending;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

ShadowFile *of(sqlite3_file *f)
{
    return reinterpret_cast<ShadowFile *>(f);
}

std::string shadowOf(const char *name)
{
    return std::string(name) + ".durable";
}

// A source that does not exist yet, such as a journal before its first transaction, gives an empty
// shadow; returns false when the create or the copy fails.
bool copyFile(const std::string &from, const std::string &to)
{
    QFile::remove(QString::fromStdString(to));
    if (!QFile::exists(QString::fromStdString(from))) {
        QFile created(QString::fromStdString(to));
        return created.open(QIODevice::WriteOnly);
    }
    return QFile::copy(QString::fromStdString(from), QString::fromStdString(to));
}

// The writes that were synced reach the shadow, in the order they were made.
int applyPending(ShadowFile *f)
{
    // With nothing queued the shadow is not even opened, so a sync with no writes since the last
    // one costs nothing.
    if (f->pending->empty())
        return SQLITE_OK;
    const int fd = ::open(f->shadow->c_str(), O_RDWR | O_CREAT, 0600);
    if (fd < 0)
        return SQLITE_IOERR_FSYNC;
    int rc = SQLITE_OK;
    // Changes are applied in the order they were made, so a later write over the same range wins,
    // as it does on the real file; a failed step does not stop the rest, but the whole sync then
    // reports SQLITE_IOERR_FSYNC.
    for (const Pending &p : *f->pending) {
        if (p.truncate) {
            if (::ftruncate(fd, p.offset) != 0)
                rc = SQLITE_IOERR_FSYNC;
        } else if (::pwrite(fd, p.bytes.data(), p.bytes.size(), p.offset) != ssize_t(p.bytes.size())) {
            rc = SQLITE_IOERR_FSYNC;
        }
    }
    ::close(fd);
    // The queue is emptied even after a failure, so failed changes are not retried.
    f->pending->clear();
    return rc;
}

int xClose(sqlite3_file *file)
{
    ShadowFile *f = of(file);
    // The real file's pMethods is null when its open never succeeded, and then there is nothing to
    // close.
    const int rc = f->real()->pMethods ? f->real()->pMethods->xClose(f->real()) : SQLITE_OK;
    // Queued writes that were never synced are dropped here, so they never reach the shadow.
    delete f->shadow;
    delete f->pending;
    f->shadow = nullptr;
    f->pending = nullptr;
    return rc;
}

int xRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return of(file)->real()->pMethods->xRead(of(file)->real(), buffer, amount, offset);
}

int xWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    ShadowFile *f = of(file);
    // Only writes that succeeded on kept files are queued, and the bytes are copied because SQLite
    // reuses its buffer.
    const int rc = f->real()->pMethods->xWrite(f->real(), buffer, amount, offset);
    if (rc == SQLITE_OK && f->shadow)
        f->pending->push_back({false, offset, std::string(static_cast<const char *>(buffer), size_t(amount))});
    return rc;
}

int xTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    ShadowFile *f = of(file);
    const int rc = f->real()->pMethods->xTruncate(f->real(), size);
    if (rc == SQLITE_OK && f->shadow)
        f->pending->push_back({true, size, {}});
    return rc;
}

int xSync(sqlite3_file *file, int flags)
{
    ShadowFile *f = of(file);
    // The real sync goes first; if it fails, the queue stays and reaches the shadow at the next
    // successful sync.
    const int rc = f->real()->pMethods->xSync(f->real(), flags);
    if (rc != SQLITE_OK || !f->shadow)
        return rc;
    return applyPending(f);
}

int xFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return of(file)->real()->pMethods->xFileSize(of(file)->real(), size);
}

int xLock(sqlite3_file *file, int level)
{
    return of(file)->real()->pMethods->xLock(of(file)->real(), level);
}

int xUnlock(sqlite3_file *file, int level)
{
    return of(file)->real()->pMethods->xUnlock(of(file)->real(), level);
}

int xCheckReservedLock(sqlite3_file *file, int *out)
{
    return of(file)->real()->pMethods->xCheckReservedLock(of(file)->real(), out);
}

int xFileControl(sqlite3_file *file, int op, void *arg)
{
    return of(file)->real()->pMethods->xFileControl(of(file)->real(), op, arg);
}

int xSectorSize(sqlite3_file *file)
{
    return of(file)->real()->pMethods->xSectorSize(of(file)->real());
}

int xDeviceCharacteristics(sqlite3_file *file)
{
    return of(file)->real()->pMethods->xDeviceCharacteristics(of(file)->real());
}

int xShmMap(sqlite3_file *file, int page, int size, int extend, void volatile **out)
{
    return of(file)->real()->pMethods->xShmMap(of(file)->real(), page, size, extend, out);
}

int xShmLock(sqlite3_file *file, int offset, int n, int flags)
{
    return of(file)->real()->pMethods->xShmLock(of(file)->real(), offset, n, flags);
}

void xShmBarrier(sqlite3_file *file)
{
    of(file)->real()->pMethods->xShmBarrier(of(file)->real());
}

int xShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return of(file)->real()->pMethods->xShmUnmap(of(file)->real(), deleteFlag);
}

// Memory-mapped reads would bypass nothing (writes still go through xWrite), but a mapping can
// outlive a truncation; the wrapper turns them off.
int xFetch(sqlite3_file *, sqlite3_int64, int, void **out)
{
    *out = nullptr;
    // A null mapping makes SQLite read the page through xRead instead.
    return SQLITE_OK;
}

int xUnfetch(sqlite3_file *, sqlite3_int64, void *)
{
    return SQLITE_OK;
}

// Version 3 fills every slot through xFetch and xUnfetch; the entries follow the field order of
// sqlite3_io_methods.
const sqlite3_io_methods g_methods = {
    3,         xClose,      xRead,       xWrite,      xTruncate,          xSync,     xFileSize,
    xLock,     xUnlock,     xCheckReservedLock,       xFileControl,       xSectorSize,
    xDeviceCharacteristics, xShmMap,     xShmLock,    xShmBarrier,        xShmUnmap, xFetch,
    xUnfetch,
};

int xOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    ShadowFile *f = of(file);
    // pMethods stays null until the real open succeeds, so that on failure SQLite does not call
    // xClose on this file.
    f->base.pMethods = nullptr;
    f->shadow = nullptr;
    f->pending = nullptr;
    const int rc = g_base->xOpen(g_base, name, f->real(), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    f->base.pMethods = &g_methods;
    // Temporary files, statement journals and other kinds pass straight through without a shadow.
    const int kept = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;
    if (name && (flags & kept)) {
        const std::string shadow = shadowOf(name);
        // The first open since the last restore: what is on the file now reached the disk.
        if (!QFile::exists(QString::fromStdString(shadow)) && !copyFile(name, shadow)) {
            // Closes the real file, which has just been opened; pMethods is reset so that SQLite
            // does not close it a second time.
            xClose(file);
            f->base.pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        f->shadow = new std::string(shadow);
        f->pending = new std::vector<Pending>;
    }
    return SQLITE_OK;
}

int xDelete(sqlite3_vfs *, const char *name, int syncDir)
{
    // The shadow is unlinked at once rather than at the next sync, so a journal that was deleted
    // on commit cannot come back when the files are restored.
    const int rc = g_base->xDelete(g_base, name, syncDir);
    ::unlink(shadowOf(name).c_str());
    return rc;
}

} // namespace

void installShadowVfs()
{
    // A second call does nothing.
    if (g_base)
        return;
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_base;
    // Capped at 3 because the wrapper supplies methods only up to that version.
    g_vfs.iVersion = std::min(g_base->iVersion, 3);
    // Leaves room for the ShadowFile header plus the base VFS's file object behind it.
    g_vfs.szOsFile = int(sizeof(ShadowFile)) + g_base->szOsFile;
    g_vfs.zName = "lanxi-shadow";
    g_vfs.xOpen = xOpen;
    g_vfs.xDelete = xDelete;
    // The 1 makes this VFS the default, so connections use it without naming it.
    sqlite3_vfs_register(&g_vfs, 1);
}

void restoreDurable(const QString &databaseFile)
{
    // The empty suffix stands for the database file itself.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-journal")}) {
        const QString file = databaseFile + suffix;
        const QString shadow = file + QStringLiteral(".durable");
        if (QFile::exists(shadow)) {
            // The file is removed first so that the rename can take its place.
            QFile::remove(file);
            QFile::rename(shadow, file);
        }
    }
    // The WAL index has no shadow and could describe writes that were never synced; SQLite
    // rebuilds it from the WAL.
    QFile::remove(databaseFile + QStringLiteral("-shm"));
}

} // namespace soak
