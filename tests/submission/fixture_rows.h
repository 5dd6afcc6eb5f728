#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The fixture rows of the submission tests, built one way: a struct per table with the
// values most tests want as defaults, written out by one INSERT builder. A text left null
// is a column left out (every column of these tables is null by default), so a test names
// only what its case is about.
namespace murav::submission::testing {

// One INSERT: the table, then each column given with its SQL literal.
class LinhaFixture {
 public:
  explicit LinhaFixture(QString tabela) : tabela_(std::move(tabela)) {}
  // A text column, quoted (quotes doubled); left out when null.
  LinhaFixture& texto(const char* coluna, const QString& valor) {
    if (!valor.isNull()) colunas_ << std::pair{QString::fromLatin1(coluna), literal(valor)};
    return *this;
  }
  // A number column (a whole number or a decimal with a point); left out when null.
  LinhaFixture& numero(const char* coluna, const QString& valor) {
    if (!valor.isNull()) colunas_ << std::pair{QString::fromLatin1(coluna), valor};
    return *this;
  }
  LinhaFixture& numero(const char* coluna, std::optional<qint64> valor) {
    if (valor) colunas_ << std::pair{QString::fromLatin1(coluna), QString::number(*valor)};
    return *this;
  }
  // A classification "3.3.90.30" into CATEGORIA, GRUPO, MODALIDADE and ELEMENTO; left out
  // when null.
  LinhaFixture& classificacao(const QString& catec) {
    if (catec.isNull()) return *this;
    const QStringList c = catec.split(u'.');
    const char* colunas[] = {"CATEGORIA", "GRUPO", "MODALIDADE", "ELEMENTO"};
    for (int i = 0; i < 4; ++i) texto(colunas[i], c.value(i));
    return *this;
  }
  QString sql() const {
    QStringList nomes, valores;
    for (const auto& [nome, valor] : colunas_) {
      nomes << nome;
      valores << valor;
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela_, nomes.join(u", "), valores.join(u", "));
  }

 private:
  static QString literal(QString valor) {
    return QLatin1Char('\'') + valor.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
  }
  QString tabela_;
  QList<std::pair<QString, QString>> colunas_;
};

// An expense ficha (DESDIS) of unit 020101 within the budget.
struct FichaDespesa {
  int ficha = 1;
  int empresa = 1;
  QString codlo = QStringLiteral("020101");
  QString extra = QStringLiteral("N");
  QString balco = {};
  QString funcao = {};
  QString subfuncao = {};
  QString programa = {};
  QString projativ = {};
  QString catec = {};     // "3.3.90.30"
  QString elemento = {};  // the element alone, where the classification is not given
  QString fonro = {};
  QString dotac = {};
  QString vingrupo = {};
  QString vincodigo = {};
  QString dtInserir = {};
  // An extra-budget ficha: its court code, whether it is sent, its extra-budget account.
  QString codTce = {};
  QString expTce = {};
  std::optional<qint64> fichaExtra = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("DESDIS"))
        .numero("FICHA", ficha)
        .numero("EMPRESA", empresa)
        .texto("CODLO", codlo)
        .texto("FUNCAO", funcao)
        .texto("SUBFUNCAO", subfuncao)
        .texto("PROGRAMA", programa)
        .texto("PROJATIV", projativ)
        .classificacao(catec)
        .texto("ELEMENTO", catec.isNull() ? elemento : QString())
        .texto("FONRO", fonro)
        .numero("DOTAC", dotac)
        .texto("EXTRA", extra)
        .texto("BALCO", balco)
        .texto("VINGRUPO", vingrupo)
        .texto("VINCODIGO", vincodigo)
        .texto("DT_INSERIR", dtInserir)
        .texto("COD_TCE", codTce)
        .texto("EXP_TCE", expTce)
        .numero("FICHA_EXTRA", fichaExtra)
        .sql();
  }
};

