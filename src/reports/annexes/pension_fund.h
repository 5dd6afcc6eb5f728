#pragma once

#include "platform/report/data_source.h"
#include "reports/frame/report_module.h"

#include <QHash>

#include <map>
#include <memory>

// "FUNDO DE PREVIDÊNCIA SOCIAL - EXECUÇÃO ORÇAMENTÁRIA": the pension fund's revenue by
// revenue code and its expenditure by economic category, each line with the amount of the
// period and of the year up to its end; only fichas marked as the fund's (TIPO 'PR') count.
// The lines and their conditions are fixed: a group's or total's condition is its own list,
// not the sum of the lines under it.
namespace murav::reports {

// A line's name indented by the level of its code (revenue "1210.29.01", expenditure
// "3.1.90.01").
QString nomeDaReceita(const QString& conta, const QString& nome);
QString nomeDaDespesa(const QString& conta, const QString& nome);

class TdmFunPrev_I final : public TdmRelatorio {
 public:
  TdmFunPrev_I();

  // The lines read by the last print (CONTA, NOME, VALMES, VALACU).
  const DataPacket& receitas() const { return qrRec_; }
  const DataPacket& despesas() const { return qrDes_; }

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;

 private:
  // Appends one line: its code, its name (from `nomes`, the revenue or expense table's names
  // by code), and its amounts of the period and of the year up to the period's end.
  void IncluirConta(const QString& conta, const Decimal& mes, const Decimal& acumulado,
                    const QHash<QString, QString>& nomes, DataPacket& dataSet);

  DataPacket qrRec_;
  DataPacket qrDes_;
  std::unique_ptr<report::PacketSource> fonteRec_;
  std::unique_ptr<report::PacketSource> fonteDes_;
};

// "FUNDO DE PREVIDÊNCIA SOCIAL - ACOMPANHAMENTO CONTÁBIL": the fund's asset, liability and
// equity-variation accounts with their balances of the period and of the year, each part
// closed by its balancing line and the sum line of the first-level accounts. The four parts
// print one after the other from one source; "ATIVO" heads the pages of asset lines.
class TdmFunPrev_II final : public TdmRelatorio {
 public:
  enum Parte { Ativo, Passivo, VarAti, VarPas };

  TdmFunPrev_II();

  // The lines read by the last print (PARTE, TITULO_PARTE, BALCO, TITCO, DEVMES, CREMES,
  // DEVACU, CREACU).
  const DataPacket& linhas() const { return linhas_; }

 protected:
  void prepara(const EmpresaRelatorio& empresa) override;
  void preencheCabecalho(const EmpresaRelatorio& empresa) override;

 private:
  void LeMovimentos(const QDate& inicio, const QDate& fim);
  // Debits less credits of the accounts under a code prefix (or of one account), of the
  // period or of the year.
  Decimal Saldo(const QString& prefixo, bool soAConta, bool doPeriodo) const;
  void Calcula(Parte parte);

  DataPacket linhas_;
  // Each account's debits and credits of the period and of the year up to its end.
  SomasPorCodigo movimentos_;
  std::unique_ptr<report::PacketSource> fonte_;
  // The sums of the first-level accounts and closing lines: debit side, credit side.
  Decimal ADebMes_, ADebAcu_, PCreMes_, PCreAcu_;
};

}  // namespace murav::reports
