// The one way SQLite opens outside databases for the library. SQLite opens more than the file
// it is named: the database's journal or write-ahead log beside it when one is there, and a
// file a journal names. Any of them may be a pipe under a file's name, on which SQLite's own
// open waits for ever. Under this file system of SQLite's, every file SQLite opens that is
// there is judged first as the one open of outside files judges (platform/RegularFile.h,
// StatRegularFile): a pipe, a device or a folder is not opened, and the database does not open
// (SQLITE_CANTOPEN). SQLite opens by name after the judgement: that window is what a library
// that takes names leaves.
// Any thread.
#pragma once

namespace kv {

// The file system's name for sqlite3_open_v2; made on first use.
const char *OutsideSqliteVfs();

}  // namespace kv
