// The test web service's records in one SQLite file.
#include "tools/cloud-server/CloudStore.h"

#include <sqlite3.h>

#include <mutex>

#include "platform/scene/Log.h"

namespace vendrel::cloudserver {
namespace {

// SQLite lets one connection write at a time, and its busy handler polls with growing sleeps: under load a writer
// can keep losing the race past its time-out and fail. The service's own connections wait on this lock instead,
// woken at once when it is free; recursive, so that a transaction holds it across its statements.
std::recursive_mutex writing;

// One prepared statement with positional text, blob and integer parameters.
class Statement {
public:
    // Keeps accounts, shares and the post log in SQLite, with each CloudStore holding one
    // connection. A method builds a Statement, binds its values in the order of the question
    // marks, then calls row to read or run to write. If preparing fails, the error is logged and
    // the statement stays null, so binding does nothing and row and run return false. Writes made
    // through run share one process-wide lock, which deleteAccount holds for its whole
    // transaction, while reads take no lock.
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
            plat::Log::error(std::string("cloud server: cannot prepare: ") + sqlite3_errmsg(db));
            stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLite numbers parameters from 1, hence the increment before use: setPassword binds salt to
    // 1, hash to 2 and key to 3. SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need
    // not outlive the call.
    Statement& text(const std::string& value) {
        if (stmt)
            sqlite3_bind_text(stmt, ++bound, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& blob(const std::string& value) {
        if (stmt)
            sqlite3_bind_blob(stmt, ++bound, value.data(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(std::int64_t value) {
        if (stmt)
            sqlite3_bind_int64(stmt, ++bound, value);
        return *this;
    }
    // False means no more rows or an error alike, and errors are not logged here. column and
    // number are valid only after this returned true, and until the next step.
    bool row() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
    // True means the statement ran, not that it changed a row: an UPDATE whose key matches nothing
    // also ends in SQLITE_DONE.
    bool run() {
        if (!stmt)
            return false;
        std::lock_guard lock(writing);
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE)
            plat::Log::error(std::string("cloud server: write failed: ") + sqlite3_errstr(rc));
        return rc == SQLITE_DONE;
    }
    // Columns count from 0, unlike parameters. The length is asked for after the data, the order
    // SQLite recommends, and it keeps embedded NULs. NULL and zero-length values both come back as
    // an empty string.
    std::string column(int i) const {
        const void* data = sqlite3_column_blob(stmt, i);
        return data ? std::string(static_cast<const char*>(data), std::size_t(sqlite3_column_bytes(stmt, i)))
                    : std::string();
    }
    std::int64_t number(int i) const { return sqlite3_column_int64(stmt, i); }

private:
    sqlite3_stmt* stmt = nullptr;
    int bound = 0;
};

// Run by every connection, which IF NOT EXISTS makes harmless. It does not alter tables that
// already exist, so a column added here would not appear in an older file. UNIQUE on media_guid
// still allows any number of accounts without one, since SQLite treats NULLs as distinct.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS accounts (
    key TEXT PRIMARY KEY, email TEXT NOT NULL, salt BLOB NOT NULL, hash BLOB NOT NULL,
    media_guid TEXT UNIQUE, userdata TEXT,
    passkey_salt BLOB, passkey_hash BLOB, passkey_expires INTEGER, passkey_tries INTEGER);
CREATE TABLE IF NOT EXISTS shares (
    code TEXT PRIMARY KEY, owner TEXT NOT NULL, is_public INTEGER NOT NULL, content TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS post_log (
    id INTEGER PRIMARY KEY, sns_guid TEXT NOT NULL, mplat TEXT NOT NULL, splat TEXT NOT NULL);
)";

} // namespace

CloudStore::~CloudStore() {
    // Statements must be finalized before this, or SQLite refuses to close. The methods here keep
    // theirs local for that reason.
    sqlite3_close(db);
}

bool CloudStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    plat::Log::error(std::string("cloud server: ") + (message ? message : "SQLite error"));
    // SQLite allocated the message, so SQLite must free it; a null pointer is fine.
    sqlite3_free(message);
    return false;
}

// SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so only one thread at a
// time may use it; CloudService::store sees to that by keeping one per thread.
bool CloudStore::open(const std::filesystem::path& file) {
    constexpr int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW;
    // Even a failed open usually leaves a handle in `db`, which the destructor closes.
    if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        plat::Log::error("cloud server: cannot open " + file.string());
        return false;
    }
    // Several connections share the file: a writer waits for another instead of failing at once. What is deleted
    // is overwritten in the file, not only unlinked from its pages.
    sqlite3_busy_timeout(db, 10000);
    // The busy time-out is set first because these statements may have to wait for another
    // connection, and exec does not take the writing lock. secure_delete holds per connection, so
    // each one must set it.
    return exec("PRAGMA journal_mode=WAL") && exec("PRAGMA secure_delete=ON") && exec(SCHEMA);
}

std::optional<CloudStore::Account> CloudStore::account(const std::string& key) {
    // An account without a media guid reads as '', which getOrCreateGuid takes as the sign to make
    // one.
    Statement s(db, "SELECT email, salt, hash, IFNULL(media_guid, '') FROM accounts WHERE key = ?");
    if (!s.text(key).row())
        return std::nullopt;
    return Account{key, s.column(0), {s.column(1), s.column(2)}, s.column(3)};
}

std::optional<std::string> CloudStore::accountOfMediaGuid(const std::string& guid) {
    Statement s(db, "SELECT key FROM accounts WHERE media_guid = ?");
    if (guid.empty() || !s.text(guid).row())
        return std::nullopt;
    return s.column(0);
}

// Leaves media_guid NULL rather than '', because a second '' would break the UNIQUE rule. A key
// already taken fails the insert and returns false.
bool CloudStore::addAccount(const Account& a) {
    return Statement(db, "INSERT INTO accounts (key, email, salt, hash) VALUES (?, ?, ?, ?)")
        .text(a.key)
        .text(a.email)
        .blob(a.password.salt)
        .blob(a.password.hash)
        .run();
}

bool CloudStore::setPassword(const std::string& key, const Secrets::Hashed& password) {
    // Salt and hash change in one statement, so no reader sees a new salt with an old hash.
    return Statement(db, "UPDATE accounts SET salt = ?, hash = ? WHERE key = ?")
        .blob(password.salt)
        .blob(password.hash)
        .text(key)
        .run();
}

bool CloudStore::setMediaGuid(const std::string& key, const std::string& guid) {
    return Statement(db, "UPDATE accounts SET media_guid = ? WHERE key = ?").text(guid).text(key).run();
}

bool CloudStore::deleteAccount(const std::string& key) {
    std::lock_guard lock(writing);
    // IMMEDIATE takes SQLite's write lock at the start instead of at the first DELETE, so any
    // waiting happens before work is done.
    if (!exec("BEGIN IMMEDIATE"))
        return false;
    // The second DELETE is skipped if the first fails. Both statements are finalized at the end of
    // this expression, before the transaction is closed.
    const bool done = Statement(db, "DELETE FROM shares WHERE owner = ?").text(key).run() &&
                      Statement(db, "DELETE FROM accounts WHERE key = ?").text(key).run();
    // The transaction must end on both paths, or the next BEGIN on this connection would fail. The
    // checkpoint below has to come after it, as SQLite cannot checkpoint inside a write
    // transaction.
    exec(done ? "COMMIT" : "ROLLBACK");
    // A deleted account leaves no trace in the write-ahead log either.
    if (done)
        exec("PRAGMA wal_checkpoint(TRUNCATE)");
    return done;
}

std::optional<std::string> CloudStore::userdata(const std::string& key) {
    // An account that never uploaded gives nullopt, not an empty text, so dataDownload can answer
    // 0.
    Statement s(db, "SELECT userdata FROM accounts WHERE key = ? AND userdata IS NOT NULL");
    if (!s.text(key).row())
        return std::nullopt;
    return s.column(0);
}

bool CloudStore::setUserdata(const std::string& key, const std::string& text) {
    return Statement(db, "UPDATE accounts SET userdata = ? WHERE key = ?").text(text).text(key).run();
}

// Returns nullopt both for an unknown account and for one with no recovery under way, which is how
// clearPasskey leaves it.
std::optional<CloudStore::Passkey> CloudStore::passkey(const std::string& key) {
    Statement s(db, "SELECT passkey_salt, passkey_hash, passkey_expires, passkey_tries FROM accounts "
                    "WHERE key = ? AND passkey_hash IS NOT NULL");
    if (!s.text(key).row())
        return std::nullopt;
    return Passkey{{s.column(0), s.column(1)}, s.number(2), int(s.number(3))};
}

bool CloudStore::setPasskey(const std::string& key, const Passkey& p) {
    return Statement(db, "UPDATE accounts SET passkey_salt = ?, passkey_hash = ?, passkey_expires = ?, "
                         "passkey_tries = ? WHERE key = ?")
        .blob(p.hash.salt)
        .blob(p.hash.hash)
        .integer(p.expires)
        .integer(p.tries)
        .text(key)
        .run();
}

bool CloudStore::countPasskeyTry(const std::string& key) {
    // Adding inside the UPDATE counts every guess, even when two arrive together; reading and
    // writing back could lose one.
    return Statement(db, "UPDATE accounts SET passkey_tries = passkey_tries + 1 WHERE key = ?").text(key).run();
}

bool CloudStore::clearPasskey(const std::string& key) {
    return Statement(db, "UPDATE accounts SET passkey_salt = NULL, passkey_hash = NULL, passkey_expires = NULL, "
                         "passkey_tries = NULL WHERE key = ?")
        .text(key)
        .run();
}

std::optional<CloudStore::Share> CloudStore::share(const std::string& code) {
    Statement s(db, "SELECT owner, is_public, content FROM shares WHERE code = ?");
    if (code.empty() || !s.text(code).row())
        return std::nullopt;
    return Share{code, s.column(0), int(s.number(1)), s.column(2)};
}

// Replaces any row with the same code, whoever owns it, so the caller must compare owners first,
// as sharingSet does.
bool CloudStore::putShare(const Share& share) {
    return Statement(db, "INSERT OR REPLACE INTO shares (code, owner, is_public, content) VALUES (?, ?, ?, ?)")
        .text(share.code)
        .text(share.owner)
        .integer(share.isPublic)
        .text(share.content)
        .run();
}

// Does not look at the owner either; sharingDelete checks that beforehand.
bool CloudStore::deleteShare(const std::string& code) {
    return Statement(db, "DELETE FROM shares WHERE code = ?").text(code).run();
}

bool CloudStore::addPostLog(const std::string& snsGuid, const std::string& mobilePlatform,
                            const std::string& snsPlatform) {
    return Statement(db, "INSERT INTO post_log (sns_guid, mplat, splat) VALUES (?, ?, ?)")
        .text(snsGuid)
        .text(mobilePlatform)
        .text(snsPlatform)
        .run();
}

std::vector<std::string> CloudStore::postLog() {
    std::vector<std::string> records;
    // An INTEGER PRIMARY KEY left out of the insert gets the highest id plus one, so this order is
    // oldest first.
    Statement s(db, "SELECT sns_guid, mplat, splat FROM post_log ORDER BY id");
    while (s.row())
        records.push_back(s.column(0) + " " + s.column(1) + " " + s.column(2));
    return records;
}

} // namespace vendrel::cloudserver
