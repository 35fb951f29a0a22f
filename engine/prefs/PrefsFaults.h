#pragma once
// What went wrong with the store's file, in two families that are handled in
// opposite ways:
//  - the file cannot be opened or written now (a full disk, a read-only folder
//    or medium, another process holding it, an I/O error, no permission): the
//    file is healthy or may be, so it is read where it can be and never moved
//    or deleted; Saves are kept in memory and tried again;
//  - the file is not a store or is corrupt: it is moved aside untouched and a
//    fresh store (with whatever rows could be read) takes its place.
#include <string>

namespace engine {

enum class PrefsFault {
    NONE,
    IN_USE,       // another process holds the file
    UNAVAILABLE,  // cannot open or write now: full, read-only, I/O error, permission
    DAMAGED,      // not a database, corrupt, or a schema this store cannot use
};

// The family of an SQLite result code (extended or primary) met while opening
// or reading the file with this store's own fixed SQL. SQLITE_ERROR there can
// only mean a table or column that is not what the store made.
PrefsFault PrefsFaultOf(int sqliteCode);

// Why saves cannot reach the disk, as the player is told it: "the disk is
// full", "the save folder is read-only", "the save file is in use", ... For an
// I/O error or a file that cannot be opened the system's errno (0 when
// unknown) says which: SQLite reports a full disk met while sizing its
// shared-memory file as a plain I/O error.
std::string PrefsCannotSaveReason(int sqliteCode, int sysErrno);
// The same for an errno alone (a folder that cannot be made).
std::string PrefsCannotSaveReason(int sysErrno);

}  // namespace engine
