// A real office on PostgreSQL: the set-up script's roles, the owner migrating, the
// workstations' login role working in the rows but never in the schema, and two
// workstations seeing each other's changes. Needs the throw-away server.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "framework/sql/catalogue.h"
#include "framework/sql/database.h"
#include "framework/sql/office_database.h"
#include "framework/sql/postgres_database.h"
#include "framework/sql/schema.h"
#include "framework/sql/session.h"
#include "support/backends.h"

namespace slownik::sql {
namespace {

// The server's address with another role and database: "postgresql://user@host:port/db".
std::string withRoleAndDatabase(const std::string& url, const std::string& role, const std::string& db) {
  std::size_t hostStart = url.find("://") + 3;
  std::size_t at = url.find('@', hostStart);
  std::size_t host = at == std::string::npos ? hostStart : at + 1;
  std::size_t slash = url.find('/', host);
  return url.substr(0, hostStart) + role + "@" + url.substr(host, slash - host) + "/" + db;
}

std::string scalarOf(Database& db, const std::string& statement) {
  Result r;
  Status s = db.execute(statement, &r);
  EXPECT_TRUE(s.isOk()) << statement << ": " << s.message();
  return r.scalar();
}

class OfficeRoles : public testing::Test {
 protected:
  void SetUp() override {
    const char* server = std::getenv("SLOWNIK_TEST_PG_URL");
    if (!server || !*server) GTEST_SKIP() << "SLOWNIK_TEST_PG_URL nie ustawiony (scripts/with_postgres.sh)";
    superuser_ = server;
    const std::string tag = std::to_string(getpid());
    dbName_ = "slownik_biuro_" + tag;
    owner_ = "slownik_wl_" + tag;
    login_ = "slownik_op_" + tag;
    const std::string command = "SLOWNIK_OWNER_PASSWORD= SLOWNIK_LOGIN_PASSWORD= '" + test::sourceDir() +
                                "/scripts/setup_postgres.sh' --admin '" + superuser_ + "' --db " + dbName_ +
                                " --owner " + owner_ + " --login " + login_ + " </dev/null >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    madeDatabase_ = true;
  }

  void TearDown() override {
    if (!madeDatabase_) return;
    Status s;
    auto admin = openDatabase(superuser_, &s);
    ASSERT_TRUE(admin) << s.message();
    for (const std::string& statement :
         {"DROP DATABASE IF EXISTS " + dbName_ + " WITH (FORCE)", "DROP ROLE IF EXISTS " + login_,
          "DROP ROLE IF EXISTS " + owner_})
      EXPECT_TRUE(admin->execute(statement).isOk()) << statement;
  }

  std::unique_ptr<Database> open(const std::string& role) {
    Status s;
    auto db = openDatabase(url(role), &s);
    EXPECT_TRUE(db) << s.message();
    return db;
  }
  std::string url(const std::string& role) const { return withRoleAndDatabase(superuser_, role, dbName_); }

