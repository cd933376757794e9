#include "companion/indexdb.h"

#include "companion/ansicase.h"
#include "companion/ndx.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kCollation = "PYMKEY";
// Marks our files among SQLite databases ("PYMX"), and the layout of their table: files of
// another layout are no index to this code.
constexpr int kApplicationId = 0x50594D58;
constexpr int kLayoutVersion = 2;
// Large enough that the pages of an index of a million keys all stay in memory once read;
// pages are taken only as they are read.
constexpr const char* kCacheSize = "PRAGMA cache_size = -65536";

// Keys compare byte by byte in Windows-1252 upper case; a key that is the start of another
// comes first. Keys differing only in case are equal, so they follow extra and entry.
int CompareKeys(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto& upper = AnsiUpperTable();
    const auto* pa = static_cast<const unsigned char*>(a);
    const auto* pb = static_cast<const unsigned char*>(b);
    const int common = std::min(lengthA, lengthB);
    for (int i = 0; i < common; ++i) {
        const int diff = int{upper[pa[i]]} - int{upper[pb[i]]};
        if (diff != 0) return diff;
    }
    return lengthA - lengthB;
}

// A key's first bytes in upper case as one number: where two keys' numbers differ, they
// compare as the keys do (a missing byte counts as 0, below every byte of a longer key).
uint64_t UpperPrefix(std::string_view key) {
    const auto& upper = AnsiUpperTable();
    uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
        const unsigned char byte = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
        prefix = prefix << 8 | upper[byte];
    }
    return prefix;
}

bool StatFile(const std::string& path, IndexFileId& id) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

constexpr const char* kColumns = "SELECT key, extra, entry, tie FROM ndx_keys ";
constexpr const char* kAscending = " ORDER BY key, extra, entry, tie LIMIT 1";
constexpr const char* kDescending = " ORDER BY key DESC, extra DESC, entry DESC, tie DESC LIMIT 1";

// Rows to each statement when the gathered keys go into the table.
constexpr size_t kLoadBatch = 100;

std::string LoadBatchSql() {
    std::string sql = "INSERT INTO ndx_keys(key, extra, entry, tie) VALUES (?, ?, ?, ?)";
    for (size_t i = 1; i < kLoadBatch; ++i) sql += ", (?, ?, ?, ?)";
    return sql;
}

// Resets the statement when the scope ends, so it holds no read lock and can run again.
class StepScope {
public:
    explicit StepScope(sqlite3_stmt* s) : s_(s) {}
    ~StepScope() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

private:
    sqlite3_stmt* s_;
};

void BindKey(sqlite3_stmt* statement, int index, std::string_view key) {
    // A null pointer would bind NULL, not an empty text.
    sqlite3_bind_text(statement, index, key.empty() ? "" : key.data(),
                      static_cast<int>(key.size()), SQLITE_STATIC);
}

} // namespace

IndexDb::~IndexDb() {
    for (Statement* s : {&insert_, &insertRow_, &maxTie_, &remove_, &clear_, &first_, &last_,
                         &after_, &before_, &seek_}) {
        s->reset();
    }
    // An open transaction is rolled back here: the file keeps what was last committed.
    sqlite3_close(db_);
}

int32_t IndexDb::OpenConnection(const std::string& path, int flags,
                                std::unique_ptr<IndexDb>& out) {
    std::unique_ptr<IndexDb> index(new IndexDb);
    if (sqlite3_open_v2(path.c_str(), &index->db_, flags, nullptr) != SQLITE_OK) return NDX_FAILED;
    sqlite3_extended_result_codes(index->db_, 1);
    if (sqlite3_create_collation(index->db_, kCollation, SQLITE_UTF8, nullptr, CompareKeys) !=
        SQLITE_OK) {
        return NDX_FAILED;
    }
    if (!StatFile(path, index->id_)) return NDX_FAILED;
    out = std::move(index);
    return NDX_OK;
}

int32_t IndexDb::OpenExisting(const std::string& path, std::unique_ptr<IndexDb>& out,
                              bool* notIndex) {
    if (notIndex) *notIndex = false;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? NDX_NO_FILE : NDX_FAILED;
    if (!S_ISREG(info.st_mode)) return NDX_FAILED;
    std::unique_ptr<IndexDb> index;
    // A read-only file opens read-only: walking works, changes fail.
    if (OpenConnection(path, SQLITE_OPEN_READWRITE, index) != NDX_OK) return NDX_FAILED;
    const Schema schema = index->CheckSchema();
    if (notIndex) *notIndex = schema == Schema::NotIndex;
    if (schema != Schema::Index || !index->PrepareStatements() || !index->Exec("BEGIN")) {
        return NDX_FAILED;
    }
    index->inTransaction_ = true;
    out = std::move(index);
    return NDX_OK;
}

