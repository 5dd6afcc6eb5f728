#include "conta_corrente_tabela.h"
#include "pcasp.h"

// The current-account column lists: the table of the state whose chart standard applies,
// or, for the states without one, the court unit, the account and the financial-surplus
// indicator.
namespace murav::pcasp {
namespace cc {
namespace {

using Construtor = QVariant (*)(int, const QString&, Leitor&);

struct TabelaDoEstado {
  const char16_t* uf;
  Construtor responde;
};

const TabelaDoEstado kTabelas[] = {
    {u"AC", contaCorrenteAC}, {u"AM", contaCorrenteAM}, {u"BA", contaCorrenteBA},
    {u"MT", contaCorrenteMT}, {u"MG", contaCorrenteMG}, {u"PA", contaCorrentePA},
    {u"PB", contaCorrentePB}, {u"PR", contaCorrentePR}, {u"PE", contaCorrentePE},
    {u"PI", contaCorrentePI}, {u"RO", contaCorrenteRO}, {u"RR", contaCorrenteRR},
    {u"SE", contaCorrenteSE}, {u"SP", contaCorrenteSPGO}, {u"GO", contaCorrenteSPGO},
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

QVariant camposContaCorrente(const QString& ufPlano, int classe, const QString& modo, Leitor& leitor) {
  for (const TabelaDoEstado& t : kTabelas)
    if (ufPlano == t.uf) return t.responde(classe, modo, leitor);
  return semTabelaPropria(modo);
}

}  // namespace cc

QVariant TPCASP::CamposContaCorrente(int Classe, const QString& Modo) {
  cc::Leitor leitor(FExercicio, FFiltroFonte);
  return cc::camposContaCorrente(F_UF_PLANO, Classe, Modo, leitor);
}

}  // namespace murav::pcasp
