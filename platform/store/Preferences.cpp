// Preferences: one SQLite table in WAL mode, prepared statements with bound keys, each change its own commit.
#include "platform/store/Preferences.h"

#include <climits>
#include <mutex>
#include <sqlite3.h>
#include <string>
#include <system_error>
#include <utility>

#include "platform/scene/Log.h"

namespace plat {
namespace {

enum Kind { intKind = 0, stringKind = 1 };

constexpr const char* schema = "CREATE TABLE IF NOT EXISTS preferences ("
                               "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                               "int_value INTEGER, text_value TEXT)";

// The open database and its statements; with no file open it is an in-memory database made on first use.
class Database {
public:
    ~Database() { close(); }

    bool open(const char* file, bool readOnly = false) {
        close();
        if (connect(file, readOnly))
            return true;
        close();
        return false;
    }

    void close() {
        for (sqlite3_stmt** statement : {&select, &upsert, &remove, &removeAll})
            sqlite3_finalize(std::exchange(*statement, nullptr));
        sqlite3_close_v2(std::exchange(db, nullptr));
    }

    // The connection in use, opening the in-memory one when none is open; null only if even that failed.
    sqlite3* ready() {
        if (!db && !open(":memory:"))
            Log::error("preferences: no database, not even in memory");
        return db;
    }

    // Runs a statement that changes the table; autocommit makes each one durable on its own.
    void change(sqlite3_stmt* statement, const char* what, std::string_view key) {
        if (sqlite3_step(statement) != SQLITE_DONE)
            Log::error(std::string("preferences: cannot ") + what + " \"" + std::string(key) +
                       "\": " + sqlite3_errmsg(db));
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }

    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

private:
    bool connect(const char* file, bool readOnly) {
        // A link where the database should be is refused, never written through.
        int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX |
                    (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (sqlite3_open_v2(file, &db, flags, nullptr) != SQLITE_OK)
            return fail(file);
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 2000);
        // WAL with full sync: a committed set survives a crash of the app and of the machine.
        if (!readOnly && (!run("PRAGMA journal_mode=WAL") || !run("PRAGMA synchronous=FULL") || !run(schema)))
            return fail(file);
        bool prepared = prepare(select, "SELECT kind, int_value, text_value FROM preferences WHERE key = ?1") &&
                        prepare(upsert, "INSERT OR REPLACE INTO preferences (key, kind, int_value, text_value) "
                                        "VALUES (?1, ?2, ?3, ?4)") &&
                        prepare(remove, "DELETE FROM preferences WHERE key = ?1") &&
                        prepare(removeAll, "DELETE FROM preferences");
        return prepared || fail(file);
    }

    bool run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool prepare(sqlite3_stmt*& statement, const char* sql) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK;
    }

    bool fail(const char* file) {
        Log::error(std::string("cannot open the preferences ") + file + ": " +
                   (db ? sqlite3_errmsg(db) : "out of memory"));
        return false;
    }
};

std::mutex guard; // the app calls from its main thread; the lock keeps a stray worker from tearing a statement
Database database;

// An empty view may have no data pointer, which SQLite would bind as NULL rather than as empty text.
void bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Finds the row of a key and lets `read` take its value; false when the key is absent or `read` declines it.
template <class Read> bool lookUp(std::string_view key, Read read) {
    if (!database.ready())
        return false;
    sqlite3_stmt* statement = database.select;
    bindText(statement, 1, key);
    bool found = sqlite3_step(statement) == SQLITE_ROW && read(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return found;
}

bool isKind(sqlite3_stmt* statement, Kind kind) {
    return sqlite3_column_int(statement, 0) == kind;
}

void store(std::string_view key, Kind kind, sqlite3_int64 number, std::string_view text) {
    if (!database.ready())
        return;
    sqlite3_stmt* statement = database.upsert;
    bindText(statement, 1, key);
    sqlite3_bind_int(statement, 2, kind);
    if (kind == intKind) {
        sqlite3_bind_int64(statement, 3, number);
        sqlite3_bind_null(statement, 4);
    } else {
        sqlite3_bind_null(statement, 3);
        bindText(statement, 4, text);
    }
    database.change(statement, "store", key);
}

} // namespace

bool Preferences::open(const std::filesystem::path& databaseFile, bool readOnly) {
    std::lock_guard lock(guard);
    std::error_code ec;
    if (databaseFile.has_parent_path() && !readOnly)
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
    if (database.open(databaseFile.c_str(), readOnly))
        return true;
    database.open(":memory:");
    Log::warning("preferences are kept in memory only until the app ends");
    return false;
}

void Preferences::close() {
    std::lock_guard lock(guard);
    database.close();
}

bool Preferences::hasKey(std::string_view key) {
    std::lock_guard lock(guard);
    return lookUp(key, [](sqlite3_stmt*) { return true; });
}

int Preferences::getInt(std::string_view key, int fallback) {
    std::lock_guard lock(guard);
    int value = fallback;
    lookUp(key, [&](sqlite3_stmt* statement) {
        if (!isKind(statement, intKind))
            return false;
        sqlite3_int64 stored = sqlite3_column_int64(statement, 1);
        if (stored < INT_MIN || stored > INT_MAX) // only another writer could have put it there
            return false;
        value = static_cast<int>(stored);
        return true;
    });
    return value;
}

std::string Preferences::getString(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(guard);
    std::string value(fallback);
    lookUp(key, [&](sqlite3_stmt* statement) {
        if (!isKind(statement, stringKind))
            return false;
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
        value.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 2)));
        return true;
    });
    return value;
}

void Preferences::setInt(std::string_view key, int value) {
    std::lock_guard lock(guard);
    store(key, intKind, value, {});
}

void Preferences::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(guard);
    store(key, stringKind, 0, value);
}

void Preferences::deleteKey(std::string_view key) {
    std::lock_guard lock(guard);
    if (!database.ready())
        return;
    bindText(database.remove, 1, key);
    database.change(database.remove, "delete", key);
}

void Preferences::deleteAll() {
    std::lock_guard lock(guard);
    if (database.ready())
        database.change(database.removeAll, "delete", "every key");
}

void Preferences::flush() {
    std::lock_guard lock(guard);
    // Every change is already committed; this folds the write-ahead log into the main file.
    if (database.db &&
        sqlite3_wal_checkpoint_v2(database.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::warning(std::string("preferences: cannot checkpoint: ") + sqlite3_errmsg(database.db));
}

} // namespace plat
