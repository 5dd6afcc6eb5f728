#pragma once

#include <memory>

#include "../db/books.h"
#include "pcasp/pcasp.h"

// The engine over the embedded test books: a fresh accounting database (the seed's one
// company) and a fresh rules database with its rows.
namespace murav::pcasp::teste {

class Bases final : public IPCASPDataAccess {
 public:
  DataPacket ConsultaBasePCASP(const QString& sql) override { return regras.connection().select(sql); }
  DataPacket ConsultaBasePrincipal(const QString& sql) override { return contabil.connection().select(sql); }

  testdb::Books contabil{testdb::Books::Kind::Accounting};
  testdb::Books regras{testdb::Books::Kind::Rules};
};

}  // namespace murav::pcasp::teste
