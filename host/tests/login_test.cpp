#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "framework/sql/seed.h"
#include "framework/sql/text.h"
#include "framework/sql/thread_database.h"
#include "host/database_setup.h"
#include "host/login_data.h"
#include "host/login_dialog.h"
#include "host/password.h"
#include "host/session.h"
#include "support/backends.h"

namespace slownik::host {
namespace {

using std::chrono::seconds;

const QString kWrong = "Nieprawidłowa nazwa użytkownika lub hasło.";

// Hex SHA-256 of "Haslo": the form passwords were kept in before.
const QString kOldHash = "10e1094467069560c125465662f13604d81c0c2879847c4d505d7c4f56248945";

// Hashing is slow on purpose: the cases below make few hashes between them.
TEST(Passwords, StoredSaltedAndCheckedInEveryForm) {
  const QString first = hashPassword("Zażółć'1");
  const QString second = hashPassword("Zażółć'1");
  EXPECT_TRUE(first.startsWith("$argon2id$")) << first.left(10).toStdString();
  EXPECT_NE(first, second);  // salted: the same password never reads the same twice
  EXPECT_EQ(checkPassword(first, "Zażółć'1"), PasswordCheck::Right);
  EXPECT_EQ(checkPassword(first, "zażółć'1"), PasswordCheck::Wrong);
  EXPECT_EQ(checkPassword(first, ""), PasswordCheck::Wrong);

  EXPECT_TRUE(hashPassword("").isEmpty());
  EXPECT_EQ(checkPassword("", ""), PasswordCheck::Right);
  EXPECT_EQ(checkPassword("", "cokolwiek"), PasswordCheck::Wrong);
  // To be set, or damaged: nothing matches, the empty text least of all.
  for (const char* stored : {kPasswordToBeSet, "$argon2id$zepsuty", "xyz"}) {
    EXPECT_EQ(checkPassword(stored, ""), PasswordCheck::Wrong) << stored;
    EXPECT_EQ(checkPassword(stored, stored), PasswordCheck::Wrong) << stored;
  }
}

TEST(Passwords, AnOldUnsaltedHashIsReadOnceForItsUpgrade) {
  const QString old = kOldHash;
  EXPECT_EQ(checkPassword(old, "Haslo"), PasswordCheck::RightButOld);
  EXPECT_EQ(checkPassword(old.toUpper(), "Haslo"), PasswordCheck::RightButOld);
  EXPECT_EQ(checkPassword(old, "haslo"), PasswordCheck::Wrong);
  EXPECT_EQ(checkPassword(old.left(63), "Haslo"), PasswordCheck::Wrong);
}

struct FakeClock {
  std::chrono::steady_clock::time_point now{std::chrono::hours(1000)};
  LoginThrottle::Clock clock() {
    return [this] { return now; };
  }
};

TEST(Passwords, TheFifthWrongTryInARowStartsAGrowingPause) {
  FakeClock time;
  LoginThrottle throttle(time.clock());
  for (int i = 0; i < 4; ++i) {
    throttle.recordWrong();
    EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(0)) << i;
  }
  throttle.recordWrong();
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(2));
  time.now += std::chrono::milliseconds(1500);
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(1));  // half a second left reads as one
  time.now += seconds(1);
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(0));
  throttle.recordWrong();
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(4));
  for (int i = 0; i < 20; ++i) throttle.recordWrong();
  EXPECT_EQ(throttle.waitBeforeNextTry(), LoginThrottle::kLongestPause);
  throttle.recordRight();
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(0));
  throttle.recordWrong();
  EXPECT_EQ(throttle.waitBeforeNextTry(), seconds(0));  // counted afresh
}

bool tryLogIn(LoginDialog& dialog, const QString& password, const QString& repeat = {}) {
  dialog.setResult(QDialog::Rejected);
  dialog.findChild<QLineEdit*>("haslo")->setText(password);
  dialog.findChild<QLineEdit*>("powtorzHaslo")->setText(repeat);
  dialog.accept();
  return dialog.result() == QDialog::Accepted;
}

class LoginPasswords : public test::DatabaseTest {
 protected:
  void SetUp() override {
    test::DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sql::Status seeded = sql::seedDemo(db());
    ASSERT_TRUE(seeded.isOk()) << seeded.message();
    QSettings().clear();
  }
  void setStored(const QString& stored) {
    exec("update UZYTKOWNIK set HASLO=" + sql::quote(stored.toStdString()) + " where ID_UZYTKOWNIKA=" +
         sql::sqlId(sql::demo::kAdminUserId));
  }
  QString stored() {
    return QString::fromStdString(
        scalar("select HASLO from UZYTKOWNIK where ID_UZYTKOWNIKA=" + sql::sqlId(sql::demo::kAdminUserId)));
  }
};