// A commitment (DESPES) of 1.000,00.
struct Empenho {
  int pkemp = 1;
  int nempg = 1;
  int ficha = 1;
  std::optional<qint64> codif = {};
  QString data = {};  // DATAE, "dd.mm.yyyy"
  QString valor = QStringLiteral("1000");
  QString catec = {};
  QString desdobro = {};
  QString licit = {};
  QString proclic = {};
  QString tpem = {};
  QString produ = {};
  QString docum = {};
  QString fonro = {};
  QString vingrupo = {};
  QString vincodigo = {};
  std::optional<qint64> pkempa = {};
  QString reforco = {};
  // A commitment of an earlier year: its unit, functional programme and classification then.
  QString codloAnt = {};
  QString cfproAnt = {};
  QString catecAnt = {};
  std::optional<qint64> anoResto = {};
  std::optional<qint64> subem = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("DESPES"))
        .numero("PKEMP", pkemp)
        .numero("PKEMPA", pkempa)
        .numero("NEMPG", nempg)
        .numero("FICHA", ficha)
        .numero("CODIF", codif)
        .texto("DATAE", data)
        .numero("VADEM", valor)
        .texto("TPEM", tpem)
        .texto("LICIT", licit)
        .texto("PROCLIC", proclic)
        .classificacao(catec)
        .texto("DESDOBRO", desdobro)
        .texto("FONRO", fonro)
        .texto("VINGRUPO", vingrupo)
        .texto("VINCODIGO", vincodigo)
        .texto("REFORCO", reforco)
        .texto("PRODU", produ)
        .texto("DOCUM", docum)
        .texto("CODLO_ANT", codloAnt)
        .texto("CFPRO_ANT", cfproAnt)
        .texto("CATEC_ANT", catecAnt)
        .numero("ANO_RESTO", anoResto)
        .numero("SUBEM", subem)
        .sql();
  }
};

// A liquidation (DESSUB) of a commitment.
struct Liquidacao {
  int pkemp = 1;
  int numsub = 1;
  QString numsuba = {};  // the liquidation a negative one reverses
  QString doc = {};
  QString data = {};  // DATAE, "dd.mm.yyyy"
  QString valor = QStringLiteral("1000");
  QString vapag = {};
  QString dtpag = {};
  QString produ = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("DESSUB"))
        .numero("PKEMP", pkemp)
        .numero("NUMSUB", numsub)
        .numero("NUMSUBA", numsuba)
        .texto("DOC", doc)
        .texto("DATAE", data)
        .numero("VADEM", valor)
        .numero("VAPAG", vapag)
        .texto("DTPAG", dtpag)
        .texto("PRODU", produ)
        .sql();
  }
};

// One row of a payment's allocation (RATEIO_PAGAMENTO) on bank account 1001-1.
struct Pagamento {
  int id = 1;
  std::optional<qint64> empresa = {};
  int pkemp = 1;
  std::optional<qint64> nempg = {};
  int numsub = 1;
  QString data = {};  // DTLAN, "dd.mm.yyyy"
  QString valor = QStringLiteral("1000");
  QString conta = QStringLiteral("1001-1");
  QString contad = {};
  QString cheque = {};
  QString item = {};
  std::optional<qint64> tipoDocFinan = {};
  QString pix = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("RATEIO_PAGAMENTO"))
        .numero("ID", id)
        .numero("EMPRESA", empresa)
        .numero("PKEMP", pkemp)
        .numero("NEMPG", nempg)
        .numero("NUMSUB", numsub)
        .texto("DTLAN", data)
        .numero("VALOR", valor)
        .texto("CONTA", conta)
        .texto("CONTAD", contad)
        .texto("CHEQN", cheque)
        .texto("ITEM", item)
        .numero("TIPODOCFINAN", tipoDocFinan)
        .texto("DESFOR_PIX", pix)
        .sql();
  }
};

// A revenue ficha (RECDIS) within the budget.
struct FichaReceita {
  int ficha = 1;
  int empresa = 1;
  QString codre = {};
  QString extra = QStringLiteral("N");
  QString totor = {};  // the revenue forecast
  QString fonro = {};
  QString vingrupo = {};
  QString vincodigo = {};
  QString codTce = {};
  QString expTce = {};
  std::optional<qint64> fichaExtra = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("RECDIS"))
        .numero("FICHA", ficha)
        .numero("EMPRESA", empresa)
        .texto("CODRE", codre)
        .texto("EXTRA", extra)
        .numero("TOTOR", totor)
        .texto("FONRO", fonro)
        .texto("VINGRUPO", vingrupo)
        .texto("VINCODIGO", vincodigo)
        .texto("COD_TCE", codTce)
        .texto("EXP_TCE", expTce)
        .numero("FICHA_EXTRA", fichaExtra)
        .sql();
  }
};

// A revenue ficha's deduction (RECORC_DEDUCOES).
struct Deducao {
  int ficha = 1;
  QString codreRef = {};
  QString codre = {};
  QString valor = {};

  QString sql() const {
    return LinhaFixture(QStringLiteral("RECORC_DEDUCOES"))
        .numero("FICHA", ficha)
        .texto("CODRE_REF", codreRef)
        .texto("CODRE", codre)
        .numero("VALOR", valor)
        .sql();
  }
};

}  // namespace murav::submission::testing
