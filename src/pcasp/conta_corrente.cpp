#include "conta_corrente_tabela.h"
#include "pcasp.h"

// The current-account column lists: the table of the state whose chart standard applies,
// or, for the states without one, the court unit, the account and the financial-surplus
// indicator.
namespace murav::pcasp {
namespace {

using Construtor = QVariant (*)(int, const QString&, cc::Leitor&);

struct TabelaDoEstado {
  const char16_t* uf;
  Construtor responde;
};

const TabelaDoEstado kTabelas[] = {
    {u"AC", cc::contaCorrenteAC}, {u"AM", cc::contaCorrenteAM}, {u"BA", cc::contaCorrenteBA},
    {u"MT", cc::contaCorrenteMT}, {u"MG", cc::contaCorrenteMG}, {u"PA", cc::contaCorrentePA},
    {u"PB", cc::contaCorrentePB}, {u"PR", cc::contaCorrentePR}, {u"PE", cc::contaCorrentePE},
    {u"PI", cc::contaCorrentePI}, {u"RO", cc::contaCorrenteRO}, {u"RR", cc::contaCorrenteRR},
    {u"SE", cc::contaCorrenteSE}, {u"SP", cc::contaCorrenteSPGO}, {u"GO", cc::contaCorrenteSPGO},
};

QVariant semTabelaPropria(const QString& modo) {
  if (modo == u"A") return QStringList{QStringLiteral("UG"), QStringLiteral("BALCO"), QStringLiteral("ISF")};
  if (modo == u"S")
    return QStringLiteral(
        "CONDIA_TCE.UG,CONDIA_TCE.BALCO, COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN) AS ISF ");
  if (modo == u"G")
    return QStringLiteral("CONDIA_TCE.UG||CONDIA_TCE.BALCO||COALESCE(CONDIA_TCE.ISF, CONPLA_TCE.IDENTIFICADOR_SUP_FINAN)");
  return {};
}

}  // namespace

QVariant TPCASP::CamposContaCorrente(int Classe, const QString& Modo) {
  for (const TabelaDoEstado& t : kTabelas) {
    if (F_UF_PLANO == t.uf) {
      cc::Leitor leitor(FExercicio, FFiltroFonte);
      return t.responde(Classe, Modo, leitor);
    }
  }
  return semTabelaPropria(Modo);
}

}  // namespace murav::pcasp
