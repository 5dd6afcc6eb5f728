#pragma once

#include "platform/db/connection.h"

#include <QString>

#include <chrono>
#include <thread>

namespace murav::testing {

// Waits, up to `seconds`, until other attachments of the database run at least `count`
// statements whose text is LIKE `pattern`; false when they did not. A write that waits for
// a row another transaction holds is such a statement, so a test can be sure the wait has
// begun. `params` must name a user who sees every attachment (SYSDBA or the database's
// owner).
inline bool waitForRunningStatement(const db::ConnectionParams& params, const QString& pattern, int count = 1,
                                    int seconds = 30) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  do {
    db::Connection c(params);
    const DataPacket found =
        c.select(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1 AND "
                                "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SQL_TEXT LIKE :P"),
                 {db::Param{QStringLiteral("P"), pattern}});
    if (found.rows.at(0).at(0).asInteger() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < end);
  return false;
}

}  // namespace murav::testing