TEST_P(LoginPasswords, TheDemoUsersLogInWithAnEmptyPassword) {
  LoginDialog dialog(db());
  ASSERT_TRUE(dialog.selectUser("jkowalski"));
  EXPECT_FALSE(tryLogIn(dialog, "cokolwiek"));
  EXPECT_EQ(dialog.problem(), kWrong);
  EXPECT_TRUE(tryLogIn(dialog, ""));
}

TEST_P(LoginPasswords, AnOldHashIsReplacedAtTheNextRightLogIn) {
  const QString old = kOldHash;
  setStored(old);
  {
    LoginDialog dialog(db());
    ASSERT_TRUE(dialog.selectUser("Admin"));
    EXPECT_FALSE(tryLogIn(dialog, "haslo"));
    EXPECT_EQ(stored(), old);  // a wrong try changes nothing
    EXPECT_TRUE(tryLogIn(dialog, "Haslo"));
  }
  const QString now = stored();
  EXPECT_TRUE(now.startsWith("$argon2id$"));
  EXPECT_EQ(checkPassword(now, "Haslo"), PasswordCheck::Right);
}

TEST_P(LoginPasswords, WrongTriesAndUnknownUsersReadAlikeAndEarnAPause) {
  setStored(hashPassword("Dobre-Haslo"));
  FakeClock time;
  LoginDialog dialog(db(), nullptr, time.clock());
  auto* user = dialog.findChild<QComboBox*>();
  for (int i = 0; i < 5; ++i) {
    if (i % 2) {
      user->setEditText("Ktoś Obcy");
    } else {
      ASSERT_TRUE(dialog.selectUser("Admin"));
    }
    EXPECT_FALSE(tryLogIn(dialog, "zle")) << i;
    EXPECT_EQ(dialog.problem(), kWrong) << i;
  }
  // Paused: even the right password waits, and the wait is not counted as a try.
  ASSERT_TRUE(dialog.selectUser("Admin"));
  EXPECT_FALSE(tryLogIn(dialog, "Dobre-Haslo"));
  EXPECT_TRUE(dialog.problem().contains("Następna próba będzie możliwa za 2 s")) << dialog.problem().toStdString();
  time.now += seconds(2);
  EXPECT_TRUE(tryLogIn(dialog, "Dobre-Haslo"));
}

TEST_P(LoginPasswords, AnAdministratorWithoutAPasswordChoosesOneAtTheFirstStart) {
  setStored(kPasswordToBeSet);
  LoginDialog dialog(db());
  ASSERT_TRUE(dialog.selectUser("Admin"));
  EXPECT_TRUE(dialog.findChild<QLineEdit*>("powtorzHaslo")->isVisibleTo(&dialog));
  EXPECT_TRUE(dialog.problem().contains("ustal hasło użytkownika Admin")) << dialog.problem().toStdString();

  EXPECT_FALSE(tryLogIn(dialog, "", ""));  // the empty password is no longer enough
  EXPECT_EQ(dialog.problem(), "Hasło musi mieć co najmniej 8 znaków.");
  EXPECT_FALSE(tryLogIn(dialog, "Nowe'Haslo1", "Nowe'Haslo2"));
  EXPECT_TRUE(dialog.problem().contains("różnią się"));
  EXPECT_EQ(stored(), kPasswordToBeSet);

  EXPECT_TRUE(tryLogIn(dialog, "Nowe'Haslo1", "Nowe'Haslo1"));
  EXPECT_EQ(checkPassword(stored(), "Nowe'Haslo1"), PasswordCheck::Right);
  LoginDialog next(db());
  ASSERT_TRUE(next.selectUser("Admin"));
  EXPECT_FALSE(next.findChild<QLineEdit*>("powtorzHaslo")->isVisibleTo(&next));
  EXPECT_FALSE(tryLogIn(next, ""));
}

