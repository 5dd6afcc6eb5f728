/*
 * Opens an engine for one entity's state and fiscal year. The constructor reads the company row
 * through the host's data access, which decides whether the chart is active and, for MG, which
 * resource-source expression applies, then picks the standard states for revenue, expense and the
 * chart from ESTADOS_PCASP. The later answers read those fields, and UtilizaPcasp queries once and
 * keeps its answer. FiltroDB narrows the company queries to the entity number when one was given.
 */
#include "pcasp.h"
#include "exercicio.h"
#include "pacote.h"
#include "platform/text/sql_literal.h"

#include "platform/value/errors.h"

#include <QRegularExpression>
#include <QStringList>

namespace murav::pcasp {
namespace {

// The first column of the first row as text; empty when there is no row or the row has no columns.
QString firstText(const DataPacket& p) {
  return p.rows.isEmpty() || p.rows.first().isEmpty() ? QString() : p.rows.first().first().asString();
}

QString quoted(const QString& s) { return text::sqlString(s); }

// The comparison is exact and case-sensitive, so "mg" matches none of the upper-case state codes.
bool oneOf(const QString& s, std::initializer_list<const char16_t*> values) {
  for (const char16_t* v : values)
    if (s == QString::fromUtf16(v)) return true;
  return false;
}

QString digitos(const QString& s) {
  static const QRegularExpression naoDigitos(QStringLiteral("[^0-9]"));
  return QString(s).remove(naoDigitos);
}

// A function-local static shared by every engine in the process. setCnpjFonteAntigaMG writes it
// and each MG constructor reads it, so set it before creating engines.
QString& cnpjFonteAntigaMG() {
  static QString cnpj;
  return cnpj;
}

}  // namespace

void TPCASP::setCnpjFonteAntigaMG(const QString& cnpj) { cnpjFonteAntigaMG() = cnpj; }

// The list is in the TPCASPUF order, so the result can index per-state tables. For example "mg" is
// upper-cased to "MG", which gives 10.
int IndiceUF(const QString& uf) {
  static const QStringList states = {
      QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
      QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
      QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
      QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
      QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
      QStringLiteral("SP"), QStringLiteral("TO")};
  return int(states.indexOf(uf.toUpper()));
}

TPCASP::TPCASP(const QString& Estado, const QString& Exercicio, std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB)
    : FDataAccess(std::move(DataAccess)), FExercicio(Exercicio), FDB(_DB), FEstado(Estado) {
  // count(CGC) counts the cadcli rows that have a tax id. With no entity number, more than one
  // such row is an error; zero or one lets the engine read cadcli unfiltered.
  if (FDB < 0) {
    const DataPacket count = FDataAccess->ConsultaBasePrincipal(QStringLiteral("select count(CGC) from cadcli "));
    if (!count.rows.isEmpty() && !count.rows.first().isEmpty() && count.rows.first().first().asInteger() > 1)
      throw Error(QStringLiteral("Necessário informar o DB no construtor da classe “TPCASP” do Projeto!"));
  }
  // With DB 3 this is "  WHERE DB = 3 ". With no DB it is empty, and the first cadcli row decides.
  const QString filtro = FiltroDB(QString(), QStringLiteral("WHERE"));
  FPCASPAtivo = firstText(FDataAccess->ConsultaBasePrincipal(QStringLiteral("select pcasp from cadcli ") + filtro)) ==
                QStringLiteral("S");
  if (FEstado == QStringLiteral("MG")) {
    const QString cgc =
        textoDaColuna(FDataAccess->ConsultaBasePrincipal(QStringLiteral("select cgc from cadcli ") + filtro), u"CGC");
    // The tax id is compared by its digits: the setting and the company row may punctuate it
    // differently.
    const QString fixo = digitos(cnpjFonteAntigaMG());
    // The older expression needs three things: a configured tax id, an entity whose digits match
    // it, and a year up to 2017. The other expression builds three digits: for example foncodigo
    // "1" padded to "01" gives "1", and vingrupo "5" padded to "005" gives "05", so the result is
    // "105". nullif turns empty codes into null.
    if (!fixo.isEmpty() && digitos(cgc) == fixo && ano() <= 2017)
      FFiltroFonte = QStringLiteral(" CONDIA_TCE.fongrupo || CONDIA_TCE.foncodigo ");
    else
      FFiltroFonte = QStringLiteral(
          "SUBSTRING(LPAD(nullif(CONDIA_TCE.foncodigo, ''), 2, '0') from 2 for 1) || "
          "SUBSTRING(LPAD(nullif(CONDIA_TCE.vingrupo, ''), 3, '0') from 2 for 2)");
  }
  // Runs last because it needs FEstado and the fiscal year already set.
  EscolhePadroesUF();
}

int TPCASP::ano() const { return anoDoExercicio(FExercicio); }

// The prefix is trimmed but kept in its case. For example alias "A", prefix "and" and DB 3 give "
// and A.DB = 3 ".
QString TPCASP::FiltroDB(const QString& Alias, const QString& Prefixo) const {
  if (FDB < 0) return {};
  const QString p = Prefixo.trimmed().isEmpty() ? QString() : u' ' + Prefixo.trimmed() + u' ';
  const QString a = Alias.trimmed().isEmpty() ? QString() : Alias.trimmed() + u'.';
  return u' ' + p + a + QStringLiteral("DB = ") + QString::number(FDB) + u' ';
}

void TPCASP::EscolhePadroesUF() {
  const DataPacket row = FDataAccess->ConsultaBasePCASP(
      QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO from ESTADOS_PCASP "
                     "where uf = ") +
      quoted(FEstado));
  const int year = ano();
  // The checks run in order. MA goes by the year alone; RR, PI and PB follow SP before 2014;
  // otherwise a column flag "S" means SP, and anything else means the entity's own state.
  const auto standard = [&](const char16_t* column) {
    if (FEstado == QStringLiteral("MA")) return year >= 2020 ? QStringLiteral("MA") : QStringLiteral("SP");
    if (oneOf(FEstado, {u"RR", u"PI", u"PB"}) && year < 2014) return QStringLiteral("SP");
    if (textoDaColuna(row, column) == QStringLiteral("S")) return QStringLiteral("SP");
    return FEstado;
  };
  F_UF_RECEITA = standard(u"UTILIZA_RECEITA_PADRAO");
  F_UF_DESPESA = standard(u"UTILIZA_DESPESA_PADRAO");
  // The chart rule adds PE to the pre-2014 states. FUtilizaPlanoPadrao is true exactly when
  // F_UF_PLANO becomes SP.
  if (FEstado == QStringLiteral("MA")) {
    F_UF_PLANO = year >= 2020 ? QStringLiteral("MA") : QStringLiteral("SP");
    FUtilizaPlanoPadrao = year < 2020;
  } else if ((oneOf(FEstado, {u"RR", u"PI", u"PB", u"PE"}) && year < 2014) ||
             textoDaColuna(row, u"UTILIZA_PLANO_PADRAO") == QStringLiteral("S")) {
    F_UF_PLANO = QStringLiteral("SP");
    FUtilizaPlanoPadrao = true;
  } else {
    F_UF_PLANO = FEstado;
    FUtilizaPlanoPadrao = false;
  }
}

