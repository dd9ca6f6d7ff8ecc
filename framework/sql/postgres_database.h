#pragma once
#include <list>
#include <string>
#include <unordered_map>

#include "framework/sql/database.h"

struct pg_conn;
struct pg_result;

namespace slownik::sql {

//! The database address as it may be shown or written down: a password in it
//! ("postgresql://jan:tajne@serwer/baza", "?password=tajne") reads "***". Secrets belong in
//! libpq's own places (~/.pgpass, the service file, PGPASSWORD); this covers an address
//! that carries one anyway. An address without a password comes back as it is.
std::string maskedUrl(std::string_view url);

//! The shared backend: several users on several machines share one server.
//! A lost connection is reported as an error text; the next statement reconnects.
class PostgresDatabase final : public Database {
 public:
  //! conninfo: what libpq takes; schema: search path to use ("" = the default).
  static std::unique_ptr<PostgresDatabase> open(const std::string& url, const std::string& conninfo,
                                                const std::string& schema, Status* status);
  ~PostgresDatabase() override;

  Backend backend() const override { return Backend::Postgres; }
  using Database::execute;
  Status execute(std::string_view sql, std::span<const Param> params, Result* out) override;
  Status executeScript(std::string_view sql) override;
  long long lastInsertId() override;
  bool isConnected() const override;
  pg_conn* handle() const { return conn_; }

 protected:
  Status beginOutermost(TransactionMode mode) override;

 private:
  PostgresDatabase(std::string url, pg_conn* conn, std::string schema);
  Status prepareSession();
  Status ensureConnected();
  //! Runs one statement: a read as one prepared on this connection (prepared in the same
  //! round trip on its first use), preceded by the pending BEGIN if there is one. Null
  //! when the connection failed.
  pg_result* runStatement(const std::string& sql, int count, const char* const* values, const int* lengths,
                          const int* formats);
  void forgetPrepared(const std::string& sql);
  void forgetAllPrepared();
  Status failure(pg_result* res);

  pg_conn* conn_ = nullptr;
  std::string schema_;
  // Prepared read statements by text, most recently used first: list and map stay in step.
  std::list<std::pair<std::string, std::string>> prepared_;
  std::unordered_map<std::string, std::list<std::pair<std::string, std::string>>::iterator> preparedIndex_;
  unsigned long preparedCount_ = 0;
  bool beginPending_ = false;  // a transaction begun that the server has not heard of yet
};

}  // namespace slownik::sql
