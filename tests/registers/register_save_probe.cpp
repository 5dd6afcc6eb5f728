// A program that saves a register over and over until it is killed, for the tests that
// kill it in the middle of a save (kill -9): what it leaves must be one save or the other,
// never part of one.
//
//   register_save_probe lista <database> <user> <password>
//     the register list of DESCON (the bank accounts' reference list): every row takes
//     1 January, then 1 February, ... of 2024, each time saved as the registers save;
//   register_save_probe tabela <file>
//     a court table of 20,000 rows whose descriptions all take "A", then "B", ..., each
//     time saved whole as the court tables are.
// Prints "gravou N" after each save.

#include "platform/db/connection.h"
#include "platform/db/dataset/client_dataset.h"
#include "platform/value/errors.h"
#include "registers/register_list.h"

#include <QDate>

#include <iostream>
#include <string>

using namespace murav;

namespace {

void lista(const db::ConnectionParams& p) {
  db::Connection c(p);
  db::ClientDataSet cds(QStringLiteral("cdsConta"));
  registers::preparaListaRegistro(cds, c, QStringLiteral("DESCON"), db::UpdateMode::WhereKeyOnly);
  db::FieldDefinition conta = db::FieldDefinition::data(QStringLiteral("CONTA"), FieldType::String, 12, true);
  conta.inKey = true;
  conta.readOnly = true;
  cds.addField(conta);
  cds.addField(db::FieldDefinition::data(QStringLiteral("DT_INSERIR"), FieldType::Date));
  cds.setCommandText(QStringLiteral("SELECT CONTA, DT_INSERIR FROM DESCON ORDER BY CONTA"));
  cds.open();
  for (int n = 1;; ++n) {
    const QDate data(2024, 1 + n % 12, 1);
    for (cds.first(); !cds.eof(); cds.next()) {
      cds.edit();
      cds.fieldByName(u"DT_INSERIR").setAsDate(data);
      cds.post();
    }
    if (!registers::gravaLista(cds, c)) throw Error(QStringLiteral("save refused"));
    std::cout << "gravou " << n << std::endl;
  }
}

void tabela(const QString& arquivo) {
  db::ClientDataSet cds;
  cds.addField(db::FieldDefinition::data(QStringLiteral("CODIGO"), FieldType::String, 256));
  cds.addField(db::FieldDefinition::data(QStringLiteral("DESCRICAO"), FieldType::String, 256));
  cds.createDataSet();
  for (int i = 0; i < 20000; ++i) {
    cds.append();
    cds.fieldByName(u"CODIGO").setAsString(QString::number(10000000 + i));
    cds.post();
  }
  for (int n = 1;; ++n) {
    const QString texto(1, QChar(u'A' + n % 26));
    for (cds.first(); !cds.eof(); cds.next()) {
      cds.edit();
      cds.fieldByName(u"DESCRICAO").setAsString(texto);
      cds.post();
    }
    cds.saveToFile(arquivo);
    std::cout << "gravou " << n << std::endl;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string modo = argc > 1 ? argv[1] : "";
    if (modo == "lista" && argc == 5) {
      db::ConnectionParams p;
      p.database = QString::fromLocal8Bit(argv[2]);
      p.user = QString::fromLocal8Bit(argv[3]);
      p.password = QString::fromLocal8Bit(argv[4]);
      lista(p);
    } else if (modo == "tabela" && argc == 3) {
      tabela(QString::fromLocal8Bit(argv[2]));
    }
    std::cerr << "usage: register_save_probe lista <database> <user> <password> | tabela <file>\n";
    return 2;
  } catch (const Error& e) {
    std::cerr << e.what() << '\n';
    return 1;
  }
}