bool TPCASP::UtilizaPcasp() {
  // Only the first call queries; the flag is then cleared, and later calls return the kept answer.
  if (FCunsultaUtilizaPcasp) {
    if (FExercicio == QStringLiteral("2014") && FEstado == QStringLiteral("PA") && FPCASPAtivo) {
      FUtilizaPcasp = true;
    } else {
      const QString inicial = firstText(FDataAccess->ConsultaBasePCASP(
          QStringLiteral("select exerc_inicial from ESTADOS_PCASP where uf = ") + quoted(FEstado)));
      // The years are compared as text: "2015" <= "2016" is true. With no ESTADOS_PCASP row the
      // empty text sorts first, so the answer is true.
      FUtilizaPcasp = QString::compare(inicial, FExercicio, Qt::CaseSensitive) <= 0;
    }
    FCunsultaUtilizaPcasp = false;
  }
  return FUtilizaPcasp;
}

bool TPCASP::UtilizaPcaspEstado() {
  return UtilizaPcasp() && oneOf(FEstado, {u"PR", u"TO", u"RO", u"MT", u"AL", u"RS", u"PA"});
}

bool TPCASP::NovaEstruturaReceita() {
  const int year = ano();
  if (year < 2018) return false;
  // The new revenue structure starts in 2018, except in TO, where it starts in 2019.
  return !(FEstado == QStringLiteral("TO") && year == 2018);
}

int TPCASP::NivelCodigoReceita() {
  const int year = ano();
  // The state lists are checked before F_UF_RECEITA. For example RS in 2019 gives 11, and MS in
  // 2020 gives 9 only when its revenue standard is SP, ES or MA; otherwise it gives 8.
  if (NovaEstruturaReceita()) {
    if (oneOf(FEstado, {u"RS", u"MT", u"TO", u"RO", u"PR", u"AL"})) return 11;
    if (FEstado == QStringLiteral("BA") || (FEstado == QStringLiteral("MS") && year >= 2021)) return 10;
    if (oneOf(FEstado, {u"AC", u"CE", u"PA", u"RN"})) return 9;
    if (oneOf(F_UF_RECEITA, {u"SP", u"ES", u"MA"}) && year >= 2019) return 9;
    return 8;
  }
  if (oneOf(FEstado, {u"TO", u"AL"})) return 11;
  if (oneOf(FEstado, {u"RO", u"RS"})) return 10;
  if (FEstado == QStringLiteral("PR")) return 9;
  if (oneOf(FEstado, {u"MT", u"PA", u"AC"})) return 8;
  return 7;
}

std::shared_ptr<IPCASP> criaPCASP(const QString& Estado, const QString& Exercicio,
                                  std::shared_ptr<IPCASPDataAccess> DataAccess, int _DB) {
  return std::make_shared<TPCASP>(Estado, Exercicio, std::move(DataAccess), _DB);
}

}  // namespace murav::pcasp
