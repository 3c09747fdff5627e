#pragma once
// A power cut for SQLite, simulated in the writing process itself.
//
// installShadowVfs() makes a wrapper of the default VFS the default. For every database,
// journal and WAL file it keeps a shadow "<file>.durable" holding only what reached the disk:
// writes and truncations wait in memory and are applied to the shadow when the file is synced.
// When the process dies (SIGKILL) the writes not yet synced die with it, as the page cache does
// in a power cut. restoreDurable() then puts the shadows in place of the files, and the shop is
// what a machine would find after the cut.

#include <QString>

namespace soak {

// Call before the first connection opens.
void installShadowVfs();

// Replaces the database file, its WAL and its journal by their shadows, drops the shared memory
// index and the shadows. A file without a shadow was never written by a shadowed process and
// stays as it is.
void restoreDurable(const QString &databaseFile);

} // namespace soak
