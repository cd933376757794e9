#pragma once
// One index file: a SQLite database holding one clustered table ndx_keys whose primary key
// is its order: key (Windows-1252 upper case, byte by byte), extra, entry, tie. Every
// lookup, add and delete walks that one B-tree. The connection keeps a transaction open
// from its open to its last commit.
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Where a cursor stands: one row of the index, in index order.
struct IndexRow {
    std::string key;
    int64_t extra = 0;
    int64_t entry = 0;
    // Tells apart rows equal in key (case ignored), extra and entry: a row is added as 0
    // when no such row holds 0, otherwise as one more than the highest of them.
    int64_t tie = 0;
};

// The file behind a path, so that two spellings of one file share a connection.
struct IndexFileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const IndexFileId&) const = default;
};

class IndexDb {
public:
    // Opens an existing index (NDX_OK) or gives NDX_NO_FILE / NDX_FAILED.
    // notIndex (when given) tells that the file exists but holds no index, as opposed to
    // a failure to read it.
    static int32_t OpenExisting(const std::string& path, std::unique_ptr<IndexDb>& out,
                                bool* notIndex = nullptr);
    // Creates an empty index at path, replacing any file of that name that is no index.
    // An existing index is opened and emptied inside the new transaction instead, so a
    // crash before the close keeps its old keys.
    static int32_t Create(const std::string& path, std::unique_ptr<IndexDb>& out);

    const IndexFileId& fileId() const { return id_; }

    // Removes every key, inside the open transaction.
    int32_t Clear();
    int32_t Insert(const std::string& key, int64_t extra, int64_t entry);
    // Removes the rows of exactly that key text and entry; NDX_END when there were none.
    int32_t Remove(const std::string& key, int64_t entry);

    // Each gives NDX_OK with row filled, NDX_END when there is no such row, or NDX_FAILED.
    int32_t First(IndexRow& row);
    int32_t Last(IndexRow& row);
    int32_t After(const IndexRow& from, IndexRow& row);
    int32_t Before(const IndexRow& from, IndexRow& row);
    int32_t Seek(const std::string& key, IndexRow& row);  // first row not less than key

    // Commits the open transaction; with reopen a new one begins at once.
    int32_t Commit(bool reopen);

    ~IndexDb();
    IndexDb(const IndexDb&) = delete;
    IndexDb& operator=(const IndexDb&) = delete;

private:
    struct StatementCloser {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

    IndexDb() = default;
    static int32_t OpenConnection(const std::string& path, int flags,
                                  std::unique_ptr<IndexDb>& out);
    enum class Schema { Index, NotIndex, Unreadable };
    Schema CheckSchema();
    bool CreateSchema();
    bool PrepareStatements();
    bool LoadPending();      // moves the keys gathered since Clear into the table
    void DropPending();
    int32_t InsertRow(std::string_view key, int64_t extra, int64_t entry, int64_t tie);
    bool IsDamaged() const;  // the last failure came from a damaged or foreign file
    // The transaction begun at the open is still there. SQLite rolls a whole transaction
    // back by itself after some failures (an I/O error, a full disk); later changes would
    // then each be committed at once, so they are refused until the close instead.
    bool TransactionAlive() const;
    bool Exec(const char* sql);
    bool Prepare(Statement& statement, const char* sql);
    int32_t StepRow(sqlite3_stmt* statement, IndexRow& row);
    static void BindRow(sqlite3_stmt* statement, const IndexRow& row);

    sqlite3* db_ = nullptr;
    IndexFileId id_;
    bool inTransaction_ = false;

    // Keys added since Clear emptied the table, not yet in it (texts side by side in
    // pendingText_). They go in sorted, before the first read or at the commit.
    struct PendingKey {
        uint64_t prefix;  // the first 8 bytes in upper case, big-endian: most keys differ there
        // Grows with each key added, so among ties it gives the order of adding (empty
        // keys share it, but their ties are all alike).
        size_t offset;
        size_t length;
        int64_t extra;
        int64_t entry;
    };
    bool loading_ = false;
    std::vector<PendingKey> pending_;
    std::string pendingText_;

    // Finalized by the destructor before the connection closes.
    Statement insert_, insertRow_, maxTie_, remove_, clear_, first_, last_, after_, before_,
        seek_;
};
