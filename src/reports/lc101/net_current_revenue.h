#pragma once

#include "reports/frame/report_module.h"

#include <QHash>
#include <QString>

#include <array>
#include <memory>

// The net current revenue of the fiscal-responsibility law: fifteen rows of revenue and
// deductions over the fourteen months that end with the chosen bimester, from the
// receipts of this year's and last year's databases plus amounts typed into one work file
// per year ("LC101_Anexo3_<year>.xml"), which another program of the family writes into.
namespace murav::reports::lc101 {

// One row of the work file and of the report.
struct LinhaAnexo3 {
  QString receita;  // RECEITA, the key
  QString id;       // ID
  QString titulo;   // TITULO: "VA" a value row, "TI" a total
  QString tipo;     // TIPO
  QString filtro;   // FILTRO, documents a total's formula
  QString nome;     // NOME, with the blanks that indent it
};

// The fifteen rows in the order they print.
const QList<LinhaAnexo3>& linhasAnexo3();

// The month names the work file's month columns are named after (upper-cased), 1 to 12.
QString nomeDoMes(int mes);

// The work file of a year in a folder (the folder ends in a separator or not), found in any
// letter case, so that a refresh writes the file in place.
QString arquivoAnexo3(const QString& pasta, int ano);

// Creates the year's work file when it is missing and brings its fifteen rows up to date,
// keyed by RECEITA: their names, kinds and formulas are rewritten, the month amounts typed
// into them and any other row stay as they are. The file is replaced whole, or not at all.
// A file that exists but cannot be read raises murav::Error naming it.
void atualizaAnexo3(const QString& pasta, int ano);

// The typed amounts of a work file: per RECEITA, the twelve months (an empty cell is 0).
using Digitados = QHash<QString, std::array<Decimal, 12>>;
Digitados leDigitados(const QString& arquivo);

// The month a slot of the report holds, for bimester `bimestre` (1 to 6): slot 0 is the
// bimester's last month, each next slot the month before, into last year from slot
// 2 × bimestre on.
struct MesDaFaixa {
  bool anoAnterior;
  int mes;
};
MesDaFaixa mesDaFaixa(int bimestre, int faixa);

// The bimester of a month (1 to 12).
inline int bimestreDoMes(int mes) { return (mes + 1) / 2; }

// The report module. `MesRef` is the chooser's month entry ("03 - Março"), `Entidade` true
// for an entity whose amounts are all typed (company kind "2"), `Exercicio` the fiscal year.
class Tdm_RCL final : public TdmRelatorio {
 public:
  Tdm_RCL();
  ~Tdm_RCL() override;

  QString MesRef;
  bool Entidade = false;
  QString Exercicio;

  // The rows as printed: RECEITA, NOME, TITULO, ID, M0..M13 (month names), MES, MES1 ..
  // MES13 and the two twelve-month totals Total and BimAnterior.
  DataPacket cdsImp;

  // The bimester the month entry asks for; raises murav::Error for an entry that is not a
  // month.
  int bimestre() const;

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;

 private:
  std::unique_ptr<report::PacketSource> linhas_;
  std::unique_ptr<report::PacketSource> resumo_;
};

// Whether the entity's amounts are all typed: the company's kind (TABEMPRESA.TIPO) is "2".
bool entidadeDigitada();

}  // namespace murav::reports::lc101