int32_t IndexDb::Create(const std::string& path, std::unique_ptr<IndexDb>& out) {
    std::unique_ptr<IndexDb> index;
    bool notIndex = false;
    const int32_t opened = OpenExisting(path, index, &notIndex);
    if (opened == NDX_OK) {
        if (index->Clear() == NDX_OK) {
            out = std::move(index);
            return NDX_OK;
        }
        if (!index->IsDamaged()) return NDX_FAILED;
        notIndex = true;  // a damaged index is replaced like any other file
    }
    index.reset();
    // A file that cannot be read now (locked, I/O error) is kept; one that holds no index
    // gives way, with any journal left beside it.
    if (opened != NDX_NO_FILE && !notIndex) return NDX_FAILED;
    for (const std::string& stale : {path, path + "-journal"}) {
        if (::unlink(stale.c_str()) != 0 && errno != ENOENT) return NDX_FAILED;
    }
    if (OpenConnection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, index) != NDX_OK ||
        !index->CreateSchema() || !index->PrepareStatements() || !index->Exec("BEGIN")) {
        index.reset();
        ::unlink(path.c_str());
        return NDX_FAILED;
    }
    index->inTransaction_ = true;
    if (index->Clear() != NDX_OK) return NDX_FAILED;
    out = std::move(index);
    return NDX_OK;
}

