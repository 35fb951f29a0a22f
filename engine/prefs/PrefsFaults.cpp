#include "engine/prefs/PrefsFaults.h"

#include <sqlite3.h>

#include <cerrno>

namespace engine {

PrefsFault PrefsFaultOf(int sqliteCode) {
    switch (sqliteCode & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return PrefsFault::NONE;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return PrefsFault::IN_USE;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return PrefsFault::DAMAGED;
        default:  // FULL, IOERR, CANTOPEN, READONLY, PERM, NOMEM, PROTOCOL, ...: not the file's fault
            return PrefsFault::UNAVAILABLE;
    }
}

std::string PrefsCannotSaveReason(int sysErrno) {
    switch (sysErrno) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EROFS:
        case EACCES:
        case EPERM:
            return "the save folder is read-only";
        case EIO:
            return "the disk reported an error";
        default:
            return {};
    }
}

std::string PrefsCannotSaveReason(int sqliteCode, int sysErrno) {
    switch (sqliteCode & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save folder is read-only";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is in use";
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return "the save file is damaged";
        default:
            break;
    }
    // An I/O error or a file that cannot be opened: the system says which.
    if (std::string byErrno = PrefsCannotSaveReason(sysErrno); !byErrno.empty()) return byErrno;
    if ((sqliteCode & 0xff) == SQLITE_CANTOPEN) return "the save file cannot be opened";
    return "the disk reported an error";
}

}  // namespace engine
