#pragma once

#include "core/database/database_login.h"
#include "core/database/main_data_module.h"
#include "platform/db/connection.h"
#include "support/installation.h"
#include "support/scripted_person.h"

#include <QString>
#include <QStringList>

// What the register tests share: a fresh installation, the program's data module on it, a
// person who answers from a script, and a connection of the test's own to arrange and read
// the books.
namespace murav::testing {

class RegisterBooks {
 public:
  explicit RegisterBooks(const Installation& inst) : c_(programLogin(inst.accountingDatabase())) {}
  void run(const QString& sql) { c_.execute(sql); }
  void run(const QStringList& sqls) {
    for (const QString& s : sqls) c_.execute(s);
  }
  // The first column of the first row as text ("" for null or no row).
  QString text(const QString& sql) {
    const DataPacket p = c_.select(sql);
    return p.rows.isEmpty() ? QString() : p.rows.first().value(0).asString();
  }
  bool isNull(const QString& sql) {
    const DataPacket p = c_.select(sql);
    return p.rows.isEmpty() || p.rows.first().value(0).isNull();
  }
  db::Connection& connection() { return c_; }

 private:
  db::Connection c_;
};

struct RegisterTest {
  RegisterTest() {
    modulo.DataModuleCreate();
    person.clear();
  }
  Installation inst;
  ScriptedPerson person;
  PersonScope scope{person};
  Tdm modulo;
  RegisterBooks books{inst};
};

}  // namespace murav::testing