// At a start the dialog shows before the database has answered: what the user types
// meanwhile stays, and the log-in waits for the lists.
TEST_P(LoginPasswords, TheDialogWaitsForItsListsAndKeepsWhatWasTyped) {
  exec("insert into MAGAZYN (ID_FIRMY, ID_MAGAZYNU, NAZWA, SYMBOL, STAN_MAGAZYNU) values (1, 901, 'Ąbc O''Brien', 'Q1', 'Praca')");
  exec("insert into MAGAZYN (ID_FIRMY, ID_MAGAZYNU, NAZWA, SYMBOL, STAN_MAGAZYNU) values (1, 902, 'Abc', 'Q2', 'Praca')");
  exec("insert into FIRMA (ID_FIRMY, NAZWA) values (77, 'Żuk sp. z o.o.')");
  exec("insert into MAGAZYN (ID_FIRMY, ID_MAGAZYNU, NAZWA, SYMBOL, STAN_MAGAZYNU) values (77, 903, 'Ćma', 'Q3', 'Praca')");
  exec("update UZYTKOWNIK set AKTYWNY=0 where IDENTYFIKATOR='jkowalski'");

  LoginDialog dialog;
  auto* ok = dialog.findChild<QDialogButtonBox*>()->buttons().first();
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_EQ(dialog.problem(), "Łączenie z bazą danych…");
  ASSERT_TRUE(dialog.selectUser("Admin"));
  EXPECT_FALSE(tryLogIn(dialog, ""));  // nothing to check the password against yet
  dialog.findChild<QLineEdit*>("haslo")->setText("");

  const LoginData data = readLoginData(db());
  ASSERT_TRUE(data.error.isEmpty()) << data.error.toStdString();
  for (const Choice& u : data.users) EXPECT_NE(u.login, "jkowalski");  // not active
  ASSERT_EQ(data.warehouses.count(1), 1u);
  QStringList names;
  for (const Choice& w : data.warehouses.at(1)) names << w.name;
  EXPECT_LT(names.indexOf("Abc"), names.indexOf("Ąbc O'Brien")) << names.join('|').toStdString();
  ASSERT_EQ(data.warehouses.count(77), 1u);
  EXPECT_EQ(data.warehouses.at(77).front().name, "Ćma");
  EXPECT_EQ(data.companies.back().name, "Żuk sp. z o.o.");
  EXPECT_EQ(data.baseCurrency, "PLN");

  dialog.showData(db(), data);
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(dialog.findChild<QComboBox*>()->currentText(), "Admin");
  EXPECT_TRUE(tryLogIn(dialog, ""));
  EXPECT_EQ(dialog.session().user.id, double(sql::demo::kAdminUserId));
}

SLOWNIK_ON_ALL_BACKENDS(LoginPasswords);

// An office's own database (PostgreSQL's roles: tests/sql/office_roles_test.cpp).
TEST(OfficeStart, ANewDatabaseGetsItsAdministratorAndNoDemoData) {
  QTemporaryDir tmp;
  const std::string url = sqliteUrl(tmp.filePath("biuro.db"));
  QSettings().clear();
  ASSERT_TRUE(prepareDatabase(url, StartData::Office).isOk());
  // Each start points the process at the database afresh: the connection is asked for anew.
  auto count = [](const std::string& sql) {
    sql::Result r;
    EXPECT_TRUE(sql::threadDatabase()->execute(sql, &r).isOk()) << sql;
    return r.scalar();
  };
  EXPECT_EQ(count("select IDENTYFIKATOR || '|' || HASLO from UZYTKOWNIK"), std::string("Admin|") + kPasswordToBeSet);
  EXPECT_EQ(count("select count(*) from FIRMA where ID_FIRMY > 0"), "0");
  EXPECT_EQ(count("select count(*) from WALUTY"), "0");

  {
    LoginDialog dialog(*sql::threadDatabase());
    EXPECT_TRUE(dialog.problem().contains("nie zawiera jeszcze firm")) << dialog.problem().toStdString();
    EXPECT_TRUE(tryLogIn(dialog, "Biuro-2026", "Biuro-2026"));  // no company to choose yet
    EXPECT_EQ(dialog.session().company.id, 0.0);
  }
  // Later starts, with or without --demo, leave a database in use as it is.
  ASSERT_TRUE(prepareDatabase(url, StartData::Office).isOk());
  ASSERT_TRUE(prepareDatabase(url, StartData::Demo).isOk());
  EXPECT_EQ(count("select count(*) from UZYTKOWNIK"), "1");
  EXPECT_EQ(count("select count(*) from WALUTY"), "0");
  EXPECT_EQ(checkPassword(QString::fromStdString(count("select HASLO from UZYTKOWNIK")), "Biuro-2026"),
            PasswordCheck::Right);
  sql::closeThreadDatabase();
}

TEST(OfficeStart, AnAddressWithAPasswordIsNotShownInTheError) {
  sql::Status s = prepareDatabase("postgresql://jan:tajne@127.0.0.1:1/brak", StartData::Office);
  EXPECT_FALSE(s.isOk());
  EXPECT_EQ(s.message().find("tajne"), std::string::npos) << s.message();
  EXPECT_NE(s.message().find("jan:***@"), std::string::npos) << s.message();
  sql::closeThreadDatabase();
}

}  // namespace
}  // namespace slownik::host