  std::string superuser_, dbName_, owner_, login_;
  bool madeDatabase_ = false;
};

TEST_F(OfficeRoles, TheOwnerMigratesAndTheWorkstationsWorkInTheRowsOnly) {
  const int latest = Catalogue::instance().latestMigration();

  // A workstation first, before anybody migrated: told to get the administrator, nothing made.
  {
    auto desk = open(login_);
    ASSERT_TRUE(desk);
    EXPECT_FALSE(canChangeSchema(*desk));
    Status s = prepareOfficeDatabase(*desk, "!");
    ASSERT_FALSE(s.isOk());
    EXPECT_NE(s.message().find("Administrator musi najpierw uruchomić migrację"), std::string::npos) << s.message();
    EXPECT_NE(s.message().find(login_), std::string::npos) << s.message();
    EXPECT_EQ(schemaVersion(*desk), 0);
  }

  // The owner migrates: the schema and the administrator, no demo data.
  {
    auto owner = open(owner_);
    ASSERT_TRUE(owner);
    EXPECT_TRUE(canChangeSchema(*owner));
    Status s = prepareOfficeDatabase(*owner, "!");
    ASSERT_TRUE(s.isOk()) << s.message();
    EXPECT_EQ(schemaVersion(*owner), latest);
    EXPECT_EQ(scalarOf(*owner, "SELECT IDENTYFIKATOR || '|' || HASLO FROM UZYTKOWNIK"), "Admin|!");
    EXPECT_EQ(scalarOf(*owner, "SELECT COUNT(*) FROM FIRMA WHERE ID_FIRMY > 0"), "0");
    EXPECT_EQ(scalarOf(*owner, "SELECT COUNT(*) FROM WALUTY"), "0");
  }

  // Two workstations with the login role: each sees what the other wrote.
  auto first = open(login_);
  auto second = open(login_);
  ASSERT_TRUE(first && second);
  Status ready = prepareOfficeDatabase(*first, "!");  // every start does it; nothing left to do
  EXPECT_TRUE(ready.isOk()) << ready.message();
  EXPECT_EQ(scalarOf(*first, "SELECT COUNT(*) FROM UZYTKOWNIK"), "1");
  ASSERT_TRUE(first->execute("INSERT INTO FIRMA (ID_FIRMY, NAZWA) VALUES (5, 'Hurtownia O''Brien')").isOk());
  EXPECT_EQ(scalarOf(*second, "SELECT NAZWA FROM FIRMA WHERE ID_FIRMY = 5"), "Hurtownia O'Brien");
  ASSERT_TRUE(second->execute("UPDATE FIRMA SET NAZWA = 'Hurtownia Łódź' WHERE ID_FIRMY = 5").isOk());
  EXPECT_EQ(scalarOf(*first, "SELECT NAZWA FROM FIRMA WHERE ID_FIRMY = 5"), "Hurtownia Łódź");
  // The program's own session rows (edit locks) are rows too.
  Status s;
  auto session = Session::start(url(login_), 6100003, &s);
  EXPECT_TRUE(session) << s.message();
  if (session) session->end();

  // No DDL for the login role, on the module's tables or beside them.
  for (const char* ddl : {"CREATE TABLE OBCA (X INTEGER)", "DROP TABLE FIRMA", "ALTER TABLE FIRMA ADD COLUMN X INTEGER",
                          "CREATE INDEX FIRMA_X ON FIRMA (NAZWA)", "TRUNCATE FIRMA", "CREATE SCHEMA OBCY"}) {
    EXPECT_FALSE(first->execute(ddl).isOk()) << ddl;
  }
  EXPECT_EQ(scalarOf(*second, "SELECT COUNT(*) FROM FIRMA WHERE ID_FIRMY = 5"), "1");
}

TEST(OfficeAddress, APasswordInTheAddressIsNeverShown) {
  struct Row {
    const char* url;
    const char* shown;
  } rows[] = {
      {"postgresql://jan:tajne@serwer:5432/baza", "postgresql://jan:***@serwer:5432/baza"},
      {"postgres://jan:ta@jne@serwer/baza?sslmode=require", "postgres://jan:***@serwer/baza?sslmode=require"},
      {"postgresql://jan@serwer/baza?sslmode=verify-full&password=tajne&application_name=x",
       "postgresql://jan@serwer/baza?sslmode=verify-full&password=***&application_name=x"},
      {"postgresql://serwer/baza?PASSWORD=tajne", "postgresql://serwer/baza?PASSWORD=***"},
      {"postgresql:///baza?service=biuro", "postgresql:///baza?service=biuro"},
      {"postgresql://jan@serwer/baza", "postgresql://jan@serwer/baza"},
      {"sqlite:///tmp/a:b@c.db", "sqlite:///tmp/a:b@c.db"},
  };
  for (const Row& r : rows) EXPECT_EQ(maskedUrl(r.url), r.shown) << r.url;
  Status s;
  EXPECT_FALSE(openDatabase("mysql://jan:tajne@serwer/baza", &s));
  EXPECT_EQ(s.message().find("tajne"), std::string::npos) << s.message();
}

}  // namespace
}  // namespace slownik::sql