bool IndexDb::IsDamaged() const {
    // Garbage and damaged files fail with these codes; any other is a failure to read.
    const int rc = sqlite3_errcode(db_) & 0xFF;
    return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

bool IndexDb::TransactionAlive() const {
    return inTransaction_ && sqlite3_get_autocommit(db_) == 0;
}

bool IndexDb::Exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IndexDb::Prepare(Statement& statement, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement.reset(raw);
    return rc == SQLITE_OK && raw != nullptr;
}

IndexDb::Schema IndexDb::CheckSchema() {
    const auto failure = [this] { return IsDamaged() ? Schema::NotIndex : Schema::Unreadable; };
    Statement check;
    if (!Prepare(check, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                        "name = 'ndx_keys'")) {
        return failure();
    }
    if (sqlite3_step(check.get()) != SQLITE_ROW) return failure();
    if (sqlite3_column_int(check.get(), 0) != 1) return Schema::NotIndex;
    for (const auto& [pragma, expected] : {std::pair{"PRAGMA application_id", kApplicationId},
                                           std::pair{"PRAGMA user_version", kLayoutVersion}}) {
        Statement read;
        if (!Prepare(read, pragma) || sqlite3_step(read.get()) != SQLITE_ROW) return failure();
        if (sqlite3_column_int(read.get(), 0) != expected) return Schema::NotIndex;
    }
    return Schema::Index;
}

bool IndexDb::CreateSchema() {
    const std::string sql =
        "BEGIN;"
        "CREATE TABLE ndx_keys(key TEXT NOT NULL COLLATE " + std::string(kCollation) +
        ", extra INTEGER NOT NULL, entry INTEGER NOT NULL, tie INTEGER NOT NULL,"
        " PRIMARY KEY(key, extra, entry, tie)) WITHOUT ROWID;"
        "PRAGMA application_id = " + std::to_string(kApplicationId) + ";"
        "PRAGMA user_version = " + std::to_string(kLayoutVersion) + ";"
        "COMMIT;";
    return Exec(sql.c_str());
}

bool IndexDb::PrepareStatements() {
    if (!Exec(kCacheSize)) return false;
    const std::string first = std::string(kColumns) + kAscending;
    const std::string last = std::string(kColumns) + kDescending;
    const std::string after =
        std::string(kColumns) + "WHERE (key, extra, entry, tie) > (?1, ?2, ?3, ?4)" + kAscending;
    const std::string before =
        std::string(kColumns) + "WHERE (key, extra, entry, tie) < (?1, ?2, ?3, ?4)" + kDescending;
    const std::string seek = std::string(kColumns) + "WHERE key >= ?1" + kAscending;
    // A key is added as the first of its ties; only when that row is taken does the
    // highest tie of the group have to be looked up.
    return Prepare(insert_, "INSERT OR IGNORE INTO ndx_keys(key, extra, entry, tie) "
                            "VALUES (?1, ?2, ?3, 0)") &&
           Prepare(insertRow_, "INSERT INTO ndx_keys(key, extra, entry, tie) "
                               "VALUES (?1, ?2, ?3, ?4)") &&
           Prepare(maxTie_, "SELECT max(tie) FROM ndx_keys WHERE key = ?1 AND extra = ?2 AND "
                            "entry = ?3") &&
           Prepare(remove_, "DELETE FROM ndx_keys WHERE key = ?1 AND entry = ?2 AND "
                            "key = ?1 COLLATE BINARY") &&
           Prepare(clear_, "DELETE FROM ndx_keys") && Prepare(first_, first.c_str()) &&
           Prepare(last_, last.c_str()) && Prepare(after_, after.c_str()) &&
           Prepare(before_, before.c_str()) && Prepare(seek_, seek.c_str());
}

int32_t IndexDb::Clear() {
    DropPending();
    if (!TransactionAlive()) return NDX_FAILED;
    {
        StepScope scope(clear_.get());
        if (sqlite3_step(clear_.get()) != SQLITE_DONE) return NDX_FAILED;
    }
    // An empty index is usually filled in bulk: the keys are gathered in memory and go
    // into the table in its order, once, before they are first needed (or at the commit).
    // That fills the B-tree page after page, several times faster than placing each key
    // on its own.
    loading_ = true;
    return NDX_OK;
}

void IndexDb::DropPending() {
    loading_ = false;
    pending_ = {};
    pendingText_ = {};
}

bool IndexDb::LoadPending() {
    if (!loading_) return true;
    if (!TransactionAlive()) return false;
    const auto textOf = [this](const PendingKey& k) { return pendingText_.data() + k.offset; };
    // The table's order (key, extra, entry); 0 for the rows that differ only in their tie.
    const auto compare = [&](const PendingKey& a, const PendingKey& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix ? -1 : 1;
        const int byKey = CompareKeys(nullptr, static_cast<int>(a.length), textOf(a),
                                      static_cast<int>(b.length), textOf(b));
        if (byKey != 0) return byKey < 0 ? -1 : 1;
        if (a.extra != b.extra) return a.extra < b.extra ? -1 : 1;
        if (a.entry != b.entry) return a.entry < b.entry ? -1 : 1;
        return 0;
    };
    // Ties keep the order they were added in.
    std::sort(pending_.begin(), pending_.end(), [&](const PendingKey& a, const PendingKey& b) {
        const int order = compare(a, b);
        return order != 0 ? order < 0 : a.offset < b.offset;
    });
    // Many rows to a statement: one statement keeps its place at the end of the table
    // from row to row, where each statement of its own starts again at the root.
    Statement batch;
    if (pending_.size() >= kLoadBatch && !Prepare(batch, LoadBatchSql().c_str())) return false;
    int64_t tie = 0;
    for (size_t i = 0; i < pending_.size();) {
        const size_t rows = pending_.size() - i >= kLoadBatch ? kLoadBatch : 1;
        sqlite3_stmt* statement = rows == kLoadBatch ? batch.get() : insertRow_.get();
        StepScope scope(statement);
        for (int first = 1; first < static_cast<int>(rows) * 4; first += 4, ++i) {
            const PendingKey& k = pending_[i];
            tie = i > 0 && compare(pending_[i - 1], k) == 0 ? tie + 1 : 0;
            BindKey(statement, first, {textOf(k), k.length});
            sqlite3_bind_int64(statement, first + 1, k.extra);
            sqlite3_bind_int64(statement, first + 2, k.entry);
            sqlite3_bind_int64(statement, first + 3, tie);
        }
        if (sqlite3_step(statement) != SQLITE_DONE) {
            // The table was empty when the gathering began: empty it again so that a later
            // attempt starts from the same place.
            StepScope clearScope(clear_.get());
            sqlite3_step(clear_.get());
            return false;
        }
    }
    DropPending();
    return true;
}

int32_t IndexDb::InsertRow(std::string_view key, int64_t extra, int64_t entry, int64_t tie) {
    StepScope scope(insertRow_.get());
    BindKey(insertRow_.get(), 1, key);
    sqlite3_bind_int64(insertRow_.get(), 2, extra);
    sqlite3_bind_int64(insertRow_.get(), 3, entry);
    sqlite3_bind_int64(insertRow_.get(), 4, tie);
    return sqlite3_step(insertRow_.get()) == SQLITE_DONE ? NDX_OK : NDX_FAILED;
}

int32_t IndexDb::Insert(const std::string& key, int64_t extra, int64_t entry) {
    if (loading_) {
        try {
            // The text first: a key in pending_ always has its text.
            const size_t offset = pendingText_.size();
            pendingText_ += key;
            pending_.push_back({UpperPrefix(key), offset, key.size(), extra, entry});
        } catch (const std::bad_alloc&) {
            return NDX_FAILED;
        }
        return NDX_OK;
    }
    if (!TransactionAlive()) return NDX_FAILED;
    {
        StepScope scope(insert_.get());
        BindKey(insert_.get(), 1, key);
        sqlite3_bind_int64(insert_.get(), 2, extra);
        sqlite3_bind_int64(insert_.get(), 3, entry);
        if (sqlite3_step(insert_.get()) != SQLITE_DONE) return NDX_FAILED;
        if (sqlite3_changes(db_) > 0) return NDX_OK;
    }
    // Rows equal in all but the tie exist already: this one goes after them.
    int64_t highest = 0;
    {
        StepScope scope(maxTie_.get());
        BindKey(maxTie_.get(), 1, key);
        sqlite3_bind_int64(maxTie_.get(), 2, extra);
        sqlite3_bind_int64(maxTie_.get(), 3, entry);
        if (sqlite3_step(maxTie_.get()) != SQLITE_ROW) return NDX_FAILED;
        highest = sqlite3_column_int64(maxTie_.get(), 0);
    }
    return InsertRow(key, extra, entry, highest + 1);
}

int32_t IndexDb::Remove(const std::string& key, int64_t entry) {
    if (!LoadPending() || !TransactionAlive()) return NDX_FAILED;
    StepScope scope(remove_.get());
    BindKey(remove_.get(), 1, key);
    sqlite3_bind_int64(remove_.get(), 2, entry);
    if (sqlite3_step(remove_.get()) != SQLITE_DONE) return NDX_FAILED;
    return sqlite3_changes(db_) > 0 ? NDX_OK : NDX_END;
}

int32_t IndexDb::StepRow(sqlite3_stmt* statement, IndexRow& row) {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return NDX_END;
    if (rc != SQLITE_ROW) return NDX_FAILED;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    row.key.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    row.extra = sqlite3_column_int64(statement, 1);
    row.entry = sqlite3_column_int64(statement, 2);
    row.tie = sqlite3_column_int64(statement, 3);
    return NDX_OK;
}

void IndexDb::BindRow(sqlite3_stmt* statement, const IndexRow& row) {
    BindKey(statement, 1, row.key);
    sqlite3_bind_int64(statement, 2, row.extra);
    sqlite3_bind_int64(statement, 3, row.entry);
    sqlite3_bind_int64(statement, 4, row.tie);
}

int32_t IndexDb::First(IndexRow& row) {
    if (!LoadPending()) return NDX_FAILED;
    StepScope scope(first_.get());
    return StepRow(first_.get(), row);
}

int32_t IndexDb::Last(IndexRow& row) {
    if (!LoadPending()) return NDX_FAILED;
    StepScope scope(last_.get());
    return StepRow(last_.get(), row);
}

int32_t IndexDb::After(const IndexRow& from, IndexRow& row) {
    if (!LoadPending()) return NDX_FAILED;
    StepScope scope(after_.get());
    BindRow(after_.get(), from);
    return StepRow(after_.get(), row);
}

int32_t IndexDb::Before(const IndexRow& from, IndexRow& row) {
    if (!LoadPending()) return NDX_FAILED;
    StepScope scope(before_.get());
    BindRow(before_.get(), from);
    return StepRow(before_.get(), row);
}

int32_t IndexDb::Seek(const std::string& key, IndexRow& row) {
    if (!LoadPending()) return NDX_FAILED;
    StepScope scope(seek_.get());
    BindKey(seek_.get(), 1, key);
    return StepRow(seek_.get(), row);
}

int32_t IndexDb::Commit(bool reopen) {
    if (!inTransaction_) return NDX_FAILED;
    if (!TransactionAlive() || !LoadPending() || !Exec("COMMIT")) {
        // The changes cannot be kept (disk full, I/O error): give them up so that the file
        // stays as it was at the last commit.
        DropPending();
        Exec("ROLLBACK");
        inTransaction_ = false;
        if (reopen) inTransaction_ = Exec("BEGIN");
        return NDX_FAILED;
    }
    inTransaction_ = reopen && Exec("BEGIN");
    return reopen && !inTransaction_ ? NDX_FAILED : NDX_OK;
}
